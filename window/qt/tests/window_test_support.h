// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "window/qt/application.h"
#include "window/qt/form1.h"

// A Qt Test main() for the window: the application set up as the program
// sets it up, then the test object's slots.
#define VELKARI_WINDOW_TEST_MAIN(TestObject) \
  int main(int argc, char* argv[]) {         \
    QApplication app(argc, argv);            \
    velkari::qt::SetUpApplication(app);      \
    TestObject test;                         \
    return QTest::qExec(&test, argc, argv);  \
  }

namespace velkari::testing {

// Answers every modal message box as soon as it shows, recording what it
// showed and what the window's fields held at that moment. Kept alive for
// each test, it is also the watchdog that keeps a suite from hanging on a box.
class ModalWatcher : public QObject {
 public:
  struct Seen {
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
    QStringList fields;
  };

  explicit ModalWatcher(std::function<QStringList()> snapshot = {})
      : snapshot_(std::move(snapshot)) {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
    timer_.start(2);
  }

  const QList<Seen>& seen() const { return seen_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    Seen seen{box->windowTitle(), box->text(),           {},
              box->icon(),        box->windowModality(), snapshot_ ? snapshot_() : QStringList{}};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen_ << seen;
    if (!box->buttons().isEmpty()) {
      box->buttons().first()->click();
    } else {
      box->reject();
    }
  }

  std::function<QStringList()> snapshot_;
  QTimer timer_;
  QList<Seen> seen_;
};

// Form1 shown as the program shows it, with a watcher that answers its
// message boxes and notes what the fields held at each.
class ShownWindow {
 public:
  ShownWindow() : watcher_([this] { return Fields(); }) { form_.Show(); }

  // Whether the window came up: exposed, with its controls named.
  bool WaitUntilReady() {
    return QTest::qWaitForWindowExposed(&form_) &&
           QTest::qWaitFor([this] { return !form_.Text(1)->accessibleName().isEmpty(); });
  }

  qt::Form1& form() { return form_; }
  const ModalWatcher& watcher() const { return watcher_; }

  QStringList Fields() const {
    QStringList texts;
    for (int field = 1; field <= 15; ++field) texts << form_.Text(field)->text();
    return texts;
  }

 private:
  qt::Form1 form_;
  ModalWatcher watcher_;
};

// A Qt Test object whose every test starts with a freshly shown window and
// ends with it gone.
class WindowTest : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<ShownWindow> window_;
  qt::Form1* form_ = nullptr;

 private slots:
  void init() {
    window_ = std::make_unique<ShownWindow>();
    form_ = &window_->form();
    QVERIFY(window_->WaitUntilReady());
  }
  void cleanup() { window_.reset(); }
};

// Replaces the text of `field` by typing `text` key by key, whatever its
// characters (QTest::keyClicks knows only Latin-1).
inline void TypeInto(QLineEdit* field, const QString& text) {
  field->clear();
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// A number as this locale's user sees it: "33.75" becomes "33,75" under ",".
inline QString LocalNumber(QString number) {
  return number.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

}  // namespace velkari::testing
