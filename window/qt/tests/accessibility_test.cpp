// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told: the announcement after a press, the window
// as a frame, the pictures, the hints and the result fields under review.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "window/qt/announcer.h"
#include "window/qt/form1.h"
#include "window/qt/picture_box.h"
#include "window/qt/qt_text.h"
#include "window_test_support.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// What a notification said: its accessible name each time it showed, when
// a screen reader speaks it. (Qt sends accessibility events only to a
// platform bridge, which the offscreen platform has not; the showing itself
// is what sends the event.)
class ShowingRecorder : public QObject {
 public:
  explicit ShowingRecorder(QWidget* watched) { watched->installEventFilter(this); }
  QStringList said;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) said << static_cast<QWidget*>(watched)->accessibleName();
    return false;
  }
};

}  // namespace

class AccessibilityTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private:
  static QString Local(const QString& number) { return velkari::testing::LocalNumber(number); }
  void TypeCounts(const QStringList& counts) {
    for (int field = 1; field <= 8; ++field)
      velkari::testing::TypeInto(form_->Text(field), counts.at(field - 1));
  }
  velkari::qt::Announcer* Notification() const {
    return form_->findChild<velkari::qt::Announcer*>();
  }
  static QString WorkedExampleSaid() {
    return QStringLiteral(
               "Netler, Matematik 28, Fen 19, Türkçe %1, Sosyal %2. Ham puanlar, Sayısal %3, "
               "Sözel %4, Eşit Ağırlık %5.")
        .arg(Local("33.75"), Local("22.5"), Local("226.94175"), Local("234.853"),
             Local("238.22525"));
  }

 private slots:
  // A press is said once while the focus stays on "Hesapla ", whose
  // description keeps it for where-am-I: by that description's change where
  // Qt tells screen readers its text, otherwise by the window's
  // notification, for a second press with the same result too.
  void pressIsSaidOnceWithoutMovingTheFocus() {
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    TypeCounts({"30", "20", "35", "25", "8", "4", "5", "10"});
    form_->b1()->setFocus(Qt::OtherFocusReason);
    const QString said = WorkedExampleSaid();
    velkari::qt::Announcer* notification = Notification();
    QVERIFY(notification != nullptr);
    QVERIFY(!notification->isVisible());
    QCOMPARE(Accessible(notification)->role(), QAccessible::Notification);
    for (const char* press : {"first press", "same press again"}) {
      ShowingRecorder shown(notification);
      QTest::keyClick(form_->b1(), Qt::Key_Space);
      QCOMPARE(form_->Text(15)->text(), Local("238.22525"));
      const QStringList notified =
          velkari::qt::DescriptionChangesAreHeard() ? QStringList{} : QStringList{said};
      QVERIFY2(shown.said == notified, qPrintable(press + (": " + shown.said.join('|'))));
      if (!notified.isEmpty()) QCOMPARE(Accessible(notification)->text(QAccessible::Name), said);
      QCOMPARE(Accessible(form_->b1())->text(QAccessible::Description), said);
      QCOMPARE(QApplication::focusWidget(), form_->b1());
    }
    // Nothing of it shows on the screen, and the keyboard never reaches it.
    QVERIFY(notification->size().isEmpty());
    QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
    QVERIFY(!Accessible(notification)->state().focusable);
    QVERIFY(window_->watcher().seen().isEmpty());
  }

  // After a message box the counts reset are said first, by name; the
  // focus coming back to "Hesapla " reads its description, so the
  // notification does not say it again.
  void resetCountsAreSaid() {
    TypeCounts({"50", "", "", "", "", "", "", "-1"});
    ShowingRecorder shown(Notification());
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    QCOMPARE(window_->watcher().seen().size(), 2);
    const QString said = Accessible(form_->b1())->text(QAccessible::Description);
    QVERIFY2(said.startsWith(QStringLiteral("Yanlış değerler 0 yapıldı, Doğru Matematik ve Yanlış "
                                            "Sosyal. Netler, Matematik 0, Fen 0,")),
             qPrintable(said));
    // Said by the notification only when the focus was back already;
    // otherwise when it comes back, by the description.
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QVERIFY2(shown.said.isEmpty() || shown.said == QStringList{said},
             qPrintable(shown.said.join('|')));
  }

  // Nothing is said before a press: "Hesapla " has no description yet.
  void nothingIsAnnouncedBeforeAPress() {
    QVERIFY(form_->b1()->accessibleDescription().isEmpty());
    QVERIFY(!Notification()->isVisible());
  }

  void windowIsAFrameNamedToReadAloud() {
    QAccessibleInterface* window = Accessible(form_);
    QCOMPARE(window->role(), QAccessible::Window);
    const QString name = window->text(QAccessible::Name);
    QCOMPARE(name, velkari::qt::ToQString(velkari::ui::kWindowAccessibleName));
    for (const QChar spoken_as_a_word : {QChar(u'—'), QChar(u'-'), QChar(u':')})
      QVERIFY2(!name.contains(spoken_as_a_word), qPrintable(name));
    QCOMPARE(form_->windowTitle(), velkari::qt::ToQString(velkari::ui::kWindowCaption));
  }

  // Before either picture has been painted (the offscreen platform paints
  // nothing that is not grabbed).
  void picturesAreGraphicsFromTheStart() {
    for (const char* name : {"Picture1", "Picture2"}) {
      auto* box = form_->findChild<velkari::qt::PictureBox*>(QString::fromLatin1(name));
      QAccessibleInterface* picture = Accessible(box);
      QVERIFY2(picture->role() == QAccessible::Graphic, name);
      const auto& row = velkari::ui::kControls[velkari::ui::RowOf(name)];
      QCOMPARE(picture->text(QAccessible::Name), velkari::qt::ToQString(row.accessible_name));
      QCOMPARE(picture->text(QAccessible::Description),
               velkari::qt::ToQString(row.accessible_description));
      box->grab();
      QVERIFY2(Accessible(box)->role() == QAccessible::Graphic, name);
    }
  }

  void hints_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    const QString count = QStringLiteral("0 ile 45 arası bir sayı, boş bırakılırsa 0 sayılır.");
    for (int field = 1; field <= 8; ++field) {
      const QString name = QStringLiteral("Text%1").arg(field);
      QTest::newRow(qPrintable(name)) << name << count;
    }
    QTest::newRow("ÇIKIŞ") << QStringLiteral("Command1")
                           << QStringLiteral("Programı hemen kapatır, yazılan sayılar kaybolur.");
  }
  void hints() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QCOMPARE(Accessible(form_->findChild<QWidget*>(control))->text(QAccessible::Description), hint);
  }

  // Review reads each result with its name; the field stays out of reach of
  // the keyboard.
  void resultsReadWithTheirNames() {
    TypeCounts({"30", "20", "35", "25", "8", "4", "5", "10"});
    const QStringList expected{"Net Matematik 28",
                               "Net Fen 19",
                               "Net Türkçe " + Local("33.75"),
                               "Net Sosyal " + Local("22.5"),
                               "Ham Sayısal " + Local("226.94175"),
                               "Ham Sözel " + Local("234.853"),
                               "Ham Eşit Ağırlık " + Local("238.22525")};
    for (int field = 9; field <= 15; ++field) {
      QAccessibleTextInterface* text = Accessible(form_->Text(field))->textInterface();
      QVERIFY(text != nullptr);
      QCOMPARE(text->text(0, text->characterCount()), form_->Text(field)->accessibleName());
    }
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    for (int field = 9; field <= 15; ++field) {
      QAccessibleInterface* result = Accessible(form_->Text(field));
      QAccessibleTextInterface* text = result->textInterface();
      QCOMPARE(text->text(0, text->characterCount()), expected.at(field - 9));
      QCOMPARE(result->text(QAccessible::Value), form_->Text(field)->text());
      QVERIFY(result->state().disabled || result->state().readOnly);
      QVERIFY(!result->state().focusable);
      QCOMPARE(form_->Text(field)->focusPolicy(), Qt::NoFocus);
      // The value's characters are where the field draws them.
      const int value_start = text->characterCount() - form_->Text(field)->text().size();
      QVERIFY(text->characterRect(value_start).left() >=
              form_->Text(field)->mapToGlobal(QPoint(0, 0)).x());
    }
  }
};

VELKARI_WINDOW_TEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
