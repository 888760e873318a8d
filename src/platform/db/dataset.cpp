#include "platform/db/dataset.h"

#include <utility>

#include "platform/db/copiedvalue.h"

#include <QHash>
#include <algorithm>

#include "platform/db/datasetfilter.h"

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/dberror.h"
#include "platform/db/editsbegun.h"
#include "platform/db/heldchange.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqltokens.h"
#include "platform/db/writehold.h"
#include "platform/sys/abort.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace hv::db {

namespace {

FieldType typeFromDecl(const QString &declType, int *size) {
  const QString d = declType.toLower();
  *size = 0;
  const int open = d.indexOf(u'(');
  if (open > 0) *size = d.mid(open + 1, d.indexOf(u')') - open - 1).section(u',', 0, 0).trimmed().toInt();
  if (d.isEmpty()) return FieldType::Unknown;
  if (d.startsWith(QLatin1String("bit"))) return FieldType::Boolean;
  if (d.startsWith(QLatin1String("bigint"))) return FieldType::LargeInt;
  if (d.contains(QLatin1String("int"))) return FieldType::Integer;
  if (d.contains(QLatin1String("date")) || d.startsWith(QLatin1String("time"))) return FieldType::DateTime;
  if (d.startsWith(QLatin1String("float")) || d.startsWith(QLatin1String("real")) || d.startsWith(QLatin1String("decimal")) ||
      d.startsWith(QLatin1String("numeric")) || d.contains(QLatin1String("money")) || d.startsWith(QLatin1String("double")))
    return FieldType::Float;
  if (d.startsWith(QLatin1String("image")) || d.contains(QLatin1String("binary")) || d.startsWith(QLatin1String("blob")))
    return FieldType::Blob;
  if (d == QLatin1String("text") || d == QLatin1String("ntext") || d.contains(QLatin1String("max")) ||
      d.startsWith(QLatin1String("memo")))
    return FieldType::Memo;
  if (d.contains(QLatin1String("char")) || d.startsWith(QLatin1String("uniqueidentifier"))) return FieldType::String;
  return FieldType::Unknown;
}

// The most characters or bytes a column of this declared type holds, 0 for
// no limit ("varchar(max)", "text", "image") or a type without a length.
int declaredLimit(const QString &declType) {
  int size = 0;
  const FieldType type = typeFromDecl(declType, &size);
  if (type != FieldType::String && type != FieldType::Blob) return 0;
  return size > 0 ? size : 0;
}

// The dataset property that keeps, per field, the most characters (text)
// or bytes (binary) its column's declared type holds (0: no limit).
constexpr const char *kColumnLimits = "hvColumnLimits";

// Refuses a text or binary value longer than its column holds, naming the
// field, as SQL Server refuses the statement; blanks beyond the size are
// cut, as the server cuts them.
template <class Fields>
void checkColumnSizes(const Fields &fields, const QList<int> &limits, const QVector<bool> &changed, QVector<QVariant> &buffer) {
  for (const auto &f : fields) {
    const int i = f->index();
    if (i >= limits.size() || i >= changed.size() || i >= buffer.size()) continue;
    const int limit = limits[i];
    if (limit <= 0 || f->originColumn().isEmpty() || !changed[i]) continue;
    const QVariant &v = buffer[i];
    if (!v.isValid() || v.isNull()) continue;
    if (v.typeId() == QMetaType::QByteArray) {
      const qsizetype n = v.toByteArray().size();
      if (n > limit)
        throw DbError(QStringLiteral("The value of field \"%1\" is %2 bytes long; its column holds at most %3 bytes. "
                                     "Nothing was saved.")
                          .arg(f->fieldName())
                          .arg(n)
                          .arg(limit));
      continue;
    }
    const QString text = v.toString();
    if (text.size() <= limit) continue;
    if (QStringView(text).mid(limit).count(u' ') == text.size() - limit) {
      buffer[i] = text.left(limit);
      continue;
    }
    throw DbError(QStringLiteral("The value of field \"%1\" is %2 characters long; its column holds at most %3 "
                                 "characters. Nothing was saved.")
                      .arg(f->fieldName())
                      .arg(text.size())
                      .arg(limit));
  }
}

FieldType typeFromValue(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
      const qint64 i = v.toLongLong();
      return (i > INT32_MAX || i < INT32_MIN) ? FieldType::LargeInt : FieldType::Integer;
    }
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return looksLikeStorageDateTime(v.toString()) ? FieldType::DateTime : FieldType::String;
  }
}

// A packed value in a field's type, as Field::convert makes it from the
// plain value, made from the stored bytes or number directly in the common
// cases.
QVariant packedValue(const RowStore &store, int row, int column, FieldType type) {
  using Kind = RowStore::Kind;
  const Kind kind = store.kind(row, column);
  if (kind == Kind::Null) return {};
  switch (type) {
    case FieldType::String:
    case FieldType::Memo:
      if (kind == Kind::Text) return QVariant(QString::fromUtf8(store.bytes(row, column)));
      break;
    case FieldType::Integer:
      if (kind == Kind::Integer) {
        const qint64 v = store.integer(row, column);
        if (v >= INT32_MIN && v <= INT32_MAX) return QVariant(int(v));
      }
      break;
    case FieldType::LargeInt:
      if (kind == Kind::Integer) return QVariant(store.integer(row, column));
      break;
    case FieldType::Float:
      if (kind == Kind::Float) return QVariant(store.real(row, column));
      if (kind == Kind::Integer) return QVariant(double(store.integer(row, column)));
      break;
    case FieldType::Boolean:
      if (kind == Kind::Integer) return QVariant(store.integer(row, column) != 0);
      break;
    case FieldType::DateTime:
      if (kind == Kind::Text) {
        const QDateTime dt = fromStorageText(store.bytes(row, column));
        return dt.isValid() ? QVariant(dt) : QVariant();
      }
      break;
    case FieldType::Blob:
    case FieldType::Unknown: break;
  }
  return Field::convert(store.value(row, column), type);
}

// A fetched row's values as the backend gave them: a packed row's columns
// are read from its store; its calculated fields, like every value of a
// plain row, are in the vector by field index.
QVariant storedValue(const QVector<QVariant> &values, int field) {
  if (const PackedRow *p = packedRow(values); p && field < p->store->columnCount()) return p->store->value(p->row, field);
  return values.value(field);
}

QVariant typedValue(const QVector<QVariant> &values, int field, FieldType type) {
  if (const PackedRow *p = packedRow(values); p && field < p->store->columnCount())
    return packedValue(*p->store, p->row, field, type);
  if (field >= values.size()) return {};
  return Field::convert(values[field], type);
}

// Every value of a row as plain values (an edit's buffer).
QVector<QVariant> plainValues(const QVector<QVariant> &values, int fieldCount) {
  const PackedRow *p = packedRow(values);
  if (!p) return values;
  QVector<QVariant> plain(qMax(fieldCount, p->store->columnCount()));
  for (int i = 0; i < plain.size(); ++i) plain[i] = storedValue(values, i);
  return plain;
}

