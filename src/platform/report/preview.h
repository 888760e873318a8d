#pragma once
// The report preview: a widget that shows one page of a generated
// document with paging and zoom (for embedding in other windows), and the
// preview window around it with printing and saving as PDF.
#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/report/document.h"

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QAction;

namespace hv::report {

class PreviewWidget : public QWidget {
  Q_OBJECT
 public:
  enum class ZoomMode { WholePage, PageWidth, Percent };

  explicit PreviewWidget(QWidget *parent = nullptr);

  void setDocument(std::shared_ptr<const Document> doc);
  std::shared_ptr<const Document> document() const { return doc_; }
  int pageCount() const { return doc_ ? doc_->pageCount() : 0; }
  int page() const { return page_; }  // 0-based
  ZoomMode zoomMode() const { return mode_; }
  // The zoom in percent of the page's real size, as calculated for the
  // current mode.
  int zoomPercent() const { return zoom_; }
  // The page as shown (for tests and redaction).
  QImage pageImage() const { return image_; }

 public slots:
  void setPage(int page);
  void firstPage() { setPage(0); }
  void priorPage() { setPage(page_ - 1); }
  void nextPage() { setPage(page_ + 1); }
  void lastPage() { setPage(pageCount() - 1); }
  void setZoomMode(ZoomMode mode);
  void setZoomPercent(int percent);

 signals:
  void pageChanged(int page);
  void zoomChanged(int percent);

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void render();

  std::shared_ptr<const Document> doc_;
  QScrollArea *scroll_;
  QLabel *view_;
  QImage image_;
  int page_ = 0;
  ZoomMode mode_ = ZoomMode::WholePage;
  int zoom_ = 100;
};

class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PreviewWindow(std::shared_ptr<const Document> doc, QWidget *parent = nullptr);

  PreviewWidget &viewer() { return *viewer_; }
  // Called after the document went to the printer ("Printer") or to a PDF
  // file ("PDF").
  std::function<void(const QString &deviceType)> onOutput;

  QAction *printAction() const { return print_; }
  QAction *pdfAction() const { return pdf_; }

  // Prints through the platform's print dialog; false when cancelled.
  bool printDocument();
  // Saves to a PDF file chosen by the user (or given); false when cancelled.
  bool saveAsPdf(const QString &fileName = {});

  // Where report previews go instead of opening a modal window, for
  // headless runs: the hook gets each preview window (already maximized)
  // and the report goes on as if the user had closed it.
  static void setInterceptor(std::function<void(PreviewWindow &)> hook);
  // Shows the window maximized and modal (or hands it to the interceptor).
  void showModal();

 private:
  void updateStatus();

  std::shared_ptr<const Document> doc_;
  PreviewWidget *viewer_;
  QSpinBox *pageEdit_, *zoomEdit_;
  QLabel *pageOf_, *status_;
  QAction *print_, *pdf_;
};

}  // namespace hv::report
