#pragma once
// Checks shared by the tests of data modules.
#include <QObject>
#include <QTest>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

namespace hv::test {

// The dataset named `name` among the children of `owner` opens and has
// fields; it is closed again. Returns false (after a test failure) when not.
inline bool dataSetOpens(QObject *owner, const QString &name) {
  auto *ds = owner->findChild<hv::db::DataSet *>(name);
  if (!ds) {
    QTest::qFail(qPrintable(QStringLiteral("no dataset %1").arg(name)), __FILE__, __LINE__);
    return false;
  }
  ds->close();
  try {
    ds->open();
  } catch (const hv::db::DbError &e) {
    QTest::qFail(qPrintable(name + QStringLiteral(": ") + e.message()), __FILE__, __LINE__);
    return false;
  }
  const bool ok = ds->active() && ds->fieldCount() > 0;
  ds->close();
  if (!ok) QTest::qFail(qPrintable(name + QStringLiteral(" has no fields")), __FILE__, __LINE__);
  return ok;
}

}  // namespace hv::test
