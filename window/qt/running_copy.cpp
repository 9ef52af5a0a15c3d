// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/running_copy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>

#include <cstdio>

#include "window/qt/startup_feedback.h"

namespace velkari::qt {
namespace {

constexpr char kInterface[] = "org.freedesktop.Application";

// How long a later start waits for the running copy to come forward. It
// answers from its event loop within milliseconds even on a loaded machine;
// one that has not answered in 2 s is stopped or stuck, and the user who
// asked for the window gets one of this copy's own instead.
constexpr int kAnswerDeadlineMs = 2000;

// What a later start tells the running copy, as the desktop's launchers
// do: the launcher's startup-notification id (X11) or activation token
// (Wayland), so the running copy can end the launcher's busy feedback.
QVariantMap PlatformData(const QByteArray& startup_id) {
  QVariantMap data;
  if (!startup_id.isEmpty()) data.insert(QStringLiteral("desktop-startup-id"), startup_id);
  const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
  if (!token.isEmpty()) data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
  return data;
}

}  // namespace

QString ObjectPathOf(const QString& application_id) {
  QString path = QStringLiteral("/") + application_id;
  path.replace(QLatin1Char('.'), QLatin1Char('/'));
  path.replace(QLatin1Char('-'), QLatin1Char('_'));
  return path;
}

RunningCopy::RunningCopy(const QByteArray& startup_id)
    : path_(ObjectPathOf(QGuiApplication::desktopFileName())), startup_id_(startup_id) {
  Connect();
}

RunningCopy::~RunningCopy() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(path_);
  // Give the name back as the window goes, not once the process is gone,
  // for a start that follows straight away.
  if (asked_for_name_) bus.unregisterService(QGuiApplication::desktopFileName());
}

void RunningCopy::Connect() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // No session bus (a bare X server, a console login): nothing to find a
  // running copy by, so every start shows its window.
  if (!bus.isConnected() || bus.interface() == nullptr) return;
  // The object answers before the name is taken, so that no later start
  // finds the name owned and nobody home.
  registered_ = bus.registerObject(path_, this, QDBusConnection::ExportScriptableSlots);
  if (!registered_) {
    std::fprintf(
        stderr,
        "velkari: oturum veri yolunda %s açılamadı, açık kopya aranmıyor / cannot serve %s "
        "on the session bus (%s), not looking for a running copy\n",
        qPrintable(path_), qPrintable(path_), qPrintable(bus.lastError().message()));
    return;
  }
  if (AskOwner() == Asked::CameForward) start_ = Start::HandedOver;
}

RunningCopy::Asked RunningCopy::AskOwner() {
  QDBusMessage activate =
      QDBusMessage::createMethodCall(QGuiApplication::desktopFileName(), path_,
                                     QLatin1String(kInterface), QStringLiteral("Activate"));
  // Only a running copy answers: nothing is started on the bus's behalf.
  activate.setAutoStartService(false);
  activate << PlatformData(startup_id_);
  const QDBusMessage answer =
      QDBusConnection::sessionBus().call(activate, QDBus::Block, kAnswerDeadlineMs);
  if (answer.type() == QDBusMessage::ReplyMessage) return Asked::CameForward;
  // No owner: the bus says so at once (NameHasNoOwner, as nothing is
  // started for the call; ServiceUnknown from older buses).
  const QString error = answer.errorName();
  if (error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
      error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
    return Asked::NoOwner;
  }
  start_ = Start::Unanswered;
  std::fprintf(stderr,
               "velkari: açık olan kopya yanıt vermedi, yeni pencere açılıyor / the running copy "
               "did not answer within %d s (%s), opening a window of its own\n",
               kAnswerDeadlineMs / 1000, qPrintable(error));
  return Asked::Silent;
}

bool RunningCopy::Claim() {
  if (!registered_ || start_ == Start::HandedOver) return start_ != Start::HandedOver;
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  const QString name = QGuiApplication::desktopFileName();
  // Two starts at once (a double click): the one that takes the name
  // first shows its window, the other brings that one forward. The owner
  // may also end between our asking for the name and our call to it.
  for (int attempt = 0; attempt < 3 && start_ != Start::Unanswered; ++attempt) {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        bus->registerService(name, QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    // A bus that refuses the name leaves nothing to find a running copy by.
    if (!owned.isValid()) {
      std::fprintf(stderr, "velkari: %s adı alınamadı / cannot own %s on the session bus (%s)\n",
                   qPrintable(name), qPrintable(name), qPrintable(owned.error().name()));
      return true;
    }
    if (owned.value() == QDBusConnectionInterface::ServiceRegistered) {
      asked_for_name_ = true;
      return true;
    }
    if (AskOwner() == Asked::CameForward) {
      start_ = Start::HandedOver;
      return false;
    }
  }
  // In line for the name: when the copy that holds it and does not answer
  // ends, this one is found by the next start.
  asked_for_name_ = bus->registerService(name, QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement)
                        .isValid();
  return true;
}

void RunningCopy::ComeForward() {
  if (come_forward_) come_forward_();
}

void RunningCopy::Activate(const QVariantMap& platform_data) {
  ComeForward();
  EndStartupFeedback(platform_data.value(QStringLiteral("desktop-startup-id")).toByteArray());
}

void RunningCopy::Open(const QStringList& uris, const QVariantMap& platform_data) {
  Q_UNUSED(uris);
  Activate(platform_data);
}

void RunningCopy::ActivateAction(const QString& action_name, const QVariantList& parameter,
                                 const QVariantMap& platform_data) {
  Q_UNUSED(parameter);
  Q_UNUSED(platform_data);
  sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such action: ") + action_name);
}

}  // namespace velkari::qt
