// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/bring_to_front.h"

#include <QWidget>

#if defined(VELKARI_HAVE_XCB)
#include "window/qt/xcb_support.h"
#endif

namespace velkari::qt {
namespace {

#if defined(VELKARI_HAVE_XCB)
// EWMH _NET_ACTIVE_WINDOW: "a pager or a request for the user".
constexpr uint32_t kSourceUser = 2;

void AskWindowManagerToActivate(QWidget& window) {
  xcb_connection_t* connection = xcb::QtConnection();
  if (connection == nullptr) return;
  const xcb_atom_t active = xcb::AtomOf(connection, xcb::AskAtom(connection, "_NET_ACTIVE_WINDOW"));
  if (active == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The activation message must go to the root window of the screen this window is on, and the
  // geometry reply is what names that root. Waiting for the reply is a round trip to the X server.
  const xcb::ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!geometry) return;
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = id;
  request.type = active;
  request.data.data32[0] = kSourceUser;
  request.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, geometry->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  // xcb buffers requests, so without the flush this one could wait until something else is sent.
  xcb_flush(connection);
}
#else
void AskWindowManagerToActivate(QWidget&) {}
#endif

}  // namespace

void BringToFront(QWidget& window) {
  if (window.isMinimized()) {
    // Clears the minimised bit and sets the maximised one, so the window comes back maximised;
    // other state bits are kept.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  }
  window.show();
  window.raise();
  window.activateWindow();
  // Without a Qt xcb connection this returns at once, leaving activateWindow() as the only
  // request.
  AskWindowManagerToActivate(window);
}

}  // namespace velkari::qt
