// The editor's side of the insertion commands: the names the dialogs offer
// and the insertion of their lines into the Program document.

#include <QMenu>

#include "ProgramEditor.h"
#include "EditView.h"
#include "InsertCommands.h"
#include "PositionPanel.h"
#include "TextCodec.h"

namespace {

QString FromCp1250(const std::string& s) { return QString::fromUtf8(kvl::Cp1250ToUtf8(s)); }

}  // namespace

InsertCommands& TFDavOruz::InsertItems() {
  if (!insertCommands_) {
    InsertSources sources;
    sources.variables = [this] {
      QStringList names;
      for (const std::string& v : compiler_.Variables()) names << FromCp1250(v);
      return names;
    };
    sources.positions = [this] {
      QStringList names;
      for (const kvl::PositionRow& row : PositionRows().Rows()) names << FromCp1250(row.name);
      return names;
    };
    // Collected by a compiler of their own: the editor's tables hold the
    // last compilation, which the debugger's line maps belong to.
    sources.labels = [this] {
      kvl::Compiler scratch;
      scratch.CollectLabels(LMDEditView1->Lines(), LMDEditView2->Lines());
      QStringList names;
      for (const kvl::Label& label : scratch.Labels()) names << FromCp1250(label.name);
      return names;
    };
    insertCommands_ = new InsertCommands(this, std::move(sources));
  }
  return *insertCommands_;
}

void TFDavOruz::AddInsertItems(QMenu& menu) {
  InsertItems().AddTo(menu, !LMDEditView1->isReadOnly(), [this](const QString& item) { MenuHelpClick(item); });
}

bool TFDavOruz::InsertCommand(const QString& item) {
  if (!InsertCommands::Handles(item)) return false;
  const QColor refused(253, 124, 102);
  const QString why =
      tr("Nie wstawiono komendy: program działa w sterowniku i nie można go teraz zmieniać. "
         "Zatrzymaj program i spróbuj ponownie.");
  if (LMDEditView1->isReadOnly()) {
    SetStatusMessage(why, refused, 100);
    return true;
  }
  int line = 0, column = 0;
  LMDEditView1->getCursorPosition(&line, &column);
  const std::optional<QStringList> lines = InsertItems().Ask(item);
  if (!lines) return true;
  // A program may have been started while the dialog was open.
  if (LMDEditView1->isReadOnly()) {
    SetStatusMessage(why, refused, 100);
    return true;
  }
  LMDEditView1->InsertLines(std::min(line, LMDEditView1->LineCount()), *lines);
  // The caret stays on its line, below the new ones, so that commands
  // inserted one after another stand in the order they were chosen.
  LMDEditView1->setCursorPosition(line + static_cast<int>(lines->size()), column);
  return true;
}
