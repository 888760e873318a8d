/*
 * Builds the embedded report preview: a toolbar of actions, a two-page stack that holds the
 * generated-document viewer and the redaction panel with its print progress bar, and a status line
 * with the page count. The toolbar actions and the page and zoom edits drive the viewer, and while
 * redaction is on, the paging actions also move the redactor so both stay on the same page. The
 * viewer's page and zoom signals refresh the edits only outside redaction; in redaction the
 * redactor reports its own page changes. Printing goes through two replaceable hooks, a printer
 * check and a print dialog, and prints either the viewer's document or the redactor's pages.
 */
#include "reports/fraReportPreviewer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "reports/NvRedactionLib.h"

namespace hv::reports {

using hv::report::PreviewWidget;

namespace {
// A function-local static, so the hook exists on first use; it is empty until setPrinterCheck
// installs one and is shared by every previewer.
std::function<bool()> &printerCheck() {
  static std::function<bool()> check;
  return check;
}
// The same pattern for the print dialog hook; while it is empty, runPrintDialog shows the standard
// Qt dialog.
std::function<bool(QPrinter &, int, QWidget *)> &printDialog() {
  static std::function<bool(QPrinter &, int, QWidget *)> dialog;
  return dialog;
}
// An installed hook decides; without one, any printer known to Qt counts.
bool printerInstalled() {
  if (printerCheck()) return printerCheck()();
  return !QPrinterInfo::availablePrinters().isEmpty();
}
// Returns true only when the dialog is accepted. Both bounds are at least 1, so a document with 0
// pages still offers the range 1..1, and the printer is reset to all pages before the dialog
// opens.
bool runPrintDialog(QPrinter &printer, int pageCount, QWidget *parent) {
  if (printDialog()) return printDialog()(printer, pageCount, parent);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  dialog.setMinMax(1, qMax(1, pageCount));
  printer.setFromTo(1, qMax(1, pageCount));
  printer.setPrintRange(QPrinter::AllPages);
  return dialog.exec() == QDialog::Accepted;
}
// Trimmed text as a number; anything else gives the fall-back.
int numberOr(const QString &text, int fallback) {
  bool ok = false;
  // The percent sign is stripped, so a zoom text such as " 150% " parses as 150; text such as
  // "abc" or an empty edit fails toInt and gives the fall-back.
  const int n = text.trimmed().remove(QLatin1Char('%')).trimmed().toInt(&ok);
  return ok ? n : fallback;
}
}  // namespace

void TfraReportPreviewer::setPrinterCheck(std::function<bool()> check) { printerCheck() = std::move(check); }
void TfraReportPreviewer::setPrintDialog(std::function<bool(QPrinter &, int, QWidget *)> dialog) {
  printDialog() = std::move(dialog);
}

TfraReportPreviewer::TfraReportPreviewer(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QToolBar(this);
  layout->addWidget(bar);

  // Every action is added to the previewer itself with the WidgetWithChildrenShortcut context, so
  // its shortcut fires only while the focus is inside this previewer and not elsewhere in the host
  // window.
  auto make = [this](const QString &caption, const QString &hint, const QKeySequence &key) {
    auto *a = new QAction(caption, this);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  actPrint = make(tr("Print"), tr("Print Report"), QKeySequence(Qt::CTRL | Qt::Key_P));
  actZoomWhole = make(tr("Whole Page"), tr("Whole Page"), {});
  actZoomWidth = make(tr("Page Width"), tr("Page Width"), {});
  actZoom100Percent = make(tr("100%"), tr("100%"), {});
  // The zoom actions are checkable so the toolbar shows the active mode; exclusiveZoom below keeps
  // at most one of them checked.
  for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent}) a->setCheckable(true);
  actFirstPage = make(tr("First Page"), tr("First Page"), QKeySequence(Qt::CTRL | Qt::Key_Home));
  actPriorPage = make(tr("Prior Page"), tr("Prior Page"), QKeySequence(Qt::Key_PageUp));
  actNextPage = make(tr("Next Page"), tr("Next Page"), QKeySequence(Qt::Key_PageDown));
  actLastPage = make(tr("Last Page"), tr("Last Page"), QKeySequence(Qt::CTRL | Qt::Key_End));
  actCancel = make(tr("Cancel"), tr("Cancel Report Creation"), QKeySequence(Qt::CTRL | Qt::Key_C));
  actRedact = make(tr("Redact"), tr("Toggle Redaction Mode"), QKeySequence(Qt::CTRL | Qt::Key_R));
  actRedact->setCheckable(true);
  actClose = make(tr("Close"), tr("Close"), QKeySequence(Qt::Key_Escape));

