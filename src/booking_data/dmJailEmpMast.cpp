/*
 * Connects to the employee database under the program id EMPMAST and prepares two queries on it.
 * The first is a read-only select of one employee row by person number, run with READUNCOMMITTED
 * so uncommitted rows can be read. The second is the full employee list sorted by last, first and
 * middle name. GetEmployeeUniqueKey drives the single-row query from the signed-in login. The
 * constructor publishes the instance in dtmJailEmpMast, which JailEmpMast() uses to make the
 * module on demand.
 */
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/ondemandmodule.h"

#include <QCoreApplication>

#include <stdexcept>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

TdtmJailEmpMast *dtmJailEmpMast = nullptr;

TdtmJailEmpMast::TdtmJailEmpMast(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbMNI(this), qryEmpMast_Select(this), tblEmpMast(this) {
  // The last instance made becomes the global; the destructor clears it only while it still points
  // here.
  dtmJailEmpMast = this;
  setObjectName(QStringLiteral("dtmJailEmpMast"));
  SetupSuiteConnection(dbMNI, QStringLiteral("dbMNI"), &NvConfigInfo, QStringLiteral("EMPMAST"));

  const QString columns = QStringLiteral(
      "PERNO, SSN, FNAME, MNAME, LNAME, UNIT, RANK, NAME, EMPID, BADGE_NUMBER");
  qryEmpMast_Select.setObjectName(QStringLiteral("qryEmpMast_Select"));
  qryEmpMast_Select.setConnection(&dbMNI);
  qryEmpMast_Select.setSql({QStringLiteral("SELECT ") + columns + QStringLiteral(", UniqueKey"),
                            QStringLiteral("FROM EMPMAST (READUNCOMMITTED)"), QStringLiteral("WHERE PerNo = :PerNo")});
  qryEmpMast_Select.setReadOnly(true);

  tblEmpMast.setObjectName(QStringLiteral("tblEmpMast"));
  tblEmpMast.setConnection(&dbMNI);
  tblEmpMast.setSql({QStringLiteral("SELECT ") + columns + QStringLiteral(", IsApparatus, UniqueKey"),
                     QStringLiteral("FROM EMPMAST"), QStringLiteral("ORDER BY LNAME, FNAME, MNAME")});
  tblEmpMast.AutoLoadIndexDefs = false;
  // With AutoLoadIndexDefs off, the index definitions come from this list; PERNO's entry alone has
  // its third flag set.
  tblEmpMast.SetIndexDefs({{QStringLiteral("PERNO"), QStringLiteral("PERNO"), true, false},
                           {QStringLiteral("LNAME"), QStringLiteral("LNAME"), false, false},
                           {QStringLiteral("FNAME"), QStringLiteral("FNAME"), false, false},
                           {QStringLiteral("MNAME"), QStringLiteral("MNAME"), false, false}});
  tblEmpMast.Loaded();
}

TdtmJailEmpMast::~TdtmJailEmpMast() {
  if (dtmJailEmpMast == this) dtmJailEmpMast = nullptr;
}

TdtmJailEmpMast &JailEmpMast() { return OnDemandModule(dtmJailEmpMast); }

QString TdtmJailEmpMast::GetEmployeeUniqueKey(const QString &) {
  QString result;
  try {
    qryEmpMast_Select.close();
    // Without the Karrow module the login is empty, and the look-up still runs with it.
    const QString login = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
    // The throw lands in the catch below: the officer sees the warning and the caller gets an
    // empty key.
    if (!dtmAccess) throw std::runtime_error("The officer's person number is not known (no access data module).");
    qryEmpMast_Select.paramByName(QStringLiteral("PerNo")).value = AccessGetLoginPERNO(login);
    qryEmpMast_Select.open();
    // A person number with no employee row leaves the result empty, without a warning.
    if (!qryEmpMast_Select.isEmpty()) result = qryEmpMast_Select.fieldByName(QStringLiteral("UniqueKey")).asString();
    qryEmpMast_Select.close();
  } catch (const std::exception &e) {
    qryEmpMast_Select.close();
    hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / Procedure TdtmJailEmpMast.GetEmployeeUniqueKey"));
    return QString();
  }
  return result;
}
