// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Drives the pointer router on the real skin's form with random press, move,
// release and double-click input, while random handlers and random moments
// between events hide and show elements. A small model of the capture rule
// checks each delivery as it happens.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "model/router.h"
#include "skin/build_form.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// The rule as a user sees it, independent of the router's own walk.
tv::Element* topMostVisibleAt(tv::Form& form, float x, float y) {
  for (tv::Element& e : form.elements())
    if (e.onScreen && e.Visible && x >= e.Left && x < e.Left + e.Width && y >= e.Top && y < e.Top + e.Height) return &e;
  return nullptr;
}

// What the model expects of the router between two raw inputs.
struct Model {
  int held = 0;                     // buttons down
  tv::Element* captured = nullptr;  // took the first press of the held buttons
  bool pressHit = false;            // the first press found an element
  bool doublePress = false;         // the held press was a double-click's
  // Set just before each raw input, checked in the dispatch.
  tv::Element* expectTarget = nullptr;  // where press/move/release must go
  bool clickAllowed = false;            // the release may end in a Click
  int deliveredUps = 0;
  int deliveredClicks = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  tv::Form form = tv::buildForm();
  const std::size_t count = form.elements().size();
  Model m;

  auto toggleSome = [&] {
    tv::Element& e = form.elements()[in.ConsumeIntegralInRange<std::size_t>(0, count - 1)];
    e.Visible = !e.Visible;
  };

  tv::Router router(form, [&](tv::Element& e, tv::Event ev, const tv::MouseArgs&) {
    require(e.Name != "inetDownload");
    // Only the element holding the capture may hear of anything while hidden.
    require(e.Visible || &e == m.captured);
    switch (ev) {
      case tv::Event::MouseDown:
      case tv::Event::MouseMove:
        require(&e == m.expectTarget);
        break;
      case tv::Event::MouseUp:
        require(&e == m.captured);
        ++m.deliveredUps;
        break;
      case tv::Event::Click:
        require(&e == m.captured && m.clickAllowed);
        ++m.deliveredClicks;
        break;
      case tv::Event::DblClick:
        require(&e == m.captured && m.doublePress);
        break;
    }
    // A handler that shows or hides something, as the skin's handlers do.
    if (in.ConsumeBool()) toggleSome();
  });

  for (int step = 0; step < 256 && in.remaining_bytes() > 0; ++step) {
    const int op = in.ConsumeIntegralInRange(0, 4);
    const int button = 1 << in.ConsumeIntegralInRange(0, 2);
    const int shift = in.ConsumeIntegralInRange(0, 7);
    // Half twips across and beyond the window, so edges are hit exactly.
    const float x = static_cast<float>(in.ConsumeIntegralInRange(-2000, 22000)) / 2;
    const float y = static_cast<float>(in.ConsumeIntegralInRange(-2000, 14000)) / 2;
    const bool fresh = m.held == 0;
    switch (op) {
      case 0:
      case 1: {  // press or double-click
        if (fresh) {
          m.captured = topMostVisibleAt(form, x, y);
          m.pressHit = m.captured != nullptr;
          m.doublePress = op == 1 && m.pressHit;
        }
        m.held |= button;
        m.expectTarget = m.captured;
        if (op == 0)
          router.press(button, shift, x, y);
        else
          router.doubleClick(button, shift, x, y);
        break;
      }
      case 2: {  // move, with whatever buttons the toolkit reports
        m.expectTarget = fresh ? topMostVisibleAt(form, x, y) : m.captured;
        router.move(in.ConsumeIntegralInRange(0, 7), shift, x, y);
        break;
      }
      case 3: {  // release
        const bool known = (m.held & button) != 0;
        const int ups = m.deliveredUps;
        const int clicks = m.deliveredClicks;
        const bool last = known && (m.held & ~button) == 0;
        m.clickAllowed = last && m.captured && !m.doublePress && topMostVisibleAt(form, x, y) == m.captured;
        router.release(button, shift, x, y);
        require(m.deliveredUps - ups == (known && m.captured ? 1 : 0));
        require(m.deliveredClicks - clicks == (m.clickAllowed ? 1 : 0));
        if (known) m.held &= ~button;
        if (m.held == 0) {
          m.captured = nullptr;
          m.doublePress = false;
        }
        break;
      }
      case 4:  // something outside the pointer's events shows or hides an element
        toggleSome();
        break;
    }
    require(router.captured() == (m.held != 0 ? m.captured : nullptr));
  }
  return 0;
}
