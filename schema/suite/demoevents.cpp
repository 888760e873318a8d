#include "schema/suite/demoevents.h"

#include "schema/suite/demodata.h"

namespace hv::schema {

namespace {

int counter = 0;
QString key() { return uniqueKeyFromBits(0x7AE7ULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
QString q(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace

void generateEventDemoData(SqliteFile &jail) {
  counter = 0;
  const auto rows = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, FACILITY, BOOKDATE, RACE, SEX FROM KARROW "
                     "WHERE IFNULL(JUVENILE, 0) = 0 AND IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 2 OFFSET 2"));
  if (rows.size() < 2) return;
  const QStringList &a = rows[0], &o = rows[1];
  const auto location = jail.select(QStringLiteral("SELECT UNIQUEKEY FROM CFGMOVE ORDER BY DESCRIPT LIMIT 1"));
  const QString place = location.isEmpty() ? QStringLiteral("NULL") : q(location.first().first());
  const QString day = a[7].left(10);
  const QString eventKey = key(), copyKey = key();
  const int next = jail.select(QStringLiteral("SELECT IFNULL(MAX(EVENTINT), 0) + 1 FROM KREVENT WHERE BOOKNO = %1").arg(q(a[0])))
                       .first().first().toInt();
  const QString eventNo = QStringLiteral("EVN%1").arg(next, 4, 10, QLatin1Char('0'));
  const int otherNext =
      jail.select(QStringLiteral("SELECT IFNULL(MAX(EVENTINT), 0) + 1 FROM KREVENT WHERE BOOKNO = %1").arg(q(o[0])))
          .first().first().toInt();
  const QString copyNo = QStringLiteral("EVN%1").arg(otherNext, 4, 10, QLatin1Char('0'));
  auto event = [&](const QString &k, const QString &no, int n, const QString &book, const QString &person,
                   const QString &link) {
    jail.exec(QStringLiteral(
                  "INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, INFO, INCIDENT, DISCIPLINE, GAIN, USEOFFORCE, "
                  "REPORTDATE, REPORTTIME, OCCURFROMD, OCCURFROMT, OCCURTOD, OCCURTOT, REPOFFNAME, REPOFFNO, SUPOFFNAME, "
                  "SUPOFFNO, FK_CFGMOVE, LOCATION, STAFFINJURIES, INMATEINJURIES, PRIORINMATEINJURIES, "
                  "MEDICALTREATMENTOFFERED, MEDICALTREATMENTTYPE, TREATMENTPERSONAL, USEOFFORCEJUSTIF, INMATEINTERVIEW, "
                  "JAILHOSPITAL, HOSPITAL_ER, EMS, MEDICALCLINIC, INJURIESPICTURE, COMMENTS, VIC_UPDATE, LINK_TO_KREVNPER, "
                  "UNIQUEKEY) VALUES (%1, %2, %3, %4, 0, 1, 0, 0, 1, '%5 00:00:00', '1899-12-30 19:40:00', '%5 00:00:00', "
                  "'1899-12-30 19:15:00', '%5 00:00:00', '1899-12-30 19:25:00', 'Holbrook, Avery J', '9001', "
                  "'Castell, Priya S', '9004', %6, NULL, 'Scratch on the officer''s left forearm.', "
                  "'Bruised knuckles on the right hand.', NULL, 'Ice pack and a check by the nurse.', 'Cold compress', "
                  "'Nurse R. Ames', 'The inmate struck another inmate and refused to stop; he was restrained by two "
                  "officers.', 'The inmate said the other inmate took his tray.', 0, 0, 0, 1, 1, "
                  "'Fight at the evening meal in the dayroom.', 0, %7, %8)")
                  .arg(q(no), QString::number(n), q(book), q(person), day, place, link, q(k)));
  };
  event(eventKey, eventNo, next, a[0], a[1], QStringLiteral("NULL"));
  event(copyKey, copyNo, otherNext, o[0], o[1], q(eventKey));
  const QString incidentNo = QStringLiteral("JIN26000090");
  auto person = [&](const QString &type, const QString &id, const QString &book, const QString &last,
                    const QString &first, const QString &middle, const QString &race, const QString &sex, bool copied,
                    const char *statement) {
    jail.exec(QStringLiteral("INSERT INTO KREVNPER (EVNT_UNIQUEKEY, LINKTOEVN, LINKTOKR, LINKINMNI, PERSONTYPE, PERECSOID, "
                             "INVOVLED_BOOKNO, LNAME, FNAME, MNAME, RACE, SEX, ST_DATE, ST_TIME, STATEMENT, INCIDENTNO, "
                             "EVNT_GENERATED, INCDNT_GENERATED, VIC_UPDATE, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, %6, %7, "
                             "%8, %9, %10, %11, %12, '%13 00:00:00', '1899-12-30 19:45:00', %14, %15, %16, 1, 0, %17)")
                  .arg(q(eventKey), q(eventNo), q(a[0]), q(a[1]), q(type), q(id), q(book), q(last), q(first))
                  .arg(q(middle), q(race), q(sex), day, statement ? q(QLatin1String(statement)) : QStringLiteral("NULL"),
                       q(incidentNo), copied ? QStringLiteral("1") : QStringLiteral("0"), q(key())));
    jail.exec(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, INCIDE_UNIQUEKEY, PERECSOID, PERSONTYPE, LNAME, FNAME, "
                             "MNAME, VIC_UPDATE, UNIQUEKEY, INCIDENTNO, LINKINMNI, LINKTOKR, LINKTOEVN, INVOLVED_BOOKNO, "
                             "RACE, SEX, STATEMENT) VALUES (%1, NULL, %2, %3, %4, %5, %6, 0, %7, %8, %9, %10, %11, %12, %13, "
                             "%14, %15)")
                  .arg(q(eventKey), q(id), q(type), q(last), q(first), q(middle), q(key()), q(incidentNo), q(a[1]))
                  .arg(q(a[0]), q(eventNo), q(book), q(race), q(sex),
                       statement ? q(QLatin1String(statement)) : QStringLiteral("NULL")));
  };
  person(QStringLiteral("I"), a[1], a[0], a[2], a[3], a[4], a[8], a[9], true, "He took my tray and I hit him.");
  person(QStringLiteral("I"), o[1], o[0], o[2], o[3], o[4], o[8], o[9], true, nullptr);
  person(QStringLiteral("O"), QStringLiteral("9002"), QString(), QStringLiteral("Marsh"), QStringLiteral("Lena"),
         QString(), QString(), QStringLiteral("F"), false, "I separated the two inmates with Sgt. Holbrook.");
  jail.exec(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, EVNT_UNIQUEKEY, LINK_EVNTNO, PRIMARYTYPE, "
                           "INCDATE, INCTIME, INCDATE2, INCTIMETO, REPTONDATE, REPORTONTIME, SHORTDESC, FK_CfgMove, "
                           "NARRATIVE, INMATELNAME, INMATEFNAME, INMATEMNAME, INMATEALLNAME, REPOFFICERALLNAME, OFFPERNO, "
                           "REPTOFFLNAME, REPTOFFFNAME, REPTOFFMNAME, REPTSUPALLNAME, SUPPERNO, COMPLETED, FACICODE, "
                           "FACILITY, VIC_UPDATE, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, 'I', '%6 00:00:00', "
                           "'1899-12-30 19:15:00', '%6 00:00:00', '1899-12-30 19:25:00', '%6 00:00:00', "
                           "'1899-12-30 19:40:00', 'Fight at the evening meal', %7, 'EVENT COMMENTS: Fight at the evening "
                           "meal in the dayroom.', %8, %9, %10, %11, 'Holbrook, Avery J', '9001', 'Holbrook', 'Avery', 'J', "
                           "'Castell, Priya S', '9004', 0, %12, %13, 0, %14)")
                .arg(q(incidentNo), q(a[0]), q(a[1]), q(eventKey), q(eventNo), day, place, q(a[2]), q(a[3]))
                .arg(q(a[4]), q(a[2] + u',' + a[3] + u' ' + a[4]), q(a[5]), q(a[6]), q(key())));

