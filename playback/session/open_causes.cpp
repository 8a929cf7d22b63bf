// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/open_causes.h"

#include <array>
#include <string_view>

namespace tv {

namespace {

struct FaultRow {
  StreamFault fault;
  Cause cause;
};

// One row per fault, in the enum's order (checked below). HttpStatus and
// RedirectRefused are refined by the status and the rule's reason.
constexpr std::array kFaults = {
    FaultRow{StreamFault::None, Cause::CannotOpen},  // a failure that names no fault
    FaultRow{StreamFault::Stopped, Cause::CannotOpen},
    FaultRow{StreamFault::NoNetwork, Cause::NoEngine},
    FaultRow{StreamFault::BadAddress, Cause::BadAddress},
    FaultRow{StreamFault::UnknownHost, Cause::UnknownHost},
    FaultRow{StreamFault::ConnectionRefused, Cause::ConnectionRefused},
    FaultRow{StreamFault::NoAnswer, Cause::NoAnswer},
    FaultRow{StreamFault::HttpStatus, Cause::CannotOpen},
    FaultRow{StreamFault::RedirectLoop, Cause::RedirectLoop},
    FaultRow{StreamFault::TooManyRedirects, Cause::TooManyRedirects},
    FaultRow{StreamFault::RedirectRefused, Cause::RedirectRefused},
    FaultRow{StreamFault::HeadersTooLarge, Cause::HeadersTooLarge},
    FaultRow{StreamFault::BadLength, Cause::BadLength},
    FaultRow{StreamFault::Broken, Cause::StreamLost},
    FaultRow{StreamFault::WrongPart, Cause::WrongPart},
    FaultRow{StreamFault::Other, Cause::CannotOpen},
};

struct ProblemRow {
  PlaylistProblem problem;
  Cause cause;
  std::string_view name = {};  // the format, for Unsupported
};

// One row per problem, in the enum's order (checked below).
constexpr std::array kProblems = {
    ProblemRow{PlaylistProblem::None, Cause::None},
    ProblemRow{PlaylistProblem::Empty, Cause::BadPlaylist},
    ProblemRow{PlaylistProblem::WebPage, Cause::BadPlaylist},
    ProblemRow{PlaylistProblem::Unreadable, Cause::BadPlaylist},
    ProblemRow{PlaylistProblem::Hls, Cause::Unsupported, "HLS"},
    ProblemRow{PlaylistProblem::Dash, Cause::Unsupported, "DASH"},
    ProblemRow{PlaylistProblem::SmoothStreaming, Cause::Unsupported, "Smooth Streaming"},
    ProblemRow{PlaylistProblem::Hds, Cause::Unsupported, "HDS"},
    ProblemRow{PlaylistProblem::TooLarge, Cause::PlaylistTooLarge},
    ProblemRow{PlaylistProblem::NestedTooDeep, Cause::BadPlaylist},
    ProblemRow{PlaylistProblem::NoEntries, Cause::BadPlaylist},
};

template <typename Rows>
constexpr bool inEnumOrder(const Rows& rows, auto key) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<std::size_t>(key(rows[i])) != i) return false;
  return true;
}
static_assert(inEnumOrder(kFaults, [](const FaultRow& r) { return r.fault; }), "one row per StreamFault, in order");
static_assert(kFaults.back().fault == StreamFault::Other, "a row for the last StreamFault");
static_assert(inEnumOrder(kProblems, [](const ProblemRow& r) { return r.problem; }),
              "one row per PlaylistProblem, in order");
static_assert(kProblems.back().problem == PlaylistProblem::NoEntries, "a row for the last PlaylistProblem");

}  // namespace

Failure openFailure(const StreamError& error) {
  const auto i = static_cast<std::size_t>(error.fault);
  if (i >= kFaults.size()) return {Cause::CannotOpen};
  if (error.fault == StreamFault::HttpStatus) {
    const Cause cause = httpStatusCause(error.status);
    return {cause == Cause::None ? Cause::CannotOpen : cause};
  }
  // A redirect to a local file has words of its own; every other refusal shares one.
  if (error.fault == StreamFault::RedirectRefused && error.refusal == Refusal::LocalFile)
    return {Cause::RedirectToFile};
  return {kFaults[i].cause};
}

Failure openFailure(const OpenedAddress& opened) {
  const auto i = static_cast<std::size_t>(opened.problem);
  if (opened.problem == PlaylistProblem::None || i >= kProblems.size()) return openFailure(opened.error);
  return {kProblems[i].cause, std::string(kProblems[i].name)};
}

}  // namespace tv
