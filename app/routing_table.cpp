// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/routing_table.h"

#include "app/channel_playback.h"
#include "app/chrome.h"
#include "app/main_layout.h"
#include "app/sizing.h"
#include "app/update.h"
#include "skin/skin_table.h"

namespace tv {

// One row per element event; an element event not listed has no handler.
constexpr std::array<Route, kRouteCount> kRoutes{{
    {"Form1", On::Load, Form_Load},
    {"Form1", On::Resize, Form_Resize},
    {"Image1", On::MouseDown, Image1_MouseDown},
    {"Image1", On::MouseMove, Image1_MouseMove},
    {"Image1", On::MouseUp, Image1_MouseUp},
    {"Image2", On::MouseDown, Image2_MouseDown},
    {"Image2", On::MouseUp, Image2_MouseUp},
    {"Image2", On::MouseMove, Image2_MouseMove},
    {"Image2", On::DblClick, Image2_DblClick},
    {"Image24", On::MouseMove, Image24_MouseMove},
    {"Image3", On::Click, Image3_Click},
    {"Image25", On::MouseMove, Image25_MouseMove},
    {"Image17", On::Click, Image17_Click},
    {"Image21", On::MouseMove, Image21_MouseMove},
    {"Image23", On::Click, Image23_Click},
    {"Image22", On::Click, Image22_Click},
    {"Image19", On::MouseMove, Image19_MouseMove},
    {"Image19", On::Click, Image19_Click},
    {"Image18", On::MouseMove, Image18_MouseMove},
    {"Image18", On::Click, Image18_Click},
    {"Image5", On::MouseDown, Image5_MouseDown},
    {"Image5", On::MouseUp, Image5_MouseUp},
    {"Image7", On::MouseDown, Image7_MouseDown},
    {"Image7", On::MouseUp, Image7_MouseUp},
    {"Image9", On::MouseDown, Image9_MouseDown},
    {"Image9", On::MouseUp, Image9_MouseUp},
    {"Image11", On::MouseDown, Image11_MouseDown},
    {"Image11", On::MouseUp, Image11_MouseUp},
    {"Image13", On::MouseDown, Image13_MouseDown},
    {"Image13", On::MouseUp, Image13_MouseUp},
    {"Image4", On::Click, Image4_Click},
    {"Image6", On::Click, Image6_Click},
    {"Image8", On::Click, Image8_Click},
    {"Image10", On::Click, Image10_Click},
    {"Image12", On::Click, Image12_Click},
    {"Label1", On::DblClick, Label1_DblClick},
    {"Image15", On::Click, Image15_Click},
    {"Image14", On::MouseDown, Image14_MouseDown},
    {"Image14", On::MouseUp, Image14_MouseUp},
    {"lstLines", On::DblClick, lstLines_DblClick},
    {"lstLines", On::MouseMove, lstLines_MouseMove},
    {"Picture1", On::Click, Picture1_Click},
    {"Picture2", On::Click, Picture2_Click},
    {"Texturl", On::DblClick, Texturl_DblClick},
}};

namespace {
// Evaluated while compiling, through the static_assert below. It looks at names and events only;
// whether a row has the right handler is not checked.
constexpr bool routesNameElements() {
  for (const Route& r : kRoutes) {
    // Form1 stands for the window itself, whose events App looks up by that name, so it is not
    // sought among the skin's rows.
    if (r.element == "Form1") continue;
    bool found = false;
    for (const SkinRow& s : kSkin) found = found || s.name == r.element;
    // A misspelt element would otherwise compile, and its handler would never run, since events
    // are matched by name. Rows missing from the table, when kRouteCount is too large, have an
    // empty name and are sought in the skin in the same way.
    if (!found) return false;
  }
  // Starting j after i compares each pair of rows once, 946 pairs for 44 rows. A second row for
  // the same element and event would never be reached, because findHandler stops at the first
  // match.
  for (std::size_t i = 0; i < kRoutes.size(); ++i)
    for (std::size_t j = i + 1; j < kRoutes.size(); ++j)
      if (kRoutes[i].element == kRoutes[j].element && kRoutes[i].event == kRoutes[j].event) return false;
  return true;
}
}  // namespace
// A new route needs its row and a matching kRouteCount in the header; surplus rows do not compile.
static_assert(routesNameElements(), "each route names an element of the skin, once per event");

// A linear search on the exact name, case included. Since no element and event occur twice, the
// order of the rows has no effect on the result.
Handler findHandler(std::string_view element, On event) {
  for (const Route& r : kRoutes)
    if (r.element == element && r.event == event) return r.handler;
  // A normal outcome, as many elements serve only some events; the callers in App test for null
  // before they call.
  return nullptr;
}

}  // namespace tv
