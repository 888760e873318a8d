#include "schema/suite/demorecordtabs.h"

#include "schema/suite/demodata.h"

#include <tuple>

namespace hv::schema {

namespace {

int counter = 0;
QString key() { return uniqueKeyFromBits(0x7AB5ULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
QString q(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Copies the first row `where` selects in `table`, with the columns of
// `set` given new values, as a row of the demo booking; nothing when the
// booking (the first column of `set`) has such a row already.
void copyRow(SqliteFile &jail, const QString &table, const QString &where, const QList<QPair<QString, QString>> &set) {
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(table, set.first().first, set.first().second))
          .first()
          .first()
          .toInt() > 0)
    return;
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).first().first().toInt() == 0) return;
  jail.exec(QStringLiteral("CREATE TEMP TABLE demo_copy AS SELECT * FROM %1 WHERE %2 LIMIT 1").arg(table, where));
  QStringList assignments;
  for (const auto &s : set) assignments << QStringLiteral("%1 = %2").arg(s.first, s.second);
  jail.exec(QStringLiteral("UPDATE demo_copy SET %1").arg(assignments.join(QStringLiteral(", "))));
  jail.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM demo_copy").arg(table));
  jail.exec(QStringLiteral("DROP TABLE demo_copy"));
}

}  // namespace

