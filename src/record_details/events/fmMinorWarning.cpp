/*
 * Prints a minor infraction warning in two layouts and edits the warning row in dtmKarrow's
 * qryKRTickets. The filled layout reads the ticket row and the two signature pipelines, and the
 * blank layout reads the facility codes each time it prints. The editor opens its signature data
 * sets and builds both layouts in its constructor, then routes every action through UpdateActions.
 * An edit is taken under the row's lock, and SaveWarning posts it in a transaction that also
 * writes the audit rows. Closing the window asks about unsaved changes, and reject sends Esc
 * through the same path; ViewTickets runs the editor modally and hands `toldGone` back.
 */
#include "record_details/events/fmMinorWarning.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/shownrecordgone.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/restsonstored.h"
#include "foundation/spelling/spellcheck.h"
#include "foundation/text/textroutines.h"
#include "platform/db/heldedit.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "platform/report/sharedbands.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/events/eventsinternal.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/dmSignatures.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::report;
using namespace events_detail;

namespace {

// The table name written into each audit row this editor logs.
const QString kTable = QStringLiteral("KRTICKET");
// Key handed to SignatureStepApplies and to the signature step when the filled warning is printed.
const QString kReportKey = QStringLiteral("14");
// The size the window is built at; showEvent only ever widens it.
const QSize kDesignedSize(640, 440);
// Letter is 215.9 wide; less the two 6.35 margins from pageSetup that leaves 215.9 - 12.7 = 203.2,
// the width every full-width item here spans.
constexpr double kWidth = 203.2;  // Letter less the margins

// Printed above the two signature lines on both the filled and the blank form.
const char kWarningParagraph[] =
    "I understand that three or more minor infraction warnings will result in a Disciplinary Report for violation of "
    "Rule 6-3 (Repeatedly and knowingly violating institution rules and regulations). Failure to sign this warning "
    "will result in a Disciplinary Report.";

// Registers a text handler under this form's name, so "AGENCYNAME3GetText" is registered as
// "TfrmMinorWarning.AGENCYNAME3GetText".
TextHandler rule(const char *name, TextHandler body) {
  return hv::bookingreports::Rule(QStringLiteral("TfrmMinorWarning.") + QLatin1String(name), std::move(body));
}

// Both layouts print on letter paper with equal margins on all four sides.
void pageSetup(Report &r, const QString &title) {
  r.setDocumentTitle(title);
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
}

// The heading both forms share: the logos, the agency's name and the title.
void heading(Report &r) {
  Band &t = r.title();
  t.setHeight(30);
  agencyHeading(t, kWidth, hv::inmatedetails::AgencyLogo(),
                rule("AGENCYNAME3GetText", [](const TextEvent &, QString &s) { s = hv::inmatedetails::AgencyName(); }));
  centredText(t, QStringLiteral("MINOR INFRACTION WARNING"), kWidth, 14, 7, 14).named(QStringLiteral("lblTitle"));
}

// The paragraph and the two signature lines at `top` of `band`.
double closing(Band &band, double top, Pipeline *inmate, Pipeline *officer) {
  // The paragraph spans the full width, 10 high; the signature blocks start 16 below its top,
  // which leaves a 6 gap under it.
  band.memo(QLatin1String(kWarningParagraph)).named(QStringLiteral("lblWarning")).at(0, top, kWidth, 10).size(10);
  return signatureBlocks(band, top + 16, kWidth,
                         {{QStringLiteral("INMATE'S SIGNATURE"), inmate, QStringLiteral("sigInmate")},
                          {QStringLiteral("ISSUING OFFICER'S SIGNATURE AND I.D. #"), officer,
                           QStringLiteral("sigOfficer")}});
}

}  // namespace

