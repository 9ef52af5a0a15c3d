// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/count_box.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "window/qt/read_only_text.h"

namespace velkari::qt {
namespace {

// Gives CountBox an accessible object that answers screen readers straight from the line edit and
// leaves the rest to QAccessibleWidget. The object keeps no text or selection of its own, so an
// answer reflects the field at the moment of asking. Ranges arrive as a start and an exclusive
// end, and are turned into the start and length that QLineEdit and QString take. The factory at
// the end makes these objects; it has to be installed before a reader first asks for a CountBox,
// because Qt keeps the interface it has made for a widget.
class CountBoxAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
 public:
  explicit CountBoxAccessible(CountBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  // Each interface base sits at its own place inside the object, and a void pointer can't be
  // adjusted later, so the cast to the exact base has to happen here.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value) return Box()->text();
    return QAccessibleWidget::text(which);
  }
  void setText(QAccessible::Text which, const QString& text) override {
    if (which == QAccessible::Value)
      Box()->setText(text);
    else
      QAccessibleWidget::setText(which, text);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // With "30" in the field, selecting both characters leaves 0 and 0; selecting just the "3"
    // gives 0 and 1.
    if (index != 0 || !PartSelected()) return;
    *start = static_cast<int>(Box()->selectionStart());
    *end = *start + static_cast<int>(Box()->selectedText().size());
  }
  int selectionCount() const override { return PartSelected() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Box()->deselect(); }
  void setSelection(int, int start, int end) override { Box()->setSelection(start, end - start); }
  int cursorPosition() const override { return Box()->cursorPosition(); }
  void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Box()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Box()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString shown = Box()->displayText();
    // An offset equal to the length, the place after the last character, has no character to
    // measure and gets an empty rectangle too.
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(Box()->font());
    const QRect contents = Box()->contentsRect().marginsRemoved(Box()->textMargins());
    const QPoint origin = Box()->mapToGlobal(contents.topLeft());
    return {origin.x() + metrics.horizontalAdvance(shown.left(offset)), origin.y(),
            metrics.horizontalAdvance(shown.at(offset)), contents.height()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    WholeTextRun(offset, characterCount(), start, end);
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override {
    Box()->setText(Box()->text().remove(start, end - start));
  }
  void insertText(int offset, const QString& text) override {
    Box()->setText(Box()->text().insert(offset, text));
    // setText leaves the cursor at the end of the line, so it is put back behind the inserted
    // text: "5" inserted at 1 into "30" gives "350" with the cursor at 2.
    Box()->setCursorPosition(offset + static_cast<int>(text.size()));
  }
  void replaceText(int start, int end, const QString& text) override {
    Box()->setText(Box()->text().replace(start, end - start, text));
  }

 private:
  CountBox* Box() const { return static_cast<CountBox*>(widget()); }
  // Some of the text selected, not all of it.
  bool PartSelected() const {
    // A field of one character can't be partly selected: its selection is either empty or the
    // whole text.
    const qsizetype selected = Box()->selectedText().size();
    return selected > 0 && selected < Box()->text().size();
  }
};

QAccessibleInterface* CountBoxAccessibleFactory(const QString&, QObject* object) {
  // The class must match exactly; for a subclass with its own meta-object the factory returns
  // null, which lets Qt go on to other factories.
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &CountBox::staticMetaObject) {
    return new CountBoxAccessible(static_cast<CountBox*>(object));
  }
  return nullptr;
}

}  // namespace

CountBox::CountBox(QWidget* parent) : QLineEdit(parent) {}

void InstallCountBoxAccessibility() { QAccessible::installFactory(CountBoxAccessibleFactory); }

}  // namespace velkari::qt
