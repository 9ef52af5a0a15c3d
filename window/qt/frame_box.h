// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace velkari::qt {

// A frame that groups controls under a caption, drawn as the window was
// designed: an etched border with the caption set into its top edge, the
// children placed relative to the frame's top left.
//
// Unlike QGroupBox it measures nothing until it is painted, so creating the
// window does not load any font before the window is mapped.
class FrameBox : public QWidget {
  Q_OBJECT

 public:
  explicit FrameBox(const QString& title, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  // Where the caption's box starts, from the frame's left edge.
  int CaptionLeft() const { return caption_indent_; }

  // Sets the caption's indent from the left edge for the window's layout
  // scale; 1 at first.
  void SetScale(double scale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  int caption_indent_;
};

// Lets screen readers see every FrameBox as a group of controls, as they see
// a QGroupBox. Call once, when the application starts.
void InstallFrameBoxAccessibility();

}  // namespace velkari::qt
