/*
 * Builds the trend window: a plot over a trend::Recorder, a bar for the recording mode and window
 * length, and a grid of channel rows. Each row holds a signal choice, an optional user-register
 * address and type, a colour, fixed scale ends and the values at the two cursors. Link replies,
 * register replies and watch snapshots are decoded and handed to the recorder, each stamped with
 * Now(), and all are dropped while the link reports an identify pending. A 100 ms timer, active
 * only while the window is visible, moves the plot's span to the newest data and refreshes the
 * cursor values and the note line. Pause freezes the span, and zooming or dragging the plot checks
 * Pause.
 */
#include "TrendWindow.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "Codes.h"
#include "FileNames.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "RefreshingComboBox.h"
#include "Replies.h"
#include "TrendPlot.h"
#include "ValueEntry.h"

// The recorder's idea of a stale value must be the console's.
static_assert(trend::kJoinLimitMs == (LinkManager::kLossCount + 1) * LinkManager::kPollPeriodMs);

namespace {

// The values are the combo box's item indices: ModeChanged compares currentIndex with them, and
// RetranslateUi names the items through them.
enum Mode { kRolling = 0, kGrowing = 1 };
// Each status reply comes every 100 ms (the poll cycle alternates them), so
// redrawing more often would show nothing new.
constexpr int kRedrawMs = 100;

// Paints the button as a swatch of the channel's colour through a style sheet; c.name() gives the
// colour in #rrggbb form.
void ShowColour(QPushButton* b, const QColor& c) {
  b->setStyleSheet(QString("background-color: %1; border: 1px solid #777;").arg(c.name()));
}

// A missing value, where the ring has nothing at that time, shows as a dash. Float signals go
// through FormatExact at float precision, so the text matches the stored value. All other signals
// use FormatGeneral with 7.
QString ValueText(const trend::Signal& s, std::optional<double> v) {
  if (!v) return QStringLiteral("—");
  if (s.IsFloat()) return QString::fromStdString(numfmt::FormatExact(static_cast<float>(*v)));
  return QString::fromStdString(numfmt::FormatGeneral(*v, 7));
}

// Converts milliseconds to seconds with three decimals and adds an " s" suffix, so 1500 ms is
// shown as 1.5 with three decimals.
QString SecondsText(std::int64_t ms) {
  return QString::fromStdString(numfmt::FormatFixed(static_cast<double>(ms) / 1000.0, 15, 3)) + " s";
}

// A growing recording is shown whole on a span that grows a quarter at a
// time, not with every reply: the plot can then go on drawing only what is
// new.
std::int64_t GrowingSpanEnd(std::int64_t end, std::int64_t shownStart, std::int64_t shownEnd) {
  // The span already shown is kept while it starts at 0, still reaches the end, and is at most
  // twice the end (or the minimum window). Example: end 40000 with a span of 0 to 50000 stays as
  // it is.
  if (shownStart == 0 && end <= shownEnd && shownEnd <= std::max(trend::kMinWindowMs, 2 * end)) return shownEnd;
  // Otherwise the span grows to a quarter past the end, rounded up to a whole second, unless the
  // minimum window is longer. Example: end 41000 gives 51250, which rounds to 52000.
  const std::int64_t grown = end + end / 4;
  return std::max(trend::kMinWindowMs, (grown + 999) / 1000 * 1000);
}

}  // namespace

