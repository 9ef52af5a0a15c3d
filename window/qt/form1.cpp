// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <vector>

#include "calc/calculate_scores.h"
#include "window/control_table.h"
#include "window/fit_scale.h"
#include "window/qt/announcer.h"
#include "window/qt/control_factory.h"
#include "window/qt/control_place.h"
#include "window/qt/picture_box.h"
#include "window/qt/qt_text.h"
#include "window/qt/taskbar.h"
#include "window/qt/theme_colours.h"
#include "window/qt/window_manager.h"
#include "window/result_announcement.h"

namespace velkari::qt {
namespace {

using ui::kControls;

// The user's decimal separator, read afresh for every calculation.
std::string UserDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

// A top-level QWidget tells screen readers it is a client area (a filler);
// the program's window is a frame, named by its title.
QAccessibleInterface* Form1Accessible(const QString&, QObject* object) {
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &Form1::staticMetaObject) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void InstallForm1Accessibility() { QAccessible::installFactory(Form1Accessible); }

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(ui::kWindowCaption));
  // A fixed dialog border: a title bar with the system menu and a close
  // button, nothing to minimise or maximise with (so a maximised window is
  // never restored to a size the user could drag), no border to resize by.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setAutoFillBackground(true);
  resize(ui::TwipsToPixels(ui::kDesignedClientArea.width),
         ui::TwipsToPixels(ui::kDesignedClientArea.height));

  CreateControls();
  ApplyThemeColours();
  SetPictures();
  announcer_ = new Announcer(this);
  connect(b1(), &QPushButton::clicked, this, &Form1::b1_Click);
  for (int field = 1; field <= kLastCountField; ++field)
    connect(Text(field), &QLineEdit::textChanged, this, &Form1::CountChanged);
  connect(Command1(), &QPushButton::clicked, this, &Form1::Command1_Click);
  Form_Load();
}

void Form1::CreateControls() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const ui::ControlRow& row = kControls[i];
    // A frame comes before the controls it holds.
    QWidget* parent = row.parent.empty() ? this : controls_[ui::RowOf(row.parent)];
    controls_[i] = CreateControl(row, parent);
  }
  for (int field = 1; field <= kFieldCount; ++field) {
    text_.at(static_cast<std::size_t>(field - 1)) =
        static_cast<QLineEdit*>(controls_[ui::FieldRow(field)]);
  }

  // Positions in the control table of the controls that take the focus, in
  // tab order.
  std::vector<std::size_t> focus_chain;
  for (const std::size_t i : ui::TabOrder()) {
    if (ui::TakesFocus(kControls[i])) focus_chain.push_back(i);
  }
  for (std::size_t i = 1; i < focus_chain.size(); ++i) {
    setTabOrder(controls_[focus_chain[i - 1]], controls_[focus_chain[i]]);
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitTable();
}

void Form1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A change of theme reaches the window as a change of its palette or
  // style, or as a ThemeChange. Some platform themes then set their palette
  // on every widget, one after another, over the controls' own colours
  // (qt6ct does): the colours are worked out again once that is over, from
  // the theme as it then is. The window's own setting of them changes no
  // theme.
  const QEvent::Type type = event->type();
  if ((type == QEvent::PaletteChange || type == QEvent::StyleChange ||
       type == QEvent::ThemeChange) &&
      !applying_colours_ && !colours_owed_) {
    colours_owed_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          colours_owed_ = false;
          ApplyThemeColours();
        },
        Qt::QueuedConnection);
  }
}

void Form1::ApplyThemeColours() {
  const QPalette theme = QGuiApplication::palette();
  applying_colours_ = true;
  QPalette background;
  background.setResolveMask(0);
  background.setColor(QPalette::Window, ToColor(ui::kFormBackground, theme));
  setPalette(background);
  for (std::size_t i = 0; i < kControls.size(); ++i)
    ApplyTableColours(*controls_[i], kControls[i], theme);
  applying_colours_ = false;
}

