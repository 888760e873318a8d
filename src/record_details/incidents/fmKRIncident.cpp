/*
 * The inmate incident report window: a tabbed form over the incident module's report row and its
 * persons, narratives and charges, plus a small dialog for editing one charge. The constructor
 * opens every dataset for the incident number and builds the pages from actions whose enabled
 * state is recomputed on each update, most of them gated on full access, an unapproved report and
 * the edit mode that Edit turns on. Changes run through UnlessApproved, which locks the report
 * row, reads its approval as stored and only then runs the change. A write hook installed when the
 * window shows reads the report as stored before any write that touches it; a report found gone
 * turns the form view-only and the write is refused by an exception. Approval, unapproval and
 * closing post the report and its pending rows in one transaction, with TApprovalUndo putting the
 * approval columns back when storing fails.
 */
#include "record_details/incidents/fmKRIncident.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/links/linklibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/nvuseraccesslib.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/heldedit.h"
#include "platform/db/sqldialect.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/fmIncStatement.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_details/incidents/incidentscommon.h"

using hv::db::DataSet;
using hv::db::setCopied;
using hv::db::DataSetState;
using namespace incidents_ui;

namespace {

// Shown by both SaveBeforeClose and an approval whenever RangeOfOccurrenceInFuture holds; the form
// then stays open and nothing is posted.
const QString kFutureRange = QStringLiteral(
    "You have entered at least one future date/time for the Range of Occurrence.  Incident dates cannot be in the "
    "future!");
// Asked before a narrative of an approved report is deleted; a yes unapproves the report first,
// through MarkIncidentApproved(false).
const QString kReapprove =
    QStringLiteral("This report is APPROVED, Editing will require Re-approval\nMark this report Unapproved?");
// Told when a narrative reads unfinished as stored, either before the approval question or inside
// the approval's own transaction.
const QString kUnfinished =
    QStringLiteral("All narratives must be marked finished before the report can be approved.");
// Told by ShowApprovedAsStored after the form has dropped its pending edits and read the report
// again.
const QString kApprovedNow = QStringLiteral("This report is APPROVED and can no longer be changed.");

// Ends an approval that found an unfinished narrative inside its
// transaction (told once the transaction is rolled back).
class TUnfinishedNarrative : public std::exception {};

// The names an approval records, from the approver's employee row.
const char *const kApprovedBy[] = {"APPROVEDBYPERNO", "APPROVEDBYLNAME", "APPROVEDBYFNAME", "APPROVEDBYMNAME",
                                   "APPROVEDBYALLNAME"};

// What an approval or an unapproval is decided on: the approval and the
// approver the report names.
QStringList ApprovalAsShownColumns() {
  // COMPLETED comes first, then the five approver columns in kApprovedBy order, six names in all.
  QStringList columns{QStringLiteral("COMPLETED")};
  for (const char *column : kApprovedBy) columns << QLatin1String(column);
  return columns;
}

// The report's approval columns as they were before an approval or an
// unapproval changed them. When the change cannot be stored, the failed
// post puts the officer's record back into edit with everything it had,
// the approval's own values included; those are taken back, so that the
// report shows, and a later save stores, only what the officer gave: a
// report that was not being edited is shown as stored again.
class TApprovalUndo {
 public:
  // Any state other than Browse (Edit or Insert) counts as editing. The values are captured in
  // kApprovalColumns order, so values_[i] always belongs to kApprovalColumns[i].
  explicit TApprovalUndo(DataSet &inc) : inc_(inc), wasEditing_(inc.state() != DataSetState::Browse) {
    // All eight columns are captured: the six that ApprovalAsShownColumns names plus the
    // completion date and time that an approval also writes.
    for (const char *column : kApprovalColumns) values_.append(inc.fieldByName(QLatin1String(column)).value());
  }
  // Runs `store`; only on an exception are the captured values put back, and the exception then
  // travels on to the caller unchanged.
  void unlessStored(const std::function<void()> &store) const {
    try {
      store();
    } catch (...) {
      // Putting the values back must not replace the store's error, so any failure while restoring
      // is swallowed here and the original exception is rethrown below.
      try {
        // A report that was in Browse before the change only entered edit for the approval, so
        // cancelling it drops the approval values and shows the stored row again.
        if (!wasEditing_) {
          if (inc_.state() == DataSetState::Edit) inc_.cancel();
        } else {
          // A report that was already being edited keeps the officer's other edits; only the eight
          // approval columns return to what they held before.
          for (int i = 0; i < values_.size(); ++i) setCopied(inc_, kApprovalColumns[i], values_[i]);
        }
      } catch (...) {
      }
      // Rethrows the store's own exception, so a caller that catches TUnfinishedNarrative still
      // sees it as such.
      throw;
    }
  }

 private:
  // The first six entries match ApprovalAsShownColumns in order; the last two are the completion
  // date and time.
  static constexpr const char *kApprovalColumns[] = {"COMPLETED",        "APPROVEDBYPERNO",  "APPROVEDBYLNAME",
                                                     "APPROVEDBYFNAME",  "APPROVEDBYMNAME",  "APPROVEDBYALLNAME",
                                                     "RPTCOMPDATE",      "RPTCOMPTIME"};
  DataSet &inc_;
  bool wasEditing_;
  QVector<QVariant> values_;
};

// The date of `date` with the time of day of `time` (time columns hold
// their time on the zero date, or with a full date); invalid without a
// date.
QDateTime dateWithTimeOfDay(const hv::db::Field &date, const hv::db::Field &time) {
  // A null or unreadable date gives an invalid QDateTime, which RangeOfOccurrenceInFuture treats
  // as no bound at all.
  if (date.isNull() || !date.asDateTime().isValid()) return {};
  // Only the time of day is taken from the time column, so whatever date it carries is ignored; a
  // null time counts as midnight. A date D with a time column holding 14:30 gives D at 14:30.
  const QTime t = time.isNull() ? QTime(0, 0) : time.asDateTime().time();
  // An invalid time of day also falls back to midnight, so a valid date alone still yields a valid
  // moment.
  return QDateTime(date.asDateTime().date(), t.isValid() ? t : QTime(0, 0));
}

// What the form writes whether or not its report is still stored: an
// audit row, a record lock, a temporary table.
bool WrittenWhateverTheReport(const hv::db::WriteTarget &t) {
  // Writes into the temporary database, or to an object whose name starts with '#', go through
  // whether the report is still stored or not.
  if (t.database == QLatin1String("TEMPDB") || t.object.startsWith(u'#')) return true;
  // Only an INSERT into JAILTRANSLOG, compared without case, counts as an audit row; every other
  // write returns false and is treated as touching the report.
  return t.verb == QLatin1String("INSERT") && t.object.compare(QLatin1String("JAILTRANSLOG"), Qt::CaseInsensitive) == 0;
}

// Builds "last, first middle" from the person's row, each part trimmed and the whole trimmed
// again: last "L" and first "F" with no middle give "L, F", and a row with no names at all gives
// ",".
QString personName(DataSet &p) {
  return (text(p, "LNAME").trimmed() + QStringLiteral(", ") + text(p, "FNAME").trimmed() + u' ' +
          text(p, "MNAME").trimmed())
      .trimmed();
}

}  // namespace

// ---- The charge dialog -------------------------------------------------------------------------

