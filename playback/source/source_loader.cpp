// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// openAdaptive for the executable: the same call, made in libtelvane-source.so,
// which is opened once, on the thread that first asks.
#include <cstdio>
#include <string>

#include "playback/source/source_module.h"
#include "support/modules/module_loader.h"

namespace tv {

namespace {

const SourceModule* open() {
  std::string why;
  if (const auto entry = reinterpret_cast<TelvaneSourceModuleFn>(
          openModuleEntry(kTelvaneSourceLibraryName, kTelvaneSourceModuleSymbol, why)))
    return entry();
  std::fprintf(stderr, "telvane: no adaptive streams: %s\n", why.c_str());
  return nullptr;
}

const SourceModule* sourceModule() {
  static const SourceModule* const module = open();
  return module;
}

}  // namespace

AdaptiveSource openAdaptive(ManifestKind kind, std::unique_ptr<RemoteStream> manifest, StreamOpener& opener,
                            const std::shared_ptr<Cancellation>& cancel,
                            std::shared_ptr<const std::atomic<int>> pictureHeight, std::int64_t startMs) {
  const SourceModule* module = sourceModule();
  // Asking again does not retry: the message said why once.
  if (!module) return {nullptr, {Cause::NoEngine}};
  return module->openAdaptive(kind, std::move(manifest), opener, cancel, std::move(pictureHeight), startMs);
}

}  // namespace tv
