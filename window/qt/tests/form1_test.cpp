// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "calc/calculate_scores.h"
#include "window/qt/form1.h"
#include "window/qt/frame_box.h"
#include "window/qt/picture_box.h"
#include "window_test_support.h"

// Drives the main window as a user would, through typing, clicks, Tab and close requests, and
// checks what it shows against the expected design and worked results. Fields 1 to 8 take the
// counts and fields 9 to 15 show the results, a numbering the tests rely on throughout. A press of
// b1 carries the counts through the calculation into the result fields, while the window's watcher
// records each message box for later comparison. Expected decimals pass through Local, because the
// window writes numbers with the regional separator. The last two tests run the real event loop
// and need their action queued before it starts.
class Form1Test : public velkari::testing::WindowTest {
  Q_OBJECT

 private:
  QStringList Fields() const { return window_->Fields(); }
  void Type(int field, const QString& text) {
    velkari::testing::TypeInto(form_->Text(field), text);
  }
  static QString Local(const QString& number) { return velkari::testing::LocalNumber(number); }

 private slots:
  void startsEmptyWithoutMessages() {
    for (int field = 1; field <= 15; ++field) {
      QCOMPARE(form_->Text(field)->objectName(), QStringLiteral("Text%1").arg(field));
      QVERIFY(form_->Text(field)->text().isEmpty());
      // Doubles as the border between the two kinds of field: 1 to 8 are enabled, 9 to 15 are
      // disabled.
      QCOMPARE(form_->Text(field)->isEnabled(), field <= 8);
    }
    QVERIFY(window_->watcher().seen().isEmpty());
    QVERIFY(form_->isMaximized());
    QVERIFY(!(form_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
  }

  void systemMenuLosesCloseOnLoad() {
    const auto& menu = form_->systemMenu().model();
    QCOMPARE(menu.items().size(), std::size_t{6});
    QVERIFY(!menu.Contains(velkari::qt::SystemMenuItem::Close));
    // Close stood at position 6, right after the separator at 5, so removing it leaves the
    // separator as the last item.
    QCOMPARE(menu.items().back(), velkari::qt::SystemMenuItem::Separator);
    // The model alone changes nothing on the screen; this flag is the part of the removal that
    // reaches the title bar.
    QVERIFY(!(form_->windowFlags() & Qt::WindowCloseButtonHint));
  }

  void systemMenuModelRemovesByPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("closeLeft");
    QTest::newRow("Close at the seventh place") << 6 << 6 << false;
    QTest::newRow("Restore at the first place") << 0 << 6 << true;
    // Positions run from 0 to 6, so 7 is the first one past the end and all seven items must stay.
    QTest::newRow("past the end") << 7 << 7 << true;
    QTest::newRow("far past the end") << 1000 << 7 << true;
  }
  void systemMenuModelRemovesByPosition() {
    QFETCH(int, position);
    QFETCH(int, left);
    QFETCH(bool, closeLeft);
    velkari::qt::SystemMenuModel menu;
    const auto before = menu.items();
    menu.RemoveByPosition(static_cast<std::size_t>(position));
    QCOMPARE(static_cast<int>(menu.items().size()), left);
    QCOMPARE(menu.Contains(velkari::qt::SystemMenuItem::Close), closeLeft);
    // Items before the removed place must not move. The smaller of the two numbers keeps the index
    // inside the menu: position 6 checks items 0 to 5, position 0 checks none, and 1000 stops at
    // the seven that are left.
    for (int i = 0; i < std::min(position, left); ++i) {
      QCOMPARE(menu.items()[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
    }
  }

  void captions() {
    // The trailing space belongs to the caption, as do the leading spaces of the Label2 texts
    // below; trimming them would fail the comparison.
    QCOMPARE(form_->b1()->text(), QStringLiteral("Hesapla "));
    QCOMPARE(form_->Command1()->text(), QStringLiteral("ÇIKIŞ"));
    QCOMPARE(form_->Label1(3)->text(), QStringLiteral("Fen "));
    QCOMPARE(form_->Label1(12)->text(), QStringLiteral("Eşit Ağırlık"));
    QCOMPARE(form_->Label2(0)->text(), QStringLiteral("           BAŞARILI OLMAK İÇİN . . ."));
    QCOMPARE(form_->Label2(1)->text(), QStringLiteral("                  KOŞMAK LAZIM !"));
    QVERIFY(form_->windowTitle().startsWith(QStringLiteral("Velkari Programı")));
    auto* warning = form_->findChild<QLabel*>(QStringLiteral("Label4"));
    // The source of the scores is named by kind, never by organisation.
    QCOMPARE(warning->text(),
             QStringLiteral("  Bu puanlar, bir dershanenin tahmini puan hesaplarmalarına göre "
                            "hazırlanmıştır."));
    QCOMPARE(warning->parentWidget()->objectName(), QStringLiteral("Frame2"));
    // Inside its frame, grown below its designed 169×49 to fit its last line.
    QCOMPARE(warning->geometry().topLeft(), QPoint(16, 16));
    QCOMPARE(warning->width(), 169);
  }

  void fontsAndColours() {
    // QFontInfo reports the font Qt really found, not the one asked for, so this fails where
    // Liberation Sans is missing and another face stands in.
    const QFontInfo face(form_->Label1(1)->font());
    QCOMPARE(face.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form_->Label1(1)->font().pointSizeF(), 8.25);
    QVERIFY(form_->Label1(0)->font().bold());
    QCOMPARE(form_->Label1(0)->font().pointSizeF(), 18.0);
    QVERIFY(form_->Label2(0)->font().bold());
    QCOMPARE(
        form_->findChild<velkari::qt::FrameBox*>(QStringLiteral("Frame1"))->font().pointSizeF(),
        13.5);
    QCOMPARE(form_->Label1(1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(form_->Label2(0)->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    // The background follows the application's tooltip colour instead of a fixed one, so it
    // changes with the palette.
    QCOMPARE(form_->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::ToolTipBase));
  }

  void gridPlaces_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("column");  // Label1 index above it
    QTest::addColumn<int>("row");     // Label1 index beside it
    // The Label1 indexes are not consecutive: the count columns are headed by 1, 3, 4 and 5, and
    // the rows are labelled 6 for correct, 7 for wrong and 8 for net. The raw scores have headings
    // of their own, 10 to 12, beside label 13.
    QTest::newRow("Doğru Matematik") << 1 << QRect(104, 96, 81, 19) << 1 << 6;
    QTest::newRow("Doğru Fen") << 2 << QRect(216, 96, 81, 19) << 3 << 6;
    QTest::newRow("Doğru Türkçe") << 3 << QRect(320, 96, 81, 19) << 4 << 6;
    QTest::newRow("Doğru Sosyal") << 4 << QRect(424, 96, 81, 19) << 5 << 6;
    QTest::newRow("Yanlış Matematik") << 5 << QRect(104, 120, 81, 19) << 1 << 7;
    QTest::newRow("Yanlış Sosyal") << 8 << QRect(424, 120, 81, 19) << 5 << 7;
    QTest::newRow("Net Matematik") << 9 << QRect(104, 144, 81, 19) << 1 << 8;
    QTest::newRow("Net Fen") << 10 << QRect(216, 144, 81, 19) << 3 << 8;
    QTest::newRow("Net Sosyal") << 12 << QRect(424, 144, 81, 19) << 5 << 8;
    QTest::newRow("Ham Sayısal") << 13 << QRect(104, 208, 113, 19) << 10 << 13;
    QTest::newRow("Ham Sözel") << 14 << QRect(264, 208, 113, 19) << 11 << 13;
    QTest::newRow("Ham Eşit Ağırlık") << 15 << QRect(416, 208, 113, 19) << 12 << 13;
  }
  void gridPlaces() {
    QFETCH(int, field);
    QFETCH(QRect, place);
    QFETCH(int, column);
    QFETCH(int, row);
    const QRect box = form_->Text(field)->geometry();
    QCOMPARE(box, place);
    const QRect caption = form_->Label1(column)->geometry();
    QCOMPARE(caption.left(), box.left());
    // QRect's bottom is the last row inside the rectangle, top + height - 1, so a strict
    // comparison means that the two do not overlap. The same holds for right below.
    QVERIFY(caption.bottom() < box.top());
    const QRect beside = form_->Label1(row)->geometry();
    QCOMPARE(beside.top(), box.top());
    QVERIFY(beside.right() < box.left());
    // Named by the column above and the row beside it, in Turkish word
    // order: "Matematik doğru sayısı", "Matematik neti", "Sayısal ham puanı".
    const QHash<int, QString> words_of_row{{6, QStringLiteral("doğru sayısı")},
                                           {7, QStringLiteral("yanlış sayısı")},
                                           {8, QStringLiteral("neti")},
                                           {13, QStringLiteral("ham puanı")}};
    // A row missing from the hash gives an empty string, which then fails the next check unless
    // that label is empty as well.
    const QString row_words = words_of_row.value(row);
    QVERIFY(row_words.startsWith(QLocale(QLocale::Turkish).toLower(form_->Label1(row)->text())));
    // The caption is trimmed because some end in a space: "Fen " and row 6 must give "Fen doğru
    // sayısı", with a single space between.
    QCOMPARE(form_->Text(field)->accessibleName(),
             form_->Label1(column)->text().trimmed() + QLatin1Char(' ') + row_words);
  }

  void picturesShowTheirTopLeft() {
    auto* cap = form_->findChild<velkari::qt::PictureBox*>(QStringLiteral("Picture2"));
    auto* watch = form_->findChild<velkari::qt::PictureBox*>(QStringLiteral("Picture1"));
    QCOMPARE(cap->geometry(), QRect(8, 8, 57, 57));
    QCOMPARE(watch->geometry(), QRect(536, 96, 249, 249));
    // Pictures are decoded when first painted, off screen or not.
    cap->grab();
    watch->grab();
    // The pixmap keeps the full 210 by 81 picture although its box is only 57 by 57, so what lies
    // right of and below the box is not seen. The watch loses just one pixel each way, 250 against
    // 249.
    QCOMPARE(cap->pixmap().size(), QSize(210, 81));
    QCOMPARE(watch->pixmap().size(), QSize(250, 250));
    QVERIFY(!cap->accessibleDescription().isEmpty());
    QVERIFY(!watch->accessibleDescription().isEmpty());
  }

  void contextMenuIsTurkish() {
    // translate() hands back the source text when no translation is loaded, which is how missing
    // Turkish files are recognised.
    if (QCoreApplication::translate("QLineEdit", "&Copy") == QStringLiteral("&Copy"))
      QSKIP("Qt's Turkish translations are not installed");
    // The caller owns the menu that Qt creates here, so the pointer has to delete it.
    std::unique_ptr<QMenu> menu(form_->Text(1)->createStandardContextMenu());
    // Compared without the accelerator marks: Qt's translators move them
    // between releases ("&Kopyala" in 6.4, "Ko&pyala" in 6.8).
    QStringList texts;
    // remove() changes the string it is called on, so it works on a copy of the action's text.
    for (const QAction* action : menu->actions()) texts << QString(action->text()).remove(u'&');
    QVERIFY2(texts.filter(QStringLiteral("Copy")).isEmpty(), qPrintable(texts.join(", ")));
    QVERIFY2(texts.filter(QStringLiteral("Kopyala")).size() == 1, qPrintable(texts.join(", ")));
  }

  void focusStartsOnHesaplaAndTabWalksTheCounts() {
    // The focus may arrive only after events have been handled, so this waits for it. The loop
    // below starts from whatever has the focus and needs it to be there.
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QStringList walked;
    // Twelve steps make one full round: eight counts, Command1, two pictures and back to b1. The
    // result fields must not turn up in it.
    for (int step = 0; step < 12; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, QStringList({"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                                  "Text8", "Command1", "Picture1", "Picture2", "b1"}));
  }

  void outputsTakeNoTyping() {
    QTest::keyClicks(form_->Text(9), QStringLiteral("12"));
    QTest::mouseClick(form_->Text(13), Qt::LeftButton);
    QTest::keyClicks(form_->Text(13), QStringLiteral("12"));
    QVERIFY(form_->Text(9)->text().isEmpty());
    QVERIFY(form_->Text(13)->text().isEmpty());
    // Either way of keeping the keyboard out will do, a focus policy of none or a disabled field.
    QVERIFY(form_->Text(9)->focusPolicy() == Qt::NoFocus || !form_->Text(9)->isEnabled());
  }

  void enterAndEscapeDoNotCalculate() {
    // 50 is above the highest count allowed, so a calculation started by mistake would show itself
    // through a message box as well as a filled result field.
    Type(1, QStringLiteral("50"));
    QTest::keyClick(form_->Text(1), Qt::Key_Return);
    QTest::keyClick(form_->Text(1), Qt::Key_Enter);
    QTest::keyClick(form_->Text(1), Qt::Key_Escape);
    // Whatever the keys posted is handled before a zero-time timer fires.
    QTimer handled;
    handled.setSingleShot(true);
    // The spy has to be connected before the timer starts. wait() then runs the event loop, and
    // its ten seconds are only an upper limit.
    QSignalSpy fired(&handled, &QTimer::timeout);
    handled.start(0);
    QVERIFY2(fired.wait(10000), "the events the keys posted are handled");
    QVERIFY(window_->watcher().seen().isEmpty());
    QVERIFY(form_->Text(9)->text().isEmpty());
    // Escape closes a Qt dialog, so the window must still be up; a default or auto-default button
    // is what Enter would press in one.
    QVERIFY(form_->isVisible());
    QVERIFY(!form_->b1()->isDefault() && !form_->b1()->autoDefault());
  }

  void hesaplaShowsTheWorkedExample() {
    const QStringList counts{"30", "20", "35", "25", "8", "4", "5", "10"};
    for (int field = 1; field <= 8; ++field) Type(field, counts[field - 1]);
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    // Skips the eight counts, so index 8 is field 9. Each net is the correct count less a quarter
    // of the wrong one: 30 - 8/4 = 28, 20 - 4/4 = 19, 35 - 5/4 = 33.75 and 25 - 10/4 = 22.5.
    QCOMPARE(Fields().mid(8),
             QStringList({Local("28"), Local("19"), Local("33.75"), Local("22.5"),
                          Local("226.94175"), Local("234.853"), Local("238.22525")}));
    QVERIFY(window_->watcher().seen().isEmpty());
  }

  void separatorComesFromTheRegionalSettings() {
    const QByteArray expected = qgetenv("VELKARI_EXPECTED_SEPARATOR");
    // Needs a run whose locale was chosen to match the variable; without one there is nothing to
    // compare with.
    if (expected.isEmpty()) QSKIP("run without an expected separator");
    QCOMPARE(QLocale::system().decimalPoint(), QString::fromUtf8(expected));
    Type(1, Local("12.5"));
    Type(5, Local("1.5"));
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    // Covers both directions, since the separator is read in the counts and written in the result:
    // 12.5 - 1.5/4 = 12.125.
    QCOMPARE(form_->Text(9)->text(), Local("12.125"));
    QVERIFY(window_->watcher().seen().isEmpty());
  }

  void wrongCountsGiveOneBoxEachInFieldOrder() {
    Type(1, QStringLiteral("50"));
    Type(8, QStringLiteral("-1"));
    QTest::mouseClick(form_->b1(), Qt::LeftButton);

    const auto& seen = window_->watcher().seen();
    // One box for the count above the limit and one for the negative count; the six empty fields
    // raise none.
    QCOMPARE(seen.size(), 2);
    for (const auto& box : seen) {
      QCOMPARE(box.title, QStringLiteral("velkari"));
      QCOMPARE(box.text, QString::fromUtf8(velkari::kWrongValueMessage.data()));
      QCOMPARE(box.buttons, QStringList{QStringLiteral("Tamam")});
      QCOMPARE(box.icon, QMessageBox::NoIcon);
      QCOMPARE(box.modality, Qt::ApplicationModal);
      // Both boxes come before either field is reset.
      QCOMPARE(box.fields.at(0), QStringLiteral("50"));
      QCOMPARE(box.fields.at(7), QStringLiteral("-1"));
    }
    QCOMPARE(form_->Text(1)->text(), QStringLiteral("0"));
    QCOMPARE(form_->Text(8)->text(), QStringLiteral("0"));
    // The wrong counts do not stop the calculation: it goes on with them as 0, and this is the raw
    // score that all-zero counts give.
    QCOMPARE(form_->Text(13)->text(), Local("133.714"));
  }

  void cikisEndsTheEventLoopAtOnce() {
    Type(1, QStringLiteral("30"));
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    // exec() blocks, so the click is queued to run once the loop is going; a quit requested before
    // exec() would have no effect.
    QTimer::singleShot(0, form_->Command1(),
                       [this] { QTest::mouseClick(form_->Command1(), Qt::LeftButton); });
    QCOMPARE(QApplication::exec(), 0);
    // Leaving asks for no confirmation, even with a count typed and results on show.
    QVERIFY(window_->watcher().seen().isEmpty());
  }

  void closeRequestFromTheWindowSystemEndsTheProgram() {
    // Closing the QWindow takes the path of a request from the window system, which can still come
    // although the title bar has no close button.
    QTimer::singleShot(0, form_, [this] { form_->windowHandle()->close(); });
    // exec() returning at all is the main point: closing the window has to end the loop, or the
    // test would hang here.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
  }
};

VELKARI_WINDOW_TEST_MAIN(Form1Test)

#include "form1_test.moc"
