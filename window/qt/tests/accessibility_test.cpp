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
    QVERIFY2(said.startsWith(QStringLiteral("Matematik doğru sayısı ve Sosyal yanlış sayısı "
                                            "hatalıydı, 0 yapıldı. Netler, Matematik 0, Fen 0,")),
             qPrintable(said));
    // Said by the notification only when the focus was back already;
    // otherwise when it comes back, by the description.
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QVERIFY2(shown.said.isEmpty() || shown.said == QStringList{said},
             qPrintable(shown.said.join('|')));
  }

  // Once a count changes after a press, nothing of that press is read as
  // current: "Hesapla " has no description and the notification says
  // nothing; the result fields read what they show. The press's own
  // rewriting of a count (a reset) is no such change.
  void oldResultsAreNotReadAfterACountChanges() {
    TypeCounts({"50", "20", "35", "25", "8", "4", "5", "10"});
    QTest::mouseClick(form_->b1(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), form_->b1());
    QVERIFY(!form_->b1()->accessibleDescription().isEmpty());
    for (const char* change : {"typed", "emptied", "pasted"}) {
      QTest::mouseClick(form_->b1(), Qt::LeftButton);
      QVERIFY2(!form_->b1()->accessibleDescription().isEmpty(), change);
      QLineEdit* count = form_->Text(5);
      if (QByteArray(change) == "typed") velkari::testing::TypeInto(count, QStringLiteral("12"));
      if (QByteArray(change) == "emptied") velkari::testing::TypeInto(count, QString());
      if (QByteArray(change) == "pasted") count->insert(QStringLiteral("3"));
      QVERIFY2(form_->b1()->accessibleDescription().isEmpty(), change);
      QVERIFY2(Accessible(form_->b1())->text(QAccessible::Description).isEmpty(), change);
      QVERIFY2(Accessible(Notification())->text(QAccessible::Name).isEmpty(), change);
      QAccessibleTextInterface* net = Accessible(form_->Text(9))->textInterface();
      QCOMPARE(net->text(0, net->characterCount()),
               form_->Text(9)->accessibleName() + ' ' + form_->Text(9)->text());
    }
  }

  // A filled count is read whole: one run of attributes over all its text
  // (an empty run made Orca drop the last digit), and the selection Tab
  // makes of all of it is not read out; a part the user selects is.
  void countsAreReadWhole() {
    QLineEdit* count = form_->Text(1);
    velkari::testing::TypeInto(count, QStringLiteral("30"));
    form_->b1()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form_->b1(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(count));
    QCOMPARE(count->selectedText(), QStringLiteral("30"));
    QAccessibleTextInterface* text = Accessible(count)->textInterface();
    QVERIFY(text != nullptr);
    QVERIFY(Accessible(count)->editableTextInterface() != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("30"));
    QCOMPARE(Accessible(count)->text(QAccessible::Value), QStringLiteral("30"));
    for (int offset = 0; offset <= 2; ++offset) {
      int start = -1;
      int end = -1;
      text->attributes(offset, &start, &end);
      QCOMPARE(QPair(start, end), QPair(0, 2));
    }
    QCOMPARE(text->selectionCount(), 0);
    count->setSelection(1, 1);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(1, 2));
    QVERIFY(Accessible(count)->state().editable);
    QVERIFY(Accessible(count)->state().focusable);
  }

  // Each frame is a grouping named by its caption, whose text is the
  // caption where it is drawn; the warning's frame is described by the
  // warning.
  void framesAreNamedGroupings() {
    const struct {
      const char* name;
      QString caption;
      QString description;
    } frames[] = {
        {"Frame1", QStringLiteral("Telif Hakkı"), QString()},
        {"Frame2", QStringLiteral("Uyarı"),
         QStringLiteral("Bu puanlar, bir dershanenin tahmini puan hesaplarmalarına göre "
                        "hazırlanmıştır.")},
    };
    for (const auto& frame : frames) {
      QWidget* widget = form_->findChild<QWidget*>(QString::fromLatin1(frame.name));
      QAccessibleInterface* group = Accessible(widget);
      QCOMPARE(group->role(), QAccessible::Grouping);
      QCOMPARE(group->text(QAccessible::Name), frame.caption);
      QCOMPARE(group->text(QAccessible::Description), frame.description);
      QAccessibleTextInterface* text = group->textInterface();
      QVERIFY(text != nullptr);
      QCOMPARE(text->text(0, text->characterCount()), frame.caption);
      const QRect first = text->characterRect(0);
      const QPoint top_left = widget->mapToGlobal(QPoint(0, 0));
      QVERIFY2(first.isValid() && first.left() > top_left.x() && first.top() == top_left.y(),
               frame.name);
      QVERIFY(!group->state().focusable);
    }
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
    const QString count = QStringLiteral("En çok 45, boşsa 0.");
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
    const QStringList expected{"Matematik neti 28",
                               "Fen neti 19",
                               "Türkçe neti " + Local("33.75"),
                               "Sosyal neti " + Local("22.5"),
                               "Sayısal ham puanı " + Local("226.94175"),
                               "Sözel ham puanı " + Local("234.853"),
                               "Eşit Ağırlık ham puanı " + Local("238.22525")};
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
