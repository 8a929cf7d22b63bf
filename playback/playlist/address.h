// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reading and resolving stream addresses (RFC 3986 references), as playlists
// give them. Qt-free; pure; never fails.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The address without the spaces, tabs and line ends around it.
std::string_view trimAddress(std::string_view address);

// The scheme of an absolute address, in lower case ("http" for
// "HTTP://h/x"); empty for a relative reference ("a/b.wmv", "/x", "//h/x").
std::string addressScheme(std::string_view address);

// `reference` resolved against `base` by the rules of RFC 3986 section 5.2
// (an absolute reference stays as it is, dot segments are removed). A base
// without a scheme leaves the reference unchanged.
std::string resolveAddress(std::string_view base, std::string_view reference);

// A base that a playlist's BASE elements move one after another. A move costs
// time in proportion to its reference, not to the base: a chain of relative
// BASEs ("a/" a million times) would otherwise re-read a growing base at
// every step.
class BaseAddress {
 public:
  explicit BaseAddress(std::string_view address) { take(address); }

  // Becomes resolveAddress(text(), reference).
  void moveTo(std::string_view reference);
  // resolveAddress(text(), reference); but against a base longer than
  // kMaxBaseLength only a reference with a scheme of its own resolves, so
  // that each costs at most that much whatever the playlist's BASEs built.
  std::optional<std::string> resolve(std::string_view reference) const;
  const std::string& text() const { return text_; }

  static constexpr std::size_t kMaxBaseLength = std::size_t{16} << 10;

 private:
  void take(std::string_view address);  // as it stands, with its offsets
  void appendQueryAndFragment(std::string_view reference);

  std::string text_;
  bool hasScheme_ = false;
  std::size_t schemeEnd_ = 0;  // its ':'
  bool hasAuthority_ = false;
  std::size_t pathBegin_ = 0;  // after the scheme and the authority
  std::size_t pathEnd_ = 0;    // the query's '?' or the fragment's '#' or the end
  std::size_t queryEnd_ = 0;   // the fragment's '#' or the end
  // The path is what dot-segment removal left: it holds no "." or ".."
  // segment, so that a relative move may go on from its folder in place.
  bool normalised_ = false;
};

}  // namespace tv