// Conditions that hold a generated UPDATE or DELETE to the row as read:
// each column (only the changed ones when `changed` is given) equal to its
// value as fetched, "IS NULL" for a null, bound as parameters. Key columns
// are there already; binary columns are left out.
template <class Fields>
void addAsReadConditions(const Fields &fields, const QVector<QVariant> &read, const QVector<bool> *changed,
                         const QStringList &keyColumns, Connection *connection, QStringList &where, ParamValues &pv) {
  const bool changedOnly = changed != nullptr;
  bool sqlServer = false;
  bool dialectKnown = false;
  for (const auto &f : fields) {
    const QString column = f->originColumn();
    if (column.isEmpty() || f->calculated()) continue;
    if (changedOnly && (f->index() >= changed->size() || !(*changed)[f->index()])) continue;
    bool key = false;
    for (const QString &k : keyColumns) key = key || k.compare(column, Qt::CaseInsensitive) == 0;
    if (key) continue;
    // Binary values: a picture is never what a decision rests on, and
    // sending it back with every write would cost more than it guards.
    const FieldType type = f->dataType();
    if (type == FieldType::Blob || type == FieldType::Unknown) continue;
    const QVariant v = storedValue(read, f->index());
    if (v.typeId() == QMetaType::QByteArray) continue;
    if (!v.isValid() || v.isNull()) {
      where << QStringLiteral("[%1] IS NULL").arg(column);
      continue;
    }
    if (!dialectKnown) {
      sqlServer = connection->dialect() == Dialect::SqlServer;
      dialectKnown = true;
    }
    const QString name = QStringLiteral("O%1").arg(f->index());
    // A long text (comments, narratives, statements) changed elsewhere
    // counts as any other change. SQL Server compares no text or ntext
    // column with "=": it is compared as a text of any length.
    if (type == FieldType::Memo) {
      where << QStringLiteral("CONVERT(nvarchar(max), [%1]) = :%2").arg(column, name);
      pv << qMakePair(name, v);
      continue;
    }
    // The embedded suite gives back the stored value itself, which equals
    // itself. SQL Server's values come through the driver: a date and
    // time in steps of 3.33 ms, a money or decimal as the nearest double;
    // they are held to the value read within what that passage may move.
    if (sqlServer && type == FieldType::DateTime &&
        (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)) {
      QVariant low, high;
      if (v.typeId() == QMetaType::QDateTime) {
        low = v.toDateTime().addMSecs(-3);
        high = v.toDateTime().addMSecs(3);
      } else {
        const QTime t = v.toTime();
        low = t.msecsSinceStartOfDay() >= 3 ? t.addMSecs(-3) : QTime(0, 0);
        high = t.msecsSinceStartOfDay() < 86'399'996 ? t.addMSecs(3) : QTime(23, 59, 59, 999);
      }
      where << QStringLiteral("[%1] >= :%2L AND [%1] <= :%2H").arg(column, name);
      pv << qMakePair(name + u'L', low) << qMakePair(name + u'H', high);
      continue;
    }
    if (sqlServer && type == FieldType::Float) {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (ok) {
        const double slack = qMax(qAbs(d) * 1e-12, 0.00005);
        where << QStringLiteral("[%1] >= :%2L AND [%1] <= :%2H").arg(column, name);
        pv << qMakePair(name + u'L', QVariant(d - slack)) << qMakePair(name + u'H', QVariant(d + slack));
        continue;
      }
    }
    if (sqlServer && type == FieldType::String && v.typeId() == QMetaType::QString) {
      // A char(n) value comes padded with blanks; SQL Server's "=" ignores
      // trailing blanks, and so does this comparison wherever it runs.
      QString text = v.toString();
      while (text.endsWith(u' ')) text.chop(1);
      where << QStringLiteral("RTRIM([%1]) = :%2").arg(column, name);
      pv << qMakePair(name, QVariant(text));
      continue;
    }
    where << QStringLiteral("[%1] = :%2").arg(column, name);
    pv << qMakePair(name, v);
  }
}

// Runs a generated UPDATE or DELETE of the row `read`: RowChangedError
// when the row is stored but no longer as read, RowNotChangedError when it
// is gone (or more than one row was reached).
template <class Fields>
void executeOnRowAsRead(Connection *connection, const QString &table, const QStringList &keyColumns,
                        const Fields &fields, const QVector<QVariant> &read, const QString &sql, const ParamValues &pv) {
  const int n = connection->execute(sql, pv);
  if (n == 1) return;
  if (n > 1)
    throw RowNotChangedError(
        QStringLiteral("The change was meant for one record but reached %1. It was not saved.").arg(n));
  // No row: deleted meanwhile, or changed since it was read.
  QStringList where;
  ParamValues keys;
  for (const QString &k : keyColumns)
    for (const auto &f : fields)
      if (f->originColumn().compare(k, Qt::CaseInsensitive) == 0) {
        where << QStringLiteral("[%1] = :K%2").arg(k).arg(f->index());
        keys << qMakePair(QStringLiteral("K%1").arg(f->index()), storedValue(read, f->index()));
      }
  const ResultSet rs = connection->select(
      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))), keys);
  const bool stored = !rs.rows.empty() && storedValue(rs.rows.front(), 0).toInt() > 0;
  if (stored) throw RowChangedError(rowChangedMessage());
  throw RowGoneError(rowGoneMessage());
}

bool isKeyword(const Token &t) {
  static const char *kw[] = {"LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "JOIN", "WHERE", "ON",
                             "ORDER", "GROUP", "HAVING", "UNION", "WITH", "AS"};
  if (t.kind != TokenKind::Word) return false;
  for (const char *k : kw)
    if (t.isWord(k)) return true;
  return false;
}

QVector<Token> significant(const QVector<Token> &t, int from, int to) {
  QVector<Token> out;
  for (int i = from; i < to && i < t.size(); ++i)
    if (!t[i].isTrivia()) out << t[i];
  return out;
}

// "a.b" in tokens: the last name of a dotted chain.
QString lastName(const QVector<Token> &chain) {
  for (int i = chain.size() - 1; i >= 0; --i)
    if (chain[i].kind == TokenKind::Word || chain[i].kind == TokenKind::QuotedName) return chain[i].name();
  return {};
}

}  // namespace

DataSet::DataSet(QObject *owner) : QObject(owner) {}

DataSet::~DataSet() = default;

void DataSet::throwPendingEdit(const QString &call) const {
  if (!pendingEdit()) return;
  throw DbPendingEditError(
      QStringLiteral("%1.%2: refused while a record is being %3; save it through the window's save or cancel it "
                     "first. The %4 is kept.")
          .arg(name().isEmpty() ? QStringLiteral("DataSet") : name(), call,
               state_ == DataSetState::Insert ? QStringLiteral("added") : QStringLiteral("edited"),
               state_ == DataSetState::Insert ? QStringLiteral("new record") : QStringLiteral("edit")));
}

void DataSet::refuseOverPendingEdit(const QString &call) { decideBeforeLeavingRow(call, OwnPending::Refuse); }

namespace {

// The open datasets that follow `master` and would be closed and reopened
// with it: its details, their details, and so on. A master whose controls
// are disabled tells its details nothing.
void collectFollowers(const DataSet *master, QList<DataSet *> &out) {
  if (master->controlsDisabled()) return;
  for (DataSet *d : MasterDetailLink::detailsOf(master)) {
    if (!d->active() || out.contains(d) || d == master) continue;
    out << d;
    collectFollowers(d, out);
  }
}

}  // namespace

