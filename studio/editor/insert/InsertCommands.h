#pragma once
// The insertion commands of the Program view's context menu: the items, and
// their dialogs, each created when first opened and kept, so that a dialog
// shows its last choices again.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "InsertDialog.h"

class QMenu;
class QWidget;
class TTHelp_SelectRegister;

class InsertCommands : public QObject {
  Q_OBJECT

 public:
  // `window` parents the dialogs.
  InsertCommands(QWidget* window, InsertSources sources);

  // The submenus "Funkcje ruchu" and "Funkcje Modbus Master" and the other
  // commands at the menu's top level; a chosen item calls `chosen` with its
  // name. Disabled items when the program cannot be edited.
  void AddTo(QMenu& menu, bool enabled, const std::function<void(const QString&)>& chosen) const;
  static bool Handles(const QString& item);

  // Shows the item's dialog modally; the lines to insert when the user
  // confirmed, nothing when cancelled.
  std::optional<QStringList> Ask(const QString& item);

  InsertDialog* Dialog(const QString& item);
  TTHelp_SelectRegister* Picker();

 private:
  QWidget* window_;
  InsertSources sources_;
  QHash<QString, InsertDialog*> dialogs_;
  TTHelp_SelectRegister* picker_ = nullptr;
};
