// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/x11_icon.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tv {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return a;
}

}  // namespace

bool setNetWmIcon(QWindow* window, const std::vector<QImage>& images) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!window || !x11 || !x11->connection()) return false;
  xcb_connection_t* c = x11->connection();

  // Each image is its width, its height, then its pixels row by row as
  // 0xAARRGGBB, not premultiplied: QImage::Format_ARGB32 as it lies in memory.
  // The request's own header takes six of the four-byte units it may carry;
  // sizes that would not fit are left out, with those after them.
  const std::size_t room = xcb_get_maximum_request_length(c) - 6;
  std::vector<std::uint32_t> data;
  for (const QImage& image : images) {
    if (image.isNull()) continue;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto w = static_cast<std::size_t>(argb.width()), h = static_cast<std::size_t>(argb.height());
    if (data.size() + 2 + w * h > room) break;
    data.push_back(static_cast<std::uint32_t>(w));
    data.push_back(static_cast<std::uint32_t>(h));
    for (int y = 0; y < argb.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
      data.insert(data.end(), row, row + w);
    }
  }
  if (data.empty()) return false;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom(c, "_NET_WM_ICON"),
                      XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()), data.data());
  xcb_flush(c);
  return true;
}

}  // namespace tv
