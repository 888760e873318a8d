#include "schema/suite/demoincidents.h"

#include <QSaveFile>

#include "schema/suite/demodata.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

namespace {

int counter = 0;
QString key() { return uniqueKeyFromBits(0x1AC1DEULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
QString q(const QString &s) {
  return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void person(SqliteFile &jail, const QString &incident, const QString &type, const QString &id, const QString &book,
            const QString &primaryPerson, const QString &last, const QString &first, const QString &middle,
            const QString &day, const char *time, const char *statement) {
  jail.exec(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERSONTYPE, PERECSOID, LINKTOKR, LINKINMNI, INVOLVED_BOOKNO, "
                           "LNAME, FNAME, MNAME, ST_DATE, ST_TIME, STATEMENT, VIC_UPDATE, UNIQUEKEY) VALUES (%1, %2, %3, "
                           "%4, %5, %6, %7, %8, %9, '%10 00:00:00', '1899-12-30 %11', %12, 0, %13)")
                .arg(q(incident), q(type), q(id), q(book), q(primaryPerson), type == QLatin1String("I") ? q(book) : q({}),
                     q(last), q(first), q(middle))
                .arg(day, QLatin1String(time), statement ? q(QLatin1String(statement)) : QStringLiteral("NULL"), q(key())),
            QStringLiteral("demo incidents"));
}

void narrative(SqliteFile &jail, const QString &incident, const char *type, const char *day, const char *time,
               const char *taker, const char *takerNo, const char *officer, const char *officerNo, bool finished,
               const char *body) {
  jail.exec(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, editdate, "
                           "edittime, reptakerperno, reptaker, officerperno, officername, finished) VALUES (%1, %2, '%3', "
                           "%4, '%5 00:00:00', '1899-12-30 %6', '%5 00:00:00', '1899-12-30 %6', '%7', '%8', '%9', %10, %11)")
                .arg(q(key()), q(incident), QLatin1String(type), q(QLatin1String(body)), QLatin1String(day),
                     QLatin1String(time), QLatin1String(takerNo), QLatin1String(taker), QLatin1String(officerNo))
                .arg(q(QLatin1String(officer)), finished ? QStringLiteral("1") : QStringLiteral("0")),
            QStringLiteral("demo incidents"));
}

void charge(SqliteFile &jail, const QString &incident, const char *code, const char *description, const char *penalty,
            const char *comments) {
  jail.exec(QStringLiteral("INSERT INTO KRINCCHG (INCIDENTNO, TYPEOFCHARGE, SHORTDESCRIPTION, COMMENTS, PENALTY, VIC_UPDATE, "
                           "UNIQUEKEY) VALUES (%1, '%2', %3, %4, %5, 0, %6)")
                .arg(q(incident), QLatin1String(code), q(QLatin1String(description)), q(QLatin1String(comments)),
                     q(QLatin1String(penalty)), q(key())),
            QStringLiteral("demo incidents"));
}

}  // namespace

void generateIncidentDemoData(SqliteFile &jail) {
  counter = 0;
  const QString open = QStringLiteral("JIN26000001"), approved = QStringLiteral("JIN26000002");
  const auto own = jail.select(QStringLiteral("SELECT K.BOOKNO, K.ECSOID, K.LNAME, K.FNAME, K.MNAME FROM KRINCIDE I JOIN "
                                              "KARROW K ON K.BOOKNO = I.BOOKNO WHERE I.INCIDENTNO = %1")
                                   .arg(q(open)));
  if (own.isEmpty()) return;
  const QStringList &a = own.first();
  const auto location = jail.select(QStringLiteral("SELECT UNIQUEKEY FROM CFGMOVE ORDER BY DESCRIPT LIMIT 1"));
  const QString place = location.isEmpty() ? QStringLiteral("NULL") : q(location.first().first());

  // The open incident: reported by Sgt. Holbrook, under Cpl. Castell.
  jail.exec(QStringLiteral("UPDATE KRINCIDE SET INCDATE2 = '2026-11-02 00:00:00', INCTIMETO = '1899-12-30 14:35:00', "
                           "FK_CfgMove = %1, FK_IncidentType = '0rK7omBk2eF{WQuG0UjQEj', INMATEMNAME = %2, "
                           "INMATEALLNAME = %3, REPOFFNAME = 'Holbrook, Avery J', REPOFFICERALLNAME = 'Holbrook, Avery J', "
                           "OFFPERNO = '9001', REPTOFFLNAME = 'Holbrook', REPTOFFFNAME = 'Avery', REPTOFFMNAME = 'J', "
                           "REPTSUPALLNAME = 'Castell, Priya S', SUPPERNO = '9004', REPSUPLNAME = 'Castell', "
                           "REPSUPFNAME = 'Priya', REPSUPMNAME = 'S', WITNESS1 = 'Marsh, Lena', CONTRABAND = 1, "
                           "DISCIPLINARYHEARING = 1, CASENO = NULL WHERE INCIDENTNO = %4")
                .arg(place, q(a[4]), q(a[2] + u',' + a[3] + u' ' + a[4]), q(open)),
            QStringLiteral("demo incidents"));
  person(jail, open, QStringLiteral("I"), a[1], a[0], a[1], a[2], a[3], a[4], QStringLiteral("2026-11-02"), "14:40:00",
         nullptr);
  person(jail, open, QStringLiteral("O"), QStringLiteral("9002"), a[0], a[1], QStringLiteral("Marsh"),
         QStringLiteral("Lena"), QString(), QStringLiteral("2026-11-02"), "15:10:00",
         "The inmate would not leave the dayroom at lockdown and was escorted to his cell. A folded note was found in "
         "his sock.");
  charge(jail, open, "102", "Disobeying an order", "5 DAYS", "Refused three direct orders to return to his cell.");
  narrative(jail, open, "I", "2026-11-02", "15:30:00", "DEMO_FA", "9001", "Holbrook, Avery J", "9001", false,
            "At 14:20 the inmate refused to return to his cell for the count. After three orders he was escorted "
            "to cell B-12 by Deputy Marsh and me. A search of his person found a folded note, which was kept.");
  jail.exec(QStringLiteral("INSERT INTO KRAttachments (UniqueKey, AttachedToFKey, AddedByFKey, DateAdded, FileName, "
                           "Comments, Attachment) VALUES (%1, %2, '9001', '2026-11-02 15:45:00', 'Search notes.txt', "
                           "'Notes of the search after lockdown', X'%3')")
                .arg(q(key()), q(open),
                     QString::fromLatin1(QByteArray("Search of the inmate after lockdown, 2026-11-02 14:50\r\n"
                                                    "Found: one folded note (kept as evidence).\r\nSgt. Holbrook\r\n")
                                             .toHex())),
            QStringLiteral("demo incidents"));

  // The approved incident he is named in.
  jail.exec(QStringLiteral("UPDATE KRINCIDE SET INCDATE2 = '2026-11-20 00:00:00', INCTIMETO = '1899-12-30 09:20:00', "
                           "FK_CfgMove = %1, FK_IncidentType = '0aLKw4dBIPL7cu47P2rqHV', REPOFFNAME = 'Holbrook, Avery J', "
                           "REPOFFICERALLNAME = 'Holbrook, Avery J', OFFPERNO = '9001', REPTOFFLNAME = 'Holbrook', "
                           "REPTOFFFNAME = 'Avery', REPTOFFMNAME = 'J', REPTSUPALLNAME = 'Castell, Priya S', "
                           "SUPPERNO = '9004', COMPLETED = 1, APPROVEDBYPERNO = '9001', APPROVEDBYLNAME = 'Holbrook', "
                           "APPROVEDBYFNAME = 'Avery', APPROVEDBYMNAME = 'J', APPROVEDBYALLNAME = 'Holbrook, Avery J', "
                           "RPTCOMPDATE = '2026-11-21 00:00:00', RPTCOMPTIME = '1899-12-30 08:10:00' WHERE INCIDENTNO = %2")
                .arg(place, q(approved)),
            QStringLiteral("demo incidents"));
  const auto other = jail.select(QStringLiteral("SELECT K.BOOKNO, K.ECSOID, K.LNAME, K.FNAME, K.MNAME FROM KRINCIDE I JOIN "
                                                "KARROW K ON K.BOOKNO = I.BOOKNO WHERE I.INCIDENTNO = %1")
                                     .arg(q(approved)));
  if (!other.isEmpty()) {
    const QStringList &o = other.first();
    person(jail, approved, QStringLiteral("I"), o[1], o[0], o[1], o[2], o[3], o[4], QStringLiteral("2026-11-20"),
           "09:40:00", "He pushed me first.");
  }
  charge(jail, approved, "101", "Fighting", "10 DAYS", "Both inmates were separated and checked by the nurse.");
  narrative(jail, approved, "I", "2026-11-20", "10:05:00", "DEMO_FA", "9001", "Holbrook, Avery J", "9001", true,
            "At 09:05 two inmates fought in the dayroom. Both were separated, restrained and checked by the nurse.");
  narrative(jail, approved, "S", "2026-11-20", "11:30:00", "DEMO_LA", "9002", "Marsh, Lena", "9002", true,
            "I saw the second inmate push the first one before the fight began.");
}

void writeDemoJailConfigIni(const QString &configDir) {
  const QString path = configDir + QStringLiteral("/JailConfig.Ini");
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw SuiteError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
  // The division commander is not used at the demo site (empty caption);
  // the department director has no caption (shown as "Not Applicable").
  f.write("[REPORTS]\r\n"
          "ReportingOfficerSignatureLabel=Reporting Officer\r\n"
          "SupervisorSignatureLabel=Shift Supervisor\r\n"
          "SecuritySergeantSignatureLabel=Security Sergeant\r\n"
          "ShiftCommanderSignatureLabel=Shift Commander\r\n"
          "LieutenantSignatureLabel=Watch Lieutenant\r\n"
          "DivisionCommanderSignatureLabel=\r\n"
          "BureauSupervisorSignatureLabel=Bureau Supervisor\r\n");
  if (!f.commit()) throw SuiteError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

}  // namespace hv::schema
