// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The executable's side of the banner. The executable does not link
// QtWebEngine (that alone slows QApplication's start noticeably); it prepares
// the process for it before the application object exists and, after the
// window's first paint, loads libtelvane-banner.so, which does.
#pragma once

#include <QProcessEnvironment>
#include <QString>

class QWidget;

namespace tv::web {

// The environment variables that prepareProcess sets, with their new values,
// given the current environment and whether the process runs as root. Only
// variables that change are in the result; values the user set are kept
// (Chromium flags are appended to, a flag already there is not repeated).
// Pure; any thread.
QProcessEnvironment webEngineEnvironment(const QProcessEnvironment& current, bool runningAsRoot);

// Call in main before the QApplication exists, on the main thread.
// Sets Qt::AA_ShareOpenGLContexts (QtWebEngine loaded after the application
// object crashes without it) and applies webEngineEnvironment(): no GL
// integration and the software Qt Quick backend (the skin is raster anyway,
// and it keeps the first paint as fast as a bare window's), Chromium flags
// for less memory and no GPU process, QtWebEngine's start-up report kept off
// the console, and, as root only, the sandbox off (Chromium refuses to run
// as root with it). Cannot fail.
void prepareProcess();

// Loads libtelvane-banner.so where the program's other modules are found
// (openModuleEntry), and creates the banner view as a child of
// `container`, filling it, loading `url`. Call on the UI thread after the
// window's first paint. Returns the view, or nullptr with a message on stderr
// when the library or the web engine is missing; the program goes on without
// a banner. The container owns the view.
QWidget* createBanner(QWidget* container, const QString& url);

// As createBanner, from the library at `libraryPath`.
QWidget* createBannerFrom(const QString& libraryPath, QWidget* container, const QString& url);

}  // namespace tv::web
