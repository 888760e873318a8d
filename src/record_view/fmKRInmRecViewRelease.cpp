// The release of an inmate from the Release tab: the release right, the
// error rules (any failure stops the release) and the warning rules (the
// officer may go on), the sex-offender registration acknowledgement, the
// fingerprint match, then the release itself in one transaction on the
// jail database: property handed back, issued property returned, the
// booking moved to the history, the billing period closed.
//
// The release sheet is asked for and printed before the transaction
// starts, so no write lock is held while its preview is open; the
// booking's rows (person index, movements, booking) stay record-locked by
// this program for the whole action.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <utility>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/krmainmenu.h"
#include "devices/fingerprint/fingerprintlibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/translog.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jail/errorlog.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/validation/validationtools.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/refusal.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/fmReleaseValidation.h"
#include "record_view/recordviewinternal.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

QString text(const DataSet &ds, const char *field) {
  hv::db::Field *f = ds.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

bool empty(const QLineEdit *e) { return e->text().trimmed().isEmpty(); }
// A look-up is empty when it stands for no value.
bool empty(const hv::ui::DBLookupCombo *c) { return c->lookupValue().toString().trimmed().isEmpty(); }

// An amount in whole ten-thousandths of the currency unit, as stored.
qint64 tenThousandths(double amount) { return std::llround(amount * 10000.0); }

// The release's error text of a caught error.
QString errorText(const std::exception &e) { return hv::ui::exceptionText(e); }

// The hourglass while the action runs; the previous cursor afterwards.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void TfrmKRInmRecView::wireReleaseAction() {
  actReleaseInmate = new hv::ui::Action(QStringLiteral("Release Inmate"), this);
  actReleaseInmate->setObjectName(QStringLiteral("acReleaseInmate"));
  actReleaseInmate->setOnExecute([this] { acReleaseInmateExecute(); });
  // The release button is enabled by the Release tab from the rights, and
  // shows the action off with it (a booking held view-only).
  QPushButton *button = fraKRInmRecView1->bbReleaseInmate;
  connect(button, &QPushButton::clicked, this, [this] { actReleaseInmate->execute(); });
  connect(actReleaseInmate, &QAction::changed, button, [this, button] {
    if (!actReleaseInmate->isEnabled()) button->setEnabled(false);
  });
}

void TfrmKRInmRecView::ShowNotReleasedMessage() {
  hv::ui::messageDlg(QStringLiteral("Inmate [") + dtmKarrow->xsInmateName + QStringLiteral("] was not released."),
                     hv::ui::MsgKind::Information, hv::ui::mbOK, hv::ui::mbNone, this);
}

// ---- The error rules --------------------------------------------------------------

