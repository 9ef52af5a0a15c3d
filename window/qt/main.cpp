// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "window/qt/application.h"
#include "window/qt/bring_to_front.h"
#include "window/qt/display_platform.h"
#include "window/qt/form1.h"
#include "window/qt/running_copy.h"

int main(int argc, char* argv[]) {
  velkari::qt::ChooseDisplayPlatform();
  velkari::qt::EndClearlyWithoutDisplay();
  // Read before QApplication is constructed, because Qt's X11 platform removes the variable as it
  // starts.
  const QByteArray startup_id = qgetenv("DESKTOP_STARTUP_ID");
  QApplication app(argc, argv);
  velkari::qt::DisplayOpened();
  velkari::qt::SetUpApplication(app);
  // A later start brings the running window forward instead of a second.
  velkari::qt::RunningCopy copy(startup_id);
  if (copy.start() == velkari::qt::RunningCopy::Start::HandedOver) return 0;
  velkari::qt::Form1 form;
  // Set before Claim, so that a later start finding the name owned also finds the handler in
  // place.
  copy.OnLaterStart([&form] { velkari::qt::BringToFront(form); });
  // False when another start took the name meanwhile and came forward; this form is then destroyed
  // unshown.
  if (!copy.Claim()) return 0;
  form.Show();
  return QApplication::exec();
}
