// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/message_box.h"

#include <QAccessibleWidget>
#include <QMessageBox>

#include "window/control_table.h"
#include "window/qt/push_button.h"
#include "window/qt/qt_text.h"

namespace velkari::qt {
namespace {

// The program's message box. A class of its own so that screen readers get
// the accessible interface below rather than Qt's, which does not say that
// the box is modal.
class MessageBox final : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;
};

class MessageBoxAccessible final : public QAccessibleWidget {
 public:
  explicit MessageBoxAccessible(MessageBox* box)
      : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
  }

  // As Qt's own message box: named by its title, its message the value.
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value) return static_cast<const MessageBox*>(widget())->text();
    return QAccessibleWidget::text(which);
  }
};

QAccessibleInterface* MessageBoxAccessibleFactory(const QString&, QObject* object) {
  // Only the exact class: Qt's dialogs keep their own interfaces.
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &MessageBox::staticMetaObject) {
    return new MessageBoxAccessible(static_cast<MessageBox*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallMessageBoxAccessibility() { QAccessible::installFactory(MessageBoxAccessibleFactory); }

void ShowMessageBox(QWidget* parent, const QString& prompt) {
  {
    MessageBox box(QMessageBox::NoIcon, ToQString(ui::kMessageCaption), prompt,
                   QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // Pressed as the window's buttons are, when Enter comes up: pressed on
    // the way down, the box could go and the window's next words be said
    // before a screen reader had handled the key, which then cuts them off.
    auto* ok = new PushButton(QString::fromUtf8(kOkButtonText), &box);
    box.addButton(ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
  }
  // Not every window manager gives the keyboard back to the window when the
  // box goes (openbox does not to a window kept off the taskbar); once
  // active again, the window puts the focus back on the control that had it.
  if (parent != nullptr) parent->window()->activateWindow();
}

}  // namespace velkari::qt

#include "message_box.moc"
