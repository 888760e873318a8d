#pragma once
// Data pipelines: what a report reads its records from. A pipeline has a
// cursor (first / next / eof), values by field name, a record count and
// bookmarks; the engine moves the cursor while it prints and puts it back
// afterwards. A pipeline prints all its records or only the current one,
// and may be the detail of a master pipeline: it then prints only the
// records whose link fields equal the master's current values.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace hv::report {

enum class Range { AllRecords, CurrentRecord };

struct FieldLink {
  QString detailField;
  QString masterField;
};

class Pipeline {
 public:
  explicit Pipeline(QString name = {});
  virtual ~Pipeline();
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;

  const QString &name() const { return name_; }
  void setName(const QString &n) { name_ = n; }

  // Cursor. A pipeline that is not active (a closed dataset) has no
  // records.
  virtual bool active() const { return true; }
  virtual void first() = 0;
  virtual void next() = 0;
  virtual bool eof() const = 0;
  virtual int recordCount() const = 0;
  // Position of the current record (-1 when there is none) and back.
  virtual int bookmark() const = 0;
  virtual void gotoBookmark(int bookmark) = 0;
  // True when there is a current record to print.
  bool hasCurrentRecord() const { return active() && recordCount() > 0 && bookmark() >= 0; }

  // Values of the current record. value() raises ReportError (or the data
  // layer's error) for a field the pipeline does not have.
  virtual QStringList fieldNames() const = 0;
  virtual bool hasField(const QString &field) const;
  virtual QVariant value(const QString &field) const = 0;
  // The value as the data source itself shows it (its own display format);
  // by default the value's default text.
  virtual QString displayText(const QString &field) const;

  Range range() const { return range_; }
  void setRange(Range r) { range_ = r; }

  // Master-detail link, detail field = master field for each pair.
  void setMaster(Pipeline *master, const QVector<FieldLink> &links);
  void setMaster(Pipeline *master, const QString &detailField, const QString &masterField);
  void clearMaster() { setMaster(nullptr, {}); }
  Pipeline *master() const { return master_; }
  const QVector<FieldLink> &links() const { return links_; }
  // True when the current record belongs to the master's current record
  // (always true without a master).
  bool matchesMaster() const;

 private:
  QString name_;
  Range range_ = Range::AllRecords;
  Pipeline *master_ = nullptr;
  QVector<FieldLink> links_;
};

// Records held in memory: for layouts fed by computed rows, and for tests.
class MemoryPipeline : public Pipeline {
 public:
  MemoryPipeline(QString name, QStringList fields);

  void setFields(const QStringList &fields);
  // A row gives the values in field order; missing values are NULL.
  void addRow(const QVariantList &values);
  void setRows(const QVector<QVariantList> &rows);
  void clear();
  void setCurrentRow(int row);
  int currentRow() const { return cur_; }

  void first() override;
  void next() override;
  bool eof() const override { return eof_; }
  int recordCount() const override { return int(rows_.size()); }
  int bookmark() const override { return rows_.isEmpty() ? -1 : cur_; }
  void gotoBookmark(int bookmark) override;
  QStringList fieldNames() const override { return fields_; }
  QVariant value(const QString &field) const override;

 private:
  int fieldIndex(const QString &field) const;

  QStringList fields_;
  QVector<QVariantList> rows_;
  int cur_ = 0;
  bool eof_ = true;
};

}  // namespace hv::report
