// The record window's movement and screening records, the fingerprint
// actions, the classification interviews and custody assessment with the
// housing recommendation, the confinement placement forms, the CIC
// wanted-person query and its replies, and the remaining Info field
// handlers (public record, inmate worker, look-up descriptions,
// jurisdiction, work log, About).
#include <QActionGroup>
#include <QComboBox>
#include <QPixmap>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include "assessments/suicide/fmSuiQuestions.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "movement/faTrasportation.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/fmChangeJurisdiction.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/cic/cicserviceinterface.h"
#include "devices/cic/cicworkingmessageform.h"
#include "devices/fingerprint/fingerprintlibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/forms/about.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"
#include "record_actions/classification/assessmenthub.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "reports/worklog/fmWorkLog.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::Action;

namespace {

bool fa(const QString &level) { return level == QLatin1String("FA"); }
bool editing(const DataSet &ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }
QString text(const DataSet &ds, const char *field) {
  return ds.active() && !ds.isEmpty() ? ds.fieldByName(QLatin1String(field)).asString() : QString();
}

// Double-clicks on a label run `handler`.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject *parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      auto *w = qobject_cast<QWidget *>(watched);
      if (w && w->isEnabled()) handler_();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> handler_;
};

// Posts the booking row; a refused lock or a failed post gives the row
// back as stored and shows why (the program's exception reporter passes
// over lock errors, so the officer would otherwise see nothing). True when
// it was posted.
bool postOrShow(DataSet &row) {
  try {
    row.post();
    return true;
  } catch (const std::exception &e) {
    try {
      if (editing(row)) row.cancel();
    } catch (...) {
    }
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return false;
  }
}

}  // namespace

