// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace velkari::qt {

// A field the user types a count into: a plain line edit to the user (Tab
// into it selects its text, so typing replaces it), read by screen readers
// through an interface of its own, for two faults of Qt's accessible line
// edit as Orca hears it:
//  - Qt's line edit reports every run of text attributes as empty (from the
//    offset asked for to that same offset) where the run is the whole text;
//    Orca, splitting the line into runs before it speaks, then drops the
//    last character: a field holding "30" is read as "3".
//  - Tab into the field selects all of it before the focus event, and Tab
//    out of it takes the selection away: Orca reads the selected text before
//    the field's name and "selection removed" as the user leaves. A field
//    wholly selected is told as not selected, so the count is read once,
//    after its name; a part selected by the user is told as it is.
class CountBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit CountBox(QWidget* parent);
};

// Lets screen readers read CountBox through its own interface. Call once,
// when the application is set up.
void InstallCountBoxAccessibility();

}  // namespace velkari::qt
