#pragma once
// "Edycja nazwy osi": the user's own name for an axis, at most 8 characters.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFEditName : public QDialog {
  Q_OBJECT

 public:
  explicit TFEditName(QWidget* parent = nullptr);

  // Set by the caller before showing: "Własna nazwa dla napędu M" + axis.
  void SetCaptionText(const QString& text);
  // True when the dialog was closed with OK.
  bool Confirmed() const { return confirmed_; }
  // The name as confirmed; the box keeps it for the next use.
  QString Name() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BtnCloseClick();
  void RetranslateUi();

  bool confirmed_ = false;
  QLabel* Label_CaptionName;
  QLineEdit* Edit_Name;
  QPushButton* BtnClose;
};
