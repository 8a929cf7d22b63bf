// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The one entry point of libtelvane-source.so, shared by the module, which
// links libavformat, and the loader in the executable, which does not. The
// module is opened by the first adaptive stream: libavformat and its hundred
// libraries took about 45 ms before main() when the program linked them.
// Both sides are built from this tree by one compiler, so C++ types may cross.
#pragma once

#include "playback/source/adaptive_source.h"

namespace tv {

struct SourceModule {
  // openAdaptive, as adaptive_source.h has it.
  AdaptiveSource (*openAdaptive)(ManifestKind kind, std::unique_ptr<RemoteStream> manifest, StreamOpener& opener,
                                 const std::shared_ptr<Cancellation>& cancel,
                                 std::shared_ptr<const std::atomic<int>> pictureHeight, std::int64_t startMs);
};

extern "C" {
using TelvaneSourceModuleFn = const tv::SourceModule* (*)();
}

inline constexpr char kTelvaneSourceModuleSymbol[] = "telvane_source_module";
inline constexpr char kTelvaneSourceLibraryName[] = "libtelvane-source.so";

}  // namespace tv
