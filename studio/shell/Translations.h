#pragma once
// The programs' two languages: 0 Polish (the texts in the code), 1 English
// (the translation file built into the program). A switch is whole when
// SetLanguage returns: the texts of every window are renewed from their
// sources (Retranslator.h), and every window has had its language-change
// event, on which windows with texts built from pieces fill them again in
// RetranslateUi().
//
// Qt's own texts (file dialogs, message box buttons, context menus) are
// English in Qt itself; in Polish they come from Qt's Polish catalogue as the
// system installs it.

#include <QLocale>
#include <QString>

namespace translations {

constexpr int kPolish = 0;
constexpr int kEnglish = 1;

// The resource holding the program's English texts; the studio's by
// default, the tester names its own before the first SetLanguage.
void SetEnglishCatalogue(const QString& resource);

void SetLanguage(int index);
int Language();

// The user's choice, kept as Language in section Settings of config.ini:
// "pl", "en", or anything else (missing) for the system's language.
enum class Choice { System = 0, Polish = 1, English = 2 };
Choice ReadChoice();
// False when config.ini could not be written.
bool WriteChoice(Choice choice);
// The language a choice means on a system with this locale. A Polish system
// and one without a stated language (the C locale) get Polish, the
// program's own; any other language gets English.
int Resolve(Choice choice, const QLocale& system = QLocale::system());

// Where Qt's own catalogues were looked for, for a message that names it.
QString QtCatalogueFolder();
// True once Qt's Polish catalogue has been loaded.
bool QtPolishLoaded();

}  // namespace translations