TfrmIncCharge::TfrmIncCharge(TdtmKRIncident &dm, QWidget *parent) : TOrnThemeForm(parent), dm_(dm) {
  setObjectName(QStringLiteral("frmIncCharge"));
  hv::ui::resizeWithinScreen(this, QSize(640, 360));
  auto *g = new QGridLayout(this);
  dlcChargeType = new hv::ui::DBLookupCombo(this);
  dlcChargeType->setObjectName(QStringLiteral("dlcChargeType"));
  // The charge lookup reads the charge configuration by CHARGECODE and writes the chosen code into
  // the current charge's TYPEOFCHARGE.
  dlcChargeType->setLookupTable(&dm.tblCFGINCHRG);
  dlcChargeType->setLookupField(QStringLiteral("CHARGECODE"));
  dlcChargeType->setSelected({hv::ui::DataColumn(QStringLiteral("CHARGECODE"), 20, QStringLiteral("Code")),
                              hv::ui::DataColumn(QStringLiteral("CHARGEDESC"), 62, QStringLiteral("Description")),
                              hv::ui::DataColumn(QStringLiteral("PENALTY"), 20, QStringLiteral("PENALTY"))});
  dlcChargeType->setDataSet(&dm.qryIncChrg);
  dlcChargeType->setDataField(QStringLiteral("TYPEOFCHARGE"));
  edtDescription = new hv::ui::DBEdit(this);
  edtDescription->setObjectName(QStringLiteral("edtDescription"));
  edtDescription->setDataSet(&dm.qryIncChrg);
  edtDescription->setDataField(QStringLiteral("SHORTDESCRIPTION"));
  edtPenalty = new hv::ui::DBEdit(this);
  edtPenalty->setObjectName(QStringLiteral("edtPenalty"));
  edtPenalty->setDataSet(&dm.qryIncChrg);
  edtPenalty->setDataField(QStringLiteral("PENALTY"));
  memComments = new hv::ui::DBMemo(this);
  memComments->setObjectName(QStringLiteral("memComments"));
  memComments->setDataSet(&dm.qryIncChrg);
  memComments->setDataField(QStringLiteral("COMMENTS"));
  g->addWidget(buddyLabel(QStringLiteral("Type Of Charge"), dlcChargeType, this), 0, 0);
  g->addWidget(dlcChargeType, 0, 1);
  g->addWidget(buddyLabel(QStringLiteral("Description"), edtDescription, this), 1, 0);
  g->addWidget(edtDescription, 1, 1);
  g->addWidget(buddyLabel(QStringLiteral("Penalty"), edtPenalty, this), 2, 0);
  g->addWidget(edtPenalty, 2, 1);
  g->addWidget(buddyLabel(QStringLiteral("Comments"), memComments, this), 3, 0, Qt::AlignTop);
  g->addWidget(memComments, 3, 1);
  auto *buttons = new QHBoxLayout;
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  g->addLayout(buttons, 4, 0, 1, 2);
  setDefaultButton(btnOK);
  setCancelButton(btnCancel);
  // OK and Cancel end the dialog with mrOk and mrCancel, the two results RunChargeDialog tells
  // apart.
  connect(btnOK, &QPushButton::clicked, this, [this] { done(hv::ui::mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(hv::ui::mrCancel); });
  // The chosen type brings its description and penalty along.
  connect(dlcChargeType, &hv::ui::DBLookupCombo::closeUp, this, [this](bool modified) {
    DataSet &c = dm_.qryIncChrg;
    // Nothing is copied when no new choice was made, or when the charge is not being edited or
    // added, so choosing alone never puts a browsing charge into edit.
    if (!modified || (c.state() != DataSetState::Edit && c.state() != DataSetState::Insert)) return;
    // The description and penalty come from the configuration row the lookup table stands on after
    // the choice.
    setCopied(c, "SHORTDESCRIPTION", text(dm_.tblCFGINCHRG, "CHARGEDESC"));
    setCopied(c, "PENALTY", text(dm_.tblCFGINCHRG, "PENALTY"));
  });
}

// ---- The incident form ---------------------------------------------------------------------------

TfrmKRIncident::TfrmKRIncident(TdtmKRIncident &dm, QWidget *parent) : TOrnThemeForm(parent), dm_(dm) {
  setObjectName(QStringLiteral("frmKRIncident"));
  setWindowTitle(QStringLiteral("Inmate Incident Report"));
  hv::ui::resizeWithinScreen(this, QSize(1024, 768));
  auto *v = new QVBoxLayout(this);
  mnuMain = new QMenuBar(this);
  mnuMain->setObjectName(QStringLiteral("mnuMain"));
  v->setMenuBar(mnuMain);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setToolTip(QStringLiteral("IF FLAG REFLECT OPEN INDICATES INCIDENT INVESTIGATION STILL IN PROGRESS"));
  QFont f = lblStatus->font();
  f.setBold(true);
  lblStatus->setFont(f);
  v->addWidget(lblStatus);
  pgcIncident = new QTabWidget(this);
  pgcIncident->setObjectName(QStringLiteral("pgcIncident"));
  v->addWidget(pgcIncident, 1);
  // The actions must exist before the pages are built, since each page's buttons are made from its
  // actions.
  buildActions();
  pgcIncident->addTab(buildGeneralPage(), QStringLiteral("General Info"));
  pgcIncident->addTab(buildPersonsPage(), QStringLiteral("Persons Involved"));
  pgcIncident->addTab(buildNarrativePage(), QStringLiteral("Narrative"));
  pgcIncident->addTab(buildChargesPage(), QStringLiteral("Institutional Charges"));
  tsAttachments = new QWidget;
  tsAttachments->setObjectName(QStringLiteral("tsAttachments"));
  auto *av = new QVBoxLayout(tsAttachments);
  fraAttachments = new TfraAttachments(tsAttachments);
  fraAttachments->setObjectName(QStringLiteral("fraAttachments"));
  av->addWidget(fraAttachments);
  // The menu's Report Status and Edit keep Alt+R and Alt+E (and Mark Report
  // Approved its Alt+M): the attachments' Edit Comments and Refresh
  // underline other letters here.
  for (const auto &[a, caption] : {std::pair{fraAttachments->actEditComments, "Edit &Comments..."},
                                   std::pair{fraAttachments->actRefresh, "Re&fresh"}}) {
    // Both the menu text and the button text get the new underline, so neither shows the letters E
    // or R that the menu keeps.
    a->setText(QLatin1String(caption));
    a->setIconText(QLatin1String(caption));
  }
  pgcIncident->addTab(tsAttachments, QStringLiteral("Attachments"));
  // Any tab change runs this, but only a switch to the persons page reads again, and only while
  // the persons are not being edited.
  connect(pgcIncident, &QTabWidget::currentChanged, this, [this](int) {
    // The persons page shows the persons as stored now.
    if (pgcIncident->currentWidget() == tsPersons && dm_.qryIncPer.active() &&
        dm_.qryIncPer.state() == DataSetState::Browse)
      RefreshAndRelocate(&dm_.qryIncPer);
  });

  // A failure while opening is told in an error box and the window is still built, over whatever
  // was opened before the failure.
  try {
    hv::ui::BusyCursor busy;
    // With no incident number given, the number is taken from the report row the report table
    // already stands on.
    if (dm_.xsIncidentNo.isEmpty() && dm_.tblIncide.active() && !dm_.tblIncide.isEmpty())
      dm_.xsIncidentNo = text(dm_.tblIncide, "INCIDENTNO");
    // An already open report table keeps its row and position; only a closed one is opened for the
    // incident number.
    if (!dm_.tblIncide.active()) SetParamsAndOpen(&dm_.tblIncide, QStringLiteral("INCIDENTNO"), dm_.xsIncidentNo);
    // The persons, charges and narratives are always opened again with the incident number,
    // whatever they showed before.
    for (DataSet *ds : {static_cast<DataSet *>(&dm_.qryIncPer), static_cast<DataSet *>(&dm_.qryIncChrg),
                        static_cast<DataSet *>(&dm_.qryIncNar)})
      SetParamsAndOpen(ds, QStringLiteral("INCIDENTNO"), dm_.xsIncidentNo);
    if (!dm_.tblCFGINCHRG.active()) dm_.tblCFGINCHRG.open();
    if (!dm_.qryCfgMove.active()) dm_.qryCfgMove.open();
    dm_.SetTablesActive();
    // Read again so that the seven role lookups list the employees as they are stored now.
    if (dm_.tblEmpMast.active()) dm_.tblEmpMast.refresh();
    FillIncidentTypes();
    // The booking number falls back to the one the report row names.
    if (dm_.xsBookNo.isEmpty()) dm_.xsBookNo = text(dm_.tblIncide, "BOOKNO");
    SetCaption();
    SetupRoleRows();
    // Without the access module the approve right stays empty, so the approve action stays
    // disabled and only a narrative's own author may delete it.
    if (dtmAccess) {
      const QString user = dm_.xsUserName.trimmed();
      // "FA" here enables Mark Report Approved / Unapproved and lets a non-author delete a
      // narrative.
      xsApproveReport = dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("JAILINSID"),
                                                  QStringLiteral("APPROVEREPORT"));
      dm_.xsDelPrimaryInmAccess = dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("JAILINSID"),
                                                            QStringLiteral("DEL_PRIMARY_INM"));
    }
    ApplyFieldFormats();
    // Formats are applied again each time these queries open, so the fields they then have get the
    // display formats and the type caption.
    connect(&dm_.qryIncPer, &DataSet::opened, this, [this] { ApplyFieldFormats(); });
    connect(&dm_.qryIncNar, &DataSet::opened, this, [this] { ApplyFieldFormats(); });
    // Each state change of the report recomputes every action, which among others rewrites the
    // Exit caption and the Edit enabled state.
    connect(&dm_.tblIncide, &DataSet::stateChanged, this, [this] {
      hv::ui::Action::updateAll();
      // An edit begins by reading the report again under its lock: one
      // another workstation approved meanwhile is told at once, once the
      // keystroke that began it is through, and the typing goes.
      if (dm_.tblIncide.state() == DataSetState::Edit && !shownApproved_ && Approved())
        QTimer::singleShot(0, this, [this] {
          // ShowApprovedAsStored sets shownApproved_ through UpdateStatusLabel, so a later edit of
          // the same approved report is not told again.
          if (dm_.tblIncide.state() == DataSetState::Edit && !shownApproved_ && Approved()) ShowApprovedAsStored();
        });
    });
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.FormCreate"));
  }
}

TfrmKRIncident::~TfrmKRIncident() {
  // The callback set in FormShow captures this form, so it is cleared before the form goes.
  dm_.tblIncide.onRowGone = nullptr;
  // The incident module's lists are given back as they were, for the next
  // report shown (listedNothing_).
}

void TfrmKRIncident::ApplyFieldFormats() {
  // A field the dataset does not have is skipped, so a query opened without one of these columns
  // raises nothing.
  auto format = [](DataSet &ds, const char *name, const char *fmt) {
    if (hv::db::Field *f = ds.findField(QLatin1String(name))) f->setDisplayFormat(QLatin1String(fmt));
  };
  format(dm_.qryIncPer, "ST_DATE", "ddddd");
  format(dm_.qryIncPer, "ST_TIME", "t");
  format(dm_.qryIncNar, "adddate", "ddddd");
  format(dm_.qryIncNar, "addtime", "t");
  format(dm_.qryIncNar, "editdate", "ddddd");
  format(dm_.qryIncNar, "edittime", "t");
  // The grid shows the narrative type through NarrativeTypeCaption rather than the stored code
  // ("I" or "S", as AppendNarrative writes it).
  if (hv::db::Field *type = dm_.qryIncNar.findField(QStringLiteral("type")))
    type->onGetText = [](const hv::db::Field &f) { return NarrativeTypeCaption(f.asString()); };
}