void TfrmKRInmRecView::BuildReleaseErrorRules(TValidationList &list) {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  auto add = [&](const char *caption, const QString &message, QObject *highlight, std::function<bool()> fails) {
    list.Add(new TValidationRule(QLatin1String(caption), message, highlight, [fails](TValidationRule *r) {
      r->SetStatus(fails() ? vsFailed : vsPassed);
    }));
  };
  // CheckJurisdictionSet
  add("Jurisdiction Not Set", QStringLiteral("Inmate Jurisdiction is required."), nullptr, [&f] {
    return BookingIniProvider::GetJurisdictionIsRequired() && empty(f.dbedtOtherJurisdiction);
  });
  // CheckInmateStatusSet
  add("Inmate Status Not Set", QStringLiteral("Inmate Status is required."), nullptr, [&f] {
    return BookingIniProvider::GetInmateStatusIsRequired() && empty(f.lkplstInmateStatus);
  });
  // CheckReleaseReason
  add("Release Reason Not Set", QStringLiteral("You must select a reason for release!"), nullptr, [&f] {
    for (QCheckBox *b : {static_cast<QCheckBox *>(f.dbchkbxRelEscape), static_cast<QCheckBox *>(f.dbchkbxTimeServed),
                         static_cast<QCheckBox *>(f.dbchkbxRelOther), static_cast<QCheckBox *>(f.DBchbxRORJOR),
                         static_cast<QCheckBox *>(f.DBChkbxCourtOrder), static_cast<QCheckBox *>(f.DBChkbxTrasferred),
                         static_cast<QCheckBox *>(f.dbchkDemandAgncy), static_cast<QCheckBox *>(f.DBChkbxExtraditionTo),
                         static_cast<QCheckBox *>(f.dbchkCareCenter), static_cast<QCheckBox *>(f.dbxBondOutPayment),
                         static_cast<QCheckBox *>(f.DBChkbxFurlought)})
      if (b->isChecked()) return false;
    return true;
  });
  // CheckDoNotRelease
  add("Do Not Release Set", QStringLiteral("This inmate record is marked \"Do Not Release\"."), nullptr,
      [&f] { return f.dbxDoNotRel->isChecked(); });
  // CheckReleaseDate, CheckReleaseTime. The date is told from the booking's
  // value the box edits: the box shows "0" for a date never entered.
  add("Release Date Not Set", QStringLiteral("A release date is needed."), f.dedDateOfRelease, [&f] {
    const hv::db::Field *date = f.dedDateOfRelease->link().field();
    return !date || date->isNull();
  });
  add("Release Time Not Set", QStringLiteral("A release time is needed."), f.edTimeOfRelease,
      [&f] { return empty(f.edTimeOfRelease); });
  // CheckReleaseAfterBooking
  add("Release Before Booking", QStringLiteral("The release date/time cannot be before the booking date/time."),
      f.dedDateOfRelease, [this, &f] {
        if (empty(f.dedDateOfRelease) || empty(f.edTimeOfRelease)) return false;
        const DataSet &b = dtmKarrow->tblKarrow;
        const QDateTime relDate = b.fieldByName(QStringLiteral("RELDATE")).asDateTime();
        const QDateTime relTime = b.fieldByName(QStringLiteral("RELTIME")).asDateTime();
        const QDateTime bookDate = b.fieldByName(QStringLiteral("BOOKDATE")).asDateTime();
        const QDateTime bookTime = b.fieldByName(QStringLiteral("BOOKTIME")).asDateTime();
        if (!relDate.isValid() || !bookDate.isValid()) return false;
        const QDateTime released(relDate.date(), relTime.isValid() ? relTime.time() : QTime(0, 0));
        const QDateTime booked(bookDate.date(), bookTime.isValid() ? bookTime.time() : QTime(0, 0));
        return released < booked;
      });
  // CheckSupervisor, CheckReleasingOfficer
  add("Supervisor Not Set", QStringLiteral("The supervisors name has not been entered."), f.dlstSupervisorName,
      [&f] { return empty(f.dlstSupervisorName); });
  add("Releasing Officer Name Not Set", QStringLiteral("The officers name has not been entered."), f.dlstOfficerName,
      [&f] { return empty(f.dlstOfficerName); });
  // CheckHold
  add("Hold on Inmate", QStringLiteral("This inmate is checked to be kept on hold. Uncheck to release."), nullptr,
      [&f] { return f.dbxHoldImate->isChecked(); });
  // CheckBondCases
  add("No Bond Cases", QStringLiteral("This inmate has no bond cases and can't be released."), nullptr,
      [] { return dtmKarrow->AnyCaseNoBond(); });
  // CheckBondOutAmountEntered
  add("Empty Bond Amount", QStringLiteral("Inmate Check For Bond Out but amount or Power No. had not been entered"),
      f.dedBondOutAmount, [&f] { return f.dbxBondOutPayment->isChecked() && empty(f.dedBondOutAmount); });
  // CheckBondOutCoversBond: whole ten-thousandths on both sides, so that an
  // amount equal to the total passes.
  add("Insufficient Bond Amount",
      QStringLiteral("Bond Out Amount entered will not cover bond.  Inmate cannot be released."), f.dedBondOutAmount,
      [this, &f] {
        if (!f.dbxBondOutPayment->isChecked() || empty(f.dedBondOutAmount)) return false;
        const DataSet &b = Booking();
        const double total = KRMainMenu::CalculateBondTotal(text(b, "BOOKNO"), text(b, "ECSOID"));
        const double entered = dtmKarrow->tblKarrow.fieldByName(QStringLiteral("BONDOUTAMOUNT")).asFloat();
        return tenThousandths(total) > tenThousandths(entered);
      });
  // CheckExtraditionDestination
  add("No Destination for Extradition",
      QStringLiteral("This inmate is checked to be extradited, but information regarding the place of extradition "
                     "has not been entered."),
      f.dedExtraditionTo, [&f] { return f.DBChkbxExtraditionTo->isChecked() && empty(f.dedExtraditionTo); });
  // CheckDemandingAgency
  add("No Demanding Agency", QStringLiteral("A demanding agency is indicated, but no demanding agency is defined."),
      f.dedDemandingAgency, [&f] { return f.dbchkDemandAgncy->isChecked() && empty(f.dedDemandingAgency); });
  // CheckExtraditionHoldDestination
  add("No Destination for Extradition Hold",
      QStringLiteral("This inmate is checked to be held for extradition, but information regarding the place of "
                     "extradition has not been entered."),
      f.dedExtraditionTo,
      [&f] { return f.dbxHoldExt->isChecked() && empty(f.dedExtraditionTo) && empty(f.dedDemandingAgency); });
}

// ---- The warning rules ------------------------------------------------------------

