#pragma once
// TFComSettings, "Ustawienia komunikacji": the converter, the baud rate and
// the response time-out, with connect and disconnect. The chosen baud rate
// lives in config.ini, section Options, key Baudrate (the list index), the
// time-out in key ResponseTimeout (milliseconds).

#include <QWidget>

class QComboBox;
class QPushButton;
class QSpinBox;

class TFComSettings : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultBaudIndex = 1;  // 19200
  static constexpr int kDefaultTimeoutMs = 300;
  // Below this a slave at 9600 baud cannot answer a read of two registers
  // in time; above it a missing slave stalls the tester too long.
  static constexpr int kMinTimeoutMs = 50;
  static constexpr int kMaxTimeoutMs = 10000;

  explicit TFComSettings(QWidget* parent = nullptr);

  // Reads the baud rate index and the time-out from `iniPath`; a missing
  // file or key, or a time-out outside its range, gives the default.
  void LoadSettings(const std::string& iniPath);
  // Writes the selected index; false when the file cannot be written.
  bool StoreSettings(const std::string& iniPath) const;
  // Refills the converter list and selects its first entry.
  void FillDevices();

  // The selected converter (or a typed device path); empty when none.
  QString Device() const;
  // The selected baud rate, 0 when none is selected.
  int BaudRate() const;
  int ResponseTimeoutMs() const;
  // Selects `path` (typed in when not listed) and `baud` (false when the
  // rate is not one of the list).
  bool Choose(const QString& path, int baud);

 signals:
  void connectRequested();
  void disconnectRequested();
  void responseTimeoutChanged();

 private:
  QComboBox* FTDevName;
  QComboBox* Cb_BaudRate;
  QSpinBox* Edit_ResponseTimeout;
  QPushButton* Btn_Connect;
  QPushButton* Btn_Disconnect;
};