void DataSet::decideBeforeLeavingRow(const QString &call, OwnPending own) {
  QList<DataSet *> details;
  collectFollowers(this, details);
  if (!pendingEdit() && details.isEmpty()) return;
  const auto detailCall = [&] {
    return QStringLiteral("close (its master's %1.%2)").arg(name().isEmpty() ? QStringLiteral("DataSet") : name(), call);
  };
  // What nothing decides is refused before any decision runs, so that a
  // refusal leaves every pending record as it was.
  if (own != OwnPending::Ignore && pendingEdit() && (own == OwnPending::Refuse || !onBeforeRowChange))
    throwPendingEdit(call);
  for (DataSet *d : details)
    if (d->pendingEdit() && !d->onBeforeRowChange) d->throwPendingEdit(detailCall());
  for (DataSet *d : details)
    if (d->pendingEdit()) {
      d->onBeforeRowChange(*d);
      d->throwPendingEdit(detailCall());
    }
  if (own == OwnPending::Decide && pendingEdit()) {
    onBeforeRowChange(*this);
    throwPendingEdit(call);
  }
}

void DataSet::moveTo(int row, const QString &call) {
  if (rows_.empty()) return;
  row = qBound(0, row, int(rows_.size()) - 1);
  if (row != cur_) {
    // A decision that cancels a new record takes its row away: the rows
    // after it move up by one.
    const int inserted = state_ == DataSetState::Insert ? insertedRow_ : -1;
    const int count = recordCount();
    decideBeforeLeavingRow(call, OwnPending::Decide);
    if (inserted >= 0 && recordCount() < count && row > inserted) --row;
    if (rows_.empty()) return;
    row = qBound(0, row, int(rows_.size()) - 1);
  }
  bof_ = eof_ = false;
  if (row == cur_) return;
  cur_ = row;
  scrolled();
}

void DataSet::setConnection(Connection *c) {
  if (active()) refuseOverPendingEdit(QStringLiteral("setConnection"));
  if (active()) close();
  connection_ = c;
}

void DataSet::setSql(const QStringList &lines) {
  if (active()) refuseOverPendingEdit(QStringLiteral("setSql"));
  if (active()) close();
  sql_ = lines;
  rebuildParams();
}

void DataSet::setSqlText(const QString &text) { setSql(text.split(u'\n')); }

void DataSet::rebuildParams() {
  // A statement set before and not read yet first: its parameters carry
  // the values over.
  takeParams();
  paramsPendingSql_ = finalSql();
  paramsPending_ = true;
}

void DataSet::takeParams() const {
  if (!paramsPending_) return;
  paramsPending_ = false;
  const QString text = std::exchange(paramsPendingSql_, QString());
  QVector<Param> old = params_;
  params_.clear();
  // Parameters of the statement as sent: a macro may bring its own.
  for (const QString &n : parameterNames(text)) {
    Param p{n, {}, false};
    for (const Param &o : old)
      if (o.name.compare(n, Qt::CaseInsensitive) == 0) p.value = o.value;
    params_ << p;
  }
}

