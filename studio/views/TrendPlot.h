#pragma once
// The trend recorder's plot: each channel's trace over a time span, drawn
// with QPainter on its own scale, the legend with the scales, the time axis,
// and two cursors. The mouse zooms (wheel), pans (drag) and places the
// cursors (left click A, right click B).

#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "TrendRecord.h"

class TrendPlot : public QWidget {
  Q_OBJECT

 public:
  // A channel's scale: the values at the bottom and the top of the plot.
  struct Range {
    double low = 0;
    double high = 1;
  };

  explicit TrendPlot(const trend::Recorder& recorder, QWidget* parent = nullptr);

  // The span shown, in recording milliseconds.
  void SetSpan(std::int64_t t0, std::int64_t t1);
  std::int64_t SpanStart() const { return t0_; }
  std::int64_t SpanEnd() const { return t1_; }

  void SetColour(int c, const QColor& colour) { colours_[static_cast<std::size_t>(c)] = colour; }
  QColor Colour(int c) const { return colours_[static_cast<std::size_t>(c)]; }
  // A fixed scale, or none for one that fits the values shown.
  void SetFixedRange(int c, std::optional<Range> r) { fixed_[static_cast<std::size_t>(c)] = r; }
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
  void PaintAxis(QPainter& p, const QRect& r);
  void PaintLegend(QPainter& p, const QRect& r);
  void PaintCursor(QPainter& p, const QRect& r, std::int64_t ms, const QString& name);

  const trend::Recorder& recorder_;
  std::int64_t t0_ = 0;
  std::int64_t t1_ = 10'000;
  std::array<QColor, trend::kMaxChannels> colours_;
  std::array<std::optional<Range>, trend::kMaxChannels> fixed_{};
  std::array<Range, trend::kMaxChannels> used_{};
  std::optional<std::int64_t> cursorA_;
  std::optional<std::int64_t> cursorB_;
  // A left press: a drag pans, a click without moving places cursor A.
  std::optional<QPoint> pressAt_;
  std::int64_t pressT0_ = 0;
  bool dragged_ = false;
};
