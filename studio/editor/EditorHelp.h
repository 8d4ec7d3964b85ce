#pragma once
// The editor's way into the language help and the symbol window: the
// "Pomoc" menu, the hints panel's help button and the "Dodatki" item. Both
// windows are made when first opened.

#include <QObject>
#include <QString>

class QMenu;
class QMenuBar;
class QPushButton;
class TFDavOruz;
class TFKvcHelp;
class TFormSym;

class EditorHelp : public QObject {
  Q_OBJECT

 public:
  explicit EditorHelp(TFDavOruz& editor);

  // "Pomoc" → "Spis komend i rejestrów" on the bar, "Symbole programu" in
  // `extras`, and the help button (found by its name) of the hints panel.
  void AddMenus(QMenuBar* bar, QMenu* extras);

  // The hints panel's help button ("Btn_Help"), made with the panel;
  // AddMenus connects it.
  static QPushButton* MakeHelpButton(QWidget* parent);

  // The help window at the entry for the word under the cursor of the
  // document in view.
  void OpenHelpAtCaret();
  void OpenSymbols();

  // The word under the cursor of the document in view, empty between words.
  QString WordAtCaret() const;

  // Either may be null: not opened yet.
  TFKvcHelp* HelpWindow() const { return help_; }
  TFormSym* SymbolWindow() const { return symbols_; }

 private:
  void RefreshSymbols();

  TFDavOruz& editor_;
  TFKvcHelp* help_ = nullptr;
  TFormSym* symbols_ = nullptr;
};
