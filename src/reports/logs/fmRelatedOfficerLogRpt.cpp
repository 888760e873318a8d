/*
 * Asks for a date range, a set of log codes and an order, then prints the jail-log entries of one
 * booking from KRLog joined through JL_KR_XRef to the booking table. It writes a print event to
 * the transaction log. There are two ways in. The three-argument CreateRelatedOfficerLogRpt shows
 * the dialog; OK then stores the dates and calls QueryAndPrintLog. The four-argument one is given
 * a log number: it skips the dialog and queries and prints that one entry directly. The title band
 * hides either the range captions or the log-number captions, depending on whether FLogNo is set.
 */
#include "reports/logs/fmRelatedOfficerLogRpt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/access/dmaccess.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/text/personnamesql.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/report/format.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "reports/fmSignatureReporting.h"
#include "reports/logs/logreportparts.h"

using namespace hv::report;
using hv::db::FieldDef;
using hv::db::FieldType;
using hv::ui::mrCancel;
using hv::ui::mrNone;
using hv::ui::mrOk;

namespace {

const QString kSelected = QStringLiteral("Selected");

// &TableName and &UserFilter are macros replaced before opening. "WHERE 1 = 1" lets the filter be
// appended as a run of " AND ..." clauses, or as nothing at all.
QStringList jailLogSql() {
  return {QStringLiteral("SELECT x.BookNo, x.MNINo, x.JaiLogNo, MNI.dbo.fnnv_MakeFullName (j.fname, j.mname, j.lname, j.title) "
                         "AS InmateName, l.LogCode, l.CodeDesc, l.[Date], l.[Time], l.DoormsCode, l.DoormsDesc, l.PerNo, "
                         "l.Officer, l.UserName, l.Priority, l.LogEntry"),
          QStringLiteral("FROM KRLog l (READUNCOMMITTED)"),
          QStringLiteral("JOIN JL_KR_XRef x (READUNCOMMITTED) ON x.JaiLogNo = l.JailLogNo"),
          QStringLiteral("JOIN &TableName j (READUNCOMMITTED) ON x.BookNo = j.BookNo"),
          QStringLiteral("WHERE 1 = 1 &UserFilter"),
          QStringLiteral("ORDER BY l.CodeDesc, l.[Date], l.[Time]")};
}

void defineFields(TNvMSQuery &q, std::initializer_list<std::tuple<const char *, FieldType, int>> fields) {
  // Each tuple is name, type and size; the same shape serves both queries.
  for (const auto &[name, type, size] : fields) q.addFieldDef(FieldDef{QLatin1String(name), type, size, true, {}, {}});
}

}  // namespace

