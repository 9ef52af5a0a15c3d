// SPDX-License-Identifier: GPL-3.0-or-later
// Which platform the program asks Qt for in each kind of session.
#include <QTest>

#include <string>

#include "window/qt/display_platform.h"

// Checks how a session's environment decides which Qt platform is tried, and how the failure to
// get a display is worded. Each slot ending in _data fills a table whose rows Qt Test feeds one at
// a time to the slot of the same name. The two table tests hand their strings straight to the
// functions, so the session they run in does not matter to them. The test between them works on
// the real process environment, so it has to put back what it found before it judges the result.
class DisplayPlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void preferredPlatforms_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("X11 session") << ""
                                 << ":0"
                                 << ""
                                 << "x11"
                                 << "";
    // With both an X display and a sign of Wayland, X11 through Xwayland is to be tried first. Qt
    // reads the semicolon list from left to right, so wayland is the fallback.
    QTest::newRow("Wayland with Xwayland") << ""
                                           << ":0"
                                           << "wayland-0"
                                           << "wayland"
                                           << "xcb;wayland";
    // Either sign of Wayland is enough by itself: here only the socket name, in the next row only
    // the session type.
    QTest::newRow("Wayland socket, no session type") << ""
                                                     << ":1"
                                                     << "wayland-1"
                                                     << ""
                                                     << "xcb;wayland";
    QTest::newRow("Wayland session type, no socket name") << ""
                                                          << ":0"
                                                          << ""
                                                          << "wayland"
                                                          << "xcb;wayland";
    // Without DISPLAY there is nothing for xcb to connect to, so no preference is expected even
    // though Wayland is there.
    QTest::newRow("Wayland without an X server") << ""
                                                 << ""
                                                 << "wayland-0"
                                                 << "wayland"
                                                 << "";
    // A platform already named gives an empty answer, whichever one it is; the next row differs
    // only in naming xcb.
    QTest::newRow("the user asks for Wayland") << "wayland"
                                               << ":0"
                                               << "wayland-0"
                                               << "wayland"
                                               << "";
    QTest::newRow("the user asks for xcb") << "xcb"
                                           << ":0"
                                           << "wayland-0"
                                           << "wayland"
                                           << "";
    QTest::newRow("nothing at all") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
  }
  void preferredPlatforms() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(QString, chosen);
    const std::string p = platform.toStdString(), d = display.toStdString(),
                      w = wayland.toStdString(), s = session.toStdString();
    // The braces fill the fields by position: platform, display, Wayland socket, session type. All
    // four are strings, so a swapped pair would still compile.
    QCOMPARE(QString::fromStdString(velkari::qt::PreferredPlatforms({p, d, w, s})), chosen);
  }

  // The environment is read and written as the program's main() does.
  void choiceLandsInTheEnvironment() {
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE")};
    // A platform already set would make the choice empty, so it has to go. The session type goes
    // too, which leaves the socket name as the only sign of Wayland.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("DISPLAY", ":5");
    qputenv("WAYLAND_DISPLAY", "wayland-5");
    qunsetenv("XDG_SESSION_TYPE");
    velkari::qt::ChooseDisplayPlatform();
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};
    for (int i = 0; i < 4; ++i) {
      // A null array means the variable was unset, while one set to nothing comes back empty but
      // not null. The two are restored differently; `names` and `saved` must keep the same order.
      if (saved[i].isNull()) {
        qunsetenv(names[i]);
      } else {
        qputenv(names[i], saved[i]);
      }
    }
    // Compared only after the restore, because a failing QCOMPARE returns from the function at
    // once and would leave the changed environment to later tests.
    QCOMPARE(chosen, QByteArray("xcb;wayland"));
  }

  // The line said without a display: one line, in both languages, naming
  // what the environment held, and telling an X server that is not there
  // from a platform that fails.
  void noDisplayLine_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("line");
    const QString found = QStringLiteral("Ekran bulunamadı / no display found: ");
    QTest::newRow("nothing set") << "" << "" << "" << false
                                 << found + "DISPLAY is unset, WAYLAND_DISPLAY is unset";
    QTest::newRow("no X server there")
        << "" << ":7" << "" << false
        << found + "DISPLAY is \":7\" but no X server answers there, WAYLAND_DISPLAY is unset";
    QTest::newRow("Wayland gone, platform named")
        << "wayland" << "" << "wayland-0" << false
        << found + "DISPLAY is unset, WAYLAND_DISPLAY is \"wayland-0\", "
                   "QT_QPA_PLATFORM is \"wayland\"";
    // Once the X server answers, the opening words change, the unset WAYLAND_DISPLAY goes
    // unmentioned and Qt's own message ends the line.
    QTest::newRow("X server there, platform fails")
        << "xcb" << ":0" << "" << true
        << "Ekran açılamadı / the display could not be opened: DISPLAY is \":0\" and answers, "
           "QT_QPA_PLATFORM is \"xcb\"; Qt: it failed";
    // The line break in the value becomes a space, ":0\nrm" to ":0 rm", which keeps the message on
    // one line.
    QTest::newRow("line breaks in the environment")
        << "" << ":0\nrm" << "" << false
        << found + "DISPLAY is \":0 rm\" but no X server answers there, WAYLAND_DISPLAY is unset";
  }
  void noDisplayLine() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, answers);
    QFETCH(QString, line);
    const std::string p = platform.toStdString(), d = display.toStdString(),
                      w = wayland.toStdString();
    // The session type is left empty, as no expected line speaks of it. "it failed" is passed for
    // every row but shows up only where the server answers.
    QCOMPARE(QString::fromStdString(velkari::qt::NoDisplayLine({p, d, w, {}}, answers, "it failed")),
             line);
  }
};

// No application object is created, so Qt loads no platform plugin and the tests run without a
// display.
QTEST_APPLESS_MAIN(DisplayPlatformTest)

#include "display_platform_test.moc"
