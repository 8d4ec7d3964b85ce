/*
 * Builds the XY window: a fixed 500 by 500 image with the path of axes M1 and M2, grid boxes for
 * scale and offsets, mark and clear buttons, exports and a status bar. TakeReply only stores the
 * latest decoded positions and sets fresh_. A 20 ms timer, running whether the window is shown or
 * not, maps them through the grid. It draws a segment onto the image when the step is within the
 * jump limit, then records the sample. PlotArea repaints only changed rectangles from that shared
 * image.
 */
#include "XYView.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "FileNames.h"

#include "Codes.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "Replies.h"
#include "ValueEntry.h"

using xytrace::Pixel;

namespace {

constexpr int kSize = xytrace::kPlotSize;
// Ten grid divisions of 50 pixels each.
constexpr int kGridStep = kSize / 10;
const QColor kPathColour(255, 0, 0);
const QColor kMarkTextColour(0, 0, 255);
const QColor kGridColour(160, 160, 160);

// The plot shows the window's image; only the part that changed is painted
// again.
class PlotArea : public QWidget {
 public:
  // Keeps a reference to the window's image rather than a copy, so everything drawn onto it
  // appears at the next paint.
  PlotArea(const QImage& image, std::function<void(int, int)> onMove, QWidget* parent)
      : QWidget(parent), image_(image), onMove_(std::move(onMove)) {
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
    // paintEvent covers its whole rectangle from the image, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    // Copies only the rectangle that needs painting, which Repaint keeps small.
    p.drawImage(event->rect(), image_, event->rect());
  }
  // Mouse tracking is on, so moves arrive without a button pressed.
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    onMove_(at.x(), at.y());
  }

 private:
  const QImage& image_;
  std::function<void(int, int)> onMove_;
};

std::optional<int> ReadInt(const QLineEdit* edit) {
  long v = 0;
  // Empty text, or text ParseInt rejects, gives no value, which marks the box and leaves the grid
  // incomplete.
  if (!numfmt::ParseInt(edit->text().trimmed().toStdString(), v)) return std::nullopt;
  return static_cast<int>(v);
}

// The scale takes "," and "." alike, as every real the studio reads.
std::optional<double> ReadReal(const QLineEdit* edit) {
  QString text = edit->text();
  const QChar sep(numfmt::DecimalSeparator());
  // Both separators become the locale's separator before parsing. Example: with ',' as the
  // separator, "1.5" becomes "1,5".
  text.replace(',', sep).replace('.', sep);
  double v = 0;
  if (!numfmt::ParseReal(text.toStdString(), v)) return std::nullopt;
  return v;
}

void MarkBox(QLineEdit* edit, bool valid) {
  if (valid) ClearBackground(edit);
  else SetBackground(edit, ToQColor(colors::kError));
}

}  // namespace

