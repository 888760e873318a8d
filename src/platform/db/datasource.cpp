#include "platform/db/datasource.h"

#include "platform/db/field.h"

namespace hv::db {

DataSource::DataSource(QObject *owner) : QObject(owner) {}

DataSource::~DataSource() { unlink(); }

void DataSource::unlink() {
  for (const auto &c : links_) disconnect(c);
  links_.clear();
}

void DataSource::setDataSet(DataSet *ds) {
  if (ds_ == ds) return;
  unlink();
  ds_ = ds;
  if (ds) {
    auto changed = [this] {
      if (enabled_) emit dataChanged();
    };
    links_ << connect(ds, &DataSet::currentChanged, this, changed);
    links_ << connect(ds, &DataSet::closed, this, [this] {
      if (enabled_) emit dataClosed();
    });
    links_ << connect(ds, &QObject::destroyed, this, [this] {
      unlink();
      emit dataSetChanged();
    });
  }
  emit dataSetChanged();
}

void DataSource::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on && ds_) emit dataChanged();
}

namespace {
const char *const kLinkProperty = "hvMasterDetailLink";
// Every link alive (the main thread's): a master finds its details here.
QList<MasterDetailLink *> &allLinks() {
  static QList<MasterDetailLink *> links;
  return links;
}
}  // namespace

MasterDetailLink::MasterDetailLink(DataSet *detail) : QObject(detail), detail_(detail) {
  detail->setProperty(kLinkProperty, QVariant::fromValue(static_cast<QObject *>(this)));
  allLinks().append(this);
}

MasterDetailLink::~MasterDetailLink() {
  allLinks().removeOne(this);
  for (const auto &c : links_) disconnect(c);
}

QList<DataSet *> MasterDetailLink::detailsOf(const DataSet *master) {
  QList<DataSet *> details;
  if (!master) return details;
  for (const MasterDetailLink *l : allLinks())
    if (l->detail_ && l->source_ && l->source_->enabled() && l->source_->dataSet() == master) details << l->detail_;
  return details;
}

MasterDetailLink *MasterDetailLink::of(const DataSet *detail) {
  if (!detail) return nullptr;
  return qobject_cast<MasterDetailLink *>(detail->property(kLinkProperty).value<QObject *>());
}

void MasterDetailLink::setMasterFields(const QString &fields) {
  fields_.clear();
  for (const QString &f : fields.split(u';', Qt::SkipEmptyParts))
    if (!f.trimmed().isEmpty()) fields_ << f.trimmed();
}

void MasterDetailLink::setMasterSource(DataSource *source) {
  if (source_ == source) return;
  for (const auto &c : links_) disconnect(c);
  links_.clear();
  source_ = source;
  if (source) {
    links_ << connect(source, &DataSource::dataChanged, this, &MasterDetailLink::masterChanged);
    links_ << connect(source, &DataSource::dataClosed, this, [this] {
      if (detail_) detail_->close();
    });
  }
}

void MasterDetailLink::applyMasterValues() {
  if (!detail_) return;
  DataSet *master = source_ ? source_->dataSet() : nullptr;
  const bool hasRow = master && master->active() && !master->isEmpty();
  for (const QString &f : fields_) {
    Param *p = detail_->findParam(f);
    if (!p) continue;
    p->value = hasRow ? master->fieldByName(f).value() : QVariant();
  }
}

void MasterDetailLink::masterChanged() {
  if (!detail_ || !detail_->active()) return;
  DataSet *master = source_ ? source_->dataSet() : nullptr;
  if (!master || !master->active()) {
    detail_->close();
    return;
  }
  detail_->close();
  applyMasterValues();
  detail_->open();
}

}  // namespace hv::db
