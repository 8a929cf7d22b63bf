// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/vlc_log_causes.h"

#include <array>
#include <cstddef>
#include <string>

#include "support/text/ascii.h"

namespace tv {

namespace {

struct LineRow {
  std::string_view match;           // lower case, found anywhere in the line
  Cause cause;                      // Cause::None: the HTTP status in the line decides
  std::string_view nameAfter = {};  // the format's name follows this, up to nameEnd
  char nameEnd = 0;
};

// Most telling first: a line matched by an earlier row explains the input
// better than one matched by a later row (a refused port also logs the bare
// "HTTP connection failure", an unknown host "cannot connect"). The status
// line comes first so that no reason phrase a server writes can outrank its code.
constexpr std::array kLineRows = {
    LineRow{"http", Cause::None},  // "HTTP 404 error", "HTTP/1.1 404 Not Found"
    LineRow{"no suitable decoder module for fourcc", Cause::Unsupported, "fourcc `", '\''},
    LineRow{"codec `", Cause::Unsupported, "codec `", '\''},  // Codec `QQQQ' (…) is not supported.
    LineRow{"could not decode the format", Cause::Unsupported, "format \"", '"'},
    LineRow{"could not find decoder", Cause::Unsupported},
    LineRow{"codec not found", Cause::Unsupported},
    LineRow{"could not identify codec", Cause::Unsupported},
    LineRow{"unrecognized chunk", Cause::Unsupported},  // an MMS reader handed something that is not MMS
    LineRow{"authentication failed", Cause::Refused},
    LineRow{"connection refused", Cause::ConnectionRefused},
    LineRow{"cannot resolve", Cause::UnknownHost},
    LineRow{"name or service not known", Cause::UnknownHost},
    LineRow{"temporary failure in name resolution", Cause::UnknownHost},
    LineRow{"no address associated with hostname", Cause::UnknownHost},
    LineRow{"timed out", Cause::NoAnswer},
    LineRow{"xml parser error", Cause::BadPlaylist},
    LineRow{"failed to create audio output", Cause::NoSound},
    LineRow{"audio output failed", Cause::NoSound},
    LineRow{"audio device", Cause::NoSound},  // The audio device "default" could not be used
    LineRow{"can't be opened", Cause::CannotOpen},
    LineRow{"unable to open the mrl", Cause::CannotOpen},
};

constexpr std::size_t kMaxName = 16;

// The status code after "http" ("http 404 error", "http/1.1 404 …"), or 0.
int httpStatus(std::string_view lower) {
  for (std::size_t at = lower.find("http"); at != std::string_view::npos; at = lower.find("http", at + 1)) {
    std::size_t p = at + 4;
    if (p < lower.size() && lower[p] == '/')
      while (++p < lower.size() && (isDigit(lower[p]) || lower[p] == '.')) {
      }
    if (p + 4 > lower.size() || lower[p] != ' ') continue;
    const std::string_view code = lower.substr(p + 1, 3);
    if (!isDigit(code[0]) || !isDigit(code[1]) || !isDigit(code[2])) continue;
    if (p + 4 < lower.size() && isDigit(lower[p + 4])) continue;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  }
  return 0;
}

// The name comes from the stream (a fourcc): only a short run of plain marks is kept.
std::string formatName(std::string_view line, std::size_t from, char end) {
  std::string name;
  for (std::size_t i = from; i < line.size() && line[i] != end && name.size() < kMaxName; ++i) {
    const char c = line[i];
    const bool plain = isAlpha(c) || isDigit(c) || c == '.' || c == '-' || c == '_' || c == '+' || c == ' ';
    if (!plain) break;
    name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

struct Ranked {
  Failure failure;
  std::size_t rank = kLineRows.size();  // the row that matched; size() when none
};

Ranked classify(std::string_view line) {
  const std::string lower = lowered(line);
  for (std::size_t i = 0; i < kLineRows.size(); ++i) {
    const LineRow& row = kLineRows[i];
    if (lower.find(row.match) == std::string::npos) continue;
    Cause cause = row.cause;
    if (cause == Cause::None) cause = httpStatusCause(httpStatus(lower));
    if (cause == Cause::None) continue;
    Ranked out{{cause, {}}, i};
    if (!row.nameAfter.empty()) {
      const std::size_t at = lower.find(row.nameAfter);
      if (at != std::string::npos) out.failure.name = formatName(line, at + row.nameAfter.size(), row.nameEnd);
    }
    return out;
  }
  return {};
}

}  // namespace

Failure classifyVlcLine(std::string_view line) { return classify(line).failure; }

Failure classifyVlcLines(const std::vector<std::string_view>& lines) {
  Ranked best;
  for (std::string_view line : lines) {
    Ranked r = classify(line);
    if (r.rank < best.rank) best = std::move(r);
  }
  return best.failure;
}

}  // namespace tv
