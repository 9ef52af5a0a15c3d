// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace velkari::qt {

// The OK button as it reads on a Turkish system.
inline constexpr char kOkButtonText[] = "Tamam";

// Lets screen readers know the message box as a modal alert. Call once, when
// the application is set up.
void InstallMessageBoxAccessibility();

// Shows `prompt` in a modal box over `parent` (application-modal: the window
// takes no input meanwhile) with one "Tamam" button and no icon, and returns
// when the user dismisses it, with the window active again.
void ShowMessageBox(QWidget* parent, const QString& prompt);

}  // namespace velkari::qt
