// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace velkari::ui {

void ShowMessageBox(QWidget* parent, const QString& prompt) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), prompt,
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QString::fromUtf8(kOkButtonText), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

}  // namespace velkari::ui