// Prints one detail band for each record `tickets` yields; the editor limits that pipeline to the
// current record, so it prints just the warning on screen.
void BuildMinorInfractionLayout(Report &r, Pipeline *tickets, Pipeline *inmateSignatures, Pipeline *officerSignatures) {
  r.setName(QStringLiteral("rptMinorInfraction"));
  pageSetup(r, QStringLiteral("Minor Infraction Warning"));
  r.setPipeline(tickets);
  heading(r);
  Band &d = r.detail();
  d.setHeight(150);
  // Places a caption and returns the x where its value starts; for example, "DATE:" at left 90
  // gives the x at which the DATE field is drawn.
  auto row = [&d](const QString &caption, double top, double left = 0) {
    return captionAt(d, caption, left, top, 5);
  };
  double x = row(QStringLiteral("INSTITUTION:"), 2);
  d.dbText(QStringLiteral("FACILITY"), tickets).at(x, 2, 120, 5);
  d.label(QStringLiteral("INMATE'S NAME   (LAST,   FIRST  MIDDLE)")).bold().at(0, 10, 100, 5);
  // The name is put together at print time from FNAME, MNAME and LNAME of the record being
  // printed.
  d.label(QString()).named(QStringLiteral("ppVariable15")).at(0, 16, 120, 5)
      .onGetText(rule("ppVariable15GetText", [tickets](const TextEvent &, QString &s) {
        auto v = [tickets](const char *f) { return tickets->value(QLatin1String(f)).toString(); };
        s = FormatPersonName(v("FNAME"), v("MNAME"), v("LNAME"), QString());
      }));
  x = row(QStringLiteral("HOUSING ASSIGNMENT:"), 16, 125);
  d.dbText(QStringLiteral("CELLNO"), tickets).at(x, 16, kWidth - x, 5);
  x = row(QStringLiteral("VIOLATION NUMBER:"), 26);
  d.dbText(QStringLiteral("TICKETNO"), tickets).at(x, 26, 40, 5);
  x = row(QStringLiteral("DATE:"), 26, 90);
  d.dbText(QStringLiteral("DATE"), tickets).format(QStringLiteral("ddddd")).at(x, 26, 30, 5);
  x = row(QStringLiteral("TIME:"), 26, 150);
  d.dbText(QStringLiteral("TIME"), tickets).format(QStringLiteral("t")).at(x, 26, 30, 5);
  x = row(QStringLiteral("LOCATION OF VIOLATION:"), 34);
  d.dbText(QStringLiteral("LOCATION"), tickets).at(x, 34, kWidth - x, 5);
  row(QStringLiteral("REMARKS:"), 42);
  // The remarks memo starts at 48, and the paragraph and signatures follow at 60.
  d.dbMemo(QStringLiteral("COMMENTS"), tickets).named(QStringLiteral("dbmComments")).at(0, 48, kWidth, 5);
  closing(d, 60, inmateSignatures, officerSignatures);
  // The footer's user name is empty when the data module is not there.
  printedOnFooter(r, rule("varUserNameGetText", [](const TextEvent &, QString &s) {
                    s = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
                  }));
}

