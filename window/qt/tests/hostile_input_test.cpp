// SPDX-License-Identifier: GPL-3.0-or-later
// Text no one should type, typed anyway: the window neither crashes nor
// hangs, and every field holds a number afterwards.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "calc/number_text.h"
#include "window/qt/form1.h"
#include "window_test_support.h"

using velkari::testing::LocalNumber;

// Feeds the inputs text that is huge, malformed or in other scripts, presses b1 and checks that
// the window recovers. Refused text must give one recorded message and be reset to "0"; accepted
// text must give no message. Most tests then run all fifteen fields through the program's own
// number parser. The last test repeats a valid calculation thousands of times and expects the
// results to stay the same.
class HostileInputTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private:
  // A failing QVERIFY2 returns from this helper only and not from the test that called it, so its
  // callers put it last.
  void ExpectEveryFieldANumber() {
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    for (int field = 1; field <= 15; ++field) {
      const QString text = form_->Text(field)->text();
      QVERIFY2(velkari::ParseFieldNumber(text.toStdString(), separator).has_value(),
               qPrintable(QStringLiteral("Text%1 holds '%2'").arg(field).arg(text.left(40))));
    }
  }

 private slots:
  void megabytePasteIsOneWrongCount() {
    // 1 << 20 is 1,048,576 nines, far beyond the largest double.
    const QString huge(1 << 20, QLatin1Char('9'));
    QApplication::clipboard()->setText(huge);
    form_->Text(1)->setFocus();
    QTest::keyClick(form_->Text(1), Qt::Key_V, Qt::ControlModifier);
    // QLineEdit cuts text at 32,767 characters by default, so equal sizes show that the field took
    // the whole paste.
    QCOMPARE(form_->Text(1)->text().size(), huge.size());
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    QCOMPARE(window_->watcher().seen().size(), 1);
    QCOMPARE(form_->Text(1)->text(), QStringLiteral("0"));
    ExpectEveryFieldANumber();
  }

  // The value is far below the smallest double, yet it is well-formed, so it must count as zero
  // without a message.
  void megabyteOfZeroDigitsIsANumber() {
    // "0.000…01": a million characters of a valid, tiny count.
    const QString tiny = QStringLiteral("0") + QLocale::system().decimalPoint() +
                         QString(1 << 20, QLatin1Char('0')) + QStringLiteral("1");
    form_->Text(2)->setText(tiny);
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    QVERIFY(window_->watcher().seen().isEmpty());
    // Text10 is the net that belongs to Text2.
    QCOMPARE(form_->Text(10)->text(), QStringLiteral("0"));
    ExpectEveryFieldANumber();
  }

  // isNumber tells whether the text is accepted. Only the row with tabs around plain digits is; a
  // no-break space after the digits is refused, and so are digits of other scripts.
  void strangeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("right-to-left mark before") << QStringLiteral("\u200F12") << false;
    QTest::newRow("left-to-right mark after") << QStringLiteral("12\u200E") << false;
    QTest::newRow("combining acute") << QStringLiteral("1\u03012") << false;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << false;
    QTest::newRow("digit with emoji") << QStringLiteral("3\U0001F6003") << false;
    QTest::newRow("control characters") << QStringLiteral("\u0001\u007F\u001B") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    QTest::newRow("nan") << QStringLiteral("nan") << false;
    QTest::newRow("NaN") << QStringLiteral("NaN") << false;
    QTest::newRow("Turkish dotless inf") << QStringLiteral("ınf") << false;
    QTest::newRow("Turkish dotted INF") << QStringLiteral("İNF") << false;
    QTest::newRow("infinity sign") << QStringLiteral("∞") << false;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢") << false;
    QTest::newRow("fullwidth digits") << QStringLiteral("１２") << false;
    QTest::newRow("no-break space") << QStringLiteral("12\u00A0") << false;
    QTest::newRow("tabs around") << QStringLiteral("\t12\t") << true;
  }
  void strangeText() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    form_->Text(3)->setText(text);
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    // A refused text gives exactly one message, because the other inputs are left alone.
    QCOMPARE(window_->watcher().seen().size(), isNumber ? 0 : 1);
    if (!isNumber) QCOMPARE(form_->Text(3)->text(), QStringLiteral("0"));
    ExpectEveryFieldANumber();
  }

  // The counts are those of a worked example with known scores. Each press must write the outputs
  // afresh, so after 3000 presses they still show 226.94175 and 238.22525 with nothing added up or
  // drifted.
  void thousandsOfPressesInARow() {
    const QStringList counts{"30", "20", "35", "25", "8", "4", "5", "10"};
    for (int field = 1; field <= 8; ++field) form_->Text(field)->setText(counts[field - 1]);
    for (int press = 0; press < 3000; ++press) QTest::mouseClick(form_->b1(), Qt::LeftButton);
    QVERIFY(window_->watcher().seen().isEmpty());
    QCOMPARE(form_->Text(13)->text(), LocalNumber(QStringLiteral("226.94175")));
    QCOMPARE(form_->Text(15)->text(), LocalNumber(QStringLiteral("238.22525")));
  }
};

VELKARI_WINDOW_TEST_MAIN(HostileInputTest)

#include "hostile_input_test.moc"
