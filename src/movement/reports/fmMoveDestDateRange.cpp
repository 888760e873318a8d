#include "movement/reports/fmMoveDestDateRange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

QPointer<TfrmMoveDestDateRange> frmMoveDestDateRange;

namespace {

constexpr int kClientWidth = 433;
constexpr int kClientHeight = 258;
constexpr int kPanelHeight = 41;
// Title bar and borders of a dialog, counted in the heights callers give.
constexpr int kFrameHeight = 34;

QLabel *boldLabel(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TfrmMoveDestDateRange::TfrmMoveDestDateRange(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmMoveDestDateRange"));
  setWindowTitle(QStringLiteral("Select Date/Time Range and Destination "));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  setCursor(Qt::PointingHandCursor);
  resize(kClientWidth, kClientHeight);
  frmMoveDestDateRange = this;
  if (dtmJAILCFG) tblCFGMOVE = &dtmJAILCFG->tblCFGMOVE;

  lblFrom = boldLabel(QStringLiteral("From"), this);
  lblFrom->setGeometry(110, 10, 140, 18);
  lblTo = boldLabel(QStringLiteral("To"), this);
  lblTo->setGeometry(270, 10, 140, 18);

  auto *dateCaption = new QLabel(QStringLiteral("Date:"), this);
  dateCaption->setGeometry(20, 34, 85, 22);
  edtFromDate = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, this);
  edtFromDate->setObjectName(QStringLiteral("edtFromDate"));
  edtFromDate->setGeometry(110, 32, 145, 26);
  edtToDate = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, this);
  edtToDate->setObjectName(QStringLiteral("edtToDate"));
  edtToDate->setGeometry(270, 32, 145, 26);
  dateCaption->setBuddy(edtFromDate);

  auto *timeCaption = new QLabel(QStringLiteral("Time:"), this);
  timeCaption->setGeometry(20, 68, 85, 22);
  dtFromTime = new hv::ui::DateTimePicker(hv::ui::PickerKind::Time, this);
  dtFromTime->setObjectName(QStringLiteral("dtFromTime"));
  dtFromTime->setGeometry(110, 66, 145, 26);
  dtToTime = new hv::ui::DateTimePicker(hv::ui::PickerKind::Time, this);
  dtToTime->setObjectName(QStringLiteral("dtToTime"));
  dtToTime->setGeometry(270, 66, 145, 26);
  for (hv::ui::DateTimePicker *t : {dtFromTime, dtToTime}) {
    t->setDisplayFormat(QStringLiteral("t"));
    t->setCalendarButtonVisible(false);
  }
  timeCaption->setBuddy(dtFromTime);

  lblDestination = new QLabel(QStringLiteral("Select or Type Destination"), this);
  lblDestination->setGeometry(20, 112, 300, 18);
  edtDestination = new QLineEdit(this);
  edtDestination->setObjectName(QStringLiteral("edtDestination"));
  edtDestination->setGeometry(20, 132, 362, 26);
  connect(edtDestination, &QLineEdit::textEdited, this, [this](const QString &text) {
    const int pos = edtDestination->cursorPosition();
    edtDestination->setText(text.toUpper());
    edtDestination->setCursorPosition(pos);
  });
  lblDestination->setBuddy(edtDestination);
  btnLookup = new QPushButton(QStringLiteral("..."), this);
  btnLookup->setObjectName(QStringLiteral("btnLookup"));
  btnLookup->setGeometry(387, 132, 28, 26);
  connect(btnLookup, &QPushButton::clicked, this, &TfrmMoveDestDateRange::btnLookupClick);
  chkbxPrintAllMovementsDestinationsThatInclude_X_Word =
      new QCheckBox(QStringLiteral("Use \"LIKE\" search to generate report based on the destination."), this);
  chkbxPrintAllMovementsDestinationsThatInclude_X_Word->setObjectName(
      QStringLiteral("chkbxPrintAllMovementsDestinationsThatInclude_X_Word"));
  chkbxPrintAllMovementsDestinationsThatInclude_X_Word->setGeometry(20, 168, 400, 24);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  btnOk = new QPushButton(QStringLiteral("&Ok"), pnlBottom);
  btnOk->setGeometry(kClientWidth - 200, 8, 90, 27);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlBottom);
  btnCancel->setGeometry(kClientWidth - 100, 8, 90, 27);
  connect(btnOk, &QPushButton::clicked, this, &TfrmMoveDestDateRange::btnOkClick);
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  setDefaultButton(btnOk);
  setCancelButton(btnCancel);

  setTabOrder(edtFromDate, edtToDate);
  setTabOrder(edtToDate, dtFromTime);
  setTabOrder(dtFromTime, dtToTime);
  setTabOrder(dtToTime, edtDestination);
  setTabOrder(edtDestination, btnLookup);
  setTabOrder(btnLookup, chkbxPrintAllMovementsDestinationsThatInclude_X_Word);
  setTabOrder(chkbxPrintAllMovementsDestinationsThatInclude_X_Word, btnOk);
  setTabOrder(btnOk, btnCancel);
}

