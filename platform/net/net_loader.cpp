// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/net_loader.h"

#include <cstdio>
#include <string>

#include "support/modules/module_loader.h"

namespace tv {

namespace {

// Finds the module's entry function by library and symbol name and calls it for the function
// table, which netModule() keeps in a static, so a failed open stays null for the whole run.
const NetModule* open() {
  std::string why;
  if (const auto entry =
          reinterpret_cast<TelvaneNetModuleFn>(openModuleEntry(kTelvaneNetLibraryName, kTelvaneNetModuleSymbol, why)))
    return entry();
  std::fprintf(stderr, "telvane: no network: %s\n", why.c_str());
  return nullptr;
}

}  // namespace

const NetModule* netModule() {
  static const NetModule* const module = open();
  return module;
}

}  // namespace tv
