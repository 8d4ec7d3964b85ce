// The editor's project files: New with its template, Open, Save and Save as,
// the position file beside the program, and kvc_config.ini.

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QGroupBox>
#include <QTextEdit>

#include "AppPaths.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "FileNames.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "PositionPanel.h"
#include "ProjectFiles.h"
#include "TextCodec.h"
#include "ValueEntry.h"

namespace {

// Section of kvc_config.ini that holds all of the editor's settings.
const char kOptions[] = "Options";

// Drops the last three characters but keeps the dot: "robot.prg" gives "robot.", to which "csv" or
// "cfg" is appended for the files beside the program.
QString Base(const QString& path) { return path.left(path.size() - 3); }

// Paths for the file functions are given in the local 8-bit encoding.
std::string Local(const QString& path) { return path.toLocal8Bit().toStdString(); }

}  // namespace

// The position panel's table when the panel exists, otherwise the editor's own table.
const kvl::PositionTable& TFDavOruz::PositionRows() { return positions_ ? positions_->Table() : ownPositions_; }

// Returns the chosen path, or an empty string when the dialog is cancelled; a set fileDialogHook_
// answers in place of the dialog. The dialog opens in the current program's folder.
QString TFDavOruz::ChooseProgramPath(bool save) {
  const QString title = save ? tr("Zapisz program") : tr("Otwórz plik programu");
  if (fileDialogHook_) return fileDialogHook_(title);
  QFileDialog dialog(this, title);
  dialog.setNameFilter(tr("QTR316 program ruchu (KVC) (*.prg)"));
  if (programPath_) dialog.setDirectory(QFileInfo(*programPath_).path());
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("prg");
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

QString TFDavOruz::AskProgramPath(bool save) {
  const QString path = ChooseProgramPath(save);
  // The files beside the program are named from its last three characters:
  // a name typed without ".prg" would give "csv" and "cfg" files of no name.
  return save ? WithDefaultSuffix(path, "prg") : path;
}

void TFDavOruz::OpenClick() {
  // Cancelling the save question or the dialog leaves the current program open.
  if (!AskToSaveChanges()) return;
  const QString path = AskProgramPath(false);
  if (!path.isEmpty()) OpenPath(path);
}

// Returns true when the current documents may be replaced: nothing changed, or the user declined
// to save. A yes always asks for a path through SaveAs, even when the program already has one.
bool TFDavOruz::AskToSaveChanges() {
  if (!Modified()) return true;
  if (!msgbox::AskYesNo(this, msgbox::Kind::Warning, tr("Program"),
                        tr("Wkryto zmiany w aktualnym programie, zapisać?")))
    return true;
  SaveAs();
  // A save that was cancelled or failed keeps the documents: the changes
  // would otherwise go without a word.
  return !Modified();
}

// "C:/p/robot.prg" gives "robot." through Base and fileName, then chop removes the dot, leaving
// "robot" in the title.
void TFDavOruz::UpdateCaption(const QString& path) {
  QString name = QFileInfo(Base(path)).fileName();
  name.chop(1);
  setWindowTitle("DAVOruz" + QString("  Program: ") + name);
}

// Writes the view's lines joined with CR LF; on failure, error receives the reason from
// WriteFileBytes, and otherwise it is left untouched.
bool TFDavOruz::SaveDocument(EditView* view, const QString& path, QString& error) {
  std::string why;
  if (kvl::WriteFileBytes(Local(path), kvl::JoinLinesCrLf(view->Lines()), &why)) return true;
  error = QString::fromLocal8Bit(why.c_str());
  return false;
}

// Replaces the view's lines with the file's, with loading_ true only while they are set. Emptying
// the undo buffer keeps undo from going back to the text shown before the load. A file that cannot
// be read leaves the view unchanged.
bool TFDavOruz::LoadDocument(EditView* view, const QString& path) {
  const auto bytes = kvl::ReadFileBytes(Local(path));
  if (!bytes) return false;
  loading_ = true;
  view->SetLines(kvl::SplitLines(*bytes));
  view->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  loading_ = false;
  return true;
}

// Replaces both documents with a template: a dated comment and a hint, then 32 empty lines, and
// two comment lines in Definitions. The text is converted to Windows-1250, the encoding of the
// views' lines and files.
void TFDavOruz::New() {
  if (!AskToSaveChanges()) return;
  const QDate today = QDate::currentDate();
  // Day and month are written without zero padding, in day-month-year order.
  std::vector<std::string> program = {
      kvl::Utf8ToCp1250(tr("// Data: ").toStdString() + std::to_string(today.day()) + "-" +
                        std::to_string(today.month()) + "-" + std::to_string(today.year())),
      kvl::Utf8ToCp1250(tr("// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy.").toStdString())};
  program.resize(program.size() + 32);
  const std::vector<std::string> definitions = {
      kvl::Utf8ToCp1250(tr("// Dodaj definicje wejść/wyjść, zmiennych itd. ").toStdString()),
      kvl::Utf8ToCp1250(tr("// np  #IN1 CZUJNIK_A ").toStdString())};
  loading_ = true;
  LMDEditView1->SetLines(program);
  LMDEditView2->SetLines(definitions);
  for (EditView* v : {LMDEditView1, LMDEditView2}) v->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  loading_ = false;
  // Without a path, WriteSettings stores "0" as the last program, which ReadSettings reads back as
  // no program.
  programPath_.reset();
  noPathEntry_ = "0";
}

// Loads the program, then the definitions file, the position table and, optionally, the controller
// settings beside it. Only an unreadable program fails the open; missing side files give warnings
// and the open still returns true.
bool TFDavOruz::OpenPath(const QString& path) {
  if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) return false;
  if (!LoadDocument(LMDEditView1, path)) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Plik programu"),
                 tr("Nie można odczytać pliku %1. Sprawdź, czy plik istnieje i czy masz prawo go czytać.").arg(path));
    return false;
  }
  const QString defs = QString::fromStdString(kvl::DefinitionsPath(path.toStdString()));
  if (QFileInfo(defs).isFile()) LoadDocument(LMDEditView2, defs);
  programPath_ = path;
  modified_ = false;
  // Drops the previous program's compilation, so nothing compiled from it is used for this one.
  compiler_.ClearCompiled();

  const QString base = Base(path);
  if (QFileInfo(base + "csv").isFile()) {
    if (positions_) positions_->LoadFile(base + "csv");
  } else {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Tablica pozycji"), tr("Nie znaleziono pliku pozycji"));
  }
  // The user was asked about the table's changes before this program came.
  if (positions_) positions_->SetModified(false);
  // readSettingsFile_ is optional; without it the cfg file is not looked for.
  if (readSettingsFile_) {
    if (QFileInfo(base + "cfg").isFile()) {
      if (msgbox::AskOkCancel(this, msgbox::Kind::Information, tr("Konfiguracja"),
                              tr("Wczytać ustawienia dla sterownika?"))) {
        QString error;
        if (!readSettingsFile_(base + "cfg", error))
          msgbox::Show(this, msgbox::Kind::Warning, tr("Konfiguracja sterownika"), error);
      }
    } else {
      msgbox::Show(this, msgbox::Kind::Warning, tr("Konfiguracja sterownika"),
                   tr("Nie znaleziono pliku konfiguracji sterownika"));
    }
  }
  SetStatusMessage(tr("Otwarto program z ") + path, palette().color(QPalette::Button), -1);
  UpdateCaption(path);
  return true;
}

