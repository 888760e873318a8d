// The movement list's search frame on the demo suite, through its widgets:
// each page's controls make the conditions of their filters, searches find
// what hand-written queries find, the count and its limit warning, saved
// state texts, clearing, paging and the number edits.
#include <QCheckBox>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include "frames_fixture.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/rangetext.h"
#include "movement/filters/timerangefilter.h"
#include "movement/reportnumberedit.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "support/testsql.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

using namespace hv::movement;
using frames_test::MovementSuite;

namespace {

// Data of the demo the searches look for, read from the suite.
struct Picks {
  // Values found in the demo data in initTestCase, so each search case has something to find.
  QString facility, lastName, aliasName, nickname, bookNo, mniNo, court, vehicle;
  QDate entryFrom, entryTo, scheduledFrom, scheduledTo;
  QTime entryMinute;  // a minute with entry times on 1899-12-30 and with a full date
};

// The seconds of the day of a date-time column, whatever its date part.
QString secondsOfDay(const char *column) {
  // DATEADD(day, DATEDIFF(day, 0, col), 0) is midnight of the column's own date. The seconds since
  // then are the time of day on any date. Example: 09:30:15 stored on 1899-12-30 gives 34215.
  return QStringLiteral("DATEDIFF(second, DATEADD(day, DATEDIFF(day, 0, %1), 0), %1)").arg(QLatin1String(column));
}
// Both ends are whole seconds of the day and BETWEEN includes them. 9:00 to 9:30:59 becomes
// "BETWEEN 32400 AND 34259".
QString timesBetween(const char *column, const QTime &from, const QTime &to) {
  return QStringLiteral("%1 BETWEEN %2 AND %3")
      .arg(secondsOfDay(column))
      .arg(from.msecsSinceStartOfDay() / 1000)
      .arg(to.msecsSinceStartOfDay() / 1000);
}

// Looks up the row whose lookupField value equals the code or text given, and picks it by row
// index. Fails the test when no row matches. Callers show the combo's page first.
void pick(hv::ui::DBLookupCombo *combo, const QString &value) {
  hv::db::DataSet *ds = combo->lookupTable();
  QVERIFY(ds && ds->active());
  const int field = ds->fieldByName(combo->lookupField()).index();
  for (int r = 0; r < ds->recordCount(); ++r)
    if (ds->valueAt(r, field).toString() == value) return combo->pick(r);
  QFAIL(qPrintable(QStringLiteral("no row %1 in the lookup list").arg(value)));
}

// Switching pages in normal mode clears the other pages' filters (pagesAndAdvancedMode), so the
// order of setPage calls and control changes matters.
void setPage(TfraHalvernSearch &f, QWidget *page) { f.pcSearch->setCurrentWidget(page); }

// Ticks the boxes of the Status page.
std::function<void(TfraHalvernSearch &, const Picks &)> onStatusPage(std::vector<QCheckBox *TfraHalvernSearch::*> boxes) {
  // Clicks the boxes in the order given, after the Status page is shown.
  return [boxes](TfraHalvernSearch &f, const Picks &) {
    setPage(f, f.tsStatus);
    for (QCheckBox *TfraHalvernSearch::*box : boxes) (f.*box)->click();
  };
}

// One search as the officer makes it, and the same condition written by
// hand (M: the movement, B: its booking).
struct SearchCase {
  // Also the tag of the data row in every data-driven test below.
  const char *name;
  const char *state;  // the search state text, written readably (see stateText)
  // Drives the controls as an officer would.
  std::function<void(TfraHalvernSearch &, const Picks &)> set;
  // Hand-written SQL over M and B, joined and restricted to the facility by handKeys.
  std::function<QString(const Picks &)> condition;
};

// A state text written readably: "|" for character 31, "{" and "}" for
// characters 2 and 3, and <name> for the values picked from the demo.
QString stateText(const char *readable, const Picks &p) {
  // A date as midnight, written with the same dateText function used for the expected state.
  const auto date = [](const QDate &d) { return dateText(QDateTime(d, QTime(0, 0))); };
  // In the readable form, "{B.Sex|Enabled=1}" becomes kStateLevelOpen, "B.Sex",
  // kStateItemSeparator, "Enabled=1", kStateLevelClose. The first two characters are the page
  // index and the advanced flag.
  QString s = QString::fromLatin1(readable);
  s.replace(QStringLiteral("<last1>"), p.lastName.left(1))
      .replace(QStringLiteral("<last>"), p.lastName)
      .replace(QStringLiteral("<alias>"), p.aliasName)
      .replace(QStringLiteral("<nick>"), p.nickname)
      .replace(QStringLiteral("<book>"), p.bookNo)
      .replace(QStringLiteral("<mni>"), p.mniNo)
      .replace(QStringLiteral("<court>"), p.court)
      .replace(QStringLiteral("<vehicle>"), p.vehicle)
      .replace(QStringLiteral("<entryFrom>"), date(p.entryFrom))
      .replace(QStringLiteral("<entryTo>"), date(p.entryTo))
      .replace(QStringLiteral("<schFrom30>"), date(p.scheduledFrom.addDays(-30)))
      .replace(QStringLiteral("<schFrom>"), date(p.scheduledFrom))
      .replace(QStringLiteral("<schTo>"), date(p.scheduledTo))
      .replace(QStringLiteral("<minute>"), timeText(p.entryMinute))
      .replace(QStringLiteral("<minuteEnd>"), timeText(p.entryMinute.addSecs(59)));
  // The separators are swapped in after the demo values are substituted.
  s.replace(u'|', QChar(kStateItemSeparator)).replace(u'{', QChar(kStateLevelOpen)).replace(u'}', QChar(kStateLevelClose));
  return s;
}

// Quotes a text as an SQL literal by doubling its quotes: O'B becomes 'O''B'.
QString q(const QString &s) { return QStringLiteral("'%1'").arg(QString(s).replace(u'\'', QStringLiteral("''"))); }
// A date as a quoted midnight date-time literal, matching the midnight the date filters compare
// with.
QString d(const QDate &date) { return q(date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))); }

