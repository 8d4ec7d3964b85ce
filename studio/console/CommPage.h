#pragma once
// The page "Komunikacja": the controller's slave address and its three
// serial ports, shown from the communication block and built back into it
// when the settings are written.

#include <QWidget>

#include "ParamBlocks.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class CommPage : public QWidget {
  Q_OBJECT

 public:
  explicit CommPage(QWidget* parent = nullptr);

  // FillCommPage: the lists from a block as the controller sent it.
  void FillCommPage(const devlink::CommBlock& block);
  void Show(const params::CommSettings& settings);
  params::CommSettings Settings() const;
  devlink::CommBlock BuildCommBlock() const { return params::BuildCommBlock(Settings()); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  QLabel* addressLabel_;
  QComboBox* ComboBox_SlaveID;
  QGroupBox* com0_;
  QGroupBox* com1_;
  QGroupBox* com2_;
  QComboBox* Cb_COM0_Baud;
  QComboBox* Cb_COM0_Parity;
  QComboBox* Cb_COM1_Baud;
  QComboBox* Cb_COM1_Parity;
  QComboBox* Cb_COM2_Baud;
  QComboBox* Cb_COM2_Parity;
  QCheckBox* Cb_COM2_Mode;
  QComboBox* Cb_COM2_Timout;
  QComboBox* Cb_COM2_Retry;
  QList<QLabel*> baudLabels_, parityLabels_, stopLabels_;
  QLabel* timeoutLabel_;
  QLabel* retryLabel_;
};
