// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(VELKARI_HAVE_XCB)
#include "window/qt/xcb_support.h"
#endif

namespace velkari::qt {

#if defined(VELKARI_HAVE_XCB)
void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = xcb::QtConnection();
  if (connection == nullptr) return;
  // Both questions go out before either answer is awaited: one round trip.
  const xcb_intern_atom_cookie_t state_cookie = xcb::AskAtom(connection, "_NET_WM_STATE");
  const xcb_intern_atom_cookie_t skip_cookie =
      xcb::AskAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t state = xcb::AtomOf(connection, state_cookie);
  const xcb_atom_t skip_taskbar = xcb::AtomOf(connection, skip_cookie);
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

}  // namespace velkari::qt
