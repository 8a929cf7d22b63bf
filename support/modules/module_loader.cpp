// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tv {

void* openModuleEntryAt(const char* path, const char* symbol, std::string& why) {
  // Never closed: what the module made may outlive any owner.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    why = dlerror();
    return nullptr;
  }
  if (void* entry = dlsym(handle, symbol)) return entry;
  why = std::string(path) + " has no " + symbol;
  return nullptr;
}

void* openModuleEntry(const char* library, const char* symbol, std::string& why) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path besideProgram = error ? std::filesystem::path() : program.parent_path();
  // The build tree only for programs inside it: an installed program must
  // never pick up a module of some later build.
  const std::string buildTree = TELVANE_MODULE_BUILDDIR "/";
  const std::filesystem::path inBuildTree = program.string().starts_with(buildTree)
                                                ? std::filesystem::path(TELVANE_MODULE_BUILDDIR)
                                                : std::filesystem::path();
  for (const std::filesystem::path& folder :
       {besideProgram, inBuildTree, std::filesystem::path(TELVANE_MODULE_LIBDIR)}) {
    const std::filesystem::path path = folder / library;
    if (folder.empty() || !std::filesystem::exists(path, error)) continue;
    return openModuleEntryAt(path.c_str(), symbol, why);
  }
  why = std::string(library) + " was not found";
  return nullptr;
}

}  // namespace tv
