#include "playback/session/open_causes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tv::Cause;

struct OpenCase {
  const char* name;
  const char* message;  // as our HTTP client or playlist reader says it
  Cause cause;
  const char* words;  // the status's words for it
};

class OpenCauses : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenCauses, NameTheCause) {
  const tv::Failure f = tv::classifyOpenFailure(GetParam().message);
  EXPECT_EQ(f.cause, GetParam().cause);
  EXPECT_EQ(tv::describe(f), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenCauses,
    ::testing::Values(
        OpenCase{"NotFound", "the server answered 404 Not Found", Cause::NotFound, "not on the server"},
        // A reason phrase the server wrote cannot change what its status says.
        OpenCase{"ReasonPhraseIgnored", "the server answered 410 <b>could not find the server</b>", Cause::NotFound,
                 "not on the server"},
        OpenCase{"Forbidden", "the server answered 403", Cause::Refused, "refused by the server"},
        OpenCase{"ServerError", "the server answered 503 Service Unavailable", Cause::ServerError, "a server error"},
        OpenCase{"OtherStatus", "the server answered 418 I'm a teapot", Cause::CannotOpen,
                 "the address could not be opened"},
        OpenCase{"RedirectWithoutPlace", "the server answered 302 without saying where to", Cause::CannotOpen,
                 "the address could not be opened"},
        OpenCase{"UnknownHost", "could not find the server", Cause::UnknownHost, "no server by that name"},
        OpenCase{"RefusedPort", "could not connect to the server", Cause::ConnectionRefused,
                 "the server refused the connection"},
        OpenCase{"Silence", "no answer from the server", Cause::NoAnswer, "no answer"},
        OpenCase{"Cut", "the stream was cut off", Cause::StreamLost, "the stream was lost"},
        OpenCase{"LocalFile", "this playlist points to a local file; not played", Cause::LocalFile,
                 "this playlist points to a local file; not played"},
        OpenCase{"RedirectToFile", "the server redirected to a local file; not played", Cause::RedirectToFile,
                 "the server redirected to a local file; not played"},
        OpenCase{"RedirectToDevice", "the server redirected to a device on this computer; not played",
                 Cause::RedirectRefused, "the server redirected to an address this player does not open; not played"},
        OpenCase{"Device", "this playlist points to a device on this computer; not played", Cause::Device,
                 "this playlist points to a device on this computer; not played"},
        OpenCase{"NotAStream", "this playlist points to an address that is not a network stream; not played",
                 Cause::NotAStream, "this playlist points to an address that is not a network stream; not played"},
        OpenCase{"EmptyPlaylist", "the playlist has no entries", Cause::BadPlaylist, "the playlist could not be read"},
        OpenCase{"WebPage", "a web page, not a stream", Cause::BadPlaylist, "the playlist could not be read"},
        OpenCase{"Hls", "an HLS stream, which this player does not play", Cause::Unsupported,
                 "a format this player cannot play (HLS)"},
        OpenCase{"ElevenRedirects", "the server redirected more than 10 times", Cause::TooManyRedirects,
                 "the server redirected more than 10 times"},
        OpenCase{"RedirectLoop", "the server redirects in a loop", Cause::RedirectLoop,
                 "the server redirects in a loop"},
        OpenCase{"HugeHeaders", "the server's answer has headers too large to read", Cause::HeadersTooLarge,
                 "the server's answer has headers too large to read"},
        OpenCase{"NegativeLength", "the server gave the stream an impossible length", Cause::BadLength,
                 "the server gave the stream an impossible length"},
        OpenCase{"PlaylistCap", "the playlist is larger than 4 MiB", Cause::PlaylistTooLarge,
                 "the playlist is larger than 4 MiB"},
        OpenCase{"LyingRange", "the server sent another part of the stream than the one asked for", Cause::WrongPart,
                 "the server sent another part of the stream than the one asked for"},
        OpenCase{"Unknown", "something else entirely", Cause::CannotOpen, "the address could not be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
