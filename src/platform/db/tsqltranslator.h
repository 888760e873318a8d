#pragma once
// Translation of the T-SQL the program speaks into SQLite.
#include <QString>
#include <QStringList>
#include <QVector>

struct sqlite3;

namespace hv::db {

struct TranslateContext {
  QString mainDatabase;  // three-part names naming it resolve to the main schema
};

struct ProcedureArg {
  QString name;      // "@UserName", or empty when positional
  QString valueSql;  // ":param", a literal, or "?"
  bool output = false;
};

struct Translation {
  QString sql;
  QStringList databases;
  bool isProcedureCall = false;
  QString procedure;
  QVector<ProcedureArg> args;
  QString returnParam;
};

Translation translateTSql(const QString &tsql, const TranslateContext &ctx);
void registerSuiteFunctions(sqlite3 *db);

}  // namespace hv::db
