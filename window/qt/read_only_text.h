// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleTextInterface>

namespace velkari::qt {

// The text run of every character: the whole text, with no attributes.
// (Qt's own accessible text fields answer an empty run at each offset, which
// Orca 43 reads as the last character missing: "30" heard as "3".)
inline void WholeTextRun(int offset, int count, int* start, int* end) {
  if (offset < 0 || offset > count) {
    *start = *end = -1;
    return;
  }
  *start = 0;
  *end = count;
}

// What a screen reader reads of text that is only shown: no caret, no
// selection, nothing to scroll to; the accessible object gives the text and
// where each character is drawn.
class ReadOnlyTextInterface : public QAccessibleTextInterface {
 public:
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
};

}  // namespace velkari::qt
