// SPDX-License-Identifier: GPL-3.0-or-later
// One press of "Hesapla " on the worked example in the real window (fields
// read, computed, written), beside the calculation alone on the same texts in
// memory, and a press with ever longer text in a count field, which should
// cost time in proportion to its length.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>
#include <string>

#include "calc/calculate_scores.h"
#include "calc/memory_field_set.h"
#include "window/qt/application.h"
#include "window/qt/form1.h"

namespace {

const std::array<const char*, 8> kCounts{"30", "20", "35", "25", "8", "4", "5", "10"};

}  // namespace

class ClickBench : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<velkari::qt::Form1> form_;

 private slots:
  void initTestCase() {
    form_ = std::make_unique<velkari::qt::Form1>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanupTestCase() { form_.reset(); }

  void hesaplaInTheWindow() {
    for (int field = 1; field <= 8; ++field) form_->Text(field)->setText(kCounts[field - 1]);
    QBENCHMARK { QTest::mouseClick(form_->b1(), Qt::LeftButton); }
    QCOMPARE(form_->Text(13)->text().left(3), QStringLiteral("226"));
  }

  void calculationAlone() {
    velkari::MemoryFieldSet fields;
    QBENCHMARK {
      for (std::size_t i = 0; i < kCounts.size(); ++i) fields.texts()[i] = kCounts[i];
      velkari::CalculateScores(fields, ".");
    }
  }

  void hesaplaWithLongText_data() {
    QTest::addColumn<int>("length");
    for (const int length : {1 << 10, 1 << 14, 1 << 18, 1 << 20}) {
      QTest::addRow("%d digits", length) << length;
    }
  }
  void hesaplaWithLongText() {
    QFETCH(int, length);
    // A valid tiny count: "0." and then `length` zeros and a one, no message.
    const QString text = QStringLiteral("0.") + QString(length, QLatin1Char('0')) + '1';
    QBENCHMARK {
      form_->Text(1)->setText(text);
      QTest::mouseClick(form_->b1(), Qt::LeftButton);
    }
  }
};

int main(int argc, char* argv[]) {
  // Point-separated numbers whatever the machine's settings.
  qputenv("LC_ALL", "C.UTF-8");
  QApplication app(argc, argv);
  velkari::qt::SetUpApplication(app);
  ClickBench bench;
  return QTest::qExec(&bench, argc, argv);
}

#include "click_bench.moc"
