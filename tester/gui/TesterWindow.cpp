/*
 * Builds the tester's main window from the register map and turns each row's buttons into Modbus
 * requests sent through client_. Frames leave through master_'s send hook to the CFtdi port.
 * Received blocks come back via OnBlock into master_.Receive, and master_ reports each exchange
 * through OnResult or OnDiscard. After every step that can change master_'s next deadline, ArmPoll
 * restarts pollTimer_ so Poll runs on time. A cyclic read repeats the last read row while its box
 * stays checked, and any write ends it. Writes of motion values wait until dataType_ confirms that
 * the controller's DATA_TYPE matches the DATA_TYPE list.
 */
#include "TesterWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "AppPaths.h"
#include "CFtdi.h"
#include "Colors.h"
#include "PortSettings.h"
#include "HelpTexts.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "ValueEntry.h"
#include "WrapLabel.h"
#include "controller/Memory.h"
#include "controller/RegisterMap.h"

namespace tester {

using namespace modbus;
namespace map = controller::modbus;

namespace {

// The bound, with either sign, applied to every 32-bit row value, whether it is typed as an
// integer or as a real.
constexpr float kWideBound = 16777216.0f;
const QColor kTxColour(0, 165, 255);
const QColor kRxColour(Qt::red);

// Tells the caller which message to show: a refused number, or a number with a fraction part.
enum class Whole { Ok, NotNumber, Fraction };

// An integer as typed in a value box: plain digits, or a real that is a
// whole number written with either decimal sign or an exponent (1,5E3 is
// 1500).
Whole ParseWhole(const QString& text, long& out) {
  // Plain integers such as "1500" are accepted here without going through a double.
  if (numfmt::ParseInt(text.toStdString(), out)) return Whole::Ok;
  double v = 0;
  // Infinity, NaN and anything beyond the 32-bit signed range count as not a number.
  if (!numfmt::ParseRealEitherSign(text.toStdString(), v) || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return Whole::NotNumber;
  // "1,5" parses as 1.5, which differs from its truncation, so it is reported as a fraction.
  // "1,5E3" gives 1500.0, which passes.
  if (v != std::trunc(v)) return Whole::Fraction;
  out = static_cast<long>(v);
  return Whole::Ok;
}

// Each byte becomes two upper-case hex digits and two spaces. For example, bytes 0A FF give "0A
// FF  ". By default every byte is included.
QString Hex(const Bytes& bytes, std::size_t from = 0, std::size_t count = SIZE_MAX) {
  QString s;
  for (std::size_t i = from; i < bytes.size() && i - from < count; ++i)
    s += QString("%1  ").arg(bytes[i], 2, 16, QChar('0')).toUpper();
  return s;
}

// A REAL as the box shows it: with 3 decimals where that text reads back as
// the same float, else the shortest text that does, so that a value read and
// written again goes back bit for bit.
QString RealText(float v) {
  const std::string fixed = numfmt::FormatFixed(v, 7, 3);
  double back = 0;
  // The check casts the read-back double to float. For example, 0.1f prints as "0.100", which
  // reads back to the same float and is shown that way; a value whose third decimal loses bits
  // falls through to the exact form.
  if (numfmt::ParseReal(fixed, back) && static_cast<float>(back) == v) return QString::fromStdString(fixed);
  return QString::fromStdString(numfmt::FormatExact(v));
}

// Position equals the DATA_TYPE value and the list index: 0 is REAL, 1 is DINT. The context lets
// tr() inside TFMain find the translations.
const char* const kTypeNames[] = {QT_TRANSLATE_NOOP("tester::TFMain", "REAL (jednostki)"), QT_TRANSLATE_NOOP("tester::TFMain", "DINT (impulsy)")};

}  // namespace

// A row of the 32-bit group: the four axes' registers of one family of the
// map, chosen in the row's list.
struct WideRow {
  // Held by reference to the map's own family object, which lambdas elsewhere capture by address.
  // The three name fields are object names that findChild uses later.
  const map::Family& family;
  const char* list;
  const char* value;
  const char* write;  // the write button's name; disabled where the map allows no write
  const char* read;
};

// The order here is the row order of the 32-bit group. Note::row in BuildWideGroup counts
// positions in this array, so reordering it moves the help texts.
static const WideRow kWideRows[] = {
    {map::kPosAct, "Cb_Reg_MX_PosAct", "Edit_Val_MX_PosAct", "Btn_W_MX_POS_ACT", "Btn_R_MX_POS_ACT"},
    {map::kVelAct, "Cb_Reg_MX_VelAct", "Edit_Val_MX_VelAct", "Btn_W_Cb_Reg_MX_VelAct", "Btn_R_MX_VEL_ACT"},
    {map::kAcc, "Cb_Reg_MX_Acc", "Edit_Val_MX_Acc", "Btn_W_MX_ACC", "Btn_R_MX_ACC"},
    {map::kDec, "Cb_Reg_MX_Dec", "Edit_Val_MX_Dec", "Btn_W_MX_DEC", "Btn_R_MX_DEC"},
    {map::kVmax, "Cb_Reg_MX_Vmax", "Edit_Val_MX_Vmax", "Btn_W_MX_VMAX", "Btn_R_MX_VMAX"},
    {map::kHome, "Cb_Reg_MX_Home", "Edit_Val_MX_HOME", "Btn_W_MX_HOME", "Btn_R_MX_HOME"},
    {map::kVelAbs, "Cb_Reg_MX_VABS", "Edit_Val_MX_VABS", "Btn_W_MX_VABS", "Btn_R_MX_VABS"},
    {map::kVelRel, "Cb_Reg_MX_VREL", "Edit_Val_MX_VREL", "Btn_W_MX_VREL", "Btn_R_MX_VREL"},
    {map::kPosAbs, "Cb_Reg_MX_PABS", "Edit_Val_MX_PABS", "Btn_W_MX_PABS", "Btn_R_MX_PABS"},
    {map::kPosRel, "Cb_Reg_MX_PREL", "Edit_Val_MX_PREL", "Btn_W_MX_PREL", "Btn_R_MX_PREL"},
    {map::kEncImp, "Cb_Reg_ENCX_IMP", "Edit_Val_ENCX_Imp", "Btn_W_ENCX_IMP", "Btn_R_ENCX_IMP"},
    {map::kEncXpos, "Cb_Reg_ENCX_XPOS", "Edit_Val_ENCX_XPOS", "Btn_W_Cb_Reg_ENCX_XPOS", "Btn_R_ENCX_XPOS"},
};

// The 16-bit rows with a list of values: the register and the list's items
// (the value written is the item's index).
struct WordRow {
  // Item index N is written and read back as value N.
  const map::Family& family;
  QStringList items;
};

namespace {

// The row of a 32-bit family of the map.
const WideRow* RowOf(const map::Family& family) {
  // Families are matched by first address, not by object identity. A family without a 32-bit row
  // gives null.
  for (const WideRow& w : kWideRows)
    if (w.family.first == family.first) return &w;
  return nullptr;
}

// A list item naming one register: its address, six spaces and its name.
QString ItemText(const map::Family& f, int axis) {
  // Six spaces separate the address from the name. The 32-bit group's heading uses the same gap so
  // it lines up.
  return QString("%1      %2").arg(f.Address(axis)).arg(QString::fromStdString(f.Name(axis)));
}

// The family an item of a list of registers names; none when no item is chosen.
template <std::size_t N>
const map::Family* Chosen(const std::array<map::Family, N>& families, const QComboBox* list) {
  // A list index maps straight to an array position, so the list's items must be in array order,
  // as ItemTexts builds them. Index -1 gives null.
  const int i = list->currentIndex();
  return i >= 0 && i < static_cast<int>(N) ? &families[static_cast<std::size_t>(i)] : nullptr;
}

template <std::size_t N>
QStringList ItemTexts(const std::array<map::Family, N>& families) {
  QStringList items;
  // Gives one item per family, each named by its axis-0 register.
  for (const map::Family& f : families) items << ItemText(f, 0);
  return items;
}

QStringList AxisItemTexts(const map::Family& f) {
  QStringList items;
  // Gives one item per axis, so a list's current index is the axis passed to ReadRow and Write.
  for (int a = 0; a < f.axes; ++a) items << ItemText(f, a);
  return items;
}

}  // namespace

TFMain::TFMain(CFtdi& ftdi, TFComSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      ftdi_(ftdi),
      settings_(settings),
      master_(CModbus::Hooks{[this](const Bytes& f) {
                               // The frame is copied into a QByteArray for the port. The other
                               // hooks forward results and discarded frames to the window.
                               return ftdi_.Send(QByteArray(reinterpret_cast<const char*>(f.data()),
                                                            static_cast<qsizetype>(f.size())));
                             },
                             [this](const Result& r) { OnResult(r); },
                             [this](const Bytes& f, Discard why) { OnDiscard(f, why); }},
              CModbus::SilenceUs(19200, kHostLatencyUs), TFComSettings::kDefaultTimeoutMs * 1000ULL) {
  setObjectName("TFMain");
  setWindowTitle("QTR316 DivuruRarezo  v1.02");
  pollTimer_ = new QTimer(this);
  pollTimer_->setSingleShot(true);
  pollTimer_->setTimerType(Qt::PreciseTimer);
  // Each firing lets master_ act on the current time, then restarts the timer for whatever
  // deadline comes next.
  connect(pollTimer_, &QTimer::timeout, this, [this] {
    master_.Poll(CFtdi::NowUs());
    ArmPoll();
  });
  cyclicTimer_ = new QTimer(this);
  cyclicTimer_->setSingleShot(true);
  connect(cyclicTimer_, &QTimer::timeout, this, [this] {
    // The checks stop a pending cycle quietly if it was cancelled, unchecked or cleared after the
    // timer started.
    if (!cyclicOn_ || !CB_AutoRead->isChecked() || !cyclicRead_) return;
    // Another request (the DATA_TYPE read) holds the line: ask after it.
    if (!master_.Idle()) return cyclicTimer_->start(kCyclicPeriodMs);
    // The read is repeated through Read, not StartRead, so the stored request and its send time
    // are refreshed and nothing else is reset.
    Read(*cyclicRead_);
  });
  counterTimer_ = new QTimer(this);
  counterTimer_->setInterval(1000);
  connect(counterTimer_, &QTimer::timeout, this, &TFMain::ShowCounters);
  counterTimer_->start();
  highlightTimer_ = new QTimer(this);
  highlightTimer_->setInterval(1000);
  // Keeps the trigger highlight for about a second. Clearing the background again is harmless, so
  // the timer is left to repeat.
  connect(highlightTimer_, &QTimer::timeout, this, [this] {
    for (const map::Family& f : map::kTriggered)
      if (const WideRow* row = RowOf(f)) ClearBackground(findChild<QComboBox*>(row->list));
  });

  // The window must exist before the connections below, because their slots use Cb_PreviewTX and
  // Cb_SlaveAddr.
  BuildWindow();

  connect(&ftdi_, &CFtdi::connected, this, &TFMain::OnConnected);
  connect(&ftdi_, &CFtdi::disconnected, this, &TFMain::OnDisconnected);
  connect(&ftdi_, &CFtdi::noDevice, this, &TFMain::OnNoDevice);
  connect(&ftdi_, &CFtdi::blockReceived, this, &TFMain::OnBlock);
  connect(&ftdi_, &CFtdi::frameSent, this, [this](const QByteArray& f) {
    if (Cb_PreviewTX->isChecked()) Log("Tx: ", f, kTxColour);
  });
  connect(&settings_, &TFComSettings::connectRequested, this, &TFMain::ConnectClick);
  connect(&settings_, &TFComSettings::disconnectRequested, this, &TFMain::DisconnectClick);
  connect(&settings_, &TFComSettings::responseTimeoutChanged, this, &TFMain::ApplyTiming);
  // Another slave is another controller, with its own DATA_TYPE.
  connect(Cb_SlaveAddr, &QComboBox::currentIndexChanged, this, [this] {
    if (ftdi_.Connected()) ReadDataType();
  });
}

TFMain::~TFMain() = default;

// --- layout -------------------------------------------------------------------

namespace {

// A null name keeps Qt's default empty object name.
QPushButton* Button(QWidget* parent, const QString& text, const char* name, bool enabled = true) {
  auto* b = new QPushButton(text, parent);
  if (name) b->setObjectName(name);
  b->setEnabled(enabled);
  return b;
}

QLabel* Grey(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  QPalette p = l->palette();
  // The dim colour is derived from the label's own window colour, so it stays readable on light
  // and dark palettes.
  p.setColor(QPalette::WindowText, DimTextOn(p.color(QPalette::Window)));
  l->setPalette(p);
  l->setWordWrap(true);
  return l;
}

QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  // Every list built here starts with its first item selected, including slave address 1.
  c->setCurrentIndex(0);
  return c;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text = {}, bool readOnly = false) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

void TFMain::BuildWindow() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Stan połączenia:"), central));
  Edit_Status = Edit(central, "Edit_Status", tr("Rozłączony"), true);
  Edit_Status->setMaximumWidth(160);
  SetBackground(Edit_Status, ToQColor(colors::kError));
  top->addWidget(Edit_Status);
  top->addSpacing(20);
  top->addWidget(new QLabel(tr("Adres slave QTR316:"), central));
  QStringList slaves;
  // The list offers addresses 1..126; Slave() turns index i into address i+1.
  for (int i = 1; i <= 126; ++i) slaves << QString::number(i);
  Cb_SlaveAddr = List(central, "Cb_SlaveAddr", slaves);
  top->addWidget(Cb_SlaveAddr);
  top->addSpacing(20);
  CB_AutoRead = new QCheckBox(tr("Odczyt cykliczny"), central);
  CB_AutoRead->setObjectName("CB_AutoRead");
  // Unchecking stops the repetition at once. Checking alone sends nothing: the next read press
  // picks up the box through StartRead.
  connect(CB_AutoRead, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) cyclicOn_ = false;
  });
  top->addWidget(CB_AutoRead);
  top->addStretch();
  outer->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildWordGroup());
  left->addWidget(BuildWideGroup());
  left->addStretch();
  // The register rows get three parts of the width and the answer panel one.
  body->addLayout(left, 3);
  body->addWidget(BuildAnswerPanel(), 1);
  outer->addLayout(body);
  // On a small screen the register rows keep the size their texts need and
  // the window scrolls, rather than squashing them.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ScrollRegisters");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(central);
  setCentralWidget(scroll);

  auto* menu = menuBar()->addMenu(tr("Połączenie"));
  menu->addAction(tr("Połącz"), this, &TFMain::ConnectClick)->setObjectName("Connect");
  menu->addAction(tr("Rozłącz"), this, &TFMain::DisconnectClick)->setObjectName("Disconnect");
  menu->addAction(tr("Ustawienia"), this, &TFMain::Ustawienia1Click)->setObjectName("Ustawienia1");

  // Its hints are long: they wrap rather than run out of the window.
  Label_StatusBar = new WrapLabel(tr("Rozłączony"), this);
  Label_StatusBar->setObjectName("Label_StatusBar");
  statusBar()->addWidget(Label_StatusBar, 1);
  // Permanent widgets sit at the right of the status bar. The minimum width keeps them from
  // jumping as their numbers grow.
  auto counter = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setMinimumWidth(90);
    statusBar()->addPermanentWidget(l);
    return l;
  };
  Label_Tx = counter("Label_Tx", "Tx: 0");
  Label_Rx = counter("Label_Rx", "Rx: 0");
  Label_RxOk = counter("Label_RxOk", "Rx OK: 0");
  Label_Timeouts = counter("Label_Timeouts", tr("Brak odp.: 0"));
  Label_Late = counter("Label_Late", tr("Spóźnione: 0"));
  Label_Foreign = counter("Label_Foreign", tr("Obce: 0"));
  Label_Malformed = counter("Label_Malformed", tr("Błędne: 0"));
  Label_Late->setToolTip(tr("Odpowiedzi, które przyszły po czasie oczekiwania; pominięte"));
  Label_Foreign->setToolTip(tr("Odpowiedzi innego slave'a albo na inną funkcję niż zapytanie; pominięte"));
  Label_Malformed->setToolTip(tr("Odpowiedzi uszkodzone albo niezgodne z zapytaniem (liczba bajtów, echo zapisu); pominięte"));
}

