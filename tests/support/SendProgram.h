#pragma once
// Writes a program into the editor, compiles it and sends it into program
// bank 1 through the transfer dialog, as the user does ("Wyślij do
// sterownika", then "Wyślij" with the program alone). Needs QtTest and a
// studio whose link is up or coming up.

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <string>
#include <vector>

#include "Application.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "TestSupport.h"
#include "TransferDialog.h"

namespace testsupport {

// "Wyślij do sterownika" on what the editor holds, then "Wyślij" with the
// program and, when asked, the positions; waits for the transfer's end and
// leaves its log in `log`.
inline void UploadFromEditor(Studio& studio, bool withPositions, QString& log) {
  TFDavOruz* editor = studio.Editor();
  Find<QPushButton>(editor, "Bt_UploadProgram")->click();
  QVERIFY(editor->Compiler().IsCompiled());
  TFormUpload* upload = studio.Upload();
  QTRY_VERIFY(upload->isVisible());
  Find<QCheckBox>(upload, "Cb_SendProgram")->setChecked(true);
  Find<QCheckBox>(upload, "Cb_SendPos")->setChecked(withPositions);
  Find<QPushButton>(upload, "Btn_Upload")->click();
  auto* info = Find<QTextEdit>(upload, "RichEdit_Info");
  QTRY_VERIFY_WITH_TIMEOUT(info->toPlainText().contains("====== Programowanie zakonczone ======") ||
                               info->toPlainText().contains("Błąd"),
                           20000);
  log = info->toPlainText();
  QVERIFY2(log.contains("====== Programowanie zakonczone ======"), qPrintable(log));
}

inline void SendProgram(Studio& studio, const std::vector<std::string>& lines) {
  studio.Editor()->ProgramView()->SetLines(lines);
  QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->LinkActive() && studio.Console()->LiveValuesFresh(), 10000);
  QString log;
  UploadFromEditor(studio, false, log);
  if (QTest::currentTestFailed()) return;
  studio.Upload()->hide();
}

}  // namespace testsupport
