#pragma once
// The register picker: names a register, variable or user-memory register
// for a value box of an insertion dialog, without typing it.

#include <QDialog>
#include <QStringList>

class OperandSelector;

class TTHelp_SelectRegister : public QDialog {
  Q_OBJECT

 public:
  explicit TTHelp_SelectRegister(QWidget* parent = nullptr);

  // The variables offered after the 49 registers the next time it is shown.
  void SetVariables(const QStringList& variables) { variables_ = variables; }
  // The operand built by the last "Wstaw"; kept between uses. Read it after
  // the dialog ended with OK.
  const QString& Result() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Btn_OKClick();

  OperandSelector* operand_;
  QStringList variables_;
  QString result_;
};
