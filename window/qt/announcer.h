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
// description alone is not heard when it changes.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Says `said` now, even when it is what was said last.
  void Say(const QString& said);
};

// Lets screen readers see every Announcer as a notification. Call once, when
// the application is set up.
void InstallAnnouncerAccessibility();

}  // namespace velkari::qt