TFVisualisation::TFVisualisation(QWidget* parent)
    : QWidget(parent, Qt::Window), image_(kSize, kSize, QImage::Format_RGB32) {
  setObjectName("TFVisualisation");
  since_.start();
  clock_ = [this] { return since_.elapsed(); };

  // Mouse moves over the plot go to ImgMouseMove in widget coordinates.
  Img = new PlotArea(image_, [this](int x, int y) { ImgMouseMove(x, y); }, this);
  Img->setObjectName("Img");

  gridGroup_ = new QGroupBox(this);
  gridGroup_->setObjectName("GroupGrid");
  scaleCaption_ = new QLabel(gridGroup_);
  offsetXCaption_ = new QLabel(gridGroup_);
  offsetYCaption_ = new QLabel(gridGroup_);
  auto box = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(text, gridGroup_);
    e->setObjectName(name);
    e->setMaximumWidth(70);
    InstallNumberKeyFilter(e);
    // Any edit makes ReadGrid read all three boxes again.
    connect(e, &QLineEdit::textChanged, this, &TFVisualisation::ReadGrid);
    return e;
  };
  // Defaults: one pixel per unit, with axis zero 250 pixels from the left and 250 above the
  // bottom, at the plot's centre.
  EditScale = box("EditScale", "1");
  EditOffsetX = box("EditOffsetX", "250");
  EditOffsetY = box("EditOffsetY", "250");
  auto* gridLayout = new QGridLayout(gridGroup_);
  gridLayout->addWidget(scaleCaption_, 0, 0);
  gridLayout->addWidget(EditScale, 0, 1);
  gridLayout->addWidget(offsetXCaption_, 1, 0);
  gridLayout->addWidget(EditOffsetX, 1, 1);
  gridLayout->addWidget(offsetYCaption_, 2, 0);
  gridLayout->addWidget(EditOffsetY, 2, 1);

  CB_ShowCoord = new QCheckBox(this);
  CB_ShowCoord->setObjectName("CB_ShowCoord");
  auto button = [this](const char* name, void (TFVisualisation::*handler)()) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  BitBtn2 = button("BitBtn2", &TFVisualisation::BitBtn2Click);
  Btn_Clear = button("Btn_Clear", &TFVisualisation::Btn_ClearClick);
  Btn_ExportPng = button("Btn_ExportPng", &TFVisualisation::ExportPngClick);
  Btn_ExportCsv = button("Btn_ExportCsv", &TFVisualisation::ExportCsvClick);

  auto* side = new QVBoxLayout;
  side->addWidget(gridGroup_);
  side->addSpacing(8);
  side->addWidget(CB_ShowCoord);
  side->addWidget(BitBtn2);
  side->addWidget(Btn_Clear);
  side->addStretch();
  side->addWidget(Btn_ExportPng);
  side->addWidget(Btn_ExportCsv);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  panelCursor_ = new QLabel(StatusBar1);
  panelCursor_->setObjectName("StatusPanelCursor");
  panelCursor_->setFixedWidth(200);
  panelPosition_ = new QLabel(StatusBar1);
  panelPosition_->setObjectName("StatusPanelPosition");
  panelPosition_->setFixedWidth(200);
  panelLink_ = new QLabel(StatusBar1);
  panelLink_->setFixedWidth(50);
  StatusBar1->addWidget(panelCursor_);
  StatusBar1->addWidget(panelPosition_);
  StatusBar1->addWidget(panelLink_);

  auto* row = new QHBoxLayout;
  row->addWidget(Img, 0, Qt::AlignTop);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->addLayout(row);
  layout->addWidget(StatusBar1);
  // The window keeps the size of its fixed plot and side panel.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // grid_ is filled before the first tick, and the grid is painted onto the image before the timer
  // starts.
  ReadGrid();
  Btn_ClearClick();
  RetranslateUi();

  // The plot follows the positions from program start, shown or not.
  TimerDraw = new QTimer(this);
  TimerDraw->setObjectName("TimerDraw");
  // Each 20 ms tick draws at most one segment, from the latest reply.
  TimerDraw->setInterval(20);
  connect(TimerDraw, &QTimer::timeout, this, &TFVisualisation::TimerDrawTimer);
  TimerDraw->start();
}

void TFVisualisation::RetranslateUi() {
  setWindowTitle(tr("Wizualizacja osi X/Y (napędy M1/M2)"));
  gridGroup_->setTitle(tr("Siatka"));
  scaleCaption_->setText(tr("Skala"));
  offsetXCaption_->setText(tr("Offset X"));
  offsetYCaption_->setText(tr("Offset Y"));
  CB_ShowCoord->setText(tr("Dodaj współrzędną"));
  BitBtn2->setText(tr("Pokaż pozycję"));
  Btn_Clear->setText(tr("Czysc"));
  Btn_ExportPng->setText(tr("Zapisz obraz (PNG)..."));
  Btn_ExportCsv->setText(tr("Zapisz ścieżkę (CSV)..."));
  EditScale->setToolTip(tr("Pikseli na jednostkę osi"));
  // Forgetting the shown state makes ShowPositionPanel rebuild its text in the new language.
  panelShown_.reset();
  ShowPositionPanel();
}

void TFVisualisation::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

