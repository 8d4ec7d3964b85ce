#pragma once
// What loading a settings file would change: every parameter whose value in
// the file differs from the controller's, listed before the user decides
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

  void ShowDifferences(const QString& path, const std::vector<settingsfile::Difference>& differences);
  const QString& Path() const { return path_; }

 signals:
  void loadRequested(const QString& path);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  QString path_;
  int count_ = 0;
  QLabel* Label_CompareSummary;
  QTableWidget* Grid_Differences;
  QPushButton* Btn_LoadCompared;
  QPushButton* Btn_CloseCompare;
};
