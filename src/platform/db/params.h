#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace hv::db {

// A statement or stored-procedure parameter.
struct Param {
  QString name;    // without ":" (statements) or with "@" (procedures)
  QVariant value;  // null QVariant = NULL
  bool output = false;
  // The parameter's declared type (a QMetaType id: QString, bool, int,
  // qlonglong, double, QDateTime, QByteArray) and, for texts and binary
  // values, its declared size in characters or bytes. An output parameter
  // is sent with room for a value of that type and size, whatever its
  // value is before the call; 0 = the value's own type.
  int type = 0;
  int size = 0;
};

// Named parameter values for a statement, in any order.
using ParamValues = QVector<QPair<QString, QVariant>>;

}  // namespace hv::db
