/*
 * Plots the recorder's channels against time over the span [t0_, t1_] in milliseconds. Traces and
 * the time axis are drawn into canvas_, an image aligned to whole columns of time. Refresh shifts
 * that image left and draws only the new columns; UpdateCanvas falls back to a whole redraw when
 * the scale, the size or a jump of the span rules that out. paintEvent copies the canvas and
 * paints the margins, cursors A and B, and a legend image cached by LegendKey. The wheel zooms and
 * a left drag pans; a left click places cursor A and a right click cursor B, each change emitting
 * a signal.
 */
#include "TrendPlot.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "NumberFormat.h"

namespace {

constexpr int kMarginLeft = 8;
constexpr int kMarginRight = 12;
constexpr int kLegendRowHeight = 16;
constexpr int kLegendRows = 2;
// The legend lays the channels out in kLegendRows rows of this many cells.
constexpr int kLegendColumns = trend::kMaxChannels / kLegendRows;
constexpr int kAxisHeight = 20;
// A click that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
const QColor kFrameColour(120, 120, 120);
const QColor kGridColour(220, 220, 220);
constexpr int kLabelWidth = 80;
// About five seconds of a live plot at 20 repaints a second.
constexpr int kShiftsBetweenWholeDraws = 100;

QString SecondsText(std::int64_t ms, std::int64_t step) {
  // Decimals follow the tick step: a step of a second or more shows none, a step of 100 ms or more
  // one, anything smaller two. So 2500 ms at a 500 ms step reads 2.5, using numfmt's decimal
  // separator.
  const int decimals = step >= 1000 ? 0 : step >= 100 ? 1 : 2;
  QString s = QString::number(static_cast<double>(ms) / 1000.0, 'f', decimals);
  return s.replace('.', QChar(numfmt::DecimalSeparator()));
}

QString NumberText(double v) {
  return QString::fromStdString(numfmt::FormatGeneral(v, 6));
}

// A time step of 1, 2 or 5 times a power of ten giving about one label per
// 90 pixels.
std::int64_t TickStep(std::int64_t span, int width) {
  // wanted is the number of milliseconds that 90 pixels cover. The smallest 1-2-5 step of 10 ms or
  // more that reaches it wins. Example: 10000 ms over 450 pixels wants 2000; 1000 falls short, so
  // 2000 is returned.
  const double wanted = static_cast<double>(span) * 90.0 / std::max(width, 1);
  std::int64_t step = 10;
  while (true) {
    for (int m : {1, 2, 5})
      if (static_cast<double>(step * m) >= wanted) return step * m;
    step *= 10;
  }
}

}  // namespace

const std::array<QColor, trend::kMaxChannels> TrendPlot::kDefaultColours = {
    QColor(220, 0, 0),   QColor(0, 90, 220),  QColor(0, 150, 0),   QColor(200, 120, 0),
    QColor(140, 0, 180), QColor(0, 150, 160), QColor(120, 80, 40), QColor(230, 0, 150)};