  // The event's disciplinary report and its two minor infraction warnings.
  const QString cell = jail.select(QStringLiteral("SELECT IFNULL(CELLNO, '') FROM KARROW WHERE BOOKNO = %1").arg(q(a[0])))
                           .first().first();
  jail.exec(QStringLiteral(
                "INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INMATE_NAME, CELLNO, "
                "LINKEVENT_UNIQUEKEY, INCIDENT_DATE, INCIDENT_TIME, RULE_NUM, RULE_CHARGE, STMT_OF_FACTS, REPT_BY, "
                "REPT_BY_PERNO, DELIV_BY_OFFNAME, DELIV_DATE, DELIV_TIME, INMATE_WAIVE_24HRS, INMATE_WAIVE_24HRS_NO, "
                "INMATE_STATEMENT, INVESTIGATED_BY, INMATE_PLEA_GUILTY, INMATE_PLEA_NOTGUILTY, INMATE_PLEA_NOCONTEST, "
                "COMMITTEE_FIND_GUILTY, COMMITTEE_FIND_NOTGUILTY, COMMITTEE_FIND_CHARGEDISMISSED, "
                "DIRECTOR_GAINTIMEFORT_APPROVED, DIRECTOR_GAINTIMEFORT_NOTAPPROVED, REFUSED, WAIVED, UNRULY, "
                "SHIFTCOMMREVIEW_APPROVED, SHIFTCOMMREVIEW_DISAPPROVED, SHIFTCOMMREVIEW_MODIFIED, MEMBER_COMM_INVOLVED, "
                "MEMBER_COMM_INVOLVED_NO, [24HRS_EXPIRED], [24HRS_EXPIRED_NO], HEARING_WITHIN5, HEARING_WITHIN5_NO, "
                "SIGNED_COPY, SIGNED_COPY_NO, REFUSAL_WITNESSED, REFUSAL_WITNESSED_NO, INVESTIGATE_WITHIN24HRS, "
                "INVESTIGATE_WITHIN24HRS_NO, ONECHARGE_PERRPT, ONECHARGE_PERRPT_NO, INMATE_PRESENT, INMATE_PRESENT_NO, "
                "INMATE_PRESENT_NA, CHARGE_READ_INMATE, CHARGE_READ_INMATE_NO, INMATE_ASSISTANCE, INMATE_ASSISTANCE_NO, "
                "WITNESS_REQUESTED, WITNESS_REQUESTED_NO, INFO_RESTRICTED, INFO_RESTRICTED_NO, HEARING_POSTPONED, "
                "HEARING_POSTPONED_NO, HEARING_FURTHER_REVIEW, HEARING_INVESTIGATION, HEARING_CORRECTION, "
                "HEARING_INMATE_UNAVAIL, HEARING_POSTPONED_INMATE, HEARING_POSTPONED_INMATE_NO, "
                "HEARING_POSTPONED_INMATE_NA, INMATE_SIGNED_COMPCOPY, INMATE_SIGNED_COMPCOPY_NO, VIC_UPDATE, UNIQUEKEY) "
                "VALUES ('DSP0001', 1, %1, %2, %3, %4, %5, %6, '%7 00:00:00', '1899-12-30 19:15:00', '6-1', "
                "'Fighting', 'The inmate struck another inmate at the evening meal and refused to stop.', "
                "'Holbrook, Avery J', '9001', 'Castell, Priya S', '%7 00:00:00', '1899-12-30 21:00:00', 0, 1, "
                "'He took my tray and I hit him.', 'Castell, Priya S', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                "0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, "
                "1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, %8)")
                .arg(q(eventNo), q(a[0]), q(a[1]), q(a[2] + QStringLiteral(", ") + a[3] + u' ' + a[4]), q(cell),
                     q(eventKey), day, q(key())));
  auto ticket = [&](int n, const char *time, const char *location, const char *remarks) {
    jail.exec(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, FACICODE, FACILITY, "
                             "LNAME, FNAME, MNAME, CELLNO, [DATE], [TIME], LOCATION, COMMENTS, UNIQUEKEY) VALUES (%1, "
                             "%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, '%12 00:00:00', '1899-12-30 %13', %14, %15, %16)")
                  .arg(q(QStringLiteral("TCK%1").arg(n, 3, 10, QLatin1Char('0'))), QString::number(n), q(a[0]),
                       q(a[1]), q(eventNo), q(a[5]), q(a[6]), q(a[2]), q(a[3]))
                  .arg(q(a[4]), q(cell), day, QLatin1String(time), q(QLatin1String(location)),
                       q(QLatin1String(remarks)), q(key())));
  };
  ticket(1, "18:50:00", "DAYROOM", "Loud and argumentative at the meal line after two warnings.");
  ticket(2, "19:05:00", "DAYROOM", "Left his assigned seat during the meal without permission.");
}

}  // namespace hv::schema
