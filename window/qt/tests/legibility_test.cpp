// SPDX-License-Identifier: GPL-3.0-or-later
// What a reader gets from the window: every caption whole at the usual
// screen resolutions, the nets and scores readable in any palette, and the
// controls reported to screen readers as they are.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include <algorithm>

#include "window/qt/form1.h"
#include "window/qt/frame_box.h"
#include "window/qt/message_box.h"
#include "caption_ink.h"
#include "test_palettes.h"
#include "window_test_support.h"

namespace {

using velkari::testing::Contrast;
using velkari::testing::DarkPalette;
using velkari::testing::HighContrastPalette;

// A palette for the whole application while it lives.
class PaletteScope {
 public:
  explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(saved_); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  QPalette saved_;
};

}  // namespace

class LegibilityTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private slots:
  void outputsReadableInEveryPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("the style's own palette") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("high contrast, white on black")
        << HighContrastPalette(Qt::white, Qt::black, QColor(80, 80, 80));
    QTest::newRow("high contrast, black on white")
        << HighContrastPalette(Qt::black, Qt::white, QColor(170, 170, 170));
  }
  void outputsReadableInEveryPalette() {
    QFETCH(QPalette, palette);
    const PaletteScope scope(palette);
    velkari::qt::Form1 form;
    for (int field = 9; field <= 15; ++field) {
      QLineEdit* box = form.Text(field);
      QVERIFY(!box->isEnabled());
      const QPalette shown = box->palette();
      const double ratio = Contrast(shown.color(QPalette::Disabled, QPalette::Text),
                                    shown.color(QPalette::Disabled, QPalette::Base));
      QVERIFY2(ratio >= 4.5,
               qPrintable(QStringLiteral("%1: %2:1").arg(box->objectName()).arg(ratio)));

      // And the style draws it with those colours: the text's strongest
      // pixel against the field's background.
      box->setText(QStringLiteral("888"));
      const QImage drawn = box->grab().toImage();
      const QColor background = drawn.pixelColor(drawn.width() - 4, drawn.height() / 2);
      double strongest = 1;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width() / 2; ++x)
          strongest = std::max(strongest, Contrast(drawn.pixelColor(x, y), background));
      QVERIFY2(strongest >= 4.5,
               qPrintable(QStringLiteral("%1 drawn: %2:1").arg(box->objectName()).arg(strongest)));
    }
  }

  void captionsWhole_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("96 dpi") << 1.0;
    QTest::newRow("120 dpi") << 1.25;
    QTest::newRow("144 dpi") << 1.5;
  }
  // Each caption drawn as its control draws it, on a screen of that
  // resolution (Qt scales the window by dpi/96), but onto a larger canvas
  // without the control's clip: any ink outside the control's own rectangle
  // is ink the screen does not show.
  void captionsWhole() {
    QFETCH(double, scale);
    const QStringList cut = velkari::testing::CutCaptions(*form_, 8, scale);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  }

  void warningFitsItsFrame() {
    auto* warning = form_->findChild<QLabel*>(QStringLiteral("Label4"));
    const QRect place = warning->geometry();
    QCOMPARE(place.topLeft(), QPoint(16, 16));
    QCOMPARE(place.width(), 169);
    QVERIFY(place.height() >= 49);
    QVERIFY(warning->parentWidget()->rect().contains(place));
    QVERIFY(warning->heightForWidth(place.width()) <= place.height());
  }

  void controlsReportedAsTheyAre_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Net Matematik") << "Text9" << false;
    QTest::newRow("Net Sosyal") << "Text12" << false;
    QTest::newRow("Ham Sayısal") << "Text13" << false;
    QTest::newRow("Ham Eşit Ağırlık") << "Text15" << false;
    QTest::newRow("Doğru Matematik") << "Text1" << true;
    QTest::newRow("Yanlış Sosyal") << "Text8" << true;
  }
  void controlsReportedAsTheyAre() {
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    auto* field = form_->findChild<QLineEdit*>(control);
    QVERIFY(field != nullptr);
    QAccessibleInterface* reported = QAccessible::queryAccessibleInterface(field);
    QVERIFY(reported != nullptr);
    const QAccessible::State state = reported->state();
    QCOMPARE(bool(state.disabled), !enabled);
    QCOMPARE(bool(state.focusable), enabled);
    QCOMPARE(bool(state.editable), enabled);
    QCOMPARE(bool(state.readOnly), !enabled);
    QCOMPARE(field->isEnabled(), enabled);
    // The text still reads, as a screen reader asks for it; a result with
    // its name before it.
    field->setText(QStringLiteral("226.94175"));
    QAccessibleTextInterface* text = reported->textInterface();
    QVERIFY(text != nullptr);
    const QString read = enabled ? QStringLiteral("226.94175")
                                 : field->accessibleName() + QStringLiteral(" 226.94175");
    QCOMPARE(text->characterCount(), read.size());
    QCOMPARE(text->text(0, text->characterCount()), read);
  }

  void messageBoxReportedModal() {
    // This test's own watcher answers the box, so the shown window's goes.
    window_.reset();
    velkari::qt::Form1 form;
    QStringList reported;
    // The watcher looks at the box while it is up, then answers it.
    velkari::testing::ModalWatcher watcher([&reported] {
      QAccessibleInterface* box =
          QAccessible::queryAccessibleInterface(QApplication::activeModalWidget());
      if (box == nullptr) return QStringList{QStringLiteral("no accessible interface")};
      reported << QString::number(box->role()) << box->text(QAccessible::Name)
               << box->text(QAccessible::Value)
               << (box->state().modal ? QStringLiteral("modal") : QStringLiteral("modeless"));
      return QStringList{};
    });
    velkari::qt::ShowMessageBox(&form, QStringLiteral("Yanlış Değer Girdiniz !"));
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(reported,
             QStringList({QString::number(QAccessible::AlertMessage), QStringLiteral("velkari"),
                          QStringLiteral("Yanlış Değer Girdiniz !"), QStringLiteral("modal")}));
  }

  void focusComesBackAfterTheMessage() {
    form_->Text(6)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form_->Text(6));
    velkari::qt::ShowMessageBox(form_, QStringLiteral("Yanlış Değer Girdiniz !"));
    QCOMPARE(window_->watcher().seen().size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), form_);
    QTRY_COMPARE(QApplication::focusWidget(), form_->Text(6));
  }
};

VELKARI_WINDOW_TEST_MAIN(LegibilityTest)

#include "legibility_test.moc"
