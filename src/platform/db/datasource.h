#pragma once
// A data source: the link between a dataset and what follows it (grids,
// report pipelines, detail datasets). A data module hands its data sources
// out so that a screen can tell which dataset it is showing.
//
// A detail dataset can follow the current row of a master data source
// (MasterDetailLink): each time the master moves to another row or is
// reopened, the detail is reopened with its parameters named like the
// master fields set from the master's current row. The master refuses to
// move, close or re-read its rows while a detail holds a pending record
// that its own row-change decision does not save or cancel first
// (DataSet::refuseOverPendingEdit), so that the detail's record is never
// dropped halfway through the master's move.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "platform/db/dataset.h"

namespace hv::db {

class DataSource : public QObject {
  Q_OBJECT
 public:
  explicit DataSource(QObject *owner = nullptr);
  ~DataSource() override;

  DataSet *dataSet() const { return ds_; }
  void setDataSet(DataSet *ds);
  // A disabled source passes nothing on to the ones that follow it.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

 signals:
  void dataSetChanged();
  // The dataset moved to another row, or its rows were reloaded (open,
  // refresh); not sent while disabled.
  void dataChanged();
  // The dataset was closed.
  void dataClosed();

 private:
  void unlink();
  QPointer<DataSet> ds_;
  bool enabled_ = true;
  QList<QMetaObject::Connection> links_;
};

class MasterDetailLink : public QObject {
  Q_OBJECT
 public:
  // Owned by (and lives with) the detail dataset.
  explicit MasterDetailLink(DataSet *detail);
  ~MasterDetailLink() override;

  DataSet *detail() const { return detail_; }
  // Master field names separated by ";" (each also names the detail's
  // parameter that takes its value).
  QString masterFields() const { return fields_.join(u';'); }
  void setMasterFields(const QString &fields);
  DataSource *masterSource() const { return source_; }
  void setMasterSource(DataSource *source);

  // Reopens an open detail for the master's current row (null parameters
  // when the master has no row); leaves a closed detail closed.
  void masterChanged();
  // Sets the detail's parameters from the master's current row (null when
  // the master has no row).
  void applyMasterValues();

  // The link of a dataset, if it has one.
  static MasterDetailLink *of(const DataSet *detail);
  // The datasets that follow `master` through an enabled data source.
  static QList<DataSet *> detailsOf(const DataSet *master);

 private:
  QPointer<DataSet> detail_;
  QPointer<DataSource> source_;
  QStringList fields_;
  QList<QMetaObject::Connection> links_;
};

}  // namespace hv::db