TrendPlot::TrendPlot(const trend::Recorder& recorder, QWidget* parent)
    : QWidget(parent), recorder_(recorder), colours_(kDefaultColours) {
  setObjectName("TrendPlot");
  setMinimumSize(520, 260);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void TrendPlot::SetSpan(std::int64_t t0, std::int64_t t1) {
  t0_ = t0;
  // Spans shorter than 100 ms are widened at the end, so the span is always at least 100 ms and
  // never zero.
  t1_ = std::max(t1, t0 + 100);
}

void TrendPlot::Refresh() {
  // Without a valid canvas, or while the widget is hidden, the rebuild is left to paintEvent.
  if (!canvasValid_ || !isVisible()) {
    update();
    return;
  }
  const QRect r = PlotRect();
  const int fromColumn = UpdateCanvas();
  // Only the plot from the first changed column rightwards is repainted, and the legend only when
  // its key differs from the one last drawn.
  update(QRect(r.left() + fromColumn, r.top(), r.width() - fromColumn, canvas_.height()));
  if (LegendKey() != legendKey_) update(LegendRect());
}

void TrendPlot::SetColour(int c, const QColor& colour) {
  colours_[static_cast<std::size_t>(c)] = colour;
  // Colours and fixed ranges affect every pixel, so the canvas is marked stale for a whole redraw.
  Redraw();
}

void TrendPlot::SetFixedRange(int c, std::optional<Range> r) {
  fixed_[static_cast<std::size_t>(c)] = r;
  Redraw();
}

void TrendPlot::Redraw() {
  canvasValid_ = false;
  update();
}

void TrendPlot::SetCursors(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  cursorA_ = a;
  cursorB_ = b;
  update();
  emit cursorsChanged();
}

QRect TrendPlot::PlotRect() const {
  // The legend rows sit above the plot with 6 pixels to spare, and the time axis takes kAxisHeight
  // below it.
  const int top = kLegendRows * kLegendRowHeight + 6;
  return QRect(kMarginLeft, top, width() - kMarginLeft - kMarginRight, height() - top - kAxisHeight);
}

double TrendPlot::XOf(double ms) const {
  const QRect r = PlotRect();
  // Maps through drawnT0_ and drawnT1_, the column-aligned span actually on the canvas, rather
  // than t0_ and t1_, so cursors land on the drawn pixels.
  return r.left() + (ms - drawnT0_) * r.width() / (drawnT1_ - drawnT0_);
}

std::int64_t TrendPlot::MsAtX(int x) const {
  const QRect r = PlotRect();
  // The inverse of XOf, rounded to whole milliseconds; the max guards against a zero-width plot.
  return static_cast<std::int64_t>(
      std::llround(drawnT0_ + static_cast<double>(x - r.left()) * (drawnT1_ - drawnT0_) / std::max(r.width(), 1)));
}

// One drawing pass: the canvas size, and the aligned time span with its scale.
struct TrendPlot::Frame {
  int width = 0;   // columns
  int height = 0;  // rows of the traces; the time axis lies below
  double t0 = 0;
  double t1 = 0;
  double msPerColumn = 0;
};

int TrendPlot::UpdateCanvas() {
  const QRect r = PlotRect();
  const double msPerColumn = static_cast<double>(t1_ - t0_) / r.width();
  // The span starts on a whole column counted from the recording's start,
  // so that a span moved on by whole columns lands on the same pixels as
  // one drawn afresh.
  const std::int64_t column = std::llround(static_cast<double>(t0_) / msPerColumn);
  // Example: 20 ms per column and a t0_ of 1010 give column 51, since 50.5 rounds away from zero,
  // so the frame starts at 1020 ms.
  Frame f{r.width(), r.height(), static_cast<double>(column) * msPerColumn, 0, msPerColumn};
  f.t1 = f.t0 + static_cast<double>(t1_ - t0_);
  const QSize size(f.width, f.height + kAxisHeight);
  // The number of columns the span has moved on since the last draw.
  const std::int64_t shift = column - canvasColumn_;
  // A whole redraw is needed in these cases: the canvas is missing or resized, the scale changed,
  // the span moved back or by a full width or more, or kShiftsBetweenWholeDraws incremental draws
  // have run in a row. DrawNew returning -1 adds one more: a fitted scale that must grow.
  bool whole = !canvasValid_ || canvas_.size() != size || msPerColumn != canvasMsPerColumn_ ||
                     shifts_ >= kShiftsBetweenWholeDraws || shift < 0 || shift >= f.width;
  int fromColumn = whole ? 0 : DrawNew(f, static_cast<int>(shift));
  if (fromColumn < 0) whole = true;
  if (whole) {
    canvas_ = QImage(size, QImage::Format_RGB32);
    DrawBackground(f, 0);
    DrawTraces(f, 0, true);
    shifts_ = 0;
    fromColumn = 0;
  }
  // What was drawn is recorded for the next call: the span, its column and scale, and each
  // channel's last sample time, which tells DrawNew where new data starts.
  canvasValid_ = true;
  canvasSpan_ = {t0_, t1_};
  canvasColumn_ = column;
  canvasMsPerColumn_ = msPerColumn;
  drawnT0_ = f.t0;
  drawnT1_ = f.t1;
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const auto& ring = recorder_.Samples(c);
    drawnTo_[static_cast<std::size_t>(c)] = ring.Empty() ? std::nullopt : std::optional(ring.Back().ms);
  }
  return fromColumn;
}

