// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What prepareProcess puts in the environment: the user's own settings win,
// Chromium flags are appended to, and only root loses the sandbox.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/web/banner_loader.h"

namespace tv::web {
namespace {

using Vars = std::map<std::string, std::string>;

// Builds the environment from these variables alone, so nothing set on the machine running the
// tests can change a result.
QProcessEnvironment toEnvironment(const Vars& vars) {
  QProcessEnvironment env;
  for (const auto& [name, value] : vars) env.insert(QString::fromStdString(name), QString::fromStdString(value));
  return env;
}

// Copies into an ordered map, so the comparison does not depend on the order in which Qt lists the
// names.
Vars toVars(const QProcessEnvironment& env) {
  Vars vars;
  for (const QString& name : env.keys()) vars[name.toStdString()] = env.value(name).toStdString();
  return vars;
}

TEST(WebEngineEnvironmentTest, KeepsTheUsersSettingsAndSandboxesNormalUsers) {
  // Values are compared as whole strings, so the order of these flags and the single spaces
  // between them are part of what is checked.
  const std::string ours = "--js-flags=--max-old-space-size=32 --disable-gpu";
  const std::string quiet = "qt.webenginecontext.info=false";
  const struct {
    const char* name;
    Vars current;
    // Root adds two things, decided separately: in the third row the user's
    // QTWEBENGINE_DISABLE_SANDBOX of 0 stays, yet --no-zygote is still appended.
    bool root;
    // Only what has to be set or changed, not the resulting environment: a variable that keeps the
    // user's value is absent here. Flags match by the name before the equals sign, so the user's
    // --js-flags=--jitless keeps our --js-flags out and only --disable-gpu is added.
    Vars expected;
  } cases[] = {
      {"user, nothing set",
       {},
       false,
       {{"QT_XCB_GL_INTEGRATION", "none"},
        {"QT_QUICK_BACKEND", "software"},
        {"QT_LOGGING_RULES", quiet},
        {"QTWEBENGINE_CHROMIUM_FLAGS", ours}}},
      {"root, nothing set",
       {},
       true,
       {{"QT_XCB_GL_INTEGRATION", "none"},
        {"QT_QUICK_BACKEND", "software"},
        {"QT_LOGGING_RULES", quiet},
        {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
        {"QTWEBENGINE_CHROMIUM_FLAGS", ours + " --no-zygote"}}},
      {"user's own values stay",
       {{"QT_XCB_GL_INTEGRATION", "xcb_egl"},
        {"QT_QUICK_BACKEND", ""},
        {"QTWEBENGINE_DISABLE_SANDBOX", "0"},
        {"QT_LOGGING_RULES", "*.debug=true"}},
       true,
       {{"QTWEBENGINE_CHROMIUM_FLAGS", ours + " --no-zygote"}}},
      {"user's flags come first, ours are not repeated",
       {{"QTWEBENGINE_CHROMIUM_FLAGS", " --lang=th  --js-flags=--jitless "}},
       false,
       {{"QT_XCB_GL_INTEGRATION", "none"},
        {"QT_QUICK_BACKEND", "software"},
        {"QT_LOGGING_RULES", quiet},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--lang=th --js-flags=--jitless --disable-gpu"}}},
      {"all our flags already there",
       {{"QT_XCB_GL_INTEGRATION", "none"},
        {"QT_QUICK_BACKEND", "software"},
        {"QT_LOGGING_RULES", ""},
        {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--no-zygote --disable-gpu --js-flags=--max-old-space-size=64"}},
       true,
       {}},
  };
  for (const auto& c : cases) {
    // The map comparison is exact, so a variable too many fails the row just as a missing one
    // does.
    EXPECT_EQ(toVars(webEngineEnvironment(toEnvironment(c.current), c.root)), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tv::web
