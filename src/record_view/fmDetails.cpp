#include "record_view/fmDetails.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QResizeEvent>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/faTrasportation.h"
#include "platform/report/richtext.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;

QPointer<TfrmDetails> frmDetails;

namespace {

QMap<int, TDetailFrameRoutine> &routines() {
  static QMap<int, TDetailFrameRoutine> map;
  return map;
}

QString str(const DataSet &ds, const char *field) { return ds.fieldByName(QLatin1String(field)).asString(); }

// " / Inmate: [<name>] Book No # [<number> ]", the tail of every caption.
QString captionTail() {
  return QStringLiteral(" / Inmate: [") + dtmKarrow->xsInmateFullName + QStringLiteral("] Book No # [") +
         dtmKarrow->xsKRNO + QStringLiteral(" ]");
}

// The query whose current row a kind shows.
TNvMSQuery *rowQueryOf(int kind) {
  TdtmKarrow &dm = *dtmKarrow;
  switch (kind) {
    case dfkProperty: return &dm.qryProperty;
    case dfkMedicalScreening: return &dm.qryMedical;
    case dfkVisitor: return &dm.qryVisit;
    case dfkCase: return &dm.qryCases;
    case dfkEvent: return &dm.qryEvent;
    case dfkMovement: return &dm.qryKRMove;
    case dfkAllVictims: return &dm.qryVictims;
    default: return nullptr;
  }
}

QString keyOf(const DataSet &ds) {
  const hv::db::Field *key = ds.findField(QStringLiteral("UNIQUEKEY"));
  return key ? key->asString() : QString();
}

// What the officer hears when the row a kind would show was deleted by
// another workstation since the tab read it.
const char *goneTextOf(int kind) {
  switch (kind) {
    case dfkProperty: return "This property record no longer exists: another user has deleted it.";
    case dfkMedicalScreening: return "This medical screening no longer exists: another user has deleted it.";
    case dfkVisitor: return "This visitor no longer exists: another user has deleted it.";
    case dfkCase: return "This case no longer exists: another user has deleted it.";
    case dfkEvent: return "This event no longer exists: another user has deleted it.";
    case dfkMovement: return "This movement record no longer exists: another user has deleted it.";
    case dfkAllVictims: return "This victim no longer exists: another user has deleted it.";
    default: return "This record no longer exists: another user has deleted it.";
  }
}

// The rows an editor of the kind changes: held view-only while the
// booking's records are only shown, whatever the editor itself decides.
QList<DataSet *> editedDataSetsOf(int kind) {
  TdtmKarrow &dm = *dtmKarrow;
  switch (kind) {
    case dfkProperty: return {&dm.qryProperty, &dm.qryPropItems};
    case dfkMedicalScreening: return {&dm.qryMedical};
    case dfkCase: return {&dm.qryCases, &dm.qryCharges, &dm.qryKRDispo, &dm.qryVictims};
    case dfkEvent: return {&dm.qryEvent, &dm.qryEvnPer, &dm.qryKRTickets, &dm.qryKRDispln};
    case dfkAllVictims: return {&dm.qryVictims};
    default: return {};
  }
}

// The kinds whose frames come from the record details and assessments
// libraries, and what the officer is told while one is not registered.
QString missingFrameText(int kind) {
  switch (kind) {
    case dfkProperty: return QStringLiteral("The property record is not available in this version.");
    case dfkMedicalScreening: return QStringLiteral("The medical screening record is not available in this version.");
    case dfkCase: return QStringLiteral("The case record is not available in this version.");
    case dfkEvent: return QStringLiteral("The event record is not available in this version.");
    case dfkAllVictims:
      return QStringLiteral("The list of all victims on the inmate's cases is not available in this version.");
    default: return QString();
  }
}

bool hasCurrentRow(DataSet *ds) { return ds && ds->active() && !ds->isEmpty() && ds->recNo() >= 0; }

int viewVisitor() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &booking = dm.xsJailTableInUse ? *dm.xsJailTableInUse : dm.tblKarrow;
  const QString visitor = str(dm.qryVisit, "VECSOID");
  {
    hv::ui::BusyCursor busy;
    dm.WriteKarrowTransLog(str(booking, "BOOKNO"), str(booking, "ECSOID"), visitor, QStringLiteral("View Visitor Record"),
                           QStringLiteral("KRVISIT"), etView);
  }
  // The person is shown through the index in every case; the visitor's row
  // is brought in line with it only by an officer who may change the
  // booking's records (not in view mode, not a released booking without
  // the right to edit it, not below full access).
  if (BookingViewOnlyReason(dm).isEmpty())
    dm.UpdateVisitorRecordWithMNIData(visitor, dm.xsKRUserName);
  else
    LinkMasterNameIndex(visitor, dm.xsKRUserName, QStringLiteral("Jail Visitor Record"), false);
  return 0;
}

