/*
 * Shows the selection window for the watch/confinement log report, then prints one page set per
 * watch and cell with that watch's log entries. The constructor binds the three queries, lays out
 * the date/time and dorm panels and builds the report once. ShowWatchLogReport fills the facility,
 * dorm, watch key and user, and sets the default range to all of today before calling
 * SetShowDormSelection, because that call loads the dorm list with the facility code. On OK,
 * btnOKClick validates the choices and keeps the times in fromTime_ and toTime_, which
 * logEntryRange then reads. It writes both macros, opens the query, prints, and audits the print
 * through WriteReportTransLog.
 */
#include "reports/logs/fmWatchLogRpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/access/dmaccess.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/text/textroutines.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/report/format.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/formposition.h"
#include "reports/fmSignatureReporting.h"
#include "reports/logs/logreportparts.h"

using namespace hv::report;
using hv::db::FieldDef;
using hv::db::FieldType;
using hv::ui::mrCancel;
using hv::ui::mrNone;
using hv::ui::mrOk;

namespace {

// The statement; &LogFilter narrows the log entries inside their join, so
// that a watch keeps its rows when none of its entries is in the range.
QStringList watchLogSql() {
  // Karrow and KRhisto are unioned so that watches of both current and released bookings find
  // their inmate. Unmatched cell, dorm, type, entry and condition rows still leave the watch row
  // in place. UserFilter follows "WHERE 1 = 1", so it must begin with AND or be empty. Entries
  // sort by date and then time within each watch, and newer watches come first.
  return {QStringLiteral("SELECT w.UniqueKey, w.WatchStart, w.WatchEnd, b.LName, b.FName, b.MName, b.Title, "
                         "c.Description AS WatchDesc, b.Facility, cd.DormCode, cd.DormDesc, a.JailLogNo, a.[DATE], "
                         "a.[TIME], a.OccurrenceDateTime, a.CodeDesc, a.Officer, a.LogEntry, a.CellNo, "
                         "ca.Description AS ConditionDesc"),
          QStringLiteral("FROM KRWatchLog w (readuncommitted)"),
          QStringLiteral("JOIN (SELECT BookNo, LName, FName, MName, Title, Facility, FaciCode, CellKey FROM Karrow "
                         "(readuncommitted) UNION ALL SELECT BookNo, LName, FName, MName, Title, Facility, FaciCode, "
                         "CellKey FROM KRhisto (readuncommitted)) AS b ON w.BookNo = b.BookNo"),
          QStringLiteral("LEFT OUTER JOIN CfgCell cc (readuncommitted) ON b.CellKey = cc.CellKey"),
          QStringLiteral("LEFT OUTER JOIN CfgDorms cd (readuncommitted) ON cc.DormCode = cd.DormCode AND "
                         "cc.FacilityID = cd.FacilityID"),
          QStringLiteral("LEFT OUTER JOIN CfgWatchType c (readuncommitted) ON w.WatchTypeFKey = c.UniqueKey"),
          QStringLiteral("LEFT OUTER JOIN KRLOG a (ReadUncommitted) ON w.UniqueKey = a.WatchLogFKey &LogFilter"),
          QStringLiteral("LEFT OUTER JOIN CfgConditionAttitude ca (ReadUncommitted) ON a.ConditionAttitudeFKey = ca.UniqueKey"),
          QStringLiteral("WHERE 1 = 1 &UserFilter"),
          QStringLiteral("ORDER BY w.WatchStart DESC, w.UniqueKey, dbo.JustTheDate(a.[DATE]) ASC, "
                         "dbo.JustTheTime(a.[TIME]) ASC")};
}

// Declares the result columns for the dataset pipeline; each name matches a column or alias of the
// SELECT in watchLogSql.
void defineWatchLogFields(TNvMSQuery &q) {
  struct F {
    const char *name;
    FieldType type;
    int size;
  };
  static const F fields[] = {{"UniqueKey", FieldType::String, 22},     {"WatchStart", FieldType::DateTime, 0},
                             {"WatchEnd", FieldType::DateTime, 0},      {"LName", FieldType::String, 30},
                             {"FName", FieldType::String, 30},          {"MName", FieldType::String, 30},
                             {"Title", FieldType::String, 10},          {"WatchDesc", FieldType::String, 50},
                             {"Facility", FieldType::String, 45},       {"DormCode", FieldType::String, 10},
                             {"DormDesc", FieldType::String, 50},       {"JailLogNo", FieldType::String, 15},
                             {"DATE", FieldType::DateTime, 0},          {"TIME", FieldType::DateTime, 0},
                             {"OccurrenceDateTime", FieldType::DateTime, 0}, {"CodeDesc", FieldType::String, 40},
                             {"Officer", FieldType::String, 60},        {"LogEntry", FieldType::Memo, 0},
                             {"CellNo", FieldType::String, 45},         {"ConditionDesc", FieldType::String, 50}};
  for (const F &f : fields) q.addFieldDef(FieldDef{QLatin1String(f.name), f.type, f.size, true, {}, {}});
}

// Returns an empty string for a null or invalid variant, or for one that doesn't convert to a
// valid date/time, so that blank data prints as blank text.
QString formatted(const QVariant &v, const QString &pattern) {
  if (v.isNull() || !v.isValid()) return {};
  const QDateTime dt = v.toDateTime();
  return dt.isValid() ? hv::report::formatDateTime(dt, pattern) : QString();
}

}  // namespace