// Lists the lines holding characters that Windows-1250 cannot encode and asks whether to save
// anyway. Returns true when there are none or the user says yes; otherwise it sets a status
// message and returns false.
bool TFDavOruz::ConfirmUnsavableCharacters() {
  constexpr int kListed = 10;
  QStringList lines;
  int count = 0;
  for (const auto& [view, document] : {std::pair{LMDEditView1, tr("Program")}, std::pair{LMDEditView2, tr("Definicje")}}) {
    // A whole-text check first, so a document without such characters costs one pass instead of
    // one per line.
    if (kvl::CharsOutsideCp1250(view->text().toStdString()).empty()) continue;
    for (int l = 0; l < view->lines(); ++l) {
      const std::vector<std::string> chars = kvl::CharsOutsideCp1250(view->text(l).toStdString());
      if (chars.empty()) continue;
      // Every such line is counted but only the first ten are listed: 13 lines give ten entries
      // and a note about 3 more.
      if (++count > kListed) continue;
      QStringList shown;
      for (const std::string& c : chars) shown << QString::fromStdString(c);
      lines << tr("%1, linia %2: %3").arg(document).arg(l + 1).arg(shown.join(" "));
    }
  }
  if (count == 0) return true;
  if (count > kListed) lines << tr("… i %1 innych linii").arg(count - kListed);
  if (msgbox::AskYesNo(this, msgbox::Kind::Warning, tr("Zapis programu"),
                       tr("Tych znaków nie da się zapisać w pliku programu (Windows-1250); w pliku zamiast nich "
                          "będzie „?”:") +
                           "\n" + lines.join("\n") + "\n" +
                           tr("Zapisać mimo to? Wybierz „Nie”, aby najpierw je poprawić.")))
    return true;
  SetStatusMessage(tr("Nie zapisano programu: popraw znaki, których nie da się zapisać, i zapisz ponownie."),
                   ToQColor(colors::kError), -1);
  return false;
}

