#include "TrendPlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "NumberFormat.h"

namespace {

constexpr int kMarginLeft = 8;
constexpr int kMarginRight = 12;
constexpr int kLegendRowHeight = 16;
constexpr int kLegendRows = 2;
constexpr int kLegendColumns = trend::kMaxChannels / kLegendRows;
constexpr int kAxisHeight = 20;
// A click that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
const QColor kFrameColour(120, 120, 120);
const QColor kGridColour(220, 220, 220);

QString SecondsText(std::int64_t ms, std::int64_t step) {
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
  t1_ = std::max(t1, t0 + 100);
  update();
}

void TrendPlot::SetCursors(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  cursorA_ = a;
  cursorB_ = b;
  update();
  emit cursorsChanged();
}

QRect TrendPlot::PlotRect() const {
  const int top = kLegendRows * kLegendRowHeight + 6;
  return QRect(kMarginLeft, top, width() - kMarginLeft - kMarginRight, height() - top - kAxisHeight);
}

std::int64_t TrendPlot::MsAtX(int x) const {
  const QRect r = PlotRect();
  return t0_ + static_cast<std::int64_t>(std::llround(static_cast<double>(x - r.left()) * static_cast<double>(t1_ - t0_) /
                                                      std::max(r.width(), 1)));
}

void TrendPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRect r = PlotRect();
  if (r.width() <= 0 || r.height() <= 0) return;
  PaintAxis(p, r);

  p.save();
  p.setClipRect(r.adjusted(0, 0, 1, 1));
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const trend::Signal signal = recorder_.SignalOf(c);
    if (signal.source == trend::Source::None) continue;
    const auto lines = trend::Trace(recorder_.Samples(c), signal.Steps(), t0_, t1_, r.width());
    Range range;
    if (fixed_[static_cast<std::size_t>(c)]) {
      range = *fixed_[static_cast<std::size_t>(c)];
    } else {
      double lo = INFINITY, hi = -INFINITY;
      for (const auto& line : lines)
        for (const trend::PlotPoint& pt : line) lo = std::min(lo, pt.value), hi = std::max(hi, pt.value);
      if (!std::isfinite(lo)) lo = 0, hi = 1;
      if (hi - lo < 1e-9) lo -= 1, hi += 1;
      const double pad = (hi - lo) * 0.05;
      range = {lo - pad, hi + pad};
    }
    used_[static_cast<std::size_t>(c)] = range;
    const double span = range.high - range.low;
    const double rows = r.height() - 1;
    QPen pen(colours_[static_cast<std::size_t>(c)], 0);
    pen.setCosmetic(true);
    p.setPen(pen);
    for (const auto& line : lines) {
      QPolygonF poly;
      poly.reserve(static_cast<int>(line.size()));
      for (const trend::PlotPoint& pt : line) {
        const double y = std::clamp(r.top() + (range.high - pt.value) / span * rows, -1e6, 1e6);
        poly.append(QPointF(r.left() + pt.x, y));
      }
      if (poly.size() == 1) p.drawRect(QRectF(poly[0] - QPointF(1, 1), QSizeF(2, 2)));
      else p.drawPolyline(poly);
    }
  }
  p.restore();

  if (cursorA_) PaintCursor(p, r, *cursorA_, "A");
  if (cursorB_) PaintCursor(p, r, *cursorB_, "B");
  PaintLegend(p, QRect(kMarginLeft, 2, r.width(), kLegendRows * kLegendRowHeight));
}

void TrendPlot::PaintAxis(QPainter& p, const QRect& r) {
  const std::int64_t step = TickStep(t1_ - t0_, r.width());
  QFont small = font();
  small.setPointSize(8);
  p.setFont(small);
  const std::int64_t first = (t0_ >= 0 ? (t0_ + step - 1) / step : t0_ / step) * step;
  for (std::int64_t t = first; t <= t1_; t += step) {
    const int x = r.left() + static_cast<int>(std::lround(static_cast<double>(t - t0_) * r.width() / (t1_ - t0_)));
    p.setPen(QPen(kGridColour, 1));
    p.drawLine(x, r.top(), x, r.bottom());
    p.setPen(kFrameColour);
    p.drawText(QRect(x - 40, r.bottom() + 2, 80, kAxisHeight - 2), Qt::AlignHCenter | Qt::AlignTop,
               SecondsText(t, step) + " s");
  }
  p.setPen(kFrameColour);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-1, -1, 0, 0));
}

void TrendPlot::PaintLegend(QPainter& p, const QRect& r) {
  QFont small = font();
  small.setPointSize(8);
  p.setFont(small);
  const int w = r.width() / kLegendColumns;
  for (int c = 0; c < trend::kMaxChannels; ++c) {
    const trend::Signal signal = recorder_.SignalOf(c);
    if (signal.source == trend::Source::None) continue;
    const QRect cell(r.left() + (c % kLegendColumns) * w, r.top() + (c / kLegendColumns) * kLegendRowHeight, w - 4,
                     kLegendRowHeight);
    const QColor colour = colours_[static_cast<std::size_t>(c)];
    p.fillRect(QRect(cell.left(), cell.center().y() - 1, 12, 3), colour);
    const Range range = used_[static_cast<std::size_t>(c)];
    const QString text = QString::fromStdString(signal.Name()) + "  " + NumberText(range.low) + " … " +
                         NumberText(range.high);
    p.setPen(colour.darker(120));
    p.drawText(cell.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 16));
  }
}

void TrendPlot::PaintCursor(QPainter& p, const QRect& r, std::int64_t ms, const QString& name) {
  if (ms < t0_ || ms > t1_) return;
  const int x = r.left() + static_cast<int>(std::lround(static_cast<double>(ms - t0_) * r.width() / (t1_ - t0_)));
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawLine(x, r.top(), x, r.bottom());
  p.setPen(Qt::black);
  p.drawText(QRect(x + 3, r.top() + 2, 20, 14), Qt::AlignLeft | Qt::AlignTop, name);
}

// The wheel zooms the time axis around the point under the mouse.
void TrendPlot::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  const double factor = std::pow(0.8, steps);
  const std::int64_t at = MsAtX(static_cast<int>(event->position().x()));
  const double span = std::clamp(static_cast<double>(t1_ - t0_) * factor, 200.0, 1e9);
  const double share = static_cast<double>(at - t0_) / static_cast<double>(t1_ - t0_);
  const auto t0 = static_cast<std::int64_t>(std::llround(static_cast<double>(at) - share * span));
  SetSpan(t0, t0 + static_cast<std::int64_t>(span));
  emit spanChangedByUser();
  event->accept();
}

void TrendPlot::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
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
  const int dx = event->position().toPoint().x() - pressAt_->x();
  if (!dragged_ && std::abs(dx) < kDragThreshold) return;
  dragged_ = true;
  const std::int64_t span = t1_ - t0_;
  const auto shift = static_cast<std::int64_t>(std::llround(static_cast<double>(dx) * span / std::max(PlotRect().width(), 1)));
  SetSpan(pressT0_ - shift, pressT0_ - shift + span);
  emit spanChangedByUser();
}

void TrendPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  if (!dragged_) SetCursors(MsAtX(pressAt_->x()), cursorB_);
  pressAt_.reset();
}
