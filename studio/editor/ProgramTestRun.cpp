/*
 * Runs the qtr316sim simulator with --test on the tests file beside the saved program and streams
 * its output into the console through console_, coloured by each line's prefix. Start acts as a
 * toggle: while a run is going it stops it; otherwise it checks in order that the program is
 * saved, has no unsaved changes, has a tests file, that the simulator can be executed, and that a
 * fresh compile left a matching .kvc file on disk. process_ stays set from Start until Done clears
 * it. Done ends every run with a summary line and Finished(exitCode).
 */
#include "ProgramTestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "ProgramEditor.h"
#include "ProjectFiles.h"

namespace {

// qtr316sim's exit codes of --test.
constexpr int kAllPassed = 0, kSomeFailed = 5;

}  // namespace

// Parented to the editor, so it is destroyed with it; console_ receives each line with its tone.
ProgramTestRun::ProgramTestRun(TFDavOruz* editor, ConsoleLine console)
    : QObject(editor), editor_(editor), console_(std::move(console)) {}

ProgramTestRun::~ProgramTestRun() {
  // The editor is going away: the run ends with it, and reports nothing.
  if (process_) {
    // Disconnecting first keeps the finished() caused by kill from reaching Done during
    // destruction; the wait is bounded at one second.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
  }
}

QString ProgramTestRun::SimulatorPath() const {
  // A set simulatorPath_ wins; otherwise the simulator is looked for in the application's own
  // folder, with .exe on Windows.
  if (!simulatorPath_.isEmpty()) return simulatorPath_;
#ifdef Q_OS_WIN
  const QString name = "qtr316sim.exe";
#else
  const QString name = "qtr316sim";
#endif
  return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void ProgramTestRun::Start() {
  if (process_) {
    Stop();
    return;
  }
  // A program never saved has no path, and so no tests beside it.
  const QString program = editor_->ProgramPath().value_or(QString());
  if (program.isEmpty() || !QFileInfo(program).isFile()) {
    console_(tr("Testy: zapisz najpierw program. Testy programu NAZWA.prg leżą obok niego w pliku NAZWA.tests."),
             Tone::Failed);
    return;
  }
  // The simulator reads the file on disk, so unsaved edits would not be tested.
  if (editor_->Modified()) {
    console_(tr("Testy: program ma niezapisane zmiany. Zapisz go (Ctrl+S), bo testy uruchamiają program zapisany "
                "w pliku."),
             Tone::Failed);
    return;
  }
  const std::string programPath = program.toLocal8Bit().toStdString();
  const auto testsPath = kvl::SiblingPath(programPath, kvl::kTestsExtension);
  const auto kvcPath = kvl::SiblingPath(programPath, "kvc");
  const QString tests = testsPath ? QString::fromLocal8Bit(testsPath->c_str()) : QString();
  if (tests.isEmpty() || !QFileInfo(tests).isFile()) {
    // With no tests path, the message names the program's path plus ".tests".
    console_(tr("Testy: brak pliku testów %1. Zapisz w nim testy programu (opis pliku: qtr316sim --help).")
                 .arg(QDir::toNativeSeparators(tests.isEmpty() ? program + ".tests" : tests)),
             Tone::Failed);
    return;
  }
  const QString simulator = SimulatorPath();
  if (!QFileInfo(simulator).isExecutable()) {
    console_(tr("Testy: nie znaleziono programu qtr316sim (%1), który je uruchamia. Zainstaluj go obok QT316.")
                 .arg(QDir::toNativeSeparators(simulator)),
             Tone::Failed);
    return;
  }

  // The tests run the compiled file beside the program: compiled now, and
  // only when that file is what was just compiled, never a stale one.
  if (!editor_->Compile()) {
    console_(tr("Testy nie ruszyły: popraw błędy kompilacji."), Tone::Failed);
    return;
  }
  const auto bytes = kvcPath ? kvl::ReadFileBytes(*kvcPath) : std::nullopt;
  const kvl::CompiledProgram compiled = kvl::DecodeCompiledProgram(bytes.value_or(std::string()));
  const kvl::ProgramImage& image = editor_->Compiler().Image();
  // A missing file, one that does not decode with status Ok, or one whose CRC or count differs
  // from the image just compiled stops the run.
  if (!bytes || compiled.status != kvl::CompiledFileStatus::Ok || compiled.image.crc != image.crc ||
      compiled.image.count != image.count) {
    console_(tr("Testy nie ruszyły: plik skompilowanego programu %1 nie został zapisany. Sprawdź, czy folder "
                "programu jest zapisywalny.")
                 .arg(QDir::toNativeSeparators(QString::fromLocal8Bit(kvcPath.value_or("").c_str()))),
             Tone::Failed);
    return;
  }

  console_(tr("Testy: %1 (ponowne „Testuj program” je przerywa)").arg(QDir::toNativeSeparators(tests)), Tone::Plain);
  // Fresh state for each run: a leftover stop flag would report this run as interrupted, and
  // leftover bytes would prefix its first line.
  stopped_ = false;
  pending_.clear();
  // process_ stays set until Done clears it, which is how Start tells a running test from a new
  // one.
  process_ = new QProcess(this);
  process_->setWorkingDirectory(QFileInfo(program).absolutePath());
  connect(process_, &QProcess::readyReadStandardOutput, this, &ProgramTestRun::ReadOutput);
  connect(process_, &QProcess::finished, this,
          [this](int code, QProcess::ExitStatus status) { Done(code, status == QProcess::CrashExit); });
  // Only a failed start is reported here; other errors are left to finished().
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Done(-1, true);
  });
  process_->start(simulator, {"--test", tests});
}