TfrmRelatedOfficerLogRpt::TfrmRelatedOfficerLogRpt(QWidget *parent)
    : TOrnThemeForm(parent),
      NvConfigInfo(this),
      dbJail(this),
      qryLogCodes(this),
      qryJailTransLog(this),
      qryJailLog(this),
      ppJailLog(QStringLiteral("ppJailLog"), &qryJailLog) {
  RegisterPersonNameSuiteRoutine();
  setObjectName(QStringLiteral("frmRelatedOfficerLogRpt"));
  setWindowTitle(QStringLiteral("Select Date and Log Code"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  setSizeGripEnabled(false);

  hv::reports::connectLogQueries(dbJail, NvConfigInfo,
                                 {{&qryLogCodes, "qryLogCodes"}, {&qryJailTransLog, "qryJailTransLog"}, {&qryJailLog, "qryJailLog"}});
  qryLogCodes.setSql({QStringLiteral("SELECT UniqueKey, LogCode, CodeDesc"), QStringLiteral("FROM CfgLog (READUNCOMMITTED)"),
                      QStringLiteral("ORDER BY LogCode")});
  defineFields(qryLogCodes, {{"LogCode", FieldType::String, 10}, {"CodeDesc", FieldType::String, 40},
                             {"UniqueKey", FieldType::String, 22}});
  qryLogCodes.setReadOnly(true);
  qryJailTransLog.setSqlText(QStringLiteral("SELECT * FROM JAILTRANSLOG"));
  qryJailLog.setSql(jailLogSql());
  // Default macro values make the statement complete before any search: the current table and no
  // extra filter.
  qryJailLog.macroByName(QStringLiteral("TableName")).value = QStringLiteral("Karrow");
  qryJailLog.macroByName(QStringLiteral("UserFilter")).value.clear();
  qryJailLog.setReadOnly(true);
  defineFields(qryJailLog, {{"BookNo", FieldType::String, 15},   {"MNINo", FieldType::String, 15},
                            {"JaiLogNo", FieldType::String, 15}, {"InmateName", FieldType::String, 100},
                            {"LogCode", FieldType::String, 10},  {"CodeDesc", FieldType::String, 40},
                            {"Date", FieldType::DateTime, 0},    {"Time", FieldType::DateTime, 0},
                            {"DoormsCode", FieldType::String, 10}, {"DoormsDesc", FieldType::String, 50},
                            {"PerNo", FieldType::String, 15},    {"Officer", FieldType::String, 60},
                            {"UserName", FieldType::String, 20}, {"Priority", FieldType::Boolean, 0},
                            {"LogEntry", FieldType::Memo, 0}});

  // Controls.
  auto *outer = new QVBoxLayout(this);
  // The date pickers start disabled because All Dates starts checked.
  auto *dates = new QGroupBox(QStringLiteral("Date Range"), this);
  auto *dl = new QGridLayout(dates);
  dtpFromDate = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, dates);
  dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
  dtpToDate = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, dates);
  dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
  auto *lblFrom = new QLabel(QStringLiteral("&From:"), dates);
  lblFrom->setBuddy(dtpFromDate->lineEdit());
  auto *lblTo = new QLabel(QStringLiteral("&To:"), dates);
  lblTo->setBuddy(dtpToDate->lineEdit());
  ckAllDates = new QCheckBox(QStringLiteral("&All Dates"), dates);
  ckAllDates->setObjectName(QStringLiteral("ckAllDates"));
  dl->addWidget(lblFrom, 0, 0);
  dl->addWidget(dtpFromDate, 0, 1);
  dl->addWidget(lblTo, 0, 2);
  dl->addWidget(dtpToDate, 0, 3);
  dl->addWidget(ckAllDates, 1, 1, 1, 3);
  outer->addWidget(dates);

  auto *codes = new QGroupBox(QStringLiteral("Log Codes"), this);
  auto *cl = new QVBoxLayout(codes);
  dgrLogCodes = new hv::ui::DataGrid(codes);
  dgrLogCodes->setObjectName(QStringLiteral("dgrLogCodes"));
  dgrLogCodes->setDataSet(&qryLogCodes);
  // The Selected column is the grid's mark column. Marking a row checks it, and the footer under
  // it shows the marked count while codes are picked by hand.
  hv::ui::DataColumn selected(kSelected, 8, QStringLiteral("Selected"));
  selected.checkBox = hv::ui::CheckBoxMode::Off;
  dgrLogCodes->setColumns({selected, hv::ui::DataColumn(QStringLiteral("LogCode"), 10, QStringLiteral("Log Code")),
                           hv::ui::DataColumn(QStringLiteral("CodeDesc"), 40, QStringLiteral("Log Description"))});
  dgrLogCodes->setMultiSelect(true);
  dgrLogCodes->setMarkColumn(kSelected);
  // Marks outlive a reload of the codes (the sorter re-reads them).
  dgrLogCodes->setMarkKeyField(QStringLiteral("UniqueKey"));
  dgrLogCodes->setFooterVisible(true);
  // Disabled while All Log Codes is checked; ckAllLogCodesClick enables it when that box is
  // cleared.
  dgrLogCodes->setEnabled(false);
  dgrLogCodes->setMinimumHeight(180);
  dgrLogCodes->onMultiSelectRecord = [this](hv::ui::DataGrid &, int row, bool selecting, bool &accept) {
    dgrLogCodesMultiSelectRecord(row, selecting, accept);
  };
  cl->addWidget(dgrLogCodes);
  ckAllLogCodes = new QCheckBox(QStringLiteral("All &Log Codes"), codes);
  ckAllLogCodes->setObjectName(QStringLiteral("ckAllLogCodes"));
  cl->addWidget(ckAllLogCodes);
  outer->addWidget(codes, 1);

  rgOrderBy = new QGroupBox(QStringLiteral("Order &By"), this);
  rgOrderBy->setObjectName(QStringLiteral("rgOrderBy"));
  auto *ol = new QHBoxLayout(rgOrderBy);
  rbOrderLogCode = new QRadioButton(QStringLiteral("Log Code"), rgOrderBy);
  rbOrderLogDescription = new QRadioButton(QStringLiteral("Log Description"), rgOrderBy);
  rbOrderLogCode->setChecked(true);
  ol->addWidget(rbOrderLogCode);
  ol->addWidget(rbOrderLogDescription);
  ol->addStretch(1);
  outer->addWidget(rgOrderBy);

  outer->addLayout(hv::reports::okCancelButtons(this, btnOK, btnCancel, [this] { btnOKClick(); }));

  ckAllDates->setChecked(true);
  ckAllLogCodes->setChecked(true);
  dtpFromDate->setEnabled(false);
  dtpToDate->setEnabled(false);
  connect(ckAllDates, &QCheckBox::clicked, this, [this] { ckAllDatesClick(); });
  connect(ckAllLogCodes, &QCheckBox::clicked, this, [this] { ckAllLogCodesClick(); });
  // keepDatesInOrder ties the two pickers together.
  hv::reports::keepDatesInOrder(dtpFromDate, dtpToDate);

  GridSorter = new TNvGridSorter(this, dgrLogCodes);
  // Gives the sorter a sort definition for the Selected mark column.
  GridSorter->AltSortDefs = {kSelected + u'='};
  // Sorting reloads the codes, so the marks and the current row are saved before the sort and
  // restored after it.
  GridSorter->BeforeSort = [this](TNvGridSorter &) { GridBeforeSort(); };
  GridSorter->AfterSort = [this](TNvGridSorter &) { GridAfterSort(); };

  buildReport();
  resize(600, 540);
}

