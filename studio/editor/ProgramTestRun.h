#pragma once
// "Testuj program": the editor's program compiled and its test file (beside
// it, NAME.tests for NAME.prg) run by the virtual controller headless, in a
// separate process so the editor never waits for it; its report lands in
// the editor's console line by line.

#include <QObject>
#include <QString>
#include <functional>

class QProcess;
class TFDavOruz;

class ProgramTestRun : public QObject {
  Q_OBJECT

 public:
  enum class Tone { Plain, Passed, Failed };
  using ConsoleLine = std::function<void(const QString& text, Tone tone)>;

  ProgramTestRun(TFDavOruz* editor, ConsoleLine console);
  ~ProgramTestRun() override;

  // Where qtr316sim is looked for: beside the running executable unless set.
  void SetSimulatorPath(const QString& path) { simulatorPath_ = path; }
  QString SimulatorPath() const;
  bool Running() const { return process_ != nullptr; }

  // The menu item: starts the tests, or stops the ones running.
  void Start();

 signals:
  // The run ended: 0 every test passed, 5 one failed, other codes for a
  // test file or program that could not be used; -1 stopped or crashed.
  void Finished(int exitCode);

 private:
  void ReadOutput();
  void Done(int exitCode, bool crashed);
  void Stop();

  TFDavOruz* editor_;
  ConsoleLine console_;
  QString simulatorPath_;
  QProcess* process_ = nullptr;
  QByteArray pending_;  // output up to an unfinished line
  bool stopped_ = false;
};