// A box that holds no number is marked at once, so the user sees which one
// stops the plot and the cursor display.
void TFVisualisation::ReadGrid() {
  // All three fields are read again, so grid_ never keeps a value from a box that has since been
  // emptied.
  grid_.scale = ReadReal(EditScale);
  grid_.offsetX = ReadInt(EditOffsetX);
  grid_.offsetY = ReadInt(EditOffsetY);
  MarkBox(EditScale, grid_.scale.has_value());
  MarkBox(EditOffsetX, grid_.offsetX.has_value());
  MarkBox(EditOffsetY, grid_.offsetY.has_value());
}

void TFVisualisation::TakeReply(const std::uint8_t* payload, std::size_t n) {
  // Only stores positions; drawing waits for the timer, so replies that come faster than 20 ms
  // collapse to the newest one.
  if (n == 0 || payload[0] != devlink::Byte(devlink::Cmd::PollAxisStatus)) return;
  devlink::AxisStatus status{};
  // A reply cut short would pair one axis's new position with the other's old.
  if (!devlink::DecodeAxisStatus(std::span<const std::uint8_t>(payload, n), status)) return;
  p1_ = status[0].position;
  p2_ = status[1].position;
  fresh_ = true;
}

void TFVisualisation::LinkLost() {
  // Drawing stops until a new axis reply arrives. The last point stays, so the next step joins on
  // unless it is a jump.
  fresh_ = false;
  ShowPositionPanel();
}

// Widens the rectangle by two pixels on each side, so the pen at the segment's ends is repainted
// too.
void TFVisualisation::Repaint(const QRect& area) { Img->update(area.adjusted(-2, -2, 2, 2)); }

void TFVisualisation::TimerDrawTimer() {
  // Without a fresh position or a complete grid there is no point to draw.
  const std::optional<Pixel> next = fresh_ ? xytrace::MapToPixel(p1_, p2_, grid_) : std::nullopt;
  // With a grid box that holds no number there is nowhere honest to draw;
  // the box is marked and the plot waits, as it does without a link.
  if (!next) {
    ShowPositionPanel();
    return;
  }
  // Within the limit, the segment is drawn from pen_ and pen_ moves on; otherwise nothing is drawn
  // and pen_ stays. last_ follows every mapped point.
  if (xytrace::WithinJumpLimit(*next, last_)) {
    // An unchanged point skips painting.
    if (*next != last_) {
      QPainter p(&image_);
      p.setPen(QPen(kPathColour, 1, Qt::SolidLine));
      p.drawLine(QPointF(pen_.x, pen_.y), QPointF(next->x, next->y));
      Repaint(QRect(QPoint(pen_.x, pen_.y), QPoint(next->x, next->y)).normalized());
    }
    pen_ = *next;
  }
  last_ = *next;
  // Samples are recorded on every tick with a mapped point; PathRecord drops repeats.
  path_.Add(clock_(), p1_, p2_);
  ShowPositionPanel();
}

void TFVisualisation::ShowPositionPanel() {
  const PanelState now{fresh_, grid_.Complete(), last_};
  // Skipped while fresh_, grid completeness and the last point are all unchanged, so the 20 ms
  // ticks do not reset the label.
  if (panelShown_ == now) return;
  panelShown_ = now;
  QPalette pal = panelPosition_->palette();
  QString text;
  QString tip;
  if (!fresh_) {
    text = tr("Brak połączenia");
    tip = tr("Pozycja osi nie jest znana: brak połączenia ze sterownikiem. Połącz się, by rysować dalej.");
    pal.setColor(QPalette::WindowText, ErrorTextOn(pal.color(QPalette::Window)));
  } else if (!grid_.Complete()) {
    text = tr("Błędne ustawienia siatki");
    tip = tr("Pole zaznaczone na czerwono nie zawiera liczby. Popraw je, by rysować dalej.");
    pal.setColor(QPalette::WindowText, ErrorTextOn(pal.color(QPalette::Window)));
  } else {
    text = tr("Pozycja aktualna X:") + QString::number(last_.x) + tr(" Y:") + QString::number(last_.y);
    // A default palette brings back the normal text colour after an error text.
    pal = QPalette();
  }
  panelPosition_->setPalette(pal);
  panelPosition_->setText(text);
  panelPosition_->setToolTip(tip);
}

