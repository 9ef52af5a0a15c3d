// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/display_platform.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(VELKARI_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace velkari::qt {
namespace {

// Chooses Qt's platform from the session's environment and reduces a failed opening of the display
// to one line on stderr. ChooseDisplayPlatform saves the user's QT_QPA_PLATFORM before it may
// overwrite it, so that the failure line can report the user's value. EndClearlyWithoutDisplay
// installs WhileOpening as Qt's message handler: a fatal message ends the process there, and
// others collect in `held` until DisplayOpened restores the earlier handler and replays them in
// order. An unset variable and an empty one are treated alike throughout.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// How a value of the environment reads in the line: quoted, or "unset".
std::string Named(std::string_view name, std::string_view value) {
  std::string said(name);
  said += value.empty() ? std::string(" is unset") : " is \"" + std::string(value) + "\"";
  return said;
}

bool XServerAnswers(const char* display) {
#if defined(VELKARI_HAVE_XCB)
  // xcb_connect would read DISPLAY itself if given null, so a missing name is answered here.
  if (display == nullptr || *display == '\0') return false;
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  // xcb_connect returns a connection object even when it fails: the error has to be asked for, and
  // the object is released either way.
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
#else
  (void)display;
  return false;
#endif
}

// A message Qt sent while the display was being opened, kept to be passed on.
struct HeldMessage {
  QtMsgType type;
  // The log context holds bare pointers that need not outlive the handler's call, so the strings
  // are copied.
  QByteArray file, function, category;
  int line;
  QString text;
};

bool opening = false;
// QT_QPA_PLATFORM as the user left it, before ChooseDisplayPlatform.
std::string user_platform;
bool platform_chosen = false;
QtMessageHandler previous_handler = nullptr;
// Made when the first message is held; null means there is nothing to replay.
std::vector<HeldMessage>* held = nullptr;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous_handler != nullptr) {
    previous_handler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!opening) {
    PassOn(type, context, text);
    return;
  }
  // Qt aborts once the handler returns from a fatal message, so the line has to be written and the
  // process ended before that.
  if (type == QtFatalMsg) {
    const std::string line = NoDisplayLine(
        {platform_chosen ? std::string_view(user_platform) : Environment("QT_QPA_PLATFORM"),
         Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"),
         Environment("XDG_SESSION_TYPE")},
        XServerAnswers(std::getenv("DISPLAY")), text.section(QLatin1Char('\n'), 0, 0).toStdString());
    std::fprintf(stderr, "velkari: %s\n", line.c_str());
    std::fflush(stderr);
    // Nothing is open yet that an orderly end would close.
    std::_Exit(1);
  }
  if (held == nullptr) held = new std::vector<HeldMessage>;
  held->push_back({type, QByteArray(context.file), QByteArray(context.function),
                   QByteArray(context.category), context.line, text});
}

}  // namespace

std::string NoDisplayLine(const SessionDisplays& session, bool x_server_answers,
                          std::string_view qt_reason) {
  std::string line;
  if (x_server_answers) {
    line = "Ekran açılamadı / the display could not be opened: " +
           Named("DISPLAY", session.x_display) + " and answers, " +
           Named("QT_QPA_PLATFORM", session.qpa_platform) + "; Qt: " + std::string(qt_reason);
  } else {
    // With DISPLAY ":0" unreachable and the other variables unset, the part after the colon reads:
    // DISPLAY is ":0" but no X server answers there, WAYLAND_DISPLAY is unset.
    line = "Ekran bulunamadı / no display found: " + Named("DISPLAY", session.x_display);
    if (!session.x_display.empty()) line += " but no X server answers there";
    line += ", " + Named("WAYLAND_DISPLAY", session.wayland_display);
    if (!session.qpa_platform.empty()) line += ", " + Named("QT_QPA_PLATFORM", session.qpa_platform);
  }
  // One line, whatever the environment holds.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

void EndClearlyWithoutDisplay() {
  opening = true;
  previous_handler = qInstallMessageHandler(WhileOpening);
}

void DisplayOpened() {
  // Cleared, and the earlier handler restored, before the replay: a message sent during the loop
  // then goes straight out instead of growing the list being walked.
  opening = false;
  qInstallMessageHandler(previous_handler);
  if (held == nullptr) return;
  for (const HeldMessage& message : *held) {
    // The context only points into `message`, so `held` must stay alive until the loop is done.
    const QMessageLogContext context(message.file.constData(), message.line,
                                     message.function.constData(), message.category.constData());
    PassOn(message.type, context, message.text);
  }
  delete held;
  held = nullptr;
}

std::string PreferredPlatforms(const SessionDisplays& session) {
  if (!session.qpa_platform.empty() || session.x_display.empty()) return {};
  // Either sign of Wayland is enough: DISPLAY ":0" with session type "wayland" gives "xcb;wayland"
  // even when WAYLAND_DISPLAY is unset.
  const bool wayland = !session.wayland_display.empty() || session.session_type == "wayland";
  return wayland ? "xcb;wayland" : std::string{};
}

void ChooseDisplayPlatform() {
  // Copied into a string of its own, since the view points into the environment, which qputenv may
  // change below.
  user_platform = Environment("QT_QPA_PLATFORM");
  platform_chosen = true;
  const std::string chosen =
      PreferredPlatforms({Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                          Environment("WAYLAND_DISPLAY"), Environment("XDG_SESSION_TYPE")});
  if (!chosen.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen));
}

}  // namespace velkari::qt
