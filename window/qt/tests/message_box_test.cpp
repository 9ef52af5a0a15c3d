// SPDX-License-Identifier: GPL-3.0-or-later
// The message box as a keyboard user answers it: its "Tamam" is pressed as
// the window's buttons are, when Enter comes up, so the box stays while the
// key is down. (A suite of its own: a nested event loop, which the box runs,
// returns at once in a process where "ÇIKIŞ" has already been pressed.)
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "window/qt/message_box.h"
#include "window_test_support.h"

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void enterClosesTheBoxOnTheWayUp_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
  }
  void enterClosesTheBoxOnTheWayUp() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // What the keys found, step by step, while the box was open.
    QStringList steps;
    QDeadlineTimer deadline(10000);
    QTimer keys;
    connect(&keys, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || box->buttons().size() != 1) return;
      QAbstractButton* ok = box->buttons().first();
      if (deadline.hasExpired()) {
        steps << QStringLiteral("still open after the key came up");
        box->reject();
      } else if (steps.isEmpty()) {
        QTest::keyPress(ok, static_cast<Qt::Key>(key), modifiers);
        steps << QStringLiteral("down");
      } else if (steps.size() == 1) {
        steps << (ok->isDown() ? QStringLiteral("open and pressed down") : QStringLiteral("not down"));
        QTest::keyRelease(ok, static_cast<Qt::Key>(key), modifiers);
      }
    });
    keys.start(5);
    velkari::qt::ShowMessageBox(&parent, QStringLiteral("Yanlış Değer Girdiniz !"));
    keys.stop();
    QCOMPARE(steps, (QStringList{QStringLiteral("down"), QStringLiteral("open and pressed down")}));
  }
};

VELKARI_WINDOW_TEST_MAIN(MessageBoxTest)

#include "message_box_test.moc"
