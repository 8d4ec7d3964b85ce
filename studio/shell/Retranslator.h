#pragma once
// Puts the texts of windows that build them once, in code, into the language
// just chosen. Every text the program translates passes through a catalogue
// that notes which (context, source) it came from; after a switch the
// visible texts of every widget that match a noted text are translated
// again from their source. Values, typed text and edits in progress are
// never touched: only captions, titles, tool tips, tab and header texts,
// and the items of lists the user cannot type into.
//
// Texts built from pieces (a caption with a number appended) do not match
// and are the window's own to renew; windows with a RetranslateUi() do so
// on their language-change event.

#include <QMutex>
#include <QString>
#include <QTranslator>
#include <atomic>
#include <map>
#include <vector>

class QWidget;

namespace retranslate {

// Answers for the program's English texts while English is on, and for
// nothing while Polish is on (the code's texts then stand), noting in both
// cases which source each answer came from.
class NotingCatalogue : public QTranslator {
 public:
  explicit NotingCatalogue(QObject* parent = nullptr) : QTranslator(parent) {}
  // The English texts; empty means none.
  bool LoadEnglish(const QString& resource);
  void SetEnglish(bool on) { english_ = on; }

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }

  // The text in the current language of whatever showed `shown` in either
  // language; empty when `shown` was never a translated text or may have
  // come from sources that now differ. Sources of the `contexts` (the
  // classes a widget sits in, innermost first) are preferred to others.
  QString Again(const QString& shown, const QList<QByteArray>& contexts = {}) const;

 private:
  struct Source {
    QByteArray context, text, disambiguation;
    bool operator==(const Source&) const = default;
  };
  QTranslator englishTexts_;
  std::atomic<bool> english_ = false;
  // Texts are translated on worker threads too (a port's error text).
  mutable QMutex mutex_;
  mutable std::map<QString, std::vector<Source>> noted_;
};

// Renews the texts of `root` and everything inside it.
void RenewTexts(QWidget* root, const NotingCatalogue& catalogue);

}  // namespace retranslate
