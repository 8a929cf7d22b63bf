#include "playback/session/causes.h"

#include <array>

namespace tv {

namespace {

struct CauseRow {
  Cause cause;
  std::string_view words;
};

// One row per cause, in the enum's order (checked below).
constexpr std::array kCauseWords = {
    CauseRow{Cause::None, ""},
    CauseRow{Cause::NoAddress, "no address"},
    CauseRow{Cause::NotFound, "not on the server"},
    CauseRow{Cause::Refused, "refused by the server"},
    CauseRow{Cause::ServerError, "a server error"},
    CauseRow{Cause::ConnectionRefused, "the server refused the connection"},
    CauseRow{Cause::UnknownHost, "no server by that name"},
    CauseRow{Cause::NoAnswer, "no answer"},
    CauseRow{Cause::BadPlaylist, "the playlist could not be read"},
    CauseRow{Cause::Unsupported, "a format this player cannot play"},
    CauseRow{Cause::StreamLost, "the stream was lost"},
    CauseRow{Cause::NoSound, "no sound output"},
    CauseRow{Cause::LocalFile, "this playlist points to a local file; not played"},
    CauseRow{Cause::LocalAddress, "this playlist points to something on this computer; not played"},
    CauseRow{Cause::BadAddress, "the address is not valid"},
    CauseRow{Cause::NoEngine, "the video library did not start"},
    CauseRow{Cause::CannotOpen, "the address could not be opened"},
};

constexpr bool rowsInEnumOrder() {
  for (std::size_t i = 0; i < kCauseWords.size(); ++i)
    if (static_cast<std::size_t>(kCauseWords[i].cause) != i) return false;
  return true;
}
static_assert(rowsInEnumOrder(), "one row per Cause, in its order");
static_assert(kCauseWords.back().cause == Cause::CannotOpen, "a row for the last Cause");

}  // namespace

std::string_view causeWords(Cause cause) {
  const auto i = static_cast<std::size_t>(cause);
  return i < kCauseWords.size() ? kCauseWords[i].words : kCauseWords.back().words;
}

std::string describe(const Failure& failure) {
  std::string text(causeWords(failure.cause));
  if (failure.cause == Cause::Unsupported && !failure.name.empty()) text += " (" + failure.name + ")";
  return text;
}

}  // namespace tv