TfrmRelatedOfficerLogRpt::~TfrmRelatedOfficerLogRpt() = default;

void TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(const QString &BookNo, const QString &UserName, bool History) {
  // The busy cursor covers building the form and loading the codes. The arrow override below then
  // gives a normal cursor while the dialog is modal.
  hv::ui::BusyCursor busy;
  auto form = std::make_unique<TfrmRelatedOfficerLogRpt>(hv::ui::mainForm());
  form->FBookNo = BookNo;
  form->FUserName = UserName;
  form->FHistory = History;
  const QDate today = QDate::currentDate();
  // Both pickers default to today, which is used once All Dates is cleared.
  form->dtpFromDate->setDate(today);
  form->dtpToDate->setDate(today);
  form->qryLogCodes.open();
  // All codes start marked, matching the checked All Log Codes box.
  form->dgrLogCodes->markAllRows();
  form->GridSorter->SetSortOrder(QStringLiteral("LogCode"), false);
  hv::ui::ScreenCursorOverride normal(Qt::ArrowCursor);
  form->exec();
}

void TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(const QString &BookNo, const QString &LogNo, const QString &UserName,
                                                          bool History) {
  // Without a log number there is nothing to print. The form is made but never shown, and
  // unique_ptr destroys it when the call returns.
  if (LogNo.isEmpty()) return;
  auto form = std::make_unique<TfrmRelatedOfficerLogRpt>(hv::ui::mainForm());
  form->FBookNo = BookNo;
  form->FLogNo = LogNo;
  form->FUserName = UserName;
  form->FHistory = History;
  form->QueryAndPrintLog();
}

// FormShow runs on every show, after the base class has handled the event.
void TfrmRelatedOfficerLogRpt::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  FormShow();
}

void TfrmRelatedOfficerLogRpt::FormShow() {
  // Clears the dates remembered from an earlier OK. The title labels then print empty until
  // btnOKClick stores the pickers' text again, unless All Dates prints "ALL".
  FDateStart.clear();
  FDateEnd.clear();
}

