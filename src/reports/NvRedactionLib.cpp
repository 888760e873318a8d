/*
 * Renders each page of a report to an image, shows one page at a time in a label on the parent
 * widget, and lets the officer drag rectangles over it. The redactor filters the label's mouse
 * events. A press starts the dotted rubber band, a move resizes it within the parent, and a
 * release adds a shape widget to the current page's list in shapes_. Shapes are children of the
 * parent, are hidden while another page shows, and are removed when clicked. Printing paints each
 * page image and then its shapes, while AddRedactionToReport turns the shapes into millimetre
 * rectangles on one band per page.
 */
#include "reports/NvRedactionLib.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <cmath>

#include "platform/report/devices.h"
#include "platform/report/report.h"

namespace hv::reports {

namespace {
// The dotted rubber band while a rectangle is drawn.
class RubberBand : public QWidget {
 public:
  // Transparent to the mouse, so presses and moves over the band still reach the preview label
  // under it.
  explicit RubberBand(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past rect(), so the rectangle is shrunk to keep the right
    // and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Pages are rendered at kRedactionDpi, so 96 pixels give 96 × 25.4 / 96 = 25.4 mm.
double pixelsToMm(int px) { return px * 25.4 / kRedactionDpi; }
}  // namespace

// ---------------------------------------------------------------- shape

TNvRedactionShape::TNvRedactionShape(QWidget *parent) : QWidget(parent) {
  setToolTip(QStringLiteral("Click to remove rectangle"));
  setCursor(Qt::PointingHandCursor);
}

void TNvRedactionShape::paintOn(QPainter &p, const QRect &r) const {
  // The solid background goes down first because the hatch pattern leaves gaps; with the defaults
  // that is white under black diagonal lines.
  p.fillRect(r, BackgroundColor);
  p.fillRect(r, QBrush(ForegroundColor, Pattern));
}

void TNvRedactionShape::paintEvent(QPaintEvent *) {
  QPainter p(this);
  paintOn(p, rect());
}

void TNvRedactionShape::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) emit clicked(this);
}

// ---------------------------------------------------------------- redactor

TNvRedactor::TNvRedactor(hv::report::Report *report, QWidget *parent) : report_(report) { setParent(parent); }

TNvRedactor::~TNvRedactor() {
  // Takes this redactor's bands back out of the report, then deletes the shapes; entries whose
  // widget the parent already destroyed are null QPointers, and deleting null does nothing.
  RemoveRedactionFromReport();
  clearShapes();
  delete rubberBand_;
  delete preview_;
}

QWidget *TNvRedactor::previewImage() const { return preview_; }

// A new parent gets a fresh preview label and rubber band; with a null parent both stay null and
// eventFilter passes every event on.
void TNvRedactor::setParent(QWidget *parent) {
  parent_ = parent;
  delete rubberBand_;
  delete preview_;
  rubberBand_ = nullptr;
  preview_ = nullptr;
  if (!parent) return;
  preview_ = new QLabel(parent);
  preview_->setCursor(Qt::CrossCursor);
  preview_->setGeometry(0, 0, 0, 0);
  // The label's mouse events are handled in eventFilter rather than in a QLabel subclass.
  preview_->installEventFilter(this);
  preview_->show();
  rubberBand_ = new RubberBand(parent);
  rubberBand_->hide();
  rubberBand_->raise();
}

void TNvRedactor::clearShapes() {
  for (auto &list : shapes_) {
    for (auto &s : list) delete s.data();
  }
  shapes_.clear();
}

void TNvRedactor::LoadPages() {
  // Regenerating replaces every page image, so all earlier rectangles are deleted and shapes_ gets
  // one empty list per page.
  pages_.clear();
  pageCount_ = 0;
  if (report_) {
    const hv::report::Document doc = report_->generate();
    for (int i = 0; i < doc.pageCount(); ++i) pages_.push_back(hv::report::ImageDevice::renderPage(doc, i, kRedactionDpi));
    pageCount_ = int(pages_.size());
  }
  clearShapes();
  shapes_.resize(size_t(pageCount_));
  // With no pages the preview keeps whatever it last showed.
  if (pageCount_ > 0) setCurrentViewPage(0);
}

void TNvRedactor::UnloadPages() {
  clearShapes();
  pages_.clear();
  if (preview_) {
    // qMax(1, …) keeps the pixmap from being empty while the label is still zero-sized.
    QPixmap white(qMax(1, preview_->width()), qMax(1, preview_->height()));
    white.fill(Qt::white);
    preview_->setPixmap(white);
  }
  pageCount_ = 0;
}

void TNvRedactor::setCurrentViewPage(int n) {
  // Out-of-range pages are ignored, so LastPage with no pages (n = -1) does nothing.
  if (n < 0 || n >= pageCount_) return;
  currentViewPage_ = n;
  if (preview_) {
    const QImage &page = pages_[n];
    // The page is drawn onto white so any transparent parts show as white.
    QImage shown(page.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter(&shown).drawImage(0, 0, page);
    preview_->setPixmap(QPixmap::fromImage(shown));
    preview_->setGeometry(0, 0, shown.width(), shown.height());
    // The parent takes the page's exact size, which is also the range the mouse coordinates are
    // clamped to.
    if (parent_ && parent_->size() != shown.size()) parent_->setFixedSize(shown.size());
  }
  for (size_t p = 0; p < shapes_.size(); ++p) {
    for (auto &s : shapes_[p]) {
      // Only the current page's shapes show; the others stay as hidden children of the parent.
      if (s) s->setVisible(int(p) == n);
    }
  }
  // Kept above any shapes just shown so a new drag stays visible over them.
  if (rubberBand_) rubberBand_->raise();
  if (OnPageChange) OnPageChange();
}

void TNvRedactor::FirstPage() { setCurrentViewPage(0); }
void TNvRedactor::PriorPage() {
  if (currentViewPage_ > 0) setCurrentViewPage(currentViewPage_ - 1);
}
void TNvRedactor::NextPage() {
  if (currentViewPage_ < pageCount_ - 1) setCurrentViewPage(currentViewPage_ + 1);
}
void TNvRedactor::LastPage() { setCurrentViewPage(pageCount_ - 1); }

bool TNvRedactor::eventFilter(QObject *watched, QEvent *event) {
  if (watched != preview_ || !parent_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *e = static_cast<QMouseEvent *>(event);
      // Returning false leaves other buttons, and presses while no page is loaded, unhandled.
      if (e->button() != Qt::LeftButton || pageCount_ == 0) return false;
      buttonDown_ = true;
      x1_ = e->position().toPoint().x();
      y1_ = e->position().toPoint().y();
      rubberBand_->setGeometry(x1_, y1_, 0, 0);
      rubberBand_->show();
      rubberBand_->raise();
      return true;
    }
    case QEvent::MouseMove: {
      if (!buttonDown_) return false;
      auto *e = static_cast<QMouseEvent *>(event);
      // The end point is clamped to the parent so a drag past the page stops at its edge.
      const int x = qBound(0, e->position().toPoint().x(), parent_->width());
      const int y = qBound(0, e->position().toPoint().y(), parent_->height());
      // Normalised so a drag up or left still gives a positive rectangle: from (50,40) back to
      // (10,20), QRect spans (10,20)–(50,40), which is 41×21, and the adjustment makes it 40×20.
      rubberBand_->setGeometry(QRect(QPoint(qMin(x1_, x), qMin(y1_, y)), QPoint(qMax(x1_, x), qMax(y1_, y))).adjusted(0, 0, -1, -1));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!buttonDown_) return false;
      auto *e = static_cast<QMouseEvent *>(event);
      buttonDown_ = false;
      const int x = qBound(0, e->position().toPoint().x(), parent_->width());
      const int y = qBound(0, e->position().toPoint().y(), parent_->height());
      // A drag with zero width or height, such as a plain click, adds no shape.
      if (x != x1_ && y != y1_ && currentViewPage_ >= 0 && size_t(currentViewPage_) < shapes_.size()) {
        auto *shape = new TNvRedactionShape(parent_);
        shape->setGeometry(QRect(QPoint(qMin(x1_, x), qMin(y1_, y)), QPoint(qMax(x1_, x), qMax(y1_, y))).adjusted(0, 0, -1, -1));
        // A click on the shape removes it again through removeShape.
        connect(shape, &TNvRedactionShape::clicked, this, &TNvRedactor::removeShape);
        shape->show();
        shapes_[size_t(currentViewPage_)].push_back(shape);
      }
      rubberBand_->hide();
      return true;
    }
    default:
      return false;
  }
}