QWidget *TfrmKRIncident::buildGeneralPage() {
  DataSet *inc = &dm_.tblIncide;
  tsGeneral = new QWidget;
  tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
  // The page scrolls where the screen is too small for its rows.
  auto *page = new QVBoxLayout(tsGeneral);
  page->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(tsGeneral);
  scroll->setObjectName(QStringLiteral("sbxGeneral"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  page->addWidget(scroll);
  auto *content = new QWidget;
  auto *outer = new QVBoxLayout(content);
  pnlGeneral = new QWidget(content);
  pnlGeneral->setObjectName(QStringLiteral("pnlGeneral"));
  outer->addWidget(pnlGeneral);
  outer->addStretch(1);
  scroll->setWidget(content);
  // The page's own colour shows through.
  scroll->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  // Every control on this page binds to the report row, so disabling pnlGeneral is enough to make
  // the whole page read-only.
  auto *g = new QGridLayout(pnlGeneral);
  auto picker = [&](hv::ui::PickerKind kind, const char *field, const char *name) {
    auto *p = new hv::ui::DBDateTimePicker(kind, pnlGeneral);
    p->setObjectName(QLatin1String(name));
    p->setDataSet(inc);
    p->setDataField(QLatin1String(field));
    return p;
  };
  auto edit = [&](const char *field, const char *name) {
    auto *e = new hv::ui::DBEdit(pnlGeneral);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(inc);
    e->setDataField(QLatin1String(field));
    return e;
  };
  auto check = [&](const QString &caption, const char *field, const char *name) {
    auto *c = new hv::ui::DBCheckBox(caption, pnlGeneral);
    c->setObjectName(QLatin1String(name));
    c->setDataSet(inc);
    c->setDataField(QLatin1String(field));
    return c;
  };
  // The four pairs of date and time pickers write the occurrence range, report date and completion
  // date into their own columns; RangeOfOccurrenceInFuture combines the first two pairs.
  dtpFromDate = picker(hv::ui::PickerKind::Date, "INCDATE", "dtpFromDate");
  dtpFromTime = picker(hv::ui::PickerKind::Time, "INCTIME", "dtpFromTime");
  dtpToDate = picker(hv::ui::PickerKind::Date, "INCDATE2", "dtpToDate");
  dtpToTime = picker(hv::ui::PickerKind::Time, "INCTIMETO", "dtpToTime");
  dtpReportedDate = picker(hv::ui::PickerKind::Date, "REPTONDATE", "dtpReportedDate");
  dtpReportedTime = picker(hv::ui::PickerKind::Time, "REPORTONTIME", "dtpReportedTime");
  dtpCompletedDate = picker(hv::ui::PickerKind::Date, "RPTCOMPDATE", "dtpCompletedDate");
  dtpCompletedTime = picker(hv::ui::PickerKind::Time, "RPTCOMPTIME", "dtpCompletedTime");

  auto *range = new QGroupBox(QStringLiteral("Range Of Occurrence"), pnlGeneral);
  auto *rg = new QGridLayout(range);
  rg->addWidget(buddyLabel(QStringLiteral("From:"), dtpFromDate, range), 0, 0);
  rg->addWidget(dtpFromDate, 0, 1);
  rg->addWidget(dtpFromTime, 0, 2);
  rg->addWidget(buddyLabel(QStringLiteral("To:"), dtpToDate, range), 1, 0);
  rg->addWidget(dtpToDate, 1, 1);
  rg->addWidget(dtpToTime, 1, 2);
  auto *reported = new QGroupBox(QStringLiteral("Reported On"), pnlGeneral);
  auto *rp = new QHBoxLayout(reported);
  rp->addWidget(dtpReportedDate);
  rp->addWidget(dtpReportedTime);
  auto *completed = new QGroupBox(QStringLiteral("Completed On"), pnlGeneral);
  auto *cp = new QHBoxLayout(completed);
  cp->addWidget(dtpCompletedDate);
  cp->addWidget(dtpCompletedTime);
  auto *dates = new QHBoxLayout;
  dates->addWidget(range);
  dates->addWidget(reported);
  dates->addWidget(completed);
  dates->addStretch(1);
  g->addLayout(dates, 0, 0, 1, 4);

  edtShortDesc = edit("SHORTDESC", "edtShortDesc");
  dlcLocation = new hv::ui::DBLookupCombo(pnlGeneral);
  dlcLocation->setObjectName(QStringLiteral("dlcLocation"));
  // The location list stores the chosen row's UniqueKey in FK_CfgMove and shows its description.
  dlcLocation->setLookupTable(&dm_.qryCfgMove);
  dlcLocation->setLookupField(QStringLiteral("UniqueKey"));
  dlcLocation->setSelected({hv::ui::DataColumn(QStringLiteral("Descript"), 40, QStringLiteral("Description"))});
  dlcLocation->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
  dlcLocation->setDataSet(inc);
  dlcLocation->setDataField(QStringLiteral("FK_CfgMove"));
  // Only a new choice clears the free-text location; closing the list without a change leaves both
  // columns as they were.
  connect(dlcLocation, &hv::ui::DBLookupCombo::closeUp, this, [this](bool modified) {
    // A location of the list replaces the old free text.
    if (!modified) return;
    try {
      // A report in Browse is put into edit here, so a pick alone starts an edit.
      if (dm_.tblIncide.state() == DataSetState::Browse) dm_.tblIncide.edit();
      setCopied(dm_.tblIncide, "INCLOCATION", QString());
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.dlcLocationCloseUp"));
    }
  });
  // The old free-text location is shown read-only: it is only ever emptied, by choosing from the
  // list above.
  edtIncLocation = edit("INCLOCATION", "edtIncLocation");
  edtIncLocation->setEditorReadOnly(true);
  cboIncidentType = new QComboBox(pnlGeneral);
  cboIncidentType->setObjectName(QStringLiteral("cboIncidentType"));
  // QComboBox::activated fires on the user's choice only, so the programmatic selection in
  // FormShow writes nothing to the report.
  connect(cboIncidentType, &QComboBox::activated, this,
          [this](int index) { cboIncidentTypeChange(cboIncidentType->itemText(index)); });
  edtCaseNo = edit("CASENO", "edtCaseNo");
  edtWitness1 = edit("WITNESS1", "edtWitness1");
  edtWitness2 = edit("WITNESS2", "edtWitness2");
  // Rows are numbered from 1 because row 0 holds the three date groups.
  int r = 1;
  auto row = [&](const QString &caption, QWidget *w) {
    g->addWidget(buddyLabel(caption, w, pnlGeneral), r, 0);
    g->addWidget(w, r, 1, 1, 3);
    ++r;
  };
  row(QStringLiteral("Short Description"), edtShortDesc);
  row(QStringLiteral("Location of Occurrence"), dlcLocation);
  row(QStringLiteral("Location of Occurrence (Backward Compatibility)"), edtIncLocation);
  row(QStringLiteral("Incident Type"), cboIncidentType);

  auto *others = new QGroupBox(QStringLiteral("Others"), pnlGeneral);
  auto *og = new QGridLayout(others);
  chkContraband = check(QStringLiteral("Contraband involved ?"), "CONTRABAND", "chkContraband");
  chkAttached = check(QStringLiteral("Attached"), "ATTACHED", "chkAttached");
  chkSOContacted = check(QStringLiteral("S/O contacted for action ?"), "SO_CONTACTED", "chkSOContacted");
  chkDisciplinaryHearing = check(QStringLiteral("Disciplinary Hearing ?"), "DISCIPLINARYHEARING", "chkDisciplinaryHearing");
  chkVictimsWillCharge = check(QStringLiteral("Victims Will Charge?"), "VICTIMWILLCHARGE", "chkVictimsWillCharge");
  og->addWidget(chkContraband, 0, 0);
  og->addWidget(chkAttached, 0, 1);
  og->addWidget(chkSOContacted, 0, 2);
  og->addWidget(chkDisciplinaryHearing, 1, 0);
  og->addWidget(chkVictimsWillCharge, 1, 1);
  g->addWidget(others, r++, 0, 1, 4);
  row(QStringLiteral("Case No"), edtCaseNo);
  row(QStringLiteral("Witness 1"), edtWitness1);
  row(QStringLiteral("Witness 2"), edtWitness2);

  // Seven role rows, indexed to match the seven captions of SetupRoleRows and the cases of
  // RoleCloseUp.
  for (int i = 0; i < 7; ++i) {
    TRoleRow &role = roles[i];
    role.lookup = new hv::ui::DBLookupCombo(pnlGeneral);
    role.lookup->setObjectName(QStringLiteral("dlcRole%1").arg(i));
    role.lookup->setLookupTable(&dm_.tblEmpMast);
    role.lookup->setLookupField(QStringLiteral("NAME"));
    role.lookup->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("Name")),
                              hv::ui::DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("Personnel No"))});
    role.lookup->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
    role.lookup->setDataSet(inc);
    // Each lookup writes the employee name into the role's own name column, given by role.allName.
    role.lookup->setDataField(QLatin1String(role.allName));
    // The caption stays empty until SetupRoleRows reads the configured role names.
    role.caption = buddyLabel(QString(), role.lookup, pnlGeneral);
    role.caption->setObjectName(QStringLiteral("lblRole%1").arg(i));
    role.numberEdit = edit(role.number, "");
    role.numberEdit->setObjectName(QStringLiteral("edtRoleNumber%1").arg(i));
    // The personnel number is filled by RoleCloseUp, never typed.
    role.numberEdit->setEditorReadOnly(true);
    role.numberLabel = new QLabel(QStringLiteral("Personnel No"), pnlGeneral);
    role.numberLabel->setObjectName(QStringLiteral("lblRoleNumber%1").arg(i));
    g->addWidget(role.caption, r, 0);
    g->addWidget(role.lookup, r, 1);
    g->addWidget(role.numberLabel, r, 2);
    g->addWidget(role.numberEdit, r, 3);
    ++r;
    // Only a real pick copies the employee's columns into the report.
    connect(role.lookup, &hv::ui::DBLookupCombo::closeUp, this, [this, i](bool picked) {
      if (picked) RoleCloseUp(i);
    });
  }
  g->setColumnStretch(1, 1);
  // Disabled until Edit passes the approval check and SetEditing(true) runs.
  pnlGeneral->setEnabled(false);
  return tsGeneral;
}

QWidget *TfrmKRIncident::buildPersonsPage() {
  tsPersons = new QWidget;
  tsPersons->setObjectName(QStringLiteral("tsPersons"));
  auto *v = new QVBoxLayout(tsPersons);
  pnlPersonsButtons = new QWidget(tsPersons);
  pnlPersonsButtons->setObjectName(QStringLiteral("pnlPersonsButtons"));
  auto *h = new QHBoxLayout(pnlPersonsButtons);
  h->setContentsMargins(0, 0, 0, 0);
  // The four buttons follow their actions' enabled state, so the persons panel itself needs no
  // gating.
  btnAddPerson = actionButton(actAddPersonInvolved, "btnAddPerson", pnlPersonsButtons, h);
  btnDeletePerson = actionButton(actDeletePersonInvolved, "btnDeletePerson", pnlPersonsButtons, h);
  btnStatement = actionButton(actStatement, "btnStatement", pnlPersonsButtons, h);
  btnMNIRecord = actionButton(actMNIRecord, "btnMNIRecord", pnlPersonsButtons, h);
  // Alt+E is the menu's Edit (of the report): the button underlines none.
  btnMNIRecord->setCaptionKeyOwnedElsewhere(true, false);
  h->addStretch(1);
  v->addWidget(pnlPersonsButtons);
  dbgrdPersonsInvolved = new hv::ui::DataGrid(tsPersons);
  dbgrdPersonsInvolved->setObjectName(QStringLiteral("dbgrdPersonsInvolved"));
  dbgrdPersonsInvolved->setDataSet(&dm_.qryIncPer);
  dbgrdPersonsInvolved->setColumns({hv::ui::DataColumn(QStringLiteral("ST_DATE"), 10, QStringLiteral("Date Added")),
                                    hv::ui::DataColumn(QStringLiteral("ST_TIME"), 11, QStringLiteral("Time Added")),
                                    hv::ui::DataColumn(QStringLiteral("LNAME"), 20, QStringLiteral("Last Name")),
                                    hv::ui::DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                                    hv::ui::DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name")),
                                    hv::ui::DataColumn(QStringLiteral("PERSONTYPE"), 5, QStringLiteral("Type")),
                                    hv::ui::DataColumn(QStringLiteral("PERECSOID"), 15, QStringLiteral("MNI No."))});
  // Every cell's style is worked out from qryIncPer's fields, the same query the grid shows.
  dbgrdPersonsInvolved->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell,
                                                  hv::ui::CellStyle &style) {
    DataSet &p = dm_.qryIncPer;
    // Italic is set before the highlight test, so a selected person with a statement still shows
    // italic.
    if (!text(p, "STATEMENT").trimmed().isEmpty()) style.font.setItalic(true);
    if (cell.highlight) return;
    const QString type = text(p, "PERSONTYPE").trimmed().toUpper();
    if (type == QLatin1String("I")) style.foreground = Qt::red;
    else if (type == QLatin1String("O")) style.foreground = QColor(0, 128, 0);
    else if (type == QLatin1String("V")) style.foreground = QColor(0, 0, 128);
  };
  // A juvenile's incident shows nothing of its persons to an officer
  // without the right to view juvenile records.
  dbgrdPersonsInvolved->setMaskHandler([this](const hv::db::Field &field) -> std::optional<QString> {
    // std::nullopt shows the real value; otherwise the type column shows blank and every other
    // column "[JUVENILE]".
    if (!dm_.IncidentMaskedForJuvenile()) return std::nullopt;
    if (field.fieldName().compare(QLatin1String("PERSONTYPE"), Qt::CaseInsensitive) == 0) return QString();
    return QStringLiteral("[JUVENILE]");
  });
  v->addWidget(dbgrdPersonsInvolved, 1);
  v->addWidget(legend(tsPersons, QStringLiteral("Type of Person:"),
                      {{Qt::red, QStringLiteral("Inmate")},
                       {QColor(0, 128, 0), QStringLiteral("Officer")},
                       {QColor(0, 0, 128), QStringLiteral("Visitor")}},
                      QStringLiteral("Entries that are italicized have Statements.")));
  return tsPersons;
}

