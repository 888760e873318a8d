// The booking data module's support routines of the record view and the
// release: issued property and first-appearance movements at release, days
// served, the booking row refreshed from the person index, default values
// of new rows, case and visitor state, property-location counters, the
// persons a property release goes to, the keep-from pick list, the error
// log and the performance log.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTextStream>
#include <cmath>
#include <optional>

#include <memory>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/propertyrows.h"
#include "booking_data/viewonlyholds.h"
#include "booking_data/dmKarrowInternal.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/text/textroutines.h"
#include "foundation/validation/jailpermissions.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using karrow_detail::cancelPending;
using karrow_detail::errorText;
using karrow_detail::fieldText;
using karrow_detail::inEditOrInsert;

namespace {

void setFalse(DataSet &ds, std::initializer_list<const char *> names) {
  for (const char *n : names) ds.fieldByName(QLatin1String(n)).setValue(false);
}

}  // namespace

bool TdtmKarrow::ReturnIssuedPropertyOnInmateRelease(const QString &Bookno) {
  const bool releasesTransaction = dbJAIL.inTransaction();
  try {
    qryKRIssuedProp.close();
    qryKRIssuedProp.paramByName(QStringLiteral("BOOKNO")).value = Bookno;
    qryKRIssuedProp.open();
    for (qryKRIssuedProp.first(); !qryKRIssuedProp.eof(); qryKRIssuedProp.next()) {
      if (qryKRIssuedProp.fieldByName(QStringLiteral("Returned")).asBoolean()) continue;
      qryKRIssuedProp.edit();
      qryKRIssuedProp.fieldByName(QStringLiteral("Returned")).setValue(true);
      qryKRIssuedProp.post();
    }
    qryKRIssuedProp.close();
    return true;
  } catch (const std::exception &e) {
    cancelPending(qryKRIssuedProp);
    qryKRIssuedProp.close();
    // Inside the release's transaction the release tells the failure, once
    // it rolled back (no box while the transaction holds its locks); the
    // booking gone meanwhile ends the release as it is.
    if (releasesTransaction && dynamic_cast<const BookingGoneError *>(&e)) throw;
    // An item another user holds is told by the release in its own words.
    if (releasesTransaction && dynamic_cast<const ENvDBLockError *>(&e)) throw;
    const QString failure = errorText(e) + QStringLiteral(" Error On:TdtmKarrow.ReturnIssuedPropertyOnInmateRelease");
    if (releasesTransaction) throw hv::db::DbError(failure);
    hv::ui::warningBox(failure);
    return false;
  }
}

namespace {

// A first-appearance movement nobody has completed or cancelled yet (a flag
// never set counts as not set).
const QString kOpenFirstAppearance = QStringLiteral(
    "FirstAppear = 1 AND COALESCE(COMPLETE, 0) = 0 AND COALESCE(CANCELED, 0) = 0");

}  // namespace

QStringList TdtmKarrow::LockPendingInmMoves(const QString &sKRNO, QStringList &lockNames) {
  lockNames.clear();
  const auto rs = dbJAIL.select(QStringLiteral("SELECT UNIQUEKEY FROM KRMOVE WHERE BOOKNO = :BOOKNO AND ") +
                                    kOpenFirstAppearance,
                                {{QStringLiteral("BOOKNO"), sKRNO}});
  QStringList keys;
  for (const auto &row : rs.rows) keys << row.value(0).toString();
  if (!keys.isEmpty()) lockNames = LockRecords(&dbJAIL, QStringLiteral("KRMOVE"), keys);
  return keys;
}

int TdtmKarrow::SetPendingInmMovesDone(const QStringList &moveKeys) {
  int completed = 0;
  for (const QString &key : moveKeys) {
    // Read again under the lock: one completed or cancelled meanwhile is
    // left as it is.
    const auto rs = dbJAIL.select(QStringLiteral("SELECT MOVENO, BOOKNO, ECSOID FROM KRMOVE WHERE UNIQUEKEY = "
                                                 ":UNIQUEKEY AND ") +
                                      kOpenFirstAppearance,
                                  {{QStringLiteral("UNIQUEKEY"), key}});
    if (rs.rows.empty()) continue;
    const auto &move = rs.rows.front();
    const int changed = dbJAIL.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = :COMPLETE, CANCELED = :CANCELED "
                                                      "WHERE UNIQUEKEY = :UNIQUEKEY AND ") +
                                           kOpenFirstAppearance,
                                       {{QStringLiteral("COMPLETE"), true},
                                        {QStringLiteral("CANCELED"), false},
                                        {QStringLiteral("UNIQUEKEY"), key}});
    if (changed != 1) continue;
    WriteKarrowTransLogIn(dbJAIL, move.value(1).toString(), move.value(2).toString(), move.value(0).toString(),
                          QStringLiteral("Mark Completed Move Record"), QStringLiteral("KRMOVE"), etFinish);
    ++completed;
  }
  return completed;
}

int TdtmKarrow::GetDaysServe(const QDateTime & /*dRelDate*/, const QDateTime & /*dBookDate*/, DataSet *stable) {
  if (!stable || inEditOrInsert(*stable)) return 0;
  const hv::db::Field &book = stable->fieldByName(QStringLiteral("BookDate"));
  if (book.isNull()) return 0;
  const hv::db::Field &rel = stable->fieldByName(QStringLiteral("RelDate"));
  const QDateTime from = book.asDateTime();
  const QDateTime to = rel.isNull() ? QDateTime(QDate::currentDate(), QTime(0, 0)) : rel.asDateTime();
  const double days = double(from.msecsTo(to)) / 86400000.0;
  return std::abs(int(std::nearbyint(days)));  // half to even
}

