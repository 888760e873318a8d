// The record window's Reports menu, its File > Forms submenu and Print
// Inmate Record: each report reads the booking again into the booking
// module's scratch queries, hands them to its holder, prints (or goes to the
// signature window) and then writes its audit row.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "assessments/dmKRInmateDetailsMedScreening.h"
#include "booking_data/dmKarrow.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/reports/reportoutput.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/validation/jailpermissions.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/fmKRInmRecViewReports.h"
#include "record_view/recordviewinternal.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "reports/bookingreports/bookingsql.h"
#include "reports/bookingreports/eventreport.h"
#include "reports/property/dmKRInmateDetailsPropertyReport.h"
#include "reports/dmSignatures.h"
#include "reports/facesheet/dmKRInmateDetailsFaceSheet.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/issuedprop/dmKRInmateDetailsIssuedPropertyReport.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "reports/labels/bookingheaderquery.h"
#include "reports/logs/fmRelatedOfficerLogRpt.h"
#include "reports/worklog/fmInMateDaysWorked.h"

using hv::db::DataSet;
using hv::ui::Action;
namespace bs = hv::bookingreports;

namespace recordview {

// Returns a reference to one static handler, so anything assigned through it replaces the
// signature step for every later report. Until then, each call hands the caption, key and report
// to CreateRBSignatureReport with an empty last argument.
SignatureStepHandler &SignatureStep() {
  static SignatureStepHandler handler = [](const QString &caption, const QString &key, hv::report::Report *report) {
    CreateRBSignatureReport(caption, key, report, {});
  };
  return handler;
}

}  // namespace recordview

