// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace velkari::qt {

// Has a screen reader say a sentence without moving the focus: to screen
// readers a notification that shows with the sentence as its name; on the
// screen nothing, as it has no size and paints nothing.
//
// Qt 6.4 has no announcement of its own, and the change of a control's
// description reaches screen readers without the new text (its bridge sends
// the object where the text belongs, which Orca cannot speak), so the
// description alone is not heard when it changes: there the window says
// its results through an Announcer.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Says `said` now, even when it is what was said last.
  void Say(const QString& said);
  // Takes back what was said last, once it is no longer true: nothing of it
  // stays for a screen reader to find.
  void Forget();
};

// Whether the Qt the program runs on tells screen readers a control's new
// description with its text (Qt 6.8 does; 6.4 sends the object instead):
// then a new description of the focused control is itself heard (Orca
// speaks it), and a notification as well would say it twice. Asked of the
// Qt loaded at run time, which need not be the one the program was built
// with.
bool DescriptionChangesAreHeard();

// Lets screen readers see every Announcer as a notification. Call once, when
// the application is set up.
void InstallAnnouncerAccessibility();

}  // namespace velkari::qt
