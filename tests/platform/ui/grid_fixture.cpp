#include "grid_fixture.h"

#include "platform/db/sqlitebackend.h"
#include "support/testsql.h"

namespace hv::test {

GridFixture::GridFixture() {
  // The fixture's tables and rows: not the program's T-SQL.
  const TestOwnSql own;
  const QString file = dir_.filePath(QStringLiteral("JAIL.db"));
  hv::db::createSqliteDatabase(file);
  conn_ = std::make_unique<hv::db::Connection>();
  conn_->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
  conn_->execute(QStringLiteral(
      "CREATE TABLE KRMOVE (MOVENO varchar(15) NOT NULL, BOOKNO varchar(15), LNAME varchar(30), FNAME varchar(20),"
      " SEX varchar(1), SCHMOVDATE datetime, SCHMOVTIME datetime, COMPLETE bit, CANCELED bit, INJAIL int, JUVENILE bit,"
      " DEST varchar(40), COURT varchar(30), MOVEINT int, COMMENTS text, UNIQUEKEY varchar(22) PRIMARY KEY)"));
  conn_->execute(QStringLiteral(
      "INSERT INTO KRMOVE VALUES"
      " ('MOV0001', 'B1', 'ADAMS', 'JOHN', 'M', '2026-03-01 00:00:00', '1899-12-30 09:30:00', 1, 0, 1, 0, 'COURT',"
      "  'CIRCUIT', 1, 'to court', 'K1'),"
      " ('MOV0002', 'B2', 'BAKER', 'MARY', 'F', '2026-03-02 00:00:00', '1899-12-30 13:15:00', 0, 1, 0, 0, 'CLINIC',"
      "  NULL, 2, NULL, 'K2'),"
      " ('MOV0003', 'B3', 'CLARK', 'ALEX', 'M', '2026-03-03 00:00:00', '1899-12-30 08:00:00', 1, 1, 1, 0, 'TRANSFER',"
      "  'DISTRICT', 3, 'both flags', 'K3'),"
      " ('MOV0004', 'B4', 'DAVIS', 'SAM', 'U', '2026-03-04 00:00:00', NULL, 0, 0, 1, 1, 'COURT', 'CIRCUIT', 4,"
      "  'juvenile', 'K4'),"
      " ('MOV0005', 'B5', 'EVANS', 'KIM', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5, NULL, 'K5')"));
  conn_->execute(QStringLiteral(
      "CREATE TABLE CFGFACI (FACILITYID varchar(10), FACILITYDESC varchar(45), UNIQUEKEY varchar(22) PRIMARY KEY)"));
  conn_->execute(QStringLiteral("INSERT INTO CFGFACI VALUES ('MAIN', 'Main Jail', 'F1'), ('ANNEX', 'Annex', 'F2'),"
                                " ('WORK', 'Work Release Center', 'F3')"));
  conn_->execute(QStringLiteral("CREATE TABLE CFGCOURT (COURT varchar(30), CITY varchar(30), STATE varchar(2),"
                                " UNIQUEKEY varchar(22) PRIMARY KEY)"));
  conn_->execute(QStringLiteral("INSERT INTO CFGCOURT VALUES ('CIRCUIT', 'Halvern', 'OR', 'C1'),"
                                " ('DISTRICT', 'Marlow', 'WA', 'C2')"));
}

std::unique_ptr<hv::db::DataSet> GridFixture::query(const QString &sql, const QString &name) {
  auto q = std::make_unique<hv::db::DataSet>();
  q->setObjectName(name);
  q->setConnection(conn_.get());
  q->setSqlText(sql);
  return q;
}

std::unique_ptr<hv::db::DataSet> GridFixture::movements() {
  return query(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"), QStringLiteral("qryMove"));
}

QList<hv::ui::DataColumn> GridFixture::movementColumns() {
  using hv::ui::DataColumn;
  DataColumn inJail(QStringLiteral("INJAIL"), 8, QStringLiteral("In Jail ?"));
  inJail.checkBox = hv::ui::CheckBoxMode::On;
  inJail.checkedValue = 1;
  return {inJail,
          DataColumn(QStringLiteral("SCHMOVDATE"), 10, QStringLiteral("Date"), QStringLiteral("Schedule")),
          DataColumn(QStringLiteral("SCHMOVTIME"), 9, QStringLiteral("Time"), QStringLiteral("Schedule")),
          DataColumn(QStringLiteral("LNAME"), 10, QStringLiteral("Last"), QStringLiteral("Name")),
          DataColumn(QStringLiteral("FNAME"), 8, QStringLiteral("First"), QStringLiteral("Name")),
          DataColumn(QStringLiteral("COMPLETE"), 6, QStringLiteral("Done"), QStringLiteral("Flags")),
          DataColumn(QStringLiteral("CANCELED"), 8, QStringLiteral("Cancelled"), QStringLiteral("Flags")),
          DataColumn(QStringLiteral("DEST"), 12, QStringLiteral("Destination")),
          DataColumn(QStringLiteral("SEX"), 6, QStringLiteral("Gender"))};
}

QVariant GridFixture::scalar(const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = conn_->select(sql);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

}  // namespace hv::test
