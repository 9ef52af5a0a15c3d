// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/control_factory.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <limits>

#include "window/qt/frame_box.h"
#include "window/qt/output_box.h"
#include "window/qt/picture_box.h"
#include "window/qt/push_button.h"
#include "window/qt/qt_text.h"

namespace velkari::ui {
namespace {

QColor ToColor(Colour colour, const QPalette& system) {
  switch (colour) {
    case Colour::InfoBackground:
      return system.color(QPalette::ToolTipBase);
    case Colour::Blue:
      return QColor(0x00, 0x00, 0xFF);
    case Colour::DarkBlue:
      return QColor(0x00, 0x00, 0xC0);
    case Colour::System:
      break;
  }
  return {};
}

QFont ToFont(FontStyle style) {
  QFont font(ToQString(kDesignFontFamily));
  font.setPointSizeF(style.points);
  font.setBold(style.bold);
  return font;
}

void ApplyColours(QWidget* widget, const ControlRow& row) {
  QPalette palette = widget->palette();
  if (row.back != Colour::System) {
    palette.setColor(QPalette::Window, ToColor(row.back, palette));
    widget->setAutoFillBackground(true);
  }
  if (row.fore != Colour::System) {
    palette.setColor(QPalette::WindowText, ToColor(row.fore, palette));
  }
  widget->setPalette(palette);
}

// A wrapped caption whose last line would be cut at the bottom (the warning
// in Label4 at some dpi and faces) grows downwards, as far as its parent has
// room below it (short of a frame's bottom line); nothing is placed there.
void FitLabelHeight(QLabel& label) {
  constexpr int kFrameLine = 2;
  if (!label.wordWrap() || label.parentWidget() == nullptr) return;
  const int needed = label.heightForWidth(label.width());
  const int room = label.parentWidget()->height() - label.y() - kFrameLine;
  if (needed > label.height()) label.resize(label.width(), std::min(needed, room));
}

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
      // A disabled field shows results: it takes no focus and no typing.
      QLineEdit* field = row.enabled ? new QLineEdit(parent) : new OutputBox(parent);
      // Any text of any length: no validator, and a limit no one can reach.
      field->setMaxLength(std::numeric_limits<int>::max());
      return field;
    }
  }
  return nullptr;
}

}  // namespace

QString ControlObjectName(const ControlRow& row) {
  QString name = ToQString(row.name);
  if (row.index != kNoIndex) name += QStringLiteral("(%1)").arg(row.index);
  return name;
}

QWidget* CreateControl(const ControlRow& row, QWidget* parent) {
  QWidget* widget = MakeWidget(row, parent);
  widget->setObjectName(ControlObjectName(row));
  widget->setGeometry(TwipsToPixels(row.place.left), TwipsToPixels(row.place.top),
                      TwipsToPixels(row.place.width), TwipsToPixels(row.place.height));
  widget->setFont(ToFont(row.font));
  ApplyColours(widget, row);
  widget->setEnabled(row.enabled);
  if (auto* label = qobject_cast<QLabel*>(widget)) FitLabelHeight(*label);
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

}  // namespace velkari::ui