void TdtmKarrow::qryKarrow_MainGridCalcFields(DataSet &ds) {
  if (inEditOrInsert(ds)) return;
  ds.fieldByName(QStringLiteral("daysserve"))
      .setAsInteger(GetDaysServe(ds.fieldByName(QStringLiteral("RelDate")).asDateTime(),
                                 ds.fieldByName(QStringLiteral("BookDate")).asDateTime(), &ds));
}

int TdtmKarrow::MainGridDaysServe() {
  return qryKarrow_MainGrid.active() ? qryKarrow_MainGrid.fieldByName(QStringLiteral("daysserve")).asInteger() : 0;
}

int TdtmKarrow::GetTimesInJail(const QString &sSQLStatement, const QString &sMNINo) {
  qryGetTimesInJail.close();
  qryGetTimesInJail.setSqlText(sSQLStatement);
  qryGetTimesInJail.paramByName(QStringLiteral("MNINO")).value = sMNINo;
  qryGetTimesInJail.open();
  return qryGetTimesInJail.isEmpty() ? 0 : qryGetTimesInJail.fieldAt(0).asInteger();
}

int TdtmKarrow::GetFieldIntSum(DataSet *sTable, const QString &sFieldName) {
  int sum = 0;
  for (sTable->first(); !sTable->eof(); sTable->next()) sum += sTable->fieldByName(sFieldName).asInteger();
  return sum;
}

namespace {

// What the person index fills in the booking (UpdateInmateRecordWithMNIData):
// one list of the booking's columns, BookingColumnsFromMNI, is made of these.
struct FromIndex {
  const char *booking, *index;
};
// Copied from the index's person row when they differ.
const FromIndex kPersonColumns[] = {
    {"FNAME", "FNAME"},   {"MNAME", "MNAME"},         {"LNAME", "LNAME"},    {"TITLE", "TITLE"},
    {"RACE", "RACE"},     {"SEX", "SEX"},             {"HEIGHT", "HEIGHT"},  {"WEIGHT", "WEIGHT"},
    {"HAIR", "HAIR"},     {"EYES", "EYES"},           {"SSN", "SSN"},        {"PLACEOFBIRTH", "B_COUNTY"},
    {"PRINTS", "NCIC_FPC"}, {"STATE_ID", "IDSTATE"}, {"DRIVERLICENSENO", "IDNO"}, {"FBI_ID", "FBI"}};
// The birth date and the age it gives (when the index has a birth date);
// the fingerprint classification (top/bottom, when the index has one).
const char *const kBirthColumn = "DOB", *const kAgeColumn = "AGE", *const kHenryColumn = "HENRY";
// The newest current address, all together when one part differs, and the
// address as one line.
const char *const kAddressColumns[] = {"HOUSENO", "QUAD", "STREET", "CITY", "STATE", "ZIP"};
const char *const kPhysicalAddressColumn = "PHYSICALADDRESS";
// The main phone; with an occupation row, the business phone and the
// occupation row's business and title.
const char *const kPhoneColumn = "PHONENO", *const kEmployerPhoneColumn = "EMPLOYERPHONE";
const FromIndex kOccupationColumns[] = {{"EMPLOYER", "BUSINESS"}, {"OCCUPATION", "TITLE"}};
// The flags, each changed only when the officer agrees; the question is
// `lead` + ask + index's flag + gap + `beforeJail` + the booking's flag.
struct IndexFlag {
  const char *index, *booking, *lead, *beforeJail;
};
const IndexFlag kFlagColumns[] = {
    {"I_SUICIDE", "SUICIDEW", "The Inmate Suicide Risk Flag is not the same as the MNI Flag. \r\n", " "},
    {"I_CONSXOF", "SEXOFFENDER", "The Inmate Sexual Offender Flag is not the same as the MNI. \r\n", ""},
    {"I_REGSXPR", "SEXUALPREDATOR", "The Inmate Sexual Predator Flag is not the same as the MNI. \r\n", ""},
    {"I_VIOLENT", "VIOLENT", "Inmate Violent Flag is not the same as the MNI. \r\n", " "}};
// Filled for a released booking too (whenever the booking is not only
// viewed).
const FromIndex kAlwaysColumns[] = {{"CITIZENSHIP", "CITIZEN_OF"}, {"SID", "SID"}, {"OCA_ID", "OCA"}};

}  // namespace

const QStringList &BookingColumnsFromMNI() {
  static const QStringList columns = [] {
    QStringList l;
    for (const FromIndex &c : kPersonColumns) l << QLatin1String(c.booking);
    for (const char *c : {kBirthColumn, kAgeColumn, kHenryColumn}) l << QLatin1String(c);
    for (const char *c : kAddressColumns) l << QLatin1String(c);
    for (const char *c : {kPhysicalAddressColumn, kPhoneColumn, kEmployerPhoneColumn}) l << QLatin1String(c);
    for (const FromIndex &c : kOccupationColumns) l << QLatin1String(c.booking);
    for (const IndexFlag &f : kFlagColumns) l << QLatin1String(f.booking);
    for (const FromIndex &c : kAlwaysColumns) l << QLatin1String(c.booking);
    return l;
  }();
  return columns;
}