QWidget *TfrmKRIncident::buildNarrativePage() {
  tsNarrative = new QWidget;
  tsNarrative->setObjectName(QStringLiteral("tsNarrative"));
  auto *v = new QVBoxLayout(tsNarrative);
  auto *h = new QHBoxLayout;
  btnAddNarrative = actionButton(actAddNarrative, "btnAddNarrative", tsNarrative, h);
  btnDeleteNarrative = actionButton(actDeleteNarrative, "btnDeleteNarrative", tsNarrative, h);
  btnViewNarrative = actionButton(actViewNarrative, "btnViewNarrative", tsNarrative, h);
  h->addStretch(1);
  v->addLayout(h);
  dbgrdNarratives = new hv::ui::DataGrid(tsNarrative);
  dbgrdNarratives->setObjectName(QStringLiteral("dbgrdNarratives"));
  dbgrdNarratives->setDataSet(&dm_.qryIncNar);
  dbgrdNarratives->setColumns({hv::ui::DataColumn(QStringLiteral("adddate"), 10, QStringLiteral("Date Added")),
                               hv::ui::DataColumn(QStringLiteral("addtime"), 11, QStringLiteral("Time Added")),
                               hv::ui::DataColumn(QStringLiteral("type"), 15, QStringLiteral("Type")),
                               hv::ui::DataColumn(QStringLiteral("officername"), 30, QStringLiteral("Officer Reporting")),
                               hv::ui::DataColumn(QStringLiteral("editdate"), 10, QStringLiteral("Date Edited")),
                               hv::ui::DataColumn(QStringLiteral("edittime"), 11, QStringLiteral("Time Edited")),
                               hv::ui::DataColumn(QStringLiteral("reptaker"), 15, QStringLiteral("Report Taker"))});
  dbgrdNarratives->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (cell.highlight) return;
    // Any narrative not marked finished shows in magenta unless selected, matching the legend's
    // "Not Finished".
    if (!dm_.qryIncNar.fieldByName(QStringLiteral("finished")).asBoolean()) style.foreground = QColor(255, 0, 255);
  };
  // Activating a row goes through the View action, the same path as its button.
  connect(dbgrdNarratives, &hv::ui::DataGrid::rowActivated, this, [this] { actViewNarrative->execute(); });
  v->addWidget(dbgrdNarratives, 1);
  v->addWidget(legend(tsNarrative, QStringLiteral("Narrative Status:"), {{QColor(255, 0, 255), QStringLiteral("Not Finished")}},
                      QString()));
  // Both stay disabled until an edit begins; FormShow also disables their actions.
  btnAddNarrative->setEnabled(false);
  btnDeleteNarrative->setEnabled(false);
  return tsNarrative;
}

QWidget *TfrmKRIncident::buildChargesPage() {
  tsCharges = new QWidget;
  tsCharges->setObjectName(QStringLiteral("tsCharges"));
  auto *outer = new QVBoxLayout(tsCharges);
  pnlCharges = new QWidget(tsCharges);
  pnlCharges->setObjectName(QStringLiteral("pnlCharges"));
  outer->addWidget(pnlCharges, 1);
  auto *v = new QVBoxLayout(pnlCharges);
  v->setContentsMargins(0, 0, 0, 0);
  auto *h = new QHBoxLayout;
  btnAddCharge = actionButton(actAddCharge, "btnAddCharge", pnlCharges, h);
  btnDeleteCharge = actionButton(actDeleteCharge, "btnDeleteCharge", pnlCharges, h);
  btnEditCharge = actionButton(actEditCharge, "btnEditCharge", pnlCharges, h);
  // Like the MNI button, Edit/View leaves Alt+E to the menu's Edit.
  btnEditCharge->setCaptionKeyOwnedElsewhere(true, false);
  h->addStretch(1);
  v->addLayout(h);
  dbgrdCharges = new hv::ui::DataGrid(pnlCharges);
  dbgrdCharges->setObjectName(QStringLiteral("dbgrdCharges"));
  dbgrdCharges->setDataSet(&dm_.qryIncChrg);
  dbgrdCharges->setColumns({hv::ui::DataColumn(QStringLiteral("TYPEOFCHARGE"), 20, QStringLiteral("Type of Charge")),
                            hv::ui::DataColumn(QStringLiteral("SHORTDESCRIPTION"), 50, QStringLiteral("Description")),
                            hv::ui::DataColumn(QStringLiteral("PENALTY"), 20, QStringLiteral("Penalty"))});
  // Activating a charge row opens it through the Edit/View action.
  connect(dbgrdCharges, &hv::ui::DataGrid::rowActivated, this, [this] { actEditCharge->execute(); });
  v->addWidget(dbgrdCharges, 1);
  // Disabled until Edit passes, and again while a charge dialog is open.
  pnlCharges->setEnabled(false);
  return tsCharges;
}

void TfrmKRIncident::buildActions() {
  // Builds one action: running it calls `run` and reports any std::exception with the action's
  // name, and each update sets its enabled state from the `enabled` predicate.
  auto make = [this](const QString &caption, const char *name, void (TfrmKRIncident::*run)(),
                     std::function<bool()> enabled) {
    auto *a = new hv::ui::Action(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setOnExecute([this, run, name] {
      try {
        (this->*run)();
      } catch (const std::exception &e) {
        hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.") +
                           QLatin1String(name));
      }
    });
    a->setOnUpdate([a, enabled = std::move(enabled)] { a->setEnabled(enabled()); });
    return a;
  };
  // Full access and no view-only hold: the report is neither shown for viewing only, nor held by
  // another workstation, nor found deleted.
  auto fa = [this] { return dm_.xsAccessLevel == QLatin1String("FA") && !viewOnly_.holding(); };
  auto personRows = [this] { return dm_.qryIncPer.active() && !dm_.qryIncPer.isEmpty(); };
  // Edit needs full access and a report that does not read approved in this window.
  actEdit = make(QStringLiteral("&Edit"), "actEdit", &TfrmKRIncident::actEditExecute,
                 [this, fa] { return fa() && !Approved(); });
  actExit = make(QStringLiteral("E&xit"), "actExit", &TfrmKRIncident::actExitExecute, [] { return true; });
  // The caption becomes "Save & Exit" ("&&" shows a single ampersand) while the report is in edit
  // with changes pending.
  actExit->setOnUpdate([this] {
    const bool saving = dm_.tblIncide.state() == DataSetState::Edit && hv::db::changePending(dm_.tblIncide);
    actExit->setText(saving ? QStringLiteral("Save && E&xit") : QStringLiteral("E&xit"));
  });
  actMarkApproved = make(QStringLiteral("&Mark Report Approved / Unapproved"), "actMarkApproved", nullptr,
                         [this] { return xsApproveReport == QLatin1String("FA") && !viewOnly_.holding(); });
  // Alt+M reaches approval from anywhere in the window, because the action is also added to the
  // form below.
  actMarkApproved->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
  actMarkApproved->setOnExecute([this] {
    try {
      // Toggles the approval: an unapproved report is approved, an approved one unapproved.
      MarkIncidentApproved(!Approved());
      UpdateStatusLabel();
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.actMarkApproved"));
    }
  });
  actAddPersonInvolved = make(QStringLiteral("&Add"), "actAddPersonInvolved", &TfrmKRIncident::actAddPersonInvolvedExecute,
                              [this, fa] { return !Approved() && fa(); });
  actDeletePersonInvolved =
      make(QStringLiteral("&Delete"), "actDeletePersonInvolved", &TfrmKRIncident::actDeletePersonInvolvedExecute,
           [this, fa, personRows] { return !Approved() && personRows() && fa(); });
  // Statements may be opened without full access and on an approved report, as long as any person
  // is listed.
  actStatement = make(QStringLiteral("&Statement"), "actStatement", &TfrmKRIncident::actStatementExecute, personRows);
  actMNIRecord = make(QStringLiteral("&Edit/View MNI Record"), "actMNIRecord", &TfrmKRIncident::actMNIRecordExecute,
                      [this, fa, personRows] { return !Approved() && personRows() && fa(); });
  // Narrative and charge changes depend only on edit mode, which only Edit, after its approval
  // check, turns on.
  actAddNarrative = make(QStringLiteral("&Add"), "actAddNarrative", &TfrmKRIncident::actAddNarrativeExecute,
                         [this] { return editing_; });
  actDeleteNarrative = make(QStringLiteral("&Delete"), "actDeleteNarrative", &TfrmKRIncident::actDeleteNarrativeExecute,
                            [this] { return editing_; });
  // Viewing is always offered; actViewNarrativeExecute itself tells when there is nothing to view.
  actViewNarrative = make(QStringLiteral("&View"), "actViewNarrative", &TfrmKRIncident::actViewNarrativeExecute,
                          [] { return true; });
  actAddCharge = make(QStringLiteral("&Add"), "actAddCharge", &TfrmKRIncident::actAddChargeExecute,
                      [this] { return editing_; });
  actAddCharge->setToolTip(QStringLiteral("Add a new charge"));
  actDeleteCharge = make(QStringLiteral("&Delete"), "actDeleteCharge", &TfrmKRIncident::actDeleteChargeExecute,
                         [this] { return editing_; });
  actDeleteCharge->setToolTip(QStringLiteral("Delete selected charge"));
  actEditCharge = make(QStringLiteral("&Edit/View"), "actEditCharge", &TfrmKRIncident::actEditChargeExecute,
                       [this] { return editing_; });
  actEditCharge->setToolTip(QStringLiteral("Edit selected charge"));

  QMenu *status = mnuMain->addMenu(QStringLiteral("&Report Status"));
  status->addAction(actMarkApproved);
  // Added to the form as well as the menu, so its Alt+M shortcut works while focus is anywhere in
  // the window.
  addAction(actMarkApproved);
  mnuMain->addAction(actEdit);
  mnuMain->addAction(actExit);
}

void TfrmKRIncident::SetupRoleRows() {
  dm_.ReadRoleCaptions();
  // Captions are read in role order: index 0 is the reporting officer and 1 the supervisor, the
  // two cases RoleCloseUp treats by name.
  const QString captions[7] = {dm_.xsReportingOfficerLabel, dm_.xsSupervisorLabel,       dm_.xsSecuritySergeantLabel,
                               dm_.xsShiftCommanderLabel,   dm_.xsLieutenantLabel,       dm_.xsDivisionCommanderLabel,
                               dm_.xsDepartmentDirectorLabel};
  for (int i = 0; i < 7; ++i) {
    TRoleRow &role = roles[i];
    // A role without a configured caption is hidden and disabled, all four of its widgets.
    const bool used = !captions[i].isEmpty();
    role.caption->setText(captions[i]);
    for (QWidget *w : {static_cast<QWidget *>(role.caption), static_cast<QWidget *>(role.lookup),
                       static_cast<QWidget *>(role.numberLabel), static_cast<QWidget *>(role.numberEdit)}) {
      w->setVisible(used);
      w->setEnabled(used);
    }
  }
}

