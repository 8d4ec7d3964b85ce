#pragma once
// The page "Konfiguracja": the parameter tree and grid (tab "Napędy / IO"),
// the page "Komunikacja", and the buttons that read, write and restore the
// controller's settings, save and load settings files and compare a file
// with the controller's settings.
//
// The page holds the parameter texts; the console holds the blocks and runs
// the request chains. Every edit of a cell is taken the moment the cell
// changes, or kept on screen marked as refused: writing and saving stop,
// naming the parameter, while one is refused or a value does not convert.
// Edited values are marked until a write brings them to the controller, and
// every action that would replace them asks first; a read the user did not
// ask for (a reconnection) keeps them.

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "ParamTable.h"
#include "SettingsFile.h"

class CommPage;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
namespace console {
class TFMain;
}
class TFCompareSettings;

class ConfigPage : public QWidget {
  Q_OBJECT

 public:
  ConfigPage(console::TFMain& console, QWidget* parent = nullptr);

  params::DeviceParams& Params() { return params_; }
  CommPage* Comm() const { return commPage_; }

  // Where file names come from: a file dialog unless a test hands in its own
  // chooser (`save` tells the save dialog from the open dialog). An empty
  // name is a cancelled dialog.
  using FileChooser = std::function<QString(bool save)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // The axis configuration dialog, run for the selected axis; the page fills
  // its grid again afterwards. Without one the button stays disabled.
  void SetAxisDialog(std::function<void(int axis)> dialog);

  // Sets a parameter's value from outside the grid (the axis configuration
  // dialog, the calculator). A text longer than a parameter holds is refused
  // with a message naming the parameter (`tell`), never cut; an invalid one is
  // refused. True when the value was taken.
  bool SetParamValue(params::GroupKind kind, int group, const char* key, const QString& text, bool tell = true);

  // The blocks came from the controller: fill the page from them. After a
  // read the user asked for (and agreed to lose edits), every value; after
  // any other, the values the user has not edited.
  void TakeBlocksRead();
  // A write ended: marks go from what reached the controller whole; an
  // unfinished one leaves the edits and says what got there.
  void TakeWriteEnded(bool complete, std::uint8_t written);

  // Values on the page that are not the controller's yet: edits, a loaded
  // file, a copy, or a text refused.
  bool HasUnsavedEdits();
  // True when there is nothing to lose or the user agreed to lose it;
  // `action` names what would replace the edits.
  bool ConfirmReplacingEdits(const QString& action);
  // The parameter's value differs from the controller's as last read or written.
  bool IsEdited(params::GroupKind kind, int group, int row) const;
  // What reached the controller, as the page names the groups.
  static QString WrittenText(std::uint8_t written);

  // Operations of the page, also reached from the console's menu.
  void Btn_ReadParamFromDeviceClick();
  void Btn_SaveParamToDeviceClick();
  void Btn_RestoreFactoryClick();
  void SaveSettingsToFile();
  void ReadSettingsFromFile();
  void Btn_CompareClick();
  // Whether a read or a file has filled the page; until then it holds only
  // the table's initial values and SaveSettingsFile refuses.
  bool HoldsConfiguration() const { return holdsConfiguration_; }
  // Each says what went wrong in a box, or in `error` when one is given.
  bool SaveSettingsFile(const QString& path, QString* error = nullptr);
  bool LoadSettingsFile(const QString& path, QString* error = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Selection {
    params::GroupKind kind = params::GroupKind::Axis;
    int group = -1;  // -1: a heading, no group shown
  };

  void BuildDrivesTab(QWidget* tab);
  void BuildParamTree();
  void RetranslateUi();
  void TreeParamsClick();
  void FillParamGrid();
  void ParamGridClick(int row, int column);
  void ComboBox1Change(int index);
  // Ends an edit still open in a cell, so its text is taken (or refused).
  // False while any cell holds a refused text.
  bool CommitParamEdit();
  // A value cell changed: its text becomes the parameter's value or stays
  // marked as refused.
  void TakeCellText(QTableWidgetItem* item);
  void PaintRow(int row);
  void ShowNote(const QString& text, bool error);
  bool StoreValue(params::GroupKind kind, int group, const char* key, const QString& text, bool tell);
  void Btn_CopyParamClick();
  void GrowRows();
  // `take` fills a set of parameters; all of them replace the page's when
  // `replaceEdits`, else only those the user did not edit.
  // `fromController`: the new values are the controller's (a read), so
  // nothing of them counts as edited.
  void ShowNewValues(const std::function<void(params::DeviceParams&)>& take, bool replaceEdits, bool fromController);
  params::Group* ShownGroup();
  const params::Param* RowParam(int row) const;
  // The page's texts converted into blocks; nothing when one does not
  // convert (and the user was told which, with `caption`).
  std::optional<ParameterBlocks> PageBlocks(const QString& caption);
  // What a settings file of the pages holds: `blocks`, the page
  // "Komunikacja" and the program page's activation.
  settingsfile::Settings PageSettings(const ParameterBlocks& blocks) const;
  settingsfile::Settings ControllerSettings() const;
  QString GroupLabel(params::GroupKind kind, int group) const;
  QString ChooseFile(bool save);
  void ShowLoadError(const QString& path, const settingsfile::LoadError& error);
  QString LoadErrorText(const QString& path, const settingsfile::LoadError& error) const;

  using CellKey = std::tuple<int, int, int>;  // kind, group, row
  CellKey Key(int row) const { return {static_cast<int>(selection_.kind), selection_.group, row}; }

  console::TFMain& console_;
  params::DeviceParams params_;
  // The values as the controller holds them (last read or written): what
  // differs is marked as edited.
  params::DeviceParams controllerValues_;
  params::CommSettings controllerComm_;
  // Texts typed into a cell that the parameter cannot take, by cell: shown
  // marked until corrected, and a write or save names them.
  std::map<CellKey, QString> refused_;
  // The values a running write sends, and whether the next read is one the
  // user asked for.
  std::optional<params::DeviceParams> writing_;
  std::optional<params::CommSettings> writingComm_;
  bool readAsked_ = false;
  // The blocks of a settings file loaded since the last read: the ramps and
  // interrupt bytes a write or save takes from there, not from the controller.
  std::optional<ParameterBlocks> loaded_;
  bool holdsConfiguration_ = false;  // a read or a file filled the page
  Selection selection_;
  int lastRow_ = -1;  // grid row last clicked in the value column
  FileChooser chooseFile_;
  std::function<void(int)> axisDialog_;

  QTabWidget* PageControlConfig;
  QTreeWidget* TreeParams;
  QLineEdit* Edit_ParamGroupName;
  QTableWidget* ParamGrid;
  QComboBox* ComboBox1;
  QTextEdit* Label_ParamHelp;
  QPushButton* Btn_CopyParam;
  QComboBox* ComboBox_CopyTo;
  QPushButton* Btn_AxisConfig;
  QPushButton* Btn_ReadParamFromDevice;
  QPushButton* Btn_SaveParamToDevice;
  QPushButton* Btn_RestoreFactory;
  QPushButton* Btn_CompareSettings;
  QLabel* Label_ConfigNote;
  CommPage* commPage_;
  TFCompareSettings* compare_ = nullptr;
};
