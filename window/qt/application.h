// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace velkari::qt {

// Gives the application its identity and icon, maps the design's font to an
// installed one, and loads Qt's own Turkish texts when they are installed.
void SetUpApplication(QApplication& app);

}  // namespace velkari::qt
