// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velkari::qt {

// What the session offers, as its environment tells.
struct SessionDisplays {
  std::string_view qpa_platform;     // QT_QPA_PLATFORM, the user's own choice
  std::string_view x_display;        // DISPLAY
  std::string_view wayland_display;  // WAYLAND_DISPLAY
  std::string_view session_type;     // XDG_SESSION_TYPE
};

// The Qt platform list to ask for, or empty to leave the choice to Qt. In a
// Wayland session with an X server beside it (Xwayland) the window runs on
// X11 first: there the window manager is told the window's border and
// functions, keeps it maximised and off the taskbar, and gives it the
// keyboard, none of which a Wayland client can ask for. Wayland stays the
// fallback when the X server cannot be reached. A platform the user names is
// always kept.
std::string PreferredPlatforms(const SessionDisplays& session);

// Applies PreferredPlatforms to this process's environment; call before the
// QApplication is made.
void ChooseDisplayPlatform();

// The one line said on stderr when Qt opens no display, in Turkish and
// English, naming what the environment pointed at. `x_server_answers` tells
// an X server that is there (so the failure is Qt's platform, named by
// `qt_reason`) from none at all.
std::string NoDisplayLine(const SessionDisplays& session, bool x_server_answers,
                          std::string_view qt_reason);

// From now until DisplayOpened(), Qt failing to open any display (its
// platform plugin's fatal error) ends the program with NoDisplayLine on
// stderr and status 1, where Qt would abort after several lines of its own;
// Qt's other messages meanwhile are held back, and passed on as usual once
// the display is open. Call just before the QApplication is made.
void EndClearlyWithoutDisplay();
void DisplayOpened();

}  // namespace velkari::qt
