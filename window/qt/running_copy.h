// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

namespace velkari::qt {

// One running copy of the program per user and display. The first start
// holds a lock in the user's runtime directory and listens on a local
// socket beside it; a later start finds the lock taken, asks the running
// copy through the socket to come forward, and ends.
class RunningCopy : public QObject {
  Q_OBJECT

 public:
  // Takes the lock, or hands over to the copy that holds it. Needs the
  // QApplication.
  RunningCopy();

  enum class Start {
    First,       // no other copy runs: this one shows the window
    HandedOver,  // another runs and was asked to come forward: end with 0
    Unanswered,  // another holds the lock but does not answer: end with 1
  };
  Start start() const { return start_; }

  // Calls `come_forward` whenever a later start asks for the window.
  void OnLaterStart(std::function<void()> come_forward) { come_forward_ = std::move(come_forward); }

 private:
  bool AskRunningCopy(const QString& name);
  void Listen(const QString& name);
  void Answer();

  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
  std::function<void()> come_forward_;
  Start start_ = Start::First;
};

}  // namespace velkari::qt
