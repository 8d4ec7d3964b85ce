#pragma once
// Carries out one qt316ctl command on the event loop and ends it with the
// command's exit code. Files are read (and programs compiled) before the
// port is opened, so a bad file sends nothing.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "ControllerSession.h"
#include "CtlOptions.h"
#include "PositionTable.h"
#include "ProgramImage.h"
#include "SettingsFile.h"

class QSocketNotifier;

namespace ctl {

class ProgressBar;

class CommandRunner : public QObject {
  Q_OBJECT

 public:
  explicit CommandRunner(Options options, QObject* parent = nullptr);
  ~CommandRunner() override;

  // Starts the command; the event loop ends with its exit code.
  void Run();

 private:
  void Finish(int code, const QString& error = {});
  void Say(const QString& text);
  void Print(const std::string& text);
  bool LoadSettingsFile();
  bool LoadProgram();
  void Connected();
  bool FirmwareOk();

  void Identify();
  void Status();
  void Backup();
  void Compare();
  void Restore();
  void Confirm();
  void WriteRestore();
  void Verify();
  void Upload();
  void UploadFinished();
  void Start();
  void Stop();
  void ReadRegister();
  void WriteRegister();

  Options o_;
  std::unique_ptr<ControllerSession> session_;
  std::unique_ptr<ProgressBar> progress_;
  std::optional<settingsfile::Settings> file_;
  std::optional<settingsfile::Settings> controller_;
  kvl::ProgramImage image_;
  kvl::PositionBlock positions_;
  QSocketNotifier* answer_ = nullptr;
  bool finished_ = false;
  // Said after a failure of the link: what it leaves behind.
  QString failureNote_;
};

}  // namespace ctl