// Has no pipeline: every value is written by hand on lines, and the facility boxes are filled only
// when it prints.
void BuildMinorInfractionBlankLayout(Report &r) {
  r.setName(QStringLiteral("rptMinInfraForm"));
  pageSetup(r, QStringLiteral("Minor Infraction Warning"));
  heading(r);
  Band &d = r.detail();
  d.setHeight(170);
  d.label(QStringLiteral("PRINT ALL INFORMATION")).named(QStringLiteral("lblPrintAll")).bold().at(0, 0, kWidth, 5)
      .align(Qt::AlignHCenter);
  // Draws the caption, then a rule 4.5 below `top` from the caption's end to `right`; for example,
  // "DATE:" runs from its caption's end to 145, just short of "TIME:" at 150.
  auto line = [&d](const QString &caption, double top, double left, double right) {
    const double x = captionAt(d, caption, left, top, 5);
    d.hLine(x, top + 4.5, right - x);
  };
  line(QStringLiteral("INSTITUTION:"), 8, 0, 110);
  // Three boxes labelled with the facility codes, ticked by hand.
  for (int i = 0; i < 3; ++i) {
    // The boxes sit at 118, 146 and 174, each 4 square with a 22-wide label 5 to its right; the
    // last label ends at 174 + 5 + 22 = 201, inside 203.2.
    const double left = 118 + i * 28;
    d.shape(ShapeKind::Rectangle).named(QStringLiteral("shpFacility%1").arg(i + 1)).at(left, 8, 4, 4);
    d.label(QString()).named(QStringLiteral("lblFacility%1").arg(i + 1)).at(left + 5, 8, 22, 5);
  }
  d.label(QStringLiteral("INMATE'S NAME   (LAST,   FIRST  MIDDLE)")).bold().at(0, 18, 100, 5);
  d.hLine(0, 28, 120);
  line(QStringLiteral("HOUSING ASSIGNMENT:"), 24, 125, kWidth);
  line(QStringLiteral("VIOLATION NUMBER:"), 36, 0, 85);
  line(QStringLiteral("DATE:"), 36, 90, 145);
  line(QStringLiteral("TIME:"), 36, 150, kWidth);
  line(QStringLiteral("LOCATION OF VIOLATION:"), 46, 0, kWidth);
  captionAt(d, QStringLiteral("REMARKS:"), 0, 56, 5);
  for (int i = 0; i < 6; ++i) d.hLine(0, 66 + i * 8, kWidth);
  closing(d, 118, nullptr, nullptr);
  // Runs at each print, so the boxes follow the configuration as it stands when the form is
  // printed.
  r.beforePrint = [](Report &rep) {
    // The facility codes of the jail configuration, the first three.
    QStringList codes;
    if (dtmKarrow) {
      const hv::db::ResultSet rs =
          dtmKarrow->dbJAIL.select(QStringLiteral("Select FACILITYID From CFGFACI Order By FACILITYID"), {});
      // Codes come in FACILITYID order, and only the first three rows that have a column are kept;
      // any further rows are ignored.
      for (const auto &row : rs.rows)
        if (codes.size() < 3 && !row.isEmpty()) codes << row.front().toString().trimmed();
    }
    // A box and its label show only when a code exists for them, so with two codes the third pair
    // is hidden, and without the data module all three are.
    for (int i = 0; i < 3; ++i) {
      const bool used = i < codes.size();
      // Only an item that is a Label gets the code; an item not found is skipped.
      if (auto *label = dynamic_cast<Label *>(rep.findItem(QStringLiteral("lblFacility%1").arg(i + 1)))) {
        label->setCaption(used ? codes[i] : QString());
        label->setVisible(used);
      }
      if (Item *box = rep.findItem(QStringLiteral("shpFacility%1").arg(i + 1))) box->setVisible(used);
    }
  };
}

// ---- The editor ----------------------------------------------------------------------------

struct TfrmMinorWarning::Reports {
  // Set to qryKRTickets in the constructor and limited to its current record.
  DataSetPipeline ppTickets{QStringLiteral("ppTickets")};
  Report filled, blank;
};

// One step shared by every editor, which calls CreateRBSignatureReport by default; it is returned
// as a non-const reference, so a caller can replace what the print path runs.
TfrmMinorWarning::TSignatureStep &TfrmMinorWarning::SignatureStep() {
  static TSignatureStep step = [](const QString &caption, const QString &reportKey, Report *report) {
    CreateRBSignatureReport(caption, reportKey, report);
  };
  return step;
}

Report &TfrmMinorWarning::rptMinorInfraction() { return reports_->filled; }
Report &TfrmMinorWarning::rptMinInfraForm() { return reports_->blank; }

