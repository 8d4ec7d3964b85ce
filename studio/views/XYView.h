#pragma once
// "Wizualizacja osi X/Y (napędy M1/M2)": the path of axes M1 and M2 drawn as
// an X/Y plot while they move. The window never talks to the controller: it
// takes the positions from the axis status replies the link receives, both
// from one reply, and plots them every 20 ms.

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <optional>
#include <cstdint>
#include <functional>

#include "XYTrace.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;

class TFVisualisation : public QWidget {
  Q_OBJECT

 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic

  explicit TFVisualisation(QWidget* parent = nullptr);

  // Tests hand in their own clock for the path's time stamps.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Tests answer the save dialogs: the chooser gets the dialog's title and
  // returns the chosen name, empty for Cancel.
  using FileChooser = std::function<QString(const QString& title)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // A reply from the link; a whole axis status reply gives the next pair.
  void TakeReply(const std::uint8_t* payload, std::size_t n);
  // The link went down: the last pair is no longer the machine's position.
  void LinkLost();

  void TimerDrawTimer();
  void Btn_ClearClick();
  void BitBtn2Click();
  void ImgMouseMove(int x, int y);

  // Write the plot as a PNG and the path as CSV; false, with a box saying
  // why, when the file cannot be written.
  bool ExportPng(const QString& path);
  bool ExportCsv(const QString& path);

  const QImage& Image() const { return image_; }
  const xytrace::PathRecord& Path() const { return path_; }
  xytrace::Pixel LastPoint() const { return last_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void ReadGrid();
  void DrawGrid();
  void Repaint(const QRect& area);
  void ShowPositionPanel();
  void ExportPngClick();
  void ExportCsvClick();

  QImage image_;
  QWidget* Img;
  xytrace::Grid grid_;
  xytrace::Pixel last_{250, 250};
  xytrace::Pixel pen_{250, 250};
  // The newest pair from one whole axis status reply, and whether it still
  // stands for the machine (a reply came since the link was last lost).
  float p1_ = 0;
  float p2_ = 0;
  bool fresh_ = false;
  // What the position panel shows now: the drawing timer comes 50 times a
  // second, and the panel's texts and colours change far less often.
  struct PanelState {
    bool fresh;
    bool complete;
    xytrace::Pixel at;
    friend bool operator==(const PanelState&, const PanelState&) = default;
  };
  std::optional<PanelState> panelShown_;
  xytrace::PathRecord path_;
  QElapsedTimer since_;
  Clock clock_;
  FileChooser chooseFile_;

  QGroupBox* gridGroup_;
  QLabel* scaleCaption_;
  QLabel* offsetXCaption_;
  QLabel* offsetYCaption_;
  QLineEdit* EditScale;
  QLineEdit* EditOffsetX;
  QLineEdit* EditOffsetY;
  QCheckBox* CB_ShowCoord;
  QPushButton* Btn_Clear;
  QPushButton* BitBtn2;
  QPushButton* Btn_ExportPng;
  QPushButton* Btn_ExportCsv;
  QStatusBar* StatusBar1;
  QLabel* panelCursor_;
  QLabel* panelPosition_;
  QLabel* panelLink_;
  QTimer* TimerDraw;
};