  bar->addAction(actPrint);
  bar->addSeparator();
  bar->addAction(actZoomWhole);
  bar->addAction(actZoomWidth);
  bar->addAction(actZoom100Percent);
  zoomEdit_ = new QLineEdit(this);
  zoomEdit_->setToolTip(tr("Zoom Percentage"));
  zoomEdit_->setMaxLength(5);
  zoomEdit_->setFixedWidth(60);
  bar->addWidget(zoomEdit_);
  bar->addSeparator();
  bar->addAction(actFirstPage);
  bar->addAction(actPriorPage);
  pageEdit_ = new QLineEdit(this);
  pageEdit_->setToolTip(tr("Page Number"));
  pageEdit_->setMaxLength(5);
  pageEdit_->setFixedWidth(60);
  bar->addWidget(pageEdit_);
  bar->addAction(actNextPage);
  bar->addAction(actLastPage);
  bar->addSeparator();
  bar->addAction(actCancel);
  bar->addSeparator();
  bar->addAction(actRedact);
  bar->addSeparator();
  bar->addAction(actClose);

  // Stack index 0 is the viewer and index 1 the redaction panel; setRedactionEnabled switches
  // between them by these indexes, so the order in which they are added matters.
  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_, 1);
  viewer_ = new PreviewWidget(stack_);
  stack_->addWidget(viewer_);
  auto *redactPanel = new QWidget(stack_);
  auto *rl = new QVBoxLayout(redactPanel);
  rl->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(redactPanel);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignCenter);
  redactionArea_ = new QWidget;
  redactionArea_->setAutoFillBackground(true);
  QPalette pal = redactionArea_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  redactionArea_->setPalette(pal);
  redactionArea_->setFixedSize(0, 0);
  scroll_->setWidget(redactionArea_);
  rl->addWidget(scroll_, 1);
  progressPanel_ = new QWidget(redactPanel);
  auto *pl = new QHBoxLayout(progressPanel_);
  pl->addWidget(new QLabel(tr("Printing..."), progressPanel_));
  progress_ = new QProgressBar(progressPanel_);
  pl->addWidget(progress_, 1);
  progressPanel_->hide();
  rl->addWidget(progressPanel_);
  stack_->addWidget(redactPanel);

  status_ = new QLabel(this);
  status_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(status_);

  // The redactor draws into redactionArea_. Its page-change callback keeps the page edit in step,
  // and its progress callback feeds the progress bar and always returns true.
  redactor_ = std::make_unique<TNvRedactor>(nullptr, redactionArea_);
  redactor_->OnPageChange = [this] { onRedactorPageChange(); };
  redactor_->OnPrintProgress = [this](quint32 done, quint32 total) {
    progress_->setMaximum(int(total));
    progress_->setValue(int(done));
    return true;
  };

  // The menu entries only trigger the toolbar paging actions, so both paths run the same
  // redaction-aware handlers.
  auto *menu = new QMenu(this);
  menu->addAction(tr("Prior page"), QKeySequence(Qt::Key_PageUp), this, [this] { actPriorPage->trigger(); })
      ->setShortcutContext(Qt::WidgetShortcut);
  menu->addAction(tr("Next page"), QKeySequence(Qt::Key_PageDown), this, [this] { actNextPage->trigger(); })
      ->setShortcutContext(Qt::WidgetShortcut);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) { menu->popup(mapToGlobal(p)); });

  connect(actPrint, &QAction::triggered, this, &TfraReportPreviewer::print);
  connect(actZoomWhole, &QAction::triggered, this, [this] {
    viewer_->setZoomMode(PreviewWidget::ZoomMode::WholePage);
    showViewerZoom();
  });
  connect(actZoomWidth, &QAction::triggered, this, [this] {
    viewer_->setZoomMode(PreviewWidget::ZoomMode::PageWidth);
    showViewerZoom();
  });
  connect(actZoom100Percent, &QAction::triggered, this, [this] {
    viewer_->setZoomPercent(100);
    showViewerZoom();
  });
  // Checks the chosen zoom action and unchecks the other two; it is connected in addition to each
  // action's own handler.
  auto exclusiveZoom = [this](QAction *chosen) {
    for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent}) a->setChecked(a == chosen);
  };
  for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent})
    connect(a, &QAction::triggered, this, [a, exclusiveZoom] { exclusiveZoom(a); });
  // Paging always moves the viewer; in redaction mode the redactor moves too, and its OnPageChange
  // callback then updates the page edit.
  connect(actFirstPage, &QAction::triggered, this, [this] {
    viewer_->firstPage();
    if (redactionEnabled_) redactor_->FirstPage();
  });
  connect(actPriorPage, &QAction::triggered, this, [this] {
    viewer_->priorPage();
    if (redactionEnabled_) redactor_->PriorPage();
  });
  connect(actNextPage, &QAction::triggered, this, [this] {
    viewer_->nextPage();
    if (redactionEnabled_) redactor_->NextPage();
  });
  connect(actLastPage, &QAction::triggered, this, [this] {
    viewer_->lastPage();
    if (redactionEnabled_) redactor_->LastPage();
  });
  connect(actRedact, &QAction::triggered, this, [this](bool checked) { setRedactionEnabled(checked); });
  connect(actClose, &QAction::triggered, this, [this] {
    if (QWidget *w = window()) w->close();
  });
  connect(pageEdit_, &QLineEdit::returnPressed, this, &TfraReportPreviewer::pageEditEntered);
  connect(zoomEdit_, &QLineEdit::returnPressed, this, &TfraReportPreviewer::zoomEditEntered);
  // The filter resets an edit when it loses focus and selects its text on mouse release; the
  // scroll viewport is watched as well, but eventFilter handles only the two edits.
  pageEdit_->installEventFilter(this);
  zoomEdit_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);

  // Viewer pages are zero-based and the edit is one-based. In redaction mode the redactor owns the
  // page edit, so viewer signals are ignored then.
  connect(viewer_, &PreviewWidget::pageChanged, this, [this](int page) {
    if (redactionEnabled_) return;
    SetPageNumber(page + 1);
    showViewerZoom();
  });
  connect(viewer_, &PreviewWidget::zoomChanged, this, [this](int) {
    if (!redactionEnabled_) showViewerZoom();
  });

  // Redaction stays disabled until setReport receives a report, and the close action stays hidden
  // until setCloseButtonVisible shows it.
  actRedact->setEnabled(false);
  actClose->setVisible(false);
  stack_->setCurrentIndex(0);
}