// Builds the child widgets in this order: plot, mode bar, buttons, channel rows. It then picks the
// default channels and runs ModeChanged before the redraw timer starts, so the recorder's window
// is set before the first tick.
TFTrend::TFTrend(QWidget* parent, std::size_t capacity)
    : QWidget(parent, Qt::Window), recorder_(capacity), signals_(trend::AllSignals()) {
  setObjectName("TFTrend");
  since_.start();
  // The default clock counts milliseconds from construction, and SetClock can replace it. Every
  // sample time is taken through Now(), which calls this clock.
  clock_ = [this] { return since_.elapsed(); };

  plot_ = new TrendPlot(recorder_, this);
  // Zooming or dragging the plot checks Pause, so ShowSpan no longer moves the span away from what
  // the user chose.
  connect(plot_, &TrendPlot::spanChangedByUser, this, [this] { Btn_Pause->setChecked(true); });
  connect(plot_, &TrendPlot::cursorsChanged, this, &TFTrend::ShowCursors);

  modeCaption_ = new QLabel(this);
  Cb_Mode = new QComboBox(this);
  Cb_Mode->setObjectName("Cb_Mode");
  // Two empty items whose texts RetranslateUi fills in, at the indices kRolling and kGrowing.
  Cb_Mode->addItems({QString(), QString()});
  Spin_Window = new QSpinBox(this);
  Spin_Window->setObjectName("Spin_Window");
  // The spin box holds seconds while the recorder's limits are in milliseconds; ModeChanged
  // multiplies the value by 1000.
  Spin_Window->setRange(static_cast<int>(trend::kMinWindowMs / 1000), static_cast<int>(trend::kMaxWindowMs / 1000));
  Spin_Window->setValue(60);
  Spin_Window->setSuffix(" s");
  connect(Cb_Mode, &QComboBox::currentIndexChanged, this, &TFTrend::ModeChanged);
  // A change of either mode or length goes through ModeChanged, which sets the recorder's window
  // again.
  connect(Spin_Window, &QSpinBox::valueChanged, this, &TFTrend::ModeChanged);

  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    return b;
  };
  Btn_Record = button("Btn_Record");
  connect(Btn_Record, &QPushButton::clicked, this, &TFTrend::Btn_RecordClick);
  Btn_Pause = button("Btn_Pause");
  Btn_Pause->setCheckable(true);
  // Connected to toggled rather than clicked, so a setChecked from the plot's span signal or from
  // starting a recording also reaches PauseToggled.
  connect(Btn_Pause, &QPushButton::toggled, this, &TFTrend::PauseToggled);
  Btn_ExportPng = button("Btn_ExportPng");
  connect(Btn_ExportPng, &QPushButton::clicked, this, &TFTrend::ExportPngClick);
  Btn_ExportCsv = button("Btn_ExportCsv");
  connect(Btn_ExportCsv, &QPushButton::clicked, this, &TFTrend::ExportCsvClick);

  auto* top = new QHBoxLayout;
  top->addWidget(modeCaption_);
  top->addWidget(Cb_Mode);
  top->addWidget(Spin_Window);
  top->addSpacing(12);
  top->addWidget(Btn_Record);
  top->addWidget(Btn_Pause);
  top->addStretch();
  top->addWidget(Btn_ExportPng);
  top->addWidget(Btn_ExportCsv);

  Label_Cursors = new QLabel(this);
  Label_Cursors->setObjectName("Label_Cursors");
  Label_Note = new QLabel(this);
  Label_Note->setObjectName("Label_Note");
  Label_Note->setWordWrap(true);

  // Two columns of four channels under the plot.
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(6);
  table->setVerticalSpacing(2);
  // Each half has six columns. The nullptr slot is the colour column: it gets no heading but still
  // takes a grid column. The texts are only marked for translation here, and RetranslateUi
  // translates them from the pairs kept in headings_.
  static const char* const kHeadings[] = {QT_TR_NOOP("Sygnał"), nullptr, QT_TR_NOOP("Dół skali"),
                                          QT_TR_NOOP("Góra skali"), QT_TR_NOOP("Kursor A"), QT_TR_NOOP("Kursor B")};
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < 6; ++i) {
      if (!kHeadings[i]) continue;
      auto* h = new QLabel(this);
      headings_.push_back({h, kHeadings[i]});
      // Each half takes seven grid columns: six for a row's cells and a seventh as a gap. Half 0
      // uses columns 0 to 5 and half 1 uses 7 to 12, so column 6 is the gap widened below.
      table->addWidget(h, 0, half * 7 + i);
    }
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    BuildRow(c, rows_[static_cast<std::size_t>(c)]);
    const Row& row = rows_[static_cast<std::size_t>(c)];
    const int line = 1 + c % 4, column = (c / 4) * 7;
    auto* signalCell = new QHBoxLayout;
    signalCell->setSpacing(2);
    signalCell->addWidget(row.signal, 1);
    signalCell->addWidget(row.address);
    signalCell->addWidget(row.regType);
    table->addLayout(signalCell, line, column);
    table->addWidget(row.colour, line, column + 1);
    table->addWidget(row.low, line, column + 2);
    table->addWidget(row.high, line, column + 3);
    table->addWidget(row.atA, line, column + 4);
    table->addWidget(row.atB, line, column + 5);
  }
  table->setColumnMinimumWidth(6, 16);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(plot_, 1);
  layout->addWidget(Label_Cursors);
  layout->addWidget(Label_Note);
  layout->addLayout(table);

  // Item 0 is the dash, so item i + 1 is signals_[i]. These two defaults depend on the order of
  // trend::AllSignals().
  rows_[0].signal->setCurrentIndex(1);  // Pozycja M1
  rows_[1].signal->setCurrentIndex(1 + devlink::kAxisCount);  // Prędkość M1
  // RetranslateUi must come after the rows exist, because it names their items. ModeChanged then
  // sets the recorder's window from the spin box's starting 60 s, which is 60000 ms.
  RetranslateUi();
  ModeChanged();
  resize(960, 620);

  TimerRedraw = new QTimer(this);
  TimerRedraw->setObjectName("TimerRedraw");
  TimerRedraw->setInterval(kRedrawMs);
  connect(TimerRedraw, &QTimer::timeout, this, &TFTrend::TimerRedrawTimer);
  // The timer runs all the time, but TimerRedrawTimer returns at once while the window is hidden.
  // Samples still arrive through TakeReply.
  TimerRedraw->start();
}