Param *DataSet::findParam(const QString &name) {
  takeParams();
  for (Param &p : params_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

Param &DataSet::paramByName(const QString &name) {
  if (Param *p = findParam(name)) return *p;
  throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

Macro &DataSet::macroByName(const QString &name) {
  for (Macro &m : macros_)
    if (m.name.compare(name, Qt::CaseInsensitive) == 0) return m;
  macros_.push_back(Macro{name, {}});
  return macros_.back();
}

QString DataSet::finalSql() const {
  // Made again only when the lines or the macros changed: datasets open
  // the same text again and again.
  if (finalValid_ && finalFromSql_ == sql_ && finalFromMacros_ == macros_) return final_;
  const QString text = sqlText();
  QString out;
  if (!text.contains(u'&')) {
    out = text;
  } else {
    for (const Token &t : tokenize(text)) {
      if (t.kind == TokenKind::Macro) {
        for (const Macro &m : macros_)
          if (m.name.compare(t.name(), Qt::CaseInsensitive) == 0) out += m.value;
      } else {
        out += t.text;
      }
    }
  }
  finalFromSql_ = sql_;
  finalFromMacros_ = macros_;
  final_ = out;
  finalValid_ = true;
  return out;
}

void DataSet::addFieldDef(const FieldDef &def) {
  for (FieldDef &d : fieldDefs_)
    if (d.name.compare(def.name, Qt::CaseInsensitive) == 0) {
      d = def;
      return;
    }
  fieldDefs_ << def;
}

ParamValues DataSet::boundParams() const {
  takeParams();
  ParamValues pv;
  for (const Param &p : params_) pv << qMakePair(p.name, p.value);
  return pv;
}

void DataSet::ensureKeyColumns() {
  if (!keyColumns_.isEmpty() || updatingTable_.isEmpty() || !connection_) return;
  const QStringList keys = connection_->primaryKey(updatingTable_);
  for (const QString &k : keys) {
    bool present = false;
    for (const auto &f : fields_)
      if (f->originColumn().compare(k, Qt::CaseInsensitive) == 0) present = true;
    if (!present) return;
  }
  keyColumns_ = keys;
}

void DataSet::open() {
  if (active()) return;
  if (beforeOpen) beforeOpen(*this);
  internalOpen();
  setState(DataSetState::Browse);
  cur_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  emit rowsReset();
  emit opened();
  if (afterOpen) afterOpen(*this);
  scrolled();
}

ResultSet DataSet::fetch() {
  if (!connection_) throw DbError(QStringLiteral("%1: Connection is not defined").arg(name()));
  const SqlCaptureSource source(name());
  // The rows are kept packed where the backend can: the fields convert
  // each value when it is read.
  const QString sql = finalSql();
  const PackedSelect packed(connection_, sql);
  return connection_->select(sql, boundParams());
}

const QVector<bool> *DataSet::writtenUnread(int row) const {
  if (writtenUnread_.isEmpty() || row < 0 || row >= int(rows_.size())) return nullptr;
  const Field *key = keyField();
  if (!key) return nullptr;
  const auto it = writtenUnread_.constFind(storedValue(rows_[size_t(row)], key->index()).toString());
  return it == writtenUnread_.constEnd() ? nullptr : &it.value();
}

void DataSet::internalOpen() {
  if (!macros_.isEmpty() && finalSql() != analysedSql_) rebuildParams();
  writtenUnread_.clear();
  ResultSet rs = fetch();
  buildFields(rs.columns);
  rows_ = std::move(rs.rows);
  // Columns whose type was only known from their values.
  for (auto &f : fields_) {
    if (f->dataType() != FieldType::Unknown || f->calculated()) continue;
    FieldType t = FieldType::String;
    for (const auto &r : rows_) {
      const QVariant v = storedValue(r, f->index());
      if (v.isValid() && !v.isNull()) {
        t = typeFromValue(v);
        break;
      }
    }
    FieldDef d{f->fieldName(), t, 0, f->readOnly(), f->displayFormat(), {}};
    const QString origin = f->originColumn();
    const FieldClass make = defaultFieldClass(t);
    f = make ? make(this, f->index(), d) : std::make_unique<Field>(this, f->index(), d);
    f->setOriginColumn(origin);
  }
  // Values stay as the backend gave them; fields convert them when read.
  analyseUpdateTarget();
  if (hasCalcFields())
    for (int row = 0; row < int(rows_.size()); ++row) calculateRow(row);
  applyFilter();
}

void DataSet::applyFilter() {
  if (!filtered_ || filter_.trimmed().isEmpty()) return;
  const FilterExpression expression(filter_);
  const std::vector<QVector<QVariant>> fetched = std::move(rows_);
  rows_.clear();
  for (const auto &row : fetched) {
    const bool keep = expression.matches([&](const QString &name) {
      const Field &f = fieldByName(name);
      return typedValue(row, f.index(), f.dataType());
    });
    if (keep) rows_.push_back(row);
  }
}

void DataSet::setFilter(const QString &expression) {
  if (expression == filter_) return;
  FilterExpression check(expression);  // a malformed expression is refused here
  if (active() && filtered_) refuseOverPendingEdit(QStringLiteral("setFilter"));
  filter_ = expression;
  if (active() && filtered_) refresh();
}

void DataSet::setFiltered(bool on) {
  if (on == filtered_) return;
  if (active() && !filter_.trimmed().isEmpty()) refuseOverPendingEdit(QStringLiteral("setFiltered"));
  filtered_ = on;
  if (active() && !filter_.trimmed().isEmpty()) refresh();
}

int DataSet::columnLimit(int index) const {
  const QList<int> limits = property(kColumnLimits).value<QList<int>>();
  if (index < 0 || index >= limits.size() || index >= fieldCount() || fields_[index]->originColumn().isEmpty()) return 0;
  return limits[index];
}

void DataSet::buildFields(const QVector<ResultColumn> &cols) {
  fields_.clear();
  QList<int> limits;
  for (const ResultColumn &c : cols) limits << declaredLimit(c.declType);
  setProperty(kColumnLimits, QVariant::fromValue(limits));
  for (int i = 0; i < cols.size(); ++i) {
    FieldDef def;
    def.name = cols[i].name;
    def.type = typeFromDecl(cols[i].declType, &def.size);
    for (const FieldDef &d : fieldDefs_)
      if (!d.calculated && d.name.compare(def.name, Qt::CaseInsensitive) == 0) {
        const int size = def.size;
        def = d;
        def.name = cols[i].name;
        if (def.type == FieldType::Unknown) def.type = typeFromDecl(cols[i].declType, &def.size);
        if (def.size == 0) def.size = size;
      }
    const FieldClass make = defaultFieldClass(def.type);
    fields_.push_back(make ? make(this, i, def) : std::make_unique<Field>(this, i, def));
  }
  calcFields_ = false;
  for (const FieldDef &d : fieldDefs_) {
    if (!d.calculated) continue;
    calcFields_ = true;
    const int i = int(fields_.size());
    const FieldClass make = defaultFieldClass(d.type);
    fields_.push_back(make ? make(this, i, d) : std::make_unique<Field>(this, i, d));
  }
}

bool DataSet::hasCalcFields() const { return calcFields_; }

void DataSet::calculateRow(int row) {
  if (calcRow_ >= 0 || row < 0 || row >= int(rows_.size()) || !hasCalcFields()) return;
  const bool pending = (state_ == DataSetState::Edit || state_ == DataSetState::Insert) && row == cur_;
  QVector<QVariant> &values = pending ? buffer_ : rows_[size_t(row)];
  if (values.size() < int(fields_.size())) values.resize(int(fields_.size()));
  for (const auto &f : fields_)
    if (f->calculated()) values[f->index()] = QVariant();
  if (!onCalcFields) return;
  calcRow_ = row;
  const int shown = displayRow_;
  displayRow_ = row;
  try {
    onCalcFields(*this);
  } catch (...) {
    calcRow_ = -1;
    displayRow_ = shown;
    throw;
  }
  calcRow_ = -1;
  displayRow_ = shown;
}

void DataSet::recalculate() {
  if (!active() || !hasCalcFields()) return;
  for (int row = 0; row < int(rows_.size()); ++row) calculateRow(row);
  emit rowsReset();
}

void DataSet::analyseUpdateTarget() {
  // The field origins depend on the statement and the columns it returns.
  const QString text = finalSql();
  QStringList columnNames;
  for (const auto &f : fields_) columnNames << f->fieldName();
  if (text == analysedSql_ && columnNames == analysedColumns_) {
    for (auto &f : fields_) f->setOriginColumn(analysedOrigins_.value(f->index()));
    return;
  }
  analyseStatement(text);
  analysedSql_ = text;
  analysedColumns_ = columnNames;
  analysedOrigins_.clear();
  for (const auto &f : fields_) analysedOrigins_ << f->originColumn();
}

void DataSet::analyseStatement(const QString &text) {
  updatingTable_.clear();
  updatingAlias_.clear();
  keyColumns_.clear();
  const auto t = tokenize(text);
  const auto c = findClauses(t);
  if (c.select < 0 || c.from < 0) return;
  // The first table of the FROM clause, and its alias.
  int end = t.size();
  for (int i = c.from + 1; i < t.size(); ++i)
    if (t[i].isSymbol(",") || t[i].isSymbol("(") || (isKeyword(t[i]) && !t[i].isWord("AS"))) {
      end = i;
      break;
    }
  const auto from = significant(t, c.from + 1, end);
  QVector<Token> nameChain;
  int i = 0;
  while (i < from.size()) {
    nameChain << from[i];
    if (i + 1 < from.size() && from[i + 1].isSymbol(".")) {
      nameChain << from[i + 1];
      i += 2;
      // "DB..Table"
      while (i < from.size() && from[i].isSymbol(".")) nameChain << from[i++];
      continue;
    }
    ++i;
    break;
  }
  if (nameChain.isEmpty()) return;
  if (from.mid(i).size() > 0 && from[i].isWord("AS")) ++i;
  QString alias = (i < from.size() && (from[i].kind == TokenKind::Word || from[i].kind == TokenKind::QuotedName))
                      ? from[i].name()
                      : QString();
  updatingTable_ = joinTokens(nameChain);
  const QString bareTable = lastName(nameChain);
  updatingAlias_ = alias.isEmpty() ? bareTable : alias;

  // Select-list items that are plain columns of that table.
  QVector<QVector<Token>> itemsList;
  QVector<Token> cur;
  int depth = 0;
  for (int k = c.select + 1; k < c.from; ++k) {
    const Token &tk = t[k];
    if (tk.isTrivia()) continue;
    if (tk.isSymbol("(")) ++depth;
    if (tk.isSymbol(")")) --depth;
    if (depth == 0 && tk.isSymbol(",")) {
      itemsList << cur;
      cur.clear();
      continue;
    }
    cur << tk;
  }
  if (!cur.isEmpty()) itemsList << cur;
  const bool singleTable = !joinTokens(t.mid(c.from)).contains(QLatin1String("JOIN"), Qt::CaseInsensitive) &&
                           !joinTokens(t.mid(c.from, end - c.from)).contains(u',');
  for (auto &item : itemsList) {
    if (!item.isEmpty() && (item[0].isWord("DISTINCT") || item[0].isWord("ALL"))) item.removeFirst();
    if (!item.isEmpty() && item[0].isWord("TOP")) {
      item.removeFirst();
      // "TOP 1000" or "TOP (1000)"
      if (!item.isEmpty() && item[0].isSymbol("(")) {
        while (!item.isEmpty() && !item[0].isSymbol(")")) item.removeFirst();
      }
      if (!item.isEmpty()) item.removeFirst();
    }
  }
  const auto isStar = [](const QVector<Token> &item) {
    return (item.size() == 1 && item[0].isSymbol("*")) ||
           (item.size() == 3 && item[1].isSymbol(".") && item[2].isSymbol("*"));
  };
  int stars = 0;
  for (const auto &item : itemsList) stars += isStar(item) ? 1 : 0;
  int columns = 0;  // the statement's own output columns (calculated fields come after them)
  for (const auto &f : fields_) columns += f->calculated() ? 0 : 1;
  // Each item but a star gives one output column, so with one star at
  // most every output column is known by its position: a star gives the
  // columns between the items before it and those after it, and an
  // expression's alias beside a star ("c.*, CASE ... END AS BondPaidBy")
  // is never taken for a column of the table.
  const int starWidth = columns - (int(itemsList.size()) - stars);
  const bool byPosition = stars == 0 ? starWidth == 0 : stars == 1 && starWidth >= 0;
  QVector<QString> origins(columns);
  // Several stars: their columns cannot be told apart by position; a
  // star of the table then takes the names no other item gives.
  QSet<QString> namedByItems;
  for (const auto &item : itemsList) {
    if (isStar(item) || item.isEmpty()) continue;
    const Token &last = item.last();
    if (last.kind == TokenKind::Word || last.kind == TokenKind::QuotedName)
      namedByItems.insert(last.name().toUpper());
    else if (last.kind == TokenKind::String)
      namedByItems.insert(last.text.mid(1, last.text.size() - 2).toUpper());
  }
  QHash<QString, QString> originsByName;  // output name (upper) -> column
  int column0 = 0;                        // output column of the item
  for (const auto &item : itemsList) {
    const bool star = isStar(item);
    const int width = star ? starWidth : 1;
    const auto take = [&](const QString &out, const QString &column) {
      if (byPosition) {
        if (column0 < columns) origins[column0] = column;
      } else {
        originsByName.insert(out.toUpper(), column);
      }
    };
    const auto takeStar = [&] {
      if (byPosition) {
        for (int i = column0; i < column0 + width && i < columns; ++i) origins[i] = fields_[size_t(i)]->fieldName();
        return;
      }
      for (const auto &f : fields_)
        if (!f->calculated() && !namedByItems.contains(f->fieldName().toUpper()))
          originsByName.insert(f->fieldName().toUpper(), f->fieldName());
    };
    const auto next = qScopeGuard([&] { column0 += width; });
    if (item.size() == 1 && item[0].isSymbol("*")) {
      if (singleTable) takeStar();
      continue;
    }
    // [alias .] column [[AS] name]
    int p = 0;
    QString qual, column;
    if (item.size() >= 3 && item[1].isSymbol(".")) {
      qual = item[0].name();
      if (item[2].isSymbol("*")) {
        if (qual.compare(updatingAlias_, Qt::CaseInsensitive) == 0) takeStar();
        continue;
      }
      column = item[2].name();
      p = 3;
    } else if (!item.isEmpty() && (item[0].kind == TokenKind::Word || item[0].kind == TokenKind::QuotedName)) {
      column = item[0].name();
      p = 1;
    } else {
      continue;
    }
    if (!qual.isEmpty() && qual.compare(updatingAlias_, Qt::CaseInsensitive) != 0) continue;
    if (qual.isEmpty() && !singleTable) continue;
    QString out = column;
    if (p < item.size() && item[p].isWord("AS")) ++p;
    if (p < item.size()) {
      if (p + 1 != item.size() || !(item[p].kind == TokenKind::Word || item[p].kind == TokenKind::QuotedName ||
                                    item[p].kind == TokenKind::String))
        continue;  // an expression
      out = item[p].kind == TokenKind::String ? item[p].text.mid(1, item[p].text.size() - 2) : item[p].name();
    }
    take(out, column);
  }
  for (auto &f : fields_) {
    if (f->calculated()) {
      f->setOriginColumn(QString());
    } else if (byPosition) {
      f->setOriginColumn(origins.value(f->index()));
    } else {
      const auto it = originsByName.constFind(f->fieldName().toUpper());
      f->setOriginColumn(it == originsByName.constEnd() ? QString() : it.value());
    }
  }
  for (const auto &f : fields_)
    if (f->originColumn().compare(QLatin1String("UniqueKey"), Qt::CaseInsensitive) == 0) {
      keyColumns_ << f->originColumn();
      return;
    }
}

void DataSet::close() {
  if (!active()) return;
  refuseOverPendingEdit(QStringLiteral("close"));
  if (beforeClose) beforeClose(*this);
  internalClose();
  rows_.clear();
  fields_.clear();
  calcFields_ = false;
  buffer_.clear();
  changed_.clear();
  cur_ = -1;
  eof_ = bof_ = true;
  setState(DataSetState::Inactive);
  emit rowsReset();
  emit closed();
  if (afterClose) afterClose(*this);
}

void DataSet::internalClose() {}

void DataSet::refresh() {
  if (!active()) return;
  refuseOverPendingEdit(QStringLiteral("refresh"));
  int row = cur_;
  // The current row stays current when it is still there: a changed
  // filter or order, or rows added and removed by others, move it to
  // another row number, and the row that came to its old number must not
  // take its place.
  const Field *key = keyField();
  const QVariant current = key && row >= 0 && row < int(rows_.size()) ? storedValue(rows_[size_t(row)], key->index())
                                                                       : QVariant();
  // The rows are read again into new fields: the display handlers given
  // to the fields when the dataset opened stay with them, also when the
  // read fails after the fields were made.
  QHash<QString, std::function<QString(const Field &)>> getText;
  for (const auto &f : fields_)
    if (f->onGetText) getText.insert(f->fieldName().toUpper(), f->onGetText);
  {
    const auto keepTexts = qScopeGuard([&] {
      if (!getText.isEmpty())
        for (auto &f : fields_)
          if (const auto it = getText.constFind(f->fieldName().toUpper()); it != getText.constEnd()) f->onGetText = *it;
    });
    rows_.clear();
    internalOpen();
  }
  if (const Field *k = current.isValid() && !current.isNull() ? keyField() : nullptr)
    for (int r = 0; r < int(rows_.size()); ++r)
      if (storedValue(rows_[size_t(r)], k->index()) == current) {
        row = r;
        break;
      }
  cur_ = rows_.empty() ? -1 : qBound(0, row, int(rows_.size()) - 1);
  bof_ = cur_ <= 0;
  eof_ = rows_.empty();
  emit rowsReset();
  scrolled();
}

void DataSet::setState(DataSetState s) {
  if (state_ == s) return;
  const bool begins = !pendingEdit() && (s == DataSetState::Edit || s == DataSetState::Insert);
  state_ = s;
  if (begins) EditsBegunWatch::began(this);
  emit stateChanged();
}

void DataSet::scrolled() {
  emit currentChanged(cur_);
  if (afterScroll) afterScroll(*this);
}

void DataSet::disableControls() {
  if (controlsDisabled_++ == 0) signalsWereBlocked_ = blockSignals(true);
}

void DataSet::enableControls() {
  if (controlsDisabled_ == 0 || --controlsDisabled_ > 0) return;
  blockSignals(signalsWereBlocked_);
  emit rowsReset();
  emit currentChanged(cur_);
  emit stateChanged();
}

void DataSet::setRecNo(int row) {
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  moveTo(row, QStringLiteral("setRecNo"));
}

void DataSet::first() {
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  moveTo(0, QStringLiteral("first"));
  bof_ = true;
  eof_ = rows_.empty();
}

void DataSet::last() {
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  moveTo(int(rows_.size()) - 1, QStringLiteral("last"));
  eof_ = true;
  bof_ = rows_.empty();
}

void DataSet::next() {
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  if (rows_.empty() || cur_ >= int(rows_.size()) - 1) {
    eof_ = true;
    return;
  }
  moveTo(cur_ + 1, QStringLiteral("next"));
}

void DataSet::prior() {
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  if (rows_.empty() || cur_ <= 0) {
    bof_ = true;
    return;
  }
  moveTo(cur_ - 1, QStringLiteral("prior"));
}

bool DataSet::locate(const QString &fieldNames, const QVariant &values, int options) {
  const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
  QVariantList vals = names.size() == 1 ? QVariantList{values} : values.toList();
  QVector<Field *> fs;
  for (const QString &n : names) fs << &fieldByName(n.trimmed());
  for (int r = 0; r < int(rows_.size()); ++r) {
    bool match = true;
    for (int k = 0; k < fs.size() && match; ++k) {
      const QVariant a = valueAt(r, fs[k]->index());
      const QVariant b = Field::convert(vals.value(k), fs[k]->dataType());
      if (a.isNull() || !a.isValid() || b.isNull() || !b.isValid()) {
        match = (a.isNull() || !a.isValid()) && (b.isNull() || !b.isValid());
      } else if (fs[k]->dataType() == FieldType::String || fs[k]->dataType() == FieldType::Memo) {
        const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        match = (options & LocatePartialKey) ? a.toString().startsWith(b.toString(), cs)
                                             : a.toString().compare(b.toString(), cs) == 0;
      } else {
        match = a == b;
      }
    }
    if (match) {
      moveTo(r, QStringLiteral("locate"));
      return true;
    }
  }
  return false;
}

Field *DataSet::findField(const QString &name) const {
  // Names of another length never match (case folding keeps the length):
  // reports and grids ask for fields by name over and over.
  for (const auto &f : fields_) {
    const QString &n = f->fieldName();
    if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) return f.get();
  }
  return nullptr;
}

Field &DataSet::fieldByName(const QString &n) const {
  if (Field *f = findField(n)) return *f;
  throw DbError(QStringLiteral("%1: Field '%2' not found").arg(name(), n));
}

void setCopied(DataSet &ds, const QString &name, const QVariant &value) { ds.fieldByName(name).setValueCutToColumn(value); }

QVariant DataSet::valueAt(int row, int field) const {
  if ((state_ == DataSetState::Edit || state_ == DataSetState::Insert) && row == cur_) return buffer_.value(field);
  if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= int(fields_.size())) return {};
  return typedValue(rows_[size_t(row)], field, fields_[size_t(field)]->dataType());
}

QVariant DataSet::currentValue(int field) const { return valueAt(displayRow_ >= 0 ? displayRow_ : cur_, field); }

void DataSet::setCurrentValue(int field, const QVariant &v) {
  Field &calc = *fields_[size_t(field)];
  if (calcRow_ >= 0) {
    // Inside onCalcFields: only calculated fields, on the row calculated.
    if (!calc.calculated())
      throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(calc.fieldName()));
    const bool pending = (state_ == DataSetState::Edit || state_ == DataSetState::Insert) && calcRow_ == cur_;
    (pending ? buffer_ : rows_[size_t(calcRow_)])[field] = Field::convert(v, calc.dataType());
    return;
  }
  if (calc.calculated()) throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(calc.fieldName()));
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name()));
  Field &f = *fields_[size_t(field)];
  if (f.readOnly() && state_ == DataSetState::Edit)
    throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(f.fieldName()));
  buffer_[field] = v;
  // A stored record's field given (back) the value it was read with is not
  // changed: when no field is, the record is unmodified and a save writes
  // nothing for it (and no audit row for a change that did not happen).
  changed_[field] = !(state_ == DataSetState::Edit && cur_ >= 0 && cur_ < int(rows_.size()) &&
                      Field::convert(v, f.dataType()) == typedValue(rows_[size_t(cur_)], field, f.dataType()));
  calculateRow(cur_);
  emit rowChanged(cur_);
}