QWidget* TFMain::BuildWordGroup() {
  auto* box = new QGroupBox(tr("Rejestry WORD (16-bit)"), this);
  auto* g = new QGridLayout(box);
  const QStringList heads{tr("Adres"), tr("Nazwa"), tr("Wartość (WORD)"), tr("Zapis (0x06)"), tr("Odczyt (0x03)")};
  for (int i = 0; i < heads.size(); ++i) g->addWidget(new QLabel("<b>" + heads[i] + "</b>", box), 0, i);
  QStringList banks;
  for (int i = 0; i <= 8; ++i) banks << QString::number(i);
  // The blank third AXIS_CTRL_MODE item means a value of 2 read back selects a blank entry rather
  // than none.
  const WordRow rows[] = {
      {map::kDataType, {tr(kTypeNames[0]), tr(kTypeNames[1])}},
      {map::kProgBankSel, banks},
      {map::kPosBankSel, banks},
      {map::kProgramCtrl, {"STOP", "START", "PAUSE"}},
      {map::kAxisCtrlMode, {"DIRECT", "TRIGGER", ""}},
  };
  // Both arrays run parallel to rows by index. A null help or an empty note adds nothing for that
  // row.
  const char* helps[] = {"Btn_HELP_DATA_TYPE", "Btn_PROG_CTRL", nullptr, nullptr, "Btn_HELP_AXIS_CTRL_MODE"};
  const QString notes[] = {tr("Określa typ danych dla rejestrów sterujących osiami"), tr("Sterowanie programem w sterowniku"), {}, {},
                           tr("Tryb sterowania POZYCJĄ/PRĘDKOŚCIĄ napędów przez Modbus")};
  int row = 1;
  // A row's buttons act on that row; a missing action leaves the button off.
  auto rwButtons = [&](const QString& w, const QString& r, std::function<void()> write, std::function<void()> read) {
    auto* bw = Button(box, tr("Zapisz"), w.toLatin1().constData(), write != nullptr);
    auto* br = Button(box, tr("Odczytaj"), r.toLatin1().constData(), read != nullptr);
    if (write) connect(bw, &QPushButton::clicked, this, write);
    if (read) connect(br, &QPushButton::clicked, this, read);
    g->addWidget(bw, row, 3);
    g->addWidget(br, row, 4);
  };
  auto help = [&](const char* name) {
    if (!name) return;
    auto* b = Button(box, "?", name);
    b->setMaximumWidth(28);
    connect(b, &QPushButton::clicked, this, [this, name] { HelpClick(name); });
    g->addWidget(b, row, 5);
  };
  for (std::size_t i = 0; i < std::size(rows); ++i, ++row) {
    const map::Family& f = rows[i].family;
    const QString n = QString::fromStdString(f.Name());
    g->addWidget(new QLabel(QString::number(f.first), box), row, 0);
    g->addWidget(new QLabel(n, box), row, 1);
    // Lists are named "Cb_Val_" plus the family name, for example "Cb_Val_DATA_TYPE".
    // PulsesSelected, Cb_Reg_AxisTrigsChange and ShowValue look them up by that name.
    auto* list = List(box, ("Cb_Val_" + n).toLatin1().constData(), rows[i].items);
    g->addWidget(list, row, 2);
    // f refers to the map's family, not to the local rows array, so capturing it by reference
    // stays valid after this function returns.
    rwButtons("Btn_W_" + n, "Btn_R_" + n, [this, &f, list] { WriteWordRow(f, list->currentIndex()); },
              [this, &f] { ReadRow(f, 0); });
    help(helps[i]);
    if (!notes[i].isEmpty()) g->addWidget(Grey(box, notes[i]), row, 6);
  }
  auto axisBoxes = [&](const QString& prefix) {
    auto* w = new QWidget(box);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (int a = 1; a <= 4; ++a) {
      auto* c = new QCheckBox(QString::number(a), w);
      // WriteMask reads these boxes by the same prefix. Box a+1 sets bit a of the mask.
      c->setObjectName(prefix + QString::number(a));
      h->addWidget(c);
    }
    return w;
  };
  auto* trig = List(box, "Cb_Reg_AxisTrigs", ItemTexts(map::kTriggers));
  connect(trig, &QComboBox::currentIndexChanged, this, &TFMain::Cb_Reg_AxisTrigsChange);
  g->addWidget(trig, row, 0, 1, 2);
  auto* trigAxes = new QWidget(box);
  auto* ta = new QVBoxLayout(trigAxes);
  ta->setContentsMargins(0, 0, 0, 0);
  ta->addWidget(new QLabel(tr("Axis (M)"), trigAxes));
  ta->addWidget(axisBoxes("CBox_AxisTrigM"));
  g->addWidget(trigAxes, row, 2);
  rwButtons("Btn_W_AXIS_TRIG", "Btn_R_AXIS_TRIG",
            [this, trig] {
              if (const map::Family* f = Chosen(map::kTriggers, trig)) WriteMask(*f, "CBox_AxisTrigM");
            },
            nullptr);
  // Uses row++ here to finish the trigger row after its note is placed.
  g->addWidget(Grey(box, tr("Wyzwala ruch wybranych napedów dla trybu sterowania \"TRIGGER\"")), row++, 6);

  g->addWidget(new QLabel(QString::number(map::kAllStatus.first), box), row, 0);
  g->addWidget(new QLabel(QString::fromStdString(map::kAllStatus.Name()), box), row, 1);
  g->addWidget(Edit(box, "Edit_Val_MALL_Status", {}, true), row, 2);
  // The status registers are read-only, so their write button is created disabled with nothing
  // connected.
  rwButtons("Btn_W_M_ALL_STATUS", "Btn_R_M_ALL_STATUS", nullptr, [this] { ReadRow(map::kAllStatus, 0); });
  help("Btn_HELP_STATUS");
  g->addWidget(Grey(box, tr("Rejestry statusowe napędów")), row++, 6);

  auto* status = List(box, "Cb_Reg_MXStatus", AxisItemTexts(map::kStatus));
  g->addWidget(status, row, 0, 1, 2);
  g->addWidget(Edit(box, "Edit_Val_MX_Status", {}, true), row, 2);
  rwButtons("Btn_W_MX_STATUS", "Btn_R_MX_STATUS", nullptr, [this, status] { ReadRow(map::kStatus, status->currentIndex()); });
  ++row;
  auto* command = List(box, "Cb_Reg_MX_EnDisStop", ItemTexts(map::kAxisCommands));
  g->addWidget(command, row, 0, 1, 2);
  g->addWidget(axisBoxes("CBox_AxisEnDisStop_M"), row, 2);
  rwButtons("Btn_W_EnDisStop", "Btn_R_EnDisStop",
            [this, command] {
              if (const map::Family* f = Chosen(map::kAxisCommands, command)) WriteMask(*f, "CBox_AxisEnDisStop_M");
            },
            nullptr);
  g->setColumnStretch(6, 1);
  return box;
}

