// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A list box's entries, or a run of them, as plain strings to compare.
#pragma once

#include <string>
#include <vector>

#include "model/list_entries.h"

namespace tv::test {

template <typename Entries>
std::vector<std::string> entries(const Entries& list) {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < list.size(); ++i) all.push_back(list.at(i, std::string::npos));
  return all;
}

}  // namespace tv::test