int viewMovement(TfrmDetails &window, bool addMode, const std::function<void()> &opening) {
  TdtmKarrow &dm = *dtmKarrow;
  hv::db::DataSet &moves = dtmJAILCFG->tblCFGMOVE;
  moves.close();
  moves.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
  moves.open();
  auto *frame = new TfraTrasportation(&window);
  frame->setObjectName(QStringLiteral("fraTrasportation"));
  window.HostFrame(frame);
  QObject::connect(frame, &TfraTrasportation::closeRequested, &window, [&window](int r) { window.done(r); });
  QString moveNo, key;
  if (addMode) {
    if (!frame->AddTransportationRecord(dm.xsKRNO, dm.xsKRMNINO, dm.xsFacilityID, dm.xsFacilityDesc, moveNo, key))
      return hv::ui::mrCancel;
  } else {
    moveNo = str(dm.qryKRMove, "MOVENO");
    key = str(dm.qryKRMove, "UNIQUEKEY");
    // A movement that cannot be read (gone meanwhile, a database error)
    // was told by the frame: no window opens on it.
    if (!frame->InitializeMoveRecordForViewing(key, dm.xsKRNO, dm.xsKRMNINO)) {
      try {
        RefreshAndRelocate(&dm.qryKRMove);
      } catch (...) {
        // Read again at the list's next refresh; the failure was told.
      }
      return hv::ui::mrCancel;
    }
  }
  // The booking's view-only state (view mode, or released without the
  // right to edit released bookings) binds this window as it binds every
  // other record of the booking: the frame then only shows the move. So
  // does a booking found released or deleted elsewhere while it is open.
  frame->InitializeMoveRecordSecurity(dm.xsKRUserName, dm.xbIsRelease, !BookingRecordsViewOnlyReason(dm).isEmpty(),
                                      true);
  TViewOnlyHolds following(&window);
  following.followBooking({&frame->qrySelectedInmateMoveRecord}, [] { hv::ui::Action::updateAll(); });
  window.setWindowTitle(QStringLiteral("Transportation Record # [") + moveNo + u']' + captionTail());
  if (opening) opening();
  const int result = window.exec();
  following.release();
  RefreshAndRelocate(&dm.qryKRMove);
  return result;
}

}  // namespace

// ---- The window --------------------------------------------------------------------

TfrmDetails::TfrmDetails(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmDetails"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  // A record's window: Enter in a field runs none of the frame's commands.
  setWithoutDefaultButton();
  resize(1008, 704);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  reTempEdit = new QTextEdit(this);
  reTempEdit->setObjectName(QStringLiteral("reTempEdit"));
  reTempEdit->setFont(QFont(QStringLiteral("Tahoma"), 8));
  reTempEdit->hide();
}

TfrmDetails::~TfrmDetails() = default;

void TfrmDetails::SetTempEditText(const QString &stored) {
  reTempEdit->setPlainText(hv::report::richPlainText(hv::report::readRichText(stored)));
}

void TfrmDetails::HostFrame(QWidget *frame) {
  frame->setParent(this);
  layout()->addWidget(frame);
  frame->show();
}