namespace {

// Dereferences the booking module's global without a check, so dtmKarrow must exist before any
// handler of this file runs.
TdtmKarrow &dm() { return *dtmKarrow; }

// The parameters each bridge was last given (a bridge keeps them as its
// Params without owning them).
TJailReportParams &LastCasesParams() {
  // A function-local static keeps its address after Cases2Click returns, so the pointer stored in
  // the bridge's Params stays valid. Each run overwrites the values in place.
  static TJailReportParams params;
  return params;
}
TJailReportParams &LastInmateRecordParams() {
  static TJailReportParams params;
  return params;
}

// Compares pointer identity only: true when the module reads the current booking table, false for
// any other source such as the history.
bool CurrentSourceInUse() { return dm().xsJailDataSourceInUse == &dm().dtsKarrow; }

// The signature condition of a report key: a current booking, the shared
// setting JailReports/CaptureSignatures and the key marked used.
bool SignatureCondition(const QString &key) { return CurrentSourceInUse() && SignatureStepApplies(key); }

// Reads ECSOID from the booking row in use as text, for audit rows that name no person of their
// own.
QString ECSOIDInUse() {
  DataSet &row = hv::inmatedetails::BookingRow();
  return row.fieldByName(QStringLiteral("ECSOID")).asString();
}

// When bookNo is empty, both the booking number and the person come from the booking in use, and
// the person argument is ignored. When bookNo is given, person is written as passed, even if
// empty. Every row is written as a print event with an empty third field.
void WritePrintAudit(const QString &table, const QString &note, const QString &bookNo = {},
                     const QString &person = {}) {
  dm().WriteKarrowTransLog(bookNo.isEmpty() ? hv::inmatedetails::BookingNumberInUse() : bookNo,
                           bookNo.isEmpty() ? ECSOIDInUse() : person, QString(), note, table, etPrint);
}

// Binds only BOOKNO, so every detail SQL given to it must take that one parameter.
void OpenDetail(DataSet &query, const QString &sql, const QString &bookNo) {
  OpenScratchQuery(query, sql, {{QStringLiteral("BOOKNO"), bookNo}});
}

// Sets the data set before the range, so the range applies to the query just attached.
void PointAt(hv::report::DataSetPipeline &p, DataSet &query, hv::report::Range range) {
  p.setDataSet(&query);
  p.setRange(range);
}

// Closes the first count scratch queries in fixed order, capped at four. For example, count 3
// closes qryGeneric through qryGeneric3 and leaves qryGeneric4 open; zero or a negative count
// closes none.
void CloseScratch(int count) {
  DataSet *queries[] = {&dm().qryGeneric, &dm().qryGeneric2, &dm().qryGeneric3, &dm().qryGeneric4};
  for (int i = 0; i < count && i < 4; ++i) queries[i]->close();
}

// What one report of the common procedure needs beyond the shared steps.
struct CommonReport {
  // Appended to the error text after the window class name, so a failure names the menu handler
  // that raised it.
  QString handler;                  // for the error's text
  bool warnOnError = false;         // a warning box instead of passing the error on
  QString headerSql;                // empty: the booking header of the booking table in use
  QString headerEmptyMessage;       // with requireHeader: shown when the header is empty
  bool requireHeader = false;       // nothing prints without the booking row
  struct Detail {
    // Not owned: one of the booking module's scratch queries, reopened with the booking number on
    // each run.
    DataSet *query;
    QString sql;
    QString emptyMessage;  // empty: opened without a check
  };
  // Opened in this order, and each is opened only if every earlier check passed, so one empty
  // check stops all later queries from opening.
  QVector<Detail> details;
  // Called only when the header and detail checks all passed, and always before report, so
  // pipelines are attached before the report is fetched.
  std::function<void()> pointPipelines;
  // Returns a report owned by the holder or the forms container; the caller never deletes it.
  std::function<hv::report::Report *()> report;
  // An empty signatureKey means the report is always printed directly and never goes to the
  // signature window.
  QString auditTable, auditNote, signatureKey;
  // Empty: the booking in use; else this booking and its person.
  QString bookNo, person;
  // How many scratch queries CloseScratch closes afterwards, counted from qryGeneric. The default
  // of 1 covers the header query alone.
  int scratchUsed = 1;
  // Deletes the report holder and clears its global. It runs on both the normal and the error
  // path, before the scratch queries close.
  std::function<void()> freeHolder;
};

// The shared order of work: the header row, the detail queries with their
// empty checks, the pipelines, the print or the signature window, and the
// audit row once the report was printed or signed.
void RunCommonReport(TfrmKRInmRecView &window, const CommonReport &r) {
  try {
    hv::ui::BusyCursor busy;
    // r.bookNo stays unresolved in the struct; the audit call below resolves it again, so that row
    // keeps the person of the booking in use.
    const QString bookNo = r.bookNo.isEmpty() ? hv::inmatedetails::BookingNumberInUse() : r.bookNo;
    const QString table = hv::inmatedetails::BookingTableInUse();
    const QString headerSql = r.headerSql.isEmpty() ? BookingHeaderSql(table) : r.headerSql;
    // The header is opened even when nothing else will print, so qryGeneric is always among the
    // queries CloseScratch closes.
    OpenScratchQuery(dm().qryGeneric, headerSql,
                     {{QStringLiteral("FACICODE"), dm().xsFacilityID.trimmed()}, {QStringLiteral("BOOKNO"), bookNo}});
    // An empty header stops the run only for reports with requireHeader; the others go on and
    // print over an empty booking row.
    bool go = !(r.requireHeader && dm().qryGeneric.isEmpty());
    if (!go && !r.headerEmptyMessage.isEmpty()) hv::ui::informationBox(r.headerEmptyMessage);
    // For example, in Case Adjustments, if the cases query is empty its message shows and the
    // case-list and adjustments queries are never opened.
    for (const auto &d : r.details) {
      if (!go) break;
      OpenDetail(*d.query, d.sql, bookNo);
      if (!d.emptyMessage.isEmpty() && d.query->isEmpty()) {
        hv::ui::informationBox(d.emptyMessage);
        go = false;
      }
    }
    if (go) {
      r.pointPipelines();
      hv::report::Report *report = r.report();
      // With a key whose signature condition holds, the report goes to the signature window
      // instead of being printed. The audit row on this path is written unconditionally once the
      // step returns, while the print path writes one only when print reports success.
      if (!r.signatureKey.isEmpty() && SignatureCondition(r.signatureKey)) {
        // The signature rows are tied to the resolved booking number before the window opens.
        Signatures().setAttachedToFKey(bookNo);
        recordview::SignatureStep()(QStringLiteral("Jail Signature Reports"), r.signatureKey, report);
        WritePrintAudit(r.auditTable, r.auditNote, r.bookNo, r.person);
        // The attachments frame is optional here; when present it is refreshed so a newly signed
        // report appears in it.
        if (window.fraKRInmRecView1->fraAttachments1) window.fraKRInmRecView1->fraAttachments1->actRefreshExecute();
      } else if (report->print(&window)) {
        WritePrintAudit(r.auditTable, r.auditNote, r.bookNo, r.person);
      }
    }
  } catch (const std::exception &e) {
    // Cleanup runs before the error is reported, so the holder is gone and the scratch queries are
    // closed even when the error is passed on.
    if (r.freeHolder) r.freeHolder();
    CloseScratch(r.scratchUsed);
    // Reports with warnOnError show the error in a box and end quietly; the caller never sees the
    // exception.
    if (r.warnOnError) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfrmKRInmRecView.") + r.handler);
      return;
    }
    // Refusals pass on unchanged; any other error is rethrown as a runtime_error carrying the
    // procedure name.
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.") + r.handler).toStdString());
  }
  // Normal path: the same cleanup as in the catch, in the same order.
  if (r.freeHolder) r.freeHolder();
  CloseScratch(r.scratchUsed);
}

// Creates the holder on first use through the global pointer and otherwise returns the existing
// one, so a holder left by an earlier run is reused.
template <class T>
T *Holder(T *&global, QObject *owner = nullptr) {
  if (!global) global = new T(owner);
  return global;
}

// The lambda captures the global pointer variable itself by reference, not its value, so it frees
// whatever holder exists when it runs. Calling it twice is harmless, because the second call
// deletes a null pointer.
template <class T>
std::function<void()> Freeing(T *&global) {
  return [&global] {
    delete global;
    global = nullptr;
  };
}

