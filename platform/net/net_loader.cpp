// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/net_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tv {

namespace {

const NetModule* open() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path besideProgram = error ? std::filesystem::path() : program.parent_path();
  // The build tree only for programs inside it: an installed program must
  // never pick up a module of some later build.
  const std::string buildTree = TELVANE_NET_BUILDDIR "/";
  const std::filesystem::path inBuildTree =
      program.string().starts_with(buildTree) ? std::filesystem::path(TELVANE_NET_BUILDDIR) : std::filesystem::path();
  std::string why;
  for (const std::filesystem::path& folder : {besideProgram, inBuildTree, std::filesystem::path(TELVANE_NET_LIBDIR)}) {
    const std::filesystem::path path = folder / kTelvaneNetLibraryName;
    if (folder.empty() || !std::filesystem::exists(path, error)) continue;
    // Never closed: streams and their code may outlive any owner.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      why = dlerror();
      break;
    }
    const auto entry = reinterpret_cast<TelvaneNetModuleFn>(dlsym(library, kTelvaneNetModuleSymbol));
    if (entry) return entry();
    why = path.string() + " has no " + kTelvaneNetModuleSymbol;
    break;
  }
  if (why.empty()) why = std::string(kTelvaneNetLibraryName) + " was not found";
  std::fprintf(stderr, "telvane: no network: %s\n", why.c_str());
  return nullptr;
}

}  // namespace

const NetModule* netModule() {
  static const NetModule* const module = open();
  return module;
}

}  // namespace tv
