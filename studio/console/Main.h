#pragma once
// The console window: connection panel and tool buttons on top, the four
// pages in the middle, the status line at the bottom, and the main menu.

#include <QMainWindow>

#include "LinkClient.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

class TFMain : public QMainWindow, public LinkClient {
  Q_OBJECT

 public:
  explicit TFMain(QWidget* parent = nullptr);

  // The link's side of the console. The connection panel follows the link
  // now; the dispatcher, the device state and the poll cycle arrive with the
  // console's own work, and until then replies go unread and no poll
  // request goes out.
  void DispatchReply(const std::uint8_t* payload, std::size_t n) override;
  void PollCycle() override;
  void ShowConnected() override;
  void ShowNotConnected() override;
  float FirmwareVersion() const override;
  float HardwareVersion() const override;

  int DecimalPlaces() const { return decimalPlaces_; }
  void SetDecimalPlaces(int places) { decimalPlaces_ = places; }

  // The menu's actions by object name ("Info1", "CommConnect", ...). They
  // start disabled; start-up enables each one when it connects it to its
  // window.
  QAction* Action(const char* name) const;

  QTabWidget* Pages() const { return PageControl1; }

 signals:
  // The console was closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildTopBar(QWidget* parent);
  void BuildPages(QWidget* parent);
  void BuildStatusBar(QWidget* parent);
  void BuildMenu();
  QAction* AddAction(QMenu* menu, const char* name);
  void RetranslateUi();
  void siLangCombo1Change(int index);

  int decimalPlaces_ = 2;
  bool firstShow_ = true;

  QLabel* ConnectionStatus;
  QPushButton* Btn_PreviewPanel;
  QPushButton* Btn_Visualisation;
  QPushButton* Btn_EmergencySTOP;
  QComboBox* siLangCombo1;

  QTabWidget* PageControl1;
  QWidget* TabManual;
  QWidget* TabConfig;
  QTabWidget* PageControlConfig;
  QWidget* TabDrivesIO;
  QWidget* TabCommunication;
  QWidget* TabProgram;
  QWidget* TabUserRegisters;

  QLabel* statusCaption_;
  QLabel* Label_Status;

  QMenu* menuConnection_;
  QMenu* menuConfig_;
  QMenu* menuExtras_;
  QMenu* menuOptions_;
  QAction* Info1;
};
