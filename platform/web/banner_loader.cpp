// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/web/banner_loader.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/web/banner_abi.h"
#include "support/modules/module_loader.h"

namespace tv::web {
namespace {

// Whether `flags` already holds the switch `name`, bare or with a value.
bool hasSwitch(const QStringList& flags, const QString& name) {
  for (const QString& flag : flags) {
    if (flag == name || flag.startsWith(name + QLatin1Char('='))) return true;
  }
  return false;
}

// A DRM render node: the machine has a GPU with a driver, so the player's
// pictures may go through OpenGL.
bool hasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

}  // namespace

QProcessEnvironment webEngineEnvironment(const QProcessEnvironment& current, bool runningAsRoot) {
  QProcessEnvironment changes;
  const auto setUnlessSet = [&](const QString& name, const QString& value) {
    if (!current.contains(name)) changes.insert(name, value);
  };
  setUnlessSet(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
  setUnlessSet(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
  // QtWebEngine otherwise prints its whole configuration on every start.
  setUnlessSet(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=false"));
  if (runningAsRoot) setUnlessSet(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

  const QString flagsName = QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
  const QString userFlags = current.value(flagsName).trimmed();
  QStringList flags = userFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList added;
  const auto addUnlessThere = [&](const QString& name, const QString& flag) {
    if (!hasSwitch(flags, name)) added << flag;
  };
  // A banner needs little script heap; V8's default lets it grow far more.
  addUnlessThere(QStringLiteral("--js-flags"), QStringLiteral("--js-flags=--max-old-space-size=32"));
  // Without GL integration there is nothing for a GPU process to do.
  addUnlessThere(QStringLiteral("--disable-gpu"), QStringLiteral("--disable-gpu"));
  // With the sandbox off the zygote only costs a process; with it on,
  // Chromium cannot start without one.
  if (runningAsRoot) addUnlessThere(QStringLiteral("--no-zygote"), QStringLiteral("--no-zygote"));
  if (!added.isEmpty()) changes.insert(flagsName, (flags + added).join(QLatin1Char(' ')));
  return changes;
}

void prepareProcess() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QProcessEnvironment current = QProcessEnvironment::systemEnvironment();
  // With a GPU, Qt's GL integration stays for the player's pictures (taken as
  // the user's choice); the web engine still runs without a GPU process.
  if (!current.contains(QStringLiteral("QT_XCB_GL_INTEGRATION")) && hasRenderNode())
    current.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));
  const QProcessEnvironment changes = webEngineEnvironment(current, geteuid() == 0);
  for (const QString& name : changes.keys()) qputenv(name.toLocal8Bit().constData(), changes.value(name).toLocal8Bit());
}

namespace {

// Creates the view through the module's entry point `entry`, or says why
// there is none. The web engine cannot be shut down and started again, so
// the module stays loaded.
QWidget* createThrough(void* entry, const std::string& why, QWidget* container, const QString& url) {
  if (!entry) {
    std::fprintf(stderr, "telvane: no banner: %s\n", why.c_str());
    return nullptr;
  }
  return reinterpret_cast<TelvaneCreateBannerFn>(entry)(container, url.toUtf8().constData());
}

}  // namespace

QWidget* createBannerFrom(const QString& libraryPath, QWidget* container, const QString& url) {
  if (!container) return nullptr;
  std::string why;
  void* entry = openModuleEntryAt(libraryPath.toLocal8Bit().constData(), kTelvaneCreateBannerSymbol, why);
  return createThrough(entry, why, container, url);
}

QWidget* createBanner(QWidget* container, const QString& url) {
  if (!container) return nullptr;
  std::string why;
  void* entry = openModuleEntry(kTelvaneBannerLibraryName, kTelvaneCreateBannerSymbol, why);
  return createThrough(entry, why, container, url);
}

}  // namespace tv::web
