// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace velkari::qt {

// A disabled field that shows a result (the nets and scores): it takes no
// focus and no typing, draws its text readably, and screen readers are told
// that it is read-only text, neither focusable nor editable. (Qt's own
// accessible line edit says editable for every line edit.)
class OutputBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit OutputBox(QWidget* parent);
};

// Lets screen readers read OutputBox through its own interface. Call once,
// when the application is set up.
void InstallOutputBoxAccessibility();

}  // namespace velkari::qt
