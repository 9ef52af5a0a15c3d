// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/frame_box.h"

#include <qdrawutil.h>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "window/qt/read_only_text.h"

namespace velkari::qt {
namespace {

// Draws a frame with its title set into the top line, and offers that title to screen readers as
// text. SetScale changes only the caption's indent; the caption's size comes from the widget's
// font, so both have to be set for a new layout. The accessible object stores nothing and reads
// title and font from the frame when asked. Its factory must be installed before a reader first
// asks for a frame, as Qt keeps the interface it has made.
constexpr int kCaptionIndent = 8;  // pixels from the frame's left edge

// A grouping named by its caption, whose text is the caption too, where the
// frame draws it: Orca's flat review and its reading of the whole window
// read only objects with text, so a grouping with a name alone is never
// heard there.
class FrameBoxAccessible final : public QAccessibleWidget, public ReadOnlyTextInterface {
 public:
  explicit FrameBoxAccessible(FrameBox* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = false;
    state.selectableText = false;
    return state;
  }

  // QAccessibleTextInterface
  QString text(int start, int end) const override { return Caption().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Caption().size()); }
  QRect characterRect(int offset) const override {
    const QString caption = Caption();
    if (offset < 0 || offset >= caption.size()) return {};
    const QFontMetrics metrics(Frame()->font());
    // The 2 is half of the 4 spare pixels paintEvent adds to the caption's width: the text is
    // centred there, so it starts 2 pixels in.
    const QPoint origin = Frame()->mapToGlobal(QPoint(Frame()->CaptionLeft() + 2, 0));
    return {origin.x() + metrics.horizontalAdvance(caption.left(offset)), origin.y(),
            metrics.horizontalAdvance(caption.at(offset)), metrics.height()};
  }
  QString attributes(int offset, int* start, int* end) const override {
    WholeTextRun(offset, characterCount(), start, end);
    return {};
  }

 private:
  const FrameBox* Frame() const { return static_cast<const FrameBox*>(widget()); }
  const QString& Caption() const { return Frame()->title(); }
};

QAccessibleInterface* FrameBoxAccessibleFactory(const QString&, QObject* object) {
  if (auto* frame = qobject_cast<FrameBox*>(object)) return new FrameBoxAccessible(frame);
  return nullptr;
}

}  // namespace

void InstallFrameBoxAccessibility() { QAccessible::installFactory(FrameBoxAccessibleFactory); }

FrameBox::FrameBox(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), caption_indent_(kCaptionIndent) {}

void FrameBox::SetScale(double scale) {
  // Worked out from the constant, not from the current indent, so repeated calls don't add up: 1.5
  // gives 12, and 1.0 afterwards gives 8 again.
  caption_indent_ = qRound(kCaptionIndent * scale);
  update();
}

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // The frame's top line runs through the middle of the caption: with a font height of 16 it lies
  // at 8.
  const int line = metrics.height() / 2;
  qDrawShadeRect(&painter, rect().adjusted(0, line, 0, 0), palette(), true, 1, 0);

  const QRect caption(caption_indent_, 0, metrics.horizontalAdvance(title_) + 4, metrics.height());
  // Painted after the frame and before the text, to blank out the piece of line that would
  // otherwise run through the caption.
  painter.fillRect(caption, palette().window());
  style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextSingleLine, palette(),
                        isEnabled(), title_, QPalette::WindowText);
}

}  // namespace velkari::qt
