// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/control_place.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "window/qt/frame_box.h"
#include "window/qt/picture_box.h"
#include "window/qt/qt_text.h"

namespace velkari::qt {
namespace {

using ui::ControlRow;
using ui::TwipsToPixels;

// A wrapped caption in a frame whose last line would be cut at the bottom
// (the warning in Label4 at some dpi and faces) grows downwards, as far as
// the frame's bottom line; nothing is placed there.
void FitLabelHeight(QLabel& label, const ControlRow& row, int dpi) {
  if (row.parent.empty()) return;
  const int needed = label.heightForWidth(label.width());
  const int lowest =
      ui::FrameInnerBottom(row.parent, dpi) - TwipsToPixels(ui::PlaceInWindow(row).top, dpi);
  if (needed > label.height()) label.resize(label.width(), std::min(needed, lowest));
}

// Ink above the font's ascent (the dot of a capital İ at some sizes) would
// be cut at the label's top edge: the caption moves down by as much.
void KeepTopInk(QLabel& label) {
  const QFontMetrics metrics(label.font());
  const int above = -metrics.tightBoundingRect(label.text()).top() - metrics.ascent();
  label.setContentsMargins(0, std::max(0, above), 0, 0);
}

}  // namespace

QFont ControlFont(ui::FontStyle style, int dpi) {
  QFont font(ToQString(ui::kDesignFontFamily));
  font.setPointSizeF(style.points * dpi / ui::kDesignDpi);
  font.setBold(style.bold);
  return font;
}

void PlaceControl(const ControlRow& row, QWidget& widget, int dpi) {
  widget.setGeometry(TwipsToPixels(row.place.left, dpi), TwipsToPixels(row.place.top, dpi),
                     TwipsToPixels(row.place.width, dpi), TwipsToPixels(row.place.height, dpi));
  widget.setFont(ControlFont(row.font, dpi));
  const double scale = static_cast<double>(dpi) / ui::kDesignDpi;
  if (auto* picture = qobject_cast<PictureBox*>(&widget)) {
    picture->SetScale(scale);
  } else if (auto* frame = qobject_cast<FrameBox*>(&widget)) {
    frame->SetScale(scale);
  } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
    KeepTopInk(*label);
    FitLabelHeight(*label, row, dpi);
  }
}

}  // namespace velkari::qt
