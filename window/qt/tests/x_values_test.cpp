// SPDX-License-Identifier: GPL-3.0-or-later
// Property values any X client can set, as the window reads them.
#include <QTest>

#include <cstdint>
#include <optional>
#include <vector>

#include "window/qt/x_values.h"

using velkari::qt::xvalues::FrameExtentsOf;
using velkari::qt::xvalues::kMostCoordinate;
using velkari::qt::xvalues::WorkArea;
using Items = std::vector<uint32_t>;

// Lets a table cell hold a whole property value: addColumn<Items> and QFETCH go through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Items)

class XValuesTest : public QObject {
  Q_OBJECT

 private slots:
  // `areas` is a flat list of x, y, width and height for each desktop, and `desktop` holds the
  // index of the current one. A row with `named` false expects no area at all, so its `expected`
  // is not compared.
  void workArea_data() {
    QTest::addColumn<Items>("areas");
    QTest::addColumn<Items>("desktop");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QRect>("expected");
    const int most = kMostCoordinate;
    QTest::newRow("a panel at the bottom")
        << Items{0, 0, 1366, 728} << Items{0} << true << QRect(0, 0, 1366, 728);
    // Index 1 picks items 4 to 7; the first desktop's 1 by 1 area must not come back.
    QTest::newRow("the second desktop's")
        << Items{0, 0, 1, 1, 0, 30, 1280, 994} << Items{1} << true << QRect(0, 30, 1280, 994);
    QTest::newRow("no current desktop: the first")
        << Items{0, 0, 800, 600} << Items{} << true << QRect(0, 0, 800, 600);
    QTest::newRow("largest signed values") << Items{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}
                                           << Items{0} << true << QRect(most, most, most, most);
    // Read as signed, 0xFFFFFFFF would be -1. The row expects kMostCoordinate, so the items must
    // be taken as unsigned and capped.
    QTest::newRow("negative as signed") << Items{0xFFFFFFFF, 0x80000000, 0xFFFFFFFF, 0x80000000}
                                        << Items{0} << true << QRect(most, most, most, most);
    QTest::newRow("empty") << Items{0, 0, 0, 0} << Items{0} << false << QRect();
    QTest::newRow("no height") << Items{0, 0, 1280, 0} << Items{0} << false << QRect();
    QTest::newRow("three items") << Items{0, 0, 1280} << Items{0} << false << QRect();
    QTest::newRow("nothing") << Items{} << Items{} << false << QRect();
    // Index 1 would need items 4 to 7, and the list ends at item 3.
    QTest::newRow("desktop beyond the list")
        << Items{0, 0, 1280, 1024} << Items{1} << false << QRect();
    QTest::newRow("desktop far beyond the list")
        << Items{0, 0, 1280, 1024} << Items{0xFFFFFFFF} << false << QRect();
    // 0x40000000 times 4 is 2^32, which is 0 in 32 bits: a wrapped offset would pass for the first
    // desktop's.
    QTest::newRow("desktop whose items would wrap")
        << Items{0, 0, 1280, 1024} << Items{0x40000000} << false << QRect();
  }
  void workArea() {
    QFETCH(Items, areas);
    QFETCH(Items, desktop);
    QFETCH(bool, named);
    QFETCH(QRect, expected);
    const std::optional<QRect> area = WorkArea(areas, desktop);
    QCOMPARE(area.has_value(), named);
    // The rows without an area end here, since an empty optional must not be dereferenced.
    if (!named) return;
    QCOMPARE(*area, expected);
    // Whatever the items, the arithmetic the window does with the area
    // stays inside an int.
    QVERIFY(area->right() <= 2 * kMostCoordinate && area->bottom() <= 2 * kMostCoordinate);
  }

  // The items come in the order left, right, top, bottom. Fewer than four give all zeros, and
  // those after the fourth are ignored.
  void frameExtents_data() {
    QTest::addColumn<Items>("items");
    QTest::addColumn<QList<int>>("expected");
    const int most = kMostCoordinate;
    QTest::newRow("a title bar and borders") << Items{4, 4, 24, 4} << QList<int>{4, 4, 24, 4};
    QTest::newRow("none") << Items{} << QList<int>{0, 0, 0, 0};
    QTest::newRow("two items") << Items{4, 4} << QList<int>{0, 0, 0, 0};
    QTest::newRow("negative as signed") << Items{0x80000000, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFF}
                                        << QList<int>{most, most, most, most};
    QTest::newRow("extra items") << Items{1, 2, 3, 4, 5, 6} << QList<int>{1, 2, 3, 4};
  }
  void frameExtents() {
    QFETCH(Items, items);
    QFETCH(QList<int>, expected);
    const auto extents = FrameExtentsOf(items);
    QCOMPARE((QList<int>{extents.left, extents.right, extents.top, extents.bottom}), expected);
    // The frame around a client at the far corner of the screen, as the
    // window computes it.
    const QRect client(kMostCoordinate, kMostCoordinate, 65535, 65535);
    // The width grows by left plus right: borders of 4 and 4 make 65535 into 65543. A negative
    // extent, or an edge that overflowed, could make the frame narrower than the client.
    const QRect frame = client.adjusted(-extents.left, -extents.top, extents.right, extents.bottom);
    QVERIFY(frame.width() >= client.width());
  }
};

// No application object is created: the functions under test take plain vectors, so the suite runs
// without a display.
QTEST_APPLESS_MAIN(XValuesTest)
#include "x_values_test.moc"