QWidget* TFMain::BuildWideGroup() {
  auto* box = new QGroupBox(tr("Rejestry DINT/REAL (32-bit)"), this);
  auto* g = new QGridLayout(box);
  const QStringList heads{tr("Adres"), tr("Nazwa"), tr("Wartość (REAL/ DINT)"), tr("Zapis (0x10)"), tr("Odczyt (0x03)")};
  // The address and the name share column 0 because each list item shows both. The other headings
  // shift one column left to match.
  g->addWidget(new QLabel("<b>" + heads[0] + "      " + heads[1] + "</b>", box), 0, 0);
  for (int i = 2; i < heads.size(); ++i) g->addWidget(new QLabel("<b>" + heads[i] + "</b>", box), 0, i - 1);
  // Help button and explanation beside the first row of each block.
  // Each explanation may take the height of the rows it explains.
  struct Note {
    // row is a position in kWideRows, counted from 0; its grid row is one higher.
    int row;
    int rows;
    const char* help;
    QString text;
  };
  const Note notes[] = {
      {0, 2, "Btn_HELP_POS_VEL_ACT", tr("Pozycja aktualna (POS) i prędkość aktualna (VEL)")},
      {2, 3, "Btn_HELP_ACC_DEC_VMAX", tr("Parametry ruchu (ACC - przyspieszenie, DEC - zwolenienie, VMAX - prędkość maks. dla pozycji)")},
      {5, 1, "Btn_HELP_MOTION", tr("Wartości sterujące (HOME - bazowanie, VEL - prędkość zadana, POS- pozycja zadana)")},
      {6, 4, nullptr, tr("Dla trybu sterowania (rejestr 1004 AXIS_CTRL_MODE) = DIRECT ruch następuje zaraz po zapisie")},
      {10, 2, "Btn_HELP_ENCODER", tr("Odczyt wartości z enkoderów (IMP - impulsy, XPOS - impulsy przeliczone na obroty napędu)")},
  };
  int row = 1;
  for (std::size_t i = 0; i < std::size(kWideRows); ++i, ++row) {
    const WideRow& w = kWideRows[i];
    auto* list = List(box, w.list, AxisItemTexts(w.family));
    g->addWidget(list, row, 0);
    auto* value = Edit(box, w.value, "0");
    // Typed numbers are limited by the installed key filter.
    InstallNumberKeyFilter(value);
    g->addWidget(value, row, 1);
    // A family the map marks read-only gets a disabled write button, and no click is connected
    // below.
    auto* bw = Button(box, tr("Zapisz"), w.write, w.family.Writable());
    auto* br = Button(box, tr("Odczytaj"), w.read);
    // w is an element of the static kWideRows, so the reference outlives this function.
    if (w.family.Writable()) connect(bw, &QPushButton::clicked, this, [this, &w] { WriteWideRow(w); });
    // The list's index at click time picks the axis.
    connect(br, &QPushButton::clicked, this, [this, &w, list] { ReadRow(w.family, list->currentIndex()); });
    g->addWidget(bw, row, 2);
    g->addWidget(br, row, 3);
    for (const Note& n : notes) {
      if (n.row != static_cast<int>(i)) continue;
      if (n.help) {
        auto* h = Button(box, "?", n.help);
        h->setMaximumWidth(28);
        connect(h, &QPushButton::clicked, this, [this, name = n.help] { HelpClick(name); });
        g->addWidget(h, row, 4);
      }
      auto* l = Grey(box, n.text);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // The note spans n.rows grid rows downward from the block's first row.
      g->addWidget(l, row, 5, n.rows, 1);
    }
  }
  g->addWidget(new QLabel("<b>" + tr("Rejestry uzytkownika") + "</b>", box), row++, 0, 1, 2);
  g->addWidget(new QLabel(tr("Adres (0..2000)"), box), row, 0);
  g->addWidget(new QLabel(tr("Typ wartości"), box), row, 1);
  g->addWidget(new QLabel(tr("Wartość"), box), row++, 2);
  auto* reg = Edit(box, "Edit_Reg_User", "0");
  InstallNumberKeyFilter(reg);
  g->addWidget(reg, row, 0);
  // Index 0 is one word (WORD); 1 and 2 are two words read as DINT and REAL. ReadUserRow,
  // WriteUserRow and ShowValue all branch on this index.
  g->addWidget(List(box, "Cb_UserRegTYPE", {tr("WORD (16-bit)"), tr("DINT (32-bit)"), tr("REAL (32-bit)")}), row, 1);
  auto* value = Edit(box, "Edit_Val_UserReg", "0");
  InstallNumberKeyFilter(value);
  g->addWidget(value, row, 2);
  auto* bw = Button(box, tr("Zapisz"), "Btn_W_USER_REG");
  auto* br = Button(box, tr("Odczytaj"), "Btn_R_USER_REG");
  connect(bw, &QPushButton::clicked, this, &TFMain::WriteUserRow);
  connect(br, &QPushButton::clicked, this, &TFMain::ReadUserRow);
  g->addWidget(bw, row, 3);
  g->addWidget(br, row, 4);
  g->setColumnStretch(5, 1);
  return box;
}

