// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "window/qt/application.h"
#include "window/qt/display_platform.h"
#include "window/qt/form1.h"

int main(int argc, char* argv[]) {
  velkari::qt::ChooseDisplayPlatform();
  QApplication app(argc, argv);
  velkari::qt::SetUpApplication(app);
  velkari::qt::Form1 form;
  form.Show();
  return QApplication::exec();
}
