/*
 * Adds one finished custody classification and one finished suicide-test run for the first current
 * adult booking. It reads the jail and employee databases and inserts into KRCUSTODYASSESS,
 * KRSUISUM and KRSURRES. The booking's number and person come from KARROW, the assessing officer
 * is the lowest-numbered employee, and points come from the configured point tables by subquery. A
 * booking that already has an assessment is left alone, and the key counter restarts on each call,
 * so the keys are the same every time.
 */
#include "schema/suite/demoassessments.h"

#include "schema/suite/demodata.h"

namespace hv::schema {

namespace {
int counter = 0;
// Keys come from a counter that generateAssessmentDemoData resets to 0, so the nth key of a call
// is the same on every call.
QString key() { return uniqueKeyFromBits(0x35A5ULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
// Makes an SQL literal: a null QString becomes NULL, and any other text is single-quoted with
// embedded quotes doubled, so O'Neil becomes 'O''Neil'.
QString q(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }
}  // namespace

void generateAssessmentDemoData(SqliteFile &jail, SqliteFile &empmast) {
  counter = 0;
  const auto rows = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, BOOKDATE FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                     "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"));
  // Without a current adult booking, nothing is written.
  if (rows.isEmpty()) return;
  const QString book = q(rows.first()[0]), person = q(rows.first()[1]);
  // Stops when the booking already has a custody assessment, so running again adds neither that
  // assessment nor the test run.
  if (jail.select(QStringLiteral("SELECT COUNT(*) FROM KRCUSTODYASSESS WHERE BOOKNO = %1").arg(book)).first().first().toInt() > 0)
    return;
  const auto officers = empmast.select(QStringLiteral("SELECT NAME, PERNO FROM EMPMAST ORDER BY PERNO LIMIT 1"));
  // With no employees, the officer's name and number are stored as NULL.
  const QString officer = officers.isEmpty() ? QStringLiteral("NULL") : q(officers.first()[0]);
  const QString officerNo = officers.isEmpty() ? QStringLiteral("NULL") : q(officers.first()[1]);

  // The answers: the item's code and the answer chosen (points from the
  // demo point table): 2 + 0 + 0 + 2 + 1 = 5 and 1 + 1 + 1 + 1 + 1 = 5,
  // a total of 10: MEDIUM.
  const struct {
    // column is the question number used in the ANSWERQUESTION and POINTSQUESTION column names.
    // code is the item letter matched in the points table, and answer is both the stored text and
    // the match key.
    const char *column, *code, *answer;
  } answers[] = {{"1", "A", "Low or moderate felony"},
                 {"2", "B", "None or misdemeanor"},
                 {"3", "C", "No escape or attempt"},
                 {"4", "D", "Assaultive incident without weapon or injury"},
                 {"55", "EE", "Potential victim"},
                 {"5", "E", "One"},
                 {"6", "F", "Abuse without serious disruption"},
                 {"7", "G", "26 to 35"},
                 {"8", "H", "No diploma or GED"},
                 {"9", "I", "Employed or in school less than 6 months"}};
  QStringList columns, values;
  // Builds the column and value lists in step. Each item adds an answer column and a points
  // column, and each points value is a subquery on CFGCUSTASSESSPOINTS, which yields NULL when no
  // point row matches.
  for (const auto &a : answers) {
    columns << QStringLiteral("ANSWERQUESTION%1").arg(QLatin1String(a.column))
            << QStringLiteral("POINTSQUESTION%1").arg(QLatin1String(a.column));
    values << q(QLatin1String(a.answer))
           << QStringLiteral("(SELECT POINTS FROM CFGCUSTASSESSPOINTS WHERE QUESTION = %1 AND ANSWER = %2)")
                  .arg(q(QLatin1String(a.code)), q(QLatin1String(a.answer)));
  }
  // The subtotals, total and result are fixed literals. They are not computed from the point
  // subqueries.
  jail.exec(QStringLiteral(
                "INSERT INTO KRCUSTODYASSESS (CUSTASSESSDATETIME, BOOKNO, MNINO, %1, SUBTOTAL1, SUBTOTAL2, COMPTOTAL, "
                "CUSTODYRESULT, OVERRIDERECOMMENDED, ASSESSOFFICERNAME, ASSESSOFFICERNO, SUPERVISORAPPROVAL, "
                "CLASSIFICATIONTYPE, COMMENTS, SERIOUSCURRENTCHARGES, HOUSINGUNIT, PRETRIAL, SENTENCED, PAROLEVIOLATOR, "
                "PROBATIONVIOLATOR, FEDERAL, DOC, CURRENTCLASSIFICATION, LASTCLASSIFICATIONDATETIME, UNIQUEKEY) VALUES "
                "('2026-10-01 10:00:00', %2, %3, %4, 5, 5, 10, 'MEDIUM', 0, %5, %6, 'F', 'I', "
                "'Cooperative at intake; no enemies named.', 'Burglary of a dwelling', 'MAIN*A*EAST*A*1*101*Bed 1', 1, 0, "
                "0, 0, 0, 0, '', '2026-10-01 10:00:00', %7)")
                .arg(columns.join(QStringLiteral(", ")), book, person, values.join(QStringLiteral(", ")), officer,
                     officerNo, q(key())),
            QStringLiteral("KRCUSTODYASSESS"));

  // A finished run of the points template: Yes to the first two
  // questions (4 + 3 points), No to the others.
  const QString run = q(key());
  // The test run is dated to midnight of the day before today. Its start and end times sit on the
  // base day 1899-12-30, as the suite stores times of day.
  jail.exec(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, SURVEYTIMEEND, "
                           "HIGH_RISK, CompletedByNo, UNIQUEKEY) VALUES (%1, %2, 3, datetime(date('now', '-1 day')), "
                           "'1899-12-30 09:15:00', '1899-12-30 09:24:00', 0, %3, %4)")
                .arg(book, person, officerNo, run),
            QStringLiteral("KRSUISUM"));
  const auto questions =
      jail.select(QStringLiteral("SELECT QID, QUESTION, LOWPOINTS FROM CFGCTQ WHERE MODULE_NUM = 3 ORDER BY QID"));
  // Writes one answer per configured question of module 3, in QID order, all pointing to the run
  // through SUISUM_FKEY.
  for (const QStringList &question : questions) {
    const bool yes = question[0].toInt() <= 2;
    const int points = question[2].toInt();
    // POINTS is copied from the question's LOWPOINTS for every answer, and CORRECT is set when
    // that value is positive. Only Yes answers get a comment.
    jail.exec(QStringLiteral("INSERT INTO KRSURRES (BOOKNO, ECSOID, SURVEYDATE, SURVEYTIME, QUESTION, QUESTDESC, ANSWER, "
                             "HIGHRISK, CORRECT, POINTS, COMMENTS, SUISUM_FKEY, UNIQUEKEY) VALUES (%1, %2, "
                             "datetime(date('now', '-1 day')), '1899-12-30 09:15:00', %3, %4, %5, 0, %6, %7, %8, %9, %10)")
                  .arg(book, person, question[0], q(question[1]), yes ? QStringLiteral("1") : QStringLiteral("0"),
                       points > 0 ? QStringLiteral("1") : QStringLiteral("0"), QString::number(points),
                       yes ? q(QStringLiteral("Answered calmly.")) : QStringLiteral("NULL"), run, q(key())),
              QStringLiteral("KRSURRES"));
  }
}

}  // namespace hv::schema