// Shifts the canvas `shift` columns to the left and draws what is new; the
// first column that changed. -1 when that is not enough (a fitted scale
// must grow): the canvas must be drawn whole.
int TrendPlot::DrawNew(const Frame& f, int shift) {
  if (shift > 0) {
    // RGB32 takes four bytes a pixel, so each scan line moves left by shift*4 bytes and drops its
    // oldest columns. memmove is used because the source and target overlap.
    const auto bytes = static_cast<std::size_t>(f.width - shift) * 4;
    for (int y = 0; y < canvas_.height(); ++y) {
      uchar* row = canvas_.scanLine(y);
      std::memmove(row, row + static_cast<std::size_t>(shift) * 4, bytes);
    }
  }
  // From the column of the oldest last sample on: the lines new samples
  // continue, and the columns the shift uncovered.
  double from = f.t1;
  // Channels without a source are skipped; a channel with nothing drawn yet restarts from the left
  // edge.
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    if (recorder_.SignalOf(c).source == trend::Source::None) continue;
    const auto& drawn = drawnTo_[static_cast<std::size_t>(c)];
    from = std::min(from, drawn ? static_cast<double>(*drawn) : f.t0);
  }
  // Going one column back joins the line drawn last time to the first new point, and the clamp
  // keeps at least the columns the shift uncovered. Example: a last sample at 1990 ms, with t0 at
  // 1000 and 20 ms per column, gives column 48.
  int fromColumn = static_cast<int>(std::floor((from - f.t0) / f.msPerColumn)) - 1;
  fromColumn = std::clamp(fromColumn, 0, f.width - shift);
  DrawBackground(f, fromColumn);
  ++shifts_;
  if (!DrawTraces(f, fromColumn, false)) return -1;
  // After a shift every column has moved, so the caller repaints from 0.
  return shift > 0 ? 0 : fromColumn;
}

// White, the grid and the time labels, from `fromColumn` to the right edge.
void TrendPlot::DrawBackground(const Frame& f, int fromColumn) {
  QPainter p(&canvas_);
  const QRect dirty(fromColumn, 0, f.width - fromColumn, canvas_.height());
  p.setClipRect(dirty);
  p.fillRect(dirty, Qt::white);
  const auto step = static_cast<double>(TickStep(static_cast<std::int64_t>(f.t1 - f.t0), f.width));
  QFont small = font();
  small.setPointSize(8);
  p.setFont(small);
  // Each label stands right of its grid line.
  const double labelSpan = (kLabelWidth + 3) * f.msPerColumn;
  // Starting a label width before the dirty area redraws labels whose grid line lies left of it
  // but whose text reaches into it; the clip leaves everything else as it was.
  for (double t = std::ceil((f.t0 + fromColumn * f.msPerColumn - labelSpan) / step) * step; t <= f.t1; t += step) {
    // Taking the difference of rounded column numbers puts each grid line on the same pixel
    // whether the canvas was shifted or drawn whole.
    const int x = static_cast<int>(std::llround(t / f.msPerColumn) - std::llround(f.t0 / f.msPerColumn));
    p.setPen(kGridColour);
    p.drawLine(x, 0, x, f.height - 1);
    p.setPen(kFrameColour);
    p.drawText(QRect(x + 3, f.height + 2, kLabelWidth, kAxisHeight - 2), Qt::AlignLeft | Qt::AlignTop,
               SecondsText(static_cast<std::int64_t>(std::llround(t)), static_cast<std::int64_t>(step)) + " s");
  }
}

// The traces from `fromColumn` on. False, drawing nothing, when a fitted
// scale would have to grow for them and `mayGrow` is not given.
bool TrendPlot::DrawTraces(const Frame& f, int fromColumn, bool mayGrow) {
  std::array<std::vector<trend::PlotLine>, trend::kMaxChannels> lines;
  // Samples are taken from one column before fromColumn, so the first segment joins what is
  // already drawn.
  const double from = f.t0 + (fromColumn - 1) * f.msPerColumn;
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const trend::Signal signal = recorder_.SignalOf(c);
    if (signal.source == trend::Source::None) continue;
    const auto i = static_cast<std::size_t>(c);
    lines[i] = trend::Trace(recorder_.Samples(c), signal.Steps(), f.t0, f.t1, f.width, from);
    // A fixed range is used as given and never tested against the data.
    if (fixed_[i]) {
      used_[i] = *fixed_[i];
      continue;
    }
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& line : lines[i])
      for (const trend::PlotPoint& pt : line) lo = std::min(lo, pt.value), hi = std::max(hi, pt.value);
    // Incremental draws keep the scale already on the canvas. Data outside it aborts the draw
    // before anything is painted, and UpdateCanvas then redraws whole, so a fitted range changes
    // only on whole redraws.
    if (!mayGrow) {
      if (std::isfinite(lo) && (lo < used_[i].low || hi > used_[i].high)) return false;
      continue;
    }
    // No samples give 0..1, and a flat trace is widened by 1 each way. Then 5% padding is added on
    // each side: data from 10 to 30 becomes 9..31.
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    if (hi - lo < 1e-9) lo -= 1, hi += 1;
    const double pad = (hi - lo) * 0.05;
    used_[i] = {lo - pad, hi + pad};
  }
  QPainter p(&canvas_);
  p.setClipRect(QRect(fromColumn, 0, f.width - fromColumn, f.height));
  const double rows = f.height - 1;
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (lines[i].empty()) continue;
    const Range range = used_[i];
    const double span = range.high - range.low;
    // A zero-width cosmetic pen draws one-pixel lines whatever the painter's transform.
    QPen pen(colours_[i], 0);
    pen.setCosmetic(true);
    p.setPen(pen);
    for (const auto& line : lines[i]) {
      QPolygonF poly;
      poly.reserve(static_cast<int>(line.size()));
      for (const trend::PlotPoint& pt : line)
        poly.append(QPointF(pt.x, std::clamp((range.high - pt.value) / span * rows, -1e6, 1e6)));
      // A one-point line would draw nothing as a polyline, so it is drawn as a small square.
      if (poly.size() == 1) p.drawRect(QRectF(poly[0] - QPointF(1, 1), QSizeF(2, 2)));
      else p.drawPolyline(poly);
    }
  }
  return true;
}