// The pipeline dbpWatchLog reads from qryKRWatchLog, which is why that query is a member built
// before the pipeline.
TfrmWatchLogRpt::TfrmWatchLogRpt(QWidget *parent)
    : TOrnThemeForm(parent),
      NvConfigInfo(this),
      dbJail(this),
      qryGeneric(this),
      qryJailTransLog(this),
      qryKRWatchLog(this),
      dbpWatchLog(QStringLiteral("dbpWatchLog"), &qryKRWatchLog) {
  setObjectName(QStringLiteral("frmWatchLogRpt"));
  setWindowTitle(QStringLiteral("Select Dorm and Date/Time"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);

  // Binds each query to the jail database under the name given beside it.
  hv::reports::connectLogQueries(dbJail, NvConfigInfo,
                                 {{&qryGeneric, "qryGeneric"}, {&qryJailTransLog, "qryJailTransLog"}, {&qryKRWatchLog, "qryKRWatchLog"}});
  qryJailTransLog.setSqlText(QStringLiteral("SELECT * FROM JAILTRANSLOG"));
  qryKRWatchLog.setSql(watchLogSql());
  // Both macros start empty, so the unfiltered statement stays valid until btnOKClick fills them.
  qryKRWatchLog.macroByName(QStringLiteral("UserFilter")).value.clear();
  qryKRWatchLog.macroByName(QStringLiteral("LogFilter")).value.clear();
  qryKRWatchLog.setReadOnly(true);
  // The field list is defined up front so that the report's data fields exist before the query is
  // first opened.
  defineWatchLogFields(qryKRWatchLog);

  // Controls.
  auto *outer = new QVBoxLayout(this);
  auto *dateBox = new QGroupBox(QStringLiteral("Date/Time Range"), this);
  pnlDateTime = dateBox;
  pnlDateTime->setObjectName(QStringLiteral("pnlDateTime"));
  auto *grid = new QFormLayout(dateBox);
  auto picker = [dateBox](hv::ui::PickerKind kind, const char *name) {
    auto *p = new hv::ui::DateTimePicker(kind, dateBox);
    p->setObjectName(QLatin1String(name));
    return p;
  };
  dtpFromDate = picker(hv::ui::PickerKind::Date, "dtpFromDate");
  dtpFromTime = picker(hv::ui::PickerKind::Time, "dtpFromTime");
  dtpToDate = picker(hv::ui::PickerKind::Date, "dtpToDate");
  dtpToTime = picker(hv::ui::PickerKind::Time, "dtpToTime");
  for (auto *t : {dtpFromTime, dtpToTime}) t->setDisplayFormat(QStringLiteral("hh:nn"));
  // Places a date picker beside its time picker, with the date taking three parts of the width and
  // the time two.
  auto row = [dateBox](hv::ui::DateTimePicker *d, hv::ui::DateTimePicker *t) {
    auto *h = new QHBoxLayout;
    h->addWidget(d, 3);
    h->addWidget(t, 2);
    return h;
  };
  auto *lblFrom = new QLabel(QStringLiteral("&From:"), dateBox);
  lblFrom->setBuddy(dtpFromDate->lineEdit());
  auto *lblTo = new QLabel(QStringLiteral("&To:"), dateBox);
  lblTo->setBuddy(dtpToDate->lineEdit());
  grid->addRow(lblFrom, row(dtpFromDate, dtpFromTime));
  grid->addRow(lblTo, row(dtpToDate, dtpToTime));
  ckAllDateTimes = new QCheckBox(QStringLiteral("&All Dates/Times"), dateBox);
  ckAllDateTimes->setObjectName(QStringLiteral("ckAllDateTimes"));
  grid->addRow(QString(), ckAllDateTimes);
  outer->addWidget(pnlDateTime);

  auto *dormBox = new QGroupBox(QStringLiteral("Dorm Range"), this);
  pnlDorm = dormBox;
  pnlDorm->setObjectName(QStringLiteral("pnlDorm"));
  auto *dorms = new QFormLayout(dormBox);
  auto dormList = [dormBox](const char *name) {
    auto *c = new QComboBox(dormBox);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setInsertPolicy(QComboBox::InsertAlphabetically);
    return c;
  };
  edDormFrom = dormList("edDormFrom");
  edDormTo = dormList("edDormTo");
  auto *lblDormFrom = new QLabel(QStringLiteral("From &Dorm:"), dormBox);
  lblDormFrom->setBuddy(edDormFrom);
  auto *lblDormTo = new QLabel(QStringLiteral("To Do&rm:"), dormBox);
  lblDormTo->setBuddy(edDormTo);
  dorms->addRow(lblDormFrom, edDormFrom);
  dorms->addRow(lblDormTo, edDormTo);
  outer->addWidget(pnlDorm);

  outer->addStretch(1);
  // OK runs btnOKClick, which decides for itself whether the dialog closes.
  outer->addLayout(hv::reports::okCancelButtons(this, btnOK, btnCancel, [this] { btnOKClick(); }));

  connect(ckAllDateTimes, &QCheckBox::toggled, this, [this] { ckAllDateTimesClick(); });
  // Pushes the to-date forward whenever it falls before the from-date; dtpTimeExit does the same
  // for the times when both dates are the same day.
  hv::reports::keepDatesInOrder(dtpFromDate, dtpToDate);
  for (auto *t : {dtpFromTime, dtpToTime}) connect(t, &hv::ui::DateTimePicker::valueChanged, this, [this] { dtpTimeExit(); });

  // The report is built once here. Its text events read the controls and fields only when it
  // prints.
  buildReport();
  adjustSize();
  // This is the height with the dorm panel shown, and SetShowDormSelection uses it as the
  // reference for growing or shrinking the window.
  FInitialFormHeight = height();
}

TfrmWatchLogRpt::~TfrmWatchLogRpt() = default;

// Switches between the dorm-range mode and the single-dorm mode; the mode also decides which
// filter watchLogFilter writes.
void TfrmWatchLogRpt::SetShowDormSelection(bool value) {
  FShowDormSelection = value;
  if (value) {
    setWindowTitle(QStringLiteral("Select Dorm and Date/Time"));
    pnlDorm->show();
    // Grows the window back only if an earlier hide shrank it.
    if (height() < FInitialFormHeight) resize(width(), FInitialFormHeight);
    LoadDormList();
  } else {
    setWindowTitle(QStringLiteral("Select Date/Time Range"));
    pnlDorm->hide();
    // Shrinks only from the initial height, so a size the user has changed is left alone. The new
    // height is capped at the initial height less the hidden panel's preferred height.
    if (height() == FInitialFormHeight) {
      adjustSize();
      resize(width(), qMin(height(), FInitialFormHeight - pnlDorm->sizeHint().height()));
    }
  }
}

// Fills both dorm lists with the distinct dorm codes from the log entries of the facility
// xsFaciCode.
void TfrmWatchLogRpt::LoadDormList() {
  qryGeneric.close();
  OpenScratchQuery(qryGeneric,
                   QStringLiteral("SELECT DISTINCT DOORMSCODE FROM KRLOG (READUNCOMMITTED) WHERE DOORMSCODE IS NOT NULL "
                                  "AND FACICODE = :FaciCode"),
                   {{QStringLiteral("FaciCode"), xsFaciCode.trimmed()}});
  // With no dorms there is nothing to choose. The window is marked to close itself, at once if it
  // is already visible, and otherwise from showEvent.
  if (qryGeneric.isEmpty()) {
    hv::ui::showMessage(QStringLiteral("There are no dorms to print."));
    qryGeneric.close();
    closeWhenShown_ = true;
    if (isVisible()) reject();
    return;
  }
  edDormFrom->clear();
  edDormTo->clear();
  QStringList codes;
  for (qryGeneric.first(); !qryGeneric.eof(); qryGeneric.next())
    codes << qryGeneric.fieldByName(QStringLiteral("DOORMSCODE")).asString();
  // The codes are sorted case-insensitively before they are added, so both lists share one order.
  codes.sort(Qt::CaseInsensitive);
  edDormFrom->addItems(codes);
  edDormTo->addItems(codes);
  // Neither list starts with a selection, so btnOKClick refuses a dorm run until both ends are
  // picked.
  edDormFrom->setCurrentIndex(-1);
  edDormTo->setCurrentIndex(-1);
  qryGeneric.close();
}

// Runs after the base show handling, so FormShow clears the values on every show.
void TfrmWatchLogRpt::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  FormShow();
  // The reject is queued so that it runs from the event loop after the window has finished
  // showing, and not inside the show event.
  if (closeWhenShown_) QMetaObject::invokeMethod(this, &TfrmWatchLogRpt::reject, Qt::QueuedConnection);
}

