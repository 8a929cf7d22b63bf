// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/element.h"

namespace tv {

std::string Element::text() const {
  if (kind != Kind::ListBox) return Text;
  if (ListIndex < 0 || static_cast<std::size_t>(ListIndex) >= List.size()) return {};
  if (shownIndex_ != ListIndex) {
    shownText_ = List.at(static_cast<std::size_t>(ListIndex));
    shownIndex_ = ListIndex;
  }
  return shownText_;
}

}  // namespace tv
