// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/picture_box.h"

#include <QAccessibleWidget>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velkari::qt {
namespace {

// A picture to screen readers from the start: Qt's own interface for a label
// says "label" until the picture is decoded, at the first paint.
QAccessibleInterface* PictureBoxAccessible(const QString&, QObject* object) {
  // The exact class is compared, so a subclass with its own Q_OBJECT gets null here and is left to
  // Qt's other factories.
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &PictureBox::staticMetaObject) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  }
  return nullptr;
}

}  // namespace

void InstallPictureBoxAccessibility() { QAccessible::installFactory(PictureBoxAccessible); }

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::SetScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  stale_ = true;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  // Clearing the path makes a picture decode once per SetPicture. picture_ keeps its own size, so
  // each new scale starts from it and not from a scaled copy.
  if (!path_.isEmpty()) {
    picture_ = QPixmap(path_, format_);
    path_.clear();
    stale_ = true;
  }
  if (stale_) {
    // Cleared before setPixmap, which requests another repaint: that one finds nothing stale, so
    // the painting settles.
    stale_ = false;
    // At scale 1.5 a 100 by 60 picture becomes 150 by 90.
    setPixmap(scale_ == 1 ? picture_
                          : picture_.scaled(picture_.size() * scale_, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
  }
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  // One pixel inside the frame, and drawn after the label so that the picture does not cover it.
  option.rect = contentsRect().adjusted(1, 1, -1, -1);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace velkari::qt
