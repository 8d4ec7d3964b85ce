#pragma once
// The connection dialog's controls, found by object name as a user finds
// them on the screen.

#include <QAbstractButton>
#include <QLineEdit>

#include "ConnectionDialog.h"
#include "TestSupport.h"

class FormView {
 public:
  // `form` may still be under construction; it is looked at only later.
  explicit FormView(TFormCom& form) : form_(form) {}

  template <typename T>
  T* W(const char* name) const {
    return testsupport::Find<T>(&form_, name);
  }
  QString Status() const { return W<QLineEdit>("Edit_ConnectStatus")->text(); }
  void Click(const char* button) const { W<QAbstractButton>(button)->click(); }

 private:
  TFormCom& form_;
};