QWidget* TFMain::BuildAnswerPanel() {
  auto* panel = new QWidget(this);
  // Room for a whole frame of the log on one line.
  panel->setMinimumWidth(360);
  auto* v = new QVBoxLayout(panel);
  auto* answer = new QGroupBox(tr("Odpowiedź"), panel);
  auto* g = new QGridLayout(answer);
  g->addWidget(new QLabel(tr("Funkcja"), answer), 0, 0);
  EditRcvFunction = Edit(answer, "EditRcvFunction", {}, true);
  g->addWidget(EditRcvFunction, 0, 1);
  g->addWidget(new QLabel(tr("Dane [hex]"), answer), 1, 0);
  EditRcvData = Edit(answer, "EditRcvData", {}, true);
  g->addWidget(EditRcvData, 1, 1);
  g->addWidget(new QLabel(tr("Status odpowiedzi"), answer), 2, 0);
  EditErrorCode = Edit(answer, "EditErrorCode", {}, true);
  g->addWidget(EditErrorCode, 2, 1);
  v->addWidget(answer);

  auto* switches = new QHBoxLayout;
  Cb_PreviewTX = new QCheckBox(tr("Podgląd TX"), panel);
  Cb_PreviewTX->setObjectName("Cb_PreviewTX");
  Cb_PreviewTX->setChecked(true);
  Cb_PreviewRX = new QCheckBox(tr("Podgląd RX"), panel);
  Cb_PreviewRX->setObjectName("Cb_PreviewRX");
  Cb_PreviewRX->setChecked(true);
  switches->addWidget(Cb_PreviewTX);
  switches->addWidget(Cb_PreviewRX);
  switches->addStretch();
  v->addLayout(switches);
  DataPreview = new QTextEdit(panel);
  DataPreview->setObjectName("DataPreview");
  DataPreview->setReadOnly(true);
  DataPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Once the log reaches kLogLines lines, the oldest lines are dropped.
  DataPreview->document()->setMaximumBlockCount(kLogLines);
  v->addWidget(DataPreview, 3);
  auto* clear = Button(panel, tr("Wyczysc"), "Btn_ClearLog");
  connect(clear, &QPushButton::clicked, DataPreview, &QTextEdit::clear);
  v->addWidget(clear);
  auto* info = new QGroupBox(tr("Info"), panel);
  auto* iv = new QVBoxLayout(info);
  Help = new QTextEdit(info);
  Help->setObjectName("Help");
  Help->setReadOnly(true);
  iv->addWidget(Help);
  v->addWidget(info, 2);
  return panel;
}

