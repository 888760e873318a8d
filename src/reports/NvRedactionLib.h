#pragma once
// Redaction of a generated report: every page is rendered as a picture at
// 96 pixels per inch and shown one at a time on a parent widget, where the
// officer draws black-out rectangles with the mouse (a click on one removes
// it). The pages print as pictures with the rectangles painted over them,
// or the rectangles go into the report itself as shapes on a band of
// their page.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPrinter;

namespace hv::report {
class Band;
class Report;
}  // namespace hv::report

namespace hv::reports {

inline constexpr double kRedactionDpi = 96.0;

// One black-out rectangle.
class TNvRedactionShape : public QWidget {
  Q_OBJECT
 public:
  explicit TNvRedactionShape(QWidget *parent = nullptr);
  QColor BackgroundColor = Qt::white;
  QColor ForegroundColor = Qt::black;
  Qt::BrushStyle Pattern = Qt::BDiagPattern;
  // Paints the rectangle as it prints: background, then the pattern.
  void paintOn(QPainter &p, const QRect &r) const;

 signals:
  void clicked(TNvRedactionShape *shape);

 protected:
  void paintEvent(QPaintEvent *) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
};

// (UnitsDone, TotalUnits) -> true to go on printing.
using TNvPrintProgressEvent = std::function<bool(quint32 unitsDone, quint32 totalUnits)>;

class TNvRedactor : public QObject {
  Q_OBJECT
 public:
  explicit TNvRedactor(hv::report::Report *report = nullptr, QWidget *parent = nullptr);
  ~TNvRedactor() override;

  QWidget *Parent() const { return parent_; }
  void setParent(QWidget *parent);
  hv::report::Report *Report() const { return report_; }
  void setReport(hv::report::Report *r) { report_ = r; }

  int PageCount() const { return pageCount_; }
  int CurrentViewPage() const { return currentViewPage_; }
  void setCurrentViewPage(int n);
  quint32 CurrentPrintPage() const { return currentPrintPage_; }
  quint32 PrintPageCount() const { return printPageCount_; }

  std::function<void()> OnPageChange;
  TNvPrintProgressEvent OnPrintProgress;

  void LoadPages();
  void UnloadPages();
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();

  void AddRedactionToReport();
  void RemoveRedactionFromReport();

  // Prints on a printer set up by the caller; false when a page failed.
  bool Print(QPrinter &printer);
  bool PrintCurrentPage(QPrinter &printer);
  bool PrintRange(QPrinter &printer, int startPage, int endPage);

  // The rectangles of a page (for tests and printing), in page pixels.
  QList<QRect> rectangles(int page) const;
  QImage pageImage(int page) const { return page >= 0 && page < pages_.size() ? pages_[page] : QImage(); }
  // The page with its rectangles painted over it, as it prints.
  QImage redactedPage(int page) const;
  QWidget *previewImage() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void removeShape(TNvRedactionShape *shape);
  void clearShapes();

  hv::report::Report *report_ = nullptr;
  QPointer<QWidget> parent_;
  QLabel *preview_ = nullptr;
  QWidget *rubberBand_ = nullptr;
  QVector<QImage> pages_;
  std::vector<std::vector<QPointer<TNvRedactionShape>>> shapes_;
  std::vector<hv::report::Band *> bands_;
  int pageCount_ = 0;
  int currentViewPage_ = 0;
  bool buttonDown_ = false;
  int x1_ = 0, y1_ = 0;
  quint32 currentPrintPage_ = 0, printPageCount_ = 0;
};

}  // namespace hv::reports