// A printed form of the forms container over the booking row.
void RunForm(TfrmKRInmRecView &window, const QString &handler, hv::report::Report TfrmJailForms::*report,
             const QString &note, const QString &headerSql = {}) {
  // Made on first use and kept for the program.
  TfrmJailForms *forms = &TfrmJailForms::instance();
  // Forms get no signature key and no freeHolder, so they always print directly and the shared
  // container outlives the run. The default scratchUsed of 1 closes only the header.
  CommonReport r;
  r.handler = handler;
  // An empty text keeps the default booking header; only Physical Information passes its own SQL.
  r.headerSql = headerSql;
  r.pointPipelines = [forms] { PointAt(forms->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord); };
  // The member pointer picks which report of the container prints, so one helper serves every
  // entry of the Forms submenu.
  r.report = [forms, report] { return &(forms->*report); };
  r.auditTable = QStringLiteral("KARROW");
  r.auditNote = QStringLiteral("Inmate Reports, Forms, ") + note;
  RunCommonReport(window, r);
}

}  // namespace

// A confinement placement form of the forms container, printed directly
// over the booking row in use (no signature step; the caller audits it).
bool TfrmKRInmRecView::PrintJailFormsConfinement(bool protective) {
  try {
    hv::ui::BusyCursor busy;
    // Uses the shared forms container, so nothing is freed afterwards; only the header query is
    // closed.
    TfrmJailForms *forms = &TfrmJailForms::instance();
    OpenScratchQuery(dm().qryGeneric, BookingHeaderSql(hv::inmatedetails::BookingTableInUse()),
                     {{QStringLiteral("FACICODE"), dm().xsFacilityID.trimmed()},
                      {QStringLiteral("BOOKNO"), hv::inmatedetails::BookingNumberInUse()}});
    PointAt(forms->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord);
    // The flag picks the protective or the administrative report, and print's result is returned
    // to the caller as is.
    const bool printed = (protective ? forms->rptProtective : forms->rptAdministrative).print(this);
    CloseScratch(1);
    return printed;
  } catch (const std::exception &e) {
    // On error, the header query is closed and the error shown in a box, and false is returned as
    // if nothing printed.
    CloseScratch(1);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.PrintConfinementPlacement"));
    return false;
  }
}

// ---- Wiring ------------------------------------------------------------------------------