TfraReportPreviewer::~TfraReportPreviewer() = default;

void TfraReportPreviewer::setReport(hv::report::Report *report) {
  report_ = report;
  // The redactor gets the same report pointer, and the redact action is enabled only for a
  // non-null report.
  redactor_->setReport(report);
  actRedact->setEnabled(report != nullptr);
}

// Does nothing without a report. Runs the report's beforePrint hook first, then replaces the
// viewer's document with a newly generated one and shows its page count.
void TfraReportPreviewer::generate() {
  if (!report_) return;
  hv::ui::BusyCursor busy;
  if (report_->beforePrint) report_->beforePrint(*report_);
  viewer_->setDocument(std::make_shared<const hv::report::Document>(report_->generate()));
  status_->setText(tr("%1 page(s)").arg(viewer_->pageCount()));
}

void TfraReportPreviewer::setControlsEnabled(bool v) {
  controlsEnabled_ = v;
  setEnabled(v);
  // Each child's own enabled flag is set too, so with v true every child ends up enabled, even one
  // that was disabled on its own.
  for (QWidget *w : findChildren<QWidget *>()) w->setEnabled(v);
}

// Availability is the visibility of the redact action, kept apart from its enabled state, which
// follows whether a report is set.
bool TfraReportPreviewer::RedactionModeAvailable() const { return actRedact->isVisible(); }
void TfraReportPreviewer::setRedactionModeAvailable(bool v) { actRedact->setVisible(v); }
bool TfraReportPreviewer::CloseButtonVisible() const { return actClose->isVisible(); }
void TfraReportPreviewer::setCloseButtonVisible(bool v) { actClose->setVisible(v); }

