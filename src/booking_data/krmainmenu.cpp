#include "booking_data/krmainmenu.h"

#include "booking_data/dmKarrow.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

namespace KRMainMenu {

namespace {

// The cases of the booking that count: not cancelled, not sealed.
const char *const kCountingCases =
    " FROM KRCASE (READUNCOMMITTED) WHERE ECSOID = :ECSOID AND BOOKNO = :BOOKNO AND ISNULL(CANCEL, 0) = :CANCEL"
    " AND (ISNULL(Seal, 0) <> 1)";

// Runs one bond statement on the scratch query and adds up its columns.
double bondSum(const QString &select, const QString &BookNo, const QString &ECSOID, const char *routine) {
  if (!dtmKarrow) {
    hv::ui::warningBox(QStringLiteral("The booking data module is not created / procedure: TfrmKRMainMenu.") +
                       QLatin1String(routine));
    return 0;
  }
  hv::db::DataSet &q = dtmKarrow->qryCalculateBonds;
  try {
    q.close();
    q.setSqlText(select + QLatin1String(kCountingCases));
    q.paramByName(QStringLiteral("CANCEL")).value = false;
    q.paramByName(QStringLiteral("ECSOID")).value = ECSOID;
    q.paramByName(QStringLiteral("BOOKNO")).value = BookNo;
    q.open();
    double total = 0;
    for (int i = 0; i < q.fieldCount(); ++i) total += q.fieldAt(i).isNull() ? 0.0 : q.fieldAt(i).asFloat();
    q.close();
    q.setSql({});
    return total;
  } catch (const std::exception &e) {
    q.close();
    q.setSql({});
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRMainMenu.") + QLatin1String(routine));
    return 0;
  }
}

}  // namespace

double CalculateBondTotal(const QString &BookNo, const QString &ECSOID) {
  return bondSum(QStringLiteral("SELECT SUM(BONDJUDGEAMOUNT * ISNULL(BONDJUD,0)) AS BONDJUDAMOUNT,"
                                "SUM(BONDLEOAMOUNT * ISNULL(BONDLEO,0)) AS BONDLEOAMOUNT"),
                 BookNo, ECSOID, "CalculateBondTotal");
}

double CalculateLEOBondTotal(const QString &BookNo, const QString &ECSOID) {
  return bondSum(QStringLiteral("SELECT SUM(BONDLEOAMOUNT)"), BookNo, ECSOID, "CalculateLEOBondTotal");
}

double CalculateJUDGEBondTotal(const QString &BookNo, const QString &ECSOID) {
  return bondSum(QStringLiteral("SELECT SUM(BONDJUDGEAMOUNT)"), BookNo, ECSOID, "CalculateJUDGEBondTotal");
}

void SelectMainMenuTab(int) {}

}  // namespace KRMainMenu