// Clears the values that btnOKClick records, so nothing from an earlier run reaches the report
// headings.
void TfrmWatchLogRpt::FormShow() {
  xsDormStart.clear();
  xsDormEnd.clear();
  xsDateStart.clear();
  xsDateEnd.clear();
  xsTimeStart.clear();
  xsTimeEnd.clear();
}

// Raises the to-time to the from-time when both dates are the same valid day and the range would
// run backwards. For example, 14:00 to 09:00 on one day becomes 14:00 to 14:00.
void TfrmWatchLogRpt::dtpTimeExit() {
  if (dtpFromDate->date().isValid() && dtpFromDate->date() == dtpToDate->date() && dtpFromTime->time().isValid() &&
      dtpToTime->time().isValid() && dtpToTime->time() < dtpFromTime->time())
    dtpToTime->setTime(dtpFromTime->time());
}

// Checking All Dates/Times disables all four pickers, and unchecking enables them again.
void TfrmWatchLogRpt::ckAllDateTimesClick() {
  const bool enabled = !ckAllDateTimes->isChecked();
  for (auto *p : {dtpFromDate, dtpToDate, dtpFromTime, dtpToTime}) p->setEnabled(enabled);
}

// Builds the part of the watch filter chosen by the user and fills values with its parameters. A
// given watch key overrides every other choice.
QString TfrmWatchLogRpt::watchLogFilter(hv::db::ParamValues &values) const {
  if (!xsWatchLogPKey.isEmpty()) {
    values = {{QStringLiteral("WatchLogKey"), xsWatchLogPKey}};
    return QStringLiteral(" AND w.UniqueKey = :WatchLogKey");
  }
  // Without a key, only watches whose Complete and Suspend flags are both unset or zero are
  // listed.
  QString filter = QStringLiteral(" AND ISNULL(w.Complete, 0) = 0 AND ISNULL(w.Suspend, 0) = 0 ");
  if (FShowDormSelection) {
    filter += QStringLiteral(" AND cd.DormCode BETWEEN :DormStart AND :DormEnd");
    values = {{QStringLiteral("DormStart"), xsDormStart}, {QStringLiteral("DormEnd"), xsDormEnd}};
  } else {
    filter += QStringLiteral(" AND cd.DormCode = :DormCode");
    values = {{QStringLiteral("DormCode"), xsDormCode}};
  }
  // The facility condition is added to both dorm forms, but never to the single-watch form.
  values.append({QStringLiteral("WatchFaciCode"), xsFaciCode});
  return filter + QStringLiteral(" AND b.FaciCode = :WatchFaciCode");
}

