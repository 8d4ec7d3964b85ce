#include "Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace translations {
namespace {
int g_language = 0;
QTranslator* g_english = nullptr;
}  // namespace

void SetLanguage(int index) {
  if (index == g_language) return;
  if (index == 1) {
    if (!g_english) {
      g_english = new QTranslator(QCoreApplication::instance());
      // Absent in builds without the translation resource: English then
      // shows the Polish texts, which is what an unfinished column does.
      (void)g_english->load(":/i18n/qt316_en.qm");
    }
    QCoreApplication::installTranslator(g_english);
  } else if (g_english) {
    QCoreApplication::removeTranslator(g_english);
  }
  g_language = index == 1 ? 1 : 0;
}

int Language() { return g_language; }

}  // namespace translations