int TfrmDetails::ShowSelfPlacingFrame(IDetailFrameControl *frame) {
  FCreatedFrame = frame;
  frame->OnContainerSetup(this);
  const int result = exec();
  NotifyFrameAfterHide();
  return result;
}

void TfrmDetails::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (FCreatedFrame) FCreatedFrame->OnContainerShow(FInAddMode);
}

void TfrmDetails::done(int r) {
  if (FCreatedFrame && !FCreatedFrame->OnContainerCloseQuery(r)) return;
  TOrnThemeForm::done(r);
}

void TfrmDetails::NotifyFrameAfterHide() {
  if (frmDetails && frmDetails->FCreatedFrame) frmDetails->FCreatedFrame->OnContainerAfterHide();
}

void RegisterDetailFrame(int kind, TDetailFrameRoutine routine) {
  if (routine)
    routines().insert(kind, std::move(routine));
  else
    routines().remove(kind);
}

bool DetailFrameRegistered(int kind) { return routines().contains(kind); }

bool DetailFrameAvailable(int kind) {
  const QString missing = missingFrameText(kind);
  if (missing.isEmpty() || DetailFrameRegistered(kind)) return true;
  hv::ui::informationBox(missing);
  return false;
}

bool DetailRecordStillStored(int kind) {
  TNvMSQuery *rows = rowQueryOf(kind);
  if (!hasCurrentRow(rows)) return true;
  return StillStoredBeforeViewing(*rows, keyOf(*rows), goneTextOf(kind));
}

int ViewDetails(int iFrameToLoad, bool bAddMode, const std::function<void()> &opening) {
  int result = hv::ui::mrCancel;
  auto closeRelationship = [] {
    if (dtmJAILCFG && dtmJAILCFG->tblCfgRelationship.active()) dtmJAILCFG->tblCfgRelationship.close();
  };
  try {
    frmDetails = new TfrmDetails();
    frmDetails->LoadedFrame = iFrameToLoad;
    frmDetails->FInAddMode = bAddMode;
    frmDetails->FCreatedFrame = nullptr;
    // Its designed size, within the available area of the screen.
    frmDetails->resize(hv::ui::sizeWithinScreen(frmDetails, QSize(1024, 740)));
    const bool known = iFrameToLoad == dfkProperty || iFrameToLoad == dfkMedicalScreening ||
                       iFrameToLoad == dfkVisitor || iFrameToLoad == dfkCase || iFrameToLoad == dfkEvent ||
                       iFrameToLoad == dfkMovement || iFrameToLoad == dfkAllVictims;
    if (!known) {
      result = 0;
    } else if (!DetailFrameAvailable(iFrameToLoad)) {
      // Nothing shown, nothing written: the answer stays "cancel" (2).
    } else if (!(iFrameToLoad == dfkMovement && bAddMode) && !hasCurrentRow(rowQueryOf(iFrameToLoad))) {
      // No record: the answer stays "cancel" (2), for every kind.
      hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    } else if (!bAddMode && !DetailRecordStillStored(iFrameToLoad)) {
      // Deleted by another workstation since the tab read it: told once,
      // the tab's list read again, and no window opens on a row that is
      // no longer stored (whichever way View was asked for). A row still
      // stored was read again with its list: the window shows and prints
      // it as stored, not as the tab read it.
    } else if (iFrameToLoad == dfkVisitor) {
      if (opening) opening();
      result = viewVisitor();
    } else if (iFrameToLoad == dfkMovement) {
      result = viewMovement(*frmDetails, bAddMode, opening);
    } else {
      // View mode and a released booking without the right bind every
      // record of the booking, in whichever editor it opens.
      TViewOnlyHolds viewOnly(frmDetails);
      viewOnly.hold(editedDataSetsOf(iFrameToLoad), BookingRecordsViewOnlyReason(*dtmKarrow));
      // And so does a booking found released or deleted elsewhere while
      // the window is open.
      viewOnly.followBooking(editedDataSetsOf(iFrameToLoad), [] { hv::ui::Action::updateAll(); });
      TNvMSQuery *rows = rowQueryOf(iFrameToLoad);
      const QString shown = bAddMode ? QString() : keyOf(*rows);
      const quint64 boxesBefore = hv::ui::boxesAsked();
      bool goneIsNews = false;
      {
        // The window stays on its own record whatever reads the tab's
        // list again while it is open; a record found deleted elsewhere
        // meanwhile is told once, and the window then only shows that it
        // is gone (the list of all victims moves through its rows: it
        // shows no one record).
        const TRecordPin pinned(*rows, iFrameToLoad == dfkAllVictims ? QString() : shown,
                                QLatin1String(goneTextOf(iFrameToLoad)), viewOnly, editedDataSetsOf(iFrameToLoad),
                                [] { hv::ui::Action::updateAll(); });
        if (opening) opening();
        result = routines().value(iFrameToLoad)(*frmDetails, bAddMode);
        goneIsNews = pinned.goneIsNewsOnLeaving();
      }
      viewOnly.release();
      // A record deleted elsewhere while its window was open leaves the
      // tab's list, told once: where the officer met it, or now, when he
      // left the window (his edit given up) before anything met it. A
      // record he only looked at, or one the window's own change deleted,
      // is no news: the list is read again without a word.
      if (!shown.isEmpty() && rows->active() && rows->state() == hv::db::DataSetState::Browse) {
        bool told = !goneIsNews;
        for (const QString &text : hv::ui::boxTextsSince(boxesBefore))
          told = told || text.contains(QLatin1String("another user has deleted it"), Qt::CaseInsensitive);
        StillListedAfterEditor(*rows, shown, goneTextOf(iFrameToLoad), told);
      }
    }
    closeRelationship();
    delete frmDetails;
    frmDetails = nullptr;
  } catch (const std::exception &e) {
    closeRelationship();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    delete frmDetails;
    frmDetails = nullptr;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: frmDetails.ViewDetails"));
    result = hv::ui::mrCancel;
  }
  return result;
}

