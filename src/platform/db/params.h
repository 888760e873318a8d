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
};

// Named parameter values for a statement, in any order.
using ParamValues = QVector<QPair<QString, QVariant>>;

}  // namespace hv::db
