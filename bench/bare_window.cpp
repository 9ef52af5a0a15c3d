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

int main(int argc, char* argv[]) {
  using velkari::ui::ControlKind;
  QApplication app(argc, argv);
  QWidget window;
  QHash<QString, QWidget*> frames;
  for (const auto& spec : velkari::ui::kControls) {
    QWidget* parent = spec.parent.empty()
                          ? &window
                          : frames.value(QString::fromUtf8(
                                spec.parent.data(), static_cast<qsizetype>(spec.parent.size())));
    QWidget* widget = nullptr;
    switch (spec.kind) {
      case ControlKind::Frame:
        widget = new QGroupBox(parent);
        frames.insert(QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())),
                      widget);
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
    widget->setGeometry(spec.place.left / 15, spec.place.top / 15, spec.place.width / 15,
                        spec.place.height / 15);
  }
  // As velkari does: cover the screen even where no window manager maximises.
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