void TfrmRelatedOfficerLogRpt::ckAllDatesClick() {
  const bool enabled = !ckAllDates->isChecked();
  dtpFromDate->setEnabled(enabled);
  dtpToDate->setEnabled(enabled);
  // Focus goes to the From date only when the range becomes editable.
  if (enabled) dtpFromDate->lineEdit()->setFocus();
}

void TfrmRelatedOfficerLogRpt::ckAllLogCodesClick() {
  if (!ckAllLogCodes->isChecked()) {
    dgrLogCodes->setEnabled(true);
    // Clearing All Log Codes unmarks every row, so the officer starts from none and picks codes.
    dgrLogCodes->unmarkAllRows();
    dgrLogCodes->setFocus();
  } else {
    dgrLogCodes->setEnabled(false);
    dgrLogCodes->markAllRows();
    // Rechecking marks every row again and blanks the count, since "ALL" is implied.
    dgrLogCodes->setFooterText(kSelected, QString());
  }
}

int TfrmRelatedOfficerLogRpt::SelectedCount() const { return dgrLogCodes->markedCount(); }

void TfrmRelatedOfficerLogRpt::dgrLogCodesMultiSelectRecord(int, bool selecting, bool &accept) {
  // The grid calls this before the mark changes, so the count is adjusted by one. Example: with 3
  // marked, selecting a row shows 4 and deselecting one shows 2.
  const int count = SelectedCount() + (selecting ? 1 : -1);
  dgrLogCodes->setFooterText(kSelected, QString::number(count));
  // Every mark change is allowed.
  accept = true;
}

void TfrmRelatedOfficerLogRpt::GridBeforeSort() {
  // Remembers the current code's key, or empty when the codes are closed or empty.
  FCurrentUniqueKey = qryLogCodes.active() && !qryLogCodes.isEmpty()
                          ? qryLogCodes.fieldByName(QStringLiteral("UniqueKey")).asString()
                          : QString();
  FTempList = dgrLogCodes->markedValues(QStringLiteral("UniqueKey"));
  // The saved keys are the only record of the marks across the reload; the grid is unmarked before
  // sorting.
  dgrLogCodes->unmarkAllRows();
}

void TfrmRelatedOfficerLogRpt::GridAfterSort() {
  dgrLogCodes->markRowsWithValues(QStringLiteral("UniqueKey"), FTempList);
  // Returns to the row that was current before the sort. Nothing moves when there was no current
  // row.
  if (!FCurrentUniqueKey.isEmpty()) qryLogCodes.locate(QStringLiteral("UniqueKey"), FCurrentUniqueKey);
}

void TfrmRelatedOfficerLogRpt::btnOKClick() {
  // Commits both pickers first, so text typed but not yet confirmed is what is checked and
  // printed.
  for (auto *d : {dtpFromDate, dtpToDate}) d->commit();
  if (!ckAllDates->isChecked() && (dtpFromDate->text().isEmpty() || dtpToDate->text().isEmpty())) {
    hv::ui::warningBox(QStringLiteral("A date range must be entered."));
    // setResult(mrNone) keeps the dialog open after a warning.
    setResult(mrNone);
    return;
  }
  if (ckAllLogCodes->isChecked() || SelectedCount() > 0) {
    // The pickers' text is kept for the title's From and To labels.
    FDateStart = dtpFromDate->text();
    FDateEnd = dtpToDate->text();
    // An empty result already told the officer there are no records; the dialog stays open for
    // another try.
    if (!QueryAndPrintLog()) {
      setResult(mrNone);
      return;
    }
    setModalResult(mrOk);
  } else {
    hv::ui::warningBox(QStringLiteral("At least one log entry must be selected."));
    setResult(mrNone);
  }
}