// The signal list keeps a fixed order: the dash at 0, one item per signals_ entry, the watched
// names, and the user register as the last item. SignalChosen, OfferWatchNames and RetranslateUi
// all find the register at count() - 1.
void TFTrend::BuildRow(int c, Row& row) {
  const QString n = QString::number(c + 1);
  // Offers the watch grid's names as they are when it is opened.
  auto* box = new RefreshingComboBox(this);
  // beforePopup refreshes this row's watched names each time the list is about to open.
  box->beforePopup = [this, c] { OfferWatchNames(c); };
  row.signal = box;
  row.signal->setObjectName("Cb_Signal" + n);
  row.signal->addItem(QStringLiteral("—"));
  // Named by RetranslateUi.
  for (std::size_t i = 0; i < signals_.size(); ++i) row.signal->addItem(QString());
  // The watched names come here, before the last item: a user register,
  // named by RetranslateUi.
  row.signal->addItem(QString());
  row.signal->setMaxVisibleItems(16);
  // A change of signal, address or register type makes SignalChosen work out the channel's signal
  // again.
  connect(row.signal, &QComboBox::currentIndexChanged, this, [this, c] { SignalChosen(c); });
  row.address = new QLineEdit(this);
  row.address->setObjectName("Edit_Reg" + n);
  row.address->setFixedWidth(48);
  row.address->setVisible(false);
  connect(row.address, &QLineEdit::textChanged, this, [this, c] { SignalChosen(c); });
  row.regType = new QComboBox(this);
  row.regType->setObjectName("Cb_RegType" + n);
  row.regType->addItems({"WORD", "INT", "DINT", "REAL"});
  row.regType->setVisible(false);
  connect(row.regType, &QComboBox::currentIndexChanged, this, [this, c] { SignalChosen(c); });
  row.colour = new QPushButton(this);
  row.colour->setObjectName("Btn_Colour" + n);
  row.colour->setFixedSize(22, 22);
  // BuildRow runs only after plot_ exists, because the swatch takes the plot's colour for channel
  // c.
  ShowColour(row.colour, plot_->Colour(c));
  connect(row.colour, &QPushButton::clicked, this, [this, c] { ChooseColour(c); });
  // Pairs of member pointer and name let one loop build both scale boxes. A text change in either
  // box makes ReadScale read both ends again.
  for (auto [edit, name] : {std::pair{&row.low, "Edit_Low"}, std::pair{&row.high, "Edit_High"}}) {
    *edit = new QLineEdit(this);
    (*edit)->setObjectName(name + n);
    (*edit)->setFixedWidth(70);
    connect(*edit, &QLineEdit::textChanged, this, [this, c] { ReadScale(c); });
  }
  for (auto [label, name] : {std::pair{&row.atA, "Label_A"}, std::pair{&row.atB, "Label_B"}}) {
    *label = new QLabel(QStringLiteral("—"), this);
    (*label)->setObjectName(name + n);
    (*label)->setMinimumWidth(80);
  }
}