void TNvRedactor::removeShape(TNvRedactionShape *shape) {
  for (auto &list : shapes_) {
    // Searches every page's list, because the signal only carries the shape.
    std::erase_if(list, [shape](const QPointer<TNvRedactionShape> &s) { return s.data() == shape; });
  }
  shape->hide();
  // Released once its own mouse event has finished.
  shape->deleteLater();
}

QList<QRect> TNvRedactor::rectangles(int page) const {
  QList<QRect> out;
  if (page < 0 || size_t(page) >= shapes_.size()) return out;
  for (const auto &s : shapes_[size_t(page)]) {
    if (s) out << s->geometry();
  }
  return out;
}

QImage TNvRedactor::redactedPage(int page) const {
  // pageImage gives a null image for an out-of-range page, so the shapes_ index below is used only
  // for a page that has an image.
  QImage copy = pageImage(page).convertToFormat(QImage::Format_RGB32);
  if (copy.isNull()) return copy;
  QPainter p(&copy);
  for (const auto &s : shapes_[size_t(page)]) {
    if (s) s->paintOn(p, s->geometry());
  }
  return copy;
}

void TNvRedactor::AddRedactionToReport() {
  if (!report_) return;
  // Earlier bands are removed first, so adding twice does not duplicate the rectangles.
  RemoveRedactionFromReport();
  const auto &ps = report_->page();
  // Margins in millimetres become page pixels; for example, a 10 mm margin is 10 / 25.4 × 96 ≈
  // 37.8, rounded to 38.
  const int leftMargin = int(std::lround(ps.marginLeft() / 25.4 * kRedactionDpi));
  const int topMargin = int(std::lround(ps.marginTop() / 25.4 * kRedactionDpi));
  for (int i = 0; i < pageCount_; ++i) {
    // One page-style band per page, numbered from 1, carries that page's rectangles and is
    // recorded in bands_ for later removal.
    hv::report::Band &band = report_->addPageStyleBand(i + 1);
    bands_.push_back(&band);
    for (const auto &s : shapes_[size_t(i)]) {
      if (!s) continue;
      const QRect r = s->geometry();
      // Shapes are placed in whole-page pixels, but band positions start at the margins, so each
      // rectangle is shifted by the margin and any part inside the margin is cut off. For example,
      // left 20 with a 38-pixel margin gives -18, so the width shrinks by 18 and left becomes 0.
      int left = r.left() - leftMargin, top = r.top() - topMargin;
      int width = r.width(), height = r.height();
      if (left < 0) {
        width += left;
        left = 0;
      }
      if (top < 0) {
        height += top;
        top = 0;
      }
      // A shape lying wholly inside the margins ends up empty and is skipped.
      if (width <= 0 || height <= 0) continue;
      band.shape(hv::report::ShapeKind::Rectangle)
          .at(pixelsToMm(left), pixelsToMm(top), pixelsToMm(width), pixelsToMm(height))
          .pen(s->ForegroundColor, 0, Qt::NoPen)
          .fill(s->ForegroundColor)
          .fillStyle(s->Pattern);
    }
  }
}

