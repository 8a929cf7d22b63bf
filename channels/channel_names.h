// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A channel list file's bytes as the channel panel's entries: one name per
// line (the line rule of lines.h), in file order, of the text before an
// end-of-file marker, decoded as one document (decode.h). Both encodings keep
// CR, LF and ASCII as themselves, so a line decodes alone as it would in its
// document.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channels/decode.h"
#include "model/list_entries.h"

namespace tv {

// Keeps the file's bytes and, for every few lines, where one starts; a name
// is found and decoded only when it is read. The bytes plus at most half
// their size again, however short the lines.
class ChannelNames final : public EntryRun {
 public:
  // Reads the lines of fileBytes in one pass. Returns null when stop became
  // true meanwhile (the program is ending).
  static std::shared_ptr<const ChannelNames> index(std::string fileBytes, const std::atomic<bool>& stop);

  std::size_t size() const override { return lines_; }
  std::string at(std::size_t i, std::size_t maxBytes) const override;

 private:
  // A line start every kLinesPerMark lines, and sooner once kBytesPerMark
  // bytes have passed: a name is found by stepping over fewer lines than
  // that from a mark, and over fewer bytes.
  static constexpr std::size_t kLinesPerMark = 32;
  static constexpr std::size_t kBytesPerMark = 4096;
  struct Mark {
    std::uint64_t line;
    std::uint64_t offset;
  };

  std::string bytes_;  // the text before the end marker
  ListEncoding encoding_ = ListEncoding::Utf8;
  std::vector<Mark> marks_;
  std::size_t lines_ = 0;
};

}  // namespace tv
