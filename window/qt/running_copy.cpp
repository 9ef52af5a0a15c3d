// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/running_copy.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace velkari::qt {
namespace {

// The request a later start sends, and the running copy's answer.
constexpr char kComeForward[] = "come forward\n";
constexpr char kComing[] = "coming\n";

// How long a later start waits for the running copy to listen and answer:
// the running copy may itself be starting on a loaded machine.
constexpr int kAnswerDeadlineMs = 20000;

// The display the program shows on, as a file name: one copy per display.
QString DisplayName() {
  QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) display = qgetenv("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = QGuiApplication::platformName().toUtf8();
  QString name;
  for (const char c : display) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? QChar::fromLatin1(c) : QChar::fromLatin1('_');
  }
  return name;
}

// The socket's and the lock's path without an ending, in the user's own
// runtime directory (XDG_RUNTIME_DIR; Qt falls back to a private one).
QString BasePath() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return QDir(runtime).filePath(QGuiApplication::desktopFileName() + QStringLiteral("-") +
                                DisplayName());
}

}  // namespace

RunningCopy::RunningCopy() {
  const QString base = BasePath();
  lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
  // A lock left by a copy that ended without removing it (a crash) is
  // stale: QLockFile takes it over when its process is gone, and only then
  // (however long the running copy has run).
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    Listen(base + QStringLiteral(".socket"));
    return;
  }
  lock_.reset();
  start_ = AskRunningCopy(base + QStringLiteral(".socket")) ? Start::HandedOver : Start::Unanswered;
  if (start_ == Start::Unanswered)
    std::fprintf(stderr, "velkari: another copy runs on this display but does not answer\n");
}

bool RunningCopy::AskRunningCopy(const QString& name) {
  const QDeadlineTimer deadline(kAnswerDeadlineMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(1000)) {
      socket.write(kComeForward);
      if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
      while (!socket.canReadLine() &&
             socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      }
      return socket.readLine() == kComing;
    }
    // The running copy holds the lock but does not listen yet.
    QThread::msleep(100);
  }
  return false;
}

void RunningCopy::Listen(const QString& name) {
  // Holding the lock, no other copy listens here: a socket file left over
  // is stale.
  QLocalServer::removeServer(name);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.setMaxPendingConnections(4);
  if (!server_.listen(name)) {
    std::fprintf(stderr, "velkari: cannot listen on %s: %s\n", qPrintable(name),
                 qPrintable(server_.errorString()));
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, &RunningCopy::Answer);
}

void RunningCopy::Answer() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // A request is one short line; anything else is no request.
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64) socket->abort();
        return;
      }
      if (socket->readLine(64) != kComeForward) {
        socket->abort();
        return;
      }
      if (come_forward_) come_forward_();
      socket->write(kComing);
      socket->disconnectFromServer();
    });
  }
}

}  // namespace velkari::qt
