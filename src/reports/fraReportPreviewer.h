#pragma once
// A report preview inside another window: toolbar for printing, zoom and
// paging, a status line, and a redaction mode in which the pages are shown
// as pictures on which the officer blacks out areas before printing.
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QStackedWidget;

namespace hv::report {
class PreviewWidget;
class Report;
}  // namespace hv::report

namespace hv::reports {

class TNvRedactor;

class TfraReportPreviewer : public QWidget {
  Q_OBJECT
 public:
  explicit TfraReportPreviewer(QWidget *parent = nullptr);
  ~TfraReportPreviewer() override;

  hv::report::PreviewWidget *ppViewer1() const { return viewer_; }
  TNvRedactor *redactor() const { return redactor_.get(); }
  QWidget *redactionArea() const { return redactionArea_; }

  hv::report::Report *Report() const { return report_; }
  void setReport(hv::report::Report *report);
  // Generates the report's pages into the viewer.
  void generate();

  bool ControlsEnabled() const { return controlsEnabled_; }
  void setControlsEnabled(bool v);
  bool RedactionEnabled() const { return redactionEnabled_; }
  void setRedactionEnabled(bool v);
  bool RedactionModeAvailable() const;
  void setRedactionModeAvailable(bool v);
  bool CloseButtonVisible() const;
  void setCloseButtonVisible(bool v);
  bool WasPrinted() const { return wasPrinted_; }

  void FrameShow();
  void FrameClose();
  void Reset();
  void SetPageNumber(int n);
  void SetZoomPercentage(int n);

  // Enter in the page and zoom edits.
  void pageEditEntered();
  void zoomEditEntered();

  QAction *actPrint, *actZoomWhole, *actZoomWidth, *actZoom100Percent, *actFirstPage, *actPriorPage, *actNextPage,
      *actLastPage, *actCancel, *actRedact, *actClose;
  QLineEdit *pageEdit() const { return pageEdit_; }
  QLineEdit *zoomEdit() const { return zoomEdit_; }
  QLabel *statusBar() const { return status_; }

  // Print action.
  void print();

  // Whether a printer is installed, and the print dialog (true when
  // confirmed): replaceable for headless runs.
  static void setPrinterCheck(std::function<bool()> check);
  static void setPrintDialog(std::function<bool(QPrinter &, int pageCount, QWidget *parent)> dialog);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showViewerZoom();
  void onRedactorPageChange();

  hv::report::Report *report_ = nullptr;
  std::shared_ptr<const void> docHolder_;
  hv::report::PreviewWidget *viewer_;
  QStackedWidget *stack_;
  QScrollArea *scroll_;
  QWidget *redactionArea_;
  QWidget *progressPanel_;
  QProgressBar *progress_;
  QLabel *status_;
  QLineEdit *pageEdit_, *zoomEdit_;
  std::unique_ptr<TNvRedactor> redactor_;
  bool controlsEnabled_ = true, redactionEnabled_ = false, wasPrinted_ = false;
};

}  // namespace hv::reports