bool DataSet::modified() const {
  for (bool c : changed_)
    if (c) return true;
  return false;
}

void DataSet::takeStoredValues(const QVector<QPair<QString, QVariant>> &values) {
  if (state_ == DataSetState::Insert)
    throw DbError(QStringLiteral("%1: The new record is not stored yet").arg(name()));
  if (cur_ < 0 || cur_ >= int(rows_.size())) throw DbError(QStringLiteral("%1: No current record").arg(name()));
  const bool editing = state_ == DataSetState::Edit;
  QVector<QVariant> row = plainValues(rows_[size_t(cur_)], int(fields_.size()));
  if (row.size() < int(fields_.size())) row.resize(int(fields_.size()));
  for (const auto &v : values) {
    const Field &f = fieldByName(v.first);
    const QVariant typed = Field::convert(v.second, f.dataType());
    row[f.index()] = v.second;  // as it was written
    if (editing) {
      buffer_[f.index()] = typed;
      changed_[f.index()] = false;
    }
  }
  rows_[size_t(cur_)] = row;
  calculateRow(cur_);
  emit rowChanged(cur_);
}

void DataSet::checkBrowseMode() {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) post();
}

DataSet::ViewOnlyHold::ViewOnlyHold(DataSet &ds, const QString &reason) : ds_(&ds), reason_(reason) {
  ds.viewOnlyReasons_.append(reason);
  emit ds.stateChanged();  // the controls stop taking input
}