void Form1::FitTable() {
  // Until it is shown the window keeps the design: its size then is no
  // client area yet.
  if (!isVisible()) return;
  const int dpi = ui::LayoutDpi({width(), height()}, ui::kDesignDpi);
  if (dpi == layout_dpi_) return;
  layout_dpi_ = dpi;
  for (std::size_t i = 0; i < kControls.size(); ++i) PlaceControl(kControls[i], *controls_[i], dpi);
}

void Form1::SetPictures() {
  Typed<PictureBox>("Picture1")->SetPicture(QStringLiteral(":/velkari/stopwatch.jpg"), "JPEG");
  Typed<PictureBox>("Picture2")->SetPicture(QStringLiteral(":/velkari/cap.gif"), "GIF");
}

void Form1::Show() {
  // Where no window manager maximises the window, it still covers the screen.
  if (const QScreen* where = screen()) {
    const QRect available = where->availableGeometry();
    setGeometry(available.isEmpty() ? where->geometry() : available);
  }
  KeepOffTaskbar(*this);
  KeepMaximised(*this);
  b1()->setFocus(Qt::OtherFocusReason);
  showMaximized();
  // Qt's styles draw the focus frame only in a window where the keyboard
  // has moved the focus, which showing a window forgets; the window is used
  // by keyboard from the start, so "Hesapla " shows it has the keyboard
  // before the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  FitTable();
  // Not every window manager gives a new window the keyboard (openbox does
  // not for one kept off the taskbar): Qt asks for it as soon as the window
  // is mapped (on X11 an EWMH activation request from the application).
  activateWindow();
  // Named once the window is on its way to the screen: the first name starts
  // the accessibility bridge, and a screen reader can only ask once the
  // window is there.
  QMetaObject::invokeMethod(this, &Form1::NameControls, Qt::QueuedConnection);
}

void Form1::NameControls() {
  // The caption as it reads aloud; the title bar keeps the caption itself.
  setAccessibleName(ToQString(ui::kWindowAccessibleName));
  for (std::size_t i = 0; i < kControls.size(); ++i) NameControl(kControls[i], controls_[i]);
}

void Form1::Form_Load() { system_menu_.RemoveItemByPosition(ui::kTrimmedMenuPosition); }

void Form1::b1_Click() {
  const ui::FieldTexts before = FieldTexts();
  calculating_ = true;
  CalculateScores(fields_, UserDecimalSeparator());
  calculating_ = false;
  Announce(ToQString(ui::ResultAnnouncement(before, FieldTexts())));
}

// The results shown stay until the next press, as the window always had
// them; but once a count changes they are no longer its results, and a
// screen reader, which tells nothing of where they came from, must not read
// them out as current: "Hesapla "'s description goes, so the button is heard
// by its name alone until it is pressed again. (A run's own rewriting of a
// count is part of the press and changes nothing here.)
void Form1::CountChanged() {
  if (calculating_ || b1()->accessibleDescription().isEmpty()) return;
  b1()->setAccessibleDescription(QString());
  announcer_->Forget();
}

ui::FieldTexts Form1::FieldTexts() const {
  ui::FieldTexts texts;
  for (int field = 1; field <= kFieldCount; ++field) {
    texts.at(static_cast<std::size_t>(field - 1)) = Text(field)->text().toStdString();
  }
  return texts;
}

// Kept as the description of "Hesapla ", which keeps the focus: a screen
// reader repeats it when asked where it is, and reads it when the focus comes
// back to the button after a message box. Said at once when the focus is
// there already; after a message box it has not come back yet, and saying it
// now as well would say it twice.
void Form1::Announce(const QString& said) {
  if (DescriptionChangesAreHeard()) {
    // Emptied first, so that a press with the same result is a change too.
    b1()->setAccessibleDescription(QString());
    b1()->setAccessibleDescription(said);
    return;
  }
  b1()->setAccessibleDescription(said);
  if (b1()->hasFocus()) announcer_->Say(said);
}

// Ends the program at once: nothing to ask, nothing to save.
void Form1::Command1_Click() { QCoreApplication::exit(0); }

}  // namespace velkari::qt
