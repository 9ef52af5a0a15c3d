// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

#include "window/qt/frame_box.h"

namespace velkari::testing {

// The captions of `window`'s labels, buttons and frames that are cut: each
// drawn as its control draws it at the device pixel ratio `scale`, onto a
// larger canvas without the control's clip, so that any ink outside the
// control's own rectangle is ink the screen does not show. `indent` is the
// frames' caption indent at the window's layout scale.
inline QStringList CutCaptions(QWidget& window, int indent, double scale) {
  QStringList cut;
  const auto check = [&](QWidget* control, const QString& text, const QRect& room, int flags) {
    constexpr int kMargin = 8;
    QImage canvas((control->size() + QSize(2 * kMargin, 2 * kMargin)) * scale,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    {
      QPainter painter(&canvas);
      painter.translate(kMargin, kMargin);
      painter.setFont(control->font());
      painter.setPen(Qt::black);
      painter.drawText(room, flags | Qt::TextDontClip, text);
    }
    const QRect shown(QPoint(kMargin, kMargin) * scale, control->size() * scale);
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x)
        if (qAlpha(canvas.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    if (!shown.contains(ink)) {
      cut << QStringLiteral("%1: ink %2,%3 to %4,%5 outside %6,%7 to %8,%9")
                 .arg(control->objectName())
                 .arg(ink.left())
                 .arg(ink.top())
                 .arg(ink.right())
                 .arg(ink.bottom())
                 .arg(shown.left())
                 .arg(shown.top())
                 .arg(shown.right())
                 .arg(shown.bottom());
    }
  };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;  // the pictures
    check(label, label->text(), label->contentsRect(),
          int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0));
  }
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    check(button, button->text(), contents, Qt::AlignCenter | Qt::TextShowMnemonic);
  }
  for (qt::FrameBox* frame : window.findChildren<qt::FrameBox*>()) {
    const QFontMetrics metrics(frame->font());
    const QString title = frame->title();
    check(frame, title, QRect(indent, 0, metrics.horizontalAdvance(title) + 4, metrics.height()),
          Qt::AlignCenter | Qt::TextSingleLine);
  }
  return cut;
}

}  // namespace velkari::testing