void TfrmKRIncident::FillIncidentTypes() {
  cboIncidentType->clear();
  // Without the jail configuration module the list stays empty, so no type can be chosen.
  if (!dtmJAILCFG) return;
  DataSet &types = dtmJAILCFG->qryCfgIncidentTypes;
  if (types.active())
    types.refresh();
  else
    types.open();
  // An empty configuration is told, and the list stays empty.
  if (types.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no Incident Types  configured."));
    return;
  }
  for (int row = 0; row < types.recordCount(); ++row) {
    types.setRecNo(row);
    cboIncidentType->addItem(text(types, "Description"));
  }
  // No type is chosen here; FormShow selects the report's own type by its description.
  cboIncidentType->setCurrentIndex(-1);
}

void TfrmKRIncident::SetCaption() {
  // A report found deleted keeps the title it showed: its row, read again,
  // names no inmate any more.
  if (deleted_) return;
  QString caption = QStringLiteral("Incident Report");
  const QString book = text(dm_.tblIncide, "BOOKNO").trimmed();
  if (!book.isEmpty()) {
    // The inmate name comes from the booking module when it is loaded, otherwise from the report's
    // INMATE_FULLNAME column; the title then reads "Incident Report For Inmate: [name] Book No #
    // [book ]".
    const QString name = dtmKarrow ? dtmKarrow->GetInmateFullName(book) : text(dm_.tblIncide, "INMATE_FULLNAME");
    caption += QStringLiteral(" For Inmate: [") + name + QStringLiteral("] ") + QStringLiteral("Book No # [") + book +
               QStringLiteral(" ]");
  }
  setWindowTitle(caption);
}

bool TfrmKRIncident::Approved() const {
  // Reads COMPLETED as this window has it, pending edits included; no open row reads unapproved.
  return dm_.tblIncide.active() && !dm_.tblIncide.isEmpty() &&
         dm_.tblIncide.fieldByName(QStringLiteral("COMPLETED")).asBoolean();
}

bool TfrmKRIncident::StoredApproved() {
  // Reads the stored approval directly, apart from the report table; a report with no stored row
  // reads unapproved.
  const auto rs = dm_.dbJail.select(QStringLiteral("SELECT COMPLETED FROM KRINCIDE WHERE INCIDENTNO = :INCIDENTNO"),
                                    {{QStringLiteral("INCIDENTNO"), dm_.xsIncidentNo}});
  return !rs.rows.empty() && rs.rows.front().value(0).toBool();
}

bool TfrmKRIncident::StoredUnfinishedNarrative() {
  // Counts narratives that are unfinished or have no finished flag: of three narratives, one with
  // a NULL flag gives a count of 1 and so true.
  const auto rs = dm_.dbJail.select(
      QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :incidentno AND (finished = 0 OR finished IS "
                     "NULL)"),
      {{QStringLiteral("incidentno"), dm_.xsIncidentNo}});
  return !rs.rows.empty() && rs.rows.front().value(0).toInt() > 0;
}

bool TfrmKRIncident::UnlessApproved(const std::function<void()> &change) {
  DataSet &inc = dm_.tblIncide;
  QStringList locks;
  // A report being edited holds its lock already.
  if (inc.active() && !inc.isEmpty() && inc.state() == DataSetState::Browse) {
    try {
      // The lock names the report row by its UNIQUEKEY; the returned list is what UnlockRecords
      // gives back.
      locks = LockRecords(&dm_.dbJail, QStringLiteral("KRINCIDE"), {text(inc, "UNIQUEKEY")});
    } catch (const ENvDBLockError &e) {
      // Held by another workstation: from now on the report is only shown.
      if (dm_.tblIncide.onLockRefused) dm_.tblIncide.onLockRefused(e);
      throw;
    }
  }
  // Clears the list after unlocking, so a second call (from the guard) unlocks nothing more.
  const auto unlock = [&] {
    if (!locks.isEmpty()) UnlockRecords(&dm_.dbJail, locks);
    locks.clear();
  };
  // Releases the lock on every way out of this method, a throwing change included.
  const auto guard = qScopeGuard(unlock);
  if (StoredApproved()) {
    // Released before the refresh and the message, so the report is not held locked while the
    // officer reads it.
    unlock();
    ShowApprovedAsStored();
    return false;
  }
  // The change runs with the report locked; true is returned even when the change itself refuses
  // or is cancelled.
  change();
  return true;
}

void TfrmKRIncident::ShowApprovedAsStored() {
  // Pending edits of the report, persons and charges are dropped and all three read again; the
  // narratives are left as they are.
  for (DataSet *ds : {static_cast<DataSet *>(&dm_.tblIncide), static_cast<DataSet *>(&dm_.qryIncPer),
                      static_cast<DataSet *>(&dm_.qryIncChrg)}) {
    if (!ds->active()) continue;
    if (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert) ds->cancel();
    RefreshAndRelocate(ds);
  }
  // Leaving edit mode disables the general and charges pages and every action gated on editing_.
  SetEditing(false);
  UpdateStatusLabel();
  hv::ui::informationBox(kApprovedNow);
}

void TfrmKRIncident::UpdateStatusLabel() {
  const bool approved = Approved();
  // Recorded so that the stateChanged check in the constructor tells an approved report only once.
  shownApproved_ = approved;
  lblStatus->setText(approved ? QStringLiteral("APPROVED") : QStringLiteral("UNAPPROVED"));
  QPalette p = lblStatus->palette();
  p.setColor(QPalette::WindowText, approved ? QColor(Qt::red) : QColor(0, 128, 0));
  lblStatus->setPalette(p);
}

void TfrmKRIncident::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // The first show alone runs FormShow; later shows, after minimising for example, do nothing
  // more.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmKRIncident::FormShow() {
  try {
    hv::ui::resizeWithinScreen(this, QSize(1024, 740));
    // Attachments use the booking module's jail connection when it is loaded, otherwise the
    // incident module's.
    hv::db::Connection *jail = dtmKarrow ? static_cast<hv::db::Connection *>(&dtmKarrow->dbJAIL)
                                         : static_cast<hv::db::Connection *>(&dm_.dbJail);
    const QString user = dm_.xsUserName.trimmed();
    fraAttachments->SetConnection(jail);
    fraAttachments->SetTableName(QStringLiteral("KRAttachments"));
    fraAttachments->SetAttachedToFKey(dm_.xsIncidentNo);
    // The attachments are signed with the personnel number of the booking module's user name when
    // there is one, else of this module's user.
    const QString loginUser = dtmKarrow && !dtmKarrow->xsKRUserName.isEmpty() ? dtmKarrow->xsKRUserName : user;
    fraAttachments->SetUserFKey(dtmAccess ? dtmAccess->GetLoginPERNO(loginUser) : QString());
    fraAttachments->SetAccessDelete(AccessLevelFromText(
        dtmAccess ? dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                              QStringLiteral("DEL_ATTACHMENTS"))
                  : QString()));
    // An incident shown for viewing only keeps its rows as they are.
    viewOnly_.release();
    if (dm_.xbViewOnly) {
      QString reason = dtmKarrow ? BookingRecordsViewOnlyReason(*dtmKarrow) : QString();
      if (reason.isEmpty()) reason = QStringLiteral("the incident was opened for viewing only");
      viewOnly_.hold({&dm_.tblIncide, &dm_.qryIncPer, &dm_.qryIncChrg, &dm_.qryIncNar}, reason);
    }
    // A report another workstation holds is told once, by the path that
    // met its lock, and only shown from then on: nothing of the window
    // tries the lock again.
    lockRefusal_ = std::make_unique<TLockRefusalHold>(
        dm_.tblIncide, QList<DataSet *>{&dm_.qryIncPer, &dm_.qryIncChrg, &dm_.qryIncNar}, viewOnly_,
        [this] { SetEditing(false); });
    // And so is one whose booking is found released or deleted elsewhere
    // while it is open: the form then offers no change of it.
    viewOnly_.followBooking({&dm_.tblIncide, &dm_.qryIncPer, &dm_.qryIncChrg, &dm_.qryIncNar},
                            [this] { SetEditing(false); });
    // A report another workstation deletes while it is shown: the write
    // that finds it gone tells the officer, and nothing of it is written.
    reportKey_ = text(dm_.tblIncide, "UNIQUEKEY");
    // A form shown over no row has no stored report; one shown over a
    // report being added has it once the report is posted.
    noStoredReport_ = !dm_.tblIncide.active() ||
                      (dm_.tblIncide.isEmpty() && dm_.tblIncide.state() != DataSetState::Insert);
    // Created once for the form's life; each write the program makes then passes through
    // CheckReportStoredBeforeWrite.
    if (!storedCheck_)
      storedCheck_ = std::make_unique<hv::db::WriteCheck>(
          [this](hv::db::Connection &sender, const QVector<hv::db::WriteTarget> &targets) {
            CheckReportStoredBeforeWrite(sender, targets);
          });
    // The deleted_ test stops a second tell when a write and the row check both find the report
    // gone.
    dm_.tblIncide.onRowGone = [this](const hv::db::RowNotChangedError &) {
      if (!deleted_) ReportDeleted();
    };
    // Attachments may be edited only with full access and no view-only hold.
    fraAttachments->SetEditingEnabled(dm_.xsAccessLevel == QLatin1String("FA") && !viewOnly_.holding());
    // Positions on the incident, except when viewing only, which keeps the row it was opened on.
    if (!dm_.xbViewOnly && dm_.tblIncide.active())
      dm_.tblIncide.locate(QStringLiteral("INCIDENTNO"), dm_.xsIncidentNo);
    actAddNarrative->setEnabled(false);
    actDeleteNarrative->setEnabled(false);
    pnlCharges->setEnabled(false);
    pgcIncident->setCurrentIndex(0);
    UpdateStatusLabel();
    // The incident type by its key.
    const QString typeKey = text(dm_.tblIncide, "FK_IncidentType");
    QString description;
    if (!typeKey.isEmpty()) {
      SetParamsAndOpen(&dm_.tblCfgIncidentTypes, QStringLiteral("UNIQUEKEY"), typeKey);
      if (!dm_.tblCfgIncidentTypes.isEmpty()) description = text(dm_.tblCfgIncidentTypes, "Description");
      dm_.tblCfgIncidentTypes.close();
    }
    // findText gives -1 for an empty or unlisted description, which leaves no type chosen.
    cboIncidentType->setCurrentIndex(cboIncidentType->findText(description));
    hv::ui::Action::updateAll();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.FormShow"));
  }
}

