#pragma once
// A small embedded suite for the data-aware screens' tests: a temporary
// folder with JAIL.db holding a few movements, facilities and courts.
#include <QTemporaryDir>

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

namespace hv::test {

class GridFixture {
 public:
  GridFixture();
  hv::db::Connection &connection() { return *conn_; }
  QString folder() const { return dir_.path(); }
  // A dataset over the suite (not open).
  std::unique_ptr<hv::db::DataSet> query(const QString &sql, const QString &name = QStringLiteral("qry"));
  // The movements: MOVENO, BOOKNO, LNAME, FNAME, SEX, SCHMOVDATE,
  // SCHMOVTIME, COMPLETE, CANCELED, INJAIL (1 = in jail), JUVENILE, DEST,
  // COURT, COMMENTS, UNIQUEKEY, ordered by MOVENO:
  //   0 MOV0001 ADAMS   completed, in jail
  //   1 MOV0002 BAKER   cancelled
  //   2 MOV0003 CLARK   completed and cancelled
  //   3 MOV0004 DAVIS   juvenile
  //   4 MOV0005 EVANS   no flags (NULL)
  std::unique_ptr<hv::db::DataSet> movements();
  // The movement list's columns: INJAIL (check box for 1), SCHMOVDATE and
  // SCHMOVTIME under "Schedule", LNAME and FNAME under "Name", COMPLETE
  // and CANCELED under "Flags", DEST, SEX.
  static QList<hv::ui::DataColumn> movementColumns();
  // One value of the database ("SELECT <expr> FROM ...").
  QVariant scalar(const QString &sql);

 private:
  QTemporaryDir dir_;
  std::unique_ptr<hv::db::Connection> conn_;
};

}  // namespace hv::test
