// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>

namespace velkari::qt {

// A framed box showing the top left of a picture, clipped to the box. Like
// the picture boxes of the design it takes the focus by Tab or click
// and shows that it has it.
//
// The picture is decoded when the box is first painted, not when it is set:
// the window is mapped before any image is decoded.
class PictureBox : public QLabel {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // The picture to show, as a file or resource path, and its format ("JPEG").
  void SetPicture(const QString& path, const char* format) {
    path_ = path;
    format_ = format;
  }

  // Shows the picture at `scale` times its own size (the window's layout
  // scale); 1 at first.
  void SetScale(double scale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString path_;
  const char* format_ = nullptr;
  QPixmap picture_;
  double scale_ = 1;
  bool stale_ = false;
};

// Lets screen readers see every PictureBox as a picture, decoded or not.
// Call once, when the application is set up.
void InstallPictureBoxAccessibility();

}  // namespace velkari::qt
