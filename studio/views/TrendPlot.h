#pragma once
// The trend recorder's plot: each channel's trace over a time span, drawn
// with QPainter on its own scale, the legend with the scales, the time axis,
// and two cursors. The mouse zooms (wheel), pans (drag) and places the
// cursors (left click A, right click B).
//
// The traces and the time axis are kept in an image. While the span only
// moves on in time by whole pixels, as it does when it follows a recording,
// the image is shifted and only the columns with new samples are drawn, so
// a repaint costs the same whatever the span holds; anything else (zoom,
// pan, another signal, a scale that must grow) draws it whole.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "TrendRecord.h"

// A signal's name on screen, in the current language: the axes' signals
// are translated; IN1, AIN1 [V] and registers read the same in both. (The
// CSV file keeps trend::Signal::Name().)
QString SignalCaption(const trend::Signal& s);

class TrendPlot : public QWidget {
  Q_OBJECT

 public:
  // A channel's scale: the values at the bottom and the top of the plot.
  struct Range {
    double low = 0;
    double high = 1;
  };

  explicit TrendPlot(const trend::Recorder& recorder, QWidget* parent = nullptr);

  // The span shown, in recording milliseconds, from the next Refresh or paint.
  void SetSpan(std::int64_t t0, std::int64_t t1);
  // Draws what changed (new samples, a moved span) and repaints only that.
  void Refresh();
  std::int64_t SpanStart() const { return t0_; }
  std::int64_t SpanEnd() const { return t1_; }

  void SetColour(int c, const QColor& colour);
  QColor Colour(int c) const { return colours_[static_cast<std::size_t>(c)]; }
  // A fixed scale, or none for one that fits the values shown.
  void SetFixedRange(int c, std::optional<Range> r);
  // The recording changed other than by new samples (a channel's signal, a
  // new start): the next paint draws everything.
  void Redraw();
  // The scale the last paint used.
  Range RangeOf(int c) const { return used_[static_cast<std::size_t>(c)]; }

  std::optional<std::int64_t> CursorA() const { return cursorA_; }
  std::optional<std::int64_t> CursorB() const { return cursorB_; }
  void SetCursors(std::optional<std::int64_t> a, std::optional<std::int64_t> b);

  // Where the traces are drawn, in widget pixels.
  QRect PlotRect() const;
  std::int64_t MsAtX(int x) const;

  static const std::array<QColor, trend::kMaxChannels> kDefaultColours;

 signals:
  // The user zoomed or panned: the span is no longer the live one.
  void spanChangedByUser();
  void cursorsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Frame;
  // The first canvas column that changed.
  int UpdateCanvas();
  int DrawNew(const Frame& f, int shift);
  QRect LegendRect() const;
  QString LegendKey() const;
  bool DrawTraces(const Frame& f, int fromColumn, bool mayGrow);
  void DrawBackground(const Frame& f, int fromColumn);
  void PaintLegend(QPainter& p, const QRect& r);
  void PaintCursor(QPainter& p, const QRect& r, std::int64_t ms, const QString& name);
  double XOf(double ms) const;

  const trend::Recorder& recorder_;
  std::int64_t t0_ = 0;
  std::int64_t t1_ = 10'000;
  std::array<QColor, trend::kMaxChannels> colours_;
  std::array<std::optional<Range>, trend::kMaxChannels> fixed_{};
  std::array<Range, trend::kMaxChannels> used_{};
  // The traces and the time axis below them; each column is
  // canvasMsPerColumn_ wide, the first is column canvasColumn_ counted from
  // the recording's start.
  QImage canvas_;
  bool canvasValid_ = false;
  std::int64_t canvasColumn_ = 0;
  std::pair<std::int64_t, std::int64_t> canvasSpan_{};
  double canvasMsPerColumn_ = 0;
  // Where the last paint put the span (the asked one moved to whole columns).
  double drawnT0_ = 0;
  double drawnT1_ = 10'000;
  QImage legend_;
  QString legendKey_;
  // Each channel's last sample when the canvas was drawn: lines from there
  // on are what a shift must draw.
  std::array<std::optional<std::int64_t>, trend::kMaxChannels> drawnTo_{};
  // Shifts since the canvas was drawn whole: now and then it is, so that a
  // fitted scale shrinks again.
  int shifts_ = 0;
  std::optional<std::int64_t> cursorA_;
  std::optional<std::int64_t> cursorB_;
  // A left press: a drag pans, a click without moving places cursor A.
  std::optional<QPoint> pressAt_;
  std::int64_t pressT0_ = 0;
  bool dragged_ = false;
};