// Built once on first use. Four data-driven tests share it through the row index, so every case is
// checked for state text, results, restoring and column ambiguity.
const std::vector<SearchCase> &searchCases() {
  static const std::vector<SearchCase> cases = {
      {"last name",
       "00{B.LName|Enabled=1|FieldString=<last>|UseSoundex=0}",
       [](auto &f, auto &p) { f.edtLastName->setText(p.lastName); },
       [](auto &p) { return QStringLiteral("B.LNAME LIKE %1").arg(q(p.lastName + u'%')); }},
      {"last and first name",
       "00{B.LName|Enabled=1|FieldString=<last>|UseSoundex=0}{B.FName|Enabled=1|FieldString=J|UseSoundex=0}",
       [](auto &f, auto &p) {
         // No soundex box is ticked, so each name becomes a LIKE prefix.
         f.edtLastName->setText(p.lastName);
         f.edtFirstName->setText(QStringLiteral("J"));
       },
       [](auto &p) { return QStringLiteral("B.LNAME LIKE %1 AND B.FNAME LIKE 'J%'").arg(q(p.lastName + u'%')); }},
      {"name by soundex",
       "00{B.LName|Enabled=1|FieldString=SMYTHE|UseSoundex=1}",
       [](auto &f, auto &) {
         f.edtLastName->setText(QStringLiteral("SMYTHE"));
         // With soundex, the condition compares SOUNDEX of the column and of the typed text
         // instead of a prefix.
         f.ckSoundex->click();
       },
       [](auto &) { return QStringLiteral("SOUNDEX(B.LNAME) = SOUNDEX('SMYTHE')"); }},
      {"name or alias",
       "00{B.LName|Enabled=1|FieldString=<alias>|UseSoundex=0}{/*MNI_AKA*/B.ECSOID|Enabled=1|SubQueryFilterList={/*MNI_AKA*/LName|Enabled=1|FieldString=<alias>|UseSoundex=0}}",
       [](auto &f, auto &p) {
         f.edtLastName->setText(p.aliasName);
         // The alias box adds a second filter whose subquery list searches MNI_AKA. In the hand
         // condition it is ORed with the name, not ANDed.
         f.ckIncludeAKAs->click();
       },
       [](auto &p) {
         return QStringLiteral("(B.LNAME LIKE %1 OR B.ECSOID IN (SELECT ECSOID FROM MNI.dbo.MNI_AKA WHERE LNAME LIKE %1))")
             .arg(q(p.aliasName + u'%'));
       }},
      {"name or alias by soundex",
       "00{B.LName|Enabled=1|FieldString=<alias>|UseSoundex=1}{/*MNI_AKA*/B.ECSOID|Enabled=1|SubQueryFilterList={/*MNI_AKA*/LName|Enabled=1|FieldString=<alias>|UseSoundex=1}}",
       [](auto &f, auto &p) {
         f.edtLastName->setText(p.aliasName);
         f.ckIncludeAKAs->click();
         f.ckSoundex->click();
       },
       [](auto &p) {
         return QStringLiteral("(SOUNDEX(B.LNAME) = SOUNDEX(%1) OR B.ECSOID IN "
                               "(SELECT ECSOID FROM MNI.dbo.MNI_AKA WHERE SOUNDEX(LNAME) = SOUNDEX(%1)))")
             .arg(q(p.aliasName));
       }},
      {"nickname",
       "00{/*MNI_SNAM*/B.ECSOID|Enabled=1|SubQueryFilterList={STREETNAME|Enabled=1|FieldString=<nick>|UseSoundex=0}}",
       [](auto &f, auto &p) {
         f.ckIncludeAKAs->click();
         // The last name is empty, so the state holds only the nickname's subquery filter on
         // MNI_SNAM.
         f.edtNickname->setText(p.nickname);
       },
       [](auto &p) {
         return QStringLiteral("B.ECSOID IN (SELECT ECSOID FROM MNI.dbo.MNI_SNAM WHERE STREETNAME LIKE %1)")
             .arg(q(p.nickname + u'%'));
       }},
      {"booking number",
       "10{B.BookNo|Enabled=1|FieldString=<book>|UseSoundex=0}",
       [](auto &f, auto &p) {
         setPage(f, f.tsIDNumbers);
         // The ID Numbers page is page 1, so the state starts "10".
         f.edtKarrowNo->setText(p.bookNo);
       },
       [](auto &p) { return QStringLiteral("B.BOOKNO LIKE %1").arg(q(p.bookNo + u'%')); }},
      {"person number",
       "10{/*KARROW*/B.ECSOID|Enabled=1|FieldString=<mni>|UseSoundex=0}",
       [](auto &f, auto &p) {
         setPage(f, f.tsIDNumbers);
         f.edtMNINo->setText(p.mniNo);
       },
       [](auto &p) { return QStringLiteral("B.ECSOID LIKE %1").arg(q(p.mniNo + u'%')); }},
      {"sex and race",
       "10{B.Sex|Enabled=1|FieldString=F|UseSoundex=0}{B.Race|Enabled=1|FieldString=B|UseSoundex=0}",
       [](auto &f, auto &) {
         setPage(f, f.tsIDNumbers);
         // Picked by code, and the codes reach the state, as sexAndRaceListsTakeTheSitesCodes
         // shows.
         pick(f.wdlcSex, QStringLiteral("F"));
         pick(f.wdlcRace, QStringLiteral("B"));
       },
       [](auto &) { return QStringLiteral("B.SEX = 'F' AND B.RACE = 'B'"); }},
      {"entry dates",
       "20{Date|Enabled=1|FieldDateRange=<entryFrom>,<entryTo>}",
       [](auto &f, auto &p) {
         setPage(f, f.tsDateTime);
         f.dtpEntryFromDate->setDate(p.entryFrom);
         // Both ends are midnight dates, and BETWEEN includes the to date's midnight.
         f.dtpEntryToDate->setDate(p.entryTo);
       },
       [](auto &p) { return QStringLiteral("M.DATE BETWEEN %1 AND %2").arg(d(p.entryFrom), d(p.entryTo)); }},
      {"one entry day",
       "20{Date|Enabled=1|FieldDateRange=<entryTo>,<entryTo>}",
       [](auto &f, auto &p) {
         setPage(f, f.tsDateTime);
         // With only a from date, the state repeats it as both ends, and the search is an equality
         // with that midnight.
         f.dtpEntryFromDate->setDate(p.entryTo);
       },
       [](auto &p) { return QStringLiteral("M.DATE = %1").arg(d(p.entryTo)); }},
      {"entry times",
       "20{Time|Enabled=1|FieldTimeRange=9:00:00 AM,9:30:59 AM}",
       [](auto &f, auto &) {
         setPage(f, f.tsDateTime);
         f.dtpEntryFromTime->setTime(QTime(9, 0));
         // The to time 9:30 is widened to 9:30:59, so the last minute counts whole.
         f.dtpEntryToTime->setTime(QTime(9, 30));
       },
       [](auto &) { return timesBetween("M.TIME", QTime(9, 0), QTime(9, 30, 59)); }},
      // A from time alone: that one minute, whatever date the stored time has.
      {"one entry minute",
       "20{Time|Enabled=1|FieldTimeRange=<minute>,<minuteEnd>}",
       [](auto &f, auto &p) {
         setPage(f, f.tsDateTime);
         // The 25 extra seconds are dropped. A lone from time becomes its whole minute, for
         // example 9:14:25 gives 9:14:00 to 9:14:59, and it matches time-only and dated entries
         // alike.
         f.dtpEntryFromTime->setTime(p.entryMinute.addSecs(25));
       },
       [](auto &p) { return timesBetween("M.TIME", p.entryMinute, p.entryMinute.addSecs(59)); }},
      {"scheduled dates and times",
       "20{SchMovDate|Enabled=1|FieldDateRange=<schFrom>,<schTo>}{SchMovTime|Enabled=1|FieldTimeRange=8:00:00 AM,10:15:59 AM}",
       [](auto &f, auto &p) {
         setPage(f, f.tsDateTime);
         f.dtpScheduledFromDate->setDate(p.scheduledFrom);
         f.dtpScheduledToDate->setDate(p.scheduledTo);
         f.dtpScheduledFromTime->setTime(QTime(8, 0));
         // The scheduled to time is widened to 10:15:59, the same as the entry times.
         f.dtpScheduledToTime->setTime(QTime(10, 15));
       },
       [](auto &p) {
         return QStringLiteral("M.SCHMOVDATE BETWEEN %1 AND %2 AND %3")
             .arg(d(p.scheduledFrom), d(p.scheduledTo), timesBetween("M.SCHMOVTIME", QTime(8, 0), QTime(10, 15, 59)));
       }},
      {"destination typed",
       "30{Dest|Enabled=1|FieldString=HOSP|UseSoundex=0}",
       [](auto &f, auto &) {
         setPage(f, f.tsLocation);
         // Text typed into the combo that is not picked from its list still becomes a prefix
         // filter on the destination.
         f.wdlcDestination->setEditText(QStringLiteral("HOSP"));
       },
       [](auto &) { return QStringLiteral("M.DEST LIKE 'HOSP%'"); }},
      {"destination picked",
       "30{Dest|Enabled=1|FieldString=DISTRICT COURT|UseSoundex=0}",
       [](auto &f, auto &) {
         setPage(f, f.tsLocation);
         // A picked destination is also searched as a prefix.
         pick(f.wdlcDestination, QStringLiteral("DISTRICT COURT"));
       },
       [](auto &) { return QStringLiteral("M.DEST LIKE 'DISTRICT COURT%'"); }},
      {"court and vehicle",
       "30{Court|Enabled=1|FieldString=<court>|UseSoundex=0}{Vehicle|Enabled=1|FieldString=<vehicle>|UseSoundex=0}",
       [](auto &f, auto &p) {
         setPage(f, f.tsLocation);
         pick(f.wdlcCourt, p.court);
         // The vehicle was chosen among those used with this court, so the combined condition has
         // rows.
         pick(f.wdlcVehicle, p.vehicle);
       },
       [](auto &p) { return QStringLiteral("M.COURT = %1 AND M.VEHICLE = %2").arg(q(p.court), q(p.vehicle)); }},
      {"escape risk",
       "40{B.EscapeRisk|Enabled=1|FieldBoolean=1}",
       onStatusPage({&TfraHalvernSearch::ckEscapeRisk}),
       [](auto &) { return QStringLiteral("B.ESCAPERISK = 1"); }},
      {"suicide watch and medicated",
       "40{SuicideW|Enabled=1|FieldBoolean=1}{B.Medication|Enabled=1|FieldBoolean=1}",
       onStatusPage({&TfraHalvernSearch::ckSuicideWatch, &TfraHalvernSearch::ckMedicated}),
       [](auto &) { return QStringLiteral("B.SUICIDEW = 1 AND B.MEDICATION = 1"); }},
      {"first appearance",
       "40{FirstAppear|Enabled=1|FieldBoolean=1}",
       onStatusPage({&TfraHalvernSearch::ckFirstAppearance}),
       [](auto &) { return QStringLiteral("M.FIRSTAPPEAR = 1"); }},
      // Pending: neither completed nor cancelled, an unset flag being false.
      {"pending",
       "40{/*Pending*/Complete|Enabled=1|FieldBoolean=0}",
       onStatusPage({&TfraHalvernSearch::ckPending}),
       [](auto &) {
         return QStringLiteral("(M.COMPLETE = 0 OR M.COMPLETE IS NULL) AND (M.CANCELED = 0 OR M.CANCELED IS NULL)");
       }},
      {"completed",
       "40{/*Completed*/Complete|Enabled=1|FieldBoolean=1}",
       onStatusPage({&TfraHalvernSearch::ckCompleted}),
       [](auto &) { return QStringLiteral("M.COMPLETE = 1"); }},
      {"cancelled",
       "40{Canceled|Enabled=1|FieldBoolean=1}",
       onStatusPage({&TfraHalvernSearch::ckCancelled}),
       [](auto &) { return QStringLiteral("M.CANCELED = 1"); }},
      {"pending escape risks",
       "40{B.EscapeRisk|Enabled=1|FieldBoolean=1}{/*Pending*/Complete|Enabled=1|FieldBoolean=0}",
       onStatusPage({&TfraHalvernSearch::ckPending, &TfraHalvernSearch::ckEscapeRisk}),
       [](auto &) {
         // Pending is clicked first, yet the state lists EscapeRisk first. The order of filters in
         // the state comes from the frame, not from the clicks.
         return QStringLiteral("B.ESCAPERISK = 1 AND (M.COMPLETE = 0 OR M.COMPLETE IS NULL) AND "
                               "(M.CANCELED = 0 OR M.CANCELED IS NULL)");
       }},
      // Advanced mode: the filters of several pages together.
      {"advanced: name, scheduled dates, not cancelled",
       "41{B.LName|Enabled=1|FieldString=<last1>|UseSoundex=0}{SchMovDate|Enabled=1|FieldDateRange=<schFrom30>,<schTo>}{/*Pending*/Complete|Enabled=1|FieldBoolean=0}",
       [](auto &f, auto &p) {
         // Advanced mode is turned on first, so the later page changes keep the last name instead
         // of clearing it. The state is taken on the Status page, hence "41".
         f.ckAdvancedSearchEnabled->click();
         f.edtLastName->setText(p.lastName.left(1));
         setPage(f, f.tsDateTime);
         f.dtpScheduledFromDate->setDate(p.scheduledFrom.addDays(-30));
         f.dtpScheduledToDate->setDate(p.scheduledTo);
         setPage(f, f.tsStatus);
         f.ckPending->click();
       },
       [](auto &p) {
         return QStringLiteral("B.LNAME LIKE %1 AND M.SCHMOVDATE BETWEEN %2 AND %3 AND "
                               "(M.COMPLETE = 0 OR M.COMPLETE IS NULL) AND (M.CANCELED = 0 OR M.CANCELED IS NULL)")
             .arg(q(p.lastName.left(1) + u'%'), d(p.scheduledFrom.addDays(-30)), d(p.scheduledTo));
       }},
  };
  return cases;
}