// Sets every user-visible text; it runs at construction and on each LanguageChange. The register
// item is found at count() - 1, so it is named correctly even after watched names were inserted
// before it.
void TFTrend::RetranslateUi() {
  setWindowTitle(tr("Przebiegi"));
  modeCaption_->setText(tr("Zapis:"));
  Cb_Mode->setItemText(kRolling, tr("Okno przesuwne"));
  Cb_Mode->setItemText(kGrowing, tr("Do zatrzymania"));
  Spin_Window->setToolTip(tr("Długość okna przesuwnego: 10 s do 10 min"));
  Btn_Pause->setText(tr("Pauza"));
  Btn_Pause->setToolTip(tr("Zatrzymuje wykres (zapis trwa dalej); kółko myszy powiększa, przeciąganie przesuwa"));
  Btn_ExportPng->setText(tr("Zapisz obraz (PNG)..."));
  Btn_ExportCsv->setText(tr("Zapisz dane (CSV)..."));
  // tr() on the stored source text works because the headings were marked with QT_TR_NOOP.
  for (const auto& [label, text] : headings_) label->setText(tr(text));
  for (Row& row : rows_) {
    for (std::size_t i = 0; i < signals_.size(); ++i)
      row.signal->setItemText(1 + static_cast<int>(i), SignalCaption(signals_[i]));
    for (QLineEdit* e : {row.low, row.high}) e->setPlaceholderText(tr("auto"));
    row.signal->setItemText(row.signal->count() - 1, tr("Rejestr"));
    row.address->setPlaceholderText(tr("adres"));
    row.address->setToolTip(tr("Adres rejestru użytkownika: 0...1999 (DINT i REAL: 0...1998)"));
  }
  Btn_Record->setText(recorder_.Recording() ? tr("Stop") : tr("Start"));
  ShowCursors();
  ShowNote();
  plot_->update();  // the legend names the signals
}

void TFTrend::changeEvent(QEvent* event) {
  // A language switch retranslates the window, and the base handler still runs afterwards.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void TFTrend::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refreshes at once when the window is shown, because no tick did anything while it was hidden.
  TimerRedrawTimer();
}

void TFTrend::Attach(LinkManager* link) {
  link_ = link;
  // Replies arrive as raw payloads, and TakeReply keeps only whole status replies.
  connect(link, &LinkManager::replyReceived, this, &TFTrend::TakeReply);
  connect(link, &LinkManager::linkLost, this, &TFTrend::LinkLost);
}

std::int64_t TFTrend::Now() const { return clock_(); }