// --- commands -------------------------------------------------------------------

int TFMain::Slave() const { return Cb_SlaveAddr->currentIndex() + 1; }

// Reflects what the list shows, not what the controller holds; MotionTypeAgrees compares the two.
bool TFMain::PulsesSelected() const { return findChild<QComboBox*>("Cb_Val_DATA_TYPE")->currentIndex() == 1; }

void TFMain::ArmPoll() {
  const auto d = master_.NextDeadline();
  if (!d) {
    pollTimer_->stop();
    return;
  }
  const std::uint64_t now = CFtdi::NowUs();
  // The wait is rounded up to whole milliseconds so the timer never fires early. For example, 1500
  // µs left starts a 2 ms timer, and a passed deadline fires at once.
  pollTimer_->start(*d > now ? static_cast<int>((*d - now + 999) / 1000) : 0);
}

// Every request goes through here, and ArmPoll runs even after a refusal so an already queued
// frame is not left waiting.
void TFMain::Submit(Refusal r, QLineEdit* edit) {
  switch (r) {
    case Refusal::None: break;
    case Refusal::ValueOutOfRange: RefuseValue(edit); break;
    case Refusal::QueueFull:
      msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd parametru"),
                   tr("Za dużo zapytań czeka na wysłanie: sterownik nie odpowiada. Sprawdź połączenie i spróbuj ponownie."));
      break;
    default: break;  // the lists offer valid slaves and counts only
  }
  ArmPoll();
}

void TFMain::RefuseValue(QLineEdit* edit) {
  // Called with null when no box caused the refusal; only the message is shown then.
  if (edit) SetBackground(edit, ToQColor(colors::kError));
  msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd parametru"),
               tr("Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"));
}

bool TFMain::ReadWhole(QLineEdit* edit, long& out) {
  switch (ParseWhole(edit->text(), out)) {
    case Whole::Ok: return true;
    case Whole::NotNumber: RefuseValue(edit); return false;
    // A whole number that was refused already had its message shown. Only the fraction case
    // reaches the text below.
    case Whole::Fraction: break;
  }
  SetBackground(edit, ToQColor(colors::kError));
  msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd parametru"),
               tr("Ten rejestr przyjmuje tylko liczby całkowite, a %1 ma część ułamkową. Wpisz liczbę całkowitą.").arg(edit->text()));
  return false;
}

bool TFMain::ReadInteger(QLineEdit* edit, long lower, long upper, long& out) {
  ClearBackground(edit);
  long v = 0;
  if (!ReadWhole(edit, v)) return false;
  // Out-of-range values are clamped rather than refused, and the clamp colour marks the change.
  // For example, a value above upper is sent as upper.
  if (v > upper || v < lower) {
    v = std::clamp(v, lower, upper);
    SetBackground(edit, ToQColor(colors::kClamped));
  }
  // The box shows what is sent: a clamped value, and "+5" as 5.
  edit->setText(QString::number(v));
  out = v;
  return true;
}

void TFMain::ReadDataType() {
  // No edit box is involved. The answer reaches dataType_ through OnResult.
  Submit(client_.Read(Slave(), map::kDataType, 0, CFtdi::NowUs()), nullptr);
}

