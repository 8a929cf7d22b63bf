// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A list box's entries, read one at a time. A long list arrives as one run
// built elsewhere (the channel list keeps its file's bytes and decodes a name
// when it is read), so that millions of entries cost no string each.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// Entries that never change once made; read from the UI thread.
class EntryRun {
 public:
  virtual ~EntryRun() = default;
  virtual std::size_t size() const = 0;
  // Entry i (i < size()) as UTF-8; when it is longer than maxBytes, its first
  // maxBytes bytes, which may end inside a character.
  virtual std::string at(std::size_t i, std::size_t maxBytes) const = 0;
};

class ListEntries {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Entry i (i < size()), or its first maxBytes bytes as EntryRun::at gives them.
  std::string at(std::size_t i, std::size_t maxBytes = std::string::npos) const;

  // Appends one entry, or a whole run, after the last.
  void add(std::string entry);
  void append(std::shared_ptr<const EntryRun> run);

 private:
  class Strings;
  struct Part {
    std::size_t first;  // the index of the run's first entry
    std::shared_ptr<const EntryRun> run;
  };
  std::vector<Part> parts_;
  // The last part when it holds single entries added one by one, so that
  // they share one run.
  std::shared_ptr<Strings> open_;
  std::size_t size_ = 0;
};

}  // namespace tv