void generateRecordTabsDemoData(SqliteFile &jail, SqliteFile &cfg) {
  counter = 0;
  const auto rows = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, UNIQUEKEY, LNAME, FNAME, MNAME, FACICODE, FACILITY, BOOKDATE FROM KARROW "
                     "WHERE IFNULL(JUVENILE, 0) = 0 AND IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"));
  if (rows.isEmpty()) return;
  const QStringList &b = rows.first();
  const QString book = q(b[0]), person = q(b[1]), bookingKey = q(b[2]);
  const QString other = QStringLiteral("BOOKNO <> %1").arg(book);
  copyRow(jail, QStringLiteral("KRMEDI"), other,
          {{QStringLiteral("BOOKNO"), book}, {QStringLiteral("ECSOID"), person}, {QStringLiteral("UNIQUEKEY"), q(key())}});
  copyRow(jail, QStringLiteral("KRIPROP"), other,
          {{QStringLiteral("BOOKNO"), book}, {QStringLiteral("ECSOID"), person}, {QStringLiteral("UNIQUEKEY"), q(key())}});
  // An event with its inmate's person row.
  const auto source = jail.select(QStringLiteral("SELECT UNIQUEKEY FROM KREVENT WHERE %1 AND UNIQUEKEY IN (SELECT "
                                                 "EVNT_UNIQUEKEY FROM KREVNPER) ORDER BY BOOKNO LIMIT 1")
                                      .arg(other));
  if (!source.isEmpty()) {
    const QString eventKey = q(key());
    const QString from = QStringLiteral("UNIQUEKEY = %1").arg(q(source.first().first()));
    const bool had = jail.select(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = %1").arg(book)).first().first().toInt() > 0;
    copyRow(jail, QStringLiteral("KREVENT"), from,
            {{QStringLiteral("BOOKNO"), book}, {QStringLiteral("ECSOID"), person}, {QStringLiteral("UNIQUEKEY"), eventKey}});
    if (!had)
      copyRow(jail, QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = %1 AND PERSONTYPE = 'I'").arg(q(source.first().first())),
              {{QStringLiteral("EVNT_UNIQUEKEY"), eventKey},
               {QStringLiteral("LINKTOKR"), book},
               {QStringLiteral("LINKINMNI"), person},
               {QStringLiteral("PERECSOID"), person},
               {QStringLiteral("INVOVLED_BOOKNO"), book},
               {QStringLiteral("LNAME"), q(b[3])},
               {QStringLiteral("FNAME"), q(b[4])},
               {QStringLiteral("MNAME"), q(b[5])},
               {QStringLiteral("UNIQUEKEY"), q(key())}});
  }
  copyRow(jail, QStringLiteral("KRVISIT"), QStringLiteral("INM_BOOKNO <> %1").arg(book),
          {{QStringLiteral("INM_BOOKNO"), book}, {QStringLiteral("INM_ECSOID"), person}, {QStringLiteral("UNIQUEKEY"), q(key())}});
  const auto cases = jail.select(QStringLiteral("SELECT CASENO FROM KRCASE WHERE BOOKNO = %1 ORDER BY CASENO").arg(book));
  copyRow(jail, QStringLiteral("KRVICTIM"), other,
          {{QStringLiteral("BOOKNO"), book},
           {QStringLiteral("ECSOID"), person},
           {QStringLiteral("CASENO"), cases.isEmpty() ? QStringLiteral("CASENO") : q(cases.first().first())},
           {QStringLiteral("UNIQUEKEY"), q(key())}});
  copyRow(jail, QStringLiteral("JL_KR_XREF"), other,
          {{QStringLiteral("BOOKNO"), book}, {QStringLiteral("MNINO"), person}, {QStringLiteral("UNIQUEKEY"), q(key())}});
  copyRow(jail, QStringLiteral("KRWatchLog"), QStringLiteral("BookNo <> %1").arg(book),
          {{QStringLiteral("BookNo"), book}, {QStringLiteral("EcsoId"), person}, {QStringLiteral("UniqueKey"), q(key())}});
  const auto items = jail.select(QStringLiteral("SELECT UniqueKey, Description FROM CfgIssueProp ORDER BY Description LIMIT 1"));
  if (!items.isEmpty())
    jail.exec(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, CfgIssuePropFKey, Item, Returned, Quantity, IssuedOn, "
                             "IssuedByPerNo, UniqueKey) VALUES (%1, %2, %3, 0, 2, %4, '9001', %5)")
                  .arg(book, q(items.first()[0]), q(items.first()[1]), q(b[8]), q(key())));
  // A second medical screening, a housing and needs interview and a PREA
  // interview.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = %1").arg(book)).first().first().toInt() == 1)
    jail.exec(QStringLiteral("INSERT INTO KRMEDI (MEDICALNO, MEDICALINT, BOOKNO, ECSOID, RPTDATE, RPTTIME, MEDICALHISTBY, "
                             "MEDICALHISTBYNO, CONSCIOUS, NORMALBEHAV, USEMEDICINE, MEDICATIONUSED, KINLNAME, KINFNAME, "
                             "NextOfKinRelationship, PLACEMENT_GENERALPOP, UNIQUEKEY) VALUES ('MED0002', 2, %1, %2, "
                             "'2026-11-03 00:00:00', '1899-12-30 10:15:00', 'Holbrook, Avery J', '9001', 1, 1, 1, "
                             "'Lisinopril 10 mg daily', 'Doe', 'Mary', 'PARENT', 1, %3)")
                  .arg(book, person, q(key())));
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = %1").arg(book)).first().first().toInt() == 0) {
    // Made from the booking as the assessment records' Add makes them: the
    // person's columns copied (the date of birth without its time), the
    // agency the primary one.
    const auto primary = cfg.select(QStringLiteral("SELECT ORG FROM CFGAGNCY WHERE \"PRIMARY\" = 1 ORDER BY ORG LIMIT 1"));
    const QString agency = primary.isEmpty() ? QStringLiteral("NULL") : q(primary.first().first());
    const QString common = QStringLiteral(
        "BOOKNO, ECSOID, AGENCY, CELLNO, ASSESSDATE, ASSESSTIME, LNAME, FNAME, MNAME, SEX, RACE, HEIGHT, EYES, HAIR, "
        "PLACEOFBIRTH, SID, RELEGION, INMATE_ADDRESS, INMATE_PHONENO, DOB, WEIGHT, AGE, "
        "CTYRESIDENT, CTYRESIDNO, M_SINGLE, M_MARRIED, M_DIVORCED, ARREST_BEFORE, ARREST_BEFORENO, READ_WRITE, "
        "READ_WRITENO, HSDIP_GED, HSDIP_GEDNO, EMPLOYED, EMPLOYEDNO, OCCUPAT, CASEWORKER_IMPRESSION_MEDIUM, CLASS_MEDIUM, "
        "INTERVIEWEDBY, INTERVIEWEDBY_OFFICERID, UNIQUEKEY");
    const QString values = QStringLiteral(
        "BOOKNO, ECSOID, %1, 'B-12', '2026-11-03 00:00:00', '1899-12-30 %2', LNAME, FNAME, MNAME, SEX, RACE, HEIGHT, "
        "EYES, HAIR, PLACEOFBIRTH, SID, RELIGION, PHYSICALADDRESS, PHONENO, "
        "CASE WHEN DOB IS NULL THEN NULL ELSE date(DOB) || ' 00:00:00' END, WEIGHT, AGE, "
        "1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 'Welder', 1, 1, 'Holbrook, Avery J', '9001', %3");
    auto fromBooking = [&](const QString &columns, const QString &answers, const char *time) {
      jail.exec(QStringLiteral("INSERT INTO KRASSES (%1, %2) SELECT %3, %4 FROM KARROW WHERE BOOKNO = %5")
                    .arg(common, columns, values.arg(agency, QLatin1String(time), q(key())), answers, book));
    };
    fromBooking(QStringLiteral("MEDPROBLEMS, MEDPROBLEMSNO, MEDPROBLEMSEXPLAIN, MEDSTAKEN, MEDSTAKENNO, MEDSTAKEN_LIST"),
                QStringLiteral("1, 0, 'High blood pressure', 1, 0, 'Lisinopril 10 mg daily'"), "09:40:00");
    fromBooking(QStringLiteral("HomosexualYes, HomosexualNo, SEXCONVICTION, SEXCONVICTIONNO, "
                               "FeelAtRiskOfYourPersonalSafetyYes, FeelAtRiskOfYourPersonalSafetyNo, "
                               "RiskOfCommitSexualAssaultOrBeingVictimizedYes, RiskOfCommitSexualAssaultOrBeingVictimizedNo, "
                               "EnglishSpeaker"),
                QStringLiteral("0, 1, 0, 1, 0, 1, 0, 1, 1"), "11:05:00");
  }
  // The booking's jurisdiction and inmate status, which a current booking
  // must have to be closed.
  jail.exec(QStringLiteral("UPDATE KARROW SET JURISDICTIONCODE = 'APD', JURISDICTION = 'Ashby Police Department', "
                           "INMATESTATUS = 'PT', INMATESTATUSDESC = 'Pre-trial' WHERE BOOKNO = %1")
                .arg(book));
  const auto requirements = jail.select(QStringLiteral("SELECT UniqueKey FROM CfgSpecialRequirements ORDER BY UniqueKey LIMIT 1"));
  if (!requirements.isEmpty())
    jail.exec(QStringLiteral("INSERT INTO KRSpecialRequirements (FK_KRUniqueKey, FK_SRUniqueKey, StartDate, EndDate, Comments, "
                             "AddedByPerno, AddedOn, UniqueKey) VALUES (%1, %2, %3, NULL, 'Diet: no pork', '9001', %3, %4)")
                  .arg(bookingKey, q(requirements.first().first()), q(b[8]), q(key())));
  const auto skills = jail.select(QStringLiteral("SELECT UniqueKey FROM CfgProgramSkills ORDER BY UniqueKey LIMIT 1"));
  if (!skills.isEmpty())
    jail.exec(QStringLiteral("INSERT INTO InmateSkillsXRef (UniqueKey, SkillFKey, InmateFKey) VALUES (%1, %2, %3)")
                  .arg(q(key()), q(skills.first().first()), bookingKey));
  // Incidents: the inmate's own, one he is named in, one of another inmate.
  const auto others = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, LNAME, FNAME FROM KARROW WHERE BOOKNO <> %1 ORDER BY BOOKNO LIMIT 1").arg(book));
  auto incident = [&](const QString &no, const QString &bk, const QString &who, const QString &last, const QString &first,
                      const char *day, const char *time, const char *what) {
    const QString k = key();
    jail.exec(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, EVNT_UNIQUEKEY, INCDATE, INCTIME, "
                             "VIC_UPDATE, UNIQUEKEY, PRIMARYTYPE, REPTONDATE, REPORTONTIME, SHORTDESC, "
                             "INCLOCATION, INMATELNAME, INMATEFNAME, REPOFFICERALLNAME, COMPLETED, FACICODE, FACILITY) "
                             "VALUES (%1, %2, %3, NULL, '%4 00:00:00', '1899-12-30 %5', 0, %7, 'I', '%4 00:00:00', "
                             "'1899-12-30 %5', %6, 'Dayroom', %8, %9, 'Holbrook, Avery J', 0, %10, %11)")
                  .arg(q(no), q(bk), q(who), QLatin1String(day), QLatin1String(time), q(QLatin1String(what)), q(k),
                       q(last), q(first))
                  .arg(q(b[6]), q(b[7])));
    return k;
  };
  incident(QStringLiteral("JIN26000001"), b[0], b[1], b[3], b[4], "2026-11-02", "14:20:00", "Refused to return to cell");
  if (!others.isEmpty()) {
    const QStringList &o = others.first();
    const QString named = incident(QStringLiteral("JIN26000002"), o[0], o[1], o[2], o[3], "2026-11-20", "09:05:00",
                                   "Fight in the dayroom");
    jail.exec(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, INCIDE_UNIQUEKEY, PERECSOID, PERSONTYPE, LNAME, FNAME, "
                             "MNAME, VIC_UPDATE, UNIQUEKEY, INCIDENTNO, LINKINMNI) VALUES (NULL, %1, %2, 'I', %3, %4, %5, 0, "
                             "%6, 'JIN26000002', %2)")
                  .arg(q(named), person, q(b[3]), q(b[4]), q(b[5]), q(key())));
    incident(QStringLiteral("JIN26000003"), o[0], o[1], o[2], o[3], "2026-11-25", "22:40:00", "Contraband found in cell");
  }
  // Work credit: a kitchen trusty who worked the three days after his
  // booking.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM WorkLog WHERE BookNo = %1").arg(book)).first().first().toInt() == 0) {
    jail.exec(QStringLiteral("UPDATE KARROW SET TRUSTYSTATUS = 'KIT' WHERE BOOKNO = %1").arg(book));
    for (int day = 1; day <= 3; ++day)
      jail.exec(QStringLiteral("INSERT INTO WorkLog (BookNo, WorkLogDate, WorkLogId, TrustyType, TrustyTypeDescription, "
                               "UniqueKey) VALUES (%1, date(%2, '+%3 day') || ' 00:00:00', %4, 'KIT', 'Kitchen worker', %5)")
                    .arg(book, q(b[8]), QString::number(day), q(key()), q(key())));
  }
  // The booking's billing periods, the last one (Ashby's, the jurisdiction
  // its row names) still open: held for Ashby from the booking, for the
  // county's court date the next morning, then for Ashby again.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE BookNo = %1").arg(book)).first().first().toInt() ==
      0) {
    const QString day = q(b[8].left(10));
    const QString start = QStringLiteral("(SELECT IFNULL(BOOKTIME, '1899-12-30 00:00:00') FROM KARROW WHERE BOOKNO = %1)").arg(book);
    const struct {
      const char *code, *name, *startDay, *startTime, *endDay, *endTime, *comments;
    } periods[] = {
        {"APD", "Ashby Police Department", "+0 day", nullptr, "+1 day", "08:00:00", "Held for Ashby on its warrant."},
        {"HCSO", "Halvern County Sheriff's Office", "+1 day", "08:00:00", "+2 days", "13:30:00",
         "Held on the county's own charges for its court date."},
        {"APD", "Ashby Police Department", "+2 days", "13:30:00", nullptr, nullptr,
         "Held for Ashby again after the county's court date."},
    };
    for (const auto &p : periods)
      jail.exec(QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, EndDate, EndTime, "
                               "JurisdictionCode, Jurisdiction, Comments, UNIQUEKEY) VALUES (%1, %2, date(%3, '%4') || ' 00:00:00', "
                               "%5, %6, %7, %8, %9, %10, %11)")
                    .arg(book, person, day, QLatin1String(p.startDay),
                         p.startTime ? q(QStringLiteral("1899-12-30 %1").arg(QLatin1String(p.startTime))) : start,
                         p.endDay ? QStringLiteral("date(%1, '%2') || ' 00:00:00'").arg(day, QLatin1String(p.endDay))
                                  : QStringLiteral("NULL"),
                         p.endTime ? q(QStringLiteral("1899-12-30 %1").arg(QLatin1String(p.endTime))) : QStringLiteral("NULL"),
                         q(QLatin1String(p.code)), q(QLatin1String(p.name)))
                    .arg(q(QLatin1String(p.comments)), q(key())));
  }
}

