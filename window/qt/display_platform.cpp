// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/display_platform.h"

#include <QByteArray>

#include <cstdlib>

namespace velkari::qt {
namespace {

// Reads four environment variables, an unset one as empty, and sets QT_QPA_PLATFORM when they show
// an X display within a Wayland session.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string PreferredPlatforms(const SessionDisplays& session) {
  if (!session.qpa_platform.empty() || session.x_display.empty()) return {};
  // Either sign is enough: DISPLAY ":0" and session type "wayland" give "xcb;wayland" even with
  // WAYLAND_DISPLAY empty.
  const bool wayland = !session.wayland_display.empty() || session.session_type == "wayland";
  return wayland ? "xcb;wayland" : std::string{};
}

void ChooseDisplayPlatform() {
  const std::string chosen =
      PreferredPlatforms({Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                          Environment("WAYLAND_DISPLAY"), Environment("XDG_SESSION_TYPE")});
  if (!chosen.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen));
}

}  // namespace velkari::qt