// Requires dtmKarrow. A row already in insert is a new warning, and the event key it will be filed
// under is taken from qryEvent now, before anything else can move that query.
TfrmMinorWarning::TfrmMinorWarning(QWidget *parent) : TOrnThemeForm(parent), reports_(std::make_unique<Reports>()) {
  setObjectName(QStringLiteral("frmMinorWarning"));
  setMouseTracking(true);
  TdtmKarrow &dm = *dtmKarrow;
  DataSet *row = &dm.qryKRTickets;
  if (row->state() == DataSetState::Insert) filedUnder_ = FieldText(dm.qryEvent, "UNIQUEKEY");

  // Both data sets are registered with Signatures before they are opened, and the filled layout
  // reads them as its two signature pipelines.
  dsInmateSig = new TSignatureDataSet(QStringLiteral("dsInmateSig"), 1, -1, this);
  dsOfficerSig = new TSignatureDataSet(QStringLiteral("dsOfficerSig"), 2, -1, this);
  Signatures().AddSignatureDataSets({dsInmateSig, dsOfficerSig});
  dsInmateSig->Open();
  dsOfficerSig->Open();
  reports_->ppTickets.setDataSet(row);
  reports_->ppTickets.setRange(Range::CurrentRecord);
  BuildMinorInfractionLayout(reports_->filled, &reports_->ppTickets, dsInmateSig, dsOfficerSig);
  BuildMinorInfractionBlankLayout(reports_->blank);

  // Each action re-runs UpdateActions when it updates, so its enabled state follows the row and
  // the officer's rights.
  auto action = [this](const QString &caption, const char *name, std::function<void()> execute) {
    auto *a = new hv::ui::Action(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setOnExecute(std::move(execute));
    a->setOnUpdate([this] { UpdateActions(); });
    return a;
  };
  actEdit = action(QStringLiteral("&Edit"), "actEdit", [this] { actEditExecute(); });
  actSaveSoFar = action(QStringLiteral("&Save So Far"), "actSaveSoFar", [this] { actSaveSoFarExecute(); });
  actSaveAndExit = action(QStringLiteral("Save And E&xit"), "actSaveAndExit", [this] { actSaveAndExitExecute(); });
  actClose = action(QStringLiteral("&Close"), "actClose", [this] { actCloseExecute(); });
  actSpellCheck = action(QStringLiteral("Spell Chec&k"), "actSpellCheck", [this] { actSpellCheckExecute(); });

  auto *v = new QVBoxLayout(this);
  mmMain = new QMenuBar(this);
  QMenu *print = mmMain->addMenu(QStringLiteral("&Print"));
  Report1 = print->addAction(QStringLiteral("Report"));
  Report1->setObjectName(QStringLiteral("Report1"));
  BlankForm1 = print->addAction(QStringLiteral("Blank Form"));
  BlankForm1->setObjectName(QStringLiteral("BlankForm1"));
  connect(Report1, &QAction::triggered, this, [this] { Report1Click(); });
  connect(BlankForm1, &QAction::triggered, this, [this] { BlankForm1Click(); });
  v->setMenuBar(mmMain);

  auto *body = new QHBoxLayout;
  v->addLayout(body, 1);
  auto *left = new QVBoxLayout;
  body->addLayout(left, 1);
  pnlWarning = new QGroupBox(this);
  pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
  auto *g = new QGridLayout(pnlWarning);
  // With `fixed` set the editor stays read-only even while the row is in edit.
  auto edit = [&](QWidget *parentWidget, const char *field, bool fixed) {
    auto *e = new hv::ui::DBEdit(parentWidget);
    e->setObjectName(QStringLiteral("dbe") + QLatin1String(field));
    e->setDataSet(row);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(fixed);
    return e;
  };
  g->addWidget(new QLabel(QStringLiteral("Violation Number:"), pnlWarning), 0, 0);
  dbeTicketNo = edit(pnlWarning, "TICKETNO", true);
  g->addWidget(dbeTicketNo, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Date:"), pnlWarning), 1, 0);
  dtpDate = new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date, pnlWarning);
  dtpDate->setObjectName(QStringLiteral("dtpDate"));
  dtpDate->setDataSet(row);
  dtpDate->setDataField(QStringLiteral("DATE"));
  g->addWidget(dtpDate, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Time:"), pnlWarning), 2, 0);
  dtpTime = new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Time, pnlWarning);
  dtpTime->setObjectName(QStringLiteral("dtpTime"));
  dtpTime->setDataSet(row);
  dtpTime->setDataField(QStringLiteral("TIME"));
  g->addWidget(dtpTime, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Location of Violation:"), pnlWarning), 3, 0);
  dbeLocation = edit(pnlWarning, "LOCATION", false);
  // Location accepts at most 25 characters.
  dbeLocation->setMaxLength(25);
  g->addWidget(dbeLocation, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("Remarks:"), pnlWarning), 4, 0, 1, 2);
  dbmRemarks = new hv::ui::DBMemo(pnlWarning);
  dbmRemarks->setObjectName(QStringLiteral("dbmRemarks"));
  dbmRemarks->setDataSet(row);
  dbmRemarks->setDataField(QStringLiteral("COMMENTS"));
  dbmRemarks->setClearSelectionOnChange(true);
  g->addWidget(dbmRemarks, 5, 0, 1, 2);
  g->setRowStretch(5, 1);
  left->addWidget(pnlWarning, 1);

  auto *record = new QGroupBox(this);
  record->setObjectName(QStringLiteral("pnlRecord"));
  auto *rg = new QGridLayout(record);
  // The booking details copied onto the ticket row are shown here, each read-only.
  const char *fields[5][2] = {{"Institution", "FACILITY"},
                              {"Last Name", "LNAME"},
                              {"First Name", "FNAME"},
                              {"Middle Name", "MNAME"},
                              {"Housing Assignment", "CELLNO"}};
  for (int i = 0; i < 5; ++i) {
    rg->addWidget(new QLabel(QLatin1String(fields[i][0]), record), i, 0);
    rg->addWidget(edit(record, fields[i][1], true), i, 1);
  }
  left->addWidget(record);

  auto *side = new QVBoxLayout;
  body->addLayout(side);
  auto button = [&](hv::ui::Action *a, const char *name) {
    auto *b = new hv::ui::ActionButton(a, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    side->addWidget(b);
    return b;
  };
  btnEdit = button(actEdit, "btnEdit");
  btnSaveSoFar = button(actSaveSoFar, "btnSaveSoFar");
  btnClose = button(actClose, "btnClose");
  btnSaveAndExit = button(actSaveAndExit, "btnSaveAndExit");
  btnSpellCheck = button(actSpellCheck, "btnSpellCheck");
  side->addStretch(1);
  setCancelButton(btnClose);

  // The window opens locked: the panel and the edit and save actions stay off until showEvent or
  // UpdateActions allow them.
  pnlWarning->setEnabled(false);
  for (hv::ui::Action *a : {actEdit, actSaveSoFar, actSaveAndExit}) a->setEnabled(false);
  hv::ui::resizeWithinScreen(this, kDesignedSize);
  // The booking found released or deleted elsewhere: the warning is only
  // shown from then on (an edit keeps the officer's values, unsaved).
  viewOnly_.followBooking({row}, [this] {
    pnlWarning->setEnabled(false);
    UpdateActions();
  });
  // So is a warning a save finds deleted by another workstation, once the
  // save told it: the list then reads itself again without telling it twice.
  rowGone_ = std::make_unique<TRowGoneHold>(dtmKarrow->qryKRTickets, viewOnly_, [this] {
    toldGone = true;
    pnlWarning->setEnabled(false);
    UpdateActions();
  });
}

// Detaches the live spell check when its control is one of this window's widgets, so it is not
// left on a widget destroyed with the form.
TfrmMinorWarning::~TfrmMinorWarning() {
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() && dtmSpellCheck->AddictAutoLiveSpell()->control() &&
      isAncestorOf(dtmSpellCheck->AddictAutoLiveSpell()->control()))
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

// Handlers set the wait cursor before work that can fail, so it is put back first; the message
// names the handler in which the error was raised.
void TfrmMinorWarning::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmMinorWarning.") +
                     QLatin1String(handler));
}

