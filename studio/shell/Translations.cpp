#include "Translations.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include "AppPaths.h"
#include "IniFile.h"
#include "Retranslator.h"

namespace translations {
namespace {
int g_language = kPolish;
bool g_applied = false;  // a language has been set once
QString g_resource = ":/i18n/qt316_en.qm";
retranslate::NotingCatalogue* g_catalogue = nullptr;
QTranslator* g_qtPolish = nullptr;
bool g_qtPolishLoaded = false;

constexpr const char* kSection = "Settings";
constexpr const char* kKey = "Language";

retranslate::NotingCatalogue& Catalogue() {
  if (!g_catalogue) {
    g_catalogue = new retranslate::NotingCatalogue(QCoreApplication::instance());
    // Absent in builds without the translation resource: English then
    // shows the Polish texts, which is what an unfinished column does.
    (void)g_catalogue->LoadEnglish(g_resource);
    QCoreApplication::installTranslator(g_catalogue);
  }
  return *g_catalogue;
}

// Qt's Polish texts: "qt_pl" gathers the catalogues of every Qt module; a
// system with only the base module's file still gets the dialogs' texts.
void LoadQtPolish() {
  if (g_qtPolish) return;
  g_qtPolish = new QTranslator(QCoreApplication::instance());
  const QString folder = QtCatalogueFolder();
  g_qtPolishLoaded = g_qtPolish->load("qt_pl", folder) || g_qtPolish->load("qtbase_pl", folder);
}
}  // namespace

void SetEnglishCatalogue(const QString& resource) {
  if (resource == g_resource) return;
  g_resource = resource;
  if (g_catalogue) (void)g_catalogue->LoadEnglish(resource);
}

void SetLanguage(int index) {
  const int language = index == kEnglish ? kEnglish : kPolish;
  if (g_applied && language == g_language) return;
  g_applied = true;
  g_language = language;
  retranslate::NotingCatalogue& catalogue = Catalogue();
  catalogue.SetEnglish(language == kEnglish);
  LoadQtPolish();
  QCoreApplication::removeTranslator(g_qtPolish);
  if (language == kPolish && g_qtPolishLoaded) QCoreApplication::installTranslator(g_qtPolish);
  // Every window hears of the change (installing a catalogue says so too,
  // but Qt's Polish one may be missing).
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  // Qt posts the change to each window; delivered now, no window shows the
  // old language once this returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    for (QWidget* window : QApplication::topLevelWidgets())
      if (!window->parentWidget()) retranslate::RenewTexts(window, catalogue);  // with the windows it owns
}

int Language() { return g_language; }

Choice ReadChoice() {
  const std::string value = IniFile(apppaths::ConfigIniPath()).ReadString(kSection, kKey, "");
  if (value == "pl") return Choice::Polish;
  if (value == "en") return Choice::English;
  return Choice::System;
}

bool WriteChoice(Choice choice) {
  IniFile ini(apppaths::ConfigIniPath());
  ini.WriteString(kSection, kKey, choice == Choice::Polish ? "pl" : choice == Choice::English ? "en" : "system");
  return ini.Save();
}

int Resolve(Choice choice, const QLocale& system) {
  switch (choice) {
    case Choice::Polish: return kPolish;
    case Choice::English: return kEnglish;
    case Choice::System: break;
  }
  const QLocale::Language language = system.language();
  return language == QLocale::Polish || language == QLocale::C || language == QLocale::AnyLanguage ? kPolish
                                                                                                    : kEnglish;
}

QString QtCatalogueFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool QtPolishLoaded() { return g_qtPolishLoaded; }

}  // namespace translations