void TrendPlot::paintEvent(QPaintEvent* event) {
  const QRect r = PlotRect();
  QPainter p(this);
  if (r.width() <= 0 || r.height() <= 0) {
    p.fillRect(rect(), Qt::white);
    return;
  }
  // What Refresh has not drawn yet (a new span, size or recording) is drawn
  // here, and then everywhere.
  if (!canvasValid_ || canvasSpan_ != std::pair(t0_, t1_) ||
      canvas_.size() != QSize(r.width(), r.height() + kAxisHeight)) {
    UpdateCanvas();
    // A rebuilt canvas changes all of its pixels, so a partial paint schedules a paint of the
    // whole widget.
    if (!event->region().contains(rect())) update();
  }
  // Only the margins around the canvas need white.
  p.fillRect(QRect(0, 0, width(), r.top()), Qt::white);
  p.fillRect(QRect(0, r.top(), r.left(), height() - r.top()), Qt::white);
  p.fillRect(QRect(r.right() + 1, r.top(), width() - r.right() - 1, height() - r.top()), Qt::white);
  p.fillRect(QRect(r.left(), r.top() + canvas_.height(), r.width(), height()), Qt::white);
  p.drawImage(r.topLeft(), canvas_);
  p.setPen(kFrameColour);
  // The frame lies one pixel outside the canvas on the left and the top.
  p.drawRect(r.adjusted(-1, -1, 0, 0));
  if (cursorA_) PaintCursor(p, r, *cursorA_, "A");
  if (cursorB_) PaintCursor(p, r, *cursorB_, "B");
  PaintLegend(p, LegendRect());
}

// Axis signals get captions translated in the TFTrend context, numbered from one; any other source
// uses the signal's own name.
QString SignalCaption(const trend::Signal& s) {
  const QString n = QString::number(s.index + 1);
  switch (s.source) {
    case trend::Source::Position: return QCoreApplication::translate("TFTrend", "Pozycja M%1").arg(n);
    case trend::Source::Speed: return QCoreApplication::translate("TFTrend", "Prędkość M%1").arg(n);
    case trend::Source::State: return QCoreApplication::translate("TFTrend", "Stan M%1").arg(n);
    case trend::Source::Encoder: return QCoreApplication::translate("TFTrend", "Enkoder M%1").arg(n);
    default: return QString::fromStdString(s.Name());
  }
}

QRect TrendPlot::LegendRect() const {
  return QRect(kMarginLeft, 2, PlotRect().width(), kLegendRows * kLegendRowHeight);
}

// Covers everything the legend shows plus the plot width, so comparing keys tells whether the
// cached legend image still holds.
QString TrendPlot::LegendKey() const {
  QString key = QString::number(PlotRect().width());
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const trend::Signal signal = recorder_.SignalOf(c);
    if (signal.source == trend::Source::None) continue;
    const Range range = used_[static_cast<std::size_t>(c)];
    key += QString("|%1;%2;%3;%4;%5").arg(c).arg(SignalCaption(signal), NumberText(range.low),
                                            NumberText(range.high), colours_[static_cast<std::size_t>(c)].name());
  }
  return key;
}

