#pragma once
// TFComSettings, "Ustawienia komunikacji": the converter and the baud rate,
// with connect and disconnect. The chosen baud rate lives in config.ini,
// section Options, key Baudrate (the list index).

#include <QWidget>

class QComboBox;
class QPushButton;

class TFComSettings : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultBaudIndex = 1;  // 19200

  explicit TFComSettings(QWidget* parent = nullptr);

  // Reads the baud rate index from `iniPath`; a missing file or key gives
  // the default.
  void LoadSettings(const std::string& iniPath);
  // Writes the selected index; false when the file cannot be written.
  bool StoreSettings(const std::string& iniPath) const;
  // Refills the converter list and selects its first entry.
  void FillDevices();

  // The selected converter (or a typed device path); empty when none.
  QString Device() const;
  // The selected baud rate, 0 when none is selected.
  int BaudRate() const;
  // Selects `path` (typed in when not listed) and `baud` (false when the
  // rate is not one of the list).
  bool Choose(const QString& path, int baud);

 signals:
  void connectRequested();
  void disconnectRequested();

 private:
  QComboBox* FTDevName;
  QComboBox* Cb_BaudRate;
  QPushButton* Btn_Connect;
  QPushButton* Btn_Disconnect;
};