// The entry's date and time as one value, written alike for both dialects,
// between the chosen moments (whole seconds, as the entries are kept).
QString TfrmWatchLogRpt::logEntryRange() const {
  // An empty result leaves the entry join unfiltered when all dates and times are checked.
  if (ckAllDateTimes->isChecked()) return {};
  const hv::db::Dialect d = const_cast<TNvSQLDatabase &>(dbJail).dialect();
  // Relies on fromTime_ and toTime_ as set by btnOKClick just before this call. A from-time of
  // 08:15 and a to-time of 17:30 give 08:15:00 through 17:30:59, which includes every entry inside
  // the last minute.
  const QDateTime from(dtpFromDate->date(), QTime(fromTime_.hour(), fromTime_.minute(), 0));
  const QDateTime to(dtpToDate->date(), QTime(toTime_.hour(), toTime_.minute(), 59));
  return QStringLiteral(" AND DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime(a.[TIME])), dbo.JustTheDate(a.[DATE])) "
                        "BETWEEN %1 AND %2")
      .arg(hv::db::dateTimeLiteral(d, from), hv::db::dateTimeLiteral(d, to));
}

// Validates the choices, records them for the headings, filters and opens the query, and then
// prints. Any refusal sets mrNone, which keeps the dialog open.
void TfrmWatchLogRpt::btnOKClick() {
  auto refuse = [this](const QString &message) {
    hv::ui::warningBox(message);
    setResult(mrNone);
  };
  // Commits the pickers first, so that text still being typed is what the checks and the query
  // see.
  for (auto *p : {dtpFromDate, dtpToDate, dtpFromTime, dtpToTime}) p->commit();
  if (!ckAllDateTimes->isChecked()) {
    if (dtpFromDate->text().isEmpty() || dtpToDate->text().isEmpty()) return refuse(QStringLiteral("Range of days must be entered."));
    if (dtpFromTime->text().isEmpty() || dtpToTime->text().isEmpty())
      return refuse(QStringLiteral("Range of times must be entered."));
  }
  // Both ends of a dorm range: a range with one end finds nothing.
  if (FShowDormSelection && (edDormFrom->currentText().isEmpty() || edDormTo->currentText().isEmpty()))
    return refuse(QStringLiteral("A range of dorms must be entered."));

  xsDateStart = dtpFromDate->text();
  xsDateEnd = dtpToDate->text();
  const QTime from = dtpFromTime->time(), to = dtpToTime->time();
  // Whole minutes are kept: the from-time drops its seconds, and the to-time is pushed to the end
  // of its minute.
  fromTime_ = from.isValid() ? QTime(from.hour(), from.minute(), 0, 0) : QTime();
  toTime_ = to.isValid() ? QTime(to.hour(), to.minute(), 59, 999) : QTime();
  xsTimeStart = fromTime_.isValid() ? hv::sys::formatDateTime(QStringLiteral("tt"), QDateTime(hv::db::timeOnlyDate(), fromTime_)) : QString();
  xsTimeEnd = toTime_.isValid() ? hv::sys::formatDateTime(QStringLiteral("tt"), QDateTime(hv::db::timeOnlyDate(), toTime_)) : QString();
  xsDormStart = edDormFrom->currentText();
  xsDormEnd = edDormTo->currentText();

  // The query must be closed before its macros change.
  qryKRWatchLog.close();
  // The date/time range goes into the entry join, unlike UserFilter, so that watches with no
  // entries in the range still print their headings.
  qryKRWatchLog.macroByName(QStringLiteral("LogFilter")).value = logEntryRange();
  hv::db::ParamValues values;
  const QString filter = watchLogFilter(values);
  SetBoundMacro(qryKRWatchLog, QStringLiteral("UserFilter"), filter, values);
  {
    hv::ui::BusyCursor busy;
    qryKRWatchLog.open();
  }
  // An empty result keeps the dialog open so that the choices can be changed.
  if (qryKRWatchLog.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no records that match your search."));
    setResult(mrNone);
    return;
  }
  hide();
  // Hands the report to PrintThenAudit together with WriteReportTransLog as its audit step.
  PrintThenAudit(rptWatchLog, this, [this] { WriteReportTransLog(); });
  setModalResult(mrOk);
}