void TfrmKRInmRecView::ShowWorkReleaseColour(const QString &colour) {
  QComboBox *box = fraKRInmRecView1->dlstWorkRelColors;
  box->clear();
  if (colour.isEmpty()) return;
  // The suite's colour numbers hold red in the low byte, blue in the high.
  const uint bgr = colour.toUInt();
  QPixmap swatch(16, 12);
  swatch.fill(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
  box->addItem(QIcon(swatch), colour);
}

void TfrmKRInmRecView::wireClassificationActions() {
  // dm names *dtmKarrow, so the [&dm] captures below refer to that object itself and stay usable
  // after this function returns, for as long as that object lives.
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Each action configured in this function is taken off pendingActions before it is wired.
  auto take = [this](Action *a) { pendingActions.removeAll(a); };
  // Writes one transaction-log row under dm.xsKRNO and dm.xsKRMNINO with key3 as the record key.
  // Unlike WriteKarrowTransLogIn, used below for adds and deletes, it takes no connection.
  auto audit = [&dm](const QString &key3, const char *note2, const char *table, TnvTransEventType event) {
    dm.WriteKarrowTransLog(dm.xsKRNO, dm.xsKRMNINO, key3, QLatin1String(note2), QLatin1String(table), event);
  };

  // ---- Movements (Transportation tab).
  TRecordTabGrid &move = f.fraKRGenericGrid1;
  for (Action *a : {move.view, move.add, move.del}) take(a);
  move.view->setText(QStringLiteral("View Record"));
  // Viewing a movement is never disabled by rights; any failure while opening it is swallowed by
  // the handler below.
  move.view->setOnUpdate([a = move.view] { a->setEnabled(true); });
  move.view->setOnExecute([this, audit, &dm] {
    try {
      // The view's audit row only for a movement whose window opens.
      ViewDetails(ActiveTab(), false,
                  [&] { audit(text(dm.qryKRMove, "MOVENO"), "View Move Record", "KRMOVE", etView); });
    } catch (...) {
    }
  });
  move.add->setText(QStringLiteral("&Add Record"));
  move.del->setText(QStringLiteral("&Delete Record"));
  // Adding and deleting movements both need the transport level and the record level to pass fa(),
  // and the record to be Editable().
  auto moveRule = [this, &dm] {
    return fa(dm.xsKRTRANSAccessLevel) && fa(dm.xsKRAccessLevel) && Editable();
  };
  // Wraps an enable rule so that a rule that throws leaves the action disabled. It reports the
  // error with the given procedure name appended, once for each update pass that fails.
  auto warnUpdate = [](Action *a, std::function<bool()> rule, const char *name) {
    a->setOnUpdate([a, rule, name] {
      try {
        a->setEnabled(rule());
      } catch (const std::exception &e) {
        a->setEnabled(false);
        hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.") +
                           QLatin1String(name));
      }
    });
  };
  warnUpdate(move.add, moveRule, "actAddMoveUpdate");
  warnUpdate(move.del, moveRule, "actDeleteMoveUpdate");
  move.add->setOnExecute([this, &dm] {
    try {
      // The movement's audit row is written by the save that first stores
      // it, with its own number, in that save's transaction: never for an
      // add given up, however the window is left.
      std::unique_ptr<TFirstStoreStep> added;
      ViewDetails(ActiveTab(), true, [&] {
        auto *frame = frmDetails ? frmDetails->findChild<TfraTrasportation *>() : nullptr;
        if (!frame) return;
        // The new movement is matched by UNIQUEKEY. Its MOVENO is read from the stored row inside
        // the callback, once the save has assigned it.
        const QString key = frame->qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
        added = std::make_unique<TFirstStoreStep>(TRecordNumberKind::Move, key, [&dm](DataSet &stored) {
          // On the connection of the transaction that stores it.
          dm.WriteKarrowTransLogIn(*stored.connection(), dm.xsKRNO, dm.xsKRMNINO,
                                   stored.fieldByName(QStringLiteral("MOVENO")).asString(),
                                   QStringLiteral("Add Move Record"), QStringLiteral("KRMOVE"), etAdd);
        });
      });
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actAddMoveExecute"));
    }
  });
  move.del->setOnExecute([&dm] {
    try {
      // Read before DeleteTransportationRec runs, so the callback logs the number of the row being
      // deleted.
      const QString moveNo = text(dm.qryKRMove, "MOVENO");
      // Written with the delete, in its transaction: never for a refused
      // or declined delete, and a row that cannot be written deletes
      // nothing.
      dm.DeleteTransportationRec([&] {
        // Written on dm.dbJAIL, the connection the callback runs within.
        dm.WriteKarrowTransLogIn(dm.dbJAIL, dm.xsKRNO, dm.xsKRMNINO, moveNo, QStringLiteral("Delete Move Record"),
                                 QStringLiteral("KRMOVE"), etDelete);
      });
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actDeleteMoveExecute"));
    }
  });
  // The movement grid's menu: the cell movements only, or every movement
  // not marked released.
  pmTransportation = new QMenu(this);
  pmTransportation->setObjectName(QStringLiteral("pmTransportation"));
  miShowCellMovements = pmTransportation->addAction(QStringLiteral("Show Cell Movements"));
  miShowAllMovements = pmTransportation->addAction(QStringLiteral("Show All"));
  auto *shown = new QActionGroup(pmTransportation);
  // ExclusiveOptional allows at most one of the two items to be checked, and also lets both be
  // unchecked, which is how the menu starts.
  shown->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (QAction *a : {miShowCellMovements, miShowAllMovements}) {
    a->setCheckable(true);
    shown->addAction(a);
  }
  auto filterMoves = [&dm](const QString &expression) {
    dm.qryKRMove.setFilter(expression);
    dm.qryKRMove.setFiltered(true);
  };
  connect(miShowCellMovements, &QAction::triggered, this, [this, &dm, filterMoves] {
    // With nothing loaded there is nothing to filter. The item was checked by the trigger itself,
    // so it is unchecked again.
    if (!dm.qryKRMove.active() || dm.qryKRMove.isEmpty()) {
      miShowCellMovements->setChecked(false);
      hv::ui::informationBox(QStringLiteral("There are no records to filter on."));
      return;
    }
    // Keeps only rows whose MOVETYPE is 'C'. Choosing Show All afterwards replaces this filter; it
    // does not clear filtering.
    filterMoves(QStringLiteral("MOVETYPE = 'C'"));
    miShowCellMovements->setChecked(true);
  });
  connect(miShowAllMovements, &QAction::triggered, this, [this, filterMoves] {
    filterMoves(QStringLiteral("RELEASED = FALSE"));
    miShowAllMovements->setChecked(true);
  });
  hv::ui::DataGrid *movesGrid = move.grid->wwDBGrid1;
  movesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(movesGrid, &QWidget::customContextMenuRequested, this, [this, movesGrid](const QPoint &at) {
    // The requested position is in viewport coordinates for a scroll-area grid, so it is mapped
    // from the viewport, not the grid, to place the menu at the cursor.
    pmTransportation->popup(movesGrid->viewport()->mapToGlobal(at));
  });

  // ---- Medical screenings.
  TRecordTabGrid &med = f.fraKRGenericGrid2;
  for (Action *a : {med.view, med.add, med.del}) take(a);
  med.add->setText(QStringLiteral("&Add Record"));
  med.del->setText(QStringLiteral("&Delete Record"));
  // True only when qryMedical is open and has at least one row.
  auto hasScreening = [&dm] { return dm.qryMedical.active() && !dm.qryMedical.isEmpty(); };
  // Viewing needs an existing screening and a registered detail frame. Adding, below, needs
  // neither an existing row nor the view right.
  warnUpdate(med.view,
             [this, &dm, hasScreening] {
               return fa(dm.xsViewMedicalScreening) && Editable() && hasScreening() &&
                      DetailFrameRegistered(dfkMedicalScreening);
             },
             "actViewMedicalScreeningUpdate");
  warnUpdate(med.add,
             [this, &dm] {
               return fa(dm.xsAddMedicalScreening) && fa(dm.xsKRAccessLevel) && Editable() &&
                      DetailFrameRegistered(dfkMedicalScreening);
             },
             "actAddMedicalScreeningUpdate");
  // Unlike warnUpdate, a failing rule here only disables the action, with no message.
  med.del->setOnUpdate([this, &dm, hasScreening, a = med.del] {
    try {
      a->setEnabled(fa(dm.xsDeleteMedicalScreening) && fa(dm.xsKRAccessLevel) && Editable() && hasScreening());
    } catch (...) {
      a->setEnabled(false);
    }
  });
  med.view->setOnExecute([this, audit, &dm] {
    try {
      // Checked again at execute time: registration alone enables the action, but the frame must
      // also be available to open.
      if (!DetailFrameAvailable(dfkMedicalScreening)) return;
      // The view's audit row only for a screening whose window opens.
      ViewDetails(ActiveTab(), false, [&] {
        audit(text(dm.qryMedical, "MEDICALNO"), "View Medical Screening Record", "KRMEDI", etView);
      });
    } catch (...) {
    }
  });
  med.add->setOnExecute([this, &dm] {
    try {
      // Nothing is shown when the frame is unavailable or AddMedScreeningRec reports no new row.
      if (!DetailFrameAvailable(dfkMedicalScreening) || !dm.AddMedScreeningRec()) return;
      ShowAddedRecord(dm.qryMedical, ActiveTab(), QStringLiteral("KRMEDI"), TRecordNumberKind::Medical,
                      QStringLiteral("MEDICALNO"), QStringLiteral("Add Medical Screening Record"));
    } catch (...) {
    }
  });
  med.del->setOnExecute([&dm] {
    try {
      const QString medicalNo = text(dm.qryMedical, "MEDICALNO");
      // Written with the delete, in its transaction.
      dm.DeleteMedScreeningRec([&] {
        dm.WriteKarrowTransLogIn(dm.dbJAIL, dm.xsKRNO, dm.xsKRMNINO, medicalNo,
                                 QStringLiteral("Delete Medical Screening Record"), QStringLiteral("KRMEDI"), etDelete);
      });
    } catch (...) {
    }
  });

  // ---- Fingerprints.
  take(actFingerPrintInterface);
  take(actFingerPrints);
  actFingerPrintInterface->setText(QStringLiteral("Fingerprint &Interface"));
  actFingerPrintInterface->setOnUpdate([this, &dm] {
    Action *a = actFingerPrintInterface;
    try {
      // Without the interface the action is relabelled "N/A" and stays disabled.
      if (!xbFingerPrintInterfaceActive) {
        a->setText(QStringLiteral("N/A"));
        a->setEnabled(false);
        return;
      }
      // acAddInmate's state is refreshed first, because the interface stays disabled whenever
      // adding an inmate is still possible, as well as in view mode.
      acAddInmateUpdate();
      if (dm.xbViewMode || acAddInmate->isEnabled())
        a->setEnabled(false);
      else
        a->setEnabled(fa(dm.xsKRAccessLevel) && fa(dm.xsFingerPrint) &&
                      (!dm.xbIsRelease || fa(dm.xsEditReleasedInmate)));
    } catch (...) {
    }
  });
  actFingerPrintInterface->setOnExecute([this, &dm] {
    try {
      DataSet &b = Booking();
      // ECSOID is empty until the booking is linked to a person, so the interface is refused with
      // instructions.
      if (text(b, "ECSOID").isEmpty()) {
        hv::ui::warningBox(QStringLiteral(
            "You must first link to a person in the MNI and enter the \r\nfollowing information:\r\n  Date of "
            "Birth\r\n  Name\r\n  Gender\r\n  Race"));
        return;
      }
      // Pending edits are posted before the interface opens. A failed post throws into the catch
      // below and ends the handler before the confirmation.
      if (editing(b)) b.post();
      if (hv::ui::messageDlg(QStringLiteral("Access Fingerprint Interface?"), hv::ui::MsgKind::Confirmation,
                             hv::ui::mbYesNo) != hv::ui::mrYes)
        return;
      CallFingerPrintInterface(dm.xsKRNO, dm.xsKRMNINO);
      // Refreshes the current page after the interface returns.
      pgctrlInmateRecViewChange();
    } catch (...) {
    }
  });
  actFingerPrints->setText(QStringLiteral("&Fingerprints"));
  actFingerPrints->setOnUpdate([this, &dm] {
    acAddInmateUpdate();
    actFingerPrints->setEnabled(FCaptureFingerPrints && fa(dm.xsBookInmateAccess) && fa(dm.xsKRAccessLevel) &&
                                Editable() && !acAddInmate->isEnabled());
  });
  actFingerPrints->setOnExecute([this, &dm] {
    // perNo stays empty when no access module exists. Both thresholds fall back to 10 and 70 with
    // or without the shared settings.
    const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(dm.xsKRUserName) : QString();
    int minToCapture = 10, minPercentage = 70;
    QString library = QStringLiteral("Fenmoor.dll");
    if (dtmSharedINI) {
      minToCapture = dtmSharedINI->GetIntegerValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrintsMinToCapture"), 10);
      minPercentage = dtmSharedINI->GetIntegerValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrintsMinPercentage"), 70);
      library = dtmSharedINI->GetStringValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrintsDll"), library);
    }
    // minToCapture is narrowed to 16 bits, so a setting outside 0..65535 wraps: 70000 becomes
    // 4464, and -1 becomes 65535.
    DllCaptureAndMatchAllPrints(hv::config::GetLibraryFolder() + library, text(Booking(), "ECSOID"), dm.xsKRNO, perNo,
                                std::uint16_t(minToCapture), minPercentage, false);
  });

  // ---- Classification.
  take(actAssessment);
  take(actCustodyAssessment);
  // The PREA interview goes just before the suicide test in the Questionnaires menu. The custody
  // assessment is appended at its end.
  actDefaultClassificationInterviewPREA =
      new Action(QStringLiteral("Default Classification Interview (PREA)"), this);
  miQuestionnaires->insertAction(actSuicideTest, actDefaultClassificationInterviewPREA);
  miQuestionnaires->addAction(actCustodyAssessment);
  // In view mode the update returns at once and leaves the enabled state as it last was.
  auto assessmentUpdate = [this, &dm](Action *a) {
    a->setOnUpdate([this, &dm, a] {
      try {
        if (dm.xbViewMode) return;
        a->setEnabled(fa(dm.xsViewAssessmentAccess) && (!dm.xbIsRelease || fa(dm.xsEditReleasedInmate)));
      } catch (...) {
      }
    });
  };
  assessmentUpdate(actAssessment);
  assessmentUpdate(actDefaultClassificationInterviewPREA);
  // The suicide screening test: a new test from a template, or the
  // booking's earlier tests.
  take(actSuicideTest);
  actSuicideTest->setOnUpdate([this, &dm] {
    try {
      if (dm.xbViewMode) return;
      actSuicideTest->setEnabled(fa(dm.xsSuicideTestAccess) && (!dm.xbIsRelease || fa(dm.xsEditReleasedInmate)));
    } catch (...) {
    }
  });
  actSuicideTest->setOnExecute([this, &dm] {
    try {
      ReadInterviewRights();
      // The test can be edited only at a record level that passes fa(), for a booking that is not
      // released and not in view mode.
      RunSuicideTestCommand(fa(dm.xsKRAccessLevel) && !dm.xbIsRelease && !dm.xbViewMode);
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actSuicideTestExecute"));
    }
  });
  // The shared path of the default interviews. Rights are read again, qryAsses is opened for this
  // booking, and the custody flag is cleared before the selection. The attachments list is
  // refreshed and, when housing is true, so is the recommendation.
  auto interview = [this, &dm](bool useDefault, bool prea, bool housing) {
    ReadInterviewRights();
    SetParamsAndOpenMany({&dm.qryAsses}, QStringLiteral("BookNo"), dm.xsKRNO);
    dm.xbCustodyAssessment = false;
    ShowAssessmentSelection(useDefault, prea);
    if (fraKRInmRecView1->fraAttachments1) fraKRInmRecView1->fraAttachments1->actRefreshExecute();
    if (housing) ShowHousingRecommendation();
  };
  actAssessment->setOnExecute([interview] {
    try {
      interview(true, false, true);
    } catch (const std::exception &e) {
      // Refusals pass on unchanged. Any other standard error is rethrown with this procedure's
      // name appended.
      if (hv::ui::isRefusal(e)) throw;
      throw std::runtime_error(
          (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.actAssessmentExecute"))
              .toStdString());
    }
  });
  // Unlike actAssessment, this handler catches nothing, so its errors leave the handler as thrown.
  actDefaultClassificationInterviewPREA->setOnExecute([interview] { interview(true, true, true); });
  LoadUserDefinedInterviews();
  actCustodyAssessment->setOnUpdate([a = actCustodyAssessment] { a->setEnabled(true); });
  actCustodyAssessment->setOnExecute([this, &dm] {
    try {
      // Set before the selection, and never cleared in this handler; the interview paths clear it.
      dm.xbCustodyAssessment = true;
      ReadCustodyRights();
      const DataSet &b = Booking();
      // The assessment and current charges are opened by the booking's BOOKNO, and prior
      // convictions by its ECSOID.
      SetParamsAndOpenMany({&dm.qryKRCUSTODYASSESS, &dm.qryAllCurrentCharges}, QStringLiteral("BookNo"),
                                   text(b, "BOOKNO"));
      SetParamsAndOpenMany({&dm.qryPriorConvictions}, QStringLiteral("ECSOID"), text(b, "ECSOID"));
      ShowAssessmentSelection(true, false);
      if (fraKRInmRecView1->fraAttachments1) fraKRInmRecView1->fraAttachments1->actRefreshExecute();
      ShowHousingRecommendation();
    } catch (const std::exception &e) {
      hv::ui::warningBox(hv::ui::exceptionText(e));
    }
    try {
      // Run even after a failed assessment; its own errors are ignored.
      UpdateCheckBoxesAndWarnignLights();
    } catch (...) {
    }
    // Reached after both tries, so the three queries are closed whether the assessment succeeded
    // or failed with a standard exception.
    for (DataSet *q : {&dm.qryKRCUSTODYASSESS, &dm.qryAllCurrentCharges, &dm.qryPriorConvictions}) q->close();
  });

  // The housing recommendation, on the Housing page.
  {
    auto *box = new QGroupBox(QStringLiteral("Housing Recommendation"), f.tsHousing);
    box->setObjectName(QStringLiteral("gbxAssessRecommend"));
    auto *v = new QVBoxLayout(box);
    mmAssessRecommend = new QPlainTextEdit(box);
    mmAssessRecommend->setObjectName(QStringLiteral("mmAssessRecommend"));
    mmAssessRecommend->setReadOnly(true);
    mmAssessRecommend->setMaximumHeight(60);
    v->addWidget(mmAssessRecommend);
    // In a grid layout the box goes on a new last row spanning four columns; any other layout
    // appends it. Without a layout it is parented but not placed.
    if (auto *g = qobject_cast<QGridLayout *>(f.tsHousing->layout()))
      g->addWidget(box, g->rowCount(), 0, 1, 4);
    else if (f.tsHousing->layout())
      f.tsHousing->layout()->addWidget(box);
  }
  // The recommendation is reread each time the Classification page becomes current, and errors
  // there are ignored.
  connect(f.pgctrlInmateRecView, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == tiClassification) {
      try {
        ShowHousingRecommendation();
      } catch (...) {
      }
    }
  });

  // ---- Confinement placement forms.
  miConfinementPlacement = mnuOptions->addMenu(QStringLiteral("Confinement Placement"));
  miConfinementPlacement->setObjectName(QStringLiteral("miConfinementPlacement"));
  actConfinementProtective = new Action(QStringLiteral("Protective"), this);
  actConfinementProtective->setOnExecute([this] { PrintConfinementPlacement(true); });
  actConfinementAdministrative = new Action(QStringLiteral("Administrative"), this);
  actConfinementAdministrative->setOnExecute([this] { PrintConfinementPlacement(false); });
  miConfinementPlacement->addAction(actConfinementProtective);
  miConfinementPlacement->addAction(actConfinementAdministrative);

  // ---- CIC wanted persons.
  actCicWanted = new Action(f.btnCicWanted->text(), this);
  actCicWanted->setOnUpdate([this, &dm] {
    // Enabled only when a service exists and reports itself OK. The frame's button is enabled
    // along with the action.
    const bool ok = dm.cicService && dm.cicService->IsServiceOk();
    actCicWanted->setEnabled(ok);
    fraKRInmRecView1->btnCicWanted->setEnabled(ok);
  });
  actCicWanted->setOnExecute([this] { CicWantedClick(); });
  // The button runs the action, so a click goes through the same handler.
  connect(f.btnCicWanted, &QPushButton::clicked, this, [this] { actCicWanted->execute(); });
  btnRefreshCicReplies = new QPushButton(QStringLiteral("Refresh Replies"), f.tsCicWanted);
  btnRefreshCicReplies->setObjectName(QStringLiteral("btnRefreshCicReplies"));
  // The refresh button is inserted just before lblLastRefreshed, in whichever inner box layout of
  // the CIC page holds that label. If none does, the button is parented but not laid out.
  if (auto *row = f.btnCicWanted->parentWidget() ? f.lblLastRefreshed : nullptr) {
    if (auto *v = qobject_cast<QVBoxLayout *>(f.tsCicWanted->layout())) {
      for (int i = 0; i < v->count(); ++i)
        if (auto *h = qobject_cast<QBoxLayout *>(v->itemAt(i)->layout()); h && h->indexOf(row) >= 0)
          h->insertWidget(h->indexOf(row), btnRefreshCicReplies);
    }
  }
  connect(btnRefreshCicReplies, &QPushButton::clicked, this, [this] { RefreshCicReplies(); });
  // Replies are reread whenever the CIC page becomes the current page of pgcRelease.
  connect(f.pgcRelease, &QTabWidget::currentChanged, this, [this](int) {
    if (fraKRInmRecView1->pgcRelease->currentWidget() == fraKRInmRecView1->tsCicWanted) RefreshCicReplies();
  });
  // Activating a reply shows its CicText in a read-only modal dialog. The dialog lives on the
  // stack and owns its children.
  connect(f.grdCicReplies, &hv::ui::DataGrid::rowActivated, this, [this, &dm] {
    if (!dm.qryCicReplies.active() || dm.qryCicReplies.isEmpty()) return;
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("CIC Return Text"));
    auto *v = new QVBoxLayout(&dlg);
    auto *memo = new QPlainTextEdit(text(dm.qryCicReplies, "CicText"), &dlg);
    memo->setReadOnly(true);
    v->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    v->addWidget(buttons);
    dlg.resize(500, 400);
    dlg.exec();
  });

  // ---- Info field handlers.
  // A type, code or status picked brings its colour or description along:
  // the pick rests on it as shown too, and begins the edit; refused,
  // nothing was picked.
  f.dlstWorkRelease->link().setAlsoWrites({QStringLiteral("workrelcolor")});
  f.wwDBLookupComboDlg1->link().setAlsoWrites({QStringLiteral("CLASSCODEDESC")});
  f.lkplstInmateStatus->link().setAlsoWrites({QStringLiteral("INMATESTATUSDESC")});
  connect(f.dlstWorkRelease, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    // A close-up without a pick, or outside an edit, changes nothing.
    if (!picked) return;
    DataSet &b = Booking();
    if (!editing(b)) return;
    // No type: the colour box is cleared, the stored colour stays.
    if (fraKRInmRecView1->dlstWorkRelease->currentText().isEmpty()) {
      ShowWorkReleaseColour(QString());
      return;
    }
    // The chosen type's colour goes with the booking.
    DataSet &types = dtmJAILCFG->tblCFGWORKREL;
    if (!types.active() || types.isEmpty()) return;
    // Read from the current row of tblCFGWORKREL. An empty colour is stored as null, not as an
    // empty string.
    const QString colour = types.fieldByName(QStringLiteral("COLOR")).asString();
    b.fieldByName(QStringLiteral("workrelcolor")).setValue(colour.isEmpty() ? QVariant() : QVariant(colour));
    ShowWorkReleaseColour(colour);
  });
  connect(f.wwDBLookupComboDlg1, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    DataSet &b = Booking();
    if (!editing(b)) return;
    // With no code chosen, or no configuration loaded, CLASSCODEDESC is set to an empty string
    // rather than null.
    const bool chosen = !fraKRInmRecView1->wwDBLookupComboDlg1->currentText().isEmpty();
    b.fieldByName(QStringLiteral("CLASSCODEDESC"))
        .setValue(chosen && dtmJAILCFG && !dtmJAILCFG->tblCFGCLASS.isEmpty()
                      ? dtmJAILCFG->tblCFGCLASS.fieldByName(QStringLiteral("CLASSDESC")).asString()
                      : QString());
  });
  connect(f.lkplstInmateStatus, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    // The same rule as the class code, except that any error is ignored.
    try {
      DataSet &b = Booking();
      if (!editing(b)) return;
      const bool chosen = !fraKRInmRecView1->lkplstInmateStatus->currentText().isEmpty();
      b.fieldByName(QStringLiteral("INMATESTATUSDESC"))
          .setValue(chosen && dtmJAILCFG && !dtmJAILCFG->tblImateStatus.isEmpty()
                        ? dtmJAILCFG->tblImateStatus.fieldByName(QStringLiteral("INMATESTATUSDESC")).asString()
                        : QString());
    } catch (...) {
    }
  });
  // The filter is parented to the window, so it is deleted with it.
  f.lblPublicRecord->installEventFilter(new DoubleClickFilter(this, [this] { PublicRecordDoubleClick(); }));
  connect(f.chkbxTrusty, &QCheckBox::clicked, this, [this] {
    DataSet &b = Booking();
    // A trusty change is posted at once while editing. A refused or failed post puts the row back
    // and shows why.
    if (editing(b)) postOrShow(b);
  });

  // Jurisdiction, work log, About.
  actChangeJurisdiction = new Action(QStringLiteral("..."), this);
  actChangeJurisdiction->setOnUpdate([this, &dm] {
    try {
      // Every access level other than "XX" enables both the action and its button.
      const bool ok = dm.xsChangeJurisdictionAccess != QLatin1String("XX");
      actChangeJurisdiction->setEnabled(ok);
      fraKRInmRecView1->btnChangeJurisdiction->setEnabled(ok);
    } catch (...) {
    }
  });
  actChangeJurisdiction->setOnExecute([this] { ChangeJurisdictionExecute(); });
  connect(f.btnChangeJurisdiction, &QPushButton::clicked, this, [this] { actChangeJurisdiction->execute(); });

  actWorkLog = new Action(QStringLiteral("Work Log"), this);
  actWorkLog->setOnExecute([] {
    try {
      ShowWorkLog();
    } catch (const std::exception &e) {
      hv::ui::warningBox(hv::ui::exceptionText(e));
    }
  });
  // Placed in the trusty checkbox's box layout when it has one; otherwise the button is parented
  // but not placed.
  bbWorkLog = new QPushButton(QStringLiteral("Work Log"), f.chkbxTrusty->parentWidget());
  bbWorkLog->setObjectName(QStringLiteral("bbWorkLog"));
  if (auto *l = qobject_cast<QBoxLayout *>(f.chkbxTrusty->parentWidget()->layout())) l->addWidget(bbWorkLog);
  connect(bbWorkLog, &QPushButton::clicked, this, [this] { actWorkLog->execute(); });

  take(actAbout);
  actAbout->setOnUpdate([a = actAbout] { a->setEnabled(true); });
  actAbout->setOnExecute([] {
    try {
      ShowAbout();
    } catch (const std::exception &e) {
      hv::ui::warningBox(hv::ui::exceptionText(e));
    }
  });

  // The visit and watch actions are wired last, after everything above.
  wireVisitAndWatchActions();
}

