/*
 * Opens the language help and the symbol window from the editor's menus and help button. Both
 * windows are made on first use, with the editor as their parent. Once the symbol window exists,
 * each compiled signal from the editor refills it from the compiler and the program view's lines.
 */
#include "EditorHelp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "ProgramEditor.h"
#include "EditView.h"
#include "HelpDocument.h"
#include "HelpWindow.h"
#include "SymbolWindow.h"

EditorHelp::EditorHelp(TFDavOruz& editor) : QObject(&editor), editor_(editor) {
  connect(&editor_, &TFDavOruz::compiled, this, [this] {
    // Before the symbol window is opened there is nothing to refresh; OpenSymbols fills it when it
    // is made.
    if (symbols_) RefreshSymbols();
  });
}

void EditorHelp::AddMenus(QMenuBar* bar, QMenu* extras) {
  QMenu* help = bar->addMenu(tr("Pomoc"));
  QAction* index = help->addAction(tr("Spis komend i rejestrów"));
  index->setObjectName("HelpIndex");
  index->setShortcut(QKeySequence(Qt::Key_F1));
  connect(index, &QAction::triggered, this, &EditorHelp::OpenHelpAtCaret);

  QAction* symbols = extras->addAction(tr("Symbole programu"));
  symbols->setObjectName("ShowSymbols");
  connect(symbols, &QAction::triggered, this, &EditorHelp::OpenSymbols);

  // The button is found by its object name, so it must already be a child of the editor when
  // AddMenus runs; otherwise no connection is made.
  if (auto* button = editor_.findChild<QPushButton*>("Btn_Help"))
    connect(button, &QPushButton::clicked, this, &EditorHelp::OpenHelpAtCaret);
}

QPushButton* EditorHelp::MakeHelpButton(QWidget* parent) {
  auto* button = new QPushButton("?", parent);
  button->setObjectName("Btn_Help");
  button->setToolTip(tr("Spis komend i rejestrów"));
  button->setFixedWidth(22);
  return button;
}

QString EditorHelp::WordAtCaret() const {
  // The definitions view counts as the document in view while it is visible; otherwise the program
  // view does.
  EditView* view = editor_.DefinitionsView()->isVisible() ? editor_.DefinitionsView() : editor_.ProgramView();
  int line = 0, index = 0;
  view->getCursorPosition(&line, &index);
  return view->wordAtLineIndex(line, index);
}

void EditorHelp::OpenHelpAtCaret() {
  // The help window is made on first use, with the editor as its parent.
  if (!help_) help_ = new TFKvcHelp(&editor_);
  const std::string anchor = kvl::HelpAnchorForWord(WordAtCaret().toStdString());
  help_->ShowAt(QString::fromStdString(anchor));
}

void EditorHelp::OpenSymbols() {
  if (!symbols_) {
    // Filled once here when it is made; later fills come from the editor's compiled signal.
    symbols_ = new TFormSym(&editor_);
    RefreshSymbols();
  }
  symbols_->show();
  symbols_->raise();
  symbols_->activateWindow();
}

void EditorHelp::RefreshSymbols() {
  // After a successful compilation the documents are those it read: any
  // edit since clears the compiled flag, and the window then says so.
  symbols_->ShowCompilation(editor_.Compiler(), editor_.ProgramView()->Lines());
}