TfrmMoveDestDateRange::~TfrmMoveDestDateRange() = default;

void TfrmMoveDestDateRange::SetDateOnlyMode(int formHeight) {
  dateOnly_ = true;
  setWindowTitle(QStringLiteral("Select a Scheduled Move Date/Time Range"));
  for (QWidget *w : {static_cast<QWidget *>(lblDestination), static_cast<QWidget *>(edtDestination),
                     static_cast<QWidget *>(btnLookup),
                     static_cast<QWidget *>(chkbxPrintAllMovementsDestinationsThatInclude_X_Word)})
    w->setVisible(false);
  resize(width(), formHeight - kFrameHeight);
}

void TfrmMoveDestDateRange::resizeEvent(QResizeEvent *e) {
  TOrnThemeForm::resizeEvent(e);
  pnlBottom->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
}

void TfrmMoveDestDateRange::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  FormShow();
}

void TfrmMoveDestDateRange::FormShow() {
  edtFromDate->setFocus();
  btnLookup->setEnabled(tblCFGMOVE != nullptr);
  if (tblCFGMOVE && !tblCFGMOVE->active()) hv::ui::runGuarded([this] { tblCFGMOVE->open(); });
  if (ReportFields) ReportFields->Clear();
}

void TfrmMoveDestDateRange::btnLookupClick() {
  if (!tblCFGMOVE) return;
  hv::ui::LookupDialog lookup(this);
  lookup.setWindowTitle(QStringLiteral("Lookup"));
  lookup.setDataSet(tblCFGMOVE);
  lookup.setColumns({hv::ui::DataColumn(QStringLiteral("MOVEMENT"), 30, QStringLiteral("Movement")),
                     hv::ui::DataColumn(QStringLiteral("DESCRIPT"), 40, QStringLiteral("Description"))});
  if (lookup.execute())
    edtDestination->setText(tblCFGMOVE->fieldByName(QStringLiteral("MOVEMENT")).asString().trimmed());
  else
    edtDestination->clear();
}

QString TfrmMoveDestDateRange::RangeEndsBeforeItStartsText() {
  return QStringLiteral("The range ends before it starts. The \"To\" date and time must not be earlier than the "
                        "\"From\" date and time.");
}

void TfrmMoveDestDateRange::refuse(const QString &message) {
  hv::ui::warningBox(message);
  xaAction = QStringLiteral("none");
}

void TfrmMoveDestDateRange::btnOkClick() {
  for (hv::ui::DateTimePicker *p : {edtFromDate, edtToDate, dtFromTime, dtToTime}) p->commit();
  // A range needs both of its ends: half a range is refused as an empty one.
  if (edtFromDate->isEmpty() || edtToDate->isEmpty()) {
    refuse(QStringLiteral("A range of dates must be entered."));
    return;
  }
  if (dtFromTime->isEmpty() || dtToTime->isEmpty()) {
    refuse(QStringLiteral("Range of times must be entered."));
    return;
  }
  if (!dateOnly_ && edtDestination->text().trimmed().isEmpty()) {
    refuse(QStringLiteral("A destination must be entered."));
    return;
  }
  // A range that ends before it starts holds no movement: it is a slip.
  if (QDateTime(edtToDate->date(), dtToTime->time()) < QDateTime(edtFromDate->date(), dtFromTime->time())) {
    refuse(RangeEndsBeforeItStartsText());
    edtToDate->setFocus();
    return;
  }
  if (ReportFields) {
    ReportFields->xsDateStart = edtFromDate->text();
    ReportFields->xsDateEnd = edtToDate->text();
    ReportFields->xsTimeStart = dtFromTime->text();
    ReportFields->xsTimeEnd = dtToTime->text();
    ReportFields->xsDestToPrint = edtDestination->text();
  }
  setModalResult(hv::ui::mrOk);
}
