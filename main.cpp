// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "window/qt/application.h"
#include "window/qt/display_platform.h"
#include "window/qt/form1.h"

// Chooses the display platform before QApplication is constructed, because Qt loads its platform
// plugin there, then shows the form.
int main(int argc, char* argv[]) {
  velkari::ui::ChooseDisplayPlatform();
  QApplication app(argc, argv);
  velkari::ui::SetUpApplication(app);
  velkari::ui::Form1 form;
  form.Show();
  return QApplication::exec();
}