// Turning redaction on shows the redaction panel, fixes the zoom at 100 with the zoom controls
// disabled, loads the redactor's pages and moves it to the viewer's page. Turning it off shows the
// viewer again, re-enables the zoom, shows the viewer's zoom and unloads the pages. The action's
// check state is set here so that calls from code match the toolbar.
void TfraReportPreviewer::setRedactionEnabled(bool v) {
  redactionEnabled_ = v;
  actRedact->setChecked(v);
  if (v) {
    stack_->setCurrentIndex(1);
    for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent}) a->setEnabled(false);
    zoomEdit_->setEnabled(false);
    SetZoomPercentage(100);
    redactor_->LoadPages();
    redactor_->setCurrentViewPage(viewer_->page());
  } else {
    stack_->setCurrentIndex(0);
    for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent}) a->setEnabled(true);
    zoomEdit_->setEnabled(true);
    showViewerZoom();
    redactor_->UnloadPages();
  }
}

// Every showing starts outside redaction at whole-page zoom, with only that zoom action checked.
void TfraReportPreviewer::FrameShow() {
  setRedactionEnabled(false);
  actZoomWhole->setChecked(true);
  actZoomWidth->setChecked(false);
  actZoom100Percent->setChecked(false);
  viewer_->setZoomMode(PreviewWidget::ZoomMode::WholePage);
  showViewerZoom();
}

void TfraReportPreviewer::FrameClose() { setRedactionEnabled(false); }

// Leaves redaction first, so UnloadPages runs while the redactor still has its report. Then it
// clears the document and the report, which also disables the redact action.
void TfraReportPreviewer::Reset() {
  setRedactionEnabled(false);
  viewer_->setDocument(nullptr);
  setReport(nullptr);
}

void TfraReportPreviewer::SetPageNumber(int n) {
  pageEdit_->setText(QString::number(n));
  // The text is selected so the next keystroke replaces it.
  pageEdit_->selectAll();
}

void TfraReportPreviewer::SetZoomPercentage(int n) {
  zoomEdit_->setText(QString::number(n));
  zoomEdit_->selectAll();
}

void TfraReportPreviewer::showViewerZoom() { SetZoomPercentage(viewer_->zoomPercent()); }

void TfraReportPreviewer::onRedactorPageChange() {
  // The redactor's page is zero-based; in redaction the zoom always shows 100.
  SetPageNumber(redactor_->CurrentViewPage() + 1);
  SetZoomPercentage(100);
  // Centre the page in the scroll box, at least 10 pixels from its edges.
  scroll_->widget()->adjustSize();
}

// Unparsable text means page 1. The viewer gets the zero-based page, and the redactor's page is
// bounded to 0..PageCount-1, so entering 9 with 5 pages moves it to index 4. The edit is then
// rewritten from the viewer's page.
void TfraReportPreviewer::pageEditEntered() {
  const int page = numberOr(pageEdit_->text(), 1);
  viewer_->setPage(page - 1);
  if (redactionEnabled_) redactor_->setCurrentViewPage(qBound(0, page - 1, redactor_->PageCount() - 1));
  SetPageNumber(viewer_->page() + 1);
}

