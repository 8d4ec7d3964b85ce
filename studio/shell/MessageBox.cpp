/*
 * Sends every message box through Run, which passes the Request to an installed hook or else shows
 * a modal QMessageBox. The request's flags choose the buttons. Show, AskOkCancel and AskYesNo only
 * fill a Request. The result is true only for Yes or OK.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace msgbox {
namespace {

Hook g_hook;

bool Run(QWidget* parent, const Request& r) {
  // With a hook installed no box is shown at all, not even for Show, whose result is dropped.
  if (g_hook) return g_hook(r);
  // Kind::Error, and any kind not matched above, gets the critical icon.
  const QMessageBox::Icon icon = r.kind == Kind::Information ? QMessageBox::Information
                                 : r.kind == Kind::Warning   ? QMessageBox::Warning
                                                             : QMessageBox::Critical;
  // yesNo is tested first, so a request with both flags set asks Yes / No.
  if (r.yesNo) {
    QMessageBox box(icon, r.caption, r.text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QObject::tr("Tak"));
    box.button(QMessageBox::No)->setText(QObject::tr("Nie"));
    return box.exec() == QMessageBox::Yes;
  }
  QMessageBox box(icon, r.caption, r.text,
                  r.okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
  if (r.okCancel) box.button(QMessageBox::Cancel)->setText(QObject::tr("Anuluj"));
  // Cancel, or any answer other than OK, gives false.
  return box.exec() == QMessageBox::Ok;
}

}  // namespace

void Show(QWidget* parent, Kind kind, const QString& caption, const QString& text) {
  Run(parent, {kind, caption, text, false});
}

bool AskOkCancel(QWidget* parent, Kind kind, const QString& caption, const QString& text) {
  return Run(parent, {kind, caption, text, true});
}

bool AskYesNo(QWidget* parent, Kind kind, const QString& caption, const QString& text) {
  // okCancel is false here and yesNo is true.
  return Run(parent, {kind, caption, text, false, true});
}

void SetHook(Hook hook) { g_hook = std::move(hook); }

}  // namespace msgbox