void TfrmKRIncident::CheckReportStoredBeforeWrite(hv::db::Connection &sender,
                                                  const QVector<hv::db::WriteTarget> &targets) {
  // The check's own read and a report already known deleted pass straight through.
  if (checkingReport_ || deleted_) return;
  // An audit row alone (a view, a cancel) changes nothing of the report;
  // one that goes with a change is in the change's transaction, which met
  // this check first.
  bool covered = false;
  // One write outside the allowed kinds is enough: {INSERT JAILTRANSLOG} alone returns at once,
  // while {UPDATE KRINCIDE, INSERT JAILTRANSLOG} is checked.
  for (const hv::db::WriteTarget &t : targets)
    covered = covered || !WrittenWhateverTheReport(t);
  if (!covered) return;
  // A form shown with no stored report (its report gone before it showed)
  // writes nothing: its persons, narratives and charges would belong to no
  // incident.
  if (noStoredReport_) ReportDeleted();
  // A report being added has no key yet, so nothing can be read for it.
  if (reportKey_.isEmpty()) return;
  // Read through the transaction that writes, when it is on the report's
  // database, and held there (UPDLOCK, HOLDLOCK) until it ends: the report
  // cannot go between this read and the write.
  hv::db::Connection *reader = sender.inTransaction() && sender.databaseName() == dm_.dbJail.databaseName()
                                   ? &sender
                                   : static_cast<hv::db::Connection *>(&dm_.dbJail);
  // Once checked inside a transaction, the report stays locked until that transaction ends, so
  // later writes in it skip the read.
  if (reader->inTransaction() && reportCheckedIn_ == reader) return;
  // Set before the read and cleared by the guard on every way out, a thrown error included.
  checkingReport_ = true;
  const auto done = qScopeGuard([this] { checkingReport_ = false; });
  // Outside a transaction the plain count is read; inside one the hints keep the row locked until
  // commit or rollback.
  const bool stored =
      ExecuteScalar(reader,
                    reader->inTransaction()
                        ? QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WITH (UPDLOCK, HOLDLOCK) WHERE UNIQUEKEY = :k")
                        : QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE UNIQUEKEY = :k"),
                    {reportKey_})
          .toInt() > 0;
  // A count of 0 means another workstation deleted the report; ReportDeleted throws and the write
  // is refused.
  if (!stored) ReportDeleted();
  // The reader is remembered only until its transaction commits or rolls back; each single-shot
  // connection clears it once.
  if (reader->inTransaction()) {
    reportCheckedIn_ = reader;
    const auto forget = [this] { reportCheckedIn_.clear(); };
    connect(reader, &hv::db::Connection::afterCommit, this, forget, Qt::SingleShotConnection);
    connect(reader, &hv::db::Connection::afterRollback, this, forget, Qt::SingleShotConnection);
  }
}

void TfrmKRIncident::ReportDeleted() {
  // Set first so the row check and the write check cannot call this again while it runs.
  deleted_ = true;
  // What viewing writes (its audit rows), the record locks and temporary
  // tables still go; nothing else of the report, its persons, charges,
  // narratives, attachments or event.
  deletedHold_ = std::make_unique<hv::db::WriteHold>(
      QLatin1String(kDeletedElsewhereReason), [](const hv::db::WriteTarget &t) { return !WrittenWhateverTheReport(t); });
  // The hold also leaves edit mode and stops attachment editing, so nothing on screen offers a
  // change.
  viewOnly_.holdDeleted({&dm_.tblIncide, &dm_.qryIncPer, &dm_.qryIncChrg, &dm_.qryIncNar}, [this] {
    SetEditing(false);
    fraAttachments->SetEditingEnabled(false);
  });
  // The statement or narrative open from the form follows at once.
  if (frmIncStatement) frmIncStatement->FollowReportDeleted();
  for (TfrmKRIncNarrative *n : findChildren<TfrmKRIncNarrative *>()) n->FollowReportDeleted();
  hv::ui::Action::updateAll();
  // Its pages stop listing it once the write that met it has ended.
  QMetaObject::invokeMethod(this, [this] { ListNothingOfDeletedReport(); }, Qt::QueuedConnection);
  // An Edit press or the first key only began an edit: nothing was being
  // saved.
  throw RecordGoneError(hv::ui::beginningEdit() ? QLatin1String(kIncidentGone)
                                                : QLatin1String(kIncidentGone) + QStringLiteral(" Nothing was saved."));
}

void TfrmKRIncident::ListNothingOfDeletedReport() {
  listedNothing_.add({&dm_.tblIncide, &dm_.qryIncPer, &dm_.qryIncNar, &dm_.qryIncChrg}, [this](DataSet &ds) {
    // The type combo shows no type once the report row lists nothing.
    if (&ds == &dm_.tblIncide) cboIncidentType->setCurrentIndex(-1);
    hv::ui::Action::updateAll();
  });
}

void TfrmKRIncident::SetEditing(bool on) {
  editing_ = on;
  pnlGeneral->setEnabled(on);
  // The persons buttons stay enabled in either mode; their actions decide alone, by access and
  // approval.
  pnlPersonsButtons->setEnabled(true);
  pnlCharges->setEnabled(on);
  hv::ui::Action::updateAll();
}

void TfrmKRIncident::actEditExecute() {
  // Edit mode begins only after the stored approval is read under the report's lock.
  UnlessApproved([this] { SetEditing(true); });
}

void TfrmKRIncident::cboIncidentTypeChange(const QString &chosen) {
  try {
    // Looks the type up by its description; several types with the same description give the first
    // row read.
    const auto rs = dm_.dbJail.select(QStringLiteral("Select * from CfgIncidentTypes where Description = :Description"),
                                      {{QStringLiteral("Description"), chosen}});
    if (rs.rows.empty()) return;
    int key = -1;
    // The key column is found by name, ignoring case, since the query selects every column;
    // without it nothing is written.
    for (int c = 0; c < rs.columns.size(); ++c)
      if (rs.columns[c].name.compare(QLatin1String("UniqueKey"), Qt::CaseInsensitive) == 0) key = c;
    if (key < 0) return;
    // A report in Browse is put into edit by a type choice.
    if (dm_.tblIncide.state() == DataSetState::Browse) dm_.tblIncide.edit();
    setCopied(dm_.tblIncide, "FK_IncidentType", rs.rows.front().value(key));
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.cboIncidentTypeChange"));
  }
}

void TfrmKRIncident::RoleCloseUp(int index) {
  try {
    DataSet &inc = dm_.tblIncide;
    DataSet &emp = dm_.tblEmpMast;
    // A pick starts an edit of a browsing report, and opens the employee table when closed.
    if (inc.state() == DataSetState::Browse) inc.edit();
    if (!emp.active()) emp.open();
    const TRoleRow &role = roles[index];
    // A cleared lookup empties only the personnel number; the name columns written by an earlier
    // pick stay.
    if (role.lookup->lookupValue().toString().trimmed().isEmpty()) {
      setCopied(inc, role.number, QString());
      return;
    }
    // The five values come from the employee row the lookup table stands on after the pick.
    const QString name = text(emp, "NAME"), perno = text(emp, "PERNO"), last = text(emp, "LNAME"),
                  first = text(emp, "FNAME"), middle = text(emp, "MNAME");
    setCopied(inc, role.number, perno);
    switch (index) {
      // The reporting officer's full name goes to REPOFFNAME and its parts to REPTOFF* columns.
      case 0:
        setCopied(inc, "REPOFFNAME", name);
        setCopied(inc, "REPTOFFLNAME", last);
        setCopied(inc, "REPTOFFFNAME", first);
        setCopied(inc, "REPTOFFMNAME", middle);
        break;
      // The supervisor writes only the three name parts; its full name is already bound through
      // the lookup.
      case 1:
        setCopied(inc, "REPSUPLNAME", last);
        setCopied(inc, "REPSUPFNAME", first);
        setCopied(inc, "REPSUPMNAME", middle);
        break;
      default: {
        // SECURITYSGT, SHIFTCOMMANDER, ... : the role's prefix.
        const QString prefix = QLatin1String(role.number).chopped(5);
        setCopied(inc, prefix + QStringLiteral("LNAME"), last);
        setCopied(inc, prefix + QStringLiteral("FNAME"), first);
        setCopied(inc, prefix + QStringLiteral("MNAME"), middle);
        // The full name is written again to the lookup's own column.
        setCopied(inc, role.allName, name);
        break;
      }
    }
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.RoleCloseUp"));
  }
}

// ---- Closing -----------------------------------------------------------------------------------------

bool TfrmKRIncident::RangeOfOccurrenceInFuture() const {
  DataSet &inc = dm_.tblIncide;
  // No report row means nothing can be in the future.
  if (!inc.active() || inc.isEmpty()) return false;
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime from = dateWithTimeOfDay(inc.fieldByName(QStringLiteral("INCDATE")),
                                           inc.fieldByName(QStringLiteral("INCTIME")));
  const QDateTime to = dateWithTimeOfDay(inc.fieldByName(QStringLiteral("INCDATE2")),
                                         inc.fieldByName(QStringLiteral("INCTIMETO")));
  // Either bound after now refuses; a missing bound is ignored. Checked at 22:00, a From of today
  // at 23:00 refuses.
  return (from.isValid() && from > now) || (to.isValid() && to > now);
}

bool TfrmKRIncident::SaveBeforeClose() {
  // The outside and view-only flags are cleared whether or not the window then closes.
  dm_.xbFromOutside = false;
  dm_.xbViewOnly = false;
  DataSet &inc = dm_.tblIncide;
  // An edit held since the booking or the report was found gone elsewhere
  // cannot be stored (the officer was told): it goes with the window,
  // unasked.
  const bool report = inc.active() && hv::db::changePending(inc);
  if (report) {
    // The report's lock is held since its edit began: approved as stored,
    // it was approved before, on another workstation, and keeps what it was
    // approved with.
    if (inc.state() == DataSetState::Edit && StoredApproved()) {
      ShowApprovedAsStored();
      return false;
    }
    // A future date keeps the window open and the edit pending.
    if (RangeOfOccurrenceInFuture()) {
      hv::ui::informationBox(kFutureRange);
      return false;
    }
  }
  // Persons and charges with pending changes are posted with the report; narratives are saved by
  // their own editor.
  QList<DataSet *> others;
  for (DataSet *ds : {static_cast<DataSet *>(&dm_.qryIncPer), static_cast<DataSet *>(&dm_.qryIncChrg)})
    if (ds->active() && hv::db::changePending(*ds)) others << ds;
  // The report and what else is pending, together, in the transaction in
  // which the report is read as stored before anything of it is written.
  if (report || !others.isEmpty())
    PostInTransaction(
        dm_.dbJail, dm_.tblIncide,
        [&] {
          if (report) inc.post();
        },
        [&] {
          for (DataSet *ds : std::as_const(others)) ds->post();
        });
  // True means the window may close; a failing post throws instead, and reject's handler keeps the
  // window open.
  return true;
}

void TfrmKRIncident::actExitExecute() {
  if (!SaveBeforeClose()) return;
  // Set so closeEvent passes the close through instead of saving again.
  closing_ = true;
  done(hv::ui::mrOk);
}

void TfrmKRIncident::reject() {
  try {
    // Esc and the window's close button both end here; a close already cleared by Exit or approval
    // skips the save.
    if (closing_ || SaveBeforeClose()) {
      closing_ = true;
      TOrnThemeForm::reject();
    }
  } catch (const std::exception &e) {
    // A save that throws is told and the window stays open, its edit still pending.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.FormClose"));
  }
}

void TfrmKRIncident::closeEvent(QCloseEvent *e) {
  if (closing_) {
    TOrnThemeForm::closeEvent(e);
    return;
  }
  // A first close is ignored and redirected through reject, which saves and then closes with
  // closing_ set.
  e->ignore();
  reject();
}

// ---- Approval ------------------------------------------------------------------------------------------

