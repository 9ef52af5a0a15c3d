// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/control_factory.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <limits>
#include <optional>

#include "window/qt/control_place.h"
#include "window/qt/count_box.h"
#include "window/qt/frame_box.h"
#include "window/qt/output_box.h"
#include "window/qt/picture_box.h"
#include "window/qt/push_button.h"
#include "window/qt/qt_text.h"
#include "window/qt/theme_colours.h"

namespace velkari::qt {
namespace {

using ui::Colour;
using ui::ControlKind;
using ui::ControlRow;

QWidget* MakeWidget(const ControlRow& row, QWidget* parent) {
  const QString text = ToQString(row.text);
  switch (row.kind) {
    case ControlKind::PictureBox:
      return new PictureBox(parent);
    case ControlKind::Frame:
      return new FrameBox(text, parent);
    case ControlKind::Label: {
      auto* label = new QLabel(text, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::PushButton:
      return new PushButton(text, parent);
    case ControlKind::TextBox: {
      // A field that takes no focus shows a result: no typing either.
      QLineEdit* field = ui::TakesFocus(row) ? static_cast<QLineEdit*>(new CountBox(parent))
                                             : new OutputBox(parent);
      // Any text of any length: no validator, and a limit no one can reach.
      field->setMaxLength(std::numeric_limits<int>::max());
      return field;
    }
  }
  return nullptr;
}

}  // namespace

QColor ToColor(Colour colour, const QPalette& system) {
  if (const std::optional<ui::Rgb> fixed = ui::FixedColour(colour)) {
    return QColor(fixed->red, fixed->green, fixed->blue);
  }
  if (colour == Colour::InfoBackground) return InfoColoursOf(system).back;
  return system.color(QPalette::Window);
}

QWidget* CreateControl(const ControlRow& row, QWidget* parent) {
  QWidget* widget = MakeWidget(row, parent);
  widget->setObjectName(QString::fromStdString(ui::DisplayName(row)));
  ApplyTableColours(*widget, row, QGuiApplication::palette());
  widget->setEnabled(row.enabled);
  // Which controls take the focus is the table's rule, not each widget's.
  widget->setFocusPolicy(ui::TakesFocus(row) ? Qt::StrongFocus : Qt::NoFocus);
  PlaceControl(row, *widget, ui::kDesignDpi);
  return widget;
}

void NameControl(const ControlRow& row, QWidget* widget) {
  // A frame is named by its caption, which it paints itself.
  const std::string_view name = !row.accessible_name.empty() || row.kind != ControlKind::Frame
                                    ? row.accessible_name
                                    : row.text;
  if (!name.empty()) widget->setAccessibleName(ToQString(name));
  if (!row.accessible_description.empty())
    widget->setAccessibleDescription(ToQString(row.accessible_description));
}

}  // namespace velkari::qt
