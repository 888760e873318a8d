#include "platform/report/preview.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/devices.h"
#include "platform/report/reporterror.h"

namespace hv::report {

namespace {
std::function<void(PreviewWindow &)> &interceptor() {
  static std::function<void(PreviewWindow &)> hook;
  return hook;
}
constexpr int kGap = 12;  // pixels around the page
}  // namespace

// ---------------------------------------------------------------- PreviewWidget

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignCenter);
  view_ = new QLabel;
  view_->setAlignment(Qt::AlignCenter);
  view_->setContentsMargins(kGap, kGap, kGap, kGap);
  scroll_->setWidget(view_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_);
  setFocusPolicy(Qt::StrongFocus);
}

void PreviewWidget::setDocument(std::shared_ptr<const Document> doc) {
  doc_ = std::move(doc);
  page_ = 0;
  render();
  emit pageChanged(page_);
}

void PreviewWidget::setPage(int page) {
  if (pageCount() == 0) return;
  page = qBound(0, page, pageCount() - 1);
  if (page == page_ && !image_.isNull()) return;
  page_ = page;
  render();
  emit pageChanged(page_);
}

void PreviewWidget::setZoomMode(ZoomMode mode) {
  mode_ = mode;
  if (mode == ZoomMode::Percent) zoom_ = 100;
  render();
}

void PreviewWidget::setZoomPercent(int percent) {
  mode_ = ZoomMode::Percent;
  zoom_ = qBound(10, percent, 800);
  render();
}

void PreviewWidget::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  if (mode_ != ZoomMode::Percent) render();
}

void PreviewWidget::keyPressEvent(QKeyEvent *e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: priorPage(); return;
    case Qt::Key_Home:
      if (ctrl) {
        firstPage();
        return;
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        lastPage();
        return;
      }
      break;
    default: break;
  }
  QWidget::keyPressEvent(e);
}

void PreviewWidget::render() {
  if (!doc_ || doc_->pageCount() == 0) {
    image_ = QImage();
    view_->clear();
    return;
  }
  const QSizeF mm = doc_->pageSize();
  const double screenPxPerMm = logicalDpiX() / 25.4;
  // The room of the scroll area itself, not of its viewport: the viewport
  // shrinks and grows with the scroll bars the page needs (and has not
  // got its size yet while the window is first shown).
  const QSize avail = scroll_->contentsRect().size() - QSize(2 * kGap, 2 * kGap);
  double pxPerMm = screenPxPerMm * zoom_ / 100.0;
  if (mode_ == ZoomMode::WholePage) pxPerMm = qMin(avail.width() / mm.width(), avail.height() / mm.height());
  else if (mode_ == ZoomMode::PageWidth) pxPerMm = (avail.width() - scroll_->verticalScrollBar()->sizeHint().width()) / mm.width();
  pxPerMm = qMax(pxPerMm, 0.2);
  const int newZoom = qRound(pxPerMm / screenPxPerMm * 100);
  const double dpr = devicePixelRatioF();
  image_ = ImageDevice::renderPage(*doc_, page_, pxPerMm * dpr * 25.4);
  image_.setDevicePixelRatio(dpr);
  view_->setPixmap(QPixmap::fromImage(image_));
  view_->adjustSize();
  if (newZoom != zoom_) {
    zoom_ = newZoom;
    emit zoomChanged(zoom_);
  }
}

// ---------------------------------------------------------------- PreviewWindow