// ---- The generic grid frame ---------------------------------------------------------------

namespace {

const QColor clAqua(0, 255, 255), clYellow(255, 255, 0), clRed(255, 0, 0), clSilver(192, 192, 192),
    clLime(0, 255, 0), clGray(128, 128, 128), clFuchsia(255, 0, 255);

struct Legend {
  const char *caption;
  QColor colour;
  bool visible;
};
const Legend kLegend[] = {
    {"Med Needed", clAqua, true},
    {"Drug or Alcohol Abuse", clRed, true},
    {"Med Needed / Alcohol / Drug User", clYellow, true},
    {"First Appearance and EscapeRisk", clFuchsia, true},
    {"Pending Cases", clLime, false},
    {"Closed Cases", clGray, false},
    {"Canceled Cases", clSilver, false},
};

}  // namespace

TfraKRGenericGrid::TfraKRGenericGrid(QWidget *parent) : QFrame(parent) {
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  wwDBGrid1 = new hv::ui::DataGrid(this);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  wwDBGrid1->setTitleButtons(true);
  wwDBGrid1->setWordWrap(true);
  // Each column shows its title and its values whole (up to 60 characters).
  wwDBGrid1->setFitColumnsToContents(true);
  wwDBGrid1->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (cell.field) wwDBGrid1CalcCellColors(cell, style);
  };
  v->addWidget(wwDBGrid1, 1);
  Panel3 = new QFrame(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto *h = new QHBoxLayout(Panel3);
  h->setContentsMargins(4, 2, 4, 2);
  auto *legendTitle = new QLabel(QStringLiteral("Legend:"), Panel3);
  legendTitle->hide();
  h->addWidget(legendTitle);
  for (const Legend &l : kLegend) {
    auto *box = new QWidget(Panel3);
    auto *bh = new QHBoxLayout(box);
    bh->setContentsMargins(0, 0, 8, 0);
    auto *shape = new QLabel(box);
    shape->setFixedSize(14, 14);
    shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(l.colour.name()));
    bh->addWidget(shape);
    bh->addWidget(new QLabel(QLatin1String(l.caption), box));
    box->setVisible(l.visible);
    legend_.append({QLatin1String(l.caption), box});
    h->addWidget(box);
  }
  lblLegendNotInUse = new QLabel(QStringLiteral("(From Here On Not In Use On This Tab)"), Panel3);
  lblLegendNotInUse->hide();
  h->addWidget(lblLegendNotInUse);
  h->addStretch(1);
  v->addWidget(Panel3);
}

