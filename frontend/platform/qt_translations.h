// qt_translations.h - Qt's own texts in Japanese.
//
// The platform's dialogs (file, print, question boxes) carry Qt's texts: "Save As", "Look in",
// "Yes", "... already exists". The program speaks Japanese, so Qt's Japanese translations
// (qtbase_ja from Qt's translations folder; Debian's qt6-translations-l10n) are installed at
// start, whatever the machine's locale.
#pragma once

class QCoreApplication;
class QTranslator;

namespace morv::platform {

// Installs Qt's Japanese texts into the application; the translator belongs to the application.
// Null, and nothing installed, when the translations cannot be found.
QTranslator* InstallQtJapaneseTexts(QCoreApplication& app);

}  // namespace morv::platform
