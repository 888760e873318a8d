#include "platform/report/datasetpipeline.h"

#include "platform/report/reporterror.h"

namespace hv::report {

DataSetPipeline::DataSetPipeline(QString name, hv::db::DataSet *dataSet) : Pipeline(std::move(name)), ds_(dataSet) {}

bool DataSetPipeline::active() const { return ds_ && ds_->active(); }

void DataSetPipeline::first() {
  if (active()) ds_->first();
}

void DataSetPipeline::next() {
  if (active()) ds_->next();
}

bool DataSetPipeline::eof() const { return !active() || ds_->isEmpty() || ds_->eof(); }

int DataSetPipeline::recordCount() const { return active() ? ds_->recordCount() : 0; }

int DataSetPipeline::bookmark() const { return active() ? ds_->recNo() : -1; }

void DataSetPipeline::gotoBookmark(int bookmark) {
  if (active() && bookmark >= 0 && bookmark != ds_->recNo()) ds_->setRecNo(bookmark);
}

QStringList DataSetPipeline::fieldNames() const {
  QStringList names;
  if (!ds_) return names;
  for (const auto &f : ds_->fields()) names << f->fieldName();
  return names;
}

bool DataSetPipeline::hasField(const QString &field) const { return ds_ && ds_->findField(field); }

hv::db::Field &DataSetPipeline::field(const QString &name) const {
  if (!ds_) throw ReportError(QStringLiteral("%1: the pipeline has no dataset").arg(this->name()));
  return ds_->fieldByName(name);
}

QVariant DataSetPipeline::value(const QString &name) const {
  hv::db::Field &f = field(name);
  if (!active() || ds_->isEmpty()) return {};
  return f.value();
}

QString DataSetPipeline::displayText(const QString &name) const {
  hv::db::Field &f = field(name);
  if (!active() || ds_->isEmpty()) return {};
  return f.displayText();
}

}  // namespace hv::report