void TfrmKRInmRecView::ShowHousingRecommendation() {
  TdtmKarrow &dm = *dtmKarrow;
  // Takes the newest assessment for this booking that names a housing unit, ordered by
  // CustAssessDateTime descending, and reads only its first row.
  OpenScratchQuery(dm.qryGeneric,
                           QStringLiteral("SELECT HousingUnit FROM KRCustodyAssess WHERE BookNo = :BookNo AND "
                                          "HousingUnit <> '' ORDER BY CustAssessDateTime DESC"),
                           {{"BookNo", text(Booking(), "BOOKNO")}});
  if (dm.qryGeneric.isEmpty())
    mmAssessRecommend->clear();
  else
    mmAssessRecommend->setPlainText(dm.qryGeneric.fieldByName(QStringLiteral("HousingUnit")).asString());
  // qryGeneric is a shared scratch query, closed again once the unit is read.
  dm.qryGeneric.close();
}

// Runs like the default interview path, with no default form, no PREA form and no housing refresh.
// Errors show as a warning instead of passing on.
void TfrmKRInmRecView::UserDefinedClassification() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    ReadInterviewRights();
    SetParamsAndOpenMany({&dm.qryAsses}, QStringLiteral("BookNo"), dm.xsKRNO);
    dm.xbCustodyAssessment = false;
    ShowAssessmentSelection(false, false);
    if (fraKRInmRecView1->fraAttachments1) fraKRInmRecView1->fraAttachments1->actRefreshExecute();
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
}

