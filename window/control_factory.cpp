// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/control_factory.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <limits>

#include "window/frame_box.h"
#include "window/picture_box.h"
#include "window/qt_text.h"

namespace velkari::ui {
namespace {

// Turns one control description into a live Qt widget. CreateControl picks the widget class by
// kind, then applies object name, geometry, font, colours and enabled state to whatever came back.
// The parent passed in owns the widget through Qt's object tree. Accessible names are set
// separately by NameControl, which needs a widget that already exists.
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
  // An invalid QColor stands for "no colour of its own"; ApplyColours tests for Colour::System
  // first, so it never puts this into a palette.
  return {};
}

QFont ToFont(FontSpec spec) {
  QFont font(ToQString(kDesignFontFamily));
  font.setPointSizeF(spec.points);
  font.setBold(spec.bold);
  return font;
}

void ApplyColours(QWidget* widget, const ControlSpec& spec) {
  QPalette palette = widget->palette();
  if (spec.back != Colour::System) {
    palette.setColor(QPalette::Window, ToColor(spec.back, palette));
    // A child widget otherwise leaves its background to the parent, and the Window colour set
    // above would not show.
    widget->setAutoFillBackground(true);
  }
  if (spec.fore != Colour::System) {
    palette.setColor(QPalette::WindowText, ToColor(spec.fore, palette));
  }
  widget->setPalette(palette);
}

QWidget* MakeWidget(const ControlSpec& spec, QWidget* parent) {
  const QString text = ToQString(spec.text);
  switch (spec.kind) {
    case ControlKind::PictureBox:
      return new PictureBox(parent);
    case ControlKind::Frame:
      return new FrameBox(text, parent);
    case ControlKind::Label: {
      auto* label = new QLabel(text, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      // QLabel's default format guesses whether text is rich text; this shows any markup
      // characters literally.
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, parent);
      // Neither button answers Enter or Escape on the window's behalf.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::TextBox: {
      auto* field = new QLineEdit(parent);
      // Any text of any length: no validator, and a limit no one can reach.
      field->setMaxLength(std::numeric_limits<int>::max());
      return field;
    }
  }
  // CreateControl dereferences the result at once, so a new ControlKind needs its own case above.
  return nullptr;
}

}  // namespace

QString ControlObjectName(const ControlSpec& spec) {
  QString name = ToQString(spec.name);
  // Members of a control array share a name, so the index tells them apart: Label1 with index 3
  // becomes "Label1(3)", and index 0 also gets its brackets.
  if (spec.index != kNoIndex) name += QStringLiteral("(%1)").arg(spec.index);
  return name;
}

QWidget* CreateControl(const ControlSpec& spec, QWidget* parent) {
  QWidget* widget = MakeWidget(spec, parent);
  widget->setObjectName(ControlObjectName(spec));
  // Place is relative to the parent. At the default 96 dpi, 15 twips make a pixel, so 1560, 1440,
  // 1215, 285 becomes 104, 96, 81, 19.
  widget->setGeometry(TwipsToPixels(spec.place.left), TwipsToPixels(spec.place.top),
                      TwipsToPixels(spec.place.width), TwipsToPixels(spec.place.height));
  widget->setFont(ToFont(spec.font));
  ApplyColours(widget, spec);
  widget->setEnabled(spec.enabled);
  return widget;
}

void NameControl(const ControlSpec& spec, QWidget* widget) {
  // A frame is named by its caption, which it paints itself.
  const std::string_view name = !spec.accessible_name.empty() || spec.kind != ControlKind::Frame
                                    ? spec.accessible_name
                                    : spec.text;
  // An empty name is skipped, leaving Qt to derive one from the widget, such as a button's text.
  if (!name.empty()) widget->setAccessibleName(ToQString(name));
  if (!spec.accessible_description.empty())
    widget->setAccessibleDescription(ToQString(spec.accessible_description));
}

}  // namespace velkari::ui
