#pragma once
// "Numer rejestru": the index of an indexed register added to the watch list.
// The choice stays from one use to the next.

#include <QDialog>

class QComboBox;

class TFGetVal : public QDialog {
  Q_OBJECT

 public:
  explicit TFGetVal(QWidget* parent = nullptr);
  // The chosen number as its text, however the dialog was closed.
  QString Value() const;

 private:
  QComboBox* Cb_RegIndex;
};