void TfrmWatchLogRpt::WriteReportTransLog() {
  TnvTransEvent ev;
  // sKEY3 holds the watch key, which is empty for dorm-range and single-dorm runs.
  ev.sKEY3 = xsWatchLogPKey;
  ev.sEVENT_TABLE = QStringLiteral("KRWatchLog");
  ev.sUSER_ID = xsUserName;
  ev.sUSER_KEY = AccessGetLoginPERNO(xsUserName);
  ev.sNOTE1 = QStringLiteral("Jail Reports Module");
  ev.sNOTE2 = QStringLiteral("Watch Log Report");
  ev.nvEVENT = etPrint;
  WriteTransLog(&qryJailTransLog, ev);
}

// Lays out the report once: a heading band per cell group, a detail band per entry, and the
// printed-on footer.
void TfrmWatchLogRpt::buildReport() {
  using hv::reports::logCaption;
  Report &r = rptWatchLog;
  hv::reports::setupLogReport(r, QStringLiteral("rptWatchLog"), QStringLiteral("Jail Watch/Confinement Log Report"));
  r.setPipeline(&dbpWatchLog);
  const double w = hv::reports::kLogReportWidth;
  // The agency name lives in shared storage and is read on first use only. Every copy of the
  // lambda then shares one lookup.
  auto agency = std::make_shared<QString>();
  auto agencyRead = std::make_shared<bool>(false);
  auto agencyName = [agency, agencyRead] {
    if (!*agencyRead) {
      *agency = hv::reports::logReportAgencyName();
      *agencyRead = true;
    }
    return *agency;
  };

  // One watch, and within it one cell: each a page set of its own. The
  // headings print with the cell's group, so that a watch does not leave
  // its heading alone on a page.
  r.addGroup(QStringLiteral("UniqueKey")).setNewPage().setResetPageNumber();
  // The cell group nests inside the watch group. Both start a new page and restart the page
  // numbers, so each cell of each watch gets its own numbered pages.
  Group &cell = r.addGroup(QStringLiteral("CellNo")).setNewPage().setResetPageNumber();
  Band &wh = cell.header();
  double y = hv::reports::agencyHeading(wh, 0, QStringLiteral("lblTitle"), QStringLiteral("Jail Watch/Confinement Log Report"),
                                        agencyName);
  logCaption(wh, QStringLiteral("For Dorm:"), 0, y, 20);
  wh.dbText(QStringLiteral("DormCode")).named(QStringLiteral("dbtDormCode")).at(21, y, 20, 5);
  wh.dbText(QStringLiteral("DormDesc")).named(QStringLiteral("dbtDormDesc")).at(42, y, 70, 5);
  wh.dbText(QStringLiteral("Facility")).named(QStringLiteral("dbtFacility")).at(113, y, 90, 5);
  y += 6;
  // The heading labels read the checkbox and the recorded values when the report prints, so they
  // show the range that was actually queried.
  auto allDates = [this] { return ckAllDateTimes->isChecked(); };
  logCaption(wh, QStringLiteral("From:"), 0, y, 12);
  wh.label(QString()).named(QStringLiteral("lblDateFrom")).at(13, y, 25, 5).onGetText([this, allDates](const TextEvent &, QString &t) {
    t = allDates() ? QStringLiteral("ALL") : formatted(dtpFromDate->date().startOfDay(), QStringLiteral("mm/dd/yyyy"));
    // A blank from-date blanks the label even though the picker still holds a date.
    if (!allDates() && xsDateStart.isEmpty()) t.clear();
  });
  wh.label(QString()).named(QStringLiteral("lblTimeFrom")).at(39, y, 15, 5).onGetText([this, allDates](const TextEvent &, QString &t) {
    // The time label stays empty when all dates are chosen or no valid from-time was recorded.
    t = allDates() || !fromTime_.isValid() ? QString() : formatted(QDateTime(hv::db::timeOnlyDate(), fromTime_), QStringLiteral("hh:nn"));
  });
  logCaption(wh, QStringLiteral("To:"), 60, y, 8);
  wh.label(QString()).named(QStringLiteral("lblDateTo")).at(69, y, 25, 5).onGetText([this, allDates](const TextEvent &, QString &t) {
    t = allDates() ? QStringLiteral("ALL") : formatted(dtpToDate->date().startOfDay(), QStringLiteral("mm/dd/yyyy"));
    if (!allDates() && xsDateEnd.isEmpty()) t.clear();
  });
  wh.label(QString()).named(QStringLiteral("lblTimeTo")).at(95, y, 15, 5).onGetText([this, allDates](const TextEvent &, QString &t) {
    t = allDates() || !toTime_.isValid() ? QString() : formatted(QDateTime(hv::db::timeOnlyDate(), toTime_), QStringLiteral("hh:nn"));
  });
  y += 6;
  wh.hLine(0, y, w, 0.3);
  // The inmate and watch lines continue in the same band below the rule.
  Band &ch = wh;
  y += 1.5;
  logCaption(ch, QStringLiteral("Inmate:"), 0, y, 15);
  ch.label(QString()).named(QStringLiteral("lblInmate")).at(16, y, 90, 5).onGetText([this](const TextEvent &, QString &t) {
    auto v = [this](const char *f) { return qryKRWatchLog.fieldByName(QLatin1String(f)).asString(); };
    t = FormatPersonName(v("FName"), v("MName"), v("LName"), v("Title"));
  });
  logCaption(ch, QStringLiteral("Cell:"), 110, y, 10);
  ch.dbText(QStringLiteral("CellNo")).named(QStringLiteral("dbtCellNo")).at(121, y, 80, 5);
  y += 6;
  logCaption(ch, QStringLiteral("Confinement/Watch Type:"), 0, y, 45);
  ch.dbText(QStringLiteral("WatchDesc")).named(QStringLiteral("dbtWatchDesc")).at(46, y, 100, 5);
  y += 6;
  logCaption(ch, QStringLiteral("Initial Date/Time of Confinement/Watch:"), 0, y, 70);
  ch.dbText(QStringLiteral("WatchStart")).named(QStringLiteral("dbtWatchStart")).format(QStringLiteral("ddddd t")).at(71, y, 45, 5);
  y += 6;
  logCaption(ch, QStringLiteral("Release Date/Time of Confinement/Watch:"), 0, y, 70);
  ch.dbText(QStringLiteral("WatchEnd")).named(QStringLiteral("dbtWatchEnd")).format(QStringLiteral("ddddd t")).at(71, y, 45, 5);
  y += 8;
  // Column captions of the entries.
  logCaption(ch, QStringLiteral("Entry Date/Time"), 0, y, 34);
  logCaption(ch, QStringLiteral("Occurrence Date/Time"), 36, y, 38);
  logCaption(ch, QStringLiteral("Log Description"), 76, y, 48);
  logCaption(ch, QStringLiteral("Condition/Attitude"), 126, y, 34);
  logCaption(ch, QStringLiteral("Officer"), 162, y, 41);
  y += 5.5;
  ch.hLine(0, y, w, 0.2);
  // The band height follows the last rule plus a small margin, so it fits however many lines were
  // laid out above.
  ch.setHeight(y + 1);

  // One entry.
  Band &d = r.detail();
  // A watch with no entry in the range still yields one row from the outer join, with a null
  // JailLogNo. That row prints without an entry date/time.
  d.label(QString()).named(QStringLiteral("lblEntryDateTime")).at(0, 1, 34, 5).onGetText([this](const TextEvent &, QString &t) {
    const hv::db::Field &no = qryKRWatchLog.fieldByName(QStringLiteral("JailLogNo"));
    if (no.isNull() || no.asString().isEmpty()) {
      t.clear();
      return;
    }
    // The entry date and time sit in separate columns. The day comes from DATE and the clock from
    // TIME.
    const QDate date = qryKRWatchLog.fieldByName(QStringLiteral("DATE")).asDateTime().date();
    const QTime time = qryKRWatchLog.fieldByName(QStringLiteral("TIME")).asDateTime().time();
    t = formatted(QDateTime(date, time), QStringLiteral("ddddd t"));
  });
  d.dbText(QStringLiteral("OccurrenceDateTime")).named(QStringLiteral("dbtOccurrence")).format(QStringLiteral("ddddd t")).at(36, 1, 38, 5);
  d.dbText(QStringLiteral("CodeDesc")).named(QStringLiteral("dbtCodeDesc")).at(76, 1, 48, 5);
  d.dbText(QStringLiteral("ConditionDesc")).named(QStringLiteral("dbtConditionDesc")).at(126, 1, 34, 5);
  d.dbText(QStringLiteral("Officer")).named(QStringLiteral("dbtOfficer")).at(162, 1, 41, 5);
  logCaption(d, QStringLiteral("Entry:"), 0, 7, 12);
  hv::reports::logEntryText(d, 13, 7, w - 13);
  d.hLine(0, 13, w, 0.1);
  // Each entry takes a fixed 14 units: one line of columns, the entry text from 7, and a rule at
  // 13.
  d.setHeight(14);

  // The footer names the user recorded in xsUserName.
  hv::reports::printedOnFooter(r, [this] { return xsUserName; });
}

// Opens the selection window modally, with the range set to all of today and the given facility,
// dorm, watch and user.
void ShowWatchLogReport(const QString &FaciCode, const QString &DormCode, const QString &WatchLogPKey,
                        const QString &UserName, bool ShowDormSelection) {
  auto form = std::make_unique<TfrmWatchLogRpt>(hv::ui::mainForm());
  const QDate today = QDate::currentDate();
  form->dtpFromDate->setDate(today);
  form->dtpToDate->setDate(today);
  form->dtpFromTime->setTime(QTime(0, 0));
  // The to-time ends at 23:59:59.999, so the default range covers the whole day.
  form->dtpToTime->setTime(QTime(23, 59, 59, 999));
  // These values must be set before SetShowDormSelection, since LoadDormList filters dorms by
  // xsFaciCode.
  form->xsFaciCode = FaciCode;
  form->xsDormCode = DormCode;
  form->xsWatchLogPKey = WatchLogPKey;
  form->xsUserName = UserName;
  form->SetShowDormSelection(ShowDormSelection);
  // The form is deleted when this function returns, after the modal run ends, whether it was
  // printed, cancelled or closed for having no dorms.
  form->exec();
}
