// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/list_entries.h"

#include <algorithm>

namespace tv {

// Keeps the list as parts in index order, each knowing its first index, so a read finds its part
// by binary search. Single entries gather in one open Strings run, which grows in place until a
// whole run is appended.
class ListEntries::Strings final : public EntryRun {
 public:
  std::size_t size() const override { return entries.size(); }
  std::string at(std::size_t i, std::size_t maxBytes) const override { return entries[i].substr(0, maxBytes); }
  std::vector<std::string> entries;
};

std::string ListEntries::at(std::size_t i, std::size_t maxBytes) const {
  // The last part whose first entry is at or before i.
  const auto part =
      std::upper_bound(parts_.begin(), parts_.end(), i, [](std::size_t at, const Part& p) { return at < p.first; });
  // With parts starting at 0, 3 and 10, entry 5 is entry 2 of the second.
  const Part& p = *(part - 1);
  return p.run->at(i - p.first, maxBytes);
}

void ListEntries::add(std::string entry) {
  if (!open_) {
    open_ = std::make_shared<Strings>();
    parts_.push_back(Part{size_, open_});
  }
  open_->entries.push_back(std::move(entry));
  ++size_;
}

void ListEntries::append(std::shared_ptr<const EntryRun> run) {
  if (!run || run->size() == 0) return;
  // A later add must start a new part behind this run.
  open_.reset();
  const std::size_t count = run->size();
  parts_.push_back(Part{size_, std::move(run)});
  size_ += count;
}

}  // namespace tv
