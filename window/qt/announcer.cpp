// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/announcer.h"

#include <QAccessibleWidget>
#include <QVersionNumber>

namespace velkari::qt {
namespace {

QAccessibleInterface* AnnouncerAccessible(const QString&, QObject* object) {
  if (object != nullptr && object->isWidgetType() &&
      object->metaObject() == &Announcer::staticMetaObject) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

bool DescriptionChangesAreHeard() {
  static const bool heard =
      QVersionNumber::fromString(QString::fromLatin1(qVersion())) >= QVersionNumber(6, 8);
  return heard;
}

void InstallAnnouncerAccessibility() { QAccessible::installFactory(AnnouncerAccessible); }

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Announcer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  // Hidden until it has something to say; shown with its parent otherwise.
  hide();
}

// A screen reader speaks a notification when it shows, so each sentence is
// a new showing.
void Announcer::Say(const QString& said) {
  hide();
  setAccessibleName(said);
  show();
}

void Announcer::Forget() {
  hide();
  setAccessibleName(QString());
}

}  // namespace velkari::qt
