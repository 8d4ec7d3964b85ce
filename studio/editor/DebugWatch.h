#pragma once
// The watch group of the editor's hints panel: the grid of up to 12 watched
// registers and variables with their values, the decimals spinner, and the
// watch list the poll cycle sends for them. Each row knows which entry of
// the list it shows, so a name that gives no entry (a typo, a variable that
// no longer exists) shows no value instead of its neighbour's.

#include <QGroupBox>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Layouts.h"

class QListWidget;
class QSpinBox;
class QTableWidget;
class TFGetVal;

class DebugWatch : public QGroupBox {
  Q_OBJECT

 public:
  explicit DebugWatch(QWidget* parent = nullptr);

  static constexpr int kMaxRows = 12;

  // One watched row as other windows read it (the trend recorder): its name
  // and, when the controller was asked for it, its entry in the list.
  struct Watched {
    QString name;
    int entry = -1;  // index into List() and into the watch values; -1: not asked for
  };
  std::vector<Watched> WatchedRows() const;
  QStringList Names() const;

  // The watch list as built last; entries after Entries() keep older bytes.
  const devlink::WatchList& List() const { return list_; }
  int Entries() const { return entries_; }

  // Adds a name as the user does from the lists; false when it was there.
  bool AddName(const QString& name);
  void RemoveRow(int row);
  void RemoveAll();
  // Builds the list again from the rows and the compiler's variables
  // (Windows-1250). `refuse` may turn an entry down (a variable the
  // controller's program lacks): its row shows no value and the list carries
  // a harmless read in its place. Returns the first refusal's text, if any.
  using Refusal = std::function<const char*(const devlink::WatchEntry&)>;
  const char* Rebuild(const std::vector<std::string>& variables, const Refusal& refuse = {});

  // Shows `values` (value k for entry k); `changed` marks entries that
  // differ from where the program last stood still. `fresh` false: the
  // values are not (yet) the answer to this list, and none is shown.
  void ShowValues(const devlink::WatchValues& values, const std::vector<bool>& changed, bool fresh);
  int DecimalPlaces() const;

  // The hints panel's lists get the "Dodaj do podglądu" menu, and the
  // variable list adds on a double click. `variables` gives the compiler's
  // variable table when a watch is added.
  void AttachLists(QListWidget* registers, QListWidget* variables,
                   std::function<std::vector<std::string>()> variableTable);
  // "Dodaj do poglądu" on one of those lists: its current item, with the
  // number asked for when it is an indexed register.
  void AddFromList(QListWidget* list);

 signals:
  // The list changed: the poll cycle sends the new one.
  void listChanged();
  // A name was added to the grid or taken from it (the trend recorder
  // offers the names).
  void namesChanged();

 private:
  QString AskRegisterIndex(const QString& name);
  void ShowGridMenu(const QPoint& at);

  QTableWidget* GridUserDebug;
  QSpinBox* UpDown_DebugDecp;
  TFGetVal* getVal_ = nullptr;  // made on first use
  devlink::WatchList list_{};
  int entries_ = 0;
  std::vector<int> rowEntry_;  // entry of each row, -1 for none
  std::function<std::vector<std::string>()> variableTable_;
};