void TfrmKRInmRecView::BuildReleaseWarningRules(TValidationList &list) {
  TdtmKarrow &dm = *dtmKarrow;
  auto add = [&](const QString &caption, const QString &message, std::function<bool()> fails) {
    list.Add(new TValidationRule(caption, message, nullptr, [fails](TValidationRule *r) {
      r->SetStatus(fails() ? vsFailed : vsPassed);
    }));
  };
  // CheckCasesObts: only with the verification on.
  if (BookingIniProvider::GetVerifyObts()) {
    const QString label = dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("UserStrings"),
                                                                       QStringLiteral("FingerPrintLabel"), QStringLiteral("OBTS"))
                                       : QStringLiteral("OBTS");
    add(label,
        QStringLiteral("There are cases without the ") + label +
            QStringLiteral(" number entered. Do you wish to continue with the ") + QStringLiteral("Release Process?"),
        [&dm] {
          TNvMSQuery &q = dm.qryGeneric;
          q.close();
          q.setConnection(dm.tblKarrow.connection());
          q.setSqlText(QStringLiteral("SELECT COUNT(*) AS Counted FROM KRCase (NOLOCK) ") +
                       QStringLiteral(" WHERE BookNo = :BookNo AND ISNULL(OBTS, '') = '' "));
          q.paramByName(QStringLiteral("BookNo")).value = dm.xsKRNO;
          q.open();
          const bool any = q.fieldByName(QStringLiteral("Counted")).asInteger() > 0;
          q.close();
          return any;
        });
  }
  // CheckPendingWarrants, CheckVictimNotification, CheckCurrentVisitors,
  // CheckCasesPending, CheckInmatePropertyReleased, CheckIssuedPropertyReturned
  add(QStringLiteral("Pending Warrants"), QStringLiteral("This inmate has pending warrants. Do you still want to release?"),
      [&dm] { return dm.InmateHasWarrants(dm.xsKRMNINO); });
  add(QStringLiteral("Notify Victims"),
      QStringLiteral("This inmate has victims that need to be notified.  Do you still want to release?"),
      [&dm] { return !dm.InmateVictimsNeedToBeNotify(dm.xsKRNO); });
  add(QStringLiteral("Current Visitors"),
      QStringLiteral("This inmate has visitors currently visiting.  The visitors will be updated to checked out if the "
                     "release is continued.  Do you still want to release?"),
      [&dm] { return dm.InmateVisitorsAreCurrentlyVisiting(dm.xsKRNO); });
  // (Read again inside the release's transaction, the answer is only read:
  // nothing is written before the release's own rows.)
  add(QStringLiteral("Cases Pending"), QStringLiteral("This inmate has cases pending. Do you still want to release?"),
      [this, &dm] { return dm.CheckIfCasesPending(!releaseRulesOnlyRead_); });
  add(QStringLiteral("Inmate Property"),
      QStringLiteral("Inmate property has not been released. Do you still want to release? If you release this "
                     "inmate, property will automatically be released to the inmate."),
      [&dm] { return !Cell().InmatePropertyReleased(dm.xsKRNO); });
  add(QStringLiteral("Issued Property"),
      QStringLiteral("Issued property has not been returned. Do you still want to release? If you release this "
                     "inmate, property will automatically be set as returned."),
      [&dm] { return !dm.IssuedPropertyReturned(dm.xsKRNO); });
}

// ---- Whether the inmate can be released -----------------------------------------