bool TfrmRelatedOfficerLogRpt::QueryAndPrintLog() {
  qryJailLog.close();
  // The history flag picks the table that supplies the inmate name.
  qryJailLog.macroByName(QStringLiteral("TableName")).value = FHistory ? QStringLiteral("KRHisto") : QStringLiteral("Karrow");
  // The booking filter always applies and is bound as a parameter, not pasted into the text.
  QString filter = QStringLiteral(" AND x.BookNo = :LogBookNo");
  hv::db::ParamValues values{{QStringLiteral("LogBookNo"), FBookNo}};
  // With a log number, only that entry is selected. The date range, the codes and the order-by
  // choice are not consulted.
  if (!FLogNo.isEmpty()) {
    filter += QStringLiteral(" AND l.JailLogNo = :JailLogNo");
    values.append({QStringLiteral("JailLogNo"), FLogNo});
  } else {
    if (!ckAllDates->isChecked()) {
      const hv::db::Dialect d = dbJail.dialect();
      // Dates are written as dialect-specific literals. JustTheDate on the stored date compares
      // whole days, so both ends of the range are included.
      filter += QStringLiteral(" AND dbo.JustTheDate(l.[Date]) BETWEEN ") + hv::db::dateLiteral(d, dtpFromDate->date()) +
                QStringLiteral(" AND ") + hv::db::dateLiteral(d, dtpToDate->date());
    }
    if (!ckAllLogCodes->isChecked()) {
      // The marked rows in the query's order (the grid reads them without
      // moving the query).
      QStringList codes;
      for (const QString &code : dgrLogCodes->markedValues(QStringLiteral("LogCode"))) {
        // One parameter per marked code: LogCode0, LogCode1, and so on. Example: codes A and B
        // give "IN (:LogCode0, :LogCode1)" with values A and B.
        codes << QStringLiteral(":LogCode%1").arg(codes.size());
        values.append({codes.last().mid(1), code});
      }
      filter += QStringLiteral(" AND l.LogCode IN (") + codes.join(QStringLiteral(", ")) + u')';
    }
    // The ORDER BY is rewritten only when the radio choice differs from the one in place.
    SetOrderByIfChanged(&qryJailLog, rbOrderLogCode->isChecked() ? QStringLiteral("l.LogCode, l.[Date], l.[Time]")
                                                                 : QStringLiteral("l.CodeDesc, l.[Date], l.[Time]"));
  }
  // The macro and its parameter values are set together, so the placeholders in the filter have
  // their values when the query opens.
  SetBoundMacro(qryJailLog, QStringLiteral("UserFilter"), filter, values);
  {
    hv::ui::BusyCursor busy;
    qryJailLog.open();
  }
  if (qryJailLog.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no records that match your search."));
    return false;
  }
  // The dialog is hidden before printing so it does not stay over the preview or print.
  hide();
  PrintThenAudit(rptJailLogEntries, this, [this] { WriteReportTransLog(); });
  return true;
}

// Audit data comes from the first row of the result. KEY3 is the log number, which is empty for a
// range print.
void TfrmRelatedOfficerLogRpt::WriteReportTransLog() {
  qryJailLog.first();
  TnvTransEvent ev;
  ev.sKEY1 = qryJailLog.fieldByName(QStringLiteral("BookNo")).asString();
  ev.sKEY2 = qryJailLog.fieldByName(QStringLiteral("MNINo")).asString();
  ev.sKEY3 = FLogNo;
  ev.sEVENT_TABLE = QStringLiteral("JL_KR_XREF");
  ev.sUSER_ID = FUserName;
  ev.sUSER_KEY = AccessGetLoginPERNO(FUserName);
  ev.sNOTE1 = QStringLiteral("Inmate Reports, Related Officer Log");
  ev.nvEVENT = etPrint;
  WriteTransLog(&qryJailTransLog, ev);
}

QString TfrmRelatedOfficerLogRpt::GetAgencyName() {
  // The agency name is read once, on first use, and kept even when it comes back empty.
  if (!agencyRead_) {
    FAgencyName = hv::reports::logReportAgencyName();
    agencyRead_ = true;
  }
  return FAgencyName;
}

