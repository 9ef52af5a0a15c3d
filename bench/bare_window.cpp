// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floors for start-up: a Qt window with the same controls in
// the same places as velkari's, maximised, and no logic. Bare, it has no
// pictures, fonts, texts or translations; built with VELKARI_DRESSED_WINDOW
// it has velkari's texts, caption, fonts, frames' titles, icon and
// pictures (decoded when first drawn, as velkari does), and still no
// accessibility, window-manager hints, validation, translations or
// running-copy check: what any Qt program showing this window pays.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "window/control_table.h"
#include "window/qt/qt_text.h"

namespace {

#if defined(VELKARI_DRESSED_WINDOW)
// A picture decoded when it is first drawn.
class Picture : public QLabel {
 public:
  Picture(QWidget* parent, QString path) : QLabel(parent), path_(std::move(path)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!path_.isEmpty()) {
      setPixmap(QPixmap(path_));
      path_.clear();
    }
    QLabel::paintEvent(event);
  }

 private:
  QString path_;
};

QString PictureOf(std::string_view name) {
  return name == "Picture1" ? QStringLiteral(":/velkari/stopwatch.jpg")
                            : QStringLiteral(":/velkari/cap.gif");
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
  using velkari::qt::ToQString;
  using velkari::ui::ControlKind;
  QApplication app(argc, argv);
#if defined(VELKARI_DRESSED_WINDOW)
  const QString design = ToQString(velkari::ui::kDesignFontFamily);
  QFont::insertSubstitutions(design,
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont font(design);
  font.setPointSizeF(velkari::ui::kDefaultFont.points);
  QApplication::setFont(font);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/velkari/velkari.png")));
#endif
  QWidget window;
  QHash<QString, QWidget*> frames;
  for (const auto& row : velkari::ui::kControls) {
    QWidget* parent = row.parent.empty() ? &window : frames.value(ToQString(row.parent));
    QWidget* widget = nullptr;
#if defined(VELKARI_DRESSED_WINDOW)
    const QString text = ToQString(row.text);
#else
    const QString text;
#endif
    switch (row.kind) {
      case ControlKind::Frame:
        widget = new QGroupBox(text, parent);
        frames.insert(ToQString(row.name), widget);
        break;
      case ControlKind::PushButton:
        widget = new QPushButton(text, parent);
        break;
      case ControlKind::TextBox:
        widget = new QLineEdit(text, parent);
        break;
      case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
#if defined(VELKARI_DRESSED_WINDOW)
        label->setWordWrap(true);
#endif
        widget = label;
        break;
      }
      case ControlKind::PictureBox:
#if defined(VELKARI_DRESSED_WINDOW)
        widget = new Picture(parent, PictureOf(row.name));
#else
        widget = new QLabel(parent);
#endif
        break;
    }
#if defined(VELKARI_DRESSED_WINDOW)
    if (row.font.points != velkari::ui::kDefaultFont.points || row.font.bold) {
      QFont own = widget->font();
      own.setPointSizeF(row.font.points);
      own.setBold(row.font.bold);
      widget->setFont(own);
    }
#endif
    widget->setGeometry(row.place.left / 15, row.place.top / 15, row.place.width / 15,
                        row.place.height / 15);
  }
#if defined(VELKARI_DRESSED_WINDOW)
  window.setWindowTitle(ToQString(velkari::ui::kWindowCaption));
#endif
  // As velkari does: cover the screen even where no window manager maximises.
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
