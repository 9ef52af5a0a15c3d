// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/output_box.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "window/qt/readable_text.h"

namespace velkari::qt {
namespace {

// Read-only text for screen readers: the whole text, no caret, no selection.
class OutputBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit OutputBoxAccessible(OutputBox* box)
      : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.focusable = false;
    state.selectableText = false;
    return state;
  }

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value) return Text();
    return QAccessibleWidget::text(which);
  }

  // QAccessibleTextInterface
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int offset) const override {
    const QString shown = Text();
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(widget()->font());
    const QRect contents = widget()->contentsRect();
    const QPoint origin = widget()->mapToGlobal(contents.topLeft());
    return {origin.x() + metrics.horizontalAdvance(shown.left(offset)), origin.y(),
            metrics.horizontalAdvance(shown.at(offset)), contents.height()};
  }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QString Text() const { return static_cast<const OutputBox*>(widget())->text(); }
};

QAccessibleInterface* OutputBoxAccessibleFactory(const QString&, QObject* object) {
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &OutputBox::staticMetaObject) {
    return new OutputBoxAccessible(static_cast<OutputBox*>(object));
  }
  return nullptr;
}

}  // namespace

OutputBox::OutputBox(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setPalette(WithReadableDisabledText(palette()));
}

void InstallOutputBoxAccessibility() { QAccessible::installFactory(OutputBoxAccessibleFactory); }

}  // namespace velkari::qt
