// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The one entry point of libtelvane-banner.so, shared by the module that
// defines it and the loader that looks it up. Plain C linkage, so that the
// lookup by name needs no C++ name mangling.
#pragma once

class QWidget;

// Creates the banner view as a child of `parent`, filling it, and starts
// loading `urlUtf8` (a UTF-8 C string). UI thread only; the QApplication
// must exist. Returns nullptr, with a message on stderr, when the web engine
// cannot run here; never throws.
extern "C" {
using TelvaneCreateBannerFn = QWidget* (*)(QWidget* parent, const char* urlUtf8);
}

inline constexpr char kTelvaneCreateBannerSymbol[] = "telvane_create_banner";
inline constexpr char kTelvaneBannerLibraryName[] = "libtelvane-banner.so";
