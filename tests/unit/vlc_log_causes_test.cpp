// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/vlc_log_causes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tv::Cause;

// One row: the log lines of a single failure and what they must be boiled down to. The views point
// at string literals, which live as long as the program, so rows can be copied freely.
struct LinesCase {
  const char* name;
  std::vector<std::string_view> lines;  // as libvlc 3.0 logged them at error level, in order
  Cause cause;
  // Compared in every row, so leaving it out asserts that no format name is reported.
  std::string format = {};
  std::string words = {};  // the status's words for it, where the row checks them
};

// The lines are classified as a group, not one by one, which lets a row check which cause wins
// when several lines point to different ones.
class VlcLogCauses : public ::testing::TestWithParam<LinesCase> {};

TEST_P(VlcLogCauses, NameTheCause) {
  const tv::Failure f = tv::classifyVlcLines(GetParam().lines);
  EXPECT_EQ(f.cause, GetParam().cause);
  EXPECT_EQ(f.name, GetParam().format);
  // An empty string skips the wording, so only rows that spell it out tie the test to the text
  // shown to the user.
  if (!GetParam().words.empty()) {
    EXPECT_EQ(tv::describe(f), GetParam().words);
  }
}

// The closing lines of a failed open. They say that it failed but not why, so alone they give
// CannotOpen and beside a more telling line they must not win.
constexpr std::string_view kCannotOpen[] = {
    "Your input can't be opened", "VLC is unable to open the MRL 'http://h/x.ts'. Check the log for details."};

// Takes the list by value and appends the generic lines after the specific ones, the order in
// which the rows present them.
std::vector<std::string_view> withTail(std::vector<std::string_view> lines) {
  lines.insert(lines.end(), std::begin(kCannotOpen), std::end(kCannotOpen));
  return lines;
}

// A status code settles the cause where it can: 404 and 410 are NotFound, 401 and 403 are Refused,
// 503 is ServerError, while 416 decides nothing and leaves CannotOpen to the closing lines. A
// failed name lookup outranks the connection lines that follow it, and a codec failure outranks a
// sound failure even when logged later. Format names lose their trailing space and are cut to 16
// characters, so 26 letters end at P; one with marks like < is dropped whole, not stripped. Lines
// that match nothing give None.
INSTANTIATE_TEST_SUITE_P(
    Table, VlcLogCauses,
    ::testing::Values(
        LinesCase{"NotFound", withTail({"HTTP 404 error", "error: HTTP/1.1 404 Not Found"}), Cause::NotFound, "",
                  "not on the server"},
        LinesCase{"Gone", withTail({"error: HTTP/1.0 410 Gone"}), Cause::NotFound},
        LinesCase{"Forbidden", withTail({"HTTP 403 error", "error: HTTP/1.1 403 Forbidden"}), Cause::Refused, "",
                  "refused by the server"},
        LinesCase{"Unauthorized", withTail({"HTTP 401 error", "authentication failed without realm"}), Cause::Refused},
        LinesCase{"ServerError", withTail({"HTTP 503 error", "error: HTTP/1.1 503 Service Unavailable"}),
                  Cause::ServerError, "", "a server error"},
        // The code decides, whatever a server puts in its reason phrase.
        LinesCase{"ReasonPhraseCannotOutrankTheCode", {"error: HTTP/1.1 404 connection refused"}, Cause::NotFound},
        LinesCase{"OtherStatusLeavesItToTheRest", withTail({"HTTP 416 error"}), Cause::CannotOpen, "",
                  "the address could not be opened"},
        LinesCase{"ConnectionRefused",
                  withTail({"HTTP connection failure", "connection failed: Connection refused",
                            "cannot connect to 127.0.0.1:1"}),
                  Cause::ConnectionRefused},
        LinesCase{"UnknownHost",
                  withTail({"cannot resolve no-such-host.invalid: Name or service not known", "HTTP connection failure",
                            "cannot connect to no-such-host.invalid:80"}),
                  Cause::UnknownHost, "", "no server by that name"},
        LinesCase{"NoNameServer",
                  {"cannot resolve tv.example.org port 80 : Temporary failure in name resolution"},
                  Cause::UnknownHost},
        LinesCase{"TimedOut", withTail({"connection failed: Connection timed out"}), Cause::NoAnswer, "", "no answer"},
        LinesCase{"MmsConnectionRefused",
                  withTail({"connection failed: Connection refused", "failed to open a connection (tcp)",
                            "cannot connect to server"}),
                  Cause::ConnectionRefused},
        LinesCase{"NotMms", {"unrecognized chunk FATAL (0x2630)", "header size == 0"}, Cause::Unsupported},
        LinesCase{"UnknownCodec",
                  {"Codec `QQQQ' (No description for this codec) is not supported.", "Codec not supported",
                   "VLC could not decode the format \"QQQQ\" (No description for this codec)"},
                  Cause::Unsupported,
                  "QQQQ",
                  "a format this player cannot play (QQQQ)"},
        LinesCase{"NoDecoderForFourcc",
                  {"no suitable decoder module for fourcc `WMV3'. VLC probably does not support this sound or video "
                   "format."},
                  Cause::Unsupported,
                  "WMV3"},
        LinesCase{
            "FourccWithTrailingSpace", {"no suitable decoder module for fourcc `s16 '."}, Cause::Unsupported, "s16"},
        // A fourcc comes from the stream: only plain marks reach the status.
        LinesCase{"FormatNameIsSanitised",
                  {"VLC could not decode the format \"<b>x</b>\""},
                  Cause::Unsupported,
                  "",
                  "a format this player cannot play"},
        LinesCase{"FormatNameIsShort",
                  {"VLC could not decode the format \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""},
                  Cause::Unsupported,
                  "ABCDEFGHIJKLMNOP"},
        LinesCase{"DecoderNotFound", {"could not find decoder"}, Cause::Unsupported},
        LinesCase{"CodecNotFound", {"libavcodec: codec not found"}, Cause::Unsupported},
        LinesCase{"UnreadablePlaylist",
                  {"XML parser error (line 1) : Document is empty\n"},
                  Cause::BadPlaylist,
                  "",
                  "the playlist could not be read"},
        LinesCase{
            "NoSoundDevice",
            {"cannot open ALSA device \"default\": No such file or directory", "module not functional",
             "The audio device \"default\" could not be used:", "failed to create audio output", "Audio output failed"},
            Cause::NoSound,
            "",
            "no sound output"},
        // No sound while a codec fails: the codec explains the missing picture.
        LinesCase{"CodecBeforeSound",
                  {"failed to create audio output", "Codec `QQQQ' (No description for this codec) is not supported."},
                  Cause::Unsupported,
                  "QQQQ"},
        LinesCase{"OnlyTheGenericLines", withTail({}), Cause::CannotOpen},
        LinesCase{"NothingNamed", {"module not functional", "Xlib is required for VDPAU"}, Cause::None},
        LinesCase{"NoLines", {}, Cause::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