// True only while the ticket query is open and has a change pending, that is, while the row is in
// edit or insert.
bool TfrmMinorWarning::Editing() const {
  const DataSet &q = dtmKarrow->qryKRTickets;
  return q.active() && hv::db::changePending(q);
}

// Needs the ticket editing right and no view-only hold, either on the booking or on a row found
// deleted.
bool TfrmMinorWarning::MayEdit() const { return TicketEditingRight() && !viewOnly_.holding(); }

// True when EditUnderLock put the row into edit. Otherwise the panel is disabled, and `gone` tells
// whether the row was deleted elsewhere.
bool TfrmMinorWarning::EditWarning(const char *handler) {
  bool gone = false;
  if (EditUnderLock(dtmKarrow->qryKRTickets, QLatin1String(kTicketGone), viewOnly_,
                    [&](const std::exception &e) { warn(e, handler); }, &gone))
    return true;
  pnlWarning->setEnabled(false);
  UpdateActions();
  // A warning deleted elsewhere is not shown: once told, the window
  // closes, and the list reads itself again.
  toldGone = toldGone || gone;
  // Queued, so the window closes after the current handler returns rather than in the middle of
  // it.
  if (gone) QMetaObject::invokeMethod(this, [this] { actCloseExecute(); }, Qt::QueuedConnection);
  return false;
}

