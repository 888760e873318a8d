#pragma once
// Rows of a result kept as the embedded suite read them: one cell of a few
// bytes per value and every text and binary value in one block of bytes,
// as UTF-8 and as stored. A dataset keeps its fetched rows this way and
// makes a value of a field's type only when it is read: a list reads the
// few rows it shows, a report each value once, so most values are never
// made into strings at all.
//
// A dataset asks for them with a PackedSelect around its select; each row
// of the result is then a vector whose first value is a PackedRow (the
// store and the row in it), the other places free for the dataset's
// calculated fields. Every other select gets plain values as before.
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace hv::db {

class Connection;

class RowStore {
 public:
  enum class Kind : quint8 { Null, Integer, Float, Text, Blob };

  explicit RowStore(int columns) : columns_(columns) {}

  int columnCount() const { return columns_; }
  int rowCount() const { return columns_ > 0 ? int(cells_.size() / size_t(columns_)) : 0; }

  // Filling: the values of each row in column order, row after row.
  void addNull() { cells_.push_back(Cell{}); }
  void addInteger(qint64 v) {
    Cell c;
    c.i = v;
    c.kind = Kind::Integer;
    cells_.push_back(c);
  }
  void addFloat(double v) {
    Cell c;
    c.d = v;
    c.kind = Kind::Float;
    cells_.push_back(c);
  }
  void addText(const char *utf8, int size) { addBytes(Kind::Text, utf8, size); }
  void addBlob(const void *data, int size) { addBytes(Kind::Blob, data, size); }

  Kind kind(int row, int column) const { return cell(row, column).kind; }
  qint64 integer(int row, int column) const { return cell(row, column).i; }
  double real(int row, int column) const { return cell(row, column).d; }
  // The bytes of a text (UTF-8) or binary value; an empty text is empty,
  // never null.
  QByteArrayView bytes(int row, int column) const {
    const Cell &c = cell(row, column);
    return c.t.size == 0 ? QByteArrayView("", 0) : QByteArrayView(bytes_.data() + c.t.offset, qsizetype(c.t.size));
  }

  // The value as a plain select gives it: qint64, double, QString,
  // QByteArray or null.
  QVariant value(int row, int column) const;

 private:
  struct Cell {
    union {
      qint64 i = 0;
      double d;
      struct {
        quint32 offset;
        quint32 size;
      } t;
    };
    Kind kind = Kind::Null;
  };
  const Cell &cell(int row, int column) const { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }
  void addBytes(Kind kind, const void *data, int size);

  int columns_;
  std::vector<Cell> cells_;
  std::vector<char> bytes_;
};

// One row of a store, as the first value of a packed result's row.
struct PackedRow {
  std::shared_ptr<const RowStore> store;
  int row = 0;
};

// The packed row a result's row stands for; null for a row of plain values.
const PackedRow *packedRow(const QVector<QVariant> &values);
// The result's row for row `row` of `store`.
QVector<QVariant> packedRowValues(const std::shared_ptr<const RowStore> &store, int row);

// While it lives, the select of `sql` through `connection` on this thread
// returns packed rows when its backend keeps them (the embedded suite);
// any other select, also one run while it is being answered, does not.
class PackedSelect {
 public:
  PackedSelect(const Connection *connection, const QString &sql);
  ~PackedSelect();
  PackedSelect(const PackedSelect &) = delete;
  PackedSelect &operator=(const PackedSelect &) = delete;
  // For the backend: whether this select is the one asked for; true only
  // once.
  static bool take(const Connection *connection, const QString &sql);
};

// The stored date-time form read from UTF-8, as fromStorageText reads it
// from a text.
QDateTime fromStorageText(QByteArrayView utf8);

}  // namespace hv::db