bool TFMain::MotionTypeAgrees() {
  // 0 means the list shows REAL and 1 means DINT, the same encoding as DATA_TYPE.
  const int chosen = PulsesSelected() ? 1 : 0;
  switch (dataType_.Check(Slave(), chosen)) {
    case DataTypeWatch::Verdict::Agrees: return true;
    case DataTypeWatch::Verdict::Unknown:
      // A read is started so that a later attempt can succeed; this value is still dropped.
      ReadDataType();
      msgbox::Show(this, msgbox::Kind::Warning, tr("Typ danych"),
                   tr("Nie wiadomo, jaki typ danych (DATA_TYPE) ma teraz sterownik, więc wartość nie została wysłana: "
                      "sterownik odczytałby ją inaczej, niż ją wpisano.\n\nTester odczytuje teraz DATA_TYPE; "
                      "gdy odczyt się uda, zapisz wartość ponownie."));
      return false;
    case DataTypeWatch::Verdict::Disagrees: break;
  }
  const int type = *dataType_.Known(Slave());
  // Type values other than 0 and 1 are shown by number with an "unknown" name.
  const QString controller = type >= 0 && type <= 1 ? tr(kTypeNames[type]) : tr("nieznany");
  msgbox::Show(this, msgbox::Kind::Warning, tr("Typ danych"),
               tr("Na liście DATA_TYPE wybrano \"%1\", a sterownik ma DATA_TYPE = %2 (\"%3\"): wysłana wartość "
                  "oznaczałaby dla niego coś innego, więc nie została wysłana.\n\nWybierz \"%3\" na liście DATA_TYPE "
                  "albo zapisz do sterownika DATA_TYPE \"%1\" (\"Zapisz\" w wierszu DATA_TYPE).")
                   .arg(tr(kTypeNames[chosen]))
                   .arg(type)
                   .arg(controller));
  return false;
}

void TFMain::Read(RowRead read) {
  const std::uint64_t now = CFtdi::NowUs();
  // Only during cyclic reading are the request and its send time kept; OnResult times the next
  // cycle from that send time.
  if (cyclicOn_) {
    cyclicRead_ = read;
    lastCyclicSentUs_ = now;
  }
  Submit(read.ask(now), nullptr);
}

void TFMain::StartRead(RowRead read) {
  // The cyclic state follows the box at each read press, and any older repeated read is dropped
  // before Read stores this one.
  cyclicOn_ = CB_AutoRead->isChecked();
  cyclicRead_.reset();
  Read(std::move(read));
}

void TFMain::ReadRow(const map::Family& family, int axis) {
  // Slave() is evaluated each time the request is built, so a repeated read follows a change of
  // slave address.
  StartRead({family.Address(axis), [this, &family, axis](std::uint64_t now) { return client_.Read(Slave(), family, axis, now); }});
}

void TFMain::ReadUserRow() {
  auto* edit = findChild<QLineEdit*>("Edit_Reg_User");
  ClearBackground(edit);
  const int words = findChild<QComboBox*>("Cb_UserRegTYPE")->currentIndex() == 0 ? 1 : 2;
  long n = 0;
  // The register number accepts only plain integers. UserFits checks it together with the word
  // count, so that the last word of a two-word value also fits.
  if (!numfmt::ParseInt(edit->text().toStdString(), n) || !RegisterClient::UserFits(n, words)) return RefuseValue(edit);
  const auto reg = static_cast<std::uint16_t>(n);
  StartRead({reg, [this, reg, words](std::uint64_t now) { return client_.ReadUser(Slave(), reg, words, now); }});
}

void TFMain::StartWrite() {
  // A write ends the cyclic read: its answers would hide the write's.
  cyclicOn_ = false;
  cyclicRead_.reset();
  // Marks the answer status as pending until this write's result arrives.
  SetStatusField("---", ToQColor(colors::kIdle));
}

void TFMain::WriteWordRow(const map::Family& family, int item) {
  StartWrite();
  const std::uint64_t now = CFtdi::NowUs();
  // The list index itself is the value written, for example "PAUSE" as 2.
  const Refusal refused = client_.Write(Slave(), family, 0, static_cast<std::uint32_t>(item), now);
  if (refused == Refusal::None && family.first == map::kDataType.first) {
    // Known again only from a read that follows the write.
    dataType_.Writing(family.first, 1, master_.LastId());
    client_.Read(Slave(), family, 0, now);
  }
  Submit(refused, nullptr);
}

void TFMain::WriteMask(const map::Family& family, const QString& boxes) {
  StartWrite();
  std::uint32_t mask = 0;
  for (int a = 0; a < 4; ++a)
    if (findChild<QCheckBox*>(boxes + QString::number(a + 1))->isChecked()) mask |= 1u << a;
  Submit(client_.Write(Slave(), family, 0, mask, CFtdi::NowUs()), nullptr);
}

void TFMain::WriteWideRow(const WideRow& row) {
  StartWrite();
  auto* edit = findChild<QLineEdit*>(row.value);
  const int axis = findChild<QComboBox*>(row.list)->currentIndex();
  const bool motion = row.family.value == map::Value::Motion;
  // The DATA_TYPE check comes before the box is parsed, so a refused write leaves the box
  // untouched.
  if (motion && !MotionTypeAgrees()) return;
  std::uint32_t bits = 0;
  if (row.family.value == map::Value::Dint || (motion && PulsesSelected())) {
    long v = 0;
    if (!ReadInteger(edit, static_cast<long>(-kWideBound), static_cast<long>(kWideBound), v)) return;
    // The cast through int32 keeps two's complement, so -1 is sent as 0xFFFFFFFF.
    bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  } else {
    float v = 0;
    if (!ReadEditFloat(edit, v, kWideBound, -kWideBound)) return;
    bits = RealBits(v);
  }
  // The box is passed so that a range refusal from the client marks it red.
  Submit(client_.Write(Slave(), row.family, axis, bits, CFtdi::NowUs()), edit);
}

void TFMain::WriteUserRow() {
  StartWrite();
  auto* regEdit = findChild<QLineEdit*>("Edit_Reg_User");
  auto* valueEdit = findChild<QLineEdit*>("Edit_Val_UserReg");
  const int type = findChild<QComboBox*>("Cb_UserRegTYPE")->currentIndex();
  const int words = type == 0 ? 1 : 2;
  ClearBackground(regEdit);
  long n = 0;
  // An empty or non-numeric register number is refused before any value is read.
  if (!numfmt::ParseInt(regEdit->text().toStdString(), n) || !RegisterClient::UserFits(n, words)) return RefuseValue(regEdit);
  const auto reg = static_cast<std::uint16_t>(n);
  const std::uint64_t now = CFtdi::NowUs();
  if (type == 0) {
    long v = 0;
    ClearBackground(valueEdit);
    // Refused, not cut to 16 bits: the register would get another value.
    if (!ReadWhole(valueEdit, v)) return;
    // Whole numbers outside 0..65535 are refused for a WORD. "1E3" is still accepted as 1000.
    if (v < 0 || v > 0xFFFF) return RefuseValue(valueEdit);
    valueEdit->setText(QString::number(v));
    return Submit(client_.WriteUser(Slave(), reg, words, static_cast<std::uint32_t>(v), now), valueEdit);
  }
  std::uint32_t bits = 0;
  if (type == 1) {
    long v = 0;
    // A DINT takes the full signed 32-bit range, clamped like the 32-bit rows.
    if (!ReadInteger(valueEdit, INT32_MIN, INT32_MAX, v)) return;
    bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  } else {
    float v = 0;
    if (!ReadEditFloat(valueEdit, v, 3.4e38f, -3.4e38f)) return;
    bits = RealBits(v);
  }
  Submit(client_.WriteUser(Slave(), reg, words, bits, now), valueEdit);
}