// A data set whose every opening fails with a server error of that number.
class FailingQuery : public hv::db::DataSet {
 public:
  // The SQL is only there so the data set looks like a movement query. fetch() throws before
  // anything reaches a server.
  explicit FailingQuery(int code) : code_(code) {
    setSql({QStringLiteral("SELECT UNIQUEKEY FROM KRMOVE"), QStringLiteral("WHERE"), QStringLiteral("  1 = 1")});
  }

 protected:
  hv::db::ResultSet fetch() override {
    // Only the native code varies, so searchErrors can check which codes the frame explains
    // itself. The text is fixed.
    throw hv::db::DbError(QStringLiteral("Syntax error near 'AND' in the full-text search condition 'X AND'."), code_);
  }

 private:
  int code_;
};

}  // namespace

class TestSearchFrame : public QObject {
  Q_OBJECT
  std::unique_ptr<MovementSuite> suite_;
  Picks picks_;

  // The user filter restricts the frame's searches to the demo facility, the same facility that
  // handKeys restricts the hand-written queries to.
  std::unique_ptr<TfraHalvernSearch> newFrame(int resultsLimit = 1000) {
    auto f = std::make_unique<TfraHalvernSearch>();
    f->FilterList().SetResultsLimit(resultsLimit);
    setUserFilter(QStringLiteral(" AND M.FaciCode = %1").arg(q(picks_.facility)));
    f->resize(900, 260);
    f->show();
    f->activateWindow();
    return f;
  }
  // Works on the shared dtmMove query. The query is closed before the macro is changed, and the
  // next search uses the new value.
  static void setUserFilter(const QString &condition) {
    dtmMove->qryMove.close();
    dtmMove->qryMove.macroByName(QStringLiteral("UserFilter")).value = condition;
  }
  // The same LEFT JOIN and facility as the frame's searches, with the case's condition in
  // parentheses, so an OR in it cannot escape the facility test.
  QStringList handKeys(const QString &condition) {
    return MovementSuite::column(suite_->jail(),
                                 QStringLiteral("SELECT M.UNIQUEKEY FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B "
                                                "ON M.BOOKNO = B.BOOKNO WHERE M.FACICODE = %1 AND (%2)")
                                     .arg(q(picks_.facility), condition));
  }
  // Returns the first column of the first row as text.
  QString first(const QString &sql) { return MovementSuite::scalar(suite_->jail(), sql).toString(); }

