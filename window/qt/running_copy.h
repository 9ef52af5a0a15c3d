// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace velkari::qt {

// One running copy of the program per user session, found as desktop
// programs find theirs: the first start owns the application id on the
// session bus and answers org.freedesktop.Application there; a later start
// asks the name's owner to Activate (bring its window forward) and ends.
// The name is taken only once the window is built, just before it is
// shown, so whoever finds it owned finds a copy that answers at once.
// Nothing is written to any folder: the bus keeps the name, only the
// user's own programs reach the user's bus, and the name goes with the
// process however it ends.
class RunningCopy : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  // Asks the copy that owns the name, if any, to come forward, passing on
  // the launcher's startup-notification id (DESKTOP_STARTUP_ID, which Qt's
  // X11 platform takes out of the environment as it starts). Needs the
  // QApplication.
  explicit RunningCopy(const QByteArray& startup_id);
  ~RunningCopy() override;

  enum class Start {
    First,       // this copy shows the window (also with no session bus)
    HandedOver,  // the running copy brought its window forward: end with 0
    Unanswered,  // the name's owner did not answer in time: show a window anyway
  };
  Start start() const { return start_; }

  // Takes the name, once the window is built and about to be shown. False
  // when another start took it first and has brought its window forward:
  // then this one ends with 0 without showing its own.
  bool Claim();

  // Calls `come_forward` whenever a later start asks for the window.
  void OnLaterStart(std::function<void()> come_forward) { come_forward_ = std::move(come_forward); }

  // org.freedesktop.Application. The program opens no files and has no
  // desktop actions: Open brings the window forward as Activate does, and
  // ActivateAction answers with an error.
 public Q_SLOTS:
  Q_SCRIPTABLE void Activate(const QVariantMap& platform_data);
  Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platform_data);
  Q_SCRIPTABLE void ActivateAction(const QString& action_name, const QVariantList& parameter,
                                   const QVariantMap& platform_data);

 private:
  enum class Asked { CameForward, NoOwner, Silent };
  void Connect();
  Asked AskOwner();
  void ComeForward();

  QString path_;
  QByteArray startup_id_;
  bool registered_ = false;      // the object answers on the bus
  bool asked_for_name_ = false;  // owning the name, or in line for it
  std::function<void()> come_forward_;
  Start start_ = Start::First;
};

// The object path the application id is answered at, as the desktop's
// convention derives it: "org.velkari.velkari" -> "/org/velkari/velkari".
QString ObjectPathOf(const QString& application_id);

}  // namespace velkari::qt
