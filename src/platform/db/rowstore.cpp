/*
 * Holds a result's values as fixed-size cells plus one shared byte block for texts and blobs, and
 * makes a QVariant from a cell only when it is asked for. A store row travels inside a result row
 * as a PackedRow in its first value. PackedSelect puts a request in a thread-local slot that the
 * backend claims once through take.
 */
#include "platform/db/rowstore.h"

#include "platform/db/dberror.h"

namespace hv::db {

void RowStore::addBytes(Kind kind, const void *data, int size) {
  // A negative size is stored as an empty value.
  if (size < 0) size = 0;
  // Offsets are 32-bit: a result of more than 4 GB of text is refused
  // rather than read wrong.
  if (bytes_.size() + size_t(size) > 0xffffffffu)
    throw DbError(QStringLiteral("The result is too large to be held in memory (more than 4 GB of text)."));
  Cell c;
  c.t.offset = quint32(bytes_.size());
  c.t.size = quint32(size);
  c.kind = kind;
  // An empty value keeps the current end as its offset with size 0, and bytes() never reads the
  // block for it.
  if (size > 0) {
    const char *p = static_cast<const char *>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  cells_.push_back(c);
}

QVariant RowStore::value(int row, int column) const {
  const Cell &c = cell(row, column);
  switch (c.kind) {
    case Kind::Integer: return QVariant(c.i);
    case Kind::Float: return QVariant(c.d);
    case Kind::Text: return QVariant(QString::fromUtf8(bytes(row, column)));
    // An empty binary value reads as SQLite gives it: a null array.
    case Kind::Blob: return QVariant(c.t.size == 0 ? QByteArray() : bytes(row, column).toByteArray());
    case Kind::Null: break;
  }
  return {};
}

const PackedRow *packedRow(const QVector<QVariant> &values) {
  static const int type = QMetaType::fromType<PackedRow>().id();
  // Only the first value is checked; any other type there means plain values.
  if (values.isEmpty() || values.constFirst().typeId() != type) return nullptr;
  return static_cast<const PackedRow *>(values.constFirst().constData());
}

QVector<QVariant> packedRowValues(const std::shared_ptr<const RowStore> &store, int row) {
  return QVector<QVariant>{QVariant::fromValue(PackedRow{store, row})};
}

namespace {

struct PackedRequest {
  const Connection *connection = nullptr;
  const QString *sql = nullptr;
};

// Per thread, so a PackedSelect affects only selects on its own thread; it holds a pointer to the
// SQL text, which must outlive the PackedSelect.
thread_local PackedRequest request;

}  // namespace

PackedSelect::PackedSelect(const Connection *connection, const QString &sql) { request = {connection, &sql}; }

PackedSelect::~PackedSelect() { request = {}; }

bool PackedSelect::take(const Connection *connection, const QString &sql) {
  if (!request.sql || request.connection != connection || *request.sql != sql) return false;
  // Cleared on the first match, so a later select of the same text gets plain rows.
  request = {};
  return true;
}

}  // namespace hv::db
