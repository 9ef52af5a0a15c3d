// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/output_box.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "window/qt/read_only_text.h"

namespace velkari::qt {
namespace {

// Read-only text for screen readers: the whole text, no caret, no selection.
// The text read is the field's name and then its value ("Net Matematik 28"),
// so that reviewing the window line by line tells which result is which.
class OutputBoxAccessible final : public QAccessibleWidget, public ReadOnlyTextInterface {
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
  QString text(int start, int end) const override { return Read().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Read().size()); }
  // The name is not drawn: its characters are at the field's left edge.
  QRect characterRect(int offset) const override {
    const QString shown = Text();
    const QFontMetrics metrics(widget()->font());
    const QRect contents = widget()->contentsRect();
    const QPoint origin = widget()->mapToGlobal(contents.topLeft());
    const qsizetype value_start = Read().size() - shown.size();
    if (offset < 0 || offset >= Read().size()) return {};
    if (offset < value_start) return {origin.x(), origin.y(), 0, contents.height()};
    const qsizetype at = offset - value_start;
    return {origin.x() + metrics.horizontalAdvance(shown.left(at)), origin.y(),
            metrics.horizontalAdvance(shown.at(at)), contents.height()};
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QString Text() const { return static_cast<const OutputBox*>(widget())->text(); }
  QString Read() const {
    const QString name = widget()->accessibleName();
    const QString value = Text();
    if (name.isEmpty()) return value;
    return value.isEmpty() ? name : name + QLatin1Char(' ') + value;
  }
};

QAccessibleInterface* OutputBoxAccessibleFactory(const QString&, QObject* object) {
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &OutputBox::staticMetaObject) {
    return new OutputBoxAccessible(static_cast<OutputBox*>(object));
  }
  return nullptr;
}

}  // namespace

// Its readable disabled text comes with the table's colours
// (ApplyTableColours), and again whenever the theme changes.
OutputBox::OutputBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void InstallOutputBoxAccessibility() { QAccessible::installFactory(OutputBoxAccessibleFactory); }

}  // namespace velkari::qt
