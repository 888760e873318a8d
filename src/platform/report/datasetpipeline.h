#pragma once
// A pipeline over a dataset of the data platform. The report moves the
// dataset's own cursor, so text handlers that read the dataset's fields see
// the record being printed; the position is restored when printing ends.
// The dataset may be changed at any time (setDataSet).
#include <QPointer>

#include "platform/db/dataset.h"
#include "platform/report/pipeline.h"

namespace hv::report {

class DataSetPipeline : public Pipeline {
 public:
  explicit DataSetPipeline(QString name = {}, hv::db::DataSet *dataSet = nullptr);

  hv::db::DataSet *dataSet() const { return ds_; }
  void setDataSet(hv::db::DataSet *dataSet) { ds_ = dataSet; }

  bool active() const override;
  void first() override;
  void next() override;
  bool eof() const override;
  int recordCount() const override;
  int bookmark() const override;
  void gotoBookmark(int bookmark) override;
  QStringList fieldNames() const override;
  bool hasField(const QString &field) const override;
  QVariant value(const QString &field) const override;
  // The field's display text (its display format and text handler).
  QString displayText(const QString &field) const override;

 private:
  hv::db::Field &field(const QString &name) const;

  QPointer<hv::db::DataSet> ds_;
};

}  // namespace hv::report