void TfrmKRInmRecView::LoadUserDefinedInterviews() {
  // Adds a new submenu on each call; it is built from the user-defined forms read just below.
  ClassificationInterviews1 = miQuestionnaires->addMenu(QStringLiteral("Classification Interview(s)"));
  ClassificationInterviews1->setObjectName(QStringLiteral("ClassificationInterviews1"));
  // When the shared setting is off, both default interview actions are hidden, but the
  // user-defined forms are still listed.
  if (dtmSharedINI &&
      !dtmSharedINI->GetBooleanValue(QStringLiteral("Booking"), QStringLiteral("ShowDefaultAssessmentForm"), true)) {
    actAssessment->setVisible(false);
    actDefaultClassificationInterviewPREA->setVisible(false);
  }
  if (!dtmJAILCFG) return;
  DataSet &forms = dtmJAILCFG->qryCfg_UserDef_Forms;
  try {
    // Opens the configured forms filtered on FORM_TYPE 1. If it cannot be opened, the submenu
    // stays empty and hidden.
    SetParamsAndOpen(&forms, QStringLiteral("FORM_TYPE"), 1);
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return;
  }
  int number = 0;
  for (forms.first(); !forms.eof(); forms.next()) {
    const QString caption = forms.fieldByName(QStringLiteral("FORM_NAME")).asString();
    // Captions are the forms' names as stored; "&" is no hot key here.
    QAction *item = ClassificationInterviews1->addAction(QString(caption).replace(u'&', QStringLiteral("&&")));
    // Object names number the items in query order: ClassificationForm1, ClassificationForm2, and
    // so on.
    item->setObjectName(QStringLiteral("ClassificationForm") + QString::number(++number));
    item->setData(caption);
    // Each item keeps its stored name, which is matched again at click time.
    connect(item, &QAction::triggered, this, [this, caption] { UserDefinedInterviewClick(caption); });
  }
  // The submenu is shown only when at least one form was listed.
  ClassificationInterviews1->menuAction()->setVisible(number > 0);
}