// Saves the program and its definitions; only their failure fails the save, and it then keeps
// programPath_ and the modified state. The position table and the controller settings are written
// beside the program afterwards, each reporting its own failure while the save still returns true.
bool TFDavOruz::SaveToPath(const QString& path) {
  if (path.isEmpty()) return false;
  if (!ConfirmUnsavableCharacters()) return false;
  QString error;
  const QString defs = QString::fromStdString(kvl::DefinitionsPath(path.toStdString()));
  // The definitions are not written when the program write fails, so error then holds the
  // program's reason.
  if (!SaveDocument(LMDEditView1, path, error) || !SaveDocument(LMDEditView2, defs, error)) {
    SetStatusMessage(tr("Nie zapisano programu w ") + path, ToQColor(colors::kError), -1);
    msgbox::Show(this, msgbox::Kind::Error, tr("Zapis programu"),
                 tr("Nie zapisano programu w %1 (%2). Zmiany są nadal tylko w edytorze: sprawdź, czy folder "
                    "istnieje i można w nim zapisywać oraz czy na dysku jest miejsce, i zapisz ponownie.")
                     .arg(path, error));
    return false;
  }
  programPath_ = path;
  SetStatusMessage(tr("Zapisano program w ") + path, palette().color(QPalette::Button), -1);
  modified_ = false;
  const QString base = Base(path);
  if (positions_) {
    if (positions_->SaveFile(base + "csv", error))
      positions_->SetModified(false);
    else
      msgbox::Show(this, msgbox::Kind::Error, tr("Tablica pozycji"),
                   tr("Nie zapisano tablicy pozycji w %1: %2. Popraw to i zapisz program ponownie.")
                       .arg(base + "csv", error));
  }
  // Replaces the earlier status with the shorter saved message.
  SetStatusMessage(tr("Zapisano do: ") + path, palette().color(QPalette::Button), -1);
  if (writeSettingsFile_) {
    // Without settingsHeld_, the settings are written unconditionally.
    if (settingsHeld_ && !settingsHeld_()) {
      // Nothing to write is no failure of the save: the program is on disk.
      SetStatusMessage(tr("Zapisano do: %1 (bez pliku %2: w konsoli nie ma jeszcze ustawień sterownika - odczytaj "
                          "je lub wczytaj z pliku)")
                           .arg(path, QFileInfo(base + "cfg").fileName()),
                       palette().color(QPalette::Button), -1);
    } else if (!writeSettingsFile_(base + "cfg", error)) {
      msgbox::Show(this, msgbox::Kind::Error, tr("Konfiguracja sterownika"), error);
    }
  }
  UpdateCaption(path);
  return true;
}

// Saves in place when the current path is an existing file; a path whose file is gone asks for a
// new one, as an unsaved program does.
void TFDavOruz::Save() {
  if (programPath_ && QFileInfo(*programPath_).isFile()) {
    SaveToPath(*programPath_);
    return;
  }
  const QString path = AskProgramPath(true);
  if (!path.isEmpty()) SaveToPath(path);
}

// Always asks for a path, even when the program already has one.
void TFDavOruz::SaveAs() {
  const QString path = AskProgramPath(true);
  if (!path.isEmpty()) SaveToPath(path);
}

