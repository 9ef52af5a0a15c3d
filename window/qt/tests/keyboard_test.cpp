// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a keyboard user presses on the focused control: Enter and keypad
// Enter press a push button as Space does, when the key comes up, and
// nothing else answers Enter or Escape.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "window/qt/form1.h"
#include "window_test_support.h"

class KeyboardTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private slots:
  void keyOnTheFocusedControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("Enter on Hesapla") << "b1" << int(Qt::Key_Return) << none << true;
    QTest::newRow("keypad Enter on Hesapla") << "b1" << int(Qt::Key_Enter) << keypad << true;
    QTest::newRow("Space on Hesapla") << "b1" << int(Qt::Key_Space) << none << true;
    QTest::newRow("Escape on Hesapla") << "b1" << int(Qt::Key_Escape) << none << false;
    QTest::newRow("Enter on ÇIKIŞ") << "Command1" << int(Qt::Key_Return) << none << true;
    QTest::newRow("keypad Enter on ÇIKIŞ") << "Command1" << int(Qt::Key_Enter) << keypad << true;
    QTest::newRow("Escape on ÇIKIŞ") << "Command1" << int(Qt::Key_Escape) << none << false;
    QTest::newRow("Enter in Doğru Matematik") << "Text1" << int(Qt::Key_Return) << none << false;
    QTest::newRow("keypad Enter in Yanlış Sosyal")
        << "Text8" << int(Qt::Key_Enter) << keypad << false;
    QTest::newRow("Escape in Doğru Fen") << "Text2" << int(Qt::Key_Escape) << none << false;
    QTest::newRow("Enter on the stopwatch picture")
        << "Picture1" << int(Qt::Key_Return) << none << false;
  }
  void keyOnTheFocusedControl() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);
    // A count that the calculation reports, so that any calculation shows.
    velkari::testing::TypeInto(form_->Text(1), QStringLiteral("50"));
    QWidget* target = form_->findChild<QWidget*>(control);
    QVERIFY2(target != nullptr, qPrintable(control));
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QSignalSpy calculate(form_->b1(), &QPushButton::clicked);
    QSignalSpy quit(form_->Command1(), &QPushButton::clicked);

    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);

    const int pressed = control == QLatin1String("b1")         ? calculate.count()
                        : control == QLatin1String("Command1") ? quit.count()
                                                               : 0;
    QCOMPARE(pressed, presses ? 1 : 0);
    QCOMPARE(calculate.count() + quit.count(), pressed);
    // The calculation ran exactly when Hesapla was pressed: one message for
    // the wrong count, and the nets written.
    const bool calculated = presses && control == QLatin1String("b1");
    QCOMPARE(window_->watcher().seen().size(), calculated ? 1 : 0);
    QCOMPARE(form_->Text(9)->text().isEmpty(), !calculated);
    QVERIFY(form_->isVisible());
    QVERIFY(!form_->b1()->isDefault() && !form_->Command1()->isDefault());
  }

  // Enter presses the button on its way up, once however long it is held;
  // an Enter that went down elsewhere, or whose button lost the focus
  // meanwhile, presses nothing.
  void enterPressesOnTheWayUp() {
    form_->b1()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QSignalSpy calculate(form_->b1(), &QPushButton::clicked);
    QTest::keyPress(form_->b1(), Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
      QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
      QApplication::sendEvent(form_->b1(), &again);
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
      QApplication::sendEvent(form_->b1(), &up);
    }
    QCOMPARE(calculate.count(), 0);
    QVERIFY(form_->b1()->isDown());
    QTest::keyRelease(form_->b1(), Qt::Key_Return);
    QCOMPARE(calculate.count(), 1);
    QVERIFY(!form_->b1()->isDown());

    QTest::keyRelease(form_->b1(), Qt::Key_Return);
    QCOMPARE(calculate.count(), 1);

    QTest::keyPress(form_->b1(), Qt::Key_Enter, Qt::KeypadModifier);
    form_->Text(1)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form_->Text(1));
    form_->b1()->setFocus(Qt::BacktabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QTest::keyRelease(form_->b1(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(calculate.count(), 1);
    QVERIFY(!form_->b1()->isDown());
  }

  // The focus frame on "Hesapla " shows from the start, before any key:
  // the button is drawn differently with the focus than without it.
  void focusShowsFromTheStart() {
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    const QImage focused = form_->b1()->grab().toImage();
    form_->Command1()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form_->Command1());
    const QImage unfocused = form_->b1()->grab().toImage();
    QCOMPARE(focused.size(), unfocused.size());
    QVERIFY2(focused != unfocused, "Hesapla looks the same with the focus as without it");
  }
};

VELKARI_WINDOW_TEST_MAIN(KeyboardTest)

#include "keyboard_test.moc"
