// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "window/control_table.h"
#include "window/qt/announcer.h"
#include "window/qt/count_box.h"
#include "window/qt/form1.h"
#include "window/qt/frame_box.h"
#include "window/qt/message_box.h"
#include "window/qt/output_box.h"
#include "window/qt/picture_box.h"
#include "window/qt/qt_text.h"

namespace velkari::qt {
namespace {

// The application's one reverse-DNS id: desktop entry, metainfo and icon.
constexpr char kApplicationId[] = VELKARI_APP_ID;

void MapDesignFont(QApplication& app) {
  const QString design = ToQString(ui::kDesignFontFamily);
  // Liberation Sans has the metrics of the faces the window was laid out
  // with and every Turkish letter; DejaVu Sans is the fallback.
  QFont::insertSubstitutions(design,
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont font(design);
  font.setPointSizeF(ui::kDefaultFont.points);
  app.setFont(font);
}

// The user interface is Turkish whatever the regional settings, so Qt's own
// texts (the text fields' context menu) are too.
void LoadTurkishQtTexts(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("velkari"));
  QApplication::setOrganizationName(QStringLiteral("velkari"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
  // Decoding the icon loads the image plugins; the window manager can have
  // it a moment after the window is mapped.
  QMetaObject::invokeMethod(
      &app, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/velkari/velkari.png"))); },
      Qt::QueuedConnection);
  MapDesignFont(app);
  LoadTurkishQtTexts(app);
  InstallCountBoxAccessibility();
  InstallFrameBoxAccessibility();
  InstallMessageBoxAccessibility();
  InstallOutputBoxAccessibility();
  InstallPictureBoxAccessibility();
  InstallForm1Accessibility();
  InstallAnnouncerAccessibility();
}

}  // namespace velkari::qt
