#pragma once
// The connection dialog's controls, found by object name as a user finds
// them on the screen.

#include <QAbstractButton>
#include <QLineEdit>

#include "Communication.h"

class FormView {
 public:
  // `form` may still be under construction; it is looked at only later.
  explicit FormView(TFormCom& form) : form_(form) {}

  template <typename T>
  T* W(const char* name) const {
    T* w = form_.findChild<T*>(name);
    if (!w) qFatal("no control %s", name);
    return w;
  }
  QString Status() const { return W<QLineEdit>("Edit_ConnectStatus")->text(); }
  void Click(const char* button) const { W<QAbstractButton>(button)->click(); }

 private:
  TFormCom& form_;
};