bool TfrmKRIncident::MarkIncidentApproved(bool bValue, const std::function<void()> &withIt) {
  DataSet &inc = dm_.tblIncide;
  // Asking for the state the report already shows changes nothing and returns false.
  if (bValue == Approved()) return false;
  // Besides the approve right that enables the action, the officer needs full access to the
  // module.
  if (dm_.xsAccessLevel != QLatin1String("FA")) {
    hv::ui::warningBox(QStringLiteral("You do not have rights to approve reports."));
    return false;
  }
  // The officer approves or unapproves the report he sees: its approval
  // and the approver it names. When another workstation changed them
  // meanwhile, nothing is written and the report is shown as stored.
  const auto editAsShown = [&] {
    if (EditAsShown(inc, ApprovalAsShownColumns())) return true;
    UpdateStatusLabel();
    hv::ui::Action::updateAll();
    return false;
  };
  // The approver's personnel number, by the signed-in user name.
  const QString perno = AccessGetLoginPERNO(dm_.xsUserName).trimmed();
  if (bValue) {
    // The narratives as stored, not as this window read them: another
    // workstation may have added one or marked one unfinished since.
    const auto refuseUnfinished = [this] {
      if (dm_.qryIncNar.active() && dm_.qryIncNar.state() == DataSetState::Browse) RefreshAndRelocate(&dm_.qryIncNar);
      hv::ui::informationBox(kUnfinished);
    };
    // Checked against the stored narratives before the question, and again inside the transaction
    // below.
    if (StoredUnfinishedNarrative()) {
      refuseUnfinished();
      return false;
    }
    // Approved meanwhile on another workstation: its approval stands.
    if (inc.state() == DataSetState::Browse && StoredApproved()) {
      ShowApprovedAsStored();
      return false;
    }
    // Approving posts the report and closes it: the range of occurrence is
    // held to the rule that closing it would apply.
    if (RangeOfOccurrenceInFuture()) {
      hv::ui::informationBox(kFutureRange);
      return false;
    }
    // The approval is signed with the approver's employee record, when he
    // has one.
    hv::db::ResultSet approver;
    // With no personnel number, or no employee row for it, the approver and completion columns are
    // not written; only COMPLETED changes.
    if (!perno.isEmpty())
      approver = dm_.dbEmpMast.select(
          QStringLiteral("SELECT PERNO, LNAME, FNAME, MNAME, NAME FROM EMPMAST (READUNCOMMITTED) WHERE PERNO = :PERNO"),
          {{QStringLiteral("PERNO"), perno}});
    if (hv::ui::messageDlg(QStringLiteral("This option will mark the report Approved and close the report window.  Do "
                                          "you want to continue?"),
                           hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes)
      return false;
    // Captured before EditAsShown puts the report into edit, so a browsing report is cancelled
    // back if storing fails.
    const TApprovalUndo undo(inc);
    if (!editAsShown()) return false;
    setCopied(inc, "COMPLETED", true);
    if (!approver.rows.empty()) {
      const auto &row = approver.rows.front();
      // The five selected columns are in kApprovedBy order: PERNO, LNAME, FNAME, MNAME, NAME.
      for (int i = 0; i < 5; ++i) setCopied(inc, kApprovedBy[i], row.value(i).toString());
      const QDateTime now = QDateTime::currentDateTime();
      // The completion date is today at midnight; the time is stored on the time-only date, to
      // whole seconds.
      setCopied(inc, "RPTCOMPDATE", QDateTime(now.date(), QTime(0, 0)));
      setCopied(inc, "RPTCOMPTIME", QDateTime(hv::db::timeOnlyDate(), QTime(now.time().hour(), now.time().minute(),
                                                                           now.time().second())));
    }
    try {
      undo.unlessStored([&] {
        // The report, its approval and the audit row are stored together; a throw inside rolls
        // them back and TApprovalUndo restores the columns.
        PostInTransaction(dm_.dbJail, dm_.tblIncide, [&] {
          // Read again with the report's lock held, in the approval's own
          // transaction: a narrative unfinished while the question was
          // asked refuses the approval.
          if (StoredUnfinishedNarrative()) throw TUnfinishedNarrative();
          dm_.WriteJailIncidentTransLogIn(
              dm_.dbJail, dm_.xsIncidentNo, QString(), QString(), QStringLiteral("Approve Incident Report"),
              QStringLiteral("KRINCIDE"), etApprove);
        });
      });
    } catch (const TUnfinishedNarrative &) {
      UpdateStatusLabel();
      refuseUnfinished();
      return false;
    }
    SetEditing(false);
    pnlGeneral->setEnabled(true);
    UpdateStatusLabel();
    // Set so the close that follows does not run SaveBeforeClose again.
    closing_ = true;
    // A successful approval always closes the window.
    done(hv::ui::mrOk);
    return true;
  }
  // Unapproving needs neither the narratives finished nor a past range; it only checks the report
  // as shown.
  const TApprovalUndo undo(inc);
  if (!editAsShown()) return false;
  setCopied(inc, "COMPLETED", false);
  // An unapproved report names no approver, whoever unapproves it: a later
  // approval by an officer without an employee record must not show the
  // earlier approver. The completion date stays as entered.
  for (const char *column : kApprovedBy) setCopied(inc, column, QString());
  undo.unlessStored([&] {
    PostInTransaction(dm_.dbJail, dm_.tblIncide, [&] {
      dm_.WriteJailIncidentTransLogIn(
          dm_.dbJail, dm_.xsIncidentNo, QString(), QString(), QStringLiteral("Unapprove Incident Report"),
          QStringLiteral("KRINCIDE"), etUnapprove);
      // The caller's own change, when given, is stored in the same transaction as the unapproval
      // and its audit row.
      if (withIt) withIt();
    });
  });
  UpdateStatusLabel();
  hv::ui::Action::updateAll();
  return true;
}

// ---- Persons -----------------------------------------------------------------------------------------------

void TfrmKRIncident::actAddPersonInvolvedExecute() {
  DataSet &inc = dm_.tblIncide;
  // A pending report edit is posted first, under its own stored-approval check; refused, no person
  // is added.
  if (inc.state() == DataSetState::Edit || inc.state() == DataSetState::Insert) {
    if (!UnlessApproved([&] { inc.post(); })) return;
  }
  // A second check, since the report is back in Browse and is locked again for the dialog.
  UnlessApproved([&] {
    QString key;
    AddIncidentPerson(dm_, key, this);
    SetCaption();
    // A cancelled dialog added nobody: its own cancel row says so. The
    // dialog stored an added person together with its audit row.
    if (key.isEmpty()) return;
    RefreshAndRelocate(&dm_.qryIncPer);
    // The new person is selected when it is listed again; otherwise the first person is.
    if (!dm_.qryIncPer.locate(QStringLiteral("UNIQUEKEY"), key)) dm_.qryIncPer.first();
    dbgrdPersonsInvolved->setFocus();
  });
}

void TfrmKRIncident::actDeletePersonInvolvedExecute() {
  UnlessApproved([this] { DeletePersonInvolved(); });
}

void TfrmKRIncident::DeletePersonInvolved() {
  TNvMSQuery &p = dm_.qryIncPer;
  QString key;
  try {
    // Nothing is deleted when the list is empty or the row belongs to another incident number.
    if (p.isEmpty() || text(p, "INCIDENTNO").trimmed() != dm_.xsIncidentNo.trimmed()) {
      hv::ui::warningBox(QStringLiteral("There are no records to delete."));
      return;
    }
    // A person another workstation has deleted is told as such, never as a
    // change of this officer's that was not saved.
    key = text(p, "UNIQUEKEY");
    if (!StillStoredBeforeEditor(p, key, kIncPersonGone)) return;
    const QString person = text(p, "PERECSOID"), booking = text(p, "LINKTOKR"), eventKey = text(p, "EVNT_UNIQUEKEY");
    // The primary person is the one whose MNI number matches the report's ECSOID, compared
    // trimmed.
    const bool primary = person.trimmed() == text(dm_.tblIncide, "ECSOID").trimmed();
    auto audit = [&] {
      dm_.WriteJailIncidentTransLogIn(
          dm_.dbJail, dm_.xsIncidentNo, person, booking, QStringLiteral("Delete Persons Involved"),
          QStringLiteral("IncPer"), etDelete);
    };
    if (!primary) {
      // Deleting any other person needs full access.
      if (dm_.xsAccessLevel != QLatin1String("FA")) {
        hv::ui::informationBox(QStringLiteral("You have no rights to delete incident persons."));
        return;
      }
      if (!confirm(QStringLiteral("Delete person: [") + personName(p) + QStringLiteral("]  from Incident#: [") +
                   dm_.xsIncidentNo + QStringLiteral("] ?")))
        return;
      // The event flag, the delete and the audit row go in one transaction.
      InJailTransaction(dm_, [&] {
        // The event's person is no longer in the incident.
        if (!eventKey.isEmpty())
          dm_.dbJail.execute(QStringLiteral("UPDATE KREVNPER SET INCDNT_GENERATED = 0 WHERE PERECSOID = :PERECSOID AND "
                                            "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                             {{QStringLiteral("PERECSOID"), person}, {QStringLiteral("EVNT_UNIQUEKEY"), eventKey}});
        p.deleteRecord();
        audit();
      });
    } else {
      // The primary person needs the separate delete-primary right, and may not be deleted while
      // the incident is linked to an event.
      if (dm_.xsDelPrimaryInmAccess != QLatin1String("FA")) {
        hv::ui::informationBox(QStringLiteral("You have no rights to delete incident primary person."));
        return;
      }
      if (!text(p, "LINKTOEVN").trimmed().isEmpty()) {
        hv::ui::warningBox(
            QStringLiteral("This incident is linked to an event in Karrow. Primary person cannot be deleted."));
        return;
      }
      if (!confirm(QStringLiteral("Delete Primary person: [") + personName(p) + QStringLiteral("]  from Incident#: [") +
                   dm_.xsIncidentNo + QStringLiteral("] ?")))
        return;
      InJailTransaction(dm_, [&] {
        p.deleteRecord();
        audit();
        // The report's primary-inmate columns and person links are cleared in the same
        // transaction; a refusal from either throws, so the delete and its audit row do not stay.
        if (!dm_.GoUpdatePrimaryInmateOnIncidentReport(QString(), QString(), QString(), QString(), QString(), QString(),
                                                       dm_.xsIncidentNo) ||
            !dm_.GoUpdateIncidentPersonsLink(dm_.xsIncidentNo, QString(), QString()))
          throw TRefusedInTransaction();
      });
    }
    // Both read again: the person list and the report, whose primary-person columns may have
    // changed.
    RefreshAndRelocate(&dm_.qryIncPer);
    RefreshAndRelocate(&dm_.tblIncide);
  } catch (const TRefusedInTransaction &) {
    // A refused delete just shows the persons as stored.
    RefreshAndRelocate(&p);
  } catch (const hv::db::DbError &e) {
    // A delete that failed because another workstation removed the person is told as such by
    // StillListedAfterEditor; any other database error is shown and the list read again.
    if (!key.isEmpty() && !StillListedAfterEditor(p, key, kIncPersonGone, false)) {
      SetCaption();
      return;
    }
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TfrmKRIncident.actDeletePersonInvolved"), hv::ui::MsgKind::Error);
    RefreshAndRelocate(&p);
  }
  SetCaption();
  dbgrdPersonsInvolved->viewport()->update();
}

void TfrmKRIncident::actStatementExecute() {
  try {
    // The person as stored: one another workstation has deleted is told,
    // and no statement of another person opens in its place.
    TNvMSQuery &p = dm_.qryIncPer;
    const QString key = text(p, "UNIQUEKEY");
    if (!StillStoredBeforeEditor(p, key, kIncPersonGone)) return;
    // Filled by the statement window when it told that the person was gone, so the check after it
    // does not tell again.
    bool toldGone = false;
    ViewIncidentPersonStatement(dm_, &toldGone);
    StillListedAfterEditor(p, key, kIncPersonGone, toldGone);
    dbgrdPersonsInvolved->viewport()->update();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QString(), hv::ui::MsgKind::Custom);
  }
}

void TfrmKRIncident::actMNIRecordExecute() {
  const QString number = text(dm_.qryIncPer, "PERECSOID").trimmed();
  // A person without an MNI number has no record to open.
  if (number.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There is not an MNI No. available for the record you want to view."));
    return;
  }
  try {
    LinkMasterNameIndex(number, dm_.xsUserName, QStringLiteral("Incident Report"), false);
  } catch (const ELinkLibraryError &e) {
    // A failure of the linked MNI library is shown as a warning, not as an error box.
    hv::ui::warningBox(QString::fromStdString(e.what()));
  }
}

// ---- Narratives -------------------------------------------------------------------------------------------

void TfrmKRIncident::actAddNarrativeExecute() {
  // The new narrative is appended only after the stored-approval check; refused, no row is added
  // and no editor opens.
  if (!UnlessApproved([&] { AppendNarrative(); })) return;
  // The editor opens on the appended row, which it saves itself.
  RunNarrativeEditor(*this, true);
}

void TfrmKRIncident::AppendNarrative() {
  DataSet &nar = dm_.qryIncNar;
  // Decided before the append: the first narrative of an incident is type "I", every later one
  // "S".
  const bool any = nar.active() && !nar.isEmpty();
  const QDateTime now = QDateTime::currentDateTime();
  nar.append();
  setCopied(nar, "uniquekey", GenerateUniqueKey());
  setCopied(nar, "incidentno", dm_.xsIncidentNo);
  setCopied(nar, "reptakerperno", AccessGetLoginPERNO(dm_.xsUserName));
  setCopied(nar, "reptaker", dm_.xsUserName);
  // Added and edited stamps start equal; the dates are today at midnight and the times come from
  // TimeOnly.
  setCopied(nar, "adddate", QDateTime(now.date(), QTime(0, 0)));
  setCopied(nar, "editdate", QDateTime(now.date(), QTime(0, 0)));
  setCopied(nar, "addtime", TimeOnly(now.time()));
  setCopied(nar, "edittime", TimeOnly(now.time()));
  setCopied(nar, "type", any ? QStringLiteral("S") : QStringLiteral("I"));
  // A new narrative is unfinished until its author marks it finished, so it blocks approval.
  setCopied(nar, "finished", false);
}

void TfrmKRIncident::actViewNarrativeExecute() {
  DataSet &nar = dm_.qryIncNar;
  if (!nar.active() || nar.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no narratives to view."));
    return;
  }
  // A narrative another workstation has deleted is told; no other one
  // opens in its place, and no audit row names it.
  const QString key = text(nar, "uniquekey");
  // A narrative found gone is told here and no editor opens.
  if (!StillStoredBeforeEditor(dm_.qryIncNar, key, kNarrativeGone)) return;
  bool toldGone = false;
  // The view audit row is written only once the narrative is known to be stored, just before the
  // editor shows.
  RunNarrativeEditor(*this, false, &toldGone, [&] {
    dm_.WriteJailIncidentTransLog(dm_.xsIncidentNo, key, QString(), QStringLiteral("Edit/View Narrative"),
                                  QStringLiteral("KRINC_NAR"), etView);
  });
  // Told once: toldGone skips the tell when the editor already told it.
  StillListedAfterEditor(dm_.qryIncNar, key, kNarrativeGone, toldGone);
}

void TfrmKRIncident::actDeleteNarrativeExecute() {
  DataSet &nar = dm_.qryIncNar;
  if (!nar.active() || nar.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no narratives to delete."));
    return;
  }
  // Compared trimmed and without case against the signed-in user name; the approve right lets any
  // officer delete.
  if (text(nar, "reptaker").trimmed().compare(dm_.xsUserName.trimmed(), Qt::CaseInsensitive) != 0 &&
      xsApproveReport != QLatin1String("FA")) {
    hv::ui::informationBox(QStringLiteral(
        "A finished narrative can only be deleted by its original author or by a user with supervisor rights."));
    return;
  }
  if (Approved()) {
    // A no keeps the report approved and the narrative.
    if (!confirm(kReapprove)) return;
    MarkIncidentApproved(false);
    // Still approved means the unapproval was refused or failed; nothing is deleted.
    if (Approved()) return;
  }
  // Read as unapproved here, the report may have been approved on another
  // workstation since: that one keeps its narratives.
  UnlessApproved([this] { DeleteNarrative(); });
}

void TfrmKRIncident::DeleteNarrative() {
  DataSet &nar = dm_.qryIncNar;
  // Two confirmations are asked; either no keeps the narrative.
  if (!confirm(QStringLiteral("Delete Selected Narrative record?"))) return;
  if (hv::ui::messageDlg(QStringLiteral("Are you Sure?"), hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  try {
    // The delete is posted at once, outside the report's own edit.
    nar.deleteRecord();
  } catch (const std::exception &e) {
    // The narrative stays, and so does what depends on it.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.actDeleteNarrative"), hv::ui::MsgKind::Error);
    RefreshAndRelocate(&nar);
    return;
  }
  RefreshAndRelocate(&nar);
}

// ---- Charges ------------------------------------------------------------------------------------------------

bool TfrmKRIncident::RunChargeDialog(const QString &caption, const std::function<void()> &withPost) {
  TfrmIncCharge dialog(dm_, this);
  dialog.setWindowTitle(caption);
  // The charges page is disabled while the dialog is open and then follows edit mode again.
  pnlCharges->setEnabled(false);
  const int result = dialog.exec();
  pnlCharges->setEnabled(editing_);
  DataSet &c = dm_.qryIncChrg;
  // A charge held since the report was found deleted cannot be stored (the
  // officer was told): it goes with the dialog.
  if (result != hv::ui::mrOk || hv::db::editHeld(c)) {
    if (c.state() == DataSetState::Edit || c.state() == DataSetState::Insert) c.cancel();
    return false;
  }
  // Only a new charge without a type is dropped; an edited one with its type cleared is still
  // posted.
  if (c.state() == DataSetState::Insert && text(c, "TYPEOFCHARGE").trimmed().isEmpty()) {
    // A new charge without a type is not kept; an existing one keeps the
    // officer's edits.
    c.cancel();
    return false;
  }
  // Remembered to reselect the charge after reading again; several charges of the same type select
  // the first.
  const QString type = text(c, "TYPEOFCHARGE");
  if (c.state() == DataSetState::Edit || c.state() == DataSetState::Insert) {
    // With an audit action, the charge and its audit row are posted in one transaction; without
    // one, the charge alone is posted.
    if (withPost)
      PostInTransaction(dm_.dbJail, dm_.qryIncChrg, withPost);
    else
      c.post();
  }
  RefreshAndRelocate(&c);
  c.locate(QStringLiteral("TYPEOFCHARGE"), type);
  return true;
}

void TfrmKRIncident::actAddChargeExecute() {
  UnlessApproved([this] {
    DataSet &c = dm_.qryIncChrg;
    // The new row is appended and the dialog runs inside UnlessApproved, so the report stays
    // locked for as long as the dialog is open.
    c.append();
    setCopied(c, "UNIQUEKEY", GenerateUniqueKey());
    setCopied(c, "INCIDENTNO", dm_.xsIncidentNo);
    // The charge and its audit row are stored together, once the officer
    // keeps it.
    RunChargeDialog(QStringLiteral("ADD A NEW CHARGE"), [this] {
      dm_.WriteJailIncidentTransLogIn(
          dm_.dbJail, dm_.xsIncidentNo, QString(), QString(), QStringLiteral("Add Inst. Charge"),
          QStringLiteral("IncChrg"), etAdd);
    });
  });
}

void TfrmKRIncident::actEditChargeExecute() {
  DataSet &c = dm_.qryIncChrg;
  if (!c.active() || c.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("There are no records available to view."));
    return;
  }
  UnlessApproved([this] {
    // The view audit row is written before the dialog opens, so it stands whether or not the
    // charge is then changed.
    dm_.WriteJailIncidentTransLog(dm_.xsIncidentNo, QString(), QString(), QStringLiteral("View Inst. Charge"),
                                  QStringLiteral("IncChrg"), etView);
    // No audit action: an edited charge is posted alone.
    RunChargeDialog(QStringLiteral("EDIT A EXISTING CHARGE"));
  });
}

void TfrmKRIncident::actDeleteChargeExecute() {
  DataSet &c = dm_.qryIncChrg;
  if (!c.active() || c.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("There are no records available to delete."));
    return;
  }
  UnlessApproved([&] {
    // A no deletes nothing and writes no audit row.
    if (!confirm(QStringLiteral("You are about to DELETE the charge: ") + text(c, "SHORTDESCRIPTION") +
                 QStringLiteral(".  Are you sure?")))
      return;
    // The charge and its audit row go together, or neither does.
    try {
      InJailTransaction(dm_, [&] {
        c.deleteRecord();
        dm_.WriteJailIncidentTransLogIn(
            dm_.dbJail, dm_.xsIncidentNo, QString(), QString(), QStringLiteral("Delete Inst. Charge"),
            QStringLiteral("IncChrg"), etDelete);
      });
    } catch (...) {
      try {
        // The charges are read again to show what is stored; a failure of that read is swallowed
        // so the delete's own error is the one rethrown.
        RefreshAndRelocate(&c);
      } catch (...) {
      }
      throw;
    }
  });
}

// ---- Entry ----------------------------------------------------------------------------------------------------

void ShowIncidentReport(TdtmKRIncident &dm) {
  try {
    // Viewing only is honoured only when the report is opened from outside; otherwise the flag is
    // cleared first.
    if (!dm.xbFromOutside) dm.xbViewOnly = false;
    // Shown modally; exec returns when the window closes.
    TfrmKRIncident form(dm, QApplication::activeWindow());
    form.exec();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncident.ViewIncidentReport"));
  }
  // Both flags are cleared after every run, a failed one included, so the next report starts
  // without them.
  dm.xbFromOutside = false;
  dm.xbViewOnly = false;
}

// Registers ShowIncidentReport with the incident module as the way a report is shown.
void InstallIncidentReportForm() { TdtmKRIncident::RegisterIncidentForm(&ShowIncidentReport); }
