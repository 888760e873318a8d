#pragma once
// The dataset: a query whose rows are fetched into memory, with a current
// record, fields, parameters (":name"), text macros ("&name"), the
// browse / edit / insert states and generated INSERT, UPDATE and DELETE
// statements for the first table of the FROM clause.
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QHash>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

namespace hv::db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct Macro {
  QString name;
  QString value;  // text put in place of "&name"
  bool operator==(const Macro &) const = default;
};

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// A control bound to a dataset that may hold typed text its field has not
// taken yet (a date typed into a picker, which takes it when it is left).
class PendingInput {
 public:
  virtual ~PendingInput() = default;
  // Takes the typed text into the field (true, also when there is none),
  // or refuses it with the control's own message (false).
  virtual bool handOverPendingInput() = 0;
};

class DataSet : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(DataSet &)>;

  explicit DataSet(QObject *owner = nullptr);
  ~DataSet() override;

  QString name() const { return objectName(); }
  Connection *connection() const { return connection_; }
  void setConnection(Connection *c);

  // SQL as a list of lines (the line structure is kept).
  const QStringList &sql() const { return sql_; }
  void setSql(const QStringList &lines);
  void setSqlText(const QString &text);
  QString sqlText() const { return sql_.join(u'\n'); }
  // The statement as sent: macros replaced.
  QString finalSql() const;

  QVector<Param> &params() {
    takeParams();
    return params_;
  }
  Param &paramByName(const QString &name);   // DbError when there is none
  Param *findParam(const QString &name);
  Macro &macroByName(const QString &name);   // created on first use
  const QVector<Macro> &macros() const { return macros_; }

  // Filtering: while `filtered` is on and the filter expression is not
  // empty, the dataset keeps only the fetched rows the expression lets
  // through (see datasetfilter.h for its form). Changing either on an open
  // dataset fetches the rows again.
  QString filter() const { return filter_; }
  void setFilter(const QString &expression);
  bool filtered() const { return filtered_; }
  void setFiltered(bool on);

  // Read-only by design (setReadOnly), or held view-only by an editor.
  bool readOnly() const { return readOnly_ || !viewOnlyReasons_.isEmpty(); }
  void setReadOnly(bool r) { readOnly_ = r; }
  // An editor opened without the right to change what it shows (view
  // mode, a released booking, the officer's access level, a refused lock)
  // holds its datasets view-only while it is open: edit, insert, post and
  // delete raise a DbError naming the reason, and the data-aware controls
  // show the values without taking input. Holds nest; the last one to end
  // gives the dataset back. A pending edit is left for its owner to cancel.
  class ViewOnlyHold {
   public:
    ViewOnlyHold(DataSet &ds, const QString &reason);
    ~ViewOnlyHold();
    ViewOnlyHold(const ViewOnlyHold &) = delete;
    ViewOnlyHold &operator=(const ViewOnlyHold &) = delete;

   private:
    QPointer<DataSet> ds_;
    QString reason_;
  };
  bool viewOnly() const { return !viewOnlyReasons_.isEmpty(); }

  // Declared fields (before open): fix type, size and display by name.
  // A declared calculated field (FieldDef::calculated) is added after the
  // statement's columns; onCalcFields sets its value for each record.
  void addFieldDef(const FieldDef &def);
  void clearFieldDefs() { fieldDefs_.clear(); }

  // Opening and closing.
  void open();
  // Closing, refreshing, re-sorting, re-filtering or re-opening a dataset
  // whose record is being edited or inserted would drop the officer's
  // values (or post them unseen): every such call raises
  // DbPendingEditError instead and keeps the edit. The caller saves the
  // record through its window's save (with its audit row) or cancels it
  // first.
  void close();
  // Re-runs the query; the current row stays current while it is there (by
  // its key), else the position is kept by row number.
  void refresh();
  // True while a record is being edited or inserted.
  bool pendingEdit() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
  // Raises DbPendingEditError, naming this dataset and `call`, while a
  // record is being edited or inserted; the routines that close and
  // re-open datasets call it before they change anything. The detail
  // datasets that follow this one (MasterDetailLink) would be closed and
  // reopened too: each detail with a pending record first meets its own
  // row-change decision (onBeforeRowChange); one without a decision, or
  // still pending after it, refuses the call the same way.
  void refuseOverPendingEdit(const QString &call);
  bool active() const { return state_ != DataSetState::Inactive; }
  void setActive(bool a) { a ? open() : close(); }
  DataSetState state() const { return state_; }

  // While disabled, the controls that show the dataset (grids, editors,
  // data sources) hear nothing of it; enabling them again (as often as
  // they were disabled) tells them the rows, the current row and the state
  // at once. The dataset's own event handlers run as always.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return controlsDisabled_ > 0; }

  // Navigation. Moving to another row while a record is being edited or
  // inserted never posts it unseen: the dataset's row-change decision
  // (onBeforeRowChange) runs first and saves the record through its
  // window's save (with its audit row), or cancels it, or raises
  // (hv::sys::Abort after telling the officer) to keep the row; without a
  // decision, or with the record still pending after it, the move raises
  // DbPendingEditError and changes nothing. A caller that means to post on
  // the way posts first. A move to the row already current is no move.
  // The detail datasets that follow this one meet the same before the
  // master moves (see refuseOverPendingEdit).
  int recordCount() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  int recNo() const { return cur_; }  // 0-based row, -1 when empty
  void setRecNo(int row);
  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // Moves to the first row whose fields (names separated by ";") equal the
  // values (one value, or a QVariantList); true when found.
  bool locate(const QString &fieldNames, const QVariant &values, int options = 0);

  // Fields.
  const std::vector<std::unique_ptr<Field>> &fields() const { return fields_; }
  int fieldCount() const { return int(fields_.size()); }
  Field *findField(const QString &name) const;
  Field &fieldByName(const QString &name) const;  // DbError "Field 'X' not found"
  // The most characters or bytes the column of field `index` holds, from
  // its declared type (0: no limit, or no column).
  int columnLimit(int index) const;
  Field &fieldAt(int i) const { return *fields_[size_t(i)]; }

  // Raw value of any row (for models and reports), in the field's type.
  QVariant valueAt(int row, int field) const;

  // While it lives, the fields read `row` in place of the current record,
  // without moving it and without events: views format any row through
  // the fields' display settings and text handlers this way. Writing
  // still goes to the current record.
  class DisplayRow {
   public:
    DisplayRow(DataSet &ds, int row) : ds_(ds), previous_(ds.displayRow_) { ds.displayRow_ = row; }
    ~DisplayRow() { ds_.displayRow_ = previous_; }
    DisplayRow(const DisplayRow &) = delete;
    DisplayRow &operator=(const DisplayRow &) = delete;

   private:
    DataSet &ds_;
    int previous_;
  };

  // Editing.
  void edit();
  void insert();
  void append();
  void post();
  void cancel();
  void deleteRecord();
  bool modified() const;
  // The controls bound to the dataset register here. Before the dataset
  // posts (post() and everything built on it), each one holding typed
  // text hands it over to its field; a text a control refused (the
  // officer was told) stops the post with hv::sys::EAbort, the record
  // still pending. Reading fields never asks them: a painted grid shows
  // what the record holds.
  void addPendingInput(PendingInput *input);
  void removePendingInput(PendingInput *input);
  void takePendingInput();
  void checkBrowseMode();  // posts a pending edit or insert
  // The current stored row's columns as a statement of this program has
  // just written them by itself (under the row's lock): the row shows
  // them without being read again. A record being edited keeps the
  // officer's pending changes of the other fields, and its post writes
  // only those. DbError on a new record not yet stored.
  void takeStoredValues(const QVector<QPair<QString, QVariant>> &values);

  // The table generated statements write to (first table of the FROM
  // clause), and the columns that identify a row of it.
  QString updatingTable() const { return updatingTable_; }
  QString updatingAlias() const { return updatingAlias_; }
  QStringList keyColumns() const { return keyColumns_; }

  // Events, as the suite's data modules use them.
  Handler beforeOpen, afterOpen, beforeClose, afterClose, beforeEdit, afterEdit, beforeInsert, afterInsert,
      beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete, afterScroll, onNewRecord;
  // Calculated fields: runs once per record, with the fields reading that
  // record, whenever its values are read or change: every row when the
  // dataset opens or refreshes, the new row on insert, the current row
  // when one of its fields changes in edit or insert state, after post and
  // cancel. The handler sets only calculated fields (they start null each
  // time); the state is the dataset's own (Edit or Insert while a pending
  // row is calculated). Calculated values are never written to the table.
  Handler onCalcFields;
  // The row-change decision (see Navigation): runs before the dataset, or
  // the master it follows, moves away from a record being edited or
  // inserted.
  Handler onBeforeRowChange;
  // The calculated fields of every row again (after a value they depend on
  // changed outside the dataset, e.g. the date).
  void recalculate();

  // Used by fields.
  QVariant currentValue(int field) const;
  void setCurrentValue(int field, const QVariant &v);

 signals:
  void opened();
  void closed();
  void rowsReset();           // the whole row set changed (open, refresh)
  void rowChanged(int row);   // one row's values changed (post, cancel)
  void rowInserted(int row);
  void rowRemoved(int row);
  void currentChanged(int row);
  void stateChanged();

 protected:
  // The steps behind the public operations; derived datasets add record
  // locks around them.
  virtual void internalOpen();
  // Runs the statement (stored procedures run their call instead).
  virtual ResultSet fetch();
  virtual void internalClose();
  virtual void internalEdit();
  virtual void internalDelete();
  virtual void internalPost();
  virtual void internalCancel();
  virtual void internalInsert();
  // The field of the first key column, when the dataset has one.
  Field *keyField() const;
  // Re-reads the current row from the server (before an edit);
  // RowNotChangedError when another user deleted it meanwhile.
  void refreshCurrentRecord();
  // Whether the current row as stored now differs from the row as read
  // (its edit's original values); RowNotChangedError when it is gone.
  bool currentRecordChangedMeanwhile();
  void setState(DataSetState s);

  bool refreshBeforeEdit_ = true;

 private:
  // The current row as stored (refreshCurrentRecord).
  QVector<QVariant> readCurrentRecord();
  // The row of key `keyValue` as the dataset's statement gives it.
  QVector<QVariant> readRecordByKey(const QVariant &keyValue);
  void rebuildParams();
  // The parameters of the statement last set are read from its text when
  // first wanted (a data module sets many statements it may never run);
  // the values of those of the same name carry over as if read at once.
  void takeParams() const;
  void buildFields(const QVector<ResultColumn> &cols);
  void analyseUpdateTarget();
  void analyseStatement(const QString &text);
  void scrolled();
  // What a call that leaves the current row does with this dataset's own
  // pending record: refuses it (close, refresh), lets its row-change
  // decision run first (a move), or leaves it to the call (a delete).
  enum class OwnPending { Refuse, Decide, Ignore };
  // The pending records of this dataset and of the details that follow it
  // decided, or `call` refused before anything changed.
  void decideBeforeLeavingRow(const QString &call, OwnPending own);
  void throwPendingEdit(const QString &call) const;
  // Moves to `row` after the pending records were decided.
  void moveTo(int row, const QString &call);
  void ensureKeyColumns();
  void beginInsert(bool atEnd);
  ParamValues boundParams() const;

  QPointer<Connection> connection_;
  QStringList sql_;
  mutable QVector<Param> params_;
  mutable QString paramsPendingSql_;
  mutable bool paramsPending_ = false;
  QVector<Macro> macros_;
  QVector<FieldDef> fieldDefs_;
  bool readOnly_ = false;
  QStringList viewOnlyReasons_;  // one per ViewOnlyHold
  void checkWritable() const;
  QString filter_;
  bool filtered_ = false;
  void applyFilter();
  bool hasCalcFields() const;
  void calculateRow(int row);
  int calcRow_ = -1;  // the row onCalcFields is calculating
  bool calcFields_ = false;
  DataSetState state_ = DataSetState::Inactive;
  std::vector<std::unique_ptr<Field>> fields_;
  // The fetched rows as the backend gave them; a posted row keeps the
  // stored form of the columns its post did not write.
  std::vector<QVector<QVariant>> rows_;
  QVector<QVariant> buffer_;             // edit / insert buffer
  QVector<bool> changed_;
  std::vector<PendingInput *> pendingInputs_;
  bool takingInput_ = false;
  int cur_ = -1;
  int displayRow_ = -1;  // see DisplayRow
  int controlsDisabled_ = 0;
  bool signalsWereBlocked_ = false;
  bool eof_ = true, bof_ = true;
  int insertedRow_ = -1;
  // Rows this dataset inserted and has not read since, by key: only the
  // columns it wrote are known as stored (the others may hold the
  // table's defaults), so only those are what a later write rests on.
  QHash<QString, QVector<bool>> writtenUnread_;
  const QVector<bool> *writtenUnread(int row) const;
  QString updatingTable_, updatingAlias_;
  QStringList keyColumns_;
  QString analysedSql_;
  QStringList analysedColumns_, analysedOrigins_;
  // The last text finalSql() made, and what it was made from.
  mutable QStringList finalFromSql_;
  mutable QVector<Macro> finalFromMacros_;
  mutable QString final_;
  mutable bool finalValid_ = false;
};

}  // namespace hv::db