void TfrmKRInmRecView::UserDefinedInterviewClick(const QString &formName) {
  DataSet &forms = dtmJAILCFG->qryCfg_UserDef_Forms;
  // locate positions qryCfg_UserDef_Forms on the chosen form. That current row is what the
  // interview then uses, since the name itself is not passed on.
  if (!forms.active() || !forms.locate(QStringLiteral("FORM_NAME"), formName)) {
    hv::ui::informationBox(
        QStringLiteral("The asoicated form was not found.  Please ensure the jail configuration has not been changed."));
    return;
  }
  UserDefinedClassification();
}

void TfrmKRInmRecView::RefreshCicReplies() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // Closed first so that opening it again rereads the replies.
    dm.qryCicReplies.close();
    SetParamsAndOpen(&dm.qryCicReplies, QStringLiteral("inmateUniqueKey"), text(Booking(), "UniqueKey"));
  } catch (...) {
    // Replies that cannot be read leave the list empty; the refresh time
    // still shows when it was tried.
  }
  // Shows the time of the attempt in 12-hour form with a lowercase suffix, for example "2:05 pm".
  fraKRInmRecView1->lblLastRefreshed->setText(QTime::currentTime().toString(QStringLiteral("h:mm ap")));
}

void TfrmKRInmRecView::CicWantedClick() {
  TdtmKarrow &dm = *dtmKarrow;
  // The local shared_ptr keeps the service alive while the working message runs.
  std::shared_ptr<ICicService> service = dm.cicService;
  if (!service || !service->IsServiceOk()) {
    hv::ui::errorBox(QStringLiteral("CIC Service is unavailable."));
    return;
  }
  try {
    ShowCicWorkingMessage(service);
  } catch (const std::exception &e) {
    hv::ui::errorBox(QStringLiteral("There was a problem establishing a link to the CIC Service. Please verify your "
                                    "Web Services configuration is correct and try again.\r\n\r\n[") +
                     hv::ui::exceptionText(e) + QStringLiteral("]"));
    // Marking the service not OK disables actCicWanted on its next update.
    service->SetServiceIsNotOk();
  }
  // Replies are reread whether or not the query succeeded.
  RefreshCicReplies();
}