void generateReleasedRecordTabsDemoData(SqliteFile &jail) {
  int made = 0;
  const auto own = [&made] { return q(uniqueKeyFromBits(0x7AB6ULL, quint64(++made) * 0x9E3779B97F4A7C15ULL)); };
  const auto rows = jail.select(QStringLiteral(
      "SELECT h.BOOKNO, h.ECSOID, h.LNAME, h.FNAME, h.MNAME, h.FACICODE, h.FACILITY, h.BOOKDATE, h.RACE, h.SEX "
      "FROM KRHISTO h WHERE EXISTS (SELECT 1 FROM KRIPROP p WHERE p.BOOKNO = h.BOOKNO) "
      "AND h.RELDATE > date(h.BOOKDATE, '+2 days') ORDER BY h.BOOKNO LIMIT 1"));
  if (rows.isEmpty()) return;
  const QStringList &b = rows.first();
  const QString book = q(b[0]), person = q(b[1]);
  const QString day = b[7].left(10);
  // The visitor: a person another inmate's list holds, allowed and not in
  // the building, put on the list the day after the booking.
  const auto visitors = jail.select(
      QStringLiteral("SELECT VECSOID, FNAME, LNAME, RACE, SEX, DOB FROM KRVISIT WHERE STATUS = 1 AND INM_ECSOID <> %1 "
                     "ORDER BY INM_BOOKNO, VisitNo LIMIT 1")
          .arg(person));
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = %1").arg(book)).first().first().toInt() == 0 &&
      !visitors.isEmpty()) {
    const QStringList &v = visitors.first();
    jail.exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, INM_ECSOID, VECSOID, DATE, TIME, FNAME, LNAME, "
                             "RACE, SEX, DOB, ALLOWED, STATUS, ACTIVE, COMPLETED, PermanentBan, EXPIRED, FACILITY, "
                             "FACICODE, RELATIONSHIP, USERNAME, VIC_UPDATE, UNIQUEKEY) VALUES (1, %1, %2, %3, "
                             "date(%4, '+1 day') || ' 00:00:00', '1899-12-30 09:30:00', %5, %6, %7, %8, %9, 1, 1, 0, 0, "
                             "0, NULL, %10, %11, 'FRIEND', 'demo', 0, %12)")
                  .arg(book, person, q(v[0]), q(day), q(v[1]), q(v[2]), q(v[3]), q(v[4]), q(v[5]))
                  .arg(q(b[6]), q(b[5]), own()));
    jail.exec(QStringLiteral("INSERT INTO KRVSTLOG (BOOKNO, ECSOID, VECSOID, ILNAME, IFNAME, IMNAME, VLNAME, VFNAME, "
                             "RELATIONSHIP, FACICODE, VISITDATE, TIMEIN, TIMEOUT, TOTALTIME, ACTIVE, COMPLETED, UNIQUEKEY) "
                             "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 'FRIEND', %9, date(%10, '+2 days') || ' 00:00:00', "
                             "'1899-12-30 14:00:00', '1899-12-30 14:30:00', '00:30:00', 0, 1, %11)")
                  .arg(book, person, q(v[0]), q(b[2]), q(b[3]), q(b[4]), q(v[2]), q(v[1]), q(b[5]))
                  .arg(q(day), own()));
  }
  // The event: a verbal altercation the day after the booking, with the
  // inmate's own person row.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = %1").arg(book)).first().first().toInt() == 0) {
    const QString event = own();
    jail.exec(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, INFO, INCIDENT, DISCIPLINE, GAIN, "
                             "USEOFFORCE, REPORTDATE, REPORTTIME, OCCURFROMD, OCCURFROMT, REPOFFNAME, REPOFFNO, LOCATION, "
                             "COMMENTS, VIC_UPDATE, UNIQUEKEY) VALUES ('EVN0001', 1, %1, %2, 0, 1, 0, 0, 0, "
                             "date(%3, '+1 day') || ' 00:00:00', '1899-12-30 20:10:00', date(%3, '+1 day') || ' 00:00:00', "
                             "'1899-12-30 19:50:00', 'Holbrook, Avery J', '9001', 'DAYROOM', "
                             "'Verbal altercation with another inmate', 0, %4)")
                  .arg(book, person, q(day), event));
    jail.exec(QStringLiteral("INSERT INTO KREVNPER (EVNT_UNIQUEKEY, LINKTOEVN, LINKTOKR, LINKINMNI, PERSONTYPE, PERECSOID, "
                             "INVOVLED_BOOKNO, LNAME, FNAME, MNAME, RACE, SEX, ST_DATE, ST_TIME, EVNT_GENERATED, "
                             "INCDNT_GENERATED, UNIQUEKEY) VALUES (%1, 'EVN0001', %2, %3, 'I', %3, %2, %4, %5, %6, %7, %8, "
                             "date(%9, '+1 day') || ' 00:00:00', '1899-12-30 20:10:00', 1, 0, %10)")
                  .arg(event, book, person, q(b[2]), q(b[3]), q(b[4]), q(b[8]), q(b[9]), q(day))
                  .arg(own()));
  }
  // The medical screening taken the day after the booking.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = %1").arg(book)).first().first().toInt() == 0)
    jail.exec(QStringLiteral("INSERT INTO KRMEDI (MEDICALNO, MEDICALINT, BOOKNO, ECSOID, RPTDATE, RPTTIME, MEDICALHISTBY, "
                             "MEDICALHISTBYNO, PULSE, BLOODPRESSURE, CONSCIOUS, NORMALBEHAV, SMOKE, ASTHMA, DIABETES, GLASSES, "
                             "UNIQUEKEY) VALUES ('MED0001', 1, %1, %2, date(%3, '+1 day') || ' 00:00:00', "
                             "'1899-12-30 08:45:00', 'Holbrook, Avery J', '9001', '76', '128/84', 1, 1, 1, 0, 0, 1, %4)")
                  .arg(book, person, q(day), own()));
  // The items of his released property group, handed back with it at the
  // release to whom the group went.
  const auto group = jail.select(QStringLiteral("SELECT PROPERTYNO FROM KRIPROP WHERE BOOKNO = %1 AND PROPRELEASE = 1 "
                                                "ORDER BY PROPERTYNO LIMIT 1")
                                     .arg(book));
  if (!group.isEmpty() &&
      jail.select(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = %1").arg(book)).first().first().toInt() == 0) {
    int n = 0;
    for (const auto &[type, qty, description] : {std::tuple{"20002", "1", "BLUE DENIM JEANS"}, std::tuple{"20003", "1", "WATCH"}}) {
      ++n;
      jail.exec(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, "
                               "DESCRIPTION, LOCATION, COMMENTS, CASH, CASHAMOUNT, RELEASE, RELEASENAME, RELEASETOMNI, "
                               "ReleasedDateTime, KEPTBYINMATE, InInmateAccount, CONTAINERID, VIC_UPDATE, LOCKEY, UNIQUEKEY) "
                               "SELECT %1, %2, PROPERTYNO, BOOKNO, ECSOID, %3, %4, %5, NULL, '', 0, NULL, 1, RELEASETONAME, "
                               "RELEASETOMNINO, date(RETDATE) || ' ' || time(RETTIME), 0, NULL, NULL, 0, LOCKEY, %6 FROM "
                               "KRIPROP WHERE BOOKNO = %7 AND PROPERTYNO = %8")
                    .arg(q(QStringLiteral("PROPITEM%1").arg(n, 4, 10, QLatin1Char('0'))))
                    .arg(n)
                    .arg(q(QLatin1String(type)), QLatin1String(qty), q(QLatin1String(description)), own(), book,
                         q(group.first().first())));
    }
  }
}

}  // namespace hv::schema
