// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/player.h"

#include <algorithm>

namespace tv {

PlayerSubscription& PlayerSubscription::operator=(PlayerSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    end_ = std::exchange(other.end_, nullptr);
  }
  return *this;
}

void PlayerSubscription::reset() {
  if (auto end = std::exchange(end_, nullptr)) end();
}

// The subscription holds the list weakly: ending it after the player is gone does nothing.
PlayerSubscription PlayerListeners::add(PlayerEvents events) {
  const std::uint64_t id = entries_->next++;
  entries_->list.emplace_back(id, std::move(events));
  return PlayerSubscription([weak = std::weak_ptr<Entries>(entries_), id] {
    if (const auto entries = weak.lock())
      std::erase_if(entries->list, [id](const auto& entry) { return entry.first == id; });
  });
}

// Each listener is looked up afresh before it is told, and its callback
// copied: one that ends listening while told neither misses nor frees what runs.
void PlayerListeners::tell(std::function<void()> PlayerEvents::*event) const {
  const std::shared_ptr<Entries> entries = entries_;
  std::vector<std::uint64_t> ids;
  ids.reserve(entries->list.size());
  for (const auto& entry : entries->list) ids.push_back(entry.first);
  for (const std::uint64_t id : ids) {
    const auto at =
        std::find_if(entries->list.begin(), entries->list.end(), [id](const auto& entry) { return entry.first == id; });
    if (at == entries->list.end() || !(at->second.*event)) continue;
    const std::function<void()> call = at->second.*event;
    call();
  }
}

}  // namespace tv
