// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "skin/skin_table.h"

#include <cstdlib>

namespace tv {

const SkinRow& skinRow(std::string_view name) {
  for (const SkinRow& r : kSkin)
    if (r.name == name) return r;
  std::abort();
}

const SkinRow& skinRowWithRole(std::string_view role) {
  for (const SkinRow& r : kSkin)
    if (r.role == role) return r;
  std::abort();
}

}  // namespace tv