bool TdtmKarrow::UpdateInmateRecordWithMNIData(const QString &sMNINo, bool bInmateRecordIsRelease,
                                               bool bRecordInViewMode) {
  TNvMSQuery &mni = JailMNI().qryMNI_Select;
  DataSet *booking = xsJailTableInUse ? xsJailTableInUse : &tblKarrow;
  bool result = false;
  try {
    SetParamsAndOpen(&mni, QStringLiteral("ECSOID"), sMNINo);
    auto mniText = [&](const char *n) { return fieldText(mni, n); };
    auto copyIfDifferent = [&](const char *to, const QString &value) {
      hv::db::Field &f = booking->fieldByName(QLatin1String(to));
      if (f.asString() != value) f.setValue(value);
    };
    if (!bInmateRecordIsRelease && !bRecordInViewMode) {
      const bool noBirth = mni.fieldByName(QStringLiteral("DOB")).isNull();
      if (noBirth &&
          hv::ui::messageDlg(QStringLiteral("The MNI record for this person does not have a valid Date of \r\nBirth.  "
                                            "Update Karrow record from MNI record anyway?"),
                             hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes) {
        mni.close();
        return false;
      }
      xsKRMNINO = mniText("ECSOID");
      if (!inEditOrInsert(*booking)) booking->edit();
      for (const FromIndex &c : kPersonColumns) copyIfDifferent(c.booking, mniText(c.index));
      if (!noBirth) {
        hv::db::Field &birth = booking->fieldByName(QLatin1String(kBirthColumn));
        hv::db::Field &age = booking->fieldByName(QLatin1String(kAgeColumn));
        const QDateTime dob = mni.fieldByName(QStringLiteral("DOB")).asDateTime();
        if (birth.asDateTime() != dob) birth.setValue(dob);
        const int years = CalculateAge(dob, QDateTime::currentDateTime());
        if (age.asInteger() != years || age.isNull()) age.setValue(years);
      }
      if (!mni.fieldByName(QStringLiteral("HENRY_TOP")).isNull() || !mni.fieldByName(QStringLiteral("HENRY_BOT")).isNull())
        copyIfDifferent(kHenryColumn, mniText("HENRY_TOP") + QStringLiteral("/") + mniText("HENRY_BOT"));
      QString houseNo, zip, state, city, street, quad;
      JailMNI().GetMNIPersonAddress(xsKRMNINO, houseNo, zip, state, city, street, quad);
      const QStringList parts{houseNo, quad, street, city, state, zip};
      bool addressDiffers = false;
      for (int i = 0; i < 6; ++i)
        if (fieldText(*booking, kAddressColumns[i]) != parts[i]) addressDiffers = true;
      if (addressDiffers) {
        for (int i = 0; i < 6; ++i) booking->fieldByName(QLatin1String(kAddressColumns[i])).setValue(parts[i]);
        booking->fieldByName(QLatin1String(kPhysicalAddressColumn)).setValue(parts.join(QLatin1Char(' ')));
      }
      QString phone;
      JailMNI().GetMNIMainPhone(xsKRMNINO, phone);
      copyIfDifferent(kPhoneColumn, phone);
      TNvMSQuery &occupation = JailMNI().qryMNI_OCCU_Select;
      SetParamsAndOpen(&occupation, QStringLiteral("ECSOID"), xsKRMNINO);
      if (!occupation.isEmpty()) {
        QString businessPhone;
        JailMNI().GetMNIBusinessPhone(xsKRMNINO, businessPhone);
        copyIfDifferent(kEmployerPhoneColumn, businessPhone);
        for (const FromIndex &c : kOccupationColumns) copyIfDifferent(c.booking, fieldText(occupation, c.index));
      }
      occupation.close();
      const QString ask = QStringLiteral("Do you want to change Inmate record to match MNI?\r\n\r\nMNI Flag = ");
      const QString gap = QStringLiteral("                                Jail Flag =");
      for (const IndexFlag &f : kFlagColumns) {
        const bool fromMni = mni.fieldByName(QLatin1String(f.index)).asBoolean();
        const bool inJail = booking->fieldByName(QLatin1String(f.booking)).asBoolean();
        if (fromMni == inJail) continue;
        const QString question = QLatin1String(f.lead) + ask + BoolToYesNo(fromMni) + gap +
                                 QLatin1String(f.beforeJail) + BoolToYesNo(inJail);
        if (hv::ui::messageDlg(question, hv::ui::MsgKind::Warning, hv::ui::mbYesNo) == hv::ui::mrYes)
          booking->fieldByName(QLatin1String(f.booking)).setValue(fromMni);
      }
      if (HasMugShotButNotFrontal(xsKRMNINO))
        SetLatestMugShotImageType(xsKRMNINO);
      else
        Synch_MUG_W_MNI(sMNINo, QStringLiteral("F"), QString(), false);
      result = true;
    }
    if (!bRecordInViewMode) {
      if (!inEditOrInsert(*booking)) booking->edit();
      for (const FromIndex &c : kAlwaysColumns) copyIfDifferent(c.booking, mniText(c.index));
    }
    mni.close();
  } catch (const std::exception &e) {
    mni.close();
    JailMNI().qryMNI_OCCU_Select.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure: TdtmKarrow.UpdateInmateRecord"), hv::ui::MsgKind::Error);
  }
  return result;
}

void TdtmKarrow::SetKarrowLogicals() {
  setFalse(tblKarrow, {"HISPANIC", "ESCAPERISK", "HIGHPROF", "SUICIDEW", "ISOLATION", "NAMERELEAS", "ALLOWVISIT",
                       "ALLOWPHONE", "TRUSTY", "CASESPEND", "DONOTREL", "HOLDEXT", "RELESCAPE", "RELTXR", "RELEXT",
                       "RELOTH", "RELCOURTORDER", "RELROR", "RELFUR", "RELTIMESERVED", "KPFROM", "JUVENILE", "ADULT",
                       "SEXOFFENDER", "VIOLENT", "GENERALPOPULATION", "SPECIALSEGREGATION", "CLOSEOBSERVATION",
                       "HIGHOBSERVATION", "LOWOBSERVATION", "FEDERAL", "HOLD", "OTHERCOUNTY", "BONDOUT", "VIC_UPDATE",
                       "ACCOUNT", "RELCARECENTER", "RELDEMANDAGENCY", "WORKRELEASE", "WEEKENER"});
  setUnsetFlagsFalse(tblKarrow);
}

void TdtmKarrow::SetEventLogicals() {
  setFalse(qryEvent, {"INFO", "INCIDENT", "DISCIPLINE", "GAIN", "JAILHOSPITAL", "HOSPITAL_ER", "EMS", "MEDICALCLINIC",
                      "INJURIESPICTURE", "USEOFFORCE", "VIC_UPDATE"});
  setUnsetFlagsFalse(qryEvent);
}

void TdtmKarrow::SetMedLogicals() {
  for (const char *n :
       {"INMATEDOC", "HEALTHINS", "INSURANCENO", "PHYILLDIS", "VENERALDIS", "INFECTDIS", "MEDICALPROBL",
        "SPECIALMEDICATION", "UNDERDOCCARE", "RASH", "SKININFECTIONS", "SIGNSOFDRUG", "PUPILSIZE", "NEEDLEMARKS",
        "BODYDEFORMATIES", "TRAUMAMARKS", "BRUISES", "LESIONS", "EASEOFMOV", "SKINCONDITION", "JAUNDICE",
        "ALCOHOLABUSE", "DRUGUSAGE", "CONSCIOUS", "UNCONSCIOUS", "LOSTCONSIOUS", "NORMALBEHAV", "ABNORMALBEHAV",
        "ALCOHOL", "APPEARINTOX", "CONSUMEALCOHOL", "ALCOHOLPM", "ALCOHOLAM", "LIQUOR", "BEER", "WINE", "DRUGABUSESIGNS",
        "DRUGSLATELY", "DRUGPM", "DRUGAM", "CHEWTOBACCO", "SMOKE", "CIGARETTE", "CIGAR", "PIPE", "USEMEDICINE",
        "ALLERGICMEDICINE", "HOSPITLATELY", "DRUGPROGRAM", "MAJORDENTAL", "PREGNANT", "BIRTHCONTROL", "RECENTLYABORT",
        "RECENTLYBIRTH", "CONTSUICIDE", "ATTEMPTSUICIDE", "CURRENTSUICIDE", "HIGHBLOOD", "RHEUMATIC", "HEARTCONDITION",
        "ARTHRITIS", "ASTHMA", "BODYVERMIN", "NEEDLEMARK", "SYSPHILIS", "HEPATITS", "ULCER", "SEVEREINJ", "EPILEPSY",
        "DIABETES", "CANCER", "SKININFECT", "SKINRASH", "TUBERCU", "FAINTED", "GONORRHEA", "LICE", "HERPES", "BIRTHCONT",
        "CONTACTS", "GLASSES", "DENTURES", "PROSTHETICS", "SPECIFICDIET", "HEADINJURY", "INFESTATIONS",
        "MENTALHEALTHPROBLEM", "SEIZURES", "CUTS", "VIC_UPDATE"}) {
    // A screening table of a site may lack one of the older columns.
    if (hv::db::Field *f = qryMedical.findField(QLatin1String(n))) f->setValue(false);
  }
  setUnsetFlagsFalse(qryMedical);
}

void TdtmKarrow::SetMoveLogicals() {
  qryKRMove.fieldByName(QStringLiteral("FIRSTAPPEAR")).setValue(tblKarrow.state() == DataSetState::Insert);
  setFalse(qryKRMove, {"UPDATE", "CANCELED", "COMPLETE"});
  setUnsetFlagsFalse(qryKRMove);
}

void TdtmKarrow::OpenCloseOrCancelCase(int iWhatToDo) {
  try {
    DataSet &c = qryCases;
    // Bond and fine satisfied switch the value the tab shows: a case
    // another workstation marked meanwhile is told, not unmarked.
    if (iWhatToDo == 3 || iWhatToDo == 4) {
      const QString flagName = iWhatToDo == 3 ? QStringLiteral("BONDSATISFIED") : QStringLiteral("FINESATISFIED");
      if (!SetOppositeOfShown(c, flagName, ShownFlag(c, flagName))) return;
      c.post();
      RefreshAndRelocate(&c);
      return;
    }
    // Open, Close, Cancel and First Appearance Done act on the case as the
    // tab showed it: a case another workstation opened, closed or
    // cancelled meanwhile is told and left as stored.
    if (!EditAsShown(c, {QStringLiteral("ACTIVE"), QStringLiteral("CANCEL"), QStringLiteral("FIRSTAPPEARANCEDONE")}))
      return;
    auto sentenced = [&] { return c.fieldByName(QStringLiteral("CaseGroup")).asInteger() != 0; };
    auto set = [&](const char *n, bool v) { c.fieldByName(QLatin1String(n)).setValue(v); };
    switch (iWhatToDo) {
      case 0:
        set("ACTIVE", true);
        set("CANCEL", false);
        break;
      case 1:
      case 2:
        if (sentenced() &&
            hv::ui::messageDlg(QStringLiteral("A Sentence has already been set for this Case, Are you sure you want to ") +
                                   (iWhatToDo == 1 ? QStringLiteral("Close it?") : QStringLiteral("Dismiss?")),
                               hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) {
          c.cancel();  // the case's lock goes with the answer
          return;
        }
        set("ACTIVE", false);
        set("CANCEL", iWhatToDo == 2);
        break;
      case 5:
        set("FIRSTAPPEARANCEDONE", true);
        break;
      default:
        break;
    }
    if (iWhatToDo != 5) {
      c.post();
    } else {
      // The case and the booking's first appearances still open are
      // written together, each movement with its audit row.
      QStringList lockNames;
      const QStringList moves = LockPendingInmMoves(fieldText(c, "BOOKNO"), lockNames);
      const auto unlock = qScopeGuard([&] { UnlockRecords(&dbJAIL, lockNames); });
      int completed = 0;
      PostInTransaction(dbJAIL, qryCases, [&] { completed = SetPendingInmMovesDone(moves); });
      // The movements are free for other workstations before the officer
      // reads the message.
      UnlockRecords(&dbJAIL, lockNames);
      lockNames.clear();
      if (completed > 0)
        hv::ui::informationBox(QStringLiteral("Related First Appearance Pending Movements have been set as Completed"));
    }
    RefreshAndRelocate(&c);
  } catch (const std::exception &e) {
    cancelPending(qryCases);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.OpenCloseOrCancelCase"));
    // A case another workstation deleted or changed meanwhile: the tab
    // shows the cases as stored (a deleted one no longer listed, nor
    // counted in the bond totals). Once told, a list that cannot be read
    // again stays as it was.
    if (dynamic_cast<const hv::db::RowNotChangedError *>(&e)) {
      try {
        RefreshAndRelocate(&qryCases);
      } catch (const std::exception &) {
      }
    }
  }
}

void TdtmKarrow::AllowOrDisallowVisitor(int iWhatToDo) {
  DataSet &v = qryVisit;
  if (v.fieldByName(QStringLiteral("STATUS")).asInteger() == 2) {
    hv::ui::warningBox(QStringLiteral(" Visitor is already Banned, allow/disallow visitation is not allowed"));
    return;
  }
  try {
    // The visitor as stored under his row's lock must still be as the list
    // showed him: a ban or a change of another workstation made meanwhile
    // is told, not lifted or written over.
    if (!EditAsShown(v, {QStringLiteral("ALLOWED"), QStringLiteral("STATUS")})) return;
    if (iWhatToDo == 0) {
      if (CheckForDisallowExpirationTime()) {
        v.fieldByName(QStringLiteral("ALLOWED")).setValue(true);
        v.fieldByName(QStringLiteral("STATUS")).setValue(1);
      }
    } else {
      // With an expiration, the row is stored from its dialog, so that a
      // refused post is told there and the officer's values stay shown.
      bool posted = false, refused = false;
      const auto disallow = [&] {
        v.fieldByName(QStringLiteral("ALLOWED")).setValue(false);
        v.fieldByName(QStringLiteral("STATUS")).setValue(0);
      };
      const bool set = SetDisallowExpirationTime([&] {
        disallow();
        try {
          v.post();
        } catch (...) {
          refused = true;
          throw;
        }
        posted = true;
      });
      if (refused && !posted) {
        // Told in the dialog; the officer gave up: nothing more is tried.
        cancelPending(v);
        RefreshAndRelocate(&v);
        return;
      }
      if (set && !posted) disallow();
    }
    if (v.state() != DataSetState::Browse) v.post();
  } catch (const std::exception &e) {
    cancelPending(v);
    hv::ui::warningBox(errorText(e));
  }
  RefreshAndRelocate(&v);
}

bool TdtmKarrow::PropLocationAvailable() {
  try {
    DataSet &l = dtmJAILCFG->tblCFGPROPL;
    const int allow = l.fieldByName(QStringLiteral("ALLOW")).asInteger();
    return allow >= 1 && l.fieldByName(QStringLiteral("ONLOC")).asInteger() < allow;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.PropLocationAvailable"));
    return false;
  }
}

bool TdtmKarrow::SubtractFromLocation(int iLocKey) {
  try {
    karrow_detail::CountOnPropertyLocation(
        dbJAIL, iLocKey,
        QStringLiteral("UPDATE CFGPROPL SET ONLOC = (ONLOC - 1) WHERE LOCKEY = :LOCKEY AND ONLOC <> 0 AND ONLOC IS "
                       "NOT NULL"));
    return true;
  } catch (const std::exception &e) {
    // Inside a transaction the count goes with the change it belongs to:
    // the caller rolls all of it back and tells the failure once.
    if (dbJAIL.inTransaction()) throw;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure: TdtmKarrow.SubtractFromLocation"));
    return false;
  }
}

void TdtmKarrow::AddPropertyReleasePerson(const QString &sCaller, QString &sPropertyReleasePersonName,
                                          QString &sPropertyReleasePersonMNINo) {
  const QString mniNo =
      LinkMasterNameIndex(QString(), xsKRUserName, QStringLiteral("Jail Booking Record"), false).trimmed();
  if (!mniNo.isEmpty()) AppendFromMNIForPropertyRelease(sCaller, mniNo, sPropertyReleasePersonName);
  sPropertyReleasePersonMNINo = mniNo;
}

bool TdtmKarrow::AppendFromMNIForPropertyRelease(const QString &sSender, const QString &sMNINo, QString &sName) {
  TNvMSQuery &person = JailMNI().qryMNI_Select;
  TNvMSQuery *target = nullptr;
  try {
    SetParamsAndOpen(&person, QStringLiteral("ECSOID"), sMNINo);
    // A number the person index no longer has names nobody: nothing is written.
    if (person.isEmpty()) {
      person.close();
      return false;
    }
    const QString last = fieldText(person, "LNAME"), first = fieldText(person, "FNAME").trimmed(),
                  middle = fieldText(person, "MNAME").trimmed();
    const QVariant number = person.fieldByName(QStringLiteral("ECSOID")).value();
    if (sSender == QLatin1String("PROPRELTO")) {
      target = &qryProperty;
      if (!inEditOrInsert(qryProperty)) qryProperty.edit();
      qryProperty.fieldByName(QStringLiteral("RELEASETOMNINO")).setValue(number);
      sName = last.trimmed() + u' ' + first + u' ' + middle;
      qryProperty.fieldByName(QStringLiteral("RELEASETONAME")).setValue(sName);
      qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).setValue(true);
      qryProperty.post();
    } else if (sSender == QLatin1String("PROPITEMRELTO")) {
      target = &qryPropItems;
      // The item as the window shows it: the release rests on it and on
      // its group as stored, read again in the release's transaction.
      const auto shownFlag = [&](const char *f) { return qryPropItems.fieldByName(QLatin1String(f)).asBoolean(); };
      const auto shownNumber = [&](const char *f) { return qryPropItems.fieldByName(QLatin1String(f)).asInteger(); };
      const TShownPropertyItem shown{shownFlag("RELEASE"), shownNumber("LOCKEY"), shownNumber("CONTAINERID"),
                                     shownFlag("KEPTBYINMATE"), shownFlag("InInmateAccount")};
      const QString itemKey = fieldText(qryPropItems, "UNIQUEKEY");
      if (!inEditOrInsert(qryPropItems)) qryPropItems.edit();
      qryPropItems.fieldByName(QStringLiteral("RELEASETOMNI")).setValue(number);
      sName = (last + u' ' + first + u' ' + middle).trimmed();
      qryPropItems.fieldByName(QStringLiteral("RELEASENAME")).setValue(sName);
      qryPropItems.fieldByName(QStringLiteral("RELEASE")).setValue(true);
      qryPropItems.fieldByName(QStringLiteral("ReleasedDateTime")).setValue(QDateTime::currentDateTime());
      // The item leaves its container: the container is free again once
      // none of the booking's items is left in it; both in one transaction.
      const int location = qryPropItems.fieldByName(QStringLiteral("LOCKEY")).asInteger(),
                container = qryPropItems.fieldByName(QStringLiteral("CONTAINERID")).asInteger();
      const QString propertyNo = fieldText(qryPropItems, "PROPERTYNO"), itemNo = fieldText(qryPropItems, "PROPITEMNO");
      const auto post = [&] {
        const QString refusal = StoredPropertyItemRefusal(dbJAIL, itemKey, shown);
        if (!refusal.isEmpty()) throw TPropertyRefusal{refusal};
        qryPropItems.post();
      };
      PostInTransaction(dbJAIL, qryPropItems, post, [&] {
        if (container > 0 && dtmJAILCFG)
          dtmJAILCFG->SetContainerStatus(location, container, QStringLiteral("AVAILABLE"), xsKRNO, &dbJAIL);
        // The release's audit row commits with it.
        WriteKarrowTransLogIn(dbJAIL, xsKRNO, propertyNo, itemNo, QStringLiteral("Release Property Items Record"),
                              QStringLiteral("KRPITEMS"), etUpdate);
      });
    }
    person.close();
    return true;
  } catch (const TPropertyRefusal &refused) {
    // Released, moved or deleted by another user meanwhile: nothing was
    // written, the item is shown as stored.
    person.close();
    if (target) cancelPending(*target);
    hv::ui::warningBox(refused.reason);
    return false;
  } catch (const std::exception &e) {
    person.close();
    if (target) cancelPending(*target);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AppendFromMNIForPropertyRelease"));
    return false;
  }
}

bool TdtmKarrow::AppendToKPFROMList() {
  try {
    qryKarrowInm.close();
    qryKarrowInm.setSqlText(QStringLiteral("SELECT BOOKNO,ECSOID,LNAME,FNAME,MNAME,FACILITY,CELLNO,INMPICTURE,CELLKEY "
                                           "FROM KARROW (READUNCOMMITTED) WHERE BOOKNO <> :BOOKNO"));
    qryKarrowInm.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO;
    qryKarrowInm.open();
    if (qryKarrowInm.isEmpty()) {
      qryKarrowInm.close();
      hv::ui::warningBox(QStringLiteral("There are no inmates, other than this one, available to show."));
      return false;
    }
    dlstKpFromInm.Caption = QStringLiteral("Select Inmate For Keep From List");
    dlstKpFromInm.LookupTable = &qryKarrowInm;
    dlstKpFromInm.Selected = {{QStringLiteral("BOOKNO"), 17, QStringLiteral("Book No")},
                              {QStringLiteral("ECSOID"), 17, QStringLiteral("MNI No")},
                              {QStringLiteral("FNAME"), 15, QStringLiteral("First Name")},
                              {QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")},
                              {QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name")}};
    if (!dlstKpFromInm.Execute()) {
      qryKarrowInm.close();
      return false;
    }
    const QString book = fieldText(qryKarrowInm, "BOOKNO");
    if (qryKarrowInm.fieldByName(QStringLiteral("BOOKNO")).isNull() || book.isEmpty()) {
      qryKarrowInm.close();
      hv::ui::showMessage(QStringLiteral("An empty value is not allowed."));
      return false;
    }
    if (!qryKpFrom.active()) SetParamsAndOpen(&qryKpFrom, QStringLiteral("ECSOID"), xsKRMNINO);
    if (qryKpFrom.locate(QStringLiteral("KPF_BOOKNO"), book)) {
      qryKarrowInm.close();
      hv::ui::showMessage(QStringLiteral("This person is already on the Keep From List. Can't be added."));
      return false;
    }
    auto name = [](DataSet &d) {
      return fieldText(d, "LNAME") + QStringLiteral(", ") + fieldText(d, "FNAME") + QStringLiteral(" ") + fieldText(d, "MNAME");
    };
    const QString chosen = name(qryKarrowInm), current = name(tblKarrow);
    const bool sameCellAsked = qryKarrowInm.fieldByName(QStringLiteral("CELLKEY")).asLargeInt() ==
                                   tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asLargeInt() &&
                               !tblKarrow.fieldByName(QStringLiteral("CELLNO")).isNull();
    if (sameCellAsked) {
      const QString text =
          QStringLiteral("Inmate [") + chosen + QStringLiteral("] is actually living in Cell [") +
          fieldText(qryKarrowInm, "CELLNO") + QStringLiteral("] wich is the same\r\n Cell where Inmate [ ") + current +
          QStringLiteral("] is actually living.\r\n\r\nNOTE: If you continue be sure you take necesary considerations "
                         "\r\n            to either reassign new cell to Inmate [") +
          chosen + QStringLiteral("] or Inmate [") + current +
          QStringLiteral("].\r\n\r\n                                          Do You Want To Continue ?");
      if (hv::ui::messageDlg(text, hv::ui::MsgKind::Information, hv::ui::mbYesNo) != hv::ui::mrYes) {
        qryKarrowInm.close();
        return false;
      }
    }
    // The pair is written whole: the inmate's row, the mirror row on the
    // other inmate's list and that booking's keep-from flag.
    const QString rowKey = WriteKeepFromPair(
        book, fieldText(qryKarrowInm, "ECSOID"), fieldText(qryKarrowInm, "LNAME"), fieldText(qryKarrowInm, "FNAME"),
        fieldText(qryKarrowInm, "MNAME"), fieldText(qryKarrowInm, "CELLNO"), fieldText(qryKarrowInm, "FACILITY"),
        qryKarrowInm.fieldByName(QStringLiteral("INMPICTURE")).asBytes(),
        QStringLiteral("This person is already on the Keep From List. Can't be added."), sameCellAsked);
    qryKarrowInm.close();
    qryKpFrom.close();
    qryKpFrom.open();
    qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), rowKey);
    return true;
  } catch (const std::exception &e) {
    qryKarrowInm.close();
    cancelPending(qryKpFrom);
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TdtmKarrow.AppendToKPFROMList"));
    return false;
  }
}

void TdtmKarrow::TurnOnMastCFGTables() {
  if (!dtmMastCfg) return;
  // The fourth table of this list belongs to a module this program never
  // creates, so it is left out.
  dtmMastCfg->tblCFGLOGO.open();
  SetTableOrderFields(&dtmMastCfg->tblEmpMast, QStringLiteral("LNAME,FNAME,MNAME"));
  dtmMastCfg->tblEmpMast.open();
  // Pickers list the officers who are shown, not units listed with them.
  dtmMastCfg->tblEmpMast.setFilter(QStringLiteral("HIDE <> TRUE AND ISAPPARATUS = False"));
  dtmMastCfg->tblEmpMast.setFiltered(true);
  dtmMastCfg->tblCFGAGNCY.open();
  dtmMastCfg->tblCfgChoices.open();
}

bool TdtmKarrow::CheckIfJuvenile(const QString &sDOB) {
  try {
    const int limit = dtmMastCfg ? dtmMastCfg->JuvenileSuspectAge() : 18;
    return CalculateAge(hv::sys::strToDateTime(sDOB), QDateTime::currentDateTime()) < limit;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.CheckIfJuvenile"), hv::ui::MsgKind::Error);
    return false;
  }
}

void TdtmKarrow::ErroLoggingEntry(const QString &sDescription, const QString &sModule, const QString &sPlace) {
  // The row is kept whatever becomes of a transaction open elsewhere, and
  // each call adds a row of its own.
  hv::db::AutonomousWrites own(&dbJAIL);
  if (!qryErrorLog.active()) qryErrorLog.open();
  qryErrorLog.append();
  qryErrorLog.fieldByName(QStringLiteral("DATE")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
  qryErrorLog.fieldByName(QStringLiteral("TIME")).setValue(QDateTime(QDate(1899, 12, 30), QTime::currentTime()));
  qryErrorLog.fieldByName(QStringLiteral("DESCRIPTION")).setValue(sDescription);
  qryErrorLog.fieldByName(QStringLiteral("MODULE")).setValue(sModule);
  qryErrorLog.fieldByName(QStringLiteral("ERRORPLACE")).setValue(sPlace);
  try {
    qryErrorLog.post();
  } catch (...) {
    cancelPending(qryErrorLog);
    throw;
  }
}

void TdtmKarrow::WritePerformanceLog(const QDate &dDATE, const QTime &tNOW, const QString &sWhat, const QString &sOn) {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  QFile file(program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral("_Performance.log"));
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream out(&file);
  out << sOn << hv::sys::formatDateTime(QStringLiteral("ddddd"), QDateTime(dDATE, QTime(0, 0)))
      << hv::sys::formatDateTime(QStringLiteral("t"), QDateTime(QDate(1899, 12, 30), tNOW)) << sWhat << '\n';
}

namespace {
QPointer<DataSet> arrestCharges, arrestPersons;
}  // namespace

void SetArrestCaseQueries(DataSet *charges, DataSet *persons) {
  arrestCharges = charges;
  arrestPersons = persons;
}

void TdtmKarrow::RefreshCaseReleatedTables() {
  RefreshAndRelocate(&qryCases);
  RefreshAndRelocate(&qryCharges);
  if (qryKRDispo.active()) qryKRDispo.refresh();
  RefreshAndRelocate(&qryVictims);
  // The current arrest report's charges and persons, as they stand.
  for (DataSet *q : {arrestCharges.data(), arrestPersons.data()}) {
    if (!q) continue;
    if (!q->active()) q->open();
    q->refresh();
  }
}

void TdtmKarrow::RecalculateBondTotals() {
  xdBONJUDAMOUNTTOTAL = xdBONLEOAMOUNTTOTAL = xdBONDAMOUNTSTOTAL = 0;
  if (!qryCases.active()) return;
  const int judge = qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).index();
  const int leo = qryCases.fieldByName(QStringLiteral("BONDLEOAMOUNT")).index();
  const int total = qryCases.fieldByName(QStringLiteral("BONDAMOUNT")).index();
  // A sealed case's amounts are counted only for an officer who may see
  // sealed cases: the totals would otherwise show what the grid hides.
  // The right is asked only when the booking has a sealed case.
  const hv::db::Field *seal = qryCases.findField(QStringLiteral("Seal"));
  std::optional<bool> withSealed;
  for (int row = 0; row < qryCases.recordCount(); ++row) {
    if (seal && qryCases.valueAt(row, seal->index()).toBool()) {
      if (!withSealed) withSealed = JailPermissionsReader::HasViewSealedFullAccess();
      if (!*withSealed) continue;
    }
    xdBONJUDAMOUNTTOTAL += qryCases.valueAt(row, judge).toDouble();
    xdBONLEOAMOUNTTOTAL += qryCases.valueAt(row, leo).toDouble();
    xdBONDAMOUNTSTOTAL += qryCases.valueAt(row, total).toDouble();
  }
}

void TdtmKarrow::BindCaseHandlers() {
  // The bond totals are sums over the booking's cases: taken again when the
  // cases are read, refreshed, saved or deleted, never on a scroll.
  // A row saved, given up or taken away counts as much as a new read; a row
  // still being typed into is not counted until it is saved.
  connect(&qryCases, &DataSet::rowsReset, this, [this] { RecalculateBondTotals(); });
  connect(&qryCases, &DataSet::closed, this, [this] { RecalculateBondTotals(); });
  const auto counted = [this] {
    if (qryCases.state() == DataSetState::Browse) RecalculateBondTotals();
  };
  connect(&qryCases, &DataSet::stateChanged, this, counted);
  connect(&qryCases, &DataSet::rowRemoved, this, counted);
  qryCases.afterPost = [this](DataSet &) { RecalculateBondTotals(); };
  qryCases.afterDelete = [this](DataSet &) { RecalculateBondTotals(); };
  // The total follows the two amounts on a new case and whenever an edit
  // changed one of them; an edit that leaves them (a flag clicked) writes
  // no total, so that it rests on nothing the officer did not change.
  auto amountsAsRead = std::make_shared<QVariantList>();
  const auto amounts = [](const DataSet &c) {
    return QVariantList{c.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).value(),
                        c.fieldByName(QStringLiteral("BONDLEOAMOUNT")).value()};
  };
  qryCases.afterEdit = [amountsAsRead, amounts](DataSet &c) { *amountsAsRead = amounts(c); };
  qryCases.beforePost = [amountsAsRead, amounts](DataSet &c) {
    if (c.state() == DataSetState::Edit && amounts(c) == *amountsAsRead) return;
    c.fieldByName(QStringLiteral("BONDAMOUNT"))
        .setValue(c.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).asFloat() +
                  c.fieldByName(QStringLiteral("BONDLEOAMOUNT")).asFloat());
  };
}

bool CaseBondAgreesWithCharges(double caseAmount, double chargesTotal) {
  return qRound64(chargesTotal * 100) == 0 || qRound64(caseAmount * 100) == qRound64(chargesTotal * 100);
}