// Unparsable text means 100. A typed zoom matches none of the three preset modes, so all of them
// are unchecked.
void TfraReportPreviewer::zoomEditEntered() {
  viewer_->setZoomPercent(numberOr(zoomEdit_->text(), 100));
  for (QAction *a : {actZoomWhole, actZoomWidth, actZoom100Percent}) a->setChecked(false);
  showViewerZoom();
}

bool TfraReportPreviewer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pageEdit_ || watched == zoomEdit_) {
    if (event->type() == QEvent::FocusOut) {
      // On focus loss an unconfirmed entry is dropped: the page edit shows the redactor's or the
      // viewer's current page, and the zoom edit shows 100 in redaction or the viewer's zoom.
      if (watched == pageEdit_) SetPageNumber((redactionEnabled_ ? redactor_->CurrentViewPage() : viewer_->page()) + 1);
      else SetZoomPercentage(redactionEnabled_ ? 100 : viewer_->zoomPercent());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      static_cast<QLineEdit *>(watched)->selectAll();
    }
  }
  // Events are never consumed here.
  return QWidget::eventFilter(watched, event);
}

// Without a printer it warns and clears wasPrinted_; without a report it returns and leaves the
// flag as it was. When the viewer has no document yet, one is generated first.
void TfraReportPreviewer::print() {
  if (!printerInstalled()) {
    hv::ui::warningBox(QStringLiteral("An installed printer was not detected.\n\rA printer must be installed to view or print reports."));
    wasPrinted_ = false;
    return;
  }
  if (!report_) return;
  auto doc = viewer_->document();
  if (!doc) {
    generate();
    doc = viewer_->document();
  }
  QPrinter printer(QPrinter::HighResolution);
  // Outside redaction the document is printed with its own page setup; a cancelled dialog returns
  // before afterPrint runs and before wasPrinted_ is set.
  if (!redactionEnabled_) {
    hv::report::PrinterDevice::applyPageSetup(printer, *doc);
    if (!runPrintDialog(printer, doc->pageCount(), this)) return;
    hv::report::PrinterDevice(&printer).output(*doc);
    if (report_->afterPrint) report_->afterPrint(*report_, QStringLiteral("Printer"));
    wasPrinted_ = true;
    return;
  }
  // Redacted printing takes its range from the redactor's page count and maps the dialog's choice:
  // Selection prints the current page, PageRange turns one-based pages into zero-based ones (pages
  // 2..3 become 1..2), and anything else prints all pages.
  const int count = redactor_->PageCount();
  printer.setFromTo(1, qMax(1, count));
  printer.setPrintRange(QPrinter::AllPages);
  if (!runPrintDialog(printer, count, this)) return;
  progress_->setValue(0);
  progressPanel_->show();
  QWidget *form = window();
  // The whole window is disabled and the progress panel shown while the redactor prints; both are
  // undone on success, on failure and on an exception, which is then rethrown to the caller.
  if (form) form->setEnabled(false);
  bool ok = false;
  try {
    if (printer.printRange() == QPrinter::Selection) ok = redactor_->PrintCurrentPage(printer);
    else if (printer.printRange() == QPrinter::PageRange) ok = redactor_->PrintRange(printer, printer.fromPage() - 1, printer.toPage() - 1);
    else ok = redactor_->Print(printer);
  } catch (...) {
    if (form) form->setEnabled(true);
    progressPanel_->hide();
    throw;
  }
  if (form) form->setEnabled(true);
  progressPanel_->hide();
  // A false result skips afterPrint and leaves wasPrinted_ as it was.
  if (!ok) return;
  if (report_->afterPrint) report_->afterPrint(*report_, QStringLiteral("Printer"));
  wasPrinted_ = true;
}

}  // namespace hv::reports