void TFMain::Cb_Reg_AxisTrigsChange() {
  // In DIRECT mode (item 0) a trigger starts nothing, so nothing is highlighted.
  if (findChild<QComboBox*>("Cb_Val_AXIS_CTRL_MODE")->currentIndex() == 0) return;
  // The trigger list's current index is taken as a position in kTriggered. The highlight then goes
  // to that family's 32-bit row list.
  const map::Family* started = Chosen(map::kTriggered, findChild<QComboBox*>("Cb_Reg_AxisTrigs"));
  if (const WideRow* row = started ? RowOf(*started) : nullptr) SetBackground(findChild<QComboBox*>(row->list), QColor(Qt::yellow));
  highlightTimer_->start();
}

void TFMain::HelpClick(const QString& button) {
  Help->clear();
  // A name with no help text leaves the box empty.
  for (const QString& line : HelpTexts::For(button)) Help->append(line);
  Help->moveCursor(QTextCursor::Start);  // the text is read from its first line
}

// --- answers --------------------------------------------------------------------

void TFMain::SetStatusField(const QString& text, const QColor& colour) {
  EditErrorCode->setText(text);
  // A long message shows its beginning, and whole in the tool tip.
  EditErrorCode->setCursorPosition(0);
  EditErrorCode->setToolTip(text);
  SetBackground(EditErrorCode, colour);
}

void TFMain::Log(const QString& prefix, const QByteArray& bytes, const QColor& colour, const QString& note) {
  QString line = prefix;
  // Each byte is printed as two upper-case hex digits followed by two spaces, as in Hex.
  for (const char b : bytes) line += QString("%1  ").arg(static_cast<quint8>(b), 2, 16, QChar('0')).toUpper();
  // The colour is set before appending so that it applies to the new line.
  DataPreview->setTextColor(colour);
  DataPreview->append(line + note);
}

void TFMain::OnBlock(const QByteArray& bytes, quint64 atUs) {
  // The arrival time comes from the port, not from the moment this slot runs.
  master_.Receive({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}, atUs);
  ArmPoll();
}

void TFMain::OnResult(const Result& r) {
  // DATA_TYPE tracking sees every result, whether or not the Rx preview is shown.
  dataType_.Observe(r);
  const bool rx = Cb_PreviewRX->isChecked();
  const QByteArray frame(reinterpret_cast<const char*>(r.frame.data()), static_cast<qsizetype>(r.frame.size()));
  switch (r.outcome) {
    case Outcome::Answer:
    case Outcome::Exception:
      // Exception answers are counted as valid frames too: they are well-formed replies.
      ftdi_.CountValidFrame();
      if (rx) {
        Log("Rx: ", frame, kRxColour);
        EditRcvFunction->setText(QString::number(r.function));
        EditRcvData->setText("  " + Hex(r.data));
        if (r.outcome == Outcome::Answer) {
          SetStatusField("OK", ToQColor(colors::kReceived));
        } else {
          static const char* const texts[] = {
              QT_TR_NOOP("Błąd MODBUS 1 - nieobsługiwana funkcja."), QT_TR_NOOP("Błąd MODBUS 2 - przekroczony adres rejestrów."),
              QT_TR_NOOP("Błąd MODBUS 3 - przekroczony zakres rejestrów."), QT_TR_NOOP("Błąd MODBUS 4 - przekroczona wartość.")};
          // The exception code replaces the data, shown as two hex digits, for example "  02".
          EditRcvData->setText(QString("  %1").arg(r.exceptionCode, 2, 16, QChar('0')).toUpper());
          if (r.exceptionCode >= 1 && r.exceptionCode <= 4)
            SetStatusField(tr(texts[r.exceptionCode - 1]), ToQColor(colors::kError));
          else
            SetStatusField(tr("Błąd MODBUS %1 - kod wyjątku nieznany.").arg(r.exceptionCode), ToQColor(colors::kError));
        }
      }
      // Values are shown even with the Rx preview off; only answers to reads carry values.
      if (r.outcome == Outcome::Answer && r.request.function == kReadHolding) ShowValue(r);
      break;
    case Outcome::BadFrame:
      if (rx) {
        Log("Rx: ", frame, kRxColour);
        // Nothing in a damaged frame can be trusted, its function least.
        EditRcvFunction->clear();
        EditRcvData->clear();
        SetStatusField(tr("Błąd odczytu danych. Spróbuj ponownie."), ToQColor(colors::kError));
      }
      break;
    // Time-outs and unsent requests update the fields regardless of the preview setting.
    case Outcome::TimedOut:
      EditRcvFunction->clear();
      EditRcvData->clear();
      SetStatusField(tr("Brak odpowiedzi. Sprawdź połączenie, prędkość i adres slave."), ToQColor(colors::kError));
      break;
    case Outcome::NotSent:
      EditRcvFunction->clear();
      EditRcvData->clear();
      SetStatusField(tr("Nie wysłano: brak połączenia. Połącz się z konwerterem (Połączenie → Połącz)."), ToQColor(colors::kError));
      break;
  }
  // The cyclic read asks again once this exchange is over.
  if (cyclicOn_ && cyclicRead_ && r.request.function == kReadHolding && r.request.reg == cyclicRead_->reg &&
      r.outcome != Outcome::NotSent) {
    const std::uint64_t due = lastCyclicSentUs_ + kCyclicPeriodMs * 1000ULL;
    const std::uint64_t now = CFtdi::NowUs();
    // The next read is due one period after the previous send; if that time has already passed, it
    // starts at once.
    cyclicTimer_->start(due > now ? static_cast<int>((due - now + 999) / 1000) : 0);
  }
}

