// SPDX-License-Identifier: GPL-3.0-or-later
// The window laid out whole in the maximised client areas of the screens
// students have, at each display scale (QT_SCALE_FACTOR stands for Xft.dpi
// or the compositor's scale; each run takes the rows of its own scale).
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "caption_ink.h"
#include "window/control_table.h"
#include "window/fit_scale.h"
#include "window/qt/picture_box.h"
#include "window_test_support.h"

using velkari::ui::kControls;

class FitTest : public velkari::testing::WindowTest {
  Q_OBJECT

 private slots:
  void wholeOnEveryScreen_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("client");  // device pixels, below a title bar and a panel
    QTest::newRow("1366x768 at 100 % with a 40 px panel") << 1.0 << QSize(1366, 708);
    QTest::newRow("1366x768 at 125 % with a 50 px panel") << 1.25 << QSize(1366, 693);
    QTest::newRow("1280x720 at 100 % with a 40 px panel") << 1.0 << QSize(1280, 660);
    QTest::newRow("1920x1080 at 100 % with a 40 px panel") << 1.0 << QSize(1920, 1020);
    QTest::newRow("1920x1080 at 150 % with a 60 px panel") << 1.5 << QSize(1920, 990);
    QTest::newRow("1920x1080 at 175 % with a 70 px panel") << 1.75 << QSize(1920, 975);
    QTest::newRow("1280x1024 at 192 dpi with an 80 px panel") << 2.0 << QSize(1280, 904);
    QTest::newRow("800x600 at 100 % with a 40 px panel") << 1.0 << QSize(800, 540);
    QTest::newRow("800x600 at 125 % with a 50 px panel") << 1.25 << QSize(800, 525);
    // Far smaller than any listed screen.
    QTest::newRow("800x600 with a 190 px panel") << 1.0 << QSize(800, 391);
    QTest::newRow("640x480 at 100 % with a 40 px panel") << 1.0 << QSize(640, 420);
  }
  void wholeOnEveryScreen() {
    QFETCH(double, ratio);
    QFETCH(QSize, client);
    if (std::abs(form_->devicePixelRatioF() - ratio) > 0.01) QSKIP("another display scale");
    form_->setWindowState(Qt::WindowNoState);
    const QSize logical(static_cast<int>(client.width() / ratio),
                        static_cast<int>(client.height() / ratio));
    form_->resize(logical);
    QTRY_COMPARE(form_->size(), logical);

    // The largest dpi that fits, never above the display's own.
    const int dpi =
        velkari::ui::LayoutDpi({logical.width(), logical.height()}, velkari::ui::kDesignDpi);
    QCOMPARE(form_->layoutDpi(), dpi);
    qInfo("client %dx%d device pixels: laid out at %.0f %% (%d dpi in %.2f pixel ratio)",
          client.width(), client.height(), dpi * ratio * 100 / velkari::ui::kDesignDpi, dpi, ratio);

    // Every control inside the client area, at the table's proportions.
    const double scale = static_cast<double>(dpi) / velkari::ui::kDesignDpi;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
      QWidget* control = form_->Control(i);
      const QRect place(control->mapTo(form_, QPoint(0, 0)), control->size());
      QVERIFY2(form_->rect().contains(place),
               qPrintable(control->objectName() + QStringLiteral(" outside the client area")));
      const velkari::ui::TwipRect table = kControls[i].place;
      QCOMPARE(control->x(), velkari::ui::TwipsToPixels(table.left, dpi));
      QCOMPARE(control->y(), velkari::ui::TwipsToPixels(table.top, dpi));
      QCOMPARE(control->width(), velkari::ui::TwipsToPixels(table.width, dpi));
      QCOMPARE(control->font().pointSizeF(), kControls[i].font.points * scale);
    }
    auto* watch = form_->findChild<velkari::qt::PictureBox*>(QStringLiteral("Picture1"));
    watch->grab();
    QCOMPARE(watch->pixmap().width(), qRound(250 * scale));

    // Every caption whole.
    const QStringList cut = velkari::testing::CutCaptions(*form_, qRound(8 * scale), form_->devicePixelRatioF());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  }

  // Back on a large client area the window returns to the design.
  void refitsWhenTheClientAreaGrows() {
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(640, 400);
    QTRY_VERIFY(form_->layoutDpi() < velkari::ui::kDesignDpi);
    form_->resize(1600, 1000);
    QTRY_COMPARE(form_->layoutDpi(), velkari::ui::kDesignDpi);
    QCOMPARE(form_->Label1(0)->font().pointSizeF(), 18.0);
    QCOMPARE(form_->Text(1)->geometry(), QRect(104, 96, 81, 19));
  }
};

VELKARI_WINDOW_TEST_MAIN(FitTest)
#include "fit_test.moc"
