// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/picture_box.h"

#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velkari::qt {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  if (!path_.isEmpty()) {
    setPixmap(QPixmap(path_, format_));
    path_.clear();
  }
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect().adjusted(1, 1, -1, -1);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace velkari::qt