void TfrmKRInmRecView::PublicRecordDoubleClick() {
  DataSet &b = Booking();
  // A booking held view-only (found released or deleted elsewhere, and
  // told so once) is only shown, as one opened to be viewed.
  if (b.isEmpty() || !bookingGone_.isEmpty()) return;
  const QString publicRecord = QStringLiteral("PublicRecord");
  try {
    // The label's value is switched, not whatever is stored meanwhile.
    if (!SetOppositeOfShown(b, publicRecord, ShownFlag(b, publicRecord))) {
      ShowPublicRecordLabel();
      return;
    }
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return;
  }
  // Posted only after a switch. A failed post puts the row back before the label is redrawn.
  postOrShow(b);
  ShowPublicRecordLabel();
}

void TfrmKRInmRecView::PrintConfinementPlacement(bool protective) {
  TdtmKarrow &dm = *dtmKarrow;
  const QString kind = protective ? QStringLiteral("Protective") : QStringLiteral("Administrative");
  // A registered confinement printer prints the named report; otherwise the jail forms print. The
  // log row is written only when printing succeeded.
  const bool printed =
      ConfinementFormPrinterRegistered()
          ? PrintConfinementForm(protective ? QStringLiteral("rptProtective") : QStringLiteral("rptAdministrative"))
          : PrintJailFormsConfinement(protective);
  if (!printed) return;
  // Logged under the booking row's BOOKNO and ECSOID, with an empty record key.
  dm.WriteKarrowTransLog(text(Booking(), "BOOKNO"), text(Booking(), "ECSOID"), QString(),
                         QStringLiteral("Inmate Reports, Forms, Confinement Placement, ") + kind,
                         QStringLiteral("KARROW"), etPrint);
}

void TfrmKRInmRecView::ChangeJurisdictionExecute() {
  try {
    DataSet &b = Booking();
    // Unsaved edits must be saved first. Cancel, or a save that fails, opens no window.
    if (editing(b)) {
      if (hv::ui::messageDlg(QStringLiteral("Entering the Jurisdiction Billing form will Save all changes.\r\nSave "
                                            "Changes and continue?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::MsgButtons(hv::ui::mbYes) | hv::ui::mbCancel) !=
          hv::ui::mrYes)
        return;
      if (!postOrShow(b)) return;
    }
    TfrmChangeJurisdiction window;
    window.setWindowTitle(QStringLiteral("Change Inmate Jurisdiction"));
    // The jurisdiction window runs modally. Any error from it, or from the steps before it, is
    // swallowed.
    window.exec();
  } catch (...) {
  }
}