void TFVisualisation::DrawGrid() {
  QPainter p(&image_);
  image_.fill(Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, kSize - 1, kSize - 1);
  p.setPen(QPen(kGridColour, 1, Qt::DotLine));
  QFont small = p.font();
  small.setPointSize(7);
  p.setFont(small);
  // Draws lines every 50 pixels up to 500, each numbered 1 to 10 near the left edge.
  for (int n = 10; n >= 1; --n) {
    const int at = n * kGridStep;
    p.drawLine(at, 0, at, kSize);
    p.drawLine(0, at, kSize, at);
    p.drawText(20, at - 2, QString::number(n));
  }
}

// The last point and the pen stay where they are: the next step joins on.
void TFVisualisation::Btn_ClearClick() {
  // DrawGrid wipes the image, so the path and marks go; the cleared record starts a new time base
  // at its next sample.
  DrawGrid();
  path_.Clear();
  Img->update();
}

void TFVisualisation::BitBtn2Click() {
  // Marks the last mapped point with a filled dot of radius 5 and, when the box is checked, its
  // pixel coordinates. changed covers the 13 by 13 area around the dot plus the text box, so only
  // that area is repainted.
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(kPathColour);
  p.drawEllipse(QPoint(last_.x, last_.y), 5, 5);
  QRect changed(last_.x - 6, last_.y - 6, 13, 13);
  if (CB_ShowCoord->isChecked()) {
    QFont f = p.font();
    f.setPointSize(7);
    f.setBold(false);
    p.setFont(f);
    p.setPen(kMarkTextColour);
    p.setBrush(Qt::NoBrush);
    const QString text = QString::fromStdString(xytrace::MarkText(last_));
    const QRect size = p.fontMetrics().boundingRect(text);
    const QRect box(last_.x + 2, last_.y + 2, size.width() + 4, size.height() + 2);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    changed = changed.united(box);
  }
  Repaint(changed);
}

// An offset that is no integer gives no coordinate; the box is already marked.
void TFVisualisation::ImgMouseMove(int x, int y) {
  // Needs only the offsets; the scale is not applied, so the coordinates are in pixels.
  if (!grid_.offsetX || !grid_.offsetY) {
    panelCursor_->clear();
    return;
  }
  // Example: the mouse at (300, 100) with offsets 250 and 250 gives (50, 150).
  const Pixel at = xytrace::CursorOnGrid({x, y}, *grid_.offsetX, *grid_.offsetY);
  panelCursor_->setText(tr("Kursor X:") + QString::number(at.x) + tr(" Y:") + QString::number(at.y));
}

bool TFVisualisation::ExportPng(const QString& path) {
  // Saves the whole image: the grid, the path and the marks.
  if (image_.save(path, "PNG")) return true;
  msgbox::Show(this, msgbox::Kind::Error, tr("Zapis obrazu"),
               tr("Nie można zapisać obrazu do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, "
                  "albo wybierz inne miejsce.")
                   .arg(path));
  return false;
}

bool TFVisualisation::ExportCsv(const QString& path) {
  const std::string text = path_.Csv(numfmt::DecimalSeparator());
  QFile file(path);
  // Truncate replaces an existing file's contents; a short write or a failed flush shows the
  // error.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
      file.flush())
    return true;
  msgbox::Show(this, msgbox::Kind::Error, tr("Zapis ścieżki"),
               tr("Nie można zapisać ścieżki do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, "
                  "albo wybierz inne miejsce.")
                   .arg(path));
  return false;
}

void TFVisualisation::ExportPngClick() {
  const QString path = ChooseSavePath(this, chooseFile_, tr("Zapisz obraz"), tr("Obraz PNG (*.png)"), "png");
  // An empty path means no file was chosen, so nothing is written.
  if (!path.isEmpty()) ExportPng(path);
}

void TFVisualisation::ExportCsvClick() {
  const QString path = ChooseSavePath(this, chooseFile_, tr("Zapisz ścieżkę"), tr("Plik CSV (*.csv)"), "csv");
  if (!path.isEmpty()) ExportCsv(path);
}