 private slots:
  void initTestCase() {
    suite_ = std::make_unique<MovementSuite>();
    // The facility with the lowest id. All picks below come from its movements.
    picks_.facility = first(QStringLiteral("SELECT TOP 1 FACILITYID FROM CFGFACI ORDER BY FACILITYID"));
    // Rows of the facility's movements with their bookings, and more.
    const auto of = [&](const QString &joins, const QString &more) {
      return QStringLiteral(" FROM KRMOVE M JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO %1 WHERE M.FACICODE = %2 %3")
          .arg(joins, q(picks_.facility), more);
    };
    // The facility's most frequent last name, ties broken alphabetically, so name searches have
    // many rows.
    picks_.lastName = first(QStringLiteral("SELECT TOP 1 B.LNAME") +
                            of({}, QStringLiteral("GROUP BY B.LNAME ORDER BY COUNT(*) DESC, B.LNAME")));
    // The alphabetically last alias of a booked person of the facility.
    picks_.aliasName = first(QStringLiteral("SELECT TOP 1 A.LNAME") +
                             of(QStringLiteral("JOIN MNI.dbo.MNI_AKA A ON A.ECSOID = B.ECSOID"),
                                QStringLiteral("ORDER BY A.LNAME DESC")));
    // Only the first two letters are kept, as a prefix to search by.
    picks_.nickname = first(QStringLiteral("SELECT TOP 1 S.STREETNAME") +
                            of(QStringLiteral("JOIN MNI.dbo.MNI_SNAM S ON S.ECSOID = B.ECSOID"),
                               QStringLiteral("ORDER BY S.STREETNAME")))
                          .left(2);
    picks_.bookNo = first(QStringLiteral("SELECT TOP 1 B.BOOKNO") + of({}, QStringLiteral("ORDER BY B.BOOKNO")));
    picks_.mniNo = first(QStringLiteral("SELECT TOP 1 B.ECSOID") + of({}, QStringLiteral("ORDER BY B.ECSOID DESC")));
    // The most used court other than 'NONE'. The vehicle is the one used most with that court, so
    // "court and vehicle" has rows.
    picks_.court = first(QStringLiteral("SELECT TOP 1 M.COURT") +
                         of({}, QStringLiteral("AND M.COURT <> 'NONE' GROUP BY M.COURT ORDER BY COUNT(*) DESC")));
    picks_.vehicle = first(QStringLiteral("SELECT TOP 1 M.VEHICLE") +
                           of({}, QStringLiteral("AND M.COURT = %1 AND M.VEHICLE <> 'NONE' GROUP BY M.VEHICLE "
                                                 "ORDER BY COUNT(*) DESC")
                                      .arg(q(picks_.court))));
    // A minute of the day at which movements of the facility were entered
    // both ways: time-only entries (on 1899-12-30) and entries the move
    // record window made (with the date of entry).
    const QString minuteOfDay = QStringLiteral("DATEDIFF(minute, DATEADD(day, DATEDIFF(day, 0, M.TIME), 0), M.TIME)");
    // The earliest minute of the day that has both entries stored on the zero date (year below
    // 1900) and entries with a full date. The "one entry minute" case needs both kinds.
    const QVariant minute = MovementSuite::scalar(
        suite_->jail(), QStringLiteral("SELECT TOP 1 %1 FROM KRMOVE M WHERE M.FACICODE = %2 GROUP BY %1 "
                                       "HAVING SUM(CASE WHEN YEAR(M.TIME) < 1900 THEN 1 ELSE 0 END) > 0 "
                                       "AND SUM(CASE WHEN YEAR(M.TIME) > 1900 THEN 1 ELSE 0 END) > 0 ORDER BY %1")
                            .arg(minuteOfDay, q(picks_.facility)));
    QVERIFY2(minute.isValid() && !minute.isNull(), "the demo has entry times of both kinds in one minute");
    // A minute count becomes a time: 554 gives 9:14.
    picks_.entryMinute = QTime::fromMSecsSinceStartOfDay(minute.toInt() * 60000);
    // Dates relative to the demo's own now, so the date cases find the demo's recent rows.
    const QDate today = hv::test::TempSuite::demoNow().date();
    picks_.entryFrom = today.addDays(-10);
    picks_.entryTo = today.addDays(-3);
    picks_.scheduledFrom = today.addDays(-2);
    picks_.scheduledTo = today.addDays(2);
    // An empty pick would make the prefix searches match everything, so a failure here stops the
    // run.
    for (const QString &v : {picks_.lastName, picks_.aliasName, picks_.nickname, picks_.bookNo, picks_.mniNo,
                             picks_.court, picks_.vehicle})
      QVERIFY(!v.isEmpty());
  }
  void cleanupTestCase() { suite_.reset(); }

