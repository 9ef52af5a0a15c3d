// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/frame_box.h"

#include <qdrawutil.h>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace velkari::qt {
namespace {

// Paints a captioned group frame and presents it to screen readers as a grouping. Font metrics are
// read at each paint, so only the indent has to be set from outside when the scale changes.
constexpr int kCaptionIndent = 8;  // pixels from the frame's left edge

QAccessibleInterface* FrameBoxAccessible(const QString&, QObject* object) {
  if (auto* frame = qobject_cast<FrameBox*>(object)) {
    return new QAccessibleWidget(frame, QAccessible::Grouping);
  }
  return nullptr;
}

}  // namespace

void InstallFrameBoxAccessibility() { QAccessible::installFactory(FrameBoxAccessible); }

FrameBox::FrameBox(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), caption_indent_(kCaptionIndent) {}

void FrameBox::SetScale(double scale) {
  // Worked out from the constant, so repeated calls don't compound: 0.75 gives 6 pixels.
  caption_indent_ = qRound(kCaptionIndent * scale);
  update();
}

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // Puts the border's top edge at mid-caption: a font height of 16 starts it at y = 8.
  const int line = metrics.height() / 2;
  qDrawShadeRect(&painter, rect().adjusted(0, line, 0, 0), palette(), true, 1, 0);

  const QRect caption(caption_indent_, 0, metrics.horizontalAdvance(title_) + 4, metrics.height());
  // Covers the border behind the caption, so it must come after the border and before the text.
  painter.fillRect(caption, palette().window());
  style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextSingleLine, palette(),
                        isEnabled(), title_, QPalette::WindowText);
}

}  // namespace velkari::qt