QString TfrmRelatedOfficerLogRpt::logCodeText() {
  if (ckAllLogCodes->isChecked()) return QStringLiteral("ALL");
  // Two or more marked codes print as "MULTIPLE SELECTED". With exactly one, its code and
  // description are shown, e.g. "A1 / Fight".
  if (SelectedCount() >= 2) return QStringLiteral("MULTIPLE SELECTED");
  const QList<int> rows = dgrLogCodes->selectedRows();
  if (rows.isEmpty()) return {};
  // Uses the first selected grid row and reads its code and description by row and column index,
  // without moving the query.
  const int code = qryLogCodes.fieldByName(QStringLiteral("LogCode")).index();
  const int desc = qryLogCodes.fieldByName(QStringLiteral("CodeDesc")).index();
  return qryLogCodes.valueAt(rows.first(), code).toString() + QStringLiteral(" / ") +
         qryLogCodes.valueAt(rows.first(), desc).toString();
}

void TfrmRelatedOfficerLogRpt::buildReport() {
  using hv::reports::logCaption;
  Report &r = rptJailLogEntries;
  hv::reports::setupLogReport(r, QStringLiteral("rptJailLogEntries"), QStringLiteral("Related Jail Log Entries"));
  r.setPipeline(&ppJailLog);
  const double w = hv::reports::kLogReportWidth;

  Band &t = r.title();
  // agencyHeading returns the y just below the heading. The inmate name is placed 3 above that y,
  // and the range captions 3 below it.
  double y = hv::reports::agencyHeading(t, 0, QStringLiteral("lblTitle"), QStringLiteral("Related Jail Log Entries"),
                                        [this] { return GetAgencyName(); });
  t.dbText(QStringLiteral("InmateName")).named(QStringLiteral("dbtInmateName")).at(24, y - 3, w - 48, 5).align(Qt::AlignHCenter).bold();
  y += 3;
  // The range region, without a log number.
  auto dateText = [this](const QString &text, const QDate &date) {
    // "ALL" when All Dates is checked; empty when no date was stored or the picker's date is
    // invalid; otherwise mm/dd/yyyy.
    if (ckAllDates->isChecked()) return QStringLiteral("ALL");
    if (text.isEmpty() || !date.isValid()) return QString();
    return hv::report::formatDateTime(date.startOfDay(), QStringLiteral("mm/dd/yyyy"));
  };
  logCaption(t, QStringLiteral("From:"), 0, y, 12).named(QStringLiteral("lblFrom"));
  t.label(QString()).named(QStringLiteral("lblDateFrom")).at(13, y, 25, 5).onGetText([this, dateText](const TextEvent &, QString &s) {
    s = dateText(FDateStart, dtpFromDate->date());
  });
  logCaption(t, QStringLiteral("To:"), 45, y, 8).named(QStringLiteral("lblTo"));
  t.label(QString()).named(QStringLiteral("lblDateTo")).at(54, y, 25, 5).onGetText([this, dateText](const TextEvent &, QString &s) {
    s = dateText(FDateEnd, dtpToDate->date());
  });
  logCaption(t, QStringLiteral("Log Code/Description:"), 85, y, 40).named(QStringLiteral("lblLogCodes"));
  t.label(QString()).named(QStringLiteral("lblLogCodeText")).at(126, y, w - 126, 5).onGetText([this](const TextEvent &, QString &s) {
    s = logCodeText();
  });
  // The log-number region, with one.
  logCaption(t, QStringLiteral("For Jail Log No:"), 0, y, 30).named(QStringLiteral("lblForLogNo"));
  t.label(QString()).named(QStringLiteral("lblLogNo")).at(31, y, 40, 5).onGetText([this](const TextEvent &, QString &s) { s = FLogNo; });
  t.setHeight(y + 7);
  // Before the title prints, FLogNo decides the singular or plural title and which caption set
  // shows. The same report then serves both the single entry and the range.
  t.onBeforePrint([this](Band &b) {
    const bool one = !FLogNo.isEmpty();
    if (auto *title = b.report().find<Label>(QStringLiteral("lblTitle")))
      title->setCaption(one ? QStringLiteral("Related Jail Log Entry") : QStringLiteral("Related Jail Log Entries"));
    for (const char *name : {"lblFrom", "lblDateFrom", "lblTo", "lblDateTo", "lblLogCodes", "lblLogCodeText"})
      if (Item *i = b.report().findItem(QLatin1String(name))) i->setVisible(!one);
    for (const char *name : {"lblForLogNo", "lblLogNo"})
      if (Item *i = b.report().findItem(QLatin1String(name))) i->setVisible(one);
  });

  Band &h = r.pageHeader();
  h.setHeight(7);
  logCaption(h, QStringLiteral("Booking No:"), 0, 1, 22);
  h.dbText(QStringLiteral("BookNo")).named(QStringLiteral("dbtBookNo")).at(23, 1, 40, 5);
  logCaption(h, QStringLiteral("MNI No:"), 70, 1, 15);
  h.dbText(QStringLiteral("MNINo")).named(QStringLiteral("dbtMNINo")).at(86, 1, 40, 5);
  // A rule under the booking and MNI numbers closes each page header.
  h.hLine(0, 6.5, w, 0.3);

  // Entries are grouped by log code, with each group kept together on a page.
  Group &code = r.addGroup(QStringLiteral("LogCode")).setKeepTogether();
  Band &gh = code.header();
  gh.setHeight(8);
  logCaption(gh, QStringLiteral("Log Code/Description:"), 0, 2, 40);
  gh.dbText(QStringLiteral("LogCode")).named(QStringLiteral("dbtLogCode")).at(41, 2, 22, 5).bold();
  gh.dbText(QStringLiteral("CodeDesc")).named(QStringLiteral("dbtCodeDesc")).at(64, 2, 100, 5).bold();

  // Each entry is printed as four rows at y 1, 7, 13 and 19, with a thin rule at 25 and a band
  // height of 26.
  Band &d = r.detail();
  logCaption(d, QStringLiteral("Jail Log No:"), 4, 1, 22);
  d.dbText(QStringLiteral("JaiLogNo")).named(QStringLiteral("dbtJaiLogNo")).at(27, 1, 30, 5);
  logCaption(d, QStringLiteral("Date:"), 60, 1, 10);
  d.dbText(QStringLiteral("Date")).named(QStringLiteral("dbtDate")).format(QStringLiteral("ddddd")).at(71, 1, 25, 5);
  logCaption(d, QStringLiteral("Time:"), 98, 1, 10);
  d.dbText(QStringLiteral("Time")).named(QStringLiteral("dbtTime")).format(QStringLiteral("t")).at(109, 1, 22, 5);
  d.checkBox(QStringLiteral("Priority")).named(QStringLiteral("cbPriority")).caption(QStringLiteral("Priority")).at(135, 1, 25, 5);
  logCaption(d, QStringLiteral("User Name:"), 4, 7, 22);
  d.dbText(QStringLiteral("UserName")).named(QStringLiteral("dbtUserName")).at(27, 7, 30, 5);
  logCaption(d, QStringLiteral("Personnel No:"), 60, 7, 25);
  d.dbText(QStringLiteral("PerNo")).named(QStringLiteral("dbtPerNo")).at(86, 7, 25, 5);
  logCaption(d, QStringLiteral("Dorm:"), 4, 13, 22);
  d.dbText(QStringLiteral("DoormsCode")).named(QStringLiteral("dbtDormCode")).at(27, 13, 20, 5);
  d.dbText(QStringLiteral("DoormsDesc")).named(QStringLiteral("dbtDormDesc")).at(48, 13, 60, 5);
  logCaption(d, QStringLiteral("Officer:"), 110, 13, 16);
  d.dbText(QStringLiteral("Officer")).named(QStringLiteral("dbtOfficer")).at(127, 13, w - 127, 5);
  logCaption(d, QStringLiteral("Entry:"), 4, 19, 22);
  hv::reports::logEntryText(d, 27, 19, w - 27);
  d.hLine(0, 25, w, 0.1);
  d.setHeight(26);

  // The footer prints the user name given to CreateRelatedOfficerLogRpt.
  hv::reports::printedOnFooter(r, [this] { return FUserName; });
}
