#pragma once
// "O programie": the program's name, version and purpose.

#include <QDialog>
#include <QLabel>

class QPushButton;
class QTextEdit;

// A label that opens its text as a web address when clicked and lights up
// while the mouse is over it.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

 signals:
  void Activated(const QString& address);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;  // Label_WWWMouseUp
  void enterEvent(QEnterEvent* event) override;         // Label_WWWMouseEnter
  void leaveEvent(QEvent* event) override;              // Label_WWWMouseLeave
};

class TFInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TFInfo(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormShow();
  void RetranslateUi();

  QTextEdit* Info;
  QLabel* Image1;
  QLabel* siteLabel_;
  LinkLabel* Label_WWW;
  QPushButton* BitBtn1;
};
