// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window readable against what is drawn behind it, in the
// default, a dark and high-contrast themes, the theme changed while the
// window is shown: measured from the window's drawn pixels.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "calc/calculate_scores.h"
#include "window/qt/frame_box.h"
#include "test_palettes.h"
#include "window_test_support.h"

namespace {

using velkari::testing::Contrast;
using velkari::testing::DarkPalette;
using velkari::testing::DarkTooltipsPalette;
using velkari::testing::Gtk3DarkPalette;
using velkari::testing::IsLight;
using velkari::testing::HighContrastPalette;

// The contrast of text drawn in `area` of `image`: its most frequent colour
// is the background, and the text's ink is the pixel that stands out most.
double DrawnContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  const QColor background(
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first);
  double strongest = 1;
  for (const auto& [pixel, count] : counts)
    strongest = std::max(strongest, Contrast(QColor(pixel), background));
  return strongest;
}

// The change of palette reaches the widgets as posted events, and the
// window follows it once those are done: as the event loop goes on.
void FollowThemeChange() {
  for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
}

}  // namespace

class ThemeTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private:
  // The text areas of every control: label, frame caption, field, button.
  QList<QPair<QString, QRect>> TextAreas() {
    QList<QPair<QString, QRect>> areas;
    const auto add = [&](QWidget* control, QRect inside) {
      areas << qMakePair(control->objectName(),
                         QRect(control->mapTo(form_, inside.topLeft()), inside.size()));
    };
    for (QLabel* label : form_->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) add(label, label->contentsRect());
    }
    for (auto* frame : form_->findChildren<velkari::qt::FrameBox*>()) {
      const QFontMetrics metrics(frame->font());
      add(frame, QRect(8, 0, metrics.horizontalAdvance(frame->title()) + 4, metrics.height()));
    }
    for (QLineEdit* field : form_->findChildren<QLineEdit*>()) {
      add(field, field->rect().adjusted(3, 3, -3, -3));
    }
    for (QPushButton* button : form_->findChildren<QPushButton*>()) {
      QStyleOptionButton option;
      option.initFrom(button);
      add(button, button->style()
                      ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                      .adjusted(2, 2, -2, -2));
    }
    return areas;
  }

 private slots:
  void everyTextReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("the style's own palette") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("gtk3 dark, pale tooltips") << Gtk3DarkPalette();
    QTest::newRow("light, dark tooltips") << DarkTooltipsPalette();
    QTest::newRow("high contrast, white on black")
        << HighContrastPalette(Qt::white, Qt::black, QColor(80, 80, 80));
    QTest::newRow("high contrast, black on white")
        << HighContrastPalette(Qt::black, Qt::white, QColor(170, 170, 170));
    QTest::newRow("high contrast, yellow on black")
        << HighContrastPalette(Qt::yellow, Qt::black, QColor(90, 90, 0));
  }
  void everyTextReadable() {
    QFETCH(QPalette, palette);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);  // while the window is shown
    FollowThemeChange();
    for (int field = 1; field <= 15; ++field) form_->Text(field)->setText(QStringLiteral("888"));
    const QImage drawn = form_->grab().toImage();
    QStringList faint;
    double lowest = 21;
    QString least;
    for (const auto& [name, area] : TextAreas()) {
      const double ratio = DrawnContrast(drawn, area);
      if (ratio < lowest) std::tie(lowest, least) = std::make_pair(ratio, name);
      if (ratio < 4.5) faint << QStringLiteral("%1 %2:1").arg(name).arg(ratio, 0, 'f', 1);
    }
    qInfo("lowest drawn contrast %.1f:1 (%s)", lowest, qPrintable(least));
    // Where the theme leaves the table's colours readable, they stay.
    const QColor caption = form_->Label1(1)->palette().color(QPalette::WindowText);
    const QColor sheet = form_->palette().color(QPalette::Window);
    const bool blue_readable = Contrast(QColor(0, 0, 255), sheet) >= 4.5;
    QApplication::setPalette(saved);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    if (blue_readable) QCOMPARE(caption, QColor(0, 0, 255));
  }

  // One theme at a time: the form, its labels and frames are as light, or
  // as dark, as the theme's window, fields and buttons, as drawn; the
  // designed tooltip colour stays where the theme's own one is of a kind
  // with its window.
  void oneThemeAtATime_data() { everyTextReadable_data(); }
  void oneThemeAtATime() {
    QFETCH(QPalette, palette);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);
    FollowThemeChange();
    const QImage drawn = form_->grab().toImage();
    const QColor sheet = form_->palette().color(QPalette::Window);
    // The form's own colour, where nothing is drawn on it: its top left.
    const QColor corner = drawn.pixelColor(1, 1);
    QStringList other;
    for (QLabel* label : form_->findChildren<QLabel*>()) {
      if (label->autoFillBackground() &&
          IsLight(label->palette().color(QPalette::Window)) != IsLight(palette.color(QPalette::Window)))
        other << label->objectName();
    }
    const bool tooltips_of_a_kind =
        IsLight(palette.color(QPalette::ToolTipBase)) == IsLight(palette.color(QPalette::Window));
    QApplication::setPalette(saved);
    QCOMPARE(IsLight(sheet), IsLight(palette.color(QPalette::Window)));
    QCOMPARE(IsLight(corner), IsLight(palette.color(QPalette::Window)));
    QVERIFY2(other.isEmpty(), qPrintable(other.join(QStringLiteral(", "))));
    QCOMPARE(sheet, tooltips_of_a_kind ? palette.color(QPalette::ToolTipBase)
                                       : palette.color(QPalette::Window));
  }

  // The message box, drawn in the theme.
  void messageReadable_data() { everyTextReadable_data(); }
  void messageReadable() {
    QFETCH(QPalette, palette);
    // This test's own watcher looks at the box, so the shown window's goes.
    window_.reset();
    velkari::qt::Form1 form;
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);
    FollowThemeChange();
    double ratio = 0;
    velkari::testing::ModalWatcher watcher([&ratio] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      const QImage drawn = box->grab().toImage();
      ratio = DrawnContrast(drawn, text != nullptr ? text->geometry() : drawn.rect());
      return QStringList{};
    });
    form.Text(1)->setText(QStringLiteral("50"));
    form.b1()->click();
    QApplication::setPalette(saved);
    qInfo("message drawn at %.1f:1", ratio);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
  }
};

VELKARI_WINDOW_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