void TFDavOruz::LoadPositionsMenu() {
  // Does nothing without a position panel; the file comes from the hook or a dialog.
  if (!positions_) return;
  QString path;
  if (fileDialogHook_) {
    path = fileDialogHook_(tr("Otwórz plik programu"));
  } else {
    path = QFileDialog::getOpenFileName(this, tr("Otwórz plik programu"), QString(),
                                        tr("Plik pozycji (format CSV) (*.csv)"));
  }
  if (!path.isEmpty()) positions_->LoadFile(path);
}

void TFDavOruz::SavePositionsMenu() {
  if (!positions_) return;
  QString path;
  if (fileDialogHook_) {
    path = fileDialogHook_(tr("Zapisz pozycje "));
  } else {
    QFileDialog dialog(this, tr("Zapisz pozycje "));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Plik pozycji  (format CSV) (*.csv)"));
    dialog.setDefaultSuffix("csv");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  // Applied to hook results too, so a name typed without an extension still gets ".csv"; a path
  // that is empty here means nothing is saved.
  path = WithDefaultSuffix(path, "csv");
  QString error;
  if (!path.isEmpty() && !positions_->SaveFile(path, error))
    msgbox::Show(this, msgbox::Kind::Error, tr("Tablica pozycji"),
                 tr("Nie zapisano tablicy pozycji w %1: %2. Popraw to i zapisz ponownie.").arg(path, error));
}

// Restores window size and state, console height and the last program's path from kvc_config.ini,
// using defaults for missing keys. The window is never smaller than 400 by 300.
void TFDavOruz::ReadSettings() {
  const IniFile ini(apppaths::ConfigFile("kvc_config.ini").toStdString());
  const int width = static_cast<int>(ini.ReadInteger(kOptions, "WindowWidth", 1024));
  const int height = static_cast<int>(ini.ReadInteger(kOptions, "WindowHeight", 787));
  resize(std::max(width, 400), std::max(height, 300));
  // A window stored minimised opens normal.
  if (ini.ReadInteger(kOptions, "WindowMaximize", 0) == 2) setWindowState(Qt::WindowMaximized);
  // A stored height too low for the console's buttons (a hidden console's
  // strip, or an edited file) is raised to show them all.
  consoleHeight_ =
      std::clamp(static_cast<int>(ini.ReadInteger(kOptions, "ConsoleHeight", 150)), ConsoleShownMinimum(), 250);
  // Splits by the stored height, not the window's current one, and keeps the editor at 100 pixels
  // or more: height 787 with console 150 gives the editor 637.
  Splitter_Console->setSizes({std::max(height - consoleHeight_, 100), consoleHeight_});
  // "0" (or nothing) there means no program.
  const QString stored = QString::fromStdString(ini.ReadString(kOptions, "LastProgramPath", " "));
  // The default " " trims to empty, so a missing key means no program; noPathEntry_ keeps the
  // exact stored text, so WriteSettings writes it back unchanged.
  if (stored.trimmed().isEmpty() || stored == "0") {
    programPath_.reset();
    noPathEntry_ = stored;
  } else {
    programPath_ = stored;
  }
}

// Stores what ReadSettings reads back: 2 marks a maximised window, and LastProgramPath falls back
// to noPathEntry_ when there is no program. A failed write of the ini file only warns.
void TFDavOruz::WriteSettings() {
  IniFile ini(apppaths::ConfigFile("kvc_config.ini").toStdString());
  ini.WriteInteger(kOptions, "WindowWidth", width());
  ini.WriteInteger(kOptions, "WindowHeight", height());
  ini.WriteInteger(kOptions, "WindowMaximize", isMaximized() ? 2 : 0);
  // A hidden console stores the height it had when shown.
  const bool hidden = !consoleShown_ && consoleHeightMemory_ > 0;
  // A remembered height of zero or less falls back to the panel's current height.
  ini.WriteInteger(kOptions, "ConsoleHeight", hidden ? consoleHeightMemory_ : Panel_Console->height());
  ini.WriteString(kOptions, "LastProgramPath", programPath_.value_or(noPathEntry_).toStdString());
  if (!ini.Save())
    msgbox::Show(this, msgbox::Kind::Warning, tr("Ustawienia edytora"),
                 tr("Nie zapisano ustawień edytora w %1. Sprawdź, czy folder jest zapisywalny.")
                     .arg(QString::fromStdString(ini.Path())));
}
