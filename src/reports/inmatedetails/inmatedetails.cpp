/*
 * Helpers the inmate-detail reports call to reach the open booking through the global booking data
 * module (dtmKarrow). The module's data source in use decides whether the current table or the
 * released one is read. The booking lookups raise a DbError when the module, its source or its
 * dataset is absent, so callers run them inside a try or a guard. The other functions build column
 * lists, wrap work in a transaction, join address parts, read the agency's name, logo and custom
 * text, and show a handler's error. None of them keeps state beyond the column list, which is
 * built once.
 */
#include "reports/inmatedetails/inmatedetails.h"

#include <QTextDocument>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

namespace hv::inmatedetails {

// A booking counts as released only when the source in use is the history source object itself,
// compared by address. With no booking data module the answer is false, so BookingTableInUse then
// picks KARROW.
bool ReleasedBookingInUse() {
  return dtmKarrow && dtmKarrow->xsJailDataSourceInUse == &dtmKarrow->dtsJailHistory;
}

QString BookingTableInUse() { return ReleasedBookingInUse() ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW"); }

// Raises instead of returning a null reference: both the module and its table in use must exist.
hv::db::DataSet &BookingRow() {
  if (!dtmKarrow || !dtmKarrow->xsJailTableInUse) throw hv::db::DbError(QStringLiteral("No booking is open."));
  return *dtmKarrow->xsJailTableInUse;
}

// Reads through the data source in use rather than xsJailTableInUse, so it follows whichever of
// current or history is selected. A missing module, source or dataset all raise the same error.
hv::db::DataSet &BookingInUse() {
  hv::db::DataSet *ds = dtmKarrow && dtmKarrow->xsJailDataSourceInUse ? dtmKarrow->xsJailDataSourceInUse->dataSet()
                                                                      : nullptr;
  if (!ds) throw hv::db::DbError(QStringLiteral("No booking is open."));
  return *ds;
}

// The value comes from the row the dataset points at now, and it raises through BookingInUse when
// no booking is open.
QString BookingNumberInUse() { return BookingInUse().fieldByName(QStringLiteral("BOOKNO")).asString(); }

const QStringList &BookingColumns() {
  // Built on the first call by splitting on single spaces, and kept for later calls. A doubled
  // space in the string would produce an empty column name. The header queries select in exactly
  // this order.
  static const QStringList columns = QStringLiteral(
      "BOOKNO ECSOID CELLKEY OBTS OTHER LNAME FNAME MNAME TITLE DOB RACE SEX AGE HISPANIC HEIGHT WEIGHT HAIR EYES SSN "
      "LOCATION FACICODE FACILITY PHASE TOWER FLOOR POD CELLNO BED ESCAPERISK HIGHPROF SUICIDEW ISOLATION NAMERELEAS "
      "ALLOWVISIT ALLOWPHONE PHONEDATE PHONETIME TRUSTY BOOKDATE BOOKTIME CASESPEND TOTALSENTDAYS DONOTREL HOLDEXT "
      "RELDATE RELTIME RELSUPNAME RELOFFNAME RELOFFNO RELCOMMENT RELSTATUS RELESCAPE RELTXR RELTXRTO RELEXT RELEXTTO "
      "RELOTH RELOTHCOM RELCOURTORDER RELROR RELRORPER RELFUR RELCOURTAUTH RELFURPER RELFURRETD RELFURRETT "
      "RELTIMESERVED SUICIDESCR SUICCLASS KPFROMCOMMENTS KPFROM CELLLOCATION PROPITEMNO BONDJUDNAME BONDLEONAME BOOKBY "
      "RELIGION INMPICTURE OCCUPATION EMPLOYER EMPLOYERPHONE MAILINGADDRESS PHYSICALADDRESS PLACEOFBIRTH "
      "DRIVERLICENSENO PHONENO JUVENILE ADULT CITIZENSHIP SEXOFFENDER VIOLENT GENERALPOPULATION SPECIALSEGREGATION "
      "CLOSEOBSERVATION HIGHOBSERVATION LOWOBSERVATION FEDERAL HOLD HOUSENO CITY STATE ZIP PHONE PHOTOBY SEARCHBY "
      "PRINTBY STREET OTHERCOUNTY COUNTYNAME BONDOUT BONDOUTAMOUNT POWERNO DAYSSERVED IMAGE_TYPE CLASSCODE "
      "CLASSCODEDESC LASTUPDDATE LASTUPDUSERNAME LASTUPDFULLNAME ACCOUNT RELCARECENTER RELCARECENTERDESC INMATESTATUS "
      "INMATESTATUSDESC TRUSTYSTATUS RELDEMANDAGENCY RELDEMANDAGNCYDESC LASTRECLASSDATE LASTRECLASSTIME SID FBI_ID "
      "OCA_ID STATE_ID WEEKENER PRINTS HENRY GLBBONDAMOUNT GLBBONDJDGAMOUNT GLBBONDLEOAMOUNT WORKRELEASE WORKRELTYPE "
      "BOOKEDBYNO SEARCHEDBYNO PRINTSBYNO PHOTOBYNO RELSUPNO JURISDICTION JURISDICTIONCODE WARRANT SIGNATURE "
      "SIGNATURE2 SIGNATURE3 INS INSNUMBER INSCOUNTRYCODE VIC_UPDATE DOC SexualOffense SexualPredator BOOKTIMESTAMP "
      "CHECKEDIN InmateTimeServed InmateTimeWorked InmateReleaseTime FingerPrintStatus GLOBALSENTENCECOMMENTS "
      "MARITALSTATUS UNIQUEKEY").split(u' ');
  return columns;
}

// Example: columns {BOOKNO, DOB} with alias "k" give "k.[BOOKNO], k.[DOB]". An empty alias gives
// "[BOOKNO], [DOB]", and an empty list gives an empty string.
QString BracketedBookingColumns(const QStringList &columns, const QString &alias) {
  QStringList out;
  out.reserve(columns.size());
  const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
  for (const QString &c : columns) out << prefix + u'[' + c + u']';
  return out.join(QStringLiteral(", "));
}

void WriteKarrowTransLogIn(hv::db::Connection &tx, const QString &key1, const QString &key2, const QString &key3,
                           const QString &note2, const QString &table, TnvTransEventType event) {
  // Forwards to the booking data module with no null check, so dtmKarrow must exist when this is
  // called.
  dtmKarrow->WriteKarrowTransLogIn(tx, key1, key2, key3, note2, table, event);
}

void InOneTransaction(hv::db::Connection &tx, const std::function<void()> &work) {
  tx.startTransaction();
  try {
    work();
    // Commits only when work returns normally.
    tx.commit();
  } catch (...) {
    // The rollback is wrapped so that a failure while rolling back cannot replace the original
    // exception, which the bare throw then rethrows unchanged.
    try {
      tx.rollback();
    } catch (...) {
    }
    throw;
  }
}

// Example: house number 12, empty quadrant and street "Main St" give "12 Main St". A house number
// alone gives "12 " with its trailing space, and all three empty give an empty string.
QString StreetAddress(const QVariant &houseNo, const QVariant &quad, const QVariant &street) {
  QString address;
  const QString h = houseNo.isNull() ? QString() : houseNo.toString();
  const QString q = quad.isNull() ? QString() : quad.toString();
  const QString s = street.isNull() ? QString() : street.toString();
  if (!h.isEmpty()) address += h + u' ';
  if (!q.isEmpty()) address += q + u' ';
  if (!s.isEmpty()) address += s;
  return address;
}

QString AgencyName() { return GetAgencyInfo(QStringLiteral("NAME")).trimmed(); }

// A null QImage when the master configuration module is absent.
QImage AgencyLogo() { return dtmMastCfg ? dtmMastCfg->GetLogoAsJpeg() : QImage(); }

QString CustomReportPlainText(const QString &key) {
  if (!dtmJAILCFG) return {};
  const QString text = dtmJAILCFG->GetCustomReportText(key);
  // Text made only of whitespace counts as none.
  if (text.trimmed().isEmpty()) return {};
  // Qt::mightBeRichText is a heuristic. Text it judges rich is parsed as HTML and reduced to what
  // it shows, so tags never print literally.
  if (Qt::mightBeRichText(text)) {
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
  }
  return text;
}

// Every exception is caught and shown here, so no error escapes the handler to its caller.
void GuardedHandler(const QString &procedure, const std::function<void()> &handler) {
  try {
    handler();
  } catch (...) {
    // The cursor is set to the arrow first so the message appears with the default cursor.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: ") + procedure);
  }
}

}  // namespace hv::inmatedetails