void TNvRedactor::RemoveRedactionFromReport() {
  if (report_) {
    for (hv::report::Band *b : bands_) report_->removePageStyleBand(b);
  }
  bands_.clear();
}

// With no pages the range is 0 to -1, so PrintRange returns false.
bool TNvRedactor::Print(QPrinter &printer) { return PrintRange(printer, 0, pageCount_ - 1); }

bool TNvRedactor::PrintCurrentPage(QPrinter &printer) { return PrintRange(printer, currentViewPage_, currentViewPage_); }

bool TNvRedactor::PrintRange(QPrinter &printer, int startPage, int endPage) {
  startPage = qMax(0, startPage);
  endPage = qMin(endPage, pageCount_ - 1);
  if (startPage > endPage) return false;
  if (report_) {
    printer.setPageOrientation(report_->page().orientation() == hv::report::Orientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
  }
  printer.setDocName(QStringLiteral("Report"));
  // Full-page mode makes the viewport the whole sheet, and each page image is stretched to fill
  // it.
  printer.setFullPage(true);
  printPageCount_ = quint32(endPage - startPage + 1);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  bool ok = true;
  for (int page = startPage; page <= endPage && ok; ++page) {
    // A new sheet is started only between pages, because begin already opened the first.
    if (page > startPage && !printer.newPage()) {
      ok = false;
      break;
    }
    const QImage copy = redactedPage(page);
    currentPrintPage_ = quint32(page);
    const quint32 done = quint32(page - startPage);
    const QRect target = painter.viewport();
    // Progress counts hundredths of a page: the second of three pages reports 100 of 300 before
    // drawing and 200 of 300 after. A false answer stops printing and makes the call return false.
    if (OnPrintProgress && !OnPrintProgress(done * 100, printPageCount_ * 100)) {
      ok = false;
      break;
    }
    painter.drawImage(target, copy);
    if (OnPrintProgress && !OnPrintProgress(done * 100 + 100, printPageCount_ * 100)) ok = false;
  }
  if (painter.isActive()) painter.end();
  return ok;
}

}  // namespace hv::reports
