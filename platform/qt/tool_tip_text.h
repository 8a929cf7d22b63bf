// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A tooltip for text a server gave: plain, and no wider than the screen it shows on.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace tv {

QString toolTipFor(std::string_view text, const QWidget* on);

}  // namespace tv
