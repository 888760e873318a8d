/*
 * Builds the layout tree a report prints from. Sections own a title, detail and summary band plus
 * a list of groups, each with its own header and footer band. Bands own the items that their
 * factory methods create through add and return for chaining. Totals (sum, count, minimum,
 * maximum) are ordinary Variables whose calc handler reads one field on each record.
 * Section::bands() fixes the band order that findItem searches, and Band::findItem also looks
 * inside sub-reports, so the first item with a matching name wins.
 */
#include "platform/report/layout.h"

#include "platform/report/format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

namespace hv::report {

// ---------------------------------------------------------------- Band

Band::Band(BandKind kind, Section *section) : kind_(kind), section_(section) {}
Band::~Band() = default;

Report &Band::report() const { return section_->report(); }

Band &Band::setHeight(double mm) {
  // Negative heights become 0; the same clamp applies to the bottom offset and print position
  // below.
  height_ = qMax(0.0, mm);
  return *this;
}
Band &Band::setVisible(bool v) {
  visible_ = v;
  return *this;
}
Band &Band::setPrintOnFirstPage(bool p) {
  printOnFirstPage_ = p;
  return *this;
}
Band &Band::setBandsPerRecord(int n) {
  // A value of 0 or less becomes 1, so a record always gets at least one band.
  bandsPerRecord_ = qMax(1, n);
  return *this;
}
Band &Band::setBottomOffset(double mm) {
  bottomOffset_ = qMax(0.0, mm);
  return *this;
}
Band &Band::setPrintPosition(double mm) {
  printPosition_ = qMax(0.0, mm);
  return *this;
}
Band &Band::onBeforePrint(std::function<void(Band &)> h) {
  beforePrint_ = std::move(h);
  return *this;
}

Label &Band::label(const QString &caption) { return add<Label>(caption); }

// A memo is a stretching label; setStretch(true) also turns word wrap on, so the text grows the
// band instead of being cut.
Label &Band::memo(const QString &text) { return add<Label>(text).stretching(); }

DbText &Band::dbText(const QString &field, Pipeline *pipeline) { return add<DbText>(field).from(pipeline); }

DbText &Band::dbMemo(const QString &field, Pipeline *pipeline) { return dbText(field, pipeline).stretching(); }

RichText &Band::richText(const QString &text) { return add<RichText>(QString(), text); }

RichText &Band::dbRichText(const QString &field, Pipeline *pipeline) {
  return add<RichText>(field, QString()).from(pipeline);
}

SystemVar &Band::systemVar(SystemVar::Kind kind) { return add<SystemVar>(kind); }

Variable &Band::variable() { return add<Variable>(); }

namespace {
// A total over a field: reads the field of the variable's pipeline.
Variable &total(Band &band, const QString &field, Pipeline *pipeline,
                std::function<void(QVariant &value, const QVariant &fieldValue)> step) {
  Variable &v = band.variable();
  v.from(pipeline);
  // The handler keeps a pointer to the item, not to a pipeline, so pipeline() is resolved on every
  // record: the variable's own pipeline when set, else the report's.
  Variable *self = &v;
  v.onCalc([self, field, step](QVariant &value) {
    QVariant fv;
    // With an empty field nothing is read and step receives a NULL value; count relies on this to
    // count records.
    if (!field.isEmpty()) {
      Pipeline *p = self->pipeline();
      // This only fails when a record is calculated, not when the total is built.
      if (!p) throw ReportError(QStringLiteral("%1: no data pipeline").arg(self->describe()));
      fv = p->value(field);
    }
    step(value, fv);
  });
  return v;
}
}  // namespace

Variable &Band::sum(const QString &field, Pipeline *pipeline) {
  return total(*this, field, pipeline, [](QVariant &value, const QVariant &fv) {
    // A NULL running value restarts from 0. For example, 0 plus a field value of 12.5 gives 12.5,
    // and a NULL field adds nothing.
    value = addValues(isNullValue(value) ? QVariant(0) : value, fv);
  }).initial(0);
}

Variable &Band::count(const QString &field, Pipeline *pipeline) {
  return total(*this, field, pipeline, [field](QVariant &value, const QVariant &fv) {
    // With no field, every record adds 1; with a field, only records where it is not NULL are
    // counted.
    if (field.isEmpty() || !isNullValue(fv)) value = addValues(value, QVariant(1));
  }).initial(0);
}

Variable &Band::minimum(const QString &field, Pipeline *pipeline) {
  return total(*this, field, pipeline, [](QVariant &value, const QVariant &fv) {
    if (isNullValue(fv)) return;
    // No initial value is set, so the first non-NULL field value is taken as it is. Values that do
    // not compare as less leave the minimum unchanged.
    if (isNullValue(value) || QVariant::compare(fv, value) == QPartialOrdering::Less) value = fv;
  });
}

Variable &Band::maximum(const QString &field, Pipeline *pipeline) {
  return total(*this, field, pipeline, [](QVariant &value, const QVariant &fv) {
    if (isNullValue(fv)) return;
    if (isNullValue(value) || QVariant::compare(fv, value) == QPartialOrdering::Greater) value = fv;
  });
}

CheckBox &Band::checkBox(const QString &field, Pipeline *pipeline) { return add<CheckBox>(field).from(pipeline); }

Image &Band::image(const QImage &picture) { return add<Image>().picture(picture); }

Image &Band::dbImage(const QString &field, Pipeline *pipeline) { return add<Image>().field(field).from(pipeline); }

Shape &Band::shape(ShapeKind kind) { return add<Shape>(kind); }

Shape &Band::hLine(double left, double top, double width, double penMm) {
  // The height is 0 because a horizontal line runs along the item's top edge; vLine likewise uses
  // width 0 and its left edge.
  return add<Shape>(ShapeKind::HLine).at(left, top, width, 0).pen(Qt::black, penMm);
}

Shape &Band::vLine(double left, double top, double height, double penMm) {
  return add<Shape>(ShapeKind::VLine).at(left, top, 0, height).pen(Qt::black, penMm);
}

Barcode &Band::barcode(const QString &field, Pipeline *pipeline) { return add<Barcode>(field).from(pipeline); }

SubReport &Band::subReport(Pipeline *pipeline) {
  SubReport &s = add<SubReport>();
  s.section().setPipeline(pipeline);
  return s;
}

Item *Band::findItem(const QString &name) const {
  for (const auto &item : items_) {
    if (item->name() == name) return item.get();
    // An item's own name is checked before the contents of a sub-report it holds, giving a
    // depth-first search in item order.
    if (auto *sub = dynamic_cast<SubReport *>(item.get())) {
      if (Item *found = sub->section().findItem(name)) return found;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- Group

Group::Group(Section *section, QString field, Pipeline *pipeline)
    : section_(section),
      field_(std::move(field)),
      pipeline_(pipeline),
      header_(std::make_unique<Band>(BandKind::GroupHeader, section)),
      footer_(std::make_unique<Band>(BandKind::GroupFooter, section)) {}

Group::Group(Section *section, std::function<QVariant()> breakValue)
    : section_(section),
      compute_(std::move(breakValue)),
      header_(std::make_unique<Band>(BandKind::GroupHeader, section)),
      footer_(std::make_unique<Band>(BandKind::GroupFooter, section)) {}

Group::~Group() = default;

Group &Group::setKeepTogether(bool k) {
  keepTogether_ = k;
  return *this;
}
Group &Group::setNewPage(bool n) {
  newPage_ = n;
  return *this;
}
Group &Group::setResetPageNumber(bool r) {
  resetPageNumber_ = r;
  return *this;
}
Group &Group::setReprintHeader(bool r) {
  reprintHeader_ = r;
  return *this;
}

QVariant Group::breakValue() const {
  // A computed break value takes precedence over the field. Otherwise the group's own pipeline is
  // used, falling back to the section's.
  if (compute_) return compute_();
  Pipeline *p = pipeline_ ? pipeline_ : section_->pipeline();
  if (!p) throw ReportError(QStringLiteral("Group on %1: no data pipeline").arg(field_));
  return p->value(field_);
}

// ---------------------------------------------------------------- Section

Section::Section(Report *report)
    : report_(report),
      title_(std::make_unique<Band>(BandKind::Title, this)),
      detail_(std::make_unique<Band>(BandKind::Detail, this)),
      summary_(std::make_unique<Band>(BandKind::Summary, this)) {}

Section::~Section() = default;

Group &Section::addGroup(const QString &field, Pipeline *pipeline) {
  groups_.push_back(std::make_unique<Group>(this, field, pipeline));
  return *groups_.back();
}

Group &Section::addGroup(std::function<QVariant()> breakValue) {
  groups_.push_back(std::make_unique<Group>(this, std::move(breakValue)));
  return *groups_.back();
}

std::vector<Band *> Section::bands() {
  std::vector<Band *> out{title_.get()};
  for (auto &g : groups_) out.push_back(&g->header());
  out.push_back(detail_.get());
  // Footers are added in reverse so the innermost group closes first. With groups A then B, the
  // order is title, A header, B header, detail, B footer, A footer, summary.
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) out.push_back(&(*it)->footer());
  out.push_back(summary_.get());
  return out;
}

Item *Section::findItem(const QString &name) {
  for (Band *b : bands()) {
    if (Item *i = b->findItem(name)) return i;
  }
  return nullptr;
}

}  // namespace hv::report
