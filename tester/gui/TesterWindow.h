#pragma once
// TFMain of QT316_Modbus: the controller's Modbus register map as rows of
// name, value and "Zapisz" / "Odczytaj", the answer fields, the traffic log,
// the frame counters and the connection menu.

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <optional>

#include "CModbus.h"
#include "DataTypeWatch.h"
#include "RegisterClient.h"

class CFtdi;
class TFComSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
namespace tester {

struct WideRow;

class TFMain : public QMainWindow {
  Q_OBJECT
 public:
  // The cyclic read asks again once its answer (or time-out) is in, but not
  // sooner than this after the previous request.
  static constexpr int kCyclicPeriodMs = 25;
  // The converter delivers bytes in bursts (the FTDI latency timer is 16 ms
  // by default): a pause this long inside a frame is not its end.
  static constexpr std::uint64_t kHostLatencyUs = 20'000;
  static constexpr int kLogLines = 2000;

  TFMain(CFtdi& ftdi, TFComSettings& settings, QWidget* parent = nullptr);
  ~TFMain() override;

  modbus::CModbus& Master() { return master_; }
  const modbus::DataTypeWatch& DataType() const { return dataType_; }

  void ConnectClick();
  void DisconnectClick();
  void Ustawienia1Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildWindow();
  QWidget* BuildWordGroup();
  QWidget* BuildWideGroup();
  QWidget* BuildAnswerPanel();

  // A read as the cyclic reading repeats it: the register asked for, and
  // the request through the register-map client.
  struct RowRead {
    std::uint16_t reg;
    std::function<modbus::Refusal(std::uint64_t nowUs)> ask;
  };

  // Each row's buttons call these with the row's register family.
  void ReadRow(const controller::modbus::Family& family, int axis);
  void ReadUserRow();
  void WriteWordRow(const controller::modbus::Family& family, int item);
  // The bit mask of the four axis check boxes named boxes1..boxes4.
  void WriteMask(const controller::modbus::Family& family, const QString& boxes);
  void WriteWideRow(const WideRow& row);
  void WriteUserRow();
  void HelpClick(const QString& button);
  void Cb_Reg_AxisTrigsChange();

  void StartRead(RowRead read);
  void StartWrite();
  void Read(RowRead read);
  // Asks the controller's DATA_TYPE, outside the cyclic read.
  void ReadDataType();
  // True when a motion value may be written in the type chosen in the
  // window; otherwise tells the user why not.
  bool MotionTypeAgrees();
  void ApplyTiming();
  // Reads a whole number; a fraction or no number is refused with a message.
  bool ReadWhole(QLineEdit* edit, long& out);
  bool ReadInteger(QLineEdit* edit, long lower, long upper, long& out);
  void RefuseValue(QLineEdit* edit);
  void Submit(modbus::Refusal r, QLineEdit* edit);
  void OnResult(const modbus::Result& r);
  void OnDiscard(const modbus::Bytes& frame, modbus::Discard why);
  void ShowValue(const modbus::Result& r);
  void SetStatusField(const QString& text, const QColor& colour);
  void Log(const QString& prefix, const QByteArray& bytes, const QColor& colour, const QString& note = {});
  void OnBlock(const QByteArray& bytes, quint64 atUs);
  void ArmPoll();
  void OnConnected();
  void OnDisconnected(const QString& why);
  void OnNoDevice(const QString& path);
  void ShowCounters();
  int Slave() const;
  bool PulsesSelected() const;

  CFtdi& ftdi_;
  TFComSettings& settings_;
  modbus::CModbus master_;
  modbus::RegisterClient client_{master_};
  modbus::DataTypeWatch dataType_;
  std::uint32_t baud_ = 19200;
  QTimer* pollTimer_;
  QTimer* cyclicTimer_;
  QTimer* counterTimer_;
  QTimer* highlightTimer_;
  bool cyclicOn_ = false;
  std::optional<RowRead> cyclicRead_;
  std::uint64_t lastCyclicSentUs_ = 0;
  bool shownOnce_ = false;

  QLineEdit* Edit_Status;
  QComboBox* Cb_SlaveAddr;
  QCheckBox* CB_AutoRead;
  QLineEdit* EditRcvFunction;
  QLineEdit* EditRcvData;
  QLineEdit* EditErrorCode;
  QCheckBox* Cb_PreviewTX;
  QCheckBox* Cb_PreviewRX;
  QTextEdit* DataPreview;
  QTextEdit* Help;
  QLabel* Label_StatusBar;
  QLabel* Label_Tx;
  QLabel* Label_Rx;
  QLabel* Label_RxOk;
  QLabel* Label_Timeouts;
  QLabel* Label_Late;
  QLabel* Label_Foreign;
  QLabel* Label_Malformed;
};

}  // namespace tester
