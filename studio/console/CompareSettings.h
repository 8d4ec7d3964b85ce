#pragma once
// What loading a settings file would change: every parameter whose value in
// the file differs from what the page holds (loading replaces that) or from
// the controller's, each column saying which, listed before the user decides
// whether to load the file.

#include <QDialog>
#include <vector>

#include "SettingsFile.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TFCompareSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFCompareSettings(QWidget* parent = nullptr);

  // `controllerKnown`: the controller's settings were read, so its column
  // means something.
  void ShowDifferences(const QString& path, const std::vector<settingsfile::Comparison>& rows, bool controllerKnown);
  const QString& Path() const { return path_; }

 signals:
  void loadRequested(const QString& path);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  QString path_;
  int fromPage_ = 0;
  int fromController_ = 0;
  bool controllerKnown_ = false;
  QLabel* Label_CompareSummary;
  QTableWidget* Grid_Differences;
  QPushButton* Btn_LoadCompared;
  QPushButton* Btn_CloseCompare;
};