// Runs from every action's update, on each mouse move and after each state change. Edit needs a
// row, so it is off on an empty query, and Close reads Cancel while an edit is open.
void TfrmMinorWarning::UpdateActions() {
  const bool right = MayEdit();
  const bool editing = Editing();
  actEdit->setEnabled(!editing && right && !dtmKarrow->qryKRTickets.isEmpty());
  actSaveSoFar->setEnabled(editing && right);
  actSaveAndExit->setEnabled(editing && right);
  actClose->setText(editing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
  actSpellCheck->setEnabled(editing && right);
}

void TfrmMinorWarning::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  try {
    TdtmKarrow &dm = *dtmKarrow;
    // The spell checker is set up on the remarks memo only for an officer who may edit tickets.
    if (dtmSpellCheck && TicketEditingRight()) dtmSpellCheck->InitializeSpellChecker(dm.xsKRUserName, dbmRemarks);
    // A new warning is ready for its details at once.
    if (dm.qryKRTickets.state() == DataSetState::Insert && TicketEditingRight()) pnlWarning->setEnabled(true);
    setWindowTitle(QStringLiteral("Minor Infraction Warning For Inmate: [") + dm.xsInmateFullName +
                   QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
    // The caption names the inmate and the booking: the window is wide
    // enough for the title bar to show it whole (its font is taken as a
    // quarter larger than the window's, bold, beside the frame's buttons).
    QFont title = font();
    title.setBold(true);
    // For a title 600 wide: 600 * 5 / 4 + 120 = 870, so the window widens to 870; a title 400 wide
    // gives 620, and the window stays at 640.
    const int captionWidth = QFontMetrics(title).horizontalAdvance(windowTitle()) * 5 / 4 + 120;
    hv::ui::resizeWithinScreen(this, QSize(qMax(kDesignedSize.width(), captionWidth), kDesignedSize.height()));
    UpdateActions();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &ex) {
    warn(ex, "FormShow");
  }
}

void TfrmMinorWarning::hideEvent(QHideEvent *e) {
  // However the editor was left, an edit in which nothing was changed lets
  // the warning's lock go; a window minimized by the officer (a hide the
  // window system sends) keeps it.
  if (!e->spontaneous()) {
    try {
      ReleaseUntouchedEdit(dtmKarrow->qryKRTickets);
    } catch (const std::exception &ex) {
      warn(ex, "FormClose");
    }
  }
  TOrnThemeForm::hideEvent(e);
}

// Mouse tracking is on from the constructor, so moving over the window keeps the actions current.
void TfrmMinorWarning::mouseMoveEvent(QMouseEvent *e) {
  UpdateActions();
  TOrnThemeForm::mouseMoveEvent(e);
}

// Throws when the post fails, and each caller catches and reports it. A stored row gets one update
// audit row; a new row gets an add row, holding ECSOID, and then the update row, both written in
// the transaction of the post.
void TfrmMinorWarning::SaveWarning(const QString &note) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &q = dm.qryKRTickets;
  // An edit in which nothing was changed stores nothing and writes no row.
  if (!HasChanges(q) || !MayEdit()) return;
  const QString book = BookingText("BOOKNO"), person = BookingText("ECSOID");
  auto audit = [&] {
    dm.WriteKarrowTransLogIn(dm.dbJAIL, book, FieldText(q, "TICKETNO"), FieldText(q, "EVENTNO"), note, kTable,
                             etUpdate);
  };
  if (q.state() == DataSetState::Insert) {
    // A failed save leaves the new warning on screen as the officer left it.
    // It is filed under its event as stored: an event deleted elsewhere
    // meanwhile takes no warning, and the window then only shows what was
    // typed (no save offered; its way out drops it without a question).
    try {
      // The lock on the parent event row is held for the whole post, and RequireEventStored checks
      // inside it that the event is still stored.
      const TParentRecordLock eventLock(dm.dbJAIL, QStringLiteral("KREVENT"), filedUnder_);
      PostInTransaction(
          dm.dbJAIL, dm.qryKRTickets,
          [&] {
            RequireEventStored(filedUnder_);
            PostWithRecordNumber(q, TRecordNumberKind::Ticket);
          },
          [&] {
            dm.WriteKarrowTransLogIn(dm.dbJAIL, book, person, FieldText(q, "TICKETNO"),
                                     QStringLiteral("Add Ticket Record"), kTable, etAdd);
            audit();
          });
    } catch (const RecordGoneError &) {
      viewOnly_.holdDeleted({&q}, [this] {
        pnlWarning->setEnabled(false);
        UpdateActions();
      });
      throw;
    }
  } else {
    // An existing row only needs its update audit row beside the post.
    PostInTransaction(dm.dbJAIL, dm.qryKRTickets, audit);
  }
}

