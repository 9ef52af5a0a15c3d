// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/startup_feedback.h"

#include <algorithm>
#include <cstring>

#if defined(VELKARI_HAVE_XCB)
#include "window/qt/xcb_support.h"
#endif

namespace velkari::qt {
namespace {

// Launchers make ids of a few dozen characters.
constexpr qsizetype kLongestId = 200;

bool Plain(const QByteArray& id) {
  return !id.isEmpty() && id.size() <= kLongestId &&
         std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

#if defined(VELKARI_HAVE_XCB)
// The message in the startup-notification protocol's form: a quoted value,
// with its quotes and backslashes escaped, ended by a zero byte.
QByteArray RemoveMessage(const QByteArray& id) {
  QByteArray message = "remove: ID=\"";
  for (const char c : id) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  message += '"';
  message += '\0';
  return message;
}

void Send(xcb_connection_t* connection, const QByteArray& message) {
  const xcb_intern_atom_cookie_t begin_cookie = xcb::AskAtom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_intern_atom_cookie_t more_cookie = xcb::AskAtom(connection, "_NET_STARTUP_INFO");
  const xcb_atom_t begin = xcb::AtomOf(connection, begin_cookie);
  const xcb_atom_t more = xcb::AtomOf(connection, more_cookie);
  if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return;
  // The messages come from a window of the sender's own, as the protocol
  // asks; an input-only one that is never mapped.
  const xcb_window_t source = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, screen->root, -100, -100, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  constexpr qsizetype kPiece = 20;
  for (qsizetype at = 0; at < message.size(); at += kPiece) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = source;
    event.type = at == 0 ? begin : more;
    std::memcpy(event.data.data8, message.constData() + at,
                static_cast<size_t>(std::min(kPiece, message.size() - at)));
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
  }
  xcb_destroy_window(connection, source);
  xcb_flush(connection);
}
#endif

}  // namespace

void EndStartupFeedback(const QByteArray& id) {
  if (!Plain(id)) return;
#if defined(VELKARI_HAVE_XCB)
  if (xcb_connection_t* connection = xcb::QtConnection()) Send(connection, RemoveMessage(id));
#endif
}

}  // namespace velkari::qt