void TFTrend::TakeReply(const std::uint8_t* payload, std::size_t n) {
  // Returns before payload[0] is read when the payload is empty, and ignores everything while the
  // link is identifying. A reply that fails to decode returns early and leaves linkLost_ set, so
  // the loss note stays up.
  if (n == 0 || (link_ && link_->IdentifyPending())) return;
  const std::span<const std::uint8_t> reply(payload, n);
  // Only a whole reply counts: one cut short would mix old and new values.
  if (payload[0] == devlink::Byte(devlink::Cmd::PollAxisStatus)) {
    devlink::AxisStatus s{};
    if (!devlink::DecodeAxisStatus(reply, s)) return;
    recorder_.TakeAxisStatus(Now(), s);
    // With the editor closed the controller is not asked for the watched
    // values: their channels break rather than hold the last one.
    if (recorder_.FollowsWatched() && !WatchedRead()) recorder_.MarkWatchBreak(Now());
  } else if (payload[0] == devlink::Byte(devlink::Cmd::PollIoStatus)) {
    devlink::IoStatus s{};
    if (!devlink::DecodeIoStatus(reply, s)) return;
    recorder_.TakeIoStatus(Now(), s);
  } else {
    return;
  }
  // Reached only after an axis or IO status reply decoded whole; any other command has already
  // returned.
  linkLost_ = false;
}

std::optional<devlink::RegisterAddresses> TFTrend::RegisterRequest() const {
  // While stopped nothing is asked for, so the poll cycle adds no register reads outside a
  // recording.
  if (!recorder_.Recording()) return std::nullopt;
  return recorder_.RegisterRequest();
}

void TFTrend::TakeRegisterReply(const devlink::RegisterAddresses& asked, std::span<const std::uint8_t> reply) {
  devlink::PolledRegisterValues values{};
  // A reply that fails to decode, or that arrives during identification, is dropped before Now()
  // is taken.
  if ((link_ && link_->IdentifyPending()) || !devlink::DecodeRegisterValues(reply, values)) return;
  recorder_.TakeRegisterValues(Now(), asked, values);
}

void TFTrend::SetWatchSource(WatchNames names, WatchRead read) {
  watchNames_ = std::move(names);
  watchRead_ = std::move(read);
  // Fills every row's list with the names offered now.
  WatchNamesChanged();
}

void TFTrend::TakeWatch(const trend::WatchSnapshot& snapshot) {
  if (link_ && link_->IdentifyPending()) return;
  recorder_.TakeWatch(Now(), snapshot);
}

void TFTrend::WatchNamesChanged() {
  for (int c = 0; c < trend::kMaxChannels; ++c) OfferWatchNames(c);
}

// The list offers the names in the watch grid now, and the name the channel
// follows even when it left the grid (the channel keeps following it). The
// choice stays as it was.
void TFTrend::OfferWatchNames(int c) {
  // first is the index of the first watched item, one past the last built-in signal. Example: with
  // 10 built-in signals, first is 11. If a row is on a watched name the grid has dropped, that
  // name is appended, so the row keeps its choice at its new index.
  Row& row = rows_[static_cast<std::size_t>(c)];
  QStringList names = watchNames_ ? watchNames_() : QStringList();
  const int first = 1 + static_cast<int>(signals_.size());
  const int chosen = row.signal->currentIndex();
  const bool wasRegister = chosen == row.signal->count() - 1;
  QString watchedChoice;
  if (chosen >= first && !wasRegister) {
    watchedChoice = row.signal->itemData(chosen).toString();
    if (!names.contains(watchedChoice)) names.append(watchedChoice);
  }
  QStringList offered;
  for (int i = first; i < row.signal->count() - 1; ++i) offered << row.signal->itemData(i).toString();
  // Nothing changes if the offered names already match, so opening the list does not rebuild it or
  // reselect.
  if (offered == names) return;
  // Signals are blocked while items are removed and inserted, so the shifting current index does
  // not call SignalChosen. The choice is then restored below without any notification.
  const QSignalBlocker block(row.signal);
  while (row.signal->count() - 1 > first) row.signal->removeItem(first);
  for (int k = 0; k < names.size(); ++k) {
    // Each name is stored both as text and as item data; SignalChosen reads the item data.
    row.signal->insertItem(first + k, names[k], names[k]);
    row.signal->setItemData(first + k, tr("Zmienna z podglądu edytora programu"), Qt::ToolTipRole);
  }
  // Restores the choice: the register at its new last index, or a watched name at its place in the
  // new list. The watched name is always found, since it was appended if missing. A built-in index
  // did not move.
  if (wasRegister) row.signal->setCurrentIndex(row.signal->count() - 1);
  else if (!watchedChoice.isEmpty()) row.signal->setCurrentIndex(first + static_cast<int>(names.indexOf(watchedChoice)));
  else row.signal->setCurrentIndex(chosen);
}