// The Edit audit row is written only after the lock is gained; a refused edit returns without one.
void TfrmMinorWarning::actEditExecute() {
  if (!MayEdit()) return;
  try {
    TdtmKarrow &dm = *dtmKarrow;
    if (!EditWarning("actEditExecute")) return;
    pnlWarning->setEnabled(true);
    dtpDate->setFocus();
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), FieldText(dm.qryKRTickets, "TICKETNO"),
                           FieldText(dm.qryKRTickets, "EVENTNO"), QStringLiteral("Edit (Minor Infraction Warning)"),
                           kTable, etUpdate);
  } catch (const std::exception &e) {
    warn(e, "actEditExecute");
  }
}

// A failed save keeps the edit open as it was. A successful one ends the edit, so it is taken
// again unless the panel was disabled meanwhile (view-only).
void TfrmMinorWarning::actSaveSoFarExecute() {
  try {
    SaveWarning(QStringLiteral("Save So Far (Minor Infraction Warning)"));
  } catch (const std::exception &e) {
    warn(e, "actSaveSoFarExecute");
    UpdateActions();
    return;
  }
  // The officer goes on with the warning as stored, still holding it.
  if (pnlWarning->isEnabled()) EditWarning("actSaveSoFarExecute");
  UpdateActions();
}

// A failed save leaves the window open; only a saved warning closes it.
void TfrmMinorWarning::actSaveAndExitExecute() {
  try {
    SaveWarning(QStringLiteral("Save and Exit (Minor Infraction Warning)"));
  } catch (const std::exception &e) {
    warn(e, "actSaveAndExitExecute");
    return;
  }
  closing_ = true;
  // closing_ lets reject pass through when done ends the dialog.
  done(hv::ui::mrAbort);
}

