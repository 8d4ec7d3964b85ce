#pragma once
// The page "Konfiguracja": the parameter tree and grid (tab "Napędy / IO"),
// the page "Komunikacja", and the buttons that read, write and restore the
// controller's settings, save and load settings files and compare a file
// with the controller's settings.
//
// The page holds the parameter texts; the console holds the blocks and runs
// the request chains. Writing and saving convert every text first and stop,
// naming the parameter, when one does not; loading a file that does not hold
// a whole configuration changes nothing.

#include <QWidget>
#include <functional>
#include <optional>

#include "ParamTable.h"
#include "SettingsFile.h"

class CommPage;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TFMain;
class TFCompareSettings;

class ConfigPage : public QWidget {
  Q_OBJECT

 public:
  ConfigPage(TFMain& console, QWidget* parent = nullptr);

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

  // The blocks came from the controller: fill the page from them.
  void TakeBlocksRead();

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
  // Copies the text of the last clicked row into its parameter. False, with
  // the reason shown, when the text cannot be the parameter's value.
  bool CommitParamEdit(bool tell = true);
  bool StoreValue(params::GroupKind kind, int group, const char* key, const QString& text, bool tell);
  void Btn_CopyParamClick();
  void GrowRows();
  void ShowNewValues(const std::function<void()>& take);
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

  TFMain& console_;
  params::DeviceParams params_;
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
  CommPage* commPage_;
  TFCompareSettings* compare_ = nullptr;
};