void TFTrend::LinkLost() {
  // Breaks every trace at this time. linkLost_ keeps the loss note shown until TakeReply accepts a
  // whole status reply.
  recorder_.MarkBreak(Now());
  linkLost_ = true;
  ShowNote();
}

void TFTrend::Btn_RecordClick() {
  // Stopping saves the elapsed time in stoppedAt_, so the unpaused view stays at the recording's
  // end. Starting clears the plot, removes the cursors and unpauses, so the new recording is
  // followed live.
  if (recorder_.Recording()) {
    stoppedAt_ = recorder_.Elapsed(Now());
    recorder_.Stop();
  } else {
    recorder_.Start(Now());
    plot_->Redraw();
    plot_->SetCursors(std::nullopt, std::nullopt);
    Btn_Pause->setChecked(false);
  }
  Btn_Record->setText(recorder_.Recording() ? tr("Stop") : tr("Start"));
  ShowSpan();
  ShowNote();
}

// A user register is followed only with an address that fits its type; until
// then the box is marked and the channel records nothing.
void TFTrend::SignalChosen(int c) {
  // The register type's index is cast straight to UserRegType, so the item order WORD, INT, DINT,
  // REAL must match that enum.
  Row& row = rows_[static_cast<std::size_t>(c)];
  const int i = row.signal->currentIndex();
  const bool isRegister = i == row.signal->count() - 1;
  row.address->setVisible(isRegister);
  row.regType->setVisible(isRegister);
  trend::Signal signal;
  if (isRegister) {
    const auto type = static_cast<devlink::UserRegType>(row.regType->currentIndex());
    const bool wide = type == devlink::UserRegType::Dint || type == devlink::UserRegType::Real;
    // DINT and REAL take two registers, so their last valid address is one lower than for WORD and
    // INT.
    const long last = controller::kUserRegisterCount - (wide ? 2 : 1);
    long address = -1;
    // An empty, unparsable or out-of-range address leaves signal default-constructed, so the
    // channel records nothing while the box is marked.
    const bool ok = numfmt::ParseInt(row.address->text().trimmed().toStdString(), address) && address >= 0 &&
                    address <= last;
    if (ok) {
      signal = trend::Signal::UserRegister(static_cast<std::uint16_t>(address), type);
      ClearBackground(row.address);
    } else {
      SetBackground(row.address, ToQColor(colors::kError));
    }
  } else if (i > static_cast<int>(signals_.size())) {
    signal = trend::Signal::Watch(row.signal->itemData(i).toString().toStdString());
  } else if (i > 0) {
    signal = signals_[static_cast<std::size_t>(i - 1)];
  }
  recorder_.SetSignal(c, signal);
  plot_->Redraw();
}

void TFTrend::ChooseColour(int c) {
  const QColor chosen = QColorDialog::getColor(plot_->Colour(c), this, tr("Kolor przebiegu"));
  // An invalid colour means the dialog was cancelled, and the old colour stays.
  if (!chosen.isValid()) return;
  plot_->SetColour(c, chosen);
  ShowColour(rows_[static_cast<std::size_t>(c)].colour, chosen);
}

