// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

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
    Seen seen{box->windowTitle(), box->text(), {}, box->icon(), box->windowModality(),
              snapshot_ ? snapshot_() : QStringList{}};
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

}  // namespace velkari::testing
