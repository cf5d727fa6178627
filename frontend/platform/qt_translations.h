// qt_translations.h - Qt's own texts in Japanese.
//
// The platform's dialogs (file, print, question boxes) carry Qt's texts: "Save As", "Look in",
// "Yes", "... already exists". The program speaks Japanese, so Qt's Japanese translations
// (qtbase_ja from Qt's translations folder; Debian's qt6-translations-l10n) are installed at
// start, whatever the machine's locale, and Japanese becomes the program's locale, so that what
// Qt writes by the locale follows too: the file types of the file dialog's list (the MIME
// database's descriptions), dates and sizes.
//
// Qt 6 asks for the type names of folders and drives ("Folder", "Drive") under its file icon
// provider, while the Japanese catalogue still holds them under the file dialog; the installed
// translator answers those from the file dialog's texts.
#pragma once

class QCoreApplication;
class QTranslator;

namespace morv::platform {

// Makes Japanese the program's default locale and installs Qt's Japanese texts into the
// application; the translator belongs to the application. Null, and no texts installed, when the
// translations cannot be found (the locale is set all the same).
QTranslator* InstallQtJapaneseTexts(QCoreApplication& app);

}  // namespace morv::platform
