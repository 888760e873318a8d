#pragma once
// Bands, groups and sections of a report layout.
//
// A section is a pipeline with its title, group headers, detail, group
// footers and summary; the report has one and every sub-report has one.
// Group headers and footers nest from the outermost group inwards.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "platform/report/items.h"

namespace hv::report {

class Pipeline;
class Report;
class Section;

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, ColumnFooter, PageFooter, Summary, PageStyle };

class Band {
 public:
  Band(BandKind kind, Section *section);
  ~Band();
  Band(const Band &) = delete;
  Band &operator=(const Band &) = delete;

  BandKind kind() const { return kind_; }
  Section &section() const { return *section_; }
  Report &report() const;

  double height() const { return height_; }
  Band &setHeight(double mm);
  bool isVisible() const { return visible_; }
  Band &setVisible(bool v);
  // Page header and footer: whether they print on the first page.
  bool printOnFirstPage() const { return printOnFirstPage_; }
  Band &setPrintOnFirstPage(bool p);
  // Detail: how many times each record prints (labels), the space left
  // after each print, and the position from the paper's top edge where the
  // first detail of the report starts (0: where the flow is).
  int bandsPerRecord() const { return bandsPerRecord_; }
  Band &setBandsPerRecord(int n);
  double bottomOffset() const { return bottomOffset_; }
  Band &setBottomOffset(double mm);
  double printPosition() const { return printPosition_; }
  Band &setPrintPosition(double mm);
  // Called before each print of the band (to show or hide items). An
  // error it raises goes to the report's error handler.
  Band &onBeforePrint(std::function<void(Band &)> h);
  const std::function<void(Band &)> &beforePrintHandler() const { return beforePrint_; }

  // Items.
  template <class T, class... Args>
  T &add(Args &&...args) {
    auto item = std::make_unique<T>(this, std::forward<Args>(args)...);
    T &ref = *item;
    items_.push_back(std::move(item));
    return ref;
  }
  Label &label(const QString &caption);
  // A wrapping, stretching text.
  Label &memo(const QString &text);
  DbText &dbText(const QString &field, Pipeline *pipeline = nullptr);
  // A wrapping, stretching field.
  DbText &dbMemo(const QString &field, Pipeline *pipeline = nullptr);
  // Wrapping, stretching rich text (RTF, HTML or plain): fixed or a field.
  RichText &richText(const QString &text);
  RichText &dbRichText(const QString &field, Pipeline *pipeline = nullptr);
  SystemVar &systemVar(SystemVar::Kind kind);
  Variable &variable();
  // Totals of a field over the records traversed (count: of records, or of
  // non-NULL values when a field is given).
  Variable &sum(const QString &field, Pipeline *pipeline = nullptr);
  Variable &count(const QString &field = {}, Pipeline *pipeline = nullptr);
  Variable &minimum(const QString &field, Pipeline *pipeline = nullptr);
  Variable &maximum(const QString &field, Pipeline *pipeline = nullptr);
  CheckBox &checkBox(const QString &field, Pipeline *pipeline = nullptr);
  Image &image(const QImage &picture);
  Image &dbImage(const QString &field, Pipeline *pipeline = nullptr);
  Shape &shape(ShapeKind kind);
  Shape &hLine(double left, double top, double width, double penMm = 0.2);
  Shape &vLine(double left, double top, double height, double penMm = 0.2);
  Barcode &barcode(const QString &field, Pipeline *pipeline = nullptr);
  SubReport &subReport(Pipeline *pipeline = nullptr);

  const std::vector<std::unique_ptr<Item>> &items() const { return items_; }
  Item *findItem(const QString &name) const;

 private:
  BandKind kind_;
  Section *section_;
  double height_ = 0;
  bool visible_ = true;
  bool printOnFirstPage_ = true;
  int bandsPerRecord_ = 1;
  double bottomOffset_ = 0;
  double printPosition_ = 0;
  std::function<void(Band &)> beforePrint_;
  std::vector<std::unique_ptr<Item>> items_;
};

class Group {
 public:
  // A group that breaks when the field's value changes (the field of the
  // given pipeline, else of the section's).
  Group(Section *section, QString field, Pipeline *pipeline);
  // A group that breaks when the computed value changes.
  Group(Section *section, std::function<QVariant()> breakValue);
  ~Group();

  Band &header() { return *header_; }
  Band &footer() { return *footer_; }
  // The group tries to stay on one page: when it does not fit on the rest
  // of the page it starts on the next one.
  Group &setKeepTogether(bool k = true);
  // Each group starts on a new page.
  Group &setNewPage(bool n = true);
  // The header prints again at the top of each page (or column) the group
  // continues on.
  Group &setReprintHeader(bool r = true);
  // Page numbers start again at 1 with each group, and the page count is
  // the group's ("Page 1 of 2" for each of several inmates); with setNewPage.
  Group &setResetPageNumber(bool r = true);
  bool resetPageNumber() const { return resetPageNumber_; }
  bool keepTogether() const { return keepTogether_; }
  bool newPage() const { return newPage_; }
  bool reprintHeader() const { return reprintHeader_; }
  const QString &field() const { return field_; }

  QVariant breakValue() const;

 private:
  Section *section_;
  QString field_;
  Pipeline *pipeline_ = nullptr;
  std::function<QVariant()> compute_;
  std::unique_ptr<Band> header_, footer_;
  bool keepTogether_ = false, newPage_ = false, reprintHeader_ = false, resetPageNumber_ = false;
};

class Section {
 public:
  explicit Section(Report *report);
  ~Section();
  Section(const Section &) = delete;
  Section &operator=(const Section &) = delete;

  Report &report() const { return *report_; }
  // No pipeline: the detail prints once.
  Pipeline *pipeline() const { return pipeline_; }
  void setPipeline(Pipeline *p) { pipeline_ = p; }

  Band &title() { return *title_; }
  Band &detail() { return *detail_; }
  Band &summary() { return *summary_; }
  Group &addGroup(const QString &field, Pipeline *pipeline = nullptr);
  Group &addGroup(std::function<QVariant()> breakValue);
  int groupCount() const { return int(groups_.size()); }
  Group &group(int i) { return *groups_[size_t(i)]; }

  // Title, group headers, detail, group footers (innermost first), summary.
  std::vector<Band *> bands();
  Item *findItem(const QString &name);

 private:
  Report *report_;
  Pipeline *pipeline_ = nullptr;
  std::unique_ptr<Band> title_, detail_, summary_;
  std::vector<std::unique_ptr<Group>> groups_;
};

}  // namespace hv::report