bool TfrmKRInmRecView::InmateCanBeReleased() {
  TdtmKarrow &dm = *dtmKarrow;
  releaseWarningsAnswered_.clear();
  releaseRowsAsked_ = ReleasedRowsAsStored(*dm.tblKarrow.connection());
  try {
    {
      TValidationList errors;
      BuildReleaseErrorRules(errors);
      errors.Validate();
      if (!errors.AllRulesPassed()) {
        ShowReleaseErrors(dm.xsInmateName, errors);
        for (errors.FirstError(); TValidationRule *r = errors.CurrentError(); errors.NextError())
          if (auto *w = qobject_cast<QWidget *>(r->NotificationObject()))
            w->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(Qt::yellow).name()));
        ShowNotReleasedMessage();
        return false;
      }
    }
    {
      TValidationList warnings;
      BuildReleaseWarningRules(warnings);
      warnings.Validate();
      if (!warnings.AllRulesPassed()) {
        for (warnings.FirstError(); TValidationRule *r = warnings.CurrentError(); warnings.NextError())
          releaseWarningsAnswered_ << r->ErrorCaption();
        if (!ShowReleaseWarnings(dm.xsInmateName, warnings)) {
          ShowNotReleasedMessage();
          return false;
        }
        if (hv::ui::messageDlg(QStringLiteral("Release this inmate?  Are you sure?"), hv::ui::MsgKind::Confirmation,
                               hv::ui::mbYesNo, hv::ui::mbNone, this) != hv::ui::mrYes) {
          ShowNotReleasedMessage();
          return false;
        }
      }
    }
    DataSet &k = dm.tblKarrow;
    const bool predator = k.fieldByName(QStringLiteral("SexualPredator")).asBoolean();
    const bool offender = k.fieldByName(QStringLiteral("SexOffender")).asBoolean();
    if (predator || (offender && BookingIniProvider::GetSexOffenderRegistration())) {
      const int answer = ShowButtonChoiceDialog(
          QStringLiteral("Sexual Predator / Offender Registration"),
          QStringLiteral("This Inmate has been flagged as a Sexual Predator or Offender, as per Statute you are "
                         "required to register this Inmate prior to release."),
          0, {QStringLiteral(" Cancel "), QStringLiteral(" Ok ")});
      if (answer == 2) {
        UpdateInmateRecordSexualOffenderOfficerAcknowledgement(
            dtmAccess ? dtmAccess->GetLoginOFFNAME(dm.xsKRUserName) : dm.xsKRUserName, AccessGetLoginPERNO(dm.xsKRUserName),
            dm.xsKRMNINO, dm.xsKRNO);
        k.refresh();
      } else {
        // The officer declined: noted, and the release goes on.
        dm.WriteKarrowTransLog(text(k, "BOOKNO"), text(k, "ECSOID"), QString(),
                               QStringLiteral("User Canceled Sexual Predator or Offender Registration"),
                               QStringLiteral("Jail Booking"), etView);
      }
    }
    return VerifyReleasePrints();
  } catch (const std::exception &e) {
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (errorText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.InmateCanBeReleased")).toStdString());
  }
}

void TfrmKRInmRecView::UpdateInmateRecordSexualOffenderOfficerAcknowledgement(const QString &officerName,
                                                                              const QString &officerPerNo,
                                                                              const QString &personNo,
                                                                              const QString &bookNo) {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // The acknowledgement and its audit row commit together.
    dm.dbJAIL.startTransaction();
    try {
      dm.dbJAIL.execute(QStringLiteral("Update Karrow set SexualOffenderOrPredatorRegistrationBy = :OfficerName, "
                                       "SexualOffenderOrPredatorRegistrationByPerNo = :OfficerPerNo where BookNo = :BookNo"),
                        {{QStringLiteral("OfficerName"), officerName},
                         {QStringLiteral("OfficerPerNo"), officerPerNo},
                         {QStringLiteral("BookNo"), bookNo}});
      dm.WriteKarrowTransLogIn(dm.dbJAIL, bookNo, personNo, QString(),
                               QStringLiteral("User Acknowledge Sexual Predator or Offender Registration"),
                               QStringLiteral("Jail Booking"), etView);
      dm.dbJAIL.commit();
    } catch (...) {
      if (dm.dbJAIL.inTransaction()) dm.dbJAIL.rollback();
      throw;
    }
  } catch (const std::exception &e) {
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (errorText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.UpdateInmateRecordSexualOffenderOfficerAcknowledgement"))
            .toStdString());
  }
}

// ---- The rules read again where the release writes ------------------------------