DataSet::ViewOnlyHold::~ViewOnlyHold() {
  if (!ds_) return;
  ds_->viewOnlyReasons_.removeOne(reason_);
  emit ds_->stateChanged();
}

namespace {
// Refuses a change of `ds` that a WriteHold covers (writehold.h), before
// anything is sent or typed, and shows it to the WriteChecks then too.
// `verb`: the statement the change will send.
void refuseHeldChange(const DataSet &ds, const char *verb) {
  if (!ds.connection()) return;
  refuseOrCheckWrites(
      *ds.connection(),
      [&] {
        const QString table = ds.updatingTable();
        if (table.isEmpty()) return QVector<WriteTarget>();
        QVector<WriteTarget> targets = writeTargets(QStringLiteral("UPDATE %1 SET").arg(table));
        for (WriteTarget &t : targets) t.verb = QLatin1String(verb);
        return targets;
      },
      ds.name());
}
}  // namespace

bool changeHeld(const DataSet &ds) {
  if (ds.viewOnly()) return true;
  Connection *c = ds.connection();
  const QString table = ds.updatingTable();
  if (!ds.active() || !c || table.isEmpty() || !writesHeld()) return false;
  for (WriteTarget t : writeTargets(QStringLiteral("UPDATE %1 SET").arg(table))) {
    if (t.database.isEmpty()) t.database = c->databaseName().toUpper();
    if (!heldWriteReason(t).isEmpty()) return true;
  }
  return false;
}