// The legend is drawn again only when what it says changes.
void TrendPlot::PaintLegend(QPainter& p, const QRect& r) {
  const QString key = LegendKey();
  if (key != legendKey_ || legend_.size() != r.size()) {
    legendKey_ = key;
    legend_ = QImage(r.size(), QImage::Format_RGB32);
    legend_.fill(Qt::white);
    QPainter lp(&legend_);
    QFont small = font();
    small.setPointSize(8);
    lp.setFont(small);
    // Channels fill the cells row by row, kLegendColumns to a row. Each gets a 12 by 3 colour
    // swatch and its caption with its range, elided to fit the cell.
    const int w = r.width() / kLegendColumns;
    for (int c = 0; c < trend::kMaxChannels; ++c) {
      const trend::Signal signal = recorder_.SignalOf(c);
      if (signal.source == trend::Source::None) continue;
      const QRect cell((c % kLegendColumns) * w, (c / kLegendColumns) * kLegendRowHeight, w - 4, kLegendRowHeight);
      const QColor colour = colours_[static_cast<std::size_t>(c)];
      lp.fillRect(QRect(cell.left(), cell.center().y() - 1, 12, 3), colour);
      const Range range = used_[static_cast<std::size_t>(c)];
      const QString text = SignalCaption(signal) + "  " + NumberText(range.low) + " … " +
                           NumberText(range.high);
      lp.setPen(colour.darker(120));
      lp.drawText(cell.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                  lp.fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 16));
    }
  }
  p.drawImage(r.topLeft(), legend_);
}

void TrendPlot::PaintCursor(QPainter& p, const QRect& r, std::int64_t ms, const QString& name) {
  // Cursors outside the drawn span are not painted.
  if (static_cast<double>(ms) < drawnT0_ || static_cast<double>(ms) > drawnT1_) return;
  const int x = static_cast<int>(std::lround(XOf(static_cast<double>(ms))));
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(x, r.top(), x, r.bottom());
  p.setPen(Qt::black);
  p.drawText(QRect(x + 3, r.top() + 2, 20, 14), Qt::AlignLeft | Qt::AlignTop, name);
}

// The wheel zooms the time axis around the point under the mouse.
void TrendPlot::wheelEvent(QWheelEvent* event) {
  // angleDelta counts 120 units a notch, and less than a notch is ignored. Each notch forward
  // multiplies the span by 0.8 and each notch back divides it by 0.8; the span stays between 200
  // ms and 1e9 ms.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  const double factor = std::pow(0.8, steps);
  const std::int64_t at = MsAtX(static_cast<int>(event->position().x()));
  const double span = std::clamp(static_cast<double>(t1_ - t0_) * factor, 200.0, 1e9);
  // The time under the mouse keeps its share of the span. Example: a span of 10000 from t0 1000
  // with the mouse at 3500 gives a share of 0.25; one notch in gives a span of 8000 and t0 1500.
  const double share = static_cast<double>(at - t0_) / static_cast<double>(t1_ - t0_);
  const auto t0 = static_cast<std::int64_t>(std::llround(static_cast<double>(at) - share * span));
  SetSpan(t0, t0 + static_cast<std::int64_t>(span));
  Refresh();
  emit spanChangedByUser();
  event->accept();
}

void TrendPlot::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A right press moves cursor B at once. A left press only starts a possible drag or click, which
  // is decided on move or release.
  if (event->button() == Qt::RightButton) {
    SetCursors(cursorA_, MsAtX(at.x()));
  } else if (event->button() == Qt::LeftButton) {
    pressAt_ = at;
    pressT0_ = t0_;
    dragged_ = false;
  }
}

void TrendPlot::mouseMoveEvent(QMouseEvent* event) {
  if (!pressAt_) return;
  // dx is measured from the press and applied to the span at press time, so rounding does not
  // build up over a drag.
  const int dx = event->position().toPoint().x() - pressAt_->x();
  if (!dragged_ && std::abs(dx) < kDragThreshold) return;
  dragged_ = true;
  const std::int64_t span = t1_ - t0_;
  // Dragging right moves the span earlier: with 10000 ms over 500 pixels, 50 pixels shift it by
  // 1000 ms.
  const auto shift = static_cast<std::int64_t>(std::llround(static_cast<double>(dx) * span / std::max(PlotRect().width(), 1)));
  SetSpan(pressT0_ - shift, pressT0_ - shift + span);
  Refresh();
  emit spanChangedByUser();
}

void TrendPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  // A press that never passed the drag threshold is a click, and it places cursor A where it was
  // pressed.
  if (!dragged_) SetCursors(MsAtX(pressAt_->x()), cursorB_);
  pressAt_.reset();
}