  // Each page's controls make the filters of their fields: the state text
  // names them with their values.
  void controlsMakeTheirFilters_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < searchCases().size(); ++i) QTest::newRow(searchCases()[i].name) << int(i);
  }
  // Only the state text is checked; no search runs.
  void controlsMakeTheirFilters() {
    QFETCH(int, index);
    const SearchCase &c = searchCases()[size_t(index)];
    auto f = newFrame();
    c.set(*f, picks_);
    QCOMPARE(f->SearchString(), stateText(c.state, picks_));
  }

  // A search finds what the same condition written by hand finds.
  void searches_data() { controlsMakeTheirFilters_data(); }
  void searches() {
    QFETCH(int, index);
    const SearchCase &c = searchCases()[size_t(index)];
    auto f = newFrame(0);
    int completed = 0;
    f->OnSearchComplete = [&] { ++completed; };
    c.set(*f, picks_);
    // Runs the search the way the Search action does. OnSearchComplete must fire once.
    f->actApplyExecute();
    QCOMPARE(completed, 1);
    const QStringList expected = handKeys(c.condition(picks_));
    // Guards against passing because both sides are empty.
    QVERIFY2(!expected.isEmpty(), "the demo has rows for the search");
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove), expected);
    // The count label shows the number of rows found.
    QCOMPARE(f->lblResultCount->text(), QString::number(expected.size()));
  }

  // The sex and race lists show the descriptions of the gender and race
  // tables and take their codes from GENDER and RACE.
  void sexAndRaceListsTakeTheSitesCodes() {
    auto f = newFrame();
    // The combos take their values from the GENDER and RACE code columns, while showing
    // descriptions.
    QCOMPARE(f->wdlcSex->lookupField(), QStringLiteral("GENDER"));
    QCOMPARE(f->wdlcRace->lookupField(), QStringLiteral("RACE"));
    setPage(*f, f->tsIDNumbers);
    pick(f->wdlcSex, QStringLiteral("M"));
    QCOMPARE(f->wdlcSex->currentText(), QStringLiteral("Male"));
    // The filter reads the control only on update. After it, the filter holds the code "M", while
    // the combo shows "Male".
    f->FilterList().UpdateAllFromControls();
    QCOMPARE(f->fltSex->FieldString(), QStringLiteral("M"));
  }

  // The lookup combos list their tables once their page is shown, not
  // while the frame is made: the same rows, in the tables' order, with the
  // value picked found again.
  void lookupCombosListTheirTablesOnceTheirPageIsShown() {
    auto f = newFrame();
    const QList<hv::ui::DBLookupCombo *> idPage{f->wdlcSex, f->wdlcRace};
    const QList<hv::ui::DBLookupCombo *> locationPage{f->wdlcDestination, f->wdlcCourt, f->wdlcVehicle};
    // Before any page is shown, every combo is empty.
    for (hv::ui::DBLookupCombo *c : idPage + locationPage) QCOMPARE(c->count(), 0);
    auto listsItsTable = [](hv::ui::DBLookupCombo *c, hv::db::DataSet &table, const char *shown) {
      QCOMPARE(c->lookupTable(), &table);
      QCOMPARE(c->count(), table.recordCount());
      const int column = table.fieldByName(QLatin1String(shown)).index();
      // Row by row, each item is the shown column of its table, in the table's order.
      for (int r = 0; r < table.recordCount(); ++r) QCOMPARE(c->itemText(r), table.valueAt(r, column).toString());
    };
    setPage(*f, f->tsIDNumbers);
    listsItsTable(f->wdlcSex, dtmMastCfg->tblCFGGEND, "DESCRIPT");
    listsItsTable(f->wdlcRace, dtmMastCfg->tblCFGRACE, "DESCRIPT");
    // Showing the ID page fills only its own combos; the Location page's combos stay empty.
    for (hv::ui::DBLookupCombo *c : locationPage) QCOMPARE(c->count(), 0);
    setPage(*f, f->tsLocation);
    listsItsTable(f->wdlcDestination, dtmJAILCFG->tblCFGMOVE, "MOVEMENT");
    listsItsTable(f->wdlcCourt, dtmJAILCFG->tblCFGCOURT, "COURT");
    listsItsTable(f->wdlcVehicle, dtmJAILCFG->tblCFGVEH, "VEHICLE");
    pick(f->wdlcCourt, picks_.court);
    QCOMPARE(f->wdlcCourt->currentText(), picks_.court);
  }

  // "Pending" finds the movements neither completed nor cancelled, also
  // those whose flags were never set, and no cancelled one.
  void pendingCountsUnsetFlagsAsFalse() {
    auto f = newFrame(0);
    setPage(*f, f->tsStatus);
    f->ckPending->click();
    f->actApplyExecute();
    // Null flags are read as 0 through IsNull, so "never set" counts as neither completed nor
    // cancelled.
    QCOMPARE(f->FilterList().FilterStr(), QStringLiteral("((IsNull(/*Pending*/M.Complete, 0) = 0 AND IsNull(M.Canceled, 0) = 0))"));
    int unset = 0;
    for (dtmMove->qryMove.first(); !dtmMove->qryMove.eof(); dtmMove->qryMove.next()) {
      const auto &complete = dtmMove->qryMove.fieldByName(QStringLiteral("COMPLETE"));
      const auto &cancelled = dtmMove->qryMove.fieldByName(QStringLiteral("CANCELED"));
      QVERIFY(!complete.asBoolean() && !cancelled.asBoolean());
      // At least one row with a null flag must be among the results, proving unset flags are
      // found.
      if (complete.isNull() || cancelled.isNull()) ++unset;
    }
    QVERIFY(unset > 0);
    // The demo has cancelled movements that are not complete, so the loop above also proves they
    // are left out.
    QVERIFY(!handKeys(QStringLiteral("M.CANCELED = 1 AND M.COMPLETE = 0")).isEmpty());
  }

  // The count turns red and the warning names the limit when a search
  // reaches it.
  void resultsLimit_data() {
    // Reaching the limit exactly counts as limited: 1000 rows at a limit of 1000 turns the count
    // red and warns, while 999 does not.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("limited");
    QTest::newRow("999 rows") << 999 << false;
    QTest::newRow("1000 rows") << 1000 << true;
    QTest::newRow("more rows") << 1500 << true;
  }
  void resultsLimit() {
    QFETCH(int, rows);
    QFETCH(bool, limited);
    auto f = newFrame(1000);
    // Replaces the facility filter with the first `rows` keys of all movements, so the row count
    // is known exactly.
    setUserFilter(QStringLiteral(" AND M.UNIQUEKEY IN (SELECT TOP %1 UNIQUEKEY FROM KRMOVE ORDER BY UNIQUEKEY)").arg(rows));
    hv::ui::ScopedMessageResponder boxes;
    f->actApplyExecute();
    // The result is capped at the limit: 1500 rows give 1000.
    QCOMPARE(dtmMove->qryMove.recordCount(), qMin(rows, 1000));
    QCOMPARE(f->lblResultCount->text(), QString::number(qMin(rows, 1000)));
    QCOMPARE(f->lblResultCount->palette().color(QPalette::WindowText) == QColor(Qt::red), limited);
    if (limited) {
      QCOMPARE(boxes.requests().size(), 1);
      QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
      QCOMPARE(boxes.requests().front().text,
               QStringLiteral("Requested search was limited to the first 1000 matches.\r\n\t     Please be more specific."));
    } else {
      QVERIFY(boxes.requests().isEmpty());
    }
    // Clearing the results shows the count again, without a warning.
    boxes.clear();
    // Clearing leaves the query open and empty with a count of "0", and raises no new warning.
    f->ClearSearchResults();
    QCOMPARE(f->lblResultCount->text(), QStringLiteral("0"));
    QVERIFY(dtmMove->qryMove.active() && dtmMove->qryMove.isEmpty());
    QVERIFY(boxes.requests().isEmpty());
  }

  // Enter while the cursor is still in the edit searches with the text
  // typed; the Search button is the default button meanwhile.
  void enterInAnEditSearches() {
    auto f = newFrame(0);
    // Typing needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    int completed = 0;
    f->OnSearchComplete = [&] { ++completed; };
    f->edtLastName->setFocus();
    // While the edit has focus, the Search button is the default button, so Enter runs the search.
    QVERIFY(f->btnApply->isDefault());
    QTest::keyClicks(f->edtLastName, picks_.lastName.toLower());
    // The edit upper-cases the lower-case typing.
    QCOMPARE(f->edtLastName->text(), picks_.lastName);  // capitals
    QTest::keyClick(f->edtLastName, Qt::Key_Return);
    QCOMPARE(completed, 1);
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove),
             handKeys(QStringLiteral("B.LNAME LIKE %1").arg(q(picks_.lastName + u'%'))));
    // F8 searches as well.
    QTest::keyClick(f->edtLastName, Qt::Key_F8);
    QCOMPARE(completed, 2);
  }

  // Quotes typed into the Last Name box stay inside the value: the search
  // finds what the same condition with the value bound finds, and changes
  // nothing.
  void quotesTypedIntoTheLastNameBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("name with a quote") << "O'B";
    QTest::newRow("condition") << "' OR '1'='1";
    QTest::newRow("statement") << "X'; DROP TABLE KRMOVE; --";
  }
  void quotesTypedIntoTheLastNameBox() {
    QFETCH(QString, typed);
    hv::db::Connection &jail = suite_->jail();
    // One booking of the facility takes a name with a quote for a while.
    const QString book = picks_.bookNo;
    const QString name = first(QStringLiteral("SELECT LNAME FROM Karrow_KRHisto_View WHERE BOOKNO = %1").arg(q(book)));
    const QString moves = first(QStringLiteral("SELECT COUNT(*) FROM KRMOVE"));
    {
      const hv::test::TestOwnSql own;
      for (const char *table : {"KARROW", "KRHISTO"})
        jail.execute(QStringLiteral("UPDATE %1 SET LNAME = 'O''BRIEN' WHERE BOOKNO = :b").arg(QLatin1String(table)),
                     {{QStringLiteral("b"), book}});
    }
    // The scope guard puts the old name back on any exit, including a QVERIFY that returns early.
    auto restore = qScopeGuard([&] {
      const hv::test::TestOwnSql own;
      for (const char *table : {"KARROW", "KRHISTO"})
        jail.execute(QStringLiteral("UPDATE %1 SET LNAME = :n WHERE BOOKNO = :b").arg(QLatin1String(table)),
                     {{QStringLiteral("n"), name}, {QStringLiteral("b"), book}});
    });
    auto f = newFrame(0);
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->edtLastName->setFocus();
    QTest::keyClicks(f->edtLastName, typed);
    QCOMPARE(f->edtLastName->text(), typed.toUpper());
    QTest::keyClick(f->edtLastName, Qt::Key_Return);
    QStringList expected;
    {
      const hv::test::TestOwnSql own;
      // The expectation binds the pattern as a parameter, so the quotes stay inside the value.
      const auto rs = jail.select(QStringLiteral("SELECT M.UNIQUEKEY FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON "
                                                 "M.BOOKNO = B.BOOKNO WHERE M.FACICODE = :f AND B.LNAME LIKE :n"),
                                  {{QStringLiteral("f"), picks_.facility}, {QStringLiteral("n"), typed.toUpper() + u'%'}});
      for (const auto &row : rs.rows) expected << row.value(0).toString();
    }
    // Both lists are sorted, so the comparison ignores the order of the rows.
    std::sort(expected.begin(), expected.end());
    QStringList found = MovementSuite::uniqueKeys(dtmMove->qryMove);
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    if (typed == QLatin1String("O'B")) QVERIFY(!found.isEmpty());
    // The typed text is a bound value, not a part of the statement.
    const QString pattern = typed.toUpper() + u'%';
    // The quoted pattern must not appear in the statement text. Instead it is the value of the
    // SearchText1 parameter.
    QVERIFY2(!dtmMove->qryMove.sqlText().contains(hv::db::quotedSqlString(pattern)), qPrintable(dtmMove->qryMove.sqlText()));
    const hv::db::Param *bound = dtmMove->qryMove.findParam(QStringLiteral("SearchText1"));
    QVERIFY(bound);
    QCOMPARE(bound->value.toString(), pattern);
    // An unchanged movement count shows the statement-like input ran nothing.
    QCOMPARE(first(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")), moves);
  }

  // A saved state text puts the page, the mode and the values back into
  // the controls and searches; in normal mode the other pages stay off.
  void stateTextsComeBack_data() { controlsMakeTheirFilters_data(); }
  void stateTextsComeBack() {
    QFETCH(int, index);
    const SearchCase &c = searchCases()[size_t(index)];
    QString state, summary;
    {
      // The first frame is destroyed at the end of this block, so only the state and summary texts
      // carry the search over.
      auto f = newFrame(0);
      c.set(*f, picks_);
      state = f->SearchString();
      summary = f->SearchSummary();
    }
    auto f = newFrame(0);
    int completed = 0;
    f->OnSearchComplete = [&] { ++completed; };
    // Setting the state both fills the controls and runs the search once.
    f->SetSearchString(state);
    QCOMPARE(completed, 1);
    // An advanced search is made from the Advanced page.
    const QString restored = f->SearchString();
    // After the first character, the restored state must equal the saved one. The first character
    // is the page: in advanced mode it is the Advanced page's index, otherwise the saved page.
    QCOMPARE(restored.mid(1), state.mid(1));
    QCOMPARE(restored.at(0).digitValue(), f->AdvancedSearchEnabled() ? f->AdvancedPageIndex() : state.at(0).digitValue());
    // From the second line on, the summaries must match; only the heading can change with the
    // page.
    QCOMPARE(f->SearchSummary().section(QStringLiteral("\r\n"), 1), summary.section(QStringLiteral("\r\n"), 1));
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove), handKeys(c.condition(picks_)));
    const int page = state.at(0).digitValue();
    QCOMPARE(f->pcSearch->currentIndex(), f->AdvancedSearchEnabled() ? f->AdvancedPageIndex() : page);
    // In normal mode, restoring a state from a page other than the name page leaves the last-name
    // filter and its edit disabled.
    if (!f->AdvancedSearchEnabled() && page != 0) QVERIFY(!f->fltLastName->Enabled() && !f->edtLastName->isEnabled());
  }

  void controlsShowTheRestoredState() {
    auto f = newFrame(0);
    // Court and destination come back into their combos, including a destination that is typed
    // text rather than a list item.
    f->SetSearchString(stateText("30{Court|Enabled=1|FieldString=<court>|UseSoundex=0}{Dest|Enabled=1|FieldString=HOSP|"
                                 "UseSoundex=0}",
                                 picks_));
    QCOMPARE(f->wdlcCourt->currentText(), picks_.court);
    QCOMPARE(f->wdlcDestination->currentText(), QStringLiteral("HOSP"));
    f->SetSearchString(stateText("40{B.EscapeRisk|Enabled=1|FieldBoolean=1}{/*Pending*/Complete|Enabled=1|FieldBoolean=0}",
                                 picks_));
    QVERIFY(f->ckEscapeRisk->isChecked() && f->ckPending->isChecked());
    QVERIFY(!f->ckCompleted->isChecked() && !f->ckCancelled->isChecked());
    // This state has no status filters, so the boxes the previous state ticked come off. The
    // earlier entry date stays empty as well.
    f->SetSearchString(stateText("20{SchMovDate|Enabled=1|FieldDateRange=<schFrom>,<schTo>}{SchMovTime|Enabled=1|"
                                 "FieldTimeRange=8:00:00 AM,10:15:59 AM}",
                                 picks_));
    QCOMPARE(f->dtpScheduledFromDate->date(), picks_.scheduledFrom);
    QCOMPARE(f->dtpScheduledToDate->date(), picks_.scheduledTo);
    // Compared to the minute because the restored to time carries the :59 seconds the state holds.
    QCOMPARE(f->dtpScheduledToTime->time().toString(QStringLiteral("HH:mm")), QStringLiteral("10:15"));
    QVERIFY(f->dtpEntryFromDate->isEmpty());
    QVERIFY(!f->ckEscapeRisk->isChecked());
  }

  // Normal mode: a change of page clears the filters of the others.
  // Advanced mode: they stay and count together; turning it off clears.
  void pagesAndAdvancedMode() {
    auto f = newFrame(0);
    f->edtLastName->setText(picks_.lastName);
    setPage(*f, f->tsStatus);
    f->ckEscapeRisk->click();
    // In normal mode, leaving the Name page cleared its edit, so only the escape-risk filter is
    // left.
    QVERIFY(f->edtLastName->text().isEmpty());
    QCOMPARE(f->FilterList().FilterStr(), QStringLiteral("((B.EscapeRisk = 1))"));

    f->ckAdvancedSearchEnabled->click();
    QVERIFY(f->AdvancedSearchEnabled() && f->pcSearch->isTabVisible(f->AdvancedPageIndex()));
    setPage(*f, f->tsName);
    f->edtLastName->setText(picks_.lastName);
    f->actApplyExecute();
    // In advanced mode, applying moves the frame to the Advanced page, and the name and
    // escape-risk filters are ANDed.
    QCOMPARE(f->pcSearch->currentIndex(), f->AdvancedPageIndex());
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove),
             handKeys(QStringLiteral("B.LNAME LIKE %1 AND B.ESCAPERISK = 1").arg(q(picks_.lastName + u'%'))));
    QVERIFY(f->mmSummary->toPlainText().contains(QStringLiteral("Last Name")));
    QVERIFY(f->mmSummary->toPlainText().contains(QStringLiteral("Escape Risk")));
    setPage(*f, f->tsStatus);
    f->ckPending->click();
    f->actApplyExecute();
    QVERIFY(f->mmSummary->toPlainText().contains(QRegularExpression(QStringLiteral("Pending *: Yes"))));
    // The summary's tooltip also carries the values, so the last name appears there.
    QVERIFY(f->mmSummary->toolTip().contains(picks_.lastName));

    // Off again (from another page): the values and the hidden page's
    // boxes are cleared, so nothing unseen restricts the search.
    setPage(*f, f->tsName);
    f->ckAdvancedSearchEnabled->click();
    QVERIFY(!f->AdvancedSearchEnabled() && !f->pcSearch->isTabVisible(f->AdvancedPageIndex()));
    QVERIFY(!f->ckEscapeRisk->isChecked());
    QVERIFY(f->edtLastName->text().isEmpty());
    // "1 = 1" is the filter text when no filter is set.
    QCOMPARE(f->FilterList().FilterStr(), QStringLiteral("1 = 1"));
  }

  // Clear puts every control back to its default and does not search.
  void clearAll() {
    auto f = newFrame(0);
    f->ckAdvancedSearchEnabled->click();
    f->edtLastName->setText(picks_.lastName);
    f->ckIncludeAKAs->click();
    setPage(*f, f->tsLocation);
    pick(f->wdlcCourt, picks_.court);
    setPage(*f, f->tsStatus);
    f->ckCancelled->click();
    int completed = 0;
    f->OnSearchComplete = [&] { ++completed; };
    // Clearing must not run a search.
    f->actClearAll->execute();
    QCOMPARE(completed, 0);
    QVERIFY(f->edtLastName->text().isEmpty() && f->wdlcCourt->currentText().isEmpty());
    QVERIFY(!f->ckIncludeAKAs->isChecked() && !f->ckCancelled->isChecked());
    // The filters are updated from the cleared controls before the filter text is checked.
    f->FilterList().UpdateAllFromControls();
    QCOMPARE(f->FilterList().FilterStr(), QStringLiteral("1 = 1"));
    QVERIFY(f->mmSummary->toPlainText().isEmpty());
  }

  // Saving hands the state text and its summary (headed by the page) to
  // the save event; in advanced mode from the Advanced page.
  void saveSearch() {
    auto f = newFrame(0);
    QString state, summary;
    f->OnSaveSearch = [&](const QString &s, const QString &m) {
      state = s;
      summary = m;
    };
    f->edtLastName->setText(picks_.lastName);
    f->actSave->execute();
    // The state is the one for the Name page with the typed name.
    QCOMPARE(state, stateText("00{B.LName|Enabled=1|FieldString=<last>|UseSoundex=0}", picks_));
    const QStringList lines = summary.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("NAME SEARCH"));
    // The summary's second line underlines the value line with "=" of the same length.
    QCOMPARE(lines[1], QString(lines[2].size(), u'='));
    QVERIFY(lines[2].startsWith(QStringLiteral("Last Name")) && lines[2].endsWith(QStringLiteral(": ") + picks_.lastName));
    f->ckAdvancedSearchEnabled->click();
    f->actSave->execute();
    // Saved in advanced mode, the state starts with the Advanced page's index (5) and the flag 1.
    QCOMPARE(state.left(2), QStringLiteral("51"));
    QVERIFY(summary.startsWith(QStringLiteral("ADVANCED SEARCH\r\n")));
  }

  // The server's full-text search errors are explained and end the
  // search; any other error goes to the caller.
  void searchErrors_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("fullText");
    // These three native codes are treated as full-text search errors; any other code is rethrown.
    QTest::newRow("7630") << 7630 << true;
    QTest::newRow("7632") << 7632 << true;
    QTest::newRow("7645") << 7645 << true;
    QTest::newRow("another error") << 208 << false;
  }
  void searchErrors() {
    QFETCH(int, code);
    QFETCH(bool, fullText);
    auto f = newFrame();
    FailingQuery failing(code);
    // The frame searches this failing data set instead of the movement query.
    f->SetDataSet(&failing);
    int completed = 0;
    f->OnSearchComplete = [&] { ++completed; };
    hv::ui::ScopedMessageResponder boxes;
    bool thrown = false;
    try {
      f->RunSearch();
    } catch (const hv::db::DbError &e) {
      thrown = true;
      QCOMPARE(e.nativeCode(), code);
    }
    QCOMPARE(thrown, !fullText);
    QCOMPARE(completed, 0);
    // The busy cursor is restored whether the error is shown or thrown.
    QCOMPARE(hv::ui::screenCursor(), Qt::ArrowCursor);
    if (fullText) {
      QCOMPARE(boxes.requests().size(), 1);
      QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
      QCOMPARE(boxes.requests().front().text,
               QStringLiteral("Syntax error near 'AND' in the full-text search condition 'X AND'.\r\n\r\n"
                              "See the application help for information about using complex full-text searches."));
    }
  }

  // The number edits: an empty edit starts with the agency, the year and
  // the type; a number is written in full on leaving, a zero one cleared.
  void numberEdits_data() {
    QTest::addColumn<bool>("karrow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Typed in lower case with a short sequence, the number is upper-cased and its sequence padded
    // to six digits: "hcso24krn12" becomes "HCSO24KRN000012". A zero sequence, or the prefix
    // alone, is cleared. Text that is not a report number is kept.
    QTest::newRow("booking, short sequence") << true << "hcso24krn12" << "HCSO24KRN000012";
    QTest::newRow("booking, zero sequence") << true << "HCSO24KRN000" << "";
    QTest::newRow("booking, prefix alone") << true << "HCSO24KRN" << "";
    QTest::newRow("person, short sequence") << false << "HCSO23MNI7" << "HCSO23MNI000007";
    QTest::newRow("no report number") << false << "12345" << "12345";
  }
  void numberEdits() {
    QFETCH(bool, karrow);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    auto f = newFrame();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    setPage(*f, f->tsIDNumbers);
    QLineEdit *edit = karrow ? f->edtKarrowNo : f->edtMNINo;
    edit->setFocus();
    // The demo agency's abbreviation, used to build the prefix the edit starts with.
    const QString agency = GetAgencyInfo(QStringLiteral("ABBREV"));
    QCOMPARE(agency, QStringLiteral("HCSO"));  // the demo's agency
    // QTRY because the prefix appears only after the focus event is handled. The cursor is then
    // placed after it.
    QTRY_COMPARE(edit->text(), DefaultReportNumberPrefix(agency, karrow ? QStringLiteral("KRN") : QStringLiteral("MNI")));
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    edit->clear();
    QTest::keyClicks(edit, typed);
    // Moving focus away is what writes the number in full.
    f->ckDisableFormatting->setFocus();
    QCOMPARE(edit->text(), left);
    // With formatting disabled the edit is left as typed.
    f->ckDisableFormatting->setChecked(true);
    edit->setFocus();
    edit->setText(typed.toUpper());
    f->ckDisableFormatting->setFocus();
    QCOMPARE(edit->text(), typed.toUpper());
  }

  void numberPrefix() {
    // Agency and type are trimmed and upper-cased, and the year is written with two digits: 2007
    // gives "07".
    QCOMPARE(DefaultReportNumberPrefix(QStringLiteral(" HCSO "), QStringLiteral(" krn "), QDate(2007, 5, 1)),
             QStringLiteral("HCSO07KRN"));
    QLineEdit edit;
    edit.setText(QStringLiteral("HCSO24KRN000123"));
    // An edit that already holds a number of that agency and type gets its sequence selected,
    // ready to be typed over: "000123".
    PrepareReportNumberEdit(&edit, QStringLiteral("HCSO"), QStringLiteral("KRN"));
    QCOMPARE(edit.selectedText(), QStringLiteral("000123"));
  }

  // Backspace or Delete in an entry-time picker takes the to time away.
  void entryTimeBackspace() {
    auto f = newFrame();
    setPage(*f, f->tsDateTime);
    f->dtpEntryFromTime->setTime(QTime(9, 0));
    f->dtpEntryToTime->setTime(QTime(9, 30));
    QCOMPARE(f->fltEntryTime->FieldTimeRange().ToTime, QTime(9, 30));
    // Only the key release is sent, and it clears the to time from the filter and from its picker.
    // The from time is kept.
    QTest::keyRelease(f->dtpEntryFromTime->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!f->fltEntryTime->FieldTimeRange().ToTime.isValid());
    QVERIFY(f->dtpEntryToTime->isEmpty());
    QCOMPARE(f->dtpEntryFromTime->time(), QTime(9, 0));
  }

  void screenshot() {
    auto f = newFrame();
    f->resize(1000, 200);
    f->edtLastName->setText(picks_.lastName);
    f->ckIncludeAKAs->click();
    f->actApplyExecute();
    hv::test::saveScreenshot(f.get(), QStringLiteral("search-frame"));
    // One minute of entry times: rows stored on the zero date and rows
    // with the date of entry alike.
    auto t = newFrame();
    t->resize(1000, 200);
    setPage(*t, t->tsDateTime);
    t->dtpEntryFromTime->setTime(picks_.entryMinute);
    t->actApplyExecute();
    QVERIFY(t->lblResultCount->text().toInt() > 1);
    hv::test::saveScreenshot(t.get(), QStringLiteral("search-frame-entry-time"));
  }

  // A site's employee table, which the search joins for the creating
  // officer's name, may have columns named like the movement's or the
  // booking's: every condition names its column's table, so no search
  // becomes ambiguous there. (Last: the suite keeps the added columns.)
  void searchesWhereTheEmployeeTableSharesColumnNames_data() { controlsMakeTheirFilters_data(); }
  void searchesWhereTheEmployeeTableSharesColumnNames() {
    QFETCH(int, index);
    // The columns are added once, on the first data row, and only those EMPMAST does not have.
    // They stay for every later test, which is why this one runs last.
    static bool widened = false;
    if (!widened) {
      const hv::test::TestOwnSql setUp;
      for (const char *column : {"DATE datetime", "TIME datetime", "SCHMOVDATE datetime", "SCHMOVTIME datetime",
                                 "DEST varchar(40)", "COURT varchar(50)", "VEHICLE varchar(10)", "SUICIDEW bit",
                                 "FIRSTAPPEAR bit", "COMPLETE bit", "CANCELED bit", "ESCAPERISK bit", "MEDICATION bit",
                                 "BOOKNO varchar(15)", "ECSOID varchar(15)", "SEX varchar(1)", "RACE varchar(2)"}) {
        const QString name = QString::fromLatin1(column).section(u' ', 0, 0);
        if (suite_->empmast().select(QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                                                     "'EMPMAST' AND COLUMN_NAME = :c"),
                                     {{QStringLiteral("c"), name}})
                .rows.front()
                .value(0)
                .toInt() == 0)
          suite_->empmast().execute(QStringLiteral("ALTER TABLE EMPMAST ADD %1 NULL").arg(QLatin1String(column)));
      }
      widened = true;
    }
    const SearchCase &c = searchCases()[size_t(index)];
    auto f = newFrame(0);
    c.set(*f, picks_);
    f->actApplyExecute();
    // An unqualified column in any condition would now be ambiguous and fail. Matching the hand
    // query proves every condition names its table.
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove), handKeys(c.condition(picks_)));
  }
};

QTEST_MAIN(TestSearchFrame)
#include "test_searchframe.moc"