// Called only by Start while process_ is set. stopped_ is raised before the kill, so Done reports
// an interrupted run rather than a crash.
void ProgramTestRun::Stop() {
  stopped_ = true;
  process_->kill();  // finished() follows and reports the stop
}

// Output is buffered in pending_ and split at newlines; a line still missing its newline waits for
// more output or for Done. Lines starting with PASS count as passed, and those starting with FAIL
// or a space as failed, so an indented detail under a failure is shown as failed.
void ProgramTestRun::ReadOutput() {
  pending_ += process_->readAllStandardOutput();
  for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
    const QString line = QString::fromLocal8Bit(pending_.left(end));
    pending_.remove(0, end + 1);
    const bool failed = line.startsWith("FAIL") || line.startsWith(' ');
    console_(line, line.startsWith("PASS") ? Tone::Passed : failed ? Tone::Failed : Tone::Plain);
  }
}

// The guard turns a repeated call into nothing. Remaining stdout is flushed, a last line without
// newline is shown plain, and each stderr line is shown as failed.
void ProgramTestRun::Done(int exitCode, bool crashed) {
  if (!process_) return;
  ReadOutput();
  if (!pending_.isEmpty()) console_(QString::fromLocal8Bit(pending_), Tone::Plain);
  for (const QByteArray& line : process_->readAllStandardError().split('\n'))
    if (!line.isEmpty()) console_(QString::fromLocal8Bit(line), Tone::Failed);
  // Read before the process is released; deleteLater is used because Done runs from the process's
  // own signals.
  const QString error = process_->errorString();
  process_->deleteLater();
  process_ = nullptr;

  // A stop or a crash reports -1 through Finished; other codes pass through as the simulator gave
  // them, any code but 0 and 5 meaning the tests could not run.
  if (stopped_) {
    console_(tr("Testy przerwane: wynik nieznany."), Tone::Failed);
    exitCode = -1;
  } else if (crashed) {
    console_(tr("Testy: qtr316sim nie zakończył pracy poprawnie (%1): wynik nieznany.").arg(error), Tone::Failed);
    exitCode = -1;
  } else if (exitCode == kAllPassed) {
    console_(tr("Wszystkie testy przeszły."), Tone::Passed);
  } else if (exitCode == kSomeFailed) {
    console_(tr("Testy nie przeszły: szczegóły powyżej."), Tone::Failed);
  } else {
    console_(tr("Testy nie ruszyły: plik testów lub program w nim nie nadaje się do uruchomienia (powód powyżej)."),
             Tone::Failed);
  }
  emit Finished(exitCode);
}
