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
#include "Davoruz.h"
#include "EditView.h"
#include "LinkManager.h"
#include "Main.h"
#include "TestSupport.h"
#include "Uploadprogram.h"

namespace testsupport {

inline void SendProgram(Studio& studio, const std::vector<std::string>& lines) {
  TFDavOruz* editor = studio.Editor();
  editor->ProgramView()->SetLines(lines);
  QTRY_VERIFY_WITH_TIMEOUT(studio.Link()->LinkActive() && studio.Console()->LiveValuesFresh(), 10000);
  Find<QPushButton>(editor, "Bt_UploadProgram")->click();
  QVERIFY(editor->Compiler().IsCompiled());
  TFormUpload* upload = studio.Upload();
  QTRY_VERIFY(upload->isVisible());
  Find<QCheckBox>(upload, "Cb_SendProgram")->setChecked(true);
  Find<QCheckBox>(upload, "Cb_SendPos")->setChecked(false);
  Find<QPushButton>(upload, "Btn_Upload")->click();
  auto* log = Find<QTextEdit>(upload, "RichEdit_Info");
  QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("====== Programowanie zakonczone ======") ||
                               log->toPlainText().contains("Błąd"),
                           20000);
  QVERIFY2(log->toPlainText().contains("====== Programowanie zakonczone ======"), qPrintable(log->toPlainText()));
  upload->hide();
}

}  // namespace testsupport