// Both ends typed: a fixed scale; both empty: it fits the values shown. A box
// that holds no number, or a bottom not below the top, is marked and the
// scale stays automatic until it is put right.
void TFTrend::ReadScale(int c) {
  // Both boxes are checked on every edit, because validity depends on the pair. Example: low "1"
  // with high empty gives no range, and both boxes are marked. Low "5" with high "2" is not
  // ordered, and both are marked too.
  Row& row = rows_[static_cast<std::size_t>(c)];
  double low = 0, high = 0;
  const QString lowText = row.low->text().trimmed(), highText = row.high->text().trimmed();
  const bool lowOk = !lowText.isEmpty() && numfmt::ParseRealEitherSign(lowText.toStdString(), low);
  const bool highOk = !highText.isEmpty() && numfmt::ParseRealEitherSign(highText.toStdString(), high);
  const bool ordered = lowOk && highOk && low < high;
  // Left empty, the range hands the channel back to automatic scaling.
  std::optional<TrendPlot::Range> range;
  if (ordered) range = TrendPlot::Range{low, high};
  plot_->SetFixedRange(c, range);
  auto mark = [&](QLineEdit* e, bool ok, const QString& text) {
    if (ok || (text.isEmpty() && lowText.isEmpty() && highText.isEmpty())) {
      ClearBackground(e);
      e->setToolTip(QString());
    } else {
      SetBackground(e, ToQColor(colors::kError));
      e->setToolTip(tr("Wpisz liczbę w obu polach (dół mniejszy niż góra) albo opróżnij oba dla skali "
                       "automatycznej. Do tego czasu skala jest automatyczna."));
    }
  };
  mark(row.low, ordered, lowText);
  mark(row.high, ordered, highText);
}

void TFTrend::ModeChanged() {
  // The growing mode passes a window of 0, which ShowSpan reads as "show it all", and the spin box
  // is disabled then. In rolling mode, 60 in the spin box gives 60000 ms.
  const bool rolling = Cb_Mode->currentIndex() == kRolling;
  Spin_Window->setEnabled(rolling);
  recorder_.SetWindow(rolling ? static_cast<std::int64_t>(Spin_Window->value()) * 1000 : 0);
  ShowSpan();
}

void TFTrend::PauseToggled(bool paused) {
  // Unpausing jumps back to the newest data at once; pausing leaves the span where it is.
  if (!paused) ShowSpan();
}

// Unless paused, the plot shows the newest part of the recording: the
// rolling window's length, or all of a growing recording. Then it draws what
// changed.
void TFTrend::ShowSpan() {
  if (!Btn_Pause->isChecked()) {
    // While stopped, the end is stoppedAt_, so the view stays on the final data. Before any
    // recording, it is 0.
    const std::int64_t end = recorder_.Recording() ? recorder_.Elapsed(Now()) : stoppedAt_;
    // A rolling window starts at the recording's start until it is full.
    if (recorder_.Window() > 0) {
      // The span's length never changes. Example: window 60000 with end 75000 gives 15000 to
      // 75000, and end 20000 gives 0 to 60000.
      const std::int64_t t0 = std::max<std::int64_t>(0, end - recorder_.Window());
      plot_->SetSpan(t0, t0 + recorder_.Window());
    } else {
      plot_->SetSpan(0, GrowingSpanEnd(end, plot_->SpanStart(), plot_->SpanEnd()));
    }
  }
  // Called whether paused or not; only the span is held.
  plot_->Refresh();
}

void TFTrend::TimerRedrawTimer() {
  // Does nothing while the window is hidden, and showEvent catches up when it is shown.
  if (!isVisible()) return;
  ShowSpan();
  ShowCursors();
  ShowNote();
}

