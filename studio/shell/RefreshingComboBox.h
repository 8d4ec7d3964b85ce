#pragma once
// A list box that brings its items up to date the moment it opens: the
// serial ports the system reports now, the names the watch grid holds now.

#include <QComboBox>
#include <functional>

class RefreshingComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> beforePopup;

  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};
