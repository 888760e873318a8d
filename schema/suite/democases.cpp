#include "schema/suite/democases.h"

#include <QDate>

#include "schema/suite/demodata.h"

namespace hv::schema {

namespace {

int counter = 0;
QString key() { return uniqueKeyFromBits(0xCA5E5ULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
QString q(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }
int count(SqliteFile &f, const QString &sql) { return f.select(sql).first().first().toInt(); }
// "HCSO" + year + "MNI7" + number, beside the demo persons' "MNI9" keys.
QString DemoVictimKey(int index) {
  return QStringLiteral("HCSO%1MNI7%2").arg(QDate::currentDate().toString(QStringLiteral("yy"))).arg(index, 5, 10, QChar(u'0'));
}

}  // namespace

void generateCaseDemoData(SqliteFile &jail, SqliteFile &arrest, SqliteFile &mni) {
  counter = 0;
  const auto bookings = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, LNAME, FNAME FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                     "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 2 OFFSET 1"));
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  int index = 0;
  for (const QStringList &b : bookings) {
    ++index;
    const QString book = q(b[0]), person = q(b[1]);
    // The booking's first case, made when the booking has none.
    if (count(jail, QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = %1").arg(book)) == 0)
      jail.exec(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, CaseID, ACTIVE, CANCEL, Seal, "
                               "STATUS, STATUSDESC, COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, "
                               "UNIQUEKEY) VALUES ('CASE0001', 1, %1, %2, %3, 1, 0, 0, 'FEL', 'FELONY', '26-CF-000101', "
                               "'OBTS00000101', 1, 1, 500, %3)")
                    .arg(book, person, q(key())));
    const QString caseNo = q(jail.select(QStringLiteral("SELECT CASENO FROM KRCASE WHERE BOOKNO = %1 ORDER BY CASEINT "
                                                        "LIMIT 1")
                                             .arg(book))
                                 .first()
                                 .first());
    if (count(jail, QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = %1 AND CASENO = %2").arg(book, caseNo)) == 0)
      jail.exec(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                               "ACL, ACD, FCICCODEV, BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) VALUES ('CHRG0001', 1, "
                               "%1, %2, %3, '2913.02', 'THEFT', 1, 'M', '1', '2399', 500, 1, %4)")
                    .arg(caseNo, book, person, q(key())));
    if (count(jail, QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE BOOKNO = %1 AND CASENO = %2").arg(book, caseNo)) == 0) {
      const QString next = QDate::currentDate().addDays(7 + index).toString(Qt::ISODate);
      jail.exec(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYDATE, ENTRYTIME, "
                               "OFFICERNO, ENTRYBYOFF, DISPOCOMMENTS, NEXTDISPODAY, NEXTDISPOTIME, UNIQUEKEY) VALUES (%1, "
                               "%2, %3, 'DISPO0001', 'ARRAIGNMENT SET', '%4 00:00:00', '1899-12-30 08:00:00', NULL, "
                               "'DEMO OFFICER', 'Set by the court', '%5 00:00:00', '1899-12-30 09:30:00', %6)")
                    .arg(caseNo, book, person, today, next, q(key())));
    }
    // A victim on the case: a juvenile on the first booking, an adult on the second.
    // Victims are person-index entries, keyed as the index keys its persons.
    const QString victim = DemoVictimKey(index);
    if (count(mni, QStringLiteral("SELECT COUNT(*) FROM MNI WHERE ECSOID = %1").arg(q(victim))) == 0) {
      const QString dob = QDate::currentDate().addYears(index == 1 ? -13 : -41).toString(Qt::ISODate);
      mni.exec(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, SEX, RACE, DOB, SSN, UNIQUEKEY) VALUES (%1, "
                              "%2, %3, 'A', %4, 'W', '%5 00:00:00', %6, %7)")
                   .arg(q(victim), q(index == 1 ? QStringLiteral("MERRIWEATHER") : QStringLiteral("HOLLOWAY")),
                        q(index == 1 ? QStringLiteral("JUNIPER") : QStringLiteral("DORIAN")),
                        q(index == 1 ? QStringLiteral("F") : QStringLiteral("M")), dob,
                        q(index == 1 ? QStringLiteral("000-00-0101") : QStringLiteral("000-00-0202")), q(key())));
    }
    if (count(jail, QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = %1 AND VICECSOID = %2").arg(book, q(victim))) == 0)
      jail.exec(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                               "ENTRYDATE, ENTRYTIME, VIC_UPDATE, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, 1, '%6 00:00:00', "
                               "'1899-12-30 10:00:00', 1, %7)")
                    .arg(book, person, caseNo, q(victim), q(index == 1 ? QStringLiteral("CHILD") : QStringLiteral("NEIGHBOR")),
                         today, q(key())));
    if (index != 1) continue;
    // An arrest report of this inmate ready for import.
    const QString arrestNo = QStringLiteral("DEMOARR0001");
    if (count(arrest, QStringLiteral("SELECT COUNT(*) FROM Arrest WHERE ARRESTNO = %1").arg(q(arrestNo))) > 0) continue;
    const QString reportKey = key();
    arrest.exec(QStringLiteral("INSERT INTO Arrest (ARRESTTYPE, WARSTATUS, OTTIC, OFFENSENO, ARRESTNO, OBTS, REPORTDATE, "
                               "COURTCASE, ECSOID, OCCUR_DATE, LEOBOND, LEO_NONE, LEO_ROR, JUDBOND, ARR_DATE, ARR_TIME, "
                               "ARROFFNO, ARROFFNAME, REPOFFAGENCY, FINISHED, UNIQUEKEY) VALUES ('A', 'N', 0, 'DEMOOFF0001', "
                               "%1, 'OBTS00009001', '%2 00:00:00', '26-CF-009001', %3, '%2 00:00:00', 1500, 0, 1, 0, "
                               "'%2 00:00:00', '02:15', '411', 'DEPUTY HALE', 'HCSO', 'X', %4)")
                    .arg(q(arrestNo), today, person, q(reportKey)));
    arrest.exec(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, LNAME, "
                               "FNAME, UNIQUEKEY) VALUES (%1, %2, 'A', 'A', %3, %4, %5, %6)")
                    .arg(q(reportKey), q(arrestNo), person, q(b[2]), q(b[3]), q(key())));
    arrest.exec(QStringLiteral("INSERT INTO Arr_Per (ArrestReportUniqueFKey, ARRESTNO, ARRESTTYPE, CODE, ECSOID, LNAME, "
                               "FNAME, DOB, SEX, UNIQUEKEY) VALUES (%1, %2, 'A', 'V', %3, 'HOLLOWAY', 'DORIAN', "
                               "'%4 00:00:00', 'M', %5)")
                    .arg(q(reportKey), q(arrestNo), q(DemoVictimKey(2)),
                         QDate::currentDate().addYears(-41).toString(Qt::ISODate), q(key())));
    arrest.exec(QStringLiteral("INSERT INTO Arr_Afss (ARRESTNO, CHARGENUM, GOC, ACL, ACD, FSN, COUNTS, FCICCODEV, FSDESC, "
                               "DV, HC, BONDAMT, UNIQUEKEY) VALUES (%1, '1', 'M', 'M', '2', '2921.33', 1, '4801', "
                               "'RESISTING ARREST', 0, 0, 1000, %2), (%1, '2', 'M', 'M', '1', '4511.19', 1, '5404', "
                               "'OPERATING A VEHICLE UNDER THE INFLUENCE', 0, 0, 500, %3)")
                    .arg(q(arrestNo), q(key()), q(key())));
  }
}

}  // namespace hv::schema