void TFMain::OnDiscard(const Bytes& frame, Discard why) {
  if (!Cb_PreviewRX->isChecked()) return;
  const QByteArray bytes(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
  QString note;
  switch (why) {
    case Discard::Late: note = tr("  (spóźniona odpowiedź - pominięta)"); break;
    case Discard::Foreign: note = tr("  (obca odpowiedź: inny slave lub inna funkcja - pominięta)"); break;
    case Discard::Malformed: note = tr("  (błędna odpowiedź: uszkodzona lub niezgodna z zapytaniem - pominięta)"); break;
  }
  Log("Rx: ", bytes, kRxColour, note);
}

void TFMain::ShowValue(const Result& r) {
  // Both widths are decoded up front, and the register decides which one is shown.
  const std::uint16_t v16 = Value16(r.data);
  const std::uint32_t v32 = Value32(r.data);
  const auto asDint = QString::number(static_cast<std::int32_t>(v32));
  const auto asReal = RealText(RealFromBits(v32));
  // Addresses below kUserRegisterCount belong to the user row.
  if (r.request.reg < controller::kUserRegisterCount) {
    // Shown by what was asked, not by what the lists say now.
    const int type = findChild<QComboBox*>("Cb_UserRegTYPE")->currentIndex();
    QString text = QString::number(v16);
    // A one-word answer shows the WORD. A two-word answer is shown as REAL when the type list is
    // on REAL and as DINT otherwise.
    if (r.request.count == 2) text = type == 2 ? asReal : asDint;
    findChild<QLineEdit*>("Edit_Val_UserReg")->setText(text);
    return;
  }
  const auto place = RegisterClient::Locate(r.request);
  // An address outside every family of the map leaves all boxes unchanged.
  if (!place) return;
  const map::Family& f = *place->family;
  if (f.first == map::kAllStatus.first) return findChild<QLineEdit*>("Edit_Val_MALL_Status")->setText(QString::number(v16));
  if (f.first == map::kStatus.first) return findChild<QLineEdit*>("Edit_Val_MX_Status")->setText(QString::number(v16));
  if (f.words == 1) {
    // A row with a list of values selects the value's item (none when the
    // list has no such item); the triggers and commands show nothing.
    auto* list = findChild<QComboBox*>("Cb_Val_" + QString::fromStdString(f.Name()));
    // The trigger and command lists are named differently, so no list is found and nothing
    // changes.
    if (list) list->setCurrentIndex(v16 < list->count() ? v16 : -1);
    return;
  }
  // Motion registers follow the DATA_TYPE list, the same rule that WriteWideRow uses.
  const bool dint = f.value == map::Value::Dint || (f.value == map::Value::Motion && PulsesSelected());
  if (const WideRow* row = RowOf(f)) findChild<QLineEdit*>(row->value)->setText(dint ? asDint : asReal);
}

// --- connection -------------------------------------------------------------------

void TFMain::OnConnected() {
  Label_StatusBar->setText(tr("Połączony"));
  Edit_Status->setText(tr("Połaczony"));
  SetBackground(Edit_Status, ToQColor(colors::kReceived));
  // Motion values are written only once the controller's DATA_TYPE is known.
  dataType_.Forget();
  ReadDataType();
}

void TFMain::OnDisconnected(const QString& why) {
  Label_StatusBar->setText(why.isEmpty() ? tr("Rozłączony") : why);
  Edit_Status->setText(tr("Rozłączony"));
  SetBackground(Edit_Status, ToQColor(colors::kError));
  // Nothing waits for a line that is gone; what was pressed meanwhile is
  // not sent later.
  if (!ftdi_.Connected()) {
    cyclicOn_ = false;
    dataType_.Forget();
    // Requests still queued are dropped, and ArmPoll then stops the poll timer when no deadline is
    // left.
    master_.Abort();
    ArmPoll();
  }
}

void TFMain::OnNoDevice(const QString& path) {
  // An empty path means no device was found automatically; otherwise the named port was missing.
  Label_StatusBar->setText(path.isEmpty() ? tr("Brak urządzenia. Podłącz konwerter USB-RS485 albo wpisz ścieżkę portu w Ustawieniach.")
                                          : tr("Brak urządzenia %1. Podłącz konwerter USB-RS485 albo wybierz inny port w Ustawieniach.").arg(path));
  Edit_Status->setText(tr("Brak urządzenia"));
  SetBackground(Edit_Status, ToQColor(colors::kError));
}

void TFMain::ConnectClick() {
  if (ftdi_.Connected()) return;
  const int baud = settings_.BaudRate();
  // BaudRate gives 0 when nothing is selected, for example after an out-of-range index was loaded.
  if (baud <= 0) {
    msgbox::Show(this, msgbox::Kind::Warning, tr("Błąd parametru"),
                 tr("Nie wybrano prędkości transmisji. Wybierz ją z listy Baudrate w Ustawieniach."));
    return;
  }
  baud_ = static_cast<std::uint32_t>(baud);
  // The timing is applied before connecting, so the first frames use the silence for the new rate.
  ApplyTiming();
  ftdi_.Connect(settings_.Device(), baud);
}

void TFMain::ApplyTiming() {
  // Both the silence and the gap depend on baud_, the rate of the last connect, and the time-out
  // is converted from ms to µs.
  master_.SetTiming(CModbus::SilenceUs(baud_, kHostLatencyUs), settings_.ResponseTimeoutMs() * 1000ULL, CModbus::GapUs(baud_));
}

void TFMain::DisconnectClick() { ftdi_.Disconnect(); }

void TFMain::Ustawienia1Click() {
  settings_.show();
  settings_.raise();
}

void TFMain::ShowCounters() {
  const CFtdi::Counters c = ftdi_.TakeCounters();
  // The port's frame counts are shown next to master_'s counts of time-outs and discarded answers.
  Label_Tx->setText(QString("Tx: %1").arg(c.sentFrames));
  Label_Rx->setText(QString("Rx: %1").arg(c.receivedBlocks));
  Label_RxOk->setText(QString("Rx OK: %1").arg(c.validFrames));
  Label_Timeouts->setText(tr("Brak odp.: %1").arg(master_.counters().timeouts));
  Label_Late->setText(tr("Spóźnione: %1").arg(master_.counters().late));
  Label_Foreign->setText(tr("Obce: %1").arg(master_.counters().foreign));
  Label_Malformed->setText(tr("Błędne: %1").arg(master_.counters().malformed));
}

void TFMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Settings are loaded once: later shows, such as after minimising, keep the user's current
  // choices.
  if (shownOnce_) return;
  shownOnce_ = true;
  settings_.LoadSettings(apppaths::ConfigIniPath());
  // The device list is filled after loading, since only the baud index and time-out come from the
  // ini file.
  settings_.FillDevices();
}

void TFMain::closeEvent(QCloseEvent* e) {
  // The port is released before saving, and a failed save only warns: the window still closes.
  ftdi_.Disconnect();
  if (!settings_.StoreSettings(apppaths::ConfigIniPath()))
    msgbox::Show(this, msgbox::Kind::Warning, tr("Ustawienia"),
                 tr("Nie można zapisać pliku %1. Sprawdź prawa zapisu do folderu.").arg(QString::fromStdString(apppaths::ConfigIniPath())));
  settings_.close();
  e->accept();
}

}  // namespace tester