void TfraKRGenericGrid::SetDataSource(hv::db::DataSource *source, const QList<hv::ui::DataColumn> &columns) {
  source_ = source;
  if (!columns.isEmpty()) wwDBGrid1->setColumns(columns);
  wwDBGrid1->setDataSet(source ? source->dataSet() : nullptr);
}

void TfraKRGenericGrid::ShowLegend(const QStringList &captions) {
  for (auto &entry : legend_) entry.second->setVisible(captions.contains(entry.first));
  Panel3->setVisible(!captions.isEmpty());
}

void TfraKRGenericGrid::wwDBGrid1CalcCellColors(const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
  if (!dtmKarrow || !source_) return;
  try {
    DataSet *ds = source_->dataSet();
    if (!ds) return;
    TdtmKarrow &dm = *dtmKarrow;
    const QString name = cell.fieldName;
    auto flag = [ds](const char *field) {
      hv::db::Field *f = ds->findField(QLatin1String(field));
      if (!f) throw hv::db::DbError(QStringLiteral("Field '%1' not found").arg(QLatin1String(field)));
      return !f->isNull() && f->asBoolean();
    };
    auto strike = [&style] { style.font.setStrikeOut(true); };
    if (source_ == &dm.dtsMedical) {
      if (name == QLatin1String("USEMEDICINE") && flag("USEMEDICINE")) style.background = clAqua;
      if (name == QLatin1String("ALCOHOLABUSE") && flag("ALCOHOLABUSE")) style.background = clYellow;
      if (name == QLatin1String("DRUGUSAGE") && flag("DRUGUSAGE")) style.background = clRed;
    } else if (source_ == &dm.dtsMove) {
      if (name == QLatin1String("CANCELED") && flag("CANCELED")) {
        style.background = clSilver;
        strike();
      }
      if (name == QLatin1String("COMPLETE") && flag("COMPLETE") && !flag("CANCELED")) style.background = clAqua;
      if (name == QLatin1String("FIRSTAPPEAR") && flag("FIRSTAPPEAR")) style.background = clYellow;
    } else if (source_ == &dm.dtsCases) {
      const bool cancelled = flag("CANCEL");
      if (cancelled) {
        style.foreground = clSilver;
        style.font.setBold(true);
      }
      if (name == QLatin1String("ACTIVE") && !cancelled) {
        if (flag("ACTIVE"))
          style.background = clLime;
        else
          style.foreground = clGray;
      }
      if (name == QLatin1String("BONDNONE") && flag("BONDNONE")) style.background = clRed;
      if (name == QLatin1String("BONDSATISFIED") && flag("BONDSATISFIED")) style.background = clLime;
      static const char *const bonds[] = {"BONDLEO", "BONDPTR", "BONDCASH", "BONDJUD", "BONDPTRIQ",
                                          "NOPROBABLECAUSE", "BONDROR", "BONDANY", "BONDPRO", "BONDPURGE"};
      for (const char *b : bonds)
        if (name == QLatin1String(b) && flag(b)) style.background = clRed;
    } else if (source_ == &dm.dtsProperty) {
      if (name == QLatin1String("PROPRELEASE") && flag("PROPRELEASE")) {
        style.background = clSilver;
        strike();
      }
    } else if (source_ == &dm.dtsEvent) {
      if (name == QLatin1String("USEOFFORCE") && flag("USEOFFORCE")) style.background = clRed;
      if (name == QLatin1String("INCIDENT") && flag("INCIDENT")) style.background = clSilver;
      if (name == QLatin1String("DISCIPLINE") && flag("DISCIPLINE")) style.background = clAqua;
    } else if (source_ == &dm.dtsVisit) {
      if (name == QLatin1String("ACTIVE") && flag("ACTIVE")) style.background = clYellow;
      if (name.toUpper() == QLatin1String("CANVISIT") && flag("CanVisit")) style.background = clLime;
      if (name == QLatin1String("ISVICTIM") && flag("ISVICTIM")) style.background = clRed;
      if (name == QLatin1String("WARRANT") && flag("WARRANT")) style.background = clRed;
    }
  } catch (const std::exception &e) {
    colourFailed(hv::ui::exceptionText(e));
  }
}

