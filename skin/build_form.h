// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Start-up builds the window from the skin table; nothing else reads the table's geometry.
#pragma once

#include <span>
#include <string_view>

#include "model/form.h"

namespace tv {

// A text the skin does not hold, given to an element at start-up (the list
// address in txtURL comes from the settings).
struct GivenText {
  std::string_view element;
  std::string_view text;
};

// The window as the skin table has it, with the given texts in place. A name
// that is not the skin's is a programming error and aborts.
Form buildForm(std::span<const GivenText> texts = {});

}  // namespace tv