void TfrmKRInmRecView::wireReportMenus() {
  // Every report and form of the record view reads the booking from the
  // database (or an outside library does): the officer's open edit is
  // stored before (or, refused, nothing prints and no audit row is
  // written). Each print command is wired through here.
  const auto printing = [this](Action *a, void (TfrmKRInmRecView::*handler)()) {
    // The handler runs only when SettleBookingEditBeforePrint returns true; otherwise the click
    // does nothing.
    a->setOnExecute([this, handler] {
      if (SettleBookingEditBeforePrint()) (this->*handler)();
    });
  };
  // Each entry is an Action owned by the window, named for lookup and wired through printing, so
  // no menu command skips the settle step. The action is returned for the entries kept in members.
  auto item = [this, printing](QMenu *menu, const QString &caption, const QString &name,
                               void (TfrmKRInmRecView::*handler)()) {
    auto *a = new Action(caption, this);
    a->setObjectName(name);
    printing(a, handler);
    menu->addAction(a);
    return a;
  };
  // The File menu (first on the bar; Alt+F is the Fingerprints button's)
  // with its Forms submenu.
  mnuFile = nullptr;
  // Matches the caption exactly, ampersand included, so a File menu already on the bar is reused
  // rather than added twice.
  for (QAction *a : mnKRRecord->actions())
    if (a->menu() && a->text() == QStringLiteral("Fi&le")) mnuFile = a->menu();
  if (!mnuFile) {
    mnuFile = new QMenu(QStringLiteral("Fi&le"), mnKRRecord);
    // Inserted before the bar's first action; on an empty bar value(0) gives null, and Qt then
    // appends the menu.
    mnKRRecord->insertMenu(mnKRRecord->actions().value(0), mnuFile);
  }
  // Each run adds a new Forms submenu to the File menu.
  Forms1 = mnuFile->addMenu(QStringLiteral("Forms"));
  Forms1->setObjectName(QStringLiteral("Forms1"));
  item(Forms1, QStringLiteral("Classification Interview"), QStringLiteral("ClassificationInterview1"),
       &TfrmKRInmRecView::ClassificationInterview1Click);
  item(Forms1, QStringLiteral("Inmate Visitation Form"), QStringLiteral("InmateVisitorsForm1"),
       &TfrmKRInmRecView::InmateVisitorsForm1Click);
  item(Forms1, QStringLiteral("Physical Information"), QStringLiteral("PhisicalInfoForms1"),
       &TfrmKRInmRecView::PhisicalInfoForms1Click);
  item(Forms1, QStringLiteral("Medical Receiving Screening"), QStringLiteral("MedicalReceivingScreening1"),
       &TfrmKRInmRecView::MedicalReceivingScreening1Click);
  item(Forms1, QStringLiteral("Intake/Release Information"), QStringLiteral("IntakeReleaseInformation1"),
       &TfrmKRInmRecView::IntakeReleaseInformation1Click);

  // The Reports menu, before Help (every letter of its caption is another
  // control's key already).
  Reports1 = new QMenu(QStringLiteral("Reports"), mnKRRecord);
  Reports1->setObjectName(QStringLiteral("Reports1"));
  // Placed before Help's own action, so the order holds wherever Help sits on the bar.
  mnKRRecord->insertMenu(mnuHelp->menuAction(), Reports1);
  // Kept in a member so the update handler can enable or disable the Face Sheet entry together
  // with Print Inmate Record.
  miFaceSheet = item(Reports1, QStringLiteral("Face Sheet"), QStringLiteral("miFaceSheet"), &TfrmKRInmRecView::miFaceSheetClick);
  item(Reports1, QStringLiteral("Medical Screening"), QStringLiteral("mmMedicalScreenPrint"),
       &TfrmKRInmRecView::mmMedicalScreenPrintClick);
  item(Reports1, QStringLiteral("Cases and Charges"), QStringLiteral("Cases2"), &TfrmKRInmRecView::Cases2Click);
  item(Reports1, QStringLiteral("Case Adjustment(s)"), QStringLiteral("CaseAdjustments1"),
       &TfrmKRInmRecView::CaseAdjustments1Click);
  item(Reports1, QStringLiteral("Movements"), QStringLiteral("Movement1"), &TfrmKRInmRecView::Movement1Click);
  item(Reports1, QStringLiteral("Events"), QStringLiteral("Events1"), &TfrmKRInmRecView::Events1Click);
  item(Reports1, QStringLiteral("Property"), QStringLiteral("Property1"), &TfrmKRInmRecView::Property1Click);
  miIssuedProperty = item(Reports1, QStringLiteral("Issued Property"), QStringLiteral("miIssuedProperty"),
                          &TfrmKRInmRecView::miIssuedPropertyClick);
  item(Reports1, QStringLiteral("Visitor List"), QStringLiteral("VisitorsList1"), &TfrmKRInmRecView::VisitorsList1Click);
  item(Reports1, QStringLiteral("Classification"), QStringLiteral("lassification1"), &TfrmKRInmRecView::lassification1Click);
  item(Reports1, QStringLiteral("Release Sheet"), QStringLiteral("ReleaseSheet1"), &TfrmKRInmRecView::ReleaseSheet1Click);
  item(Reports1, QStringLiteral("Related Officer Log"), QStringLiteral("ReleatedOfficerLog2"),
       &TfrmKRInmRecView::ReleatedOfficerLog2Click);
  miDaysWorked = item(Reports1, QStringLiteral("Days Worked"), QStringLiteral("miDaysWorked"),
                      &TfrmKRInmRecView::miDaysWorkedClick);

  // Print Inmate Record.
  pendingActions.removeAll(actPrintCompleteInmateRecord);
  // The existing action is wired through the same settle step as the menu entries.
  printing(actPrintCompleteInmateRecord, &TfrmKRInmRecView::actPrintCompleteInmateRecordExecute);
  // Its enabled state is recomputed by the update handler below rather than set once here.
  actPrintCompleteInmateRecord->setOnUpdate([this] { actPrintCompleteInmateRecordUpdate(); });
}

// ---- The common procedure's reports --------------------------------------------------------