void TfraKRGenericGrid::colourFailed(const QString &message) {
  ++colourFailures_;
  const QString text = message + QStringLiteral(" / procedure: TfraKRGenericGrid.wwDBGrid1CalcCellColors");
  WriteErrorLog(QStringLiteral("TfraKRGenericGrid"), text, 0);
  if (warned_) return;
  warned_ = true;
  // Never a box inside the paint: the warning waits for the event loop.
  QPointer<TfraKRGenericGrid> self(this);
  QTimer::singleShot(0, this, [self, text] {
    if (!self) return;
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(text);
  });
}

void TfraKRGenericGrid::FrameResize() {
  // The widths are the columns' own; only the layout follows the frame.
  if (layout()) layout()->activate();
}

void TfraKRGenericGrid::resizeEvent(QResizeEvent *e) {
  QFrame::resizeEvent(e);
  FrameResize();
}

// ---- "Working..." ------------------------------------------------------------------------------

TfrmWorkingMessageForm::TfrmWorkingMessageForm(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmWorkingMessageForm"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(189, 39);
  setCursor(Qt::WaitCursor);
  setStyleSheet(QStringLiteral("TfrmWorkingMessageForm { background: blue; }"));
  pnlShadow = new QFrame(this);
  pnlShadow->setGeometry(0, 0, 189, 39);
  pnlShadow->setStyleSheet(QStringLiteral("background: #808080;"));
  pnlMessage = new QFrame(pnlShadow);
  pnlMessage->setFrameShape(QFrame::Panel);
  pnlMessage->setFrameShadow(QFrame::Sunken);
  pnlMessage->setStyleSheet(QStringLiteral("background: blue;"));
  lblMessage = new QLabel(QStringLiteral("Working..."), pnlMessage);
  lblMessage->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(16);
  lblMessage->setFont(f);
  lblMessage->setStyleSheet(QStringLiteral("color: white; background: blue;"));
}

void TfrmWorkingMessageForm::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  pnlMessage->setGeometry(1, 1, pnlShadow->width() - 2, pnlShadow->height() - 2);
  lblMessage->setGeometry(0, 0, pnlMessage->width(), pnlMessage->height());
  hv::ui::setScreenCursor(Qt::WaitCursor);
}

TBusyDisplay::TBusyDisplay(QWidget *AOwner) : FOwner(AOwner) {
  FWorkingMessageForm = new TfrmWorkingMessageForm(AOwner);
}

TBusyDisplay::~TBusyDisplay() {
  Hide();
  delete FWorkingMessageForm;
}

void TBusyDisplay::Show() {
  if (!FWorkingMessageForm) return;
  FWorkingMessageForm->hide();
  QRect area = FOwner ? FOwner->frameGeometry() : QRect();
  if (!FOwner) {
    if (QScreen *s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  }
  const QSize size = FWorkingMessageForm->size();
  FWorkingMessageForm->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  FWorkingMessageForm->show();
  FWorkingMessageForm->raise();
  QApplication::processEvents();
}

void TBusyDisplay::Hide() {
  if (FWorkingMessageForm) FWorkingMessageForm->hide();
}