void TFTrend::ShowCursors() {
  // A channel with no source, or a cursor that is not set, shows a dash. Otherwise the value is
  // looked up in the channel's sample ring at the cursor's time. B − A appears only when both
  // cursors are set, and it is negative when B is left of A.
  const auto a = plot_->CursorA(), b = plot_->CursorB();
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    Row& row = rows_[static_cast<std::size_t>(c)];
    const trend::Signal s = recorder_.SignalOf(c);
    const auto& ring = recorder_.Samples(c);
    row.atA->setText(a && s.source != trend::Source::None ? ValueText(s, trend::ValueAt(ring, *a)) : QStringLiteral("—"));
    row.atB->setText(b && s.source != trend::Source::None ? ValueText(s, trend::ValueAt(ring, *b)) : QStringLiteral("—"));
  }
  QString text;
  if (!a && !b) {
    text = tr("Kursory: lewy przycisk myszy stawia kursor A, prawy kursor B; kółko powiększa, przeciąganie przesuwa.");
  } else {
    text = tr("Kursor A: %1    Kursor B: %2").arg(a ? SecondsText(*a) : "—", b ? SecondsText(*b) : "—");
    if (a && b) text += tr("    B − A: %1").arg(SecondsText(*b - *a));
  }
  Label_Cursors->setText(text);
}

void TFTrend::ShowNote() {
  QString text;
  QColor colour;
  // Only one note is shown. In priority order: link lost while recording, watched values not being
  // read, oldest samples dropped, recording stopped. With no colour set, the label falls back to
  // the window's normal text colour.
  if (linkLost_ && recorder_.Recording()) {
    text = tr("Połączenie ze sterownikiem utracone: wykres ma przerwę, dopóki sterownik znów nie odpowie.");
    colour = ErrorTextOn(palette().color(QPalette::Window));
  } else if (recorder_.FollowsWatched() && !WatchedRead()) {
    text = tr("Zmienne z podglądu są odczytywane tylko przy otwartym edytorze: do tego czasu ich przebieg ma "
              "przerwę.");
    colour = WarningTextOn(palette().color(QPalette::Window));
  } else if (recorder_.DroppedOldest()) {
    text = tr("Pamięć zapisu jest pełna: najstarsze próbki zostały usunięte. Zapisz dane (CSV) i zacznij nowy zapis, "
              "by niczego nie tracić.");
    colour = WarningTextOn(palette().color(QPalette::Window));
  } else if (!recorder_.Recording()) {
    text = tr("Zapis zatrzymany. „Start” zaczyna nowy zapis.");
  }
  QPalette pal = Label_Note->palette();
  pal.setColor(QPalette::WindowText, colour.isValid() ? colour : palette().color(QPalette::WindowText));
  Label_Note->setPalette(pal);
  // The text is set only when it changes, because this runs on every 100 ms tick.
  if (Label_Note->text() != text) Label_Note->setText(text);
}

bool TFTrend::ExportPng(const QString& path) {
  // Saves what the plot widget shows right now, as rendered.
  if (plot_->grab().save(path, "PNG")) return true;
  msgbox::Show(this, msgbox::Kind::Error, tr("Zapis obrazu"),
               tr("Nie można zapisać obrazu do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, "
                  "albo wybierz inne miejsce.")
                   .arg(path));
  return false;
}

bool TFTrend::ExportCsv(const QString& path) {
  const std::string text = recorder_.Csv(numfmt::DecimalSeparator());
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file as it was. A short write also counts as a failure.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit())
    return true;
  msgbox::Show(this, msgbox::Kind::Error, tr("Zapis danych"),
               tr("Nie można zapisać danych do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, "
                  "albo wybierz inne miejsce.")
                   .arg(path));
  return false;
}

void TFTrend::ExportPngClick() {
  const QString path = ChooseSavePath(this, chooseFile_, tr("Zapisz obraz"), tr("Obraz PNG (*.png)"), "png");
  // An empty path means no file was chosen, so nothing is written.
  if (!path.isEmpty()) ExportPng(path);
}

void TFTrend::ExportCsvClick() {
  const QString path = ChooseSavePath(this, chooseFile_, tr("Zapisz dane"), tr("Plik CSV (*.csv)"), "csv");
  if (!path.isEmpty()) ExportCsv(path);
}