void TfrmKRInmRecView::Movement1Click() {
  // A new holder is made on each run and freed by freeHolder when the run ends.
  auto *h = Holder(dtmKRInmateDetailsMoveReports);
  CommonReport r;
  r.handler = QStringLiteral("Movement1Click");
  // Movements use their own header SQL, built for the booking table in use.
  r.headerSql = bs::MovementsHeaderSql(hv::inmatedetails::BookingTableInUse());
  r.requireHeader = true;
  r.details = {{&dm().qryGeneric2, bs::MovementsSql(), QStringLiteral("This inmate does not have any movement records.")}};
  r.pointPipelines = [h] {
    PointAt(h->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord);
    PointAt(h->ppMove, dm().qryGeneric2, hv::report::Range::AllRecords);
    // The movement rows follow the booking row, joined on BOOKNO.
    h->ppMove.setMaster(&h->ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
  };
  r.report = [h] { return &h->rptMove; };
  r.auditTable = QStringLiteral("KRMOVE");
  r.auditNote = QStringLiteral("Inmate Reports, Movements");
  r.signatureKey = QStringLiteral("4");
  // Closes the header and the movements query.
  r.scratchUsed = 2;
  r.freeHolder = Freeing(dtmKRInmateDetailsMoveReports);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::Events1Click() {
  // The events SQL is built once for the booking table in use, before the run starts.
  auto *h = Holder(dtmKRInmateDetailsEventReport);
  const QString sql = bs::EventsSql(hv::inmatedetails::BookingTableInUse());
  CommonReport r;
  r.handler = QStringLiteral("Events1Click");
  r.requireHeader = true;
  r.details = {{&dm().qryGeneric2, sql, QStringLiteral("No events were found for this inmate.")}};
  // Pipeline setup for this report is delegated to the booking reports library, which is given
  // both scratch queries.
  r.pointPipelines = [h] { hv::bookingreports::PointEventReportAt(*h, dm().qryGeneric, dm().qryGeneric2); };
  r.report = [h] { return &h->rptEvent; };
  // The events print keeps the audit table and text of the stored rows.
  r.auditTable = QStringLiteral("KRINCIDE");
  r.auditNote = QStringLiteral("Inmate Reports, Incidents");
  r.signatureKey = QStringLiteral("5");
  // Closes the first three scratch queries, one more than this report opens.
  r.scratchUsed = 3;
  r.freeHolder = Freeing(dtmKRInmateDetailsEventReport);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::VisitorsList1Click() {
  auto *h = Holder(dtmKRInmateDetailsVisitorsReport);
  CommonReport r;
  r.handler = QStringLiteral("VisitorsList1Click");
  r.requireHeader = true;
  r.details = {{&dm().qryGeneric2, bs::VisitorsSql(hv::inmatedetails::BookingTableInUse()),
                QStringLiteral("This inmate does not have a visitors list.")}};
  r.pointPipelines = [h] {
    PointAt(h->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord);
    PointAt(h->ppVisit, dm().qryGeneric2, hv::report::Range::AllRecords);
    // The visit rows follow the booking row, linking INM_BOOKNO to BOOKNO.
    h->ppVisit.setMaster(&h->ppKarrow, QStringLiteral("INM_BOOKNO"), QStringLiteral("BOOKNO"));
  };
  r.report = [h] { return &h->rptVisitors; };
  r.auditTable = QStringLiteral("KRVISIT");
  r.auditNote = QStringLiteral("Inmate Reports, Visitor List");
  r.signatureKey = QStringLiteral("7");
  r.scratchUsed = 2;
  r.freeHolder = Freeing(dtmKRInmateDetailsVisitorsReport);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::lassification1Click() {
  auto *h = Holder(dtmKRInmateDetailsClassificationReport);
  CommonReport r;
  // No requireHeader and no empty message, so the classification prints even with an empty header
  // or keep-from list.
  r.handler = QStringLiteral("lassification1Click");
  // The keep-from list is read here, whether or not a tab of the window
  // has read it.
  r.details = {{&dm().qryGeneric2, bs::KeepFromSql(hv::inmatedetails::BookingTableInUse()), QString()}};
  r.pointPipelines = [h] {
    PointAt(h->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord);
    // The keep-from pipeline gets no master link; it shows every row of its query, which is
    // already filtered by BOOKNO.
    PointAt(h->ppKeepFrom, dm().qryGeneric2, hv::report::Range::AllRecords);
  };
  r.report = [h] { return &h->rptClassification; };
  r.auditTable = QStringLiteral("KARROW");
  r.auditNote = QStringLiteral("Inmate Reports, Classification");
  r.signatureKey = QStringLiteral("8");
  r.scratchUsed = 2;
  r.freeHolder = Freeing(dtmKRInmateDetailsClassificationReport);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::CaseAdjustments1Click() {
  auto *h = Holder(dtmKRInmateDetailsCaseAdjustmentReport);
  CommonReport r;
  r.handler = QStringLiteral("CaseAdjustments1Click");
  // Errors end in a warning box, never reaching the caller.
  r.warnOnError = true;
  r.requireHeader = true;
  r.headerEmptyMessage = QStringLiteral("No active inmates were found.");
  r.details = {
      {&dm().qryGeneric2, bs::CasesSql(hv::inmatedetails::BookingTableInUse()),
       QStringLiteral("No cases were found for any active inmates.")},
      {&dm().qryGeneric3, bs::AdjustmentCaseListSql(), QStringLiteral("No adjustments were found for any active inmates.")},
      {&dm().qryGeneric4, bs::AdjustmentsSql(), QString()}};
  r.pointPipelines = [h] {
    using hv::report::FieldLink;
    PointAt(h->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord);
    PointAt(h->ppCases, dm().qryGeneric2, hv::report::Range::AllRecords);
    PointAt(h->ppSentAdjCaseList, dm().qryGeneric3, hv::report::Range::AllRecords);
    PointAt(h->ppSentAdj, dm().qryGeneric4, hv::report::Range::AllRecords);
    h->ppCases.setMaster(&h->ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    // Three levels: cases under the booking, case adjustments under each case by BOOKNO and
    // CASENO, and adjustment rows under each of those by BOOKNO and AdjustmentId.
    h->ppSentAdjCaseList.setMaster(&h->ppCases, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                                 FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    h->ppSentAdj.setMaster(&h->ppSentAdjCaseList,
                           {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                            FieldLink{QStringLiteral("AdjustmentId"), QStringLiteral("AdjustmentId")}});
  };
  r.report = [h] { return &h->rptCaseAdjustments; };
  r.auditTable = QStringLiteral("KRCASE");
  r.auditNote = QStringLiteral("Inmate Reports, Case Adjustments");
  r.signatureKey = QStringLiteral("3");
  r.scratchUsed = 3;  // the adjustments stay open until their next use
  r.freeHolder = Freeing(dtmKRInmateDetailsCaseAdjustmentReport);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::ReleaseSheet1Click() {
  auto *h = Holder(dtmKRInmateDetailsReleaseReport);
  // A booking printed during its release is read from the current table;
  // the sheet of a release already stored, from the history table.
  const bool releaseStored = xbCallOnInmateRelease && !releasedBookNo_.isEmpty();
  // For example: opened on the history source and not in a release, the sheet reads KRHISTO.
  // During a release with no kept number, it reads KARROW. During a release with a kept number, it
  // reads KRHISTO.
  const QString table =
      releaseStored ||
              (!CurrentSourceInUse() && dm().xsJailDataSourceInUse == &dm().dtsJailHistory && !xbCallOnInmateRelease)
          ? QStringLiteral("KRHISTO")
          : QStringLiteral("KARROW");
  // Worked out once before the run, so the same answer picks the signature key and skips the
  // preview question below.
  const bool signing = SignatureCondition(QStringLiteral("10"));
  CommonReport r;
  r.handler = QStringLiteral("ReleaseSheet1Click");
  r.headerSql = BookingHeaderSql(table);
  r.details = {{&dm().qryGeneric2, bs::CasesSql(table), QString()},
               {&dm().qryGeneric3, bs::ReleaseChargesSql(), QString()},
               {&dm().qryGeneric4, bs::ReleaseDispositionsSql(), QString()}};
  r.pointPipelines = [this, h, signing] {
    using hv::report::FieldLink;
    PointAt(h->ppInmateInfo, dm().qryGeneric, hv::report::Range::CurrentRecord);
    PointAt(h->ppCases, dm().qryGeneric2, hv::report::Range::AllRecords);
    PointAt(h->ppCharges, dm().qryGeneric3, hv::report::Range::AllRecords);
    PointAt(h->ppKRDispo, dm().qryGeneric4, hv::report::Range::AllRecords);
    h->ppCases.setMaster(&h->ppInmateInfo, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    const QVector<FieldLink> caseLinks = {FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")},
                                          FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                          FieldLink{QStringLiteral("ECSOID"), QStringLiteral("ECSOID")}};
    // Charges follow their case on CASENO, BOOKNO and ECSOID; the dispositions below link their
    // MNINO to the case's ECSOID.
    h->ppCharges.setMaster(&h->ppCases, caseLinks);
    h->ppKRDispo.setMaster(&h->ppCases, {FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")},
                                         FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                         FieldLink{QStringLiteral("MNINO"), QStringLiteral("ECSOID")}});
    // Printer is set on each run, so a Screen choice from an earlier release never carries over.
    h->rptRelease.printOptions().deviceType = QStringLiteral("Printer");
    // The preview question is asked only during a release and only when the sheet is not going to
    // the signature window.
    if (xbCallOnInmateRelease && !signing &&
        hv::ui::messageDlg(QStringLiteral("Show release information report preview?"), hv::ui::MsgKind::Confirmation,
                           hv::ui::mbYesNo) == hv::ui::mrYes)
      h->rptRelease.printOptions().deviceType = QStringLiteral("Screen");
    // Lets pending events run after the question box closes and before the report is fetched and
    // printed.
    QApplication::processEvents();
  };
  r.report = [h] { return &h->rptRelease; };
  r.auditTable = QStringLiteral("KARROW");
  r.auditNote = QStringLiteral("Inmate Reports, Release Sheet");
  // An empty key when not signing makes RunCommonReport print directly.
  r.signatureKey = signing ? QStringLiteral("10") : QString();
  // With a stored release, the audit row names the released booking and person rather than the
  // booking in use.
  if (releaseStored) {
    r.bookNo = releasedBookNo_;
    r.person = releasedPerson_;
  }
  // The release sheet opens all four scratch queries and closes all four.
  r.scratchUsed = 4;
  r.freeHolder = Freeing(dtmKRInmateDetailsReleaseReport);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::miFaceSheetClick() {
  auto *h = Holder(dtmKRInmateDetailsFaceSheet);
  CommonReport r;
  r.handler = QStringLiteral("miFaceSheetClick");
  // No details and no requireHeader: the face sheet prints over whatever the header query returns,
  // and errors end in a warning box.
  r.warnOnError = true;
  r.headerSql = TdtmKRInmateDetailsFaceSheet::HeaderQuery(hv::inmatedetails::BookingTableInUse());
  r.pointPipelines = [h] { PointAt(h->ppKarrow, dm().qryGeneric, hv::report::Range::CurrentRecord); };
  r.report = [h] { return &h->rptKarrow; };
  r.auditTable = QStringLiteral("KARROW");
  r.auditNote = QStringLiteral("Inmate Reports, Face Sheet");
  r.signatureKey = QStringLiteral("40");
  r.freeHolder = Freeing(dtmKRInmateDetailsFaceSheet);
  RunCommonReport(*this, r);
}

void TfrmKRInmRecView::ClassificationInterview1Click() {
  RunForm(*this, QStringLiteral("ClassificationInterview1Click"), &TfrmJailForms::rptClassScreen,
          QStringLiteral("Classification Interview"));
}
void TfrmKRInmRecView::InmateVisitorsForm1Click() {
  RunForm(*this, QStringLiteral("InmateVisitorsForm1Click"), &TfrmJailForms::rptInmVisitorsList,
          QStringLiteral("Inmate Visitation Form"));
}
void TfrmKRInmRecView::PhisicalInfoForms1Click() {
  RunForm(*this, QStringLiteral("PhisicalInfoForms1Click"), &TfrmJailForms::rptPhysicalInfo,
          QStringLiteral("Physical Information"), bs::PhysicalInformationSql());
}
void TfrmKRInmRecView::MedicalReceivingScreening1Click() {
  RunForm(*this, QStringLiteral("MedicalReceivingScreening1Click"), &TfrmJailForms::rptRecieveScreen,
          QStringLiteral("Medical Receiving Screening"));
}
void TfrmKRInmRecView::IntakeReleaseInformation1Click() {
  RunForm(*this, QStringLiteral("IntakeReleaseInformation1Click"), &TfrmJailForms::rptIntRelInfo,
          QStringLiteral("Intake/Release Information"));
}

// ---- Reports of their own holders -----------------------------------------------------------

void TfrmKRInmRecView::mmMedicalScreenPrintClick() {
  // The busy cursor is declared outside the try, so it covers the error path as well.
  hv::ui::BusyCursor busy;
  try {
    auto *h = Holder(dtmKRInmateDetailsMedScreening);
    // The holder's user name and facility are copied from the booking module before it prints.
    h->xsKRUserName = dm().xsKRUserName;
    h->xsFacilityID = dm().xsFacilityID;
    // The audit row says what printed: nothing is written when nothing did.
    PrintThenAudit([h] { return h->MedScreenPrint(dm().xbIsRelease, true, QString(), dm().xsKRNO, dm().xsFacilityID); },
                   [this] { WritePrintAudit(QStringLiteral("KRMEDI"), QStringLiteral("Inmate Reports, Medical Screening")); });
    // The attachments frame is refreshed after every run of the print-then-audit step.
    fraKRInmRecView1->fraAttachments1->actRefreshExecute();
  } catch (const std::exception &e) {
    // The holder is freed on the error path too. Refusals pass on unchanged; any other error is
    // wrapped with the procedure name.
    Freeing(dtmKRInmateDetailsMedScreening)();
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.mmMedicalScreenPrintClick")).toStdString());
  }
  Freeing(dtmKRInmateDetailsMedScreening)();
}

void TfrmKRInmRecView::Property1Click() {
  hv::ui::BusyCursor busy;
  // The guard frees the holder when the function leaves, normally or by exception. Because Freeing
  // captures the global itself, it deletes the holder created on the next line.
  auto free = qScopeGuard(Freeing(dtmKRInmateDetailsPropertyReport));
  Holder(dtmKRInmateDetailsPropertyReport)
      ->GenerateKRInmateDetailsPropertyReport(dm().xbIsRelease, true, QString(), dm().xsKRNO, dm().xsFacilityID);
  fraKRInmRecView1->fraAttachments1->actRefreshExecute();
}

void TfrmKRInmRecView::miIssuedPropertyClick() {
  hv::ui::BusyCursor busy;
  auto free = qScopeGuard(Freeing(dtmKRInmateDetailsIssuedPropertyReport));
  // Same pattern as Property: the holder is created, runs its own report, and is freed by the
  // guard.
  Holder(dtmKRInmateDetailsIssuedPropertyReport)->GenerateKRInmateDetailsIssuedPropertyReport();
  fraKRInmRecView1->fraAttachments1->actRefreshExecute();
}

void TfrmKRInmRecView::ReleatedOfficerLog2Click() {
  try {
    // The last argument is true when the window is not on the current booking source.
    TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(hv::inmatedetails::BookingNumberInUse(), dm().xsKRUserName,
                                                         !CurrentSourceInUse());
  } catch (const std::exception &e) {
    // The cursor is set back to an arrow before the error box shows; the error ends here and is
    // not rethrown.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfrmKRInmRecView.ReleatedOfficerLog2Click"));
  }
}

void TfrmKRInmRecView::miDaysWorkedClick() { PrintDaysWorked(this); }

// ---- The outside report libraries ----------------------------------------------------------

void TfrmKRInmRecView::Cases2Click() {
  hv::ui::BusyCursor busy;
  try {
    TJailReportParams params;
    // The signature flag is worked out before the bridge is called and read again afterwards to
    // decide on the refresh.
    params.UseSignature = SignatureCondition(QStringLiteral("2"));
    params.HasViewSealedAccess = JailPermissionsReader::HasViewSealedFullAccess();
    // A released booking's cases are the history's.
    params.ReportType = CurrentSourceInUse() ? jrActiveInmates : jrInactiveInmates;
    // The bridge is switched on if disabled, so Preview always runs on an enabled component.
    if (!FInmateCasesReport->Enabled()) FInmateCasesReport->SetEnabled(true);
    // The copy goes into the static so the pointer set on the next line stays valid after this
    // call.
    LastCasesParams() = params;
    FInmateCasesReport->Params = &LastCasesParams();
    // The access module's user name is preferred when that module exists; otherwise the booking
    // module's is used.
    FInmateCasesReport->UserName = dtmAccess ? dtmAccess->UserName() : dm().xsKRUserName;
    FInmateCasesReport->ReportNumber = hv::inmatedetails::BookingNumberInUse();
    FInmateCasesReport->Preview();
    // Only a signed run adds an attachment, so the frame is refreshed only then.
    if (params.UseSignature) fraKRInmRecView1->fraAttachments1->actRefreshExecute();
  } catch (const std::exception &e) {
    // Errors end in a warning box with the cursor reset and never reach the caller.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
}

void TfrmKRInmRecView::actPrintCompleteInmateRecordExecute() {
  try {
    DataSet &booking = hv::inmatedetails::BookingRow();
    // Stops with a message when there is no booking row or the row has no ECSOID yet.
    if (booking.isEmpty() || booking.fieldByName(QStringLiteral("ECSOID")).isNull()) {
      hv::ui::showMessage(QStringLiteral("No inmate has been assigned yet. There is no data to print."));
      return;
    }
    // The row position is kept so it can be restored after the save or the library moves the
    // cursor.
    const int mark = booking.recNo();
    // Unsaved keep-from comments are saved first or put back.
    hv::db::Field &keepFrom = booking.fieldByName(QStringLiteral("KPFROMCOMMENTS"));
    // Trimmed text is compared with the baseline, so whitespace-only edits do not count as a
    // change.
    if (keepFrom.asString().trimmed() != recordview::gKeepFromCommentBaseline) {
      if (hv::ui::messageDlg(QStringLiteral("You have entered or changed data in the KEEP FROM COMMENTS section, but "
                                            "have not saved the data.\r\nDo you want to SAVE the data?"),
                             hv::ui::MsgKind::Information, hv::ui::mbYesNo) == hv::ui::mrYes) {
        // The baseline is updated before the save, so later checks compare against the saved text.
        recordview::gKeepFromCommentBaseline = keepFrom.asString().trimmed();
        dm().SaveInmateRecord();
      } else {
        // A row in browse state is put into edit before its value is reset to the baseline.
        if (booking.state() == hv::db::DataSetState::Browse) booking.edit();
        keepFrom.setValue(recordview::gKeepFromCommentBaseline);
      }
    }
    hv::ui::BusyCursor busy;
    TJailReportParams params;
    params.ReportType = CurrentSourceInUse() ? jrActiveInmates : jrInactiveInmates;
    params.UseSignature = SignatureCondition(QStringLiteral("15"));
    params.HasViewSealedAccess = JailPermissionsReader::HasViewSealedFullAccess();
    if (!NvReports->Enabled()) NvReports->SetEnabled(true);
    LastInmateRecordParams() = params;
    NvReports->Params = &LastInmateRecordParams();
    NvReports->UserName = dm().xsKRUserName;
    // The report number comes from the row's BOOKNO field, not from BookingNumberInUse.
    NvReports->ReportNumber = booking.fieldByName(QStringLiteral("BOOKNO")).asString();
    NvReports->Preview();
    // Written once the library has shown the record.
    WritePrintAudit(QStringLiteral("KARROW"), QStringLiteral("Print Inmate Record"));
    if (params.UseSignature) fraKRInmRecView1->fraAttachments1->actRefreshExecute();
    // The saved position is restored only if it still lies within the record count.
    if (mark >= 0 && mark < booking.recordCount()) booking.setRecNo(mark);
  } catch (const std::exception &e) {
    // Refusals pass on unchanged; any other error is rethrown with the procedure name.
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.actPrintCompleteInmateRecordExecute"))
            .toStdString());
  }
}

void TfrmKRInmRecView::actPrintCompleteInmateRecordUpdate() {
  // Add Inmate's action is updated first so its enabled state is current. For example, with access
  // level "XX", or while adding an inmate is enabled, both entries are disabled.
  acAddInmate->update();
  const bool on = dm().xsKRAccessLevel != QStringLiteral("XX") && !acAddInmate->isEnabled();
  actPrintCompleteInmateRecord->setEnabled(on);
  // The Face Sheet entry may be missing until the menus are wired, so it is checked for null.
  if (miFaceSheet) miFaceSheet->setEnabled(on);
}
