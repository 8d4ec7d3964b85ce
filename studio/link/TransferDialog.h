#pragma once
// The transfer dialog: writes a compiled program into a program bank and the
// position table into a position bank. The controller leads: after a header
// with the count and checksum it asks for the items by index, and the dialog
// answers each request, until the controller reports the end, a checksum
// error or a memory write error. A TransferDriver runs the transfer over the
// link; the dialog starts it, shows its progress and says how it ended.
//
// The dialog is not modal: the console's STOP stays within reach during a
// transfer, and a STOP that goes out ends the transfer. "Przerwij" ends it
// too; the protocol has no word to tell the controller, so nothing more is
// sent and the user is told that the bank is incomplete.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "TransferDriver.h"

#include "PositionTable.h"
#include "ProgramImage.h"

class LinkManager;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// What the dialog sends, read when "Wyślij" is pressed.
struct TransferSource {
  bool compiled = false;
  const kvl::ProgramImage* image = nullptr;
  const kvl::PositionBlock* positions = nullptr;
  int positionCountAtCompile = 0;  // positions only go when the last compilation had some
  std::uint8_t programBank = 0;    // 0-based
  std::uint8_t positionBank = 0;
};

class TFormUpload : public QDialog {
  Q_OBJECT

 public:
  TFormUpload(QWidget* parent, LinkManager* link);

  using SourceProvider = std::function<TransferSource()>;
  // Shows the dialog modally (without a nested event loop) for a program
  // from the editor or from a compiled-program file.
  void OpenFor(SourceProvider source);
  // The same for a compiled-program file the console loaded: the dialog
  // keeps its own copy, taken as compiled, with the file's position count as
  // that of the last compilation; the banks are the console's choice.
  void OpenForCompiledFile(const kvl::ProgramImage& image, const kvl::PositionBlock& positions,
                           std::uint8_t programBank, std::uint8_t positionBank);
  void SetFirmwareSource(std::function<float()> firmware) { firmware_ = std::move(firmware); }

  // Every reply of the controller; those of the transfer are acted on.
  void OnReply(const std::uint8_t* payload, std::size_t n);

  void Btn_UploadClick();
  void Btn_AbortClick();
  // A transfer runs (or the positions wait to follow the program).
  bool Busy() const;
  int Progress() const { return progress_; }

  static constexpr int kItemReplyRxSize = devlink::TransferDriver::kItemReplyRxSize;
  static constexpr int kNormalRxSize = devlink::TransferDriver::kNormalRxSize;

 signals:
  // The controller took the whole program into `bank` (0-based).
  void programStored(std::uint8_t bank, std::uint16_t count, std::uint16_t checksum);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  using Kind = devlink::TransferKind;

  void StartPositions();
  void ItemRequested(std::uint16_t index, std::uint16_t count);
  void EndFromOutside(devlink::TransferOutcome why);
  void Finished();
  void Fail(const QString& line);
  QString FailureText() const;
  void SetControlsEnabled(bool enabled);
  void AddLogLine(const QString& text);
  void ReplaceLastLogLine(const QString& text);
  void AppendToLastLogLine(const QString& text);
  void WriteSettings();

  LinkManager* link_;
  SourceProvider source_;
  std::function<float()> firmware_;
  // A compiled-program file's contents, while the dialog shows it.
  kvl::ProgramImage fileImage_;
  kvl::PositionBlock filePositions_;
  // The positions that follow the program, copied when the transfer starts.
  kvl::PositionBlock positions_;
  std::uint8_t positionBank_ = 0;
  int positionCount_ = 0;
  devlink::TransferDriver* driver_;
  int progress_ = 0;
  QColor textColour_;
  bool closeAfterProg_ = false;

  QTextEdit* RichEdit_Info;
  QProgressBar* Progress_Upload;
  QCheckBox* Cb_SendProgram;
  QCheckBox* Cb_SendPos;
  QPushButton* Btn_Upload;
  QPushButton* Btn_Abort;
  QPushButton* Btn_Close;
  QTimer* TimerStartPosUpload;
  QTimer* TimerAutoClose;
  QTimer* TimerDisplay;
};