PreviewWindow::PreviewWindow(std::shared_ptr<const Document> doc, QWidget *parent) : QDialog(parent), doc_(doc) {
  setWindowTitle(doc && !doc->title.isEmpty() ? doc->title : tr("Print Preview"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QToolBar(this);
  layout->addWidget(bar);
  viewer_ = new PreviewWidget(this);
  layout->addWidget(viewer_, 1);
  status_ = new QLabel(this);
  status_->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(status_);

  print_ = bar->addAction(tr("Print"), this, [this] { printDocument(); });
  print_->setShortcut(QKeySequence::Print);
  print_->setToolTip(tr("Print Report"));
  pdf_ = bar->addAction(tr("Save as PDF"), this, [this] { saveAsPdf(); });
  pdf_->setToolTip(tr("Save the report as a PDF file"));
  bar->addSeparator();
  bar->addAction(tr("Whole Page"), this, [this] { viewer_->setZoomMode(PreviewWidget::ZoomMode::WholePage); });
  bar->addAction(tr("Page Width"), this, [this] { viewer_->setZoomMode(PreviewWidget::ZoomMode::PageWidth); });
  bar->addAction(tr("100%"), this, [this] { viewer_->setZoomPercent(100); });
  zoomEdit_ = new QSpinBox(this);
  zoomEdit_->setRange(10, 800);
  zoomEdit_->setSuffix(QStringLiteral(" %"));
  zoomEdit_->setToolTip(tr("Zoom Percentage"));
  zoomEdit_->setKeyboardTracking(false);
  bar->addWidget(zoomEdit_);
  bar->addSeparator();
  QAction *first = bar->addAction(tr("First Page"), viewer_, &PreviewWidget::firstPage);
  first->setShortcut(Qt::CTRL | Qt::Key_Home);
  QAction *prior = bar->addAction(tr("Prior Page"), viewer_, &PreviewWidget::priorPage);
  prior->setShortcut(Qt::Key_PageUp);
  pageEdit_ = new QSpinBox(this);
  pageEdit_->setToolTip(tr("Page Number"));
  pageEdit_->setKeyboardTracking(false);
  bar->addWidget(pageEdit_);
  pageOf_ = new QLabel(this);
  pageOf_->setContentsMargins(4, 0, 4, 0);
  bar->addWidget(pageOf_);
  QAction *next = bar->addAction(tr("Next Page"), viewer_, &PreviewWidget::nextPage);
  next->setShortcut(Qt::Key_PageDown);
  QAction *last = bar->addAction(tr("Last Page"), viewer_, &PreviewWidget::lastPage);
  last->setShortcut(Qt::CTRL | Qt::Key_End);
  bar->addSeparator();
  QAction *close = bar->addAction(tr("Close"), this, &QDialog::reject);
  close->setShortcut(Qt::Key_Escape);

  connect(viewer_, &PreviewWidget::pageChanged, this, [this] { updateStatus(); });
  connect(viewer_, &PreviewWidget::zoomChanged, this, [this] { updateStatus(); });
  connect(pageEdit_, &QSpinBox::valueChanged, this, [this](int v) { viewer_->setPage(v - 1); });
  connect(zoomEdit_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v != viewer_->zoomPercent()) viewer_->setZoomPercent(v);
  });
  // The whole width of the page in view: its texts read at once.
  viewer_->setZoomMode(PreviewWidget::ZoomMode::PageWidth);
  viewer_->setDocument(doc_);
  resize(900, 700);
  updateStatus();
}

void PreviewWindow::updateStatus() {
  const int count = viewer_->pageCount();
  const QSignalBlocker b1(pageEdit_), b2(zoomEdit_);
  pageEdit_->setRange(count > 0 ? 1 : 0, qMax(1, count));
  pageEdit_->setValue(viewer_->page() + 1);
  zoomEdit_->setValue(viewer_->zoomPercent());
  pageOf_->setText(tr("of %1").arg(count));
  status_->setText(count > 0 ? tr("Page %1 of %2").arg(viewer_->page() + 1).arg(count) : tr("The report has no pages."));
}

bool PreviewWindow::printDocument() {
  if (!doc_ || doc_->pageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  PrinterDevice::applyPageSetup(printer, *doc_);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, doc_->pageCount());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  try {
    PrinterDevice(&printer).output(*doc_);
  } catch (const ReportError &e) {
    QMessageBox::warning(this, windowTitle(), e.message());
    return false;
  }
  if (onOutput) onOutput(QStringLiteral("Printer"));
  return true;
}

bool PreviewWindow::saveAsPdf(const QString &fileNameIn) {
  if (!doc_) return false;
  QString fileName = fileNameIn;
  if (fileName.isEmpty()) {
    fileName = QFileDialog::getSaveFileName(this, tr("Save as PDF"), doc_->title, tr("PDF files (*.pdf)"));
    if (fileName.isEmpty()) return false;
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) fileName += QLatin1String(".pdf");
  }
  try {
    PdfDevice(fileName).output(*doc_);
  } catch (const ReportError &e) {
    QMessageBox::warning(this, windowTitle(), e.message());
    return false;
  }
  if (onOutput) onOutput(QStringLiteral("PDF"));
  return true;
}

void PreviewWindow::setInterceptor(std::function<void(PreviewWindow &)> hook) { interceptor() = std::move(hook); }

void PreviewWindow::showModal() {
  setWindowState(windowState() | Qt::WindowMaximized);
  if (interceptor()) {
    interceptor()(*this);
    return;
  }
  exec();
}

}  // namespace hv::report
