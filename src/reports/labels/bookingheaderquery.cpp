#include "reports/labels/bookingheaderquery.h"

#include "booking_data/dmKarrow.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

const QStringList &BookingReportColumns() {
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
      "BOOKEDBYNO SEARCHEDBYNO PRINTSBYNO PHOTOBYNO RELSUPNO JURISDICTION JURISDICTIONCODE WARRANT SIGNATURE SIGNATURE2 "
      "SIGNATURE3 INS INSNUMBER INSCOUNTRYCODE VIC_UPDATE DOC SexualOffense SexualPredator BOOKTIMESTAMP CHECKEDIN "
      "InmateTimeServed InmateTimeWorked InmateReleaseTime FingerPrintStatus GLOBALSENTENCECOMMENTS MARITALSTATUS "
      "UNIQUEKEY").split(u' ');
  return columns;
}

QString BookingHeaderSql(const QString &bookingTable) {
  const QString table = bookingTable.trimmed().toUpper();
  if (table != QLatin1String("KARROW") && table != QLatin1String("KRHISTO"))
    throw hv::db::DbError(QStringLiteral("Unknown booking table \"%1\".").arg(bookingTable));
  QStringList bracketed;
  for (const QString &c : BookingReportColumns()) bracketed << u'[' + c + u']';
  return QStringLiteral("SELECT ") + bracketed.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table +
         QStringLiteral(" (READUNCOMMITTED) WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO");
}

QString BookingTableInUse(const TdtmKarrow &karrow) {
  return karrow.xsJailDataSourceInUse == &karrow.dtsJailHistory ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
}

QString BookingNumberInUse(const TdtmKarrow &karrow) {
  hv::db::DataSet *ds = karrow.xsJailDataSourceInUse ? karrow.xsJailDataSourceInUse->dataSet() : nullptr;
  if (!ds) throw hv::db::DbError(QStringLiteral("No booking is open."));
  return ds->fieldByName(QStringLiteral("BOOKNO")).asString();
}

void OpenBookingHeader(hv::db::DataSet &query, const QString &bookingTable, const QString &facilityCode,
                       const QString &bookNo) {
  query.close();
  query.setSqlText(BookingHeaderSql(bookingTable));
  query.paramByName(QStringLiteral("FACICODE")).value = facilityCode.trimmed();
  query.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  query.open();
}
