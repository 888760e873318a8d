#pragma once
// SQL Server's own rules on a T-SQL text that the embedded translation
// would run anyway: the TDS test server refuses what SQL Server refuses,
// with its error numbers and messages, from the columns' declared types
// (docs/ARCHITECTURE.md, "The TDS test server"):
//   402  a text, ntext or image column compared (=, <>, <, >, IN ...)
//   306  a text, ntext or image column sorted or grouped
//   421  a text, ntext or image column selected DISTINCT (or by a UNION)
//   8120 a column in the select list neither grouped nor aggregated
//   1033 ORDER BY in a subquery or derived table without TOP
//   245  a string column compared with an integer where a stored value is
//        no number; an integer column compared with a text that is none
//   512  a subquery in a scalar place that returns several rows
//   8152 a literal longer than its char/varchar column (INSERT, UPDATE), a
//        value an INSERT ... SELECT gives longer than its column
//   242  a datetime literal before 1753
// and ISNULL's result takes the type of its first argument: a replacement
// longer than a (var)char column is cut to it.
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace hv::test::tds {

struct RuleError {
  int number;
  int severity;
  QString text;
};

class TSqlRules {
 public:
  // The declared types of a table's columns (upper-case names, lower-case
  // types); empty for a table not known.
  using ColumnTypes = std::function<QHash<QString, QString>(const QString &table)>;
  // Runs a look-up of the rules' own (SQL Server's T-SQL) on the session;
  // nullopt when it cannot run.
  using Probe = std::function<std::optional<hv::db::ResultSet>(const QString &sql, const hv::db::ParamValues &params)>;

  TSqlRules(ColumnTypes types, Probe probe) : types_(std::move(types)), probe_(std::move(probe)) {}

  // The refusal SQL Server gives the text, if any. `paramTypes`: the
  // parameters' server types as they arrived (upper-case names, no "@").
  std::optional<RuleError> check(const QString &sql, const hv::db::ParamValues &params,
                                 const QHash<QString, QString> &paramTypes);
  // The text computing what SQL Server computes where the translation
  // alone would not (ISNULL's type).
  QString asServerComputes(const QString &sql);

 private:
  ColumnTypes types_;
  Probe probe_;
};

}  // namespace hv::test::tds