void DataSet::checkWritable() const {
  if (!viewOnlyReasons_.isEmpty())
    // The officer's own words: no name of the program's datasets.
    throw DbError(QStringLiteral("This record is open for viewing only: %1. Nothing was changed.")
                      .arg(viewOnlyReasons_.last()));
  if (readOnly_) throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(name()));
}

void DataSet::edit() {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  checkWritable();
  refuseHeldChange(*this, "UPDATE");
  // An edit needs a row: with none there is nothing to edit, and a new
  // record is started only by insert() or append().
  if (rows_.empty()) throw DbError(QStringLiteral("There are no records to edit."));
  if (beforeEdit) beforeEdit(*this);
  internalEdit();
  buffer_ = plainValues(rows_[size_t(cur_)], int(fields_.size()));
  buffer_.resize(int(fields_.size()));
  for (auto &f : fields_) buffer_[f->index()] = Field::convert(buffer_[f->index()], f->dataType());
  changed_.fill(false, buffer_.size());
  setState(DataSetState::Edit);
  if (afterEdit) afterEdit(*this);
}

void DataSet::internalEdit() {
  if (refreshBeforeEdit_) refreshCurrentRecord();
}

Field *DataSet::keyField() const {
  if (keyColumns_.isEmpty()) return nullptr;
  Field *key = nullptr;
  for (const auto &f : fields_)
    if (f->originColumn().compare(keyColumns_.first(), Qt::CaseInsensitive) == 0) key = f.get();
  return key;
}

void DataSet::refreshCurrentRecord() {
  if (!connection_ || cur_ < 0 || !keyField()) return;
  rows_[size_t(cur_)] = readCurrentRecord();
  if (const Field *key = keyField())
    writtenUnread_.remove(storedValue(rows_[size_t(cur_)], key->index()).toString());
  calculateRow(cur_);
  emit rowChanged(cur_);
}

bool DataSet::currentRecordChangedMeanwhile() {
  if (!connection_ || cur_ < 0 || !keyField()) return false;
  const QVector<QVariant> stored = readCurrentRecord();
  const QVector<QVariant> &read = rows_[size_t(cur_)];
  for (const auto &f : fields_) {
    if (f->calculated()) continue;
    const int i = f->index();
    if (stored.value(i) != read.value(i)) return true;
  }
  return false;
}

QVector<QVariant> DataSet::readCurrentRecord() {
  return readRecordByKey(storedValue(rows_[size_t(cur_)], keyField()->index()));
}

QVector<QVariant> DataSet::readRecordByKey(const QVariant &keyValue) {
  // The same statement, narrowed to the current row: no TOP, no ORDER BY.
  auto t = tokenize(finalSql());
  const auto c = findClauses(t);
  if (c.select >= 0) {
    int j = c.select + 1;
    while (j < t.size() && t[j].isTrivia()) ++j;
    if (j < t.size() && t[j].isWord("TOP")) {
      int k = j + 1;
      while (k < t.size() && t[k].isTrivia()) ++k;
      if (k < t.size() && t[k].isSymbol("(")) {
        while (k < t.size() && !t[k].isSymbol(")")) ++k;
      }
      for (int x = j; x <= k && x < t.size(); ++x) t[x].text.clear();
    }
  }
  QString sql = replaceOrderBy(joinTokens(t), QString());
  sql = addWhereCondition(sql, QStringLiteral("%1.[%2] = :HV_KEY").arg(updatingAlias_, keyColumns_.first()));
  ParamValues pv = boundParams();
  pv << qMakePair(QStringLiteral("HV_KEY"), keyValue);
  const SqlCaptureSource source(name());
  const ResultSet rs = connection_->select(sql, pv);
  // Another user deleted the row (or changed its key) meanwhile.
  if (rs.rows.empty()) throw RowGoneError(rowGoneMessage());
  return rs.rows.front();
}

void DataSet::insert() { beginInsert(false); }

void DataSet::append() { beginInsert(true); }

void DataSet::beginInsert(bool atEnd) {
  if (active()) decideBeforeLeavingRow(atEnd ? QStringLiteral("append") : QStringLiteral("insert"), OwnPending::Decide);
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  checkWritable();
  refuseHeldChange(*this, "INSERT");
  if (beforeInsert) beforeInsert(*this);
  internalInsert();
  // A new row stands before the current one, or after the last one.
  const int at = atEnd ? int(rows_.size()) : (cur_ < 0 ? 0 : cur_);
  rows_.insert(rows_.begin() + at, QVector<QVariant>(int(fields_.size())));
  insertedRow_ = at;
  cur_ = at;
  buffer_ = QVector<QVariant>(int(fields_.size()));
  changed_.fill(false, buffer_.size());
  setState(DataSetState::Insert);
  calculateRow(at);
  emit rowInserted(at);
  if (onNewRecord) onNewRecord(*this);
  if (afterInsert) afterInsert(*this);
}

void DataSet::internalInsert() {}

void DataSet::addPendingInput(PendingInput *input) {
  if (input && std::find(pendingInputs_.begin(), pendingInputs_.end(), input) == pendingInputs_.end())
    pendingInputs_.push_back(input);
}

void DataSet::removePendingInput(PendingInput *input) { std::erase(pendingInputs_, input); }

void DataSet::takePendingInput() {
  if (takingInput_ || pendingInputs_.empty()) return;
  takingInput_ = true;
  bool refused = false;
  // A hand-over may bind or unbind controls: a copy, each checked again.
  const std::vector<PendingInput *> inputs = pendingInputs_;
  try {
    for (PendingInput *input : inputs) {
      if (std::find(pendingInputs_.begin(), pendingInputs_.end(), input) == pendingInputs_.end()) continue;
      if (!input->handOverPendingInput()) {
        refused = true;
        break;
      }
    }
  } catch (...) {
    takingInput_ = false;
    throw;
  }
  takingInput_ = false;
  if (refused) hv::sys::Abort();
}

