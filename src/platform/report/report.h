#pragma once
// A banded report: page set-up, page header and footer, column header and
// footer, and the main section (title, groups, detail, summary) over a
// pipeline. generate() lays the records out on pages; print() sends the
// pages to the chosen device: the preview window (default), the printer,
// a PDF file, or any device registered by type.
#include <QDateTime>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/pagesetup.h"

class QWidget;

namespace hv::report {

struct PrintOptions {
  // "Screen" (preview window), "Printer", "PDF", "Text", or a type added
  // with registerDevice().
  QString deviceType = QStringLiteral("Screen");
  QString fileName;             // file devices
  bool showPrintDialog = true;  // printer
  QString printerName;          // printer; empty: the default printer
};

using ErrorHandler = std::function<void(const QString &source, const QString &message)>;

class Report {
 public:
  explicit Report(QString name = {});
  ~Report();
  Report(const Report &) = delete;
  Report &operator=(const Report &) = delete;

  const QString &name() const { return name_; }
  void setName(const QString &n) { name_ = n; }
  // Shown as the preview window's caption and the PDF title.
  const QString &documentTitle() const { return title_; }
  void setDocumentTitle(const QString &t) { title_ = t; }

  PageSetup &page() { return page_; }
  const PageSetup &page() const { return page_; }
  const QFont &defaultFont() const { return font_; }
  void setDefaultFont(const QFont &f) { font_ = f; }
  // Two passes: the first counts the pages, so handlers see pageCount()
  // in the second.
  bool twoPass() const { return twoPass_; }
  void setTwoPass(bool t) { twoPass_ = t; }

  Section &body() { return *body_; }
  Pipeline *pipeline() const { return body_->pipeline(); }
  void setPipeline(Pipeline *p) { body_->setPipeline(p); }
  Band &title() { return body_->title(); }
  Band &detail() { return body_->detail(); }
  Band &summary() { return body_->summary(); }
  Group &addGroup(const QString &field, Pipeline *pipeline = nullptr) { return body_->addGroup(field, pipeline); }
  Group &addGroup(std::function<QVariant()> breakValue) { return body_->addGroup(std::move(breakValue)); }
  Group &group(int i) { return body_->group(i); }
  Band &pageHeader() { return *pageHeader_; }
  Band &pageFooter() { return *pageFooter_; }
  Band &columnHeader() { return *columnHeader_; }
  Band &columnFooter() { return *columnFooter_; }
  // A band drawn over one page only (1-based), its origin at the page's
  // printable corner (left and top margins), on top of everything the
  // page prints. Removed again with removePageStyleBand().
  Band &addPageStyleBand(int pageNo);
  void removePageStyleBand(Band *band);
  // The page-style bands of a page.
  std::vector<Band *> pageStyleBands(int pageNo) const;

  // Items by name, in every band and sub-report.
  Item *findItem(const QString &name);
  template <class T>
  T *find(const QString &name) {
    return dynamic_cast<T *>(findItem(name));
  }

  // Events. beforePrint runs before the pages are generated (set texts,
  // hide items); afterPrint after they went to a device, with its type.
  std::function<void(Report &)> beforePrint;
  std::function<void(Report &, const QString &deviceType)> afterPrint;
  // Receives the errors of text, calculation and band handlers (which do
  // not stop printing). Without one they go to the Qt warning log.
  void setErrorHandler(ErrorHandler h) { onError_ = std::move(h); }
  void reportError(const QString &source, const QString &message);

  // State while generating.
  int pageNo() const { return pageNo_; }
  int pageCount() const { return pageCount_; }  // 0 until known
  int pass() const { return pass_; }
  QDateTime printDateTime() const { return printTime_; }

  // Lays out the pages (both passes for a two-pass report).
  Document generate();

  PrintOptions &printOptions() { return options_; }
  // Generates and sends to the device of printOptions(). Returns false when
  // the user cancelled the print dialog; a device that fails raises
  // ReportError.
  bool print(QWidget *parent = nullptr);
  // Sends a generated document to a device of the given type.
  bool output(const Document &doc, const PrintOptions &options, QWidget *parent = nullptr);

  // Used by the engine.
  void setPageState(int pageNo) { pageNo_ = pageNo; }

 private:
  Document generateOnce();

  QString name_, title_;
  PageSetup page_;
  QFont font_;
  bool twoPass_ = false;
  std::unique_ptr<Section> body_;
  std::unique_ptr<Band> pageHeader_, pageFooter_, columnHeader_, columnFooter_;
  std::vector<std::pair<int, std::unique_ptr<Band>>> pageStyles_;
  PrintOptions options_;
  ErrorHandler onError_;
  int pageNo_ = 0, pageCount_ = 0, pass_ = 0;
  QDateTime printTime_;
};

}  // namespace hv::report
