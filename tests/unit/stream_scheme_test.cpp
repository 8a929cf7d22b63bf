// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/stream_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/playlist/address.h"

namespace {

using tv::Refusal;
using tv::StreamRoute;

// One row of the server address table. The name becomes part of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores, as GoogleTest requires.
struct SchemeCase {
  const char* name;
  const char* address;
  StreamRoute route;
  Refusal refusal;
  const char* opened;  // what is handed on, when it is not the address itself
};

class ServerAddress : public ::testing::TestWithParam<SchemeCase> {};

// Checks the route and the reason together, so an address refused for the wrong reason fails too.
// Accepted rows expect Refusal::None.
TEST_P(ServerAddress, IsANetworkStreamOrRefused) {
  const SchemeCase& c = GetParam();
  const tv::StreamAddress a = tv::vetServerAddress(c.address);
  EXPECT_EQ(a.route, c.route);
  EXPECT_EQ(a.refusal, c.refusal);
  // A null leaves the address unchecked, as in the refused rows and in HttpsUpperCase, where only
  // the route and the refusal count.
  if (c.opened) {
    EXPECT_EQ(a.address, c.opened);
  }
}

// Schemes are matched whatever their case, and blanks around the address are dropped. Plain mms is
// rewritten to mmst, which pins it to TCP, while mmsh and mmsu are refused. A drive letter looks
// like a one-letter scheme but must count as a local file, and http%3A has no real colon, so it is
// no scheme at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerAddress,
    ::testing::Values(
        SchemeCase{"Http", "http://tv.example/a.wmv", StreamRoute::Fetch, Refusal::None, "http://tv.example/a.wmv"},
        SchemeCase{"HttpsUpperCase", "HTTPS://tv.example/a", StreamRoute::Fetch, Refusal::None, nullptr},
        SchemeCase{"SpacesAround", "  \thttp://tv.example/a \r\n", StreamRoute::Fetch, Refusal::None,
                   "http://tv.example/a"},
        SchemeCase{"MmsOverTcpOnly", "mms://tv.example/live", StreamRoute::Player, Refusal::None,
                   "mmst://tv.example/live"},
        SchemeCase{"MmsMixedCase", "MmS://tv.example/live", StreamRoute::Player, Refusal::None,
                   "mmst://tv.example/live"},
        SchemeCase{"Mmst", "mmst://tv.example/live", StreamRoute::Player, Refusal::None, "mmst://tv.example/live"},
        SchemeCase{"MmshFollowsAnyRedirect", "mmsh://tv.example/live", StreamRoute::Refused, Refusal::Unchecked,
                   nullptr},
        SchemeCase{"File", "file:///etc/passwd", StreamRoute::Refused, Refusal::LocalFile, nullptr},
        SchemeCase{"FileUpperCase", "FILE:///etc/passwd", StreamRoute::Refused, Refusal::LocalFile, nullptr},
        SchemeCase{"FileNoSlashes", "file:etc/passwd", StreamRoute::Refused, Refusal::LocalFile, nullptr},
        SchemeCase{"DriveLetter", "C:\\clips\\a.wmv", StreamRoute::Refused, Refusal::LocalFile, nullptr},
        SchemeCase{"StandardInput", "fd://0", StreamRoute::Refused, Refusal::LocalFile, nullptr},
        SchemeCase{"Camera", "v4l2://", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"CameraDevice", "v4l2:///dev/video0", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"SoundCard", "alsa://hw:0", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"SoundServer", "pulse://", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"TvCard", "dvb://frequency=514000000", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"ScreenGrab", "screen://", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"Disc", "dvd:///dev/sr0", StreamRoute::Refused, Refusal::Device, nullptr},
        SchemeCase{"UdpListen", "udp://@:1234", StreamRoute::Refused, Refusal::ListeningPort, nullptr},
        SchemeCase{"RtpListen", "rtp://@239.0.0.1:5004", StreamRoute::Refused, Refusal::ListeningPort, nullptr},
        SchemeCase{"MmsOverUdp", "mmsu://tv.example/live", StreamRoute::Refused, Refusal::ListeningPort, nullptr},
        SchemeCase{"RtspBindsRtpPorts", "rtsp://tv.example/live", StreamRoute::Refused, Refusal::ListeningPort,
                   nullptr},
        SchemeCase{"PlayerQuit", "vlc://quit", StreamRoute::Refused, Refusal::PlayerCommand, nullptr},
        SchemeCase{"MemoryInput", "imem://", StreamRoute::Refused, Refusal::PlayerCommand, nullptr},
        SchemeCase{"Ftp", "ftp://tv.example/a.wmv", StreamRoute::Refused, Refusal::NotAStream, nullptr},
        SchemeCase{"Smb", "smb://nas/share/a.wmv", StreamRoute::Refused, Refusal::NotAStream, nullptr},
        SchemeCase{"Relative", "clips/a.wmv", StreamRoute::Refused, Refusal::NotAStream, nullptr},
        SchemeCase{"Empty", "", StreamRoute::Refused, Refusal::NotAStream, nullptr},
        SchemeCase{"SchemeLookalike", "http%3A//tv.example/a", StreamRoute::Refused, Refusal::NotAStream, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the table above: file and v4l2 addresses, refused when a server names them,
// go to the player when the user types them.
TEST(TypedAddress, IsTheUsersChoiceButHttpIsStillReadByUs) {
  EXPECT_EQ(tv::routeTypedAddress("file:///home/me/clip.ts").route, StreamRoute::Player);
  EXPECT_EQ(tv::routeTypedAddress("file:///home/me/clip.ts").address, "file:///home/me/clip.ts");
  EXPECT_EQ(tv::routeTypedAddress("v4l2://").route, StreamRoute::Player);
  // MMS's own fallbacks would let its server lead anywhere: TCP and the ASF reader only.
  EXPECT_EQ(tv::routeTypedAddress("mms://tv.example/live").address, "mmst://tv.example/live");
  // The rewritten scheme alone is not enough: the demuxer is named as well, so what the server
  // sends cannot choose another reader.
  EXPECT_EQ(tv::routeTypedAddress("mms://tv.example/live").demux, "asf");
  // Typing it does not lift this refusal; mmsh is turned away on both paths.
  EXPECT_EQ(tv::routeTypedAddress("mmsh://tv.example/live").route, StreamRoute::Refused);
  EXPECT_EQ(tv::routeTypedAddress("Http://tv.example/a.asx").route, StreamRoute::Fetch);
}

// The base is the address of the document that holds the reference, and expected is the complete
// address that comes out.
struct ResolveCase {
  const char* base;
  const char* reference;
  const char* expected;
};

class ResolveAddress : public ::testing::TestWithParam<ResolveCase> {};

// A relative path replaces what follows the base's last slash, then dot segments are folded:
// ../../g against /b/c/d;p gives /b/c/../../g and so /g. Steps above the root are dropped, which
// is why ../../../../g gives the same. A reference with its own scheme ignores the base, and an
// empty base leaves the reference as it is.
TEST_P(ResolveAddress, FollowsTheReferenceResolutionRules) {
  EXPECT_EQ(tv::resolveAddress(GetParam().base, GetParam().reference), GetParam().expected);
}

// The examples of RFC 3986 section 5.4 that playlists meet, and a few more.
INSTANTIATE_TEST_SUITE_P(Table, ResolveAddress,
                         ::testing::Values(ResolveCase{"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
                                           ResolveCase{"http://a/b/c/d;p?q", "/g", "http://a/g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "//g", "http://g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
                                           ResolveCase{"http://a/b/c/d;p?q", "g?y", "http://a/b/c/g?y"},
                                           ResolveCase{"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
                                           ResolveCase{"http://a/b/c/d;p?q", "..", "http://a/b/"},
                                           ResolveCase{"http://a/b/c/d;p?q", "../../g", "http://a/g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
                                           ResolveCase{"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
                                           ResolveCase{"http://a", "g.wmv", "http://a/g.wmv"},
                                           ResolveCase{"http://a/b/", "file:///etc/passwd", "file:///etc/passwd"},
                                           ResolveCase{"http://a/b/", "mms://m/live", "mms://m/live"},
                                           ResolveCase{"", "g.wmv", "g.wmv"}));

// The references are applied one after another, each to the base the last one left, so their order
// is part of the case.
struct MoveCase {
  const char* name;
  const char* start;
  std::vector<const char*> references;
};
// GoogleTest finds this by overload when it prints a parameter; without it a failure would show
// the struct's raw bytes instead of the row's name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class BaseMoves : public ::testing::TestWithParam<MoveCase> {};

// A base moved in place reads as the last base resolved afresh against the
// one before, at every step.
TEST_P(BaseMoves, AsEachBaseResolvedAgainstTheOneBefore) {
  // Both start from the same text. The object is changed in place, while the plain string is
  // rebuilt by resolveAddress at each step and serves as the reference result.
  tv::BaseAddress base(GetParam().start);
  std::string expected = GetParam().start;
  for (const char* reference : GetParam().references) {
    base.moveTo(reference);
    expected = tv::resolveAddress(expected, reference);
    // Stops the case at the first difference, since every later step builds on this base and would
    // only repeat the failure.
    ASSERT_EQ(base.text(), expected) << "after " << reference;
    // One probe for each kind of reference: a name, a parent path with a query, nothing, a
    // fragment, an absolute path and another host. Resolving them must leave the base unmoved, or
    // the next step's text would differ.
    for (const char* probe : {"x", "../y?q", "", "#f", "/z", "//o/p"})
      EXPECT_EQ(base.resolve(probe), tv::resolveAddress(expected, probe)) << "after " << reference << ": " << probe;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseMoves,
    ::testing::Values(
        MoveCase{"RelativeFolders", "http://a/b/c/d;p?q", {"g/", "../x/", "./y", "y2/", "..", "../..", "../../.."}},
        MoveCase{"QueriesAndFragments", "http://a/b/c?q#f", {"?r", "#s", "d/?t", "", "e#u", "?"}},
        MoveCase{"AuthorityAndAbsolutePaths", "http://a/b/", {"//h2/p/./q/", "r/", "/abs/../z/", "w", "//h3", "k"}},
        MoveCase{"AnAbsoluteBaseWithDotSegments", "http://a/b/c/..", {"g", "mms://m/x/../y/..", "z", "../v"}},
        MoveCase{"NoAuthority", "foo:a/b", {"../../c/", "d", "..//g", "h", "/i", "j"}},
        MoveCase{"EmptyPaths", "http://a", {"g", "//b", "?q", "h"}},
        MoveCase{"NoScheme", "rel/dir/", {"a/", "../b", "http://h/x/", "../y"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Too long a base yields no address at all for a relative reference, rather than one built on a
// shortened base.
TEST(BaseAddress, BeyondItsLengthLimitOnlyCompleteAddressesResolve) {
  tv::BaseAddress base("http://a/");
  const std::string folder(tv::BaseAddress::kMaxBaseLength, 'f');
  base.moveTo(folder + "/");
  EXPECT_EQ(base.resolve("x"), std::nullopt);
  // Refused as well, though the result would need only the scheme and host of the base.
  EXPECT_EQ(base.resolve("/x"), std::nullopt);
  EXPECT_EQ(base.resolve("http://o/x"), "http://o/x");
  base.moveTo("..");  // short again
  EXPECT_EQ(base.resolve("x"), "http://a/x");
}

}  // namespace