void DataSet::post() {
  // What the controls hold typed belongs to the record being posted.
  if (active()) takePendingInput();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  checkWritable();
  refuseHeldChange(*this, state_ == DataSetState::Insert ? "INSERT" : "UPDATE");
  if (beforePost) beforePost(*this);
  checkColumnSizes(fields_, property(kColumnLimits).value<QList<int>>(), changed_, buffer_);
  const bool inserting = state_ == DataSetState::Insert;
  internalPost();
  QVector<QVariant> posted = buffer_;
  if (!inserting) {
    // The columns the post did not write keep their stored form: they are
    // what a later write of the row rests on, and a value converted to its
    // field's type is not always stored that way ('2026-12-04' read as a
    // date and time).
    const QVector<QVariant> read = plainValues(rows_[size_t(cur_)], int(fields_.size()));
    for (const auto &f : fields_) {
      const int i = f->index();
      if (!f->calculated() && i < changed_.size() && !changed_[i] && i < read.size()) posted[i] = read[i];
    }
  }
  // A row this dataset inserted is read back as stored, on the connection
  // (and in the transaction) that inserted it: the columns the insert did
  // not write hold what the table gave them (its defaults, a trigger's
  // values), so that a later change or delete of the row rests on the
  // whole row as it was stored, and a column another workstation changes
  // meanwhile refuses it. A row the dataset's statement does not reach
  // (its filter), or one keyed by several columns or by a key the server
  // fills, rests on the columns written only.
  bool readBack = false;
  if (const Field *key = keyField();
      inserting && key && keyColumns_.size() == 1 && !buffer_.value(key->index()).isNull()) {
    try {
      const QVector<QVariant> stored =
          plainValues(readRecordByKey(buffer_.value(key->index())), int(fields_.size()));
      for (const auto &f : fields_) {
        const int i = f->index();
        if (!f->calculated() && !f->originColumn().isEmpty() && i < changed_.size() && !changed_[i] && i < stored.size())
          posted[i] = stored[i];
      }
      readBack = true;
      writtenUnread_.remove(buffer_.value(key->index()).toString());
    } catch (const DbError &) {
    }
  }
  const QVector<bool> *written = writtenUnread(cur_);
  if (const Field *key = keyField(); key && !readBack && (inserting || written)) {
    QVector<bool> mask = changed_;
    if (written)
      for (int i = 0; i < mask.size() && i < written->size(); ++i) mask[i] = mask[i] || (*written)[i];
    const QVariant k = buffer_.value(key->index());
    if (!k.isNull()) writtenUnread_.insert(k.toString(), mask);
  }
  rows_[size_t(cur_)] = posted;
  insertedRow_ = -1;
  setState(DataSetState::Browse);
  eof_ = bof_ = false;
  calculateRow(cur_);
  emit rowChanged(cur_);
  if (afterPost) afterPost(*this);
}

void DataSet::internalPost() {
  if (!connection_) throw DbError(QStringLiteral("%1: Connection is not defined").arg(name()));
  if (updatingTable_.isEmpty()) throw DbError(QStringLiteral("%1: Table to update is not known").arg(name()));
  const SqlCaptureSource source(name());
  ParamValues pv;
  QStringList cols, marks;
  if (state_ == DataSetState::Insert) {
    for (const auto &f : fields_) {
      if (f->originColumn().isEmpty() || !changed_[f->index()]) continue;
      cols << u'[' + f->originColumn() + u']';
      marks << QStringLiteral(":P%1").arg(f->index());
      pv << qMakePair(QStringLiteral("P%1").arg(f->index()), buffer_[f->index()]);
    }
    if (cols.isEmpty()) return;
    connection_->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(updatingTable_, cols.join(QStringLiteral(", ")),
                                                                             marks.join(QStringLiteral(", "))),
                         pv);
    return;
  }
  QStringList sets;
  for (const auto &f : fields_) {
    if (f->originColumn().isEmpty() || !changed_[f->index()]) continue;
    sets << QStringLiteral("[%1] = :P%2").arg(f->originColumn()).arg(f->index());
    pv << qMakePair(QStringLiteral("P%1").arg(f->index()), buffer_[f->index()]);
  }
  if (sets.isEmpty()) return;
  QStringList where;
  ensureKeyColumns();
  if (keyColumns_.isEmpty()) throw DbError(QStringLiteral("%1: Key fields of %2 are not known").arg(name(), updatingTable_));
  for (const QString &k : keyColumns_) {
    Field *kf = nullptr;
    for (const auto &f : fields_)
      if (f->originColumn().compare(k, Qt::CaseInsensitive) == 0) kf = f.get();
    where << QStringLiteral("[%1] = :K%2").arg(k).arg(kf->index());
    pv << qMakePair(QStringLiteral("K%1").arg(kf->index()), storedValue(rows_[size_t(cur_)], kf->index()));
  }
  // The row must still hold what the change was decided on: the values
  // of the changed columns as read (an edit reads its row again first).
  QVector<bool> restsOn = changed_;
  if (const QVector<bool> *written = writtenUnread(cur_))
    for (int i = 0; i < restsOn.size(); ++i) restsOn[i] = restsOn[i] && i < written->size() && (*written)[i];
  addAsReadConditions(fields_, rows_[size_t(cur_)], &restsOn, keyColumns_, connection_, where, pv);
  executeOnRowAsRead(connection_, updatingTable_, keyColumns_, fields_, rows_[size_t(cur_)],
      
      QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(updatingTable_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
      pv);
}

void DataSet::cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (beforeCancel) beforeCancel(*this);
  internalCancel();
  if (state_ == DataSetState::Insert && insertedRow_ >= 0) {
    const int row = insertedRow_;
    rows_.erase(rows_.begin() + row);
    insertedRow_ = -1;
    setState(DataSetState::Browse);
    emit rowRemoved(row);
    cur_ = rows_.empty() ? -1 : qMin(row, int(rows_.size()) - 1);
    eof_ = rows_.empty();
    scrolled();
  } else {
    setState(DataSetState::Browse);
    calculateRow(cur_);
    emit rowChanged(cur_);
  }
  buffer_.clear();
  changed_.clear();
  if (afterCancel) afterCancel(*this);
}

void DataSet::internalCancel() {}

void DataSet::deleteRecord() {
  if (state_ == DataSetState::Insert) {
    cancel();
    return;
  }
  if (!active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
  checkWritable();
  refuseHeldChange(*this, "DELETE");
  if (rows_.empty()) throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name()));
  // The details of the row go with it: their pending records are decided
  // first.
  decideBeforeLeavingRow(QStringLiteral("deleteRecord"), OwnPending::Ignore);
  if (state_ == DataSetState::Edit) cancel();
  if (beforeDelete) beforeDelete(*this);
  internalDelete();
  const int row = cur_;
  rows_.erase(rows_.begin() + row);
  emit rowRemoved(row);
  cur_ = rows_.empty() ? -1 : qMin(row, int(rows_.size()) - 1);
  eof_ = rows_.empty();
  scrolled();
  if (afterDelete) afterDelete(*this);
}

void DataSet::internalDelete() {
  if (!connection_) throw DbError(QStringLiteral("%1: Connection is not defined").arg(name()));
  ensureKeyColumns();
  if (keyColumns_.isEmpty()) throw DbError(QStringLiteral("%1: Key fields of %2 are not known").arg(name(), updatingTable_));
  const SqlCaptureSource source(name());
  ParamValues pv;
  QStringList where;
  for (const QString &k : keyColumns_) {
    for (const auto &f : fields_)
      if (f->originColumn().compare(k, Qt::CaseInsensitive) == 0) {
        where << QStringLiteral("[%1] = :K%2").arg(k).arg(f->index());
        pv << qMakePair(QStringLiteral("K%1").arg(f->index()), storedValue(rows_[size_t(cur_)], f->index()));
      }
  }
  // The row must still hold what the officer saw when he chose to delete
  // it: every column as read (a row this dataset inserted: the columns it
  // wrote).
  addAsReadConditions(fields_, rows_[size_t(cur_)], writtenUnread(cur_), keyColumns_, connection_, where, pv);
  executeOnRowAsRead(connection_, updatingTable_, keyColumns_, fields_, rows_[size_t(cur_)], QStringLiteral("DELETE FROM %1 WHERE %2").arg(updatingTable_, where.join(QStringLiteral(" AND "))),
                     pv);
}

}  // namespace hv::db