// A Yes from an officer without the right falls through to Cancel, which logs and drops the
// changes. Any error keeps the window open.
void TfrmMinorWarning::actCloseExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &q = dm.qryKRTickets;
  try {
    // An edit in which nothing was changed only lets the warning go.
    ReleaseUntouchedEdit(q);
    if (HasChanges(q)) {
      const int answer = hv::ui::messageDlg(
          QStringLiteral("Their are unsaved changes on this Infraction. Do you want to \r\nsave them now?"),
          hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo);
      if (answer == hv::ui::mrYes && MayEdit()) {
        SaveWarning(QStringLiteral("Close/Save changes (Minor Infraction Warning)"));
      } else {
        dm.WriteKarrowTransLog(BookingText("BOOKNO"), FieldText(q, "TICKETNO"), FieldText(q, "EVENTNO"),
                               QStringLiteral("Cancel (Minor Infraction Warning)"), kTable, etCancel);
        q.cancel();
      }
    }
  } catch (const std::exception &e) {
    warn(e, "actCloseExecute");
    return;
  }
  closing_ = true;
  done(hv::ui::mrAbort);
}

// Esc and the window's close button come here first; they go through actCloseExecute, which sets
// closing_ before it ends the dialog.
void TfrmMinorWarning::reject() {
  if (closing_) {
    TOrnThemeForm::reject();
    return;
  }
  actCloseExecute();
}

void TfrmMinorWarning::actSpellCheckExecute() {
  try {
    // The message is shown even when the memo is read-only; a read-only memo or a missing engine
    // then does nothing without a word.
    if (FieldText(dtmKarrow->qryKRTickets, "COMMENTS").trimmed().isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
      return;
    }
    if (dbmRemarks->isReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), dbmRemarks, this);
    dialog.exec();
  } catch (const std::exception &e) {
    warn(e, "actSpellCheckExecute");
  }
}

void TfrmMinorWarning::Report1Click() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // On Yes the warning is saved and the edit taken again, just as Save So Far does; on No
    // printing goes on with the changes unsaved.
    if (HasChanges(dm.qryKRTickets)) {
      const int answer = hv::ui::messageDlg(
          QStringLiteral("Changes have been made.  You must save changes or they will \r\nnot appear on the printed "
                         "report.  Save changes now?"),
          hv::ui::MsgKind::Warning, hv::ui::mbYesNo);
      if (answer == hv::ui::mrYes) {
        SaveWarning(QStringLiteral("Save So Far (Minor Infraction Warning)"));
        if (pnlWarning->isEnabled()) EditWarning("Report1Click");
      }
    }
    // A warning another workstation deleted has nothing left to print:
    // told once, nothing printed, and the window closes as it does when an
    // edit finds it gone.
    if (ShownRecordDeletedElsewhere(dm.qryKRTickets)) {
      if (!toldGone) hv::ui::warningBox(QLatin1String(kTicketGone));
      toldGone = true;
      pnlWarning->setEnabled(false);
      QMetaObject::invokeMethod(this, [this] { actCloseExecute(); }, Qt::QueuedConnection);
      UpdateActions();
      return;
    }
    Report &report = rptMinorInfraction();
    // A released booking's warning prints directly.
    if (dm.xsJailDataSourceInUse == &dm.dtsKarrow && SignatureStepApplies(kReportKey)) {
      Signatures().setAttachedToFKey(BookingText("BOOKNO"));
      SignatureStep()(QStringLiteral("Jail Signature Reports"), kReportKey, &report);
    } else {
      hv::ui::setScreenCursor(Qt::WaitCursor);
      report.print(this);
      hv::ui::setScreenCursor(Qt::ArrowCursor);
    }
  } catch (const std::exception &e) {
    warn(e, "Report1Click");
  }
  UpdateActions();
}

// The blank form needs no row, so it prints whatever state the editor is in.
void TfrmMinorWarning::BlankForm1Click() {
  try {
    hv::ui::setScreenCursor(Qt::WaitCursor);
    rptMinInfraForm().print(this);
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &e) {
    warn(e, "BlankForm1Click");
  }
}

// `toldGone` is copied out after exec returns and before the form is destroyed; the routine's name
// is passed for its error message.
int ViewTickets(bool *toldGone) {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmMinorWarning.ViewTickets"), [toldGone] {
    TfrmMinorWarning form;
    const int result = form.exec();
    if (toldGone) *toldGone = form.toldGone;
    return result;
  });
}
