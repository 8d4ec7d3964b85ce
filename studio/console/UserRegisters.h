#pragma once
// The console page "Rejestry użytkownika": 15 rows, each watching one user
// register chosen by address and type, showing its value as the controller
// reports it and writing a new one; and the buttons that read, save or reset
// the retentive registers 1000..1999.
//
// The page does not poll by itself: while it is the console's active page the
// poll cycle asks for the addresses it gives and hands it the reply. A row
// shows only a value that was polled for its present address.

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "Codes.h"
#include "Layouts.h"

class IniFile;
class LinkManager;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class UserRegisterPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRows = static_cast<int>(devlink::kPolledRegisterCount);

  explicit UserRegisterPage(QWidget* parent = nullptr);

  // Until a link is given, the buttons send nothing.
  void Attach(LinkManager* link) { link_ = link; }

  // The addresses of the next 0x0E request, row by row. A row whose address
  // box holds no register address asks for 0, and its reply is not shown.
  devlink::RegisterAddresses PollAddresses();
  // Reply 0x0E: each row's four bytes read by the row's type.
  void ShowValues(std::span<const std::uint8_t> reply, int decimalPlaces);
  // No current values (link down): the value boxes show "----" on grey.
  void ShowNoValues();

  // Section UserRegister of config.ini: name, address text and type of each row.
  void LoadSettings(const IniFile& ini);
  void SaveSettings(IniFile& ini) const;

  // Handlers: a row's "<- Ustaw" (row 0..14), and the retentive buttons.
  void SetUserRegValClick(int row);
  void RetentiveClick(std::uint16_t operation);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Row {
    QLineEdit* name;
    QLineEdit* address;
    QComboBox* type;
    QLineEdit* actual;
    QLineEdit* newValue;
    QPushButton* set;
  };

  void RetranslateUi();
  devlink::UserRegType TypeOf(int row) const;
  // The row's address when its text is a register address (0..1999).
  std::optional<std::uint16_t> AddressOf(int row) const;

  LinkManager* link_ = nullptr;
  std::array<Row, kRows> rows_{};
  // The address each row's value was last asked for; none when the row's
  // address box held no register address then.
  std::array<std::optional<std::uint16_t>, kRows> polled_{};
  bool showingNoValues_ = false;

  QLabel* heading_;
  std::array<QLabel*, 5> columnCaptions_{};
  QGroupBox* retentiveGroup_;
  QLabel* retentiveNote_;
  QPushButton* Btn_UserRegRetentRead;
  QPushButton* Btn_UserRegRetentSave;
  QPushButton* Btn_UserRegRetentReset;
};
