// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for start-up: a Qt window with the same controls in
// the same places as velkari's, maximised, with no pictures, fonts, texts,
// translations or logic.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "window/control_table.h"
#include "window/qt/qt_text.h"

int main(int argc, char* argv[]) {
  using velkari::ui::ControlKind;
  using velkari::qt::ToQString;
  QApplication app(argc, argv);
  QWidget window;
  QHash<QString, QWidget*> frames;
  for (const auto& row : velkari::ui::kControls) {
    QWidget* parent = row.parent.empty() ? &window : frames.value(ToQString(row.parent));
    QWidget* widget = nullptr;
    switch (row.kind) {
      case ControlKind::Frame:
        widget = new QGroupBox(parent);
        frames.insert(ToQString(row.name), widget);
        break;
      case ControlKind::PushButton:
        widget = new QPushButton(parent);
        break;
      case ControlKind::TextBox:
        widget = new QLineEdit(parent);
        break;
      case ControlKind::Label:
      case ControlKind::PictureBox:
        widget = new QLabel(parent);
        break;
    }
    widget->setGeometry(row.place.left / 15, row.place.top / 15, row.place.width / 15,
                        row.place.height / 15);
  }
  // As velkari does: cover the screen even where no window manager maximises.
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
