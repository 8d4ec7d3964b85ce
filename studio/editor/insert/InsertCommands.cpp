/*
 * Builds the insert entries of the Program view's context menu from insert::kCommands and opens
 * each command's dialog when asked. AddTo sorts the commands by position into a motion submenu, a
 * Modbus submenu or the top level, and reports the chosen item's name through a callback. Ask then
 * gets that item's dialog from Dialog, runs it modally and returns its lines. Dialogs and the
 * register picker are created on first use with window_ as parent, and are kept.
 */
#include "InsertCommands.h"

#include <QAction>
#include <QMenu>

#include "SelectRegister.h"

namespace {

// kCommands lists the motion commands first, then the Modbus ones, then the
// rest, as the menu groups them.
constexpr std::size_t kMotionCount = 13, kModbusCount = 5;

QString Name(std::string_view item) { return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())); }

}  // namespace

InsertCommands::InsertCommands(QWidget* window, InsertSources sources)
    : QObject(window), window_(window), sources_(std::move(sources)) {
  // Each dialog gets a copy of sources_ in which picker calls back here, so all dialogs share the
  // one picker made by Picker().
  sources_.picker = [this] { return Picker(); };
}

void InsertCommands::AddTo(QMenu& menu, bool enabled, const std::function<void(const QString&)>& chosen) const {
  QMenu* motion = menu.addMenu(tr("Funkcje ruchu"));
  motion->setObjectName("Menu_Motion");
  QMenu* modbus = menu.addMenu(tr("Funkcje Modbus Master"));
  modbus->setObjectName("Menu_ModbusMaster");
  for (std::size_t i = 0; i < insert::kCommands.size(); ++i) {
    const insert::Command& command = insert::kCommands[i];
    // With 13 motion and 5 Modbus entries, indexes 0–12 go to the motion submenu, 13–17 to the
    // Modbus submenu and the rest to the top level.
    QMenu* into = i < kMotionCount ? motion : i < kMotionCount + kModbusCount ? modbus : &menu;
    QAction* a = into->addAction(InsertMenuCaption(command));
    a->setObjectName(Name(command.item));
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, &menu, [chosen, item = Name(command.item)] { chosen(item); });
  }
}

bool InsertCommands::Handles(const QString& item) { return insert::FindCommand(item.toStdString()) != nullptr; }

InsertDialog* InsertCommands::Dialog(const QString& item) {
  // QHash::value gives null for an unknown item; a null result from CreateInsertDialog is not
  // cached, so it is tried again next time.
  if (InsertDialog* d = dialogs_.value(item)) return d;
  InsertDialog* d = CreateInsertDialog(item, sources_, window_);
  if (d) dialogs_.insert(item, d);
  return d;
}

TTHelp_SelectRegister* InsertCommands::Picker() {
  if (!picker_) picker_ = new TTHelp_SelectRegister(window_);
  return picker_;
}

std::optional<QStringList> InsertCommands::Ask(const QString& item) {
  InsertDialog* d = Dialog(item);
  // Gives nothing both for an item with no dialog and for a cancelled one.
  if (!d || d->exec() != QDialog::Accepted) return std::nullopt;
  QStringList lines;
  for (const std::string& line : d->Lines()) lines << QString::fromUtf8(line);
  return lines;
}
