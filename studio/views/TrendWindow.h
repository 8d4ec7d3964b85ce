#pragma once
// "Przebiegi": the trend recorder. Up to eight channels follow values of the
// status replies the studio already polls (axis position, speed, state,
// encoder, digital inputs and outputs, analog inputs, user registers, and
// the variables watched in the program editor) and plot them over
// time, each on its own scale and colour. The window sends nothing: it
// listens to the link's replies, as the XY view does, and records while
// hidden too.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "TrendRecord.h"

class LinkManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TrendPlot;

class TFTrend : public QWidget {
  Q_OBJECT

 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic

  explicit TFTrend(QWidget* parent = nullptr, std::size_t capacity = trend::kDefaultCapacity);

  // Follows the link's replies and losses; replies that come while the
  // controller is being identified again are nobody's yet and not recorded.
  void Attach(LinkManager* link);
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  using FileChooser = std::function<QString(const QString& title)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // A reply from the link: whole status replies give samples.
  void TakeReply(const std::uint8_t* payload, std::size_t n);
  // The link went down: every trace breaks here.
  void LinkLost();
  // The user registers the channels follow while recording, for the poll
  // cycle to ask for; and a 0x0E reply with the addresses its request asked.
  std::optional<devlink::RegisterAddresses> RegisterRequest() const;
  void TakeRegisterReply(const devlink::RegisterAddresses& asked, std::span<const std::uint8_t> reply);

  // The program editor's watch grid, set at start-up: `names` gives the
  // watched names the signal lists offer; `read` tells whether the
  // controller is being asked for their values (only while the editor is
  // open). Without them no watched name is offered.
  using WatchNames = std::function<QStringList()>;
  using WatchRead = std::function<bool()>;
  void SetWatchSource(WatchNames names, WatchRead read);
  // The watched values at a watch reply.
  void TakeWatch(const trend::WatchSnapshot& snapshot);
  // The watch grid's names changed: the signal lists offer them anew.
  void WatchNamesChanged();

  // Start a new recording, or stop the one running ("Start"/"Stop").
  void Btn_RecordClick();
  // Redraw and refresh the cursor values: the timer's tick while shown.
  void TimerRedrawTimer();

  bool ExportPng(const QString& path);
  bool ExportCsv(const QString& path);

  const trend::Recorder& Record() const { return recorder_; }
  TrendPlot* Plot() const { return plot_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    QComboBox* signal;
    QLineEdit* address;   // with a user register: its address
    QComboBox* regType;   // and how it is read
    QPushButton* colour;
    QLineEdit* low;
    QLineEdit* high;
    QLabel* atA;
    QLabel* atB;
  };

  void RetranslateUi();
  void BuildRow(int c, Row& row);
  void SignalChosen(int c);
  void OfferWatchNames(int c);
  bool WatchedRead() const { return watchRead_ && watchRead_(); }
  void ChooseColour(int c);
  void ReadScale(int c);
  void ModeChanged();
  void PauseToggled(bool paused);
  void ShowSpan();
  void ShowCursors();
  void ShowNote();
  void ExportPngClick();
  void ExportCsvClick();
  std::int64_t Now() const;

  trend::Recorder recorder_;
  const std::vector<trend::Signal> signals_;
  LinkManager* link_ = nullptr;
  QElapsedTimer since_;
  Clock clock_;
  FileChooser chooseFile_;
  WatchNames watchNames_;
  WatchRead watchRead_;
  // The link was lost since the last whole status reply.
  bool linkLost_ = false;
  // The recording's end when it was stopped: the live view stops there.
  std::int64_t stoppedAt_ = 0;

  TrendPlot* plot_;
  std::array<Row, trend::kMaxChannels> rows_{};
  std::vector<std::pair<QLabel*, const char*>> headings_;
  QLabel* modeCaption_;
  QComboBox* Cb_Mode;
  QSpinBox* Spin_Window;
  QPushButton* Btn_Record;
  QPushButton* Btn_Pause;
  QPushButton* Btn_ExportPng;
  QPushButton* Btn_ExportCsv;
  QLabel* Label_Cursors;
  QLabel* Label_Note;
  QTimer* TimerRedraw;
};
