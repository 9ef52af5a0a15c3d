// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(VELKARI_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace velkari::ui {

#if defined(VELKARI_HAVE_XCB)
namespace {

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  // Both questions go out before either answer is awaited: one round trip.
  const xcb_intern_atom_cookie_t state_cookie = AskAtom(connection, "_NET_WM_STATE");
  const xcb_intern_atom_cookie_t skip_cookie = AskAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t state = AtomOf(connection, state_cookie);
  const xcb_atom_t skip_taskbar = AtomOf(connection, skip_cookie);
  if (state == XCB_ATOM_NONE || skip_taskbar == XCB_ATOM_NONE) return;
  // Before the first map the state is a plain property of the window; Qt adds
  // its own states (maximised) to it when it maps the window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                      state, XCB_ATOM_ATOM, 32, 1, &skip_taskbar);
  xcb_flush(connection);
}
#else
void KeepOffTaskbar(QWidget&) {}
#endif

}  // namespace velkari::ui