QStringList TfrmKRInmRecView::ReleasedRowsAsStored(hv::db::Connection &db) const {
  const hv::db::ParamValues book{{QStringLiteral("BOOKNO"), dtmKarrow->xsKRNO}};
  QStringList rows;
  auto read = [&](const QString &table, const QString &sql) {
    for (const auto &row : db.select(sql, book).rows) {
      QStringList values{table};
      for (const QVariant &v : row) values << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
      rows << values.join(u'|');
    }
  };
  read(QStringLiteral("KRIPROP"),
       QStringLiteral("SELECT UNIQUEKEY, PROPERTYNO, PROPRELEASE, RETDATE, RETTIME, RETOFFNO, RETOFFNAME, RELEASETOMNINO, "
                      "RELEASETONAME FROM KRIPROP WHERE BOOKNO = :BOOKNO"));
  read(QStringLiteral("KRPITEMS"),
       QStringLiteral("SELECT UNIQUEKEY, PROPERTYNO, RELEASE, RELEASENAME, RELEASETOMNI, ReleasedDateTime FROM KRPITEMS "
                      "WHERE BOOKNO = :BOOKNO"));
  read(QStringLiteral("KRWatchLog"),
       QStringLiteral("SELECT UniqueKey, Suspend, Complete, WatchEnd, WatchEndPerNo FROM KRWatchLog WHERE BookNo = :BOOKNO "
                      "AND Complete = 0"));
  read(QStringLiteral("KRISSUEDPROP"),
       QStringLiteral("SELECT UniqueKey, Returned, ReceivedOn, ReceivedByPerNo FROM KRISSUEDPROP WHERE BookNo = :BOOKNO"));
  read(QStringLiteral("CheckInOut"),
       QStringLiteral("SELECT UniqueKey, CheckOutTime, CheckOutReasonCode, CheckOutOfficerName, CheckOutOfficerNumber "
                      "FROM CheckInOut WHERE BookNo = :BOOKNO AND CheckOutTime IS NULL"));
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString TfrmKRInmRecView::ReleaseRulesChangedMeanwhile() {
  const QString changed = QStringLiteral("Another user has changed this inmate's records meanwhile:\r\n\r\n");
  const QString notReleased = QStringLiteral("\r\n\r\nInmate [") + dtmKarrow->xsInmateName +
                              QStringLiteral("] was not released.");
  releaseRulesOnlyRead_ = true;
  const auto reading = qScopeGuard([this] { releaseRulesOnlyRead_ = false; });
  {
    TValidationList errors;
    BuildReleaseErrorRules(errors);
    errors.Validate();
    errors.FirstError();
    if (TValidationRule *r = errors.CurrentError())
      return changed + r->ErrorCaption() + QStringLiteral(": ") + r->ErrorMessage() + notReleased;
  }
  TValidationList warnings;
  BuildReleaseWarningRules(warnings);
  warnings.Validate();
  for (warnings.FirstError(); TValidationRule *r = warnings.CurrentError(); warnings.NextError())
    if (!releaseWarningsAnswered_.contains(r->ErrorCaption()))
      return changed + r->ErrorCaption() + QStringLiteral(": ") + r->ErrorMessage() + notReleased;
  // The rows it changes by its own rule, as the officer was asked about
  // them: one changed or gone since refuses it (one added meanwhile goes
  // with the warning answered, as an issued item does).
  const QStringList now = ReleasedRowsAsStored(dtmKarrow->dbJAIL);
  for (const QString &row : std::as_const(releaseRowsAsked_)) {
    if (now.contains(row)) continue;
    const QString table = row.section(u'|', 0, 0);
    QString what;
    if (table == QLatin1String("KRWatchLog"))
      what = QStringLiteral("Watches: an open watch of the inmate was changed.");
    else if (table == QLatin1String("KRISSUEDPROP"))
      what = QStringLiteral("Issued Property: the inmate's issued property was changed.");
    else if (table == QLatin1String("CheckInOut"))
      what = QStringLiteral("Checked Out: the inmate's check-out was changed.");
    else
      what = QStringLiteral("Inmate Property: the inmate's property was changed.");
    return changed + what + notReleased;
  }
  return QString();
}

// ---- The fingerprint match ------------------------------------------------------

bool TfrmKRInmRecView::VerifyReleasePrints() {
  TdtmKarrow &dm = *dtmKarrow;
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
  if (!FCaptureFingerPrints) return true;
  try {
    TNvMSQuery &q = JailMNI().qryGeneric;
    q.close();
    q.setSqlText(QStringLiteral("SELECT COUNT (*) AS \"Counted\" FROM MNIBiometrics WHERE MNINo = :MNINo"));
    q.paramByName(QStringLiteral("MNINo")).value = text(Booking(), "ECSOID");
    q.open();
    const int prints = q.fieldByName(QStringLiteral("Counted")).asInteger();
    q.close();
    if (prints < 1) {
      hv::ui::informationBox(QStringLiteral(
          "The option to verify the inmates fingerprint on release will be skipped for this inmate.  The inmate does "
          "not have any fingerprints on file to check.  "));
      return true;
    }
    if (hv::ui::messageDlg(QStringLiteral("Do you want to match fingerprint(s) for the inmate?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) != hv::ui::mrYes)
      return true;
    for (;;) {
      const QString officer = AccessGetLoginPERNO(dm.xsKRUserName);
      const int minimum = recordview::CaptureFingerPrintsMinPercentage();
      const QString library = recordview::CaptureFingerPrintsLibrary();
      if (DllMatchAllPrints(library, text(Booking(), "ECSOID"), dm.xsKRNO, officer, minimum) & 0xFF) return true;
      const int answer = recordview::AskFingerPrintTryAgain(
          QStringLiteral("A fingerprint was not matched.  Do you want to try again?  \r\n\r\nClick Yes to try to match "
                         "a fingerprint again.\r\nClick No to skip fingerprint matching and continue release.\r\nClick "
                         "Cancel to stop releasing the inmate."),
          this);
      if (answer == hv::ui::mrYes) continue;
      return answer == hv::ui::mrNo;
    }
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfrmKRInmRecView.VerifyReleasePrints"));
    return false;
  }
}

// ---- The fingerprint library's settings ----------------------------------------

QString recordview::CaptureFingerPrintsLibrary() {
  return hv::config::GetLibraryFolder() +
         (dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrintsDll"),
                                                      QStringLiteral("Fenmoor.dll"))
                       : QStringLiteral("Fenmoor.dll"));
}

int recordview::CaptureFingerPrintsMinPercentage() {
  return dtmSharedINI ? dtmSharedINI->GetIntegerValue(QStringLiteral("Karrow"),
                                                      QStringLiteral("CaptureFingerPrintsMinPercentage"), 70)
                      : 70;
}

int recordview::AskFingerPrintTryAgain(const QString &text, QWidget *parent) {
  hv::ui::MessageRequest r;
  r.kind = hv::ui::MsgKind::Confirmation;
  r.caption = QStringLiteral("Confirm");
  r.text = text;
  r.buttons = hv::ui::mbYesNoCancel;
  return hv::ui::messageDlg(r, parent);
}

// ---- The release ------------------------------------------------------------------

namespace {
// A row the release changes by its own rule is held by another
// workstation: the release is refused before anything is written.
class ReleaseRowHeldError : public hv::db::DbError {
 public:
  using hv::db::DbError::DbError;
};
const QString kPropertyHeld = QStringLiteral(
    "Unable to release Property Record and Items, they are being \r\nmodified by another user, please try again later.");
const QString kIssuedHeld = QStringLiteral(
    "Unable to set property as returned.  They are being modified by another user, please try again later.");
}  // namespace

void TfrmKRInmRecView::PrintReleaseSheetOnRelease(const QString &bookNo, const QString &person) {
  xbCallOnInmateRelease = true;
  releasedBookNo_ = bookNo;
  releasedPerson_ = person;
  const auto reset = qScopeGuard([this] {
    xbCallOnInmateRelease = false;
    releasedBookNo_.clear();
    releasedPerson_.clear();
  });
  if (PrintReleaseSheet) {
    PrintReleaseSheet();
  } else if (auto *item = findChild<QAction *>(QStringLiteral("ReleaseSheet1"))) {
    item->trigger();
  }
}

void TfrmKRInmRecView::acReleaseInmateExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  xbCallOnInmateRelease = false;
  WaitCursor wait;
  // The record locks of the action, released however it ends (by key: the
  // booking row is no longer in KARROW once it is released).
  struct HeldLocks {
    QList<std::pair<hv::db::Connection *, std::pair<QString, QStringList>>> sets;
    // Each lock table is dropped once, by the lock layer: one let go of
    // inside the release's transaction waits for it to end, so a rollback
    // cannot bring it back.
    ~HeldLocks() { release(); }
    void release() {
      for (const auto &s : std::exchange(sets, {})) UnlockRowsByKeys(s.first, s.second.first, s.second.second);
    }
  } locks;
  try {
    DataSet &k = dm.tblKarrow;
    // What the officer changed in the booking (a reason ticked) is stored
    // with its own save row, together, whatever becomes of the release.
    const auto storePending = [&] {
      if (k.state() != DataSetState::Edit && k.state() != DataSetState::Insert) return;
      PostInTransaction(dm.dbJAIL, dm.tblKarrow, [&] {
        dm.WriteKarrowTransLogIn(dm.dbJAIL, text(k, "BOOKNO"), text(k, "ECSOID"), QString(),
                                 QStringLiteral("Save So Far"), QStringLiteral("KARROW"), etUpdate);
      });
    };
    storePending();
    dm.xsInmateName = text(k, "LNAME") + QStringLiteral(", ") + text(k, "FNAME") + u' ' + text(k, "MNAME");
    dm.xsKRNO = text(k, "BOOKNO");
    const hv::db::ParamValues person{{QStringLiteral("ECSOID"), dm.xsKRMNINO}};
    const hv::db::ParamValues both{{QStringLiteral("ECSOID"), dm.xsKRMNINO}, {QStringLiteral("BOOKNO"), dm.xsKRNO}};
    const QString ofBoth = QStringLiteral("ECSOID = :ECSOID AND BOOKNO = :BOOKNO");
    auto lock = [&](hv::db::Connection *c, const QString &table, const QString &where, const hv::db::ParamValues &values) {
      QStringList keys;
      LockRowsWhere(c, table, where, values, &keys);
      locks.sets.append({c, {table, keys}});
    };
    // The rows the release changes by its own rule, held on the booking's
    // connection; one held elsewhere is told in `held` (empty: the lock's
    // own words).
    auto lockOrTell = [&](const QString &table, const QString &where, const hv::db::ParamValues &values,
                          const QString &held) {
      try {
        lock(k.connection(), table, where, values);
      } catch (const ENvDBLockError &e) {
        throw ReleaseRowHeldError(held.isEmpty() ? errorText(e) : held);
      }
    };
    lock(&JailMNI().dbMNI, QStringLiteral("MNI"), QStringLiteral("ECSOID = :ECSOID"), person);
    lock(dm.qryKRMove.connection(), QStringLiteral("KRMOVE"), ofBoth, both);
    lock(k.connection(), QStringLiteral("KARROW"), ofBoth, both);
    // A booking released or deleted on another workstation meanwhile: told
    // before anything is asked, the window then only shows it.
    if (locks.sets.last().second.second.isEmpty()) BookingGone();

    dm.xsKRRELAccessLevel = dtmAccess ? dtmAccess->GetAccessLevel(dm.xsKRUserName, QStringLiteral("JAIL"),
                                                                  QStringLiteral("KARROW"), QStringLiteral("AUTH_RELEASE"))
                                      : QString();
    if (dm.xsKRRELAccessLevel != QLatin1String("FA")) {
      hv::ui::messageDlg(QStringLiteral("Insufficient rights to release inmate. Only supervisors \rcan release inmates."),
                         hv::ui::MsgKind::Information, hv::ui::mbOK, hv::ui::mbNone, this);
      return;
    }
    if (!InmateCanBeReleased()) return;
    storePending();
    if (dtmSharedINI && dtmSharedINI->GetBooleanValue(QStringLiteral("Commissary"),
                                                      QStringLiteral("SynchInterfaceDataWhenInmateReleased"), false))
      dm.SynchInmateInfoForCommissaryVendor(dm.xsKRNO, dm.xsKRMNINO, false);

    // The release sheet is asked for here, before anything is written, and
    // printed only once the release is stored: a release then refused
    // prints nothing.
    bool print = false;
    switch (BookingIniProvider::GetReleasePrintOption()) {
      case rpAlways: print = true; break;
      case rpNever: break;
      case rpAsk:
        print = hv::ui::messageDlg(
                    QStringLiteral("Do you want to print a Release Sheet?\r\n\r\nIf you don't print a Release Sheet "
                                   "now, you will be able to do it  \r\nlater. Select the Inmate On Release Tab Or "
                                   "Weekender Tab\r\nwhichever applies."),
                    hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) == hv::ui::mrYes;
        break;
    }
    // The booking's cases, which the release's rules read, are held from
    // here until the release has ended: a case another workstation holds
    // refuses the release, and none is changed while it decides again.
    const hv::db::ParamValues ofBooking{{QStringLiteral("BOOKNO"), dm.xsKRNO}};
    lockOrTell(QStringLiteral("KRCASE"), QStringLiteral("BOOKNO = :BOOKNO"), ofBooking, QString());
    // So are the rows it compares as they were read before the questions
    // and then changes by its own rule: the open watches it completes, the
    // property groups it releases with their items, the issued property it
    // sets returned and the open check-out it closes. One another
    // workstation holds refuses the release before anything is written,
    // told once in the words of its kind.
    lockOrTell(QStringLiteral("KRWatchLog"), QStringLiteral("BookNo = :BOOKNO AND Complete = 0"), ofBooking, QString());
    lockOrTell(QStringLiteral("KRIPROP"), QStringLiteral("BOOKNO = :BOOKNO"), ofBooking, kPropertyHeld);
    lockOrTell(QStringLiteral("KRPITEMS"), QStringLiteral("BOOKNO = :BOOKNO"), ofBooking, kPropertyHeld);
    lockOrTell(QStringLiteral("KRISSUEDPROP"), QStringLiteral("BookNo = :BOOKNO"), ofBooking, kIssuedHeld);
    lockOrTell(QStringLiteral("CheckInOut"), QStringLiteral("BookNo = :BOOKNO AND CheckOutTime IS NULL"), ofBooking,
               QString());

    DataSet *shown[] = {&k, &dm.qryKRHisto};
    for (DataSet *d : shown) d->disableControls();
    bool controlsOff = true;
    auto enableControls = [&] {
      if (!controlsOff) return;
      controlsOff = false;
      for (DataSet *d : shown) d->enableControls();
    };
    const auto enableAtEnd = qScopeGuard(enableControls);
    const QString bookingKey = text(Booking(), "UNIQUEKEY");
    const QString officerName = text(k, "RELOFFNAME"), officerNo = text(k, "RELOFFNO");

    // A release that did not commit: the window shows the booking as
    // stored (the booking module reads its datasets again as it rolls
    // back; the tab in view reads its rows again here).
    auto showAsStored = [&] {
      enableControls();
      // A booking found gone meanwhile stays shown as it was read, held
      // view-only: nothing of it was written.
      if (!bookingGone_.isEmpty()) return;
      keepCicLink_ = true;
      const auto relink = qScopeGuard([this] { keepCicLink_ = false; });
      try {
        loadTab(ActiveTab());
      } catch (const std::exception &e) {
        WriteErrorLog(QStringLiteral("TfrmKRInmRecView.acReleaseInmateExecute"), errorText(e), 0);
      }
    };
    dm.BeginReleaseTransaction();
    try {
      // What the questions were answered on, read again inside the
      // transaction under the cases' and the booking's locks: a rule that
      // another workstation's change (a case set to no bond, a warrant
      // entered) makes fail refuses the release, with nothing written.
      if (const QString refused = ReleaseRulesChangedMeanwhile(); !refused.isEmpty()) {
        dm.EndReleaseTransaction(false);
        showAsStored();
        hv::ui::warningBox(refused);
        return;
      }
      if (!Cell().ReleasePropertyOnInmateRelease(dm.xsKRNO, dm.xsKRMNINO, officerName, officerNo, dm.xsInmateName,
                                                 &dm.dbJAIL)) {
        dm.EndReleaseTransaction(false);
        showAsStored();
        // One box, with the real cause: another user's hold is told in the
        // release's words, any other failure (a full disk) in its own.
        if (Cell().FailureText.isEmpty() || Cell().FailureLocked)
          hv::ui::warningBox(kPropertyHeld);
        else
          hv::ui::warningBox(Cell().FailureText);
        return;
      }
      // The issued property's failure is told once the transaction rolled
      // back (the booking gone meanwhile ends the release as it is).
      bool returned = false, returnLocked = false;
      QString returnFailure;
      try {
        returned = dm.ReturnIssuedPropertyOnInmateRelease(dm.xsKRNO);
      } catch (const BookingGoneError &) {
        throw;
      } catch (const ENvDBLockError &) {
        returnLocked = true;
      } catch (const std::exception &e) {
        returnFailure = errorText(e);
      }
      if (!returned) {
        dm.EndReleaseTransaction(false);
        showAsStored();
        // One box, with the real cause.
        if (returnFailure.isEmpty() || returnLocked)
          hv::ui::warningBox(kIssuedHeld);
        else
          hv::ui::warningBox(returnFailure);
        return;
      }
      dm.GoReleaseInmate();
      dm.xbIsRelease = true;
      {
        std::unique_ptr<TfrmJail_Progress> progress = std::make_unique<TfrmJail_Progress>(this);
        progress->lblProcess->setText(QStringLiteral(
            "Please wait while system updates inmate's record. Interrupting this process may cause errors. (Can take "
            "couple of seconds)"));
        progress->prgJAIL->setRange(0, 10);
        progress->prgJAIL->setStep(1);
        progress->show();
        progress->prgJAIL->stepIt();
        progress->prgJAIL->stepIt();
        CloseBillingRecord(dm.xsKRNO, &dm.dbJAIL);
        progress->prgJAIL->stepIt();
        // Whatever booking list is open shows the booking's new state.
        TNvMSQuery &grid = dm.qryKarrow_MainGrid;
        if (grid.active()) {
          grid.close();
          grid.open();
          progress->prgJAIL->stepIt();
          grid.locate(QStringLiteral("UNIQUEKEY"), bookingKey);
        }
        progress->prgJAIL->stepIt();
      }
      enableControls();
      dm.EndReleaseTransaction(true);
    } catch (...) {
      // Nothing of the release stayed: the booking is current again. (A
      // commit that failed has ended the transaction and read the datasets
      // again itself.) The failure shown is the release's own.
      try {
        if (dm.dbJAIL.inTransaction()) dm.EndReleaseTransaction(false);
      } catch (const std::exception &e) {
        WriteErrorLog(QStringLiteral("TfrmKRInmRecView.acReleaseInmateExecute"), errorText(e), 0);
      }
      dm.xbIsRelease = false;
      showAsStored();
      throw;
    }
    // Stored: the release's rows are let go before the sheet, which may
    // wait on the officer's preview.
    locks.release();
    if (print) {
      try {
        PrintReleaseSheetOnRelease(dm.xsKRNO, dm.xsKRMNINO);
      } catch (const std::exception &e) {
        // The release stands: the failed print is told, the window closes.
        hv::ui::handlerErrorBox(e, QStringLiteral(" On: TfrmKRInmRecView.acReleaseInmateExecute"));
      }
    }
    close();
  } catch (const hv::db::RowNotChangedError &e) {
    // What another workstation did meanwhile, in the officer's words; the
    // rows are let go before the officer is told.
    locks.release();
    hv::ui::warningBox(e.message());
  } catch (const ReleaseRowHeldError &e) {
    // A row the release would change held by another workstation: nothing
    // written; told once, after every lock of the release is let go.
    locks.release();
    hv::ui::warningBox(e.message());
  } catch (const std::exception &e) {
    locks.release();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TfrmKRInmRecView.acReleaseInmateExecute"));
  }
}
