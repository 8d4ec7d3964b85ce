/*
 * Builds the user register page as a grid of rows plus a retentive memory group, checks addresses
 * and typed values before anything is sent, and shows polled values. PollAddresses records in
 * polled_ what each row asked for. ShowValues then shows a row's four reply bytes only while that
 * row's address still parses to that same value, so it has to follow the PollAddresses of the same
 * cycle. Row names, address texts and types are read from and written to config.ini.
 */
#include "UserRegisters.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cfloat>
#include <cmath>

#include "IniFile.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "controller/Memory.h"
#include "Requests.h"
#include "UserRegValues.h"
#include "ValueEntry.h"

using devlink::UserRegType;
using devlink::UserRegValue;

namespace {

constexpr const char* kSection = "UserRegister";
constexpr int kTypeCount = 4;
// The last address a value may start at: a DINT or REAL takes two words.
constexpr long kLastWord = controller::kUserRegisterCount - 1;

using userregs::Wide;

// The type is cast straight to an index into kNames, so the names follow the enum's order, which
// is also the order of the type combo's items.
QString TypeName(UserRegType t) {
  static const char* const kNames[] = {"WORD", "INT", "DINT", "REAL"};
  return kNames[static_cast<int>(t)];
}

std::optional<UserRegValue> ParseValue(UserRegType t, const QString& text) {
  return userregs::ParseValue(t, text.toStdString());
}

// The value as the current value box shows it; none when it is no number.
std::optional<QString> FormatValue(const UserRegValue& v, int decimalPlaces) {
  switch (v.type) {
    case UserRegType::Word: return QString::number(v.AsWord());
    case UserRegType::Int: return QString::number(v.AsInt());
    case UserRegType::Dint: return QString::number(v.AsDint());
    case UserRegType::Real:
      if (!std::isfinite(v.AsReal())) return std::nullopt;
      return QString::fromStdString(numfmt::FormatFixed(v.AsReal(), 6, decimalPlaces));
  }
  return std::nullopt;
}

// The object name lets the widget be found by name, and the name carries the row number, as in
// "Edit_AddrUserReg4".
QLineEdit* Edit(QWidget* parent, const QString& name, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

UserRegisterPage::UserRegisterPage(QWidget* parent) : QWidget(parent) {
  setObjectName("UserRegisterPage");
  heading_ = new QLabel(this);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  // There are five captions but six cells per row: the "<- Ustaw" button column has no caption.
  for (int c = 0; c < 5; ++c) {
    columnCaptions_[c] = new QLabel(this);
    grid->addWidget(columnCaptions_[c], 0, c);
  }
  for (int r = 0; r < kRows; ++r) {
    const QString n = QString::number(r + 1);
    Row& row = rows_[r];
    // Row r is numbered r + 1 in every object name. For example, row 3 becomes "Edit4",
    // "Edit_AddrUserReg4" and so on, and its default name is "Rejestr D".
    row.name = Edit(this, "Edit" + n, QString("Rejestr ") + QChar('A' + r));
    // Default addresses step by two (0, 2, 4, …), so a row switched to DINT or REAL does not
    // overlap the next row's register.
    row.address = Edit(this, "Edit_AddrUserReg" + n, QString::number(2 * r));
    InstallNumberKeyFilter(row.address);
    row.type = new QComboBox(this);
    row.type->setObjectName("Cb_Type_UserReg" + n);
    row.type->addItems({"WORD", "INT", "DINT", "REAL"});
    row.actual = Edit(this, "Edit_ActValUserReg" + n, "0");
    row.actual->setReadOnly(true);
    row.newValue = Edit(this, "Edit_NewValUserReg" + n, "0");
    InstallNumberKeyFilter(row.newValue);
    row.set = new QPushButton(this);
    // The button number is padded to two digits, so row 0 gets "Btn_SetValUserReg01", unlike the
    // unpadded numbers of the other widgets.
    row.set->setObjectName(QString("Btn_SetValUserReg%1").arg(r + 1, 2, 10, QChar('0')));
    connect(row.set, &QPushButton::clicked, this, [this, r] { SetUserRegValClick(r); });
    QWidget* const cells[] = {row.name, row.address, row.type, row.actual, row.newValue, row.set};
    for (int c = 0; c < 6; ++c) grid->addWidget(cells[c], r + 1, c);
  }
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 3);
  grid->setColumnStretch(4, 3);

  retentiveGroup_ = new QGroupBox(this);
  Btn_UserRegRetentRead = new QPushButton(retentiveGroup_);
  Btn_UserRegRetentRead->setObjectName("Btn_UserRegRetentRead");
  Btn_UserRegRetentSave = new QPushButton(retentiveGroup_);
  Btn_UserRegRetentSave->setObjectName("Btn_UserRegRetentSave");
  Btn_UserRegRetentReset = new QPushButton(retentiveGroup_);
  Btn_UserRegRetentReset->setObjectName("Btn_UserRegRetentReset");
  retentiveNote_ = new QLabel(retentiveGroup_);
  retentiveNote_->setWordWrap(true);
  auto* retentive = new QHBoxLayout(retentiveGroup_);
  retentive->addWidget(Btn_UserRegRetentRead);
  retentive->addWidget(Btn_UserRegRetentSave);
  retentive->addWidget(Btn_UserRegRetentReset);
  retentive->addWidget(retentiveNote_, 1);
  connect(Btn_UserRegRetentRead, &QPushButton::clicked, this, [this] { RetentiveClick(controller::MEM_READ); });
  connect(Btn_UserRegRetentSave, &QPushButton::clicked, this, [this] { RetentiveClick(controller::MEM_SAVE); });
  connect(Btn_UserRegRetentReset, &QPushButton::clicked, this, [this] { RetentiveClick(controller::MEM_RESET); });

  auto* page = new QVBoxLayout(this);
  page->addWidget(heading_);
  page->addLayout(grid);
  page->addWidget(retentiveGroup_);
  page->addStretch();
  // All visible texts are set in RetranslateUi, so a language change can set them again through
  // changeEvent.
  RetranslateUi();
}

void UserRegisterPage::RetranslateUi() {
  heading_->setText(tr(" Podgląd i edycja wybranych rejestrów pamięci użytkownika (0...1999)"));
  const QString captions[] = {tr("Nazwa własna"), tr("Adres (0...1999)"), tr("Typ"), tr("Aktualna wartość"),
                              tr("Nowa wartość")};
  for (int c = 0; c < 5; ++c) columnCaptions_[c]->setText(captions[c]);
  for (Row& row : rows_) row.set->setText(tr("<- Ustaw"));
  retentiveGroup_->setTitle(tr("Pamięć nieulotna (adresy 1000...1999)"));
  retentiveNote_->setText(tr("DINT i REAL zajmują dwa rejestry (adres n i n+1), więc najwyższy adres dla nich to 1998."));
  Btn_UserRegRetentRead->setText(tr("Odczytaj"));
  Btn_UserRegRetentSave->setText(tr("Zapisz"));
  Btn_UserRegRetentReset->setText(tr("Resetuj"));
}

void UserRegisterPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

UserRegType UserRegisterPage::TypeOf(int row) const {
  const int index = rows_[row].type->currentIndex();
  // An empty combo reports -1; that index, and any index past the four types, falls back to index
  // 0 (WORD).
  return static_cast<UserRegType>(index >= 0 && index < kTypeCount ? index : 0);
}

std::optional<std::uint16_t> UserRegisterPage::AddressOf(int row) const {
  long address = 0;
  if (!numfmt::ParseInt(rows_[row].address->text().toStdString(), address)) return std::nullopt;
  // The bound depends on the row's current type. With 2000 registers, kLastWord is 1999: a WORD at
  // 1999 is taken, while a REAL at 1999 is refused and one at 1998 is taken.
  const long last = Wide(TypeOf(row)) ? kLastWord - 1 : kLastWord;
  if (address < 0 || address > last) return std::nullopt;
  return static_cast<std::uint16_t>(address);
}

devlink::RegisterAddresses UserRegisterPage::PollAddresses() {
  devlink::RegisterAddresses addresses{};
  for (int r = 0; r < kRows; ++r) {
    // Records what this cycle asks for, so ShowValues can tell whether a reply still matches the
    // row's address.
    polled_[r] = AddressOf(r);
    // A row with no valid address still takes its slot in the request, asking for address 0, so
    // every row keeps its position in the reply.
    addresses[r] = polled_[r].value_or(0);
  }
  return addresses;
}

void UserRegisterPage::ShowValues(std::span<const std::uint8_t> reply, int decimalPlaces) {
  // Clears the guard so that the next ShowNoValues repaints the boxes.
  showingNoValues_ = false;
  for (int r = 0; r < kRows; ++r) {
    // The reply starts with one byte of code, then four bytes per row. Row 2's bytes are at
    // offsets 9 to 12, so a reply needs at least 13 bytes for that row.
    const std::size_t at = 1 + 4 * static_cast<std::size_t>(r);
    if (reply.size() < at + 4) break;  // a short reply leaves the rows it lacks
    QLineEdit* box = rows_[r].actual;
    if (!polled_[r]) {
      ShowText(box, "----");
      // The colour is compared first, so the same background is not set again on every reply.
      if (Background(box) != ToQColor(colors::kError)) SetBackground(box, ToQColor(colors::kError));
      continue;
    }
    // A value asked for before the row's address changed belongs to another
    // register: the row waits for the next poll.
    if (AddressOf(r) != polled_[r]) continue;
    std::array<std::uint8_t, 4> raw{};
    std::copy_n(reply.begin() + at, 4, raw.begin());
    // FromRaw reads the bytes by the row's current type. A REAL that is not finite gives no text,
    // so the box keeps its old text on an error background.
    const auto text = FormatValue(UserRegValue::FromRaw(TypeOf(r), raw), decimalPlaces);
    // Asked for with every poll cycle while the page is open; mostly unchanged.
    if (text) ShowText(box, *text);
    const QColor ground = ToQColor(text ? colors::kReceived : colors::kError);
    if (Background(box) != ground) SetBackground(box, ground);
  }
}

void UserRegisterPage::ShowNoValues() {
  // Runs once per link loss: later calls while the link stays down change nothing.
  if (showingNoValues_) return;
  showingNoValues_ = true;
  for (Row& row : rows_) {
    row.actual->setText("----");
    SetBackground(row.actual, ToQColor(colors::kIdle));
  }
}

void UserRegisterPage::SetUserRegValClick(int r) {
  Row& row = rows_[r];
  const UserRegType type = TypeOf(r);
  const auto address = AddressOf(r);
  // Nothing is sent unless both the address and the value check out. The address is checked
  // against the row's current type.
  if (!address) {
    msgbox::Show(window(), msgbox::Kind::Warning, tr("Rejestry użytkownika"),
                 tr("Wiersz %1: „%2” nie jest adresem rejestru dla typu %3. Wpisz adres 0...1999 (DINT i REAL: "
                    "0...1998, bo zajmują dwa rejestry) i naciśnij „<- Ustaw” ponownie. Nic nie zostało wysłane.")
                     .arg(r + 1)
                     .arg(row.address->text(), TypeName(type)));
    return;
  }
  const auto value = ParseValue(type, row.newValue->text());
  if (!value) {
    SetBackground(row.newValue, ToQColor(colors::kError));
    // QT_TR_NOOP only marks these texts for translation. tr() translates the chosen one at the
    // point of use, indexed by type in WORD, INT, DINT, REAL order.
    static const char* const kRanges[] = {
        QT_TR_NOOP("liczba całkowita 0...65535"), QT_TR_NOOP("liczba całkowita -32768...32767"),
        QT_TR_NOOP("liczba całkowita -2147483648...2147483647"), QT_TR_NOOP("liczba rzeczywista")};
    msgbox::Show(window(), msgbox::Kind::Warning, tr("Rejestry użytkownika"),
                 tr("Wiersz %1: „%2” nie jest wartością typu %3 (%4). Popraw ją i naciśnij „<- Ustaw” ponownie. "
                    "Nic nie zostało wysłane.")
                     .arg(r + 1)
                     .arg(row.newValue->text(), TypeName(type), tr(kRanges[static_cast<int>(type)])));
    return;
  }
  // A valid value clears an error background left by an earlier refused attempt.
  ClearBackground(row.newValue);
  // With no link attached, a valid entry is sent nowhere and no message is shown.
  if (!link_) return;
  const devlink::Payload p = devlink::BuildWriteUserRegister(*address, *value);
  link_->SendBlock(p.data(), p.size());
}

void UserRegisterPage::RetentiveClick(std::uint16_t operation) {
  // Only a reset asks for confirmation, and it asks before the link is checked, so Cancel always
  // sends nothing.
  if (operation == controller::MEM_RESET &&
      !msgbox::AskOkCancel(window(), msgbox::Kind::Warning, tr("Pamięć nieulotna"),
                           tr("Wyzerować rejestry 1000...1999 w sterowniku i w jego pamięci nieulotnej? Zapisanych "
                              "tam wartości nie da się potem odczytać.")))
    return;
  if (!link_) return;
  const devlink::Payload p = devlink::BuildRetentiveMemory(operation);
  link_->SendBlock(p.data(), p.size());
}

void UserRegisterPage::LoadSettings(const IniFile& ini) {
  for (int r = 0; r < kRows; ++r) {
    // Keys are "Edit1_name", "Edit1_addr" and "Edit1_type" for row 0, and so on. The defaults
    // match the constructor's, so missing keys leave a fresh row.
    const std::string n = "Edit" + std::to_string(r + 1);
    Row& row = rows_[r];
    row.name->setText(QString::fromStdString(
        ini.ReadString(kSection, (n + "_name").c_str(), std::string("Rejestr ") + char('A' + r))));
    row.address->setText(
        QString::fromStdString(ini.ReadString(kSection, (n + "_addr").c_str(), std::to_string(2 * r))));
    const long type = ini.ReadInteger(kSection, (n + "_type").c_str(), 0);
    // A stored type outside 0…3 falls back to WORD, the same as TypeOf does.
    row.type->setCurrentIndex(type >= 0 && type < kTypeCount ? static_cast<int>(type) : 0);
  }
}

void UserRegisterPage::SaveSettings(IniFile& ini) const {
  for (int r = 0; r < kRows; ++r) {
    const std::string n = "Edit" + std::to_string(r + 1);
    const Row& row = rows_[r];
    ini.WriteString(kSection, (n + "_name").c_str(), row.name->text().toStdString());
    // The address is saved as typed, even when it is not a valid address, so the page shows the
    // same text after loading.
    ini.WriteString(kSection, (n + "_addr").c_str(), row.address->text().toStdString());
    ini.WriteInteger(kSection, (n + "_type").c_str(), row.type->currentIndex());
  }
}
