// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/theme_colours.h"

#include "window/qt/control_factory.h"
#include "window/qt/output_box.h"
#include "window/qt/readable_text.h"

namespace velkari::qt {
namespace {

// The theme's text colour for the table's background `back`.
QColor ThemeTextOn(ui::Colour back, const QPalette& theme) {
  // A System background lands here in the WindowText branch, which matches ApplyTableColours
  // measuring such a row against the theme's Window colour.
  return back == ui::Colour::InfoBackground ? InfoColoursOf(theme).text
                                            : theme.color(QPalette::WindowText);
}

// Light: black text stands out on it at least as well as white.
bool IsLight(const QColor& colour) {
  // A tie counts as light.
  return ContrastRatio(colour, Qt::black) >= ContrastRatio(colour, Qt::white);
}

}  // namespace

InfoColours InfoColoursOf(const QPalette& theme) {
  const QColor tooltip = theme.color(QPalette::ToolTipBase);
  const QColor window = theme.color(QPalette::Window);
  // Background and text come from the same pair of roles, never one from each, so the text stays
  // the one the theme meant for that background.
  if (IsLight(tooltip) == IsLight(window)) return {tooltip, theme.color(QPalette::ToolTipText)};
  return {window, theme.color(QPalette::WindowText)};
}

QColor ReadableOn(const QColor& wanted, const QColor& back, const QColor& theme_text) {
  if (ContrastRatio(wanted, back) >= kLeastContrast) return wanted;
  if (ContrastRatio(theme_text, back) >= kLeastContrast) return theme_text;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // This last resort is not checked against kLeastContrast; a tie gives black.
  return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

void ApplyTableColours(QWidget& widget, const ui::ControlRow& row, const QPalette& theme) {
  // Only the roles set here are the widget's own: every other follows the
  // theme.
  QPalette palette;
  // With the mask cleared, setColor marks just the roles set below, and setPalette resolves the
  // unmarked ones from the inherited palette.
  palette.setResolveMask(0);
  if (row.back != ui::Colour::System) {
    palette.setColor(QPalette::Window, ToColor(row.back, theme));
    // Without this a plain child widget does not paint its Window colour and its parent shows
    // through.
    widget.setAutoFillBackground(true);
  }
  if (row.fore != ui::Colour::System) {
    // Contrast needs a real colour, so a System background is judged as the theme's window colour.
    const QColor back =
        row.back != ui::Colour::System ? ToColor(row.back, theme) : theme.color(QPalette::Window);
    palette.setColor(QPalette::WindowText,
                     ReadableOn(ToColor(row.fore, theme), back, ThemeTextOn(row.back, theme)));
  }
  // Only the Disabled group is overridden; active and inactive text still follow the theme.
  if (qobject_cast<OutputBox*>(&widget) != nullptr) {
    const QPalette readable = WithReadableDisabledText(theme);
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     readable.color(QPalette::Disabled, QPalette::Text));
  }
  // This replaces the palette of an earlier call, so no colours from the previous theme linger.
  widget.setPalette(palette);
}

}  // namespace velkari::qt
