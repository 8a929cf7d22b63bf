// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Opens one of the program's own modules, shared libraries of this tree that
// carry a large library (libcurl, libavformat, QtWebEngine) so that it loads at first use
// rather than before main().
#pragma once

#include <string>

namespace tv {

// The entry point `symbol` of `library`, looked for in the program's folder,
// else, for a program inside the build tree (the tests), the build tree's
// top, else the installed library folder. The library is never closed. Null,
// with `why` set, when it cannot be found or opened or lacks the symbol.
// Any thread.
void* openModuleEntry(const char* library, const char* symbol, std::string& why);

// As openModuleEntry, from the library at `path` (a bare name goes through
// the dynamic linker's own search).
void* openModuleEntryAt(const char* path, const char* symbol, std::string& why);

}  // namespace tv
