#pragma once
// Every message box of the studio goes through here, so that tests can see
// what the user would have been shown (and answer it) without a modal loop.

#include <QString>
#include <functional>

class QWidget;

namespace msgbox {

enum class Kind { Information, Warning, Error };

struct Request {
  Kind kind;
  QString caption;
  QString text;
  bool okCancel;  // asks OK / Cancel instead of showing OK alone
  bool yesNo = false;  // asks Yes / No
};

void Show(QWidget* parent, Kind kind, const QString& caption, const QString& text);
// True when the user chose OK.
bool AskOkCancel(QWidget* parent, Kind kind, const QString& caption, const QString& text);
// True when the user chose Yes.
bool AskYesNo(QWidget* parent, Kind kind, const QString& caption, const QString& text);

// With a hook installed no box is shown: the hook gets the request and its
// result is the answer to AskOkCancel and AskYesNo. Pass an empty function to remove it.
using Hook = std::function<bool(const Request&)>;
void SetHook(Hook hook);

}  // namespace msgbox
