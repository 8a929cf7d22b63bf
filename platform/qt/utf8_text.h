// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The model's UTF-8 text as Qt's strings: the one conversion the adapters share.
#pragma once

#include <QString>
#include <string_view>

namespace tv {

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace tv
