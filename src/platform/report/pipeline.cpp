#include "platform/report/pipeline.h"

#include "platform/report/format.h"
#include "platform/report/reporterror.h"

namespace hv::report {

Pipeline::Pipeline(QString name) : name_(std::move(name)) {}
Pipeline::~Pipeline() = default;

bool Pipeline::hasField(const QString &field) const {
  return fieldNames().contains(field, Qt::CaseInsensitive);
}

QString Pipeline::displayText(const QString &field) const { return formatValue(value(field)); }

void Pipeline::setMaster(Pipeline *master, const QVector<FieldLink> &links) {
  for (Pipeline *p = master; p; p = p->master_) {
    if (p == this) throw ReportError(QStringLiteral("%1: a pipeline cannot be its own master").arg(name_));
  }
  master_ = master;
  links_ = master ? links : QVector<FieldLink>();
}

void Pipeline::setMaster(Pipeline *master, const QString &detailField, const QString &masterField) {
  setMaster(master, QVector<FieldLink>{{detailField, masterField}});
}

bool Pipeline::matchesMaster() const {
  if (!master_) return true;
  if (!master_->hasCurrentRecord()) return false;
  for (const FieldLink &l : links_) {
    if (!sameValue(value(l.detailField), master_->value(l.masterField))) return false;
  }
  return true;
}

MemoryPipeline::MemoryPipeline(QString name, QStringList fields) : Pipeline(std::move(name)), fields_(std::move(fields)) {}

void MemoryPipeline::setFields(const QStringList &fields) {
  fields_ = fields;
  clear();
}

void MemoryPipeline::addRow(const QVariantList &values) {
  QVariantList row = values;
  while (row.size() < fields_.size()) row << QVariant();
  rows_ << row;
  if (rows_.size() == 1) {
    cur_ = 0;
    eof_ = false;
  }
}

void MemoryPipeline::setRows(const QVector<QVariantList> &rows) {
  clear();
  for (const QVariantList &r : rows) addRow(r);
}

void MemoryPipeline::clear() {
  rows_.clear();
  cur_ = 0;
  eof_ = true;
}

void MemoryPipeline::setCurrentRow(int row) { gotoBookmark(row); }

void MemoryPipeline::first() {
  cur_ = 0;
  eof_ = rows_.isEmpty();
}

void MemoryPipeline::next() {
  if (rows_.isEmpty() || cur_ >= rows_.size() - 1) {
    eof_ = true;
    return;
  }
  ++cur_;
  eof_ = false;
}

void MemoryPipeline::gotoBookmark(int bookmark) {
  if (rows_.isEmpty()) return;
  cur_ = qBound(0, bookmark, int(rows_.size()) - 1);
  eof_ = false;
}

int MemoryPipeline::fieldIndex(const QString &field) const {
  for (int i = 0; i < fields_.size(); ++i) {
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QVariant MemoryPipeline::value(const QString &field) const {
  const int i = fieldIndex(field);
  if (i < 0) throw ReportError(QStringLiteral("%1: Field '%2' not found").arg(name(), field));
  if (rows_.isEmpty()) return {};
  return rows_[cur_].value(i);
}

}  // namespace hv::report
