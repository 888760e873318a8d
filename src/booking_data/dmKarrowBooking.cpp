// The booking data module's booking row: a new booking from the person
// index, the person's in-custody flags, small look-ups over bookings, the
// counts of the facility and the hand-over to commissary vendors.
#include "booking_data/dmKarrow.h"

#include <QDateTime>
#include <QLabel>
#include <QTimeZone>
#include <memory>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmSentencingNew.h"
#include "booking_data/vendorinterface.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/progressbar.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Reads a column as text by name; a column the data set lacks gives an empty string instead of the
// error that fieldByName would raise.
QString text(DataSet &ds, const char *name) {
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}

// Falls back to the caller's default while the shared settings module does not exist, so look-ups
// made before it is created still answer.
bool sharedBool(const char *group, const char *key, bool def) {
  return dtmSharedINI ? dtmSharedINI->GetBooleanValue(QLatin1String(group), QLatin1String(key), def) : def;
}

QString sharedString(const char *group, const char *key, const QString &def) {
  return dtmSharedINI ? dtmSharedINI->GetStringValue(QLatin1String(group), QLatin1String(key), def) : def;
}

// Gives the personnel number for a login, or an empty string when there is no access module.
QString officerPerNo(const QString &login) { return dtmAccess ? dtmAccess->GetLoginPERNO(login) : QString(); }

// The progress window of a new booking; closed when freed.
struct BookingProgress {
  // Owns the progress window. The global frmJail_Progress is pointed at the same window on show,
  // so other code reaches it.
  std::unique_ptr<TfrmJail_Progress> window;
  // Replaces any earlier window, then starts the bar at 0 of 100 and steps once. With a step of 25
  // the window opens at 25.
  void show(const QString &caption, int step) {
    window = std::make_unique<TfrmJail_Progress>();
    frmJail_Progress = window.get();
    window->lblProcess->setText(caption);
    window->prgJAIL->setRange(0, 100);
    window->prgJAIL->setPosition(0);
    window->prgJAIL->setStep(step);
    window->show();
    window->prgJAIL->stepIt();
  }
  void stepIt() {
    if (window) window->prgJAIL->stepIt();
  }
  // Both calls test the pointer first, so closing twice or before show does nothing. The
  // destructor relies on this to close the window on every return path.
  void close() {
    if (window) window->close();
    window.reset();
  }
  ~BookingProgress() { close(); }
};

// Days since 30 December 1899 with the time of day as the fraction, as the
// vendor libraries take date-times; 0 for none.
double dayNumber(const QVariant &value) {
  // A null value or one that does not convert gives 0. Dates before the zero day give negative
  // numbers.
  const QDateTime dt = value.toDateTime();
  if (value.isNull() || !dt.isValid()) return 0;
  static const QDate zero(1899, 12, 30);
  // For example, 31 December 1899 at 12:00 gives 1 day plus 43,200,000 / 86,400,000, which is 1.5.
  // A time stored on the zero day, such as 14:30, gives only the fraction 0.6041…
  return double(zero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// A date and time in the program's short date and long time formats.
QString shownDateTime(const QDateTime &value) {
  const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
  return hv::sys::formatDateTime(fs.shortDateFormat + QStringLiteral(" ") + fs.longTimeFormat, value);
}

QDateTime toMinute(const QDateTime &value) {
  return QDateTime(value.date(), QTime(value.time().hour(), value.time().minute()));
}

}  // namespace

// ---- A new booking -------------------------------------------------------------

std::function<void()> TdtmKarrow::OpenNewBookingInRecordView;

// Starts a booking. It asks first, and a No returns true with nothing changed. It then draws a KRN
// number, reopens tblKarrow for that number, appends a row with the facility, booking time and
// officer defaults, and hands the row to OpenNewBookingInRecordView. The progress window closes
// when the function returns, through the destructor on success.
bool TdtmKarrow::AddInmateRecord() {
  BookingProgress progress;
  // This first block covers only the prompt and the progress window. A failure here cancels any
  // pending insert and reports under this routine's name.
  try {
    if (hv::ui::messageDlg(QStringLiteral("Add a new Jail Booking Record?"), hv::ui::MsgKind::Confirmation,
                           hv::ui::mbYesNo) != hv::ui::mrYes)
      return true;
    progress.show(QStringLiteral("Please wait while preparing to add."), 25);
  } catch (const std::exception &e) {
    if (tblKarrow.state() == DataSetState::Insert) tblKarrow.cancel();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.AddInmateRecord"), hv::ui::MsgKind::Error);
    return false;
  }
  try {
    // A number the service refuses or cannot give is no number.
    QString number;
    // ENextNumberError is treated like an empty answer. Any other exception goes to the outer
    // handler.
    try {
      number = dtmMastCfg ? dtmMastCfg->GetNextNumber(QStringLiteral("KRN"), QString()) : QString();
    } catch (const ENextNumberError &) {
      number.clear();
    }
    // A returned text containing ERROR, in any case, counts as a failure. The window is closed
    // first so it does not cover the warning.
    if (number.isEmpty() || number.contains(QLatin1String("ERROR"), Qt::CaseInsensitive)) {
      progress.close();
      hv::ui::warningBox(QStringLiteral(
          "Unable to generate a number for this record, please ensure system Date and Time is correct and retry.If "
          "this error persists, contact your system administrator"));
      return false;
    }
    xsKRNO = number;
    const QDateTime now = QDateTime::currentDateTime();
    // The table is closed before its parameters change, so the new BOOKNO and the empty UNIQUEKEY
    // take effect on the open that precedes the append.
    tblKarrow.close();
    tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO;
    tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QString();
    tblKarrow.open();
    tblKarrow.append();
    // BOOKDATE holds the day at midnight and BOOKTIME holds the clock time on 30 December 1899. A
    // booking at 14:30 stores that day at 00:00 and 1899-12-30 14:30.
    auto set = [this](const char *name, const QVariant &v) { hv::db::setCopied(tblKarrow, QLatin1String(name), v); };
    set("BOOKNO", xsKRNO);
    set("FACICODE", xsFacilityID);
    set("FACILITY", xsFacilityDesc);
    set("BOOKDATE", QDateTime(now.date(), QTime(0, 0)));
    set("BOOKTIME", QDateTime(QDate(1899, 12, 30), now.time()));
    set("BOOKTIMESTAMP", now);
    set("CHECKEDIN", true);
    set("PublicRecord", sharedBool("Booking", "DefaultMakeRecordPublic", true));
    set("BOOKBY", dtmAccess ? dtmAccess->GetUserLongName(xsKRUserName, false) : QString());
    set("BOOKEDBYNO", officerPerNo(xsKRUserName));
    // The key is read back from the new row as it stands after the defaults, for later look-ups by
    // key.
    xsInmateRecordUniqueKey = text(tblKarrow, "UNIQUEKEY");
    // The record view takes over from here; until it opens, the new row
    // waits in insert mode for the person.
    xbInsertMode = true;
    // Points the shared table-in-use pointer at tblKarrow, so code shared with the record view
    // works on this row.
    xsJailTableInUse = &tblKarrow;
    // The static callback may be unset. In that case the row stays in insert mode and the call
    // still returns true.
    if (OpenNewBookingInRecordView) OpenNewBookingInRecordView();
    return true;
  } catch (const std::exception &e) {
    // A start that fails leaves nothing behind.
    if (tblKarrow.state() == DataSetState::Insert) tblKarrow.cancel();
    progress.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.AddInmateRecord"), hv::ui::MsgKind::Error);
    return false;
  }
}

// Fills the booking row in tblKarrow from the person's index record. It asks about a missing birth
// date, the arrival time and federal status, copies identity, address, work, caution and picture
// data, then writes a visit restriction, a check-in row and the booking in one transaction. It
// marks the person in custody last. A cancel or error returns false.
bool TdtmKarrow::AppendInmateFromMNI(const QString &sInmateMNINO) {
  TdtmJailMNI &mni = JailMNI();
  BookingProgress progress;
  // Closes the three person queries. Every exit after the look-up calls it, so none of them stays
  // open.
  auto closePerson = [&mni] {
    mni.qryMNI_Select.close();
    mni.qryMNI_Add_Select.close();
    mni.qryMNI_OCCU_Select.close();
  };
  try {
    // The number is kept before the look-up, so it is set even when no person is found.
    xsKRMNINO = sInmateMNINO;
    SetParamsAndOpen(&mni.qryMNI_Select, QStringLiteral("ECSOID"), sInmateMNINO);
    TNvMSQuery &person = mni.qryMNI_Select;
    // An empty result is thrown, so the outer handler closes the windows and reports it like a
    // database error.
    if (person.isEmpty()) throw hv::db::DbError(QStringLiteral("The Master Name Index Record cannot be located."));
    // Read once. It sets ALLOWVISIT and also decides whether a restriction log row is written in
    // the transaction.
    const bool allowVisit = BookingIniProvider::GetAllowVisitDefault(false);
    const bool hasBirthDate = !person.fieldByName(QStringLiteral("DOB")).isNull();

    // 2. No date of birth.
    if (!hasBirthDate) {
      progress.close();
      if (hv::ui::messageDlg(QStringLiteral("This person does not have a date of birth.  It is recommended that you "
                                            "\r\nupdate the MNI prior to booking this person.\r\n\r\nContinue booking "
                                            "without updating MNI?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) {
        closePerson();
        return false;
      }
      // The progress window is only shown on this path. A person with a birth date is booked with
      // no progress window.
      progress.show(QStringLiteral("Please wait while processing information for new Inmate Record."), 20);
    }

    // 3. Arrival time.
    QDateTime arrival = QDateTime::currentDateTime();
    if (sharedBool("Booking", "AllowUserEntryOfBookTime", true)) {
      // Repeats until a valid time is entered that is not in the future. Cancel ends the booking
      // with false.
      for (;;) {
        QDateTime entered;
        if (GetTimeStampEntry(QStringLiteral("New Booking"), QStringLiteral("Set Arrival Time of Inmate."), entered) !=
            hv::ui::mrOk) {
          closePerson();
          return false;
        }
        const QDateTime now = QDateTime::currentDateTime();
        const QString shown = entered.isValid() ? shownDateTime(entered) : QString();
        // The future check is exact to the millisecond, against a now taken after the dialog
        // closes.
        if (entered.isValid() && entered > now) {
          hv::ui::warningBox(QStringLiteral("You entered ") + shown +
                             QStringLiteral("\r\nThe booking Date and Time may not be set in the future."));
          continue;
        }
        if (!entered.isValid()) {
          hv::ui::warningBox(QStringLiteral(
              "You must enter a valid Date and Time.\r\n\r\nIf the inmate just arrived, you may use the \"/\" key as a "
              "shortcut \r\nfor entering the current Date."));
          continue;
        }
        // The entry is made to the minute: so is the comparison.
        if (toMinute(entered) < toMinute(now).addDays(-2)) {
          // For example, with now at day 5 10:15:40, the bound is day 3 10:15:00. An entry of day
          // 3 10:15 passes silently, while day 3 10:14 asks for confirmation.
          if (hv::ui::messageDlg(QStringLiteral("You entered ") + shown +
                                     QStringLiteral(".  The date and time entered is more then 2 \r\ndays past.  "
                                                    "Continue with this Date and Time?\r\n\r\nClick Yes to "
                                                    "continue.\r\nClick No to re-enter."),
                                 hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes)
            continue;
        }
        // The accepted time drives BOOKTIMESTAMP, BOOKDATE, BOOKTIME and the check-in time below.
        arrival = entered;
        break;
      }
    }

    // 4. Federal inmate.
    bool federal = false;
    // The question is off by default. No is the default button, so pressing Enter books the person
    // as not federal.
    if (sharedBool("Booking", "AtBookingAskIfInmateIsFederal", false)) {
      hv::ui::MessageRequest ask;
      ask.kind = hv::ui::MsgKind::Confirmation;
      ask.caption = QStringLiteral("Confirm");
      ask.text = QStringLiteral("Is this a Federal Inmate?");
      ask.buttons = hv::ui::mbYesNo;
      ask.defaultButton = hv::ui::mbNo;
      federal = hv::ui::messageDlg(ask) == hv::ui::mrYes;
    }

    // 5. The person's data.
    if (tblKarrow.state() == DataSetState::Browse) tblKarrow.edit();
    // A row already in insert mode is written directly. One in browse mode was put into edit just
    // above.
    auto set = [this](const char *name, const QVariant &v) { hv::db::setCopied(tblKarrow, QLatin1String(name), v); };
    // Returns the raw value of the person column, so nulls stay null on the booking row.
    auto from = [&person](const char *name) { return person.fieldByName(QLatin1String(name)).value(); };
    set("ECSOID", sInmateMNINO);
    for (const char *same : {"FNAME", "MNAME", "LNAME", "TITLE", "RACE", "SEX", "HEIGHT", "HAIR", "EYES", "SSN"})
      set(same, from(same));
    // A non-null weight is stored as a whole number through toInt, and a null weight stays null.
    const QVariant weight = from("WEIGHT");
    set("WEIGHT", weight.isNull() ? QVariant() : QVariant(weight.toInt()));
    set("FEDERAL", federal);
    set("PLACEOFBIRTH", from("B_COUNTY"));
    set("CITIZENSHIP", from("CITIZEN_OF"));
    set("PRINTS", from("NCIC_FPC"));
    set("STATE_ID", from("IDSTATE"));
    set("DRIVERLICENSENO", from("IDNO"));
    set("SID", from("SID"));
    set("FBI_ID", from("FBI"));
    set("OCA_ID", from("OCA"));
    // Without a birth date, the DOB, AGE, JUVENILE and ADULT columns are left as they are.
    if (hasBirthDate) {
      const QDateTime dob = person.fieldByName(QStringLiteral("DOB")).asDateTime();
      const int age = CalculateAge(dob, QDateTime::currentDateTime());
      const int juvenileAge = dtmMastCfg ? dtmMastCfg->JuvenileSuspectAge() : 18;
      // For example, with the juvenile age at 18, age 17 gives JUVENILE true and ADULT false, and
      // age 18 gives an adult.
      const bool juvenile = age < juvenileAge;
      set("DOB", dob);
      set("AGE", age);
      set("JUVENILE", juvenile);
      set("ADULT", !juvenile);
    }

    // 6. Visits.
    set("ALLOWVISIT", allowVisit);

    // 7. Henry classification.
    const QString henryTop = from("HENRY_TOP").toString(), henryBottom = from("HENRY_BOT").toString();
    // Written when either half has a value. A null half becomes empty text, so top 12 with no
    // bottom gives "12/".
    if (!from("HENRY_TOP").isNull() || !from("HENRY_BOT").isNull())
      set("HENRY", henryTop + QStringLiteral("/") + henryBottom);

    // 8. Arrival.
    set("BOOKTIMESTAMP", arrival);
    set("BOOKDATE", QDateTime(arrival.date(), QTime(0, 0)));
    set("BOOKTIME", QDateTime(QDate(1899, 12, 30), arrival.time()));

    // 10. Address and phone.
    SetParamsAndOpen(&mni.qryMNI_Add_Select, QStringLiteral("ECSOID"), sInmateMNINO);
    // Only the first address row is used. PHYSICALADDRESS joins all six parts with spaces, so an
    // empty QUAD leaves a double space between number and street.
    if (!mni.qryMNI_Add_Select.isEmpty()) {
      mni.qryMNI_Add_Select.first();
      auto a = [&mni](const char *name) { return mni.qryMNI_Add_Select.fieldByName(QLatin1String(name)).asString(); };
      set("PHYSICALADDRESS", QStringList{a("HOUSENU"), a("QUAD"), a("STREET"), a("CITY"), a("STATE"), a("ZIP")}.join(u' '));
      set("HOUSENO", a("HOUSENU"));
      set("QUAD", a("QUAD"));
      set("STREET", a("STREET"));
      set("CITY", a("CITY"));
      set("STATE", a("STATE"));
      set("ZIP", a("ZIP"));
    }
    // PHONENO is written whether or not a main phone was found.
    QString phone;
    mni.GetMNIMainPhone(sInmateMNINO, phone);
    set("PHONENO", phone);

    // 11. Work.
    SetParamsAndOpen(&mni.qryMNI_OCCU_Select, QStringLiteral("ECSOID"), sInmateMNINO);
    // Employer, occupation and business phone are set only when the person has a work row.
    if (!mni.qryMNI_OCCU_Select.isEmpty()) {
      mni.qryMNI_OCCU_Select.first();
      QString businessPhone;
      mni.GetMNIBusinessPhone(sInmateMNINO, businessPhone);
      set("EMPLOYERPHONE", businessPhone);
      set("EMPLOYER", mni.qryMNI_OCCU_Select.fieldByName(QStringLiteral("BUSINESS")).value());
      set("OCCUPATION", mni.qryMNI_OCCU_Select.fieldByName(QStringLiteral("TITLE")).value());
    }

    // 12. Release and caution flags.
    set("NAMERELEAS", false);
    // Each pair maps a booking column to the person's flag column.
    const std::pair<const char *, const char *> cautions[] = {
        {"SUICIDEW", "I_SUICIDE"}, {"SEXOFFENDER", "I_CONSXOF"}, {"SexualPredator", "I_REGSXPR"}, {"VIOLENT", "I_VIOLENT"}};
    for (const auto &[column, flag] : cautions) {
      const bool on = person.fieldByName(QLatin1String(flag)).asBoolean();
      hv::db::Field &f = tblKarrow.fieldByName(QLatin1String(column));
      // A flag is written only when the column is null or differs, so unchanged flags do not touch
      // the field.
      if (f.isNull() || f.asBoolean() != on) f.setValue(on);
    }

    // 13. The newest frontal mug shot.
    const QByteArray picture = GoGetPersonMugShot(sInmateMNINO, QStringLiteral("F"));
    // An empty picture leaves INMPICTURE and IMAGE_TYPE as they were.
    if (!picture.isEmpty()) {
      set("INMPICTURE", picture);
      set("IMAGE_TYPE", QStringLiteral("F"));
    }

    // 6, 9, 14. The visitation restriction, the check-in row and the
    // booking row are written together once the row is complete: a failure
    // writes none of them and leaves the row unposted.
    const QString officer = officerPerNo(xsKRUserName);
    // The officer's long name is looked up only when the access module exists, and is empty
    // otherwise.
    const QString officerName = dtmAccess ? AccessGetUserLongName(xsKRUserName) : QString();
    TNvMSQuery &checkIn = SentencingNew().qryCheckInOut_CheckIn;
    dbJAIL.startTransaction();
    try {
      // A restriction row is written only when visits are off by default. It has status 0, no
      // expiry and a key of its own.
      if (!allowVisit) {
        dbJAIL.execute(QStringLiteral("INSERT INTO KRVisitRestrictionLog (BookNo, Status, EnteredOn, EnteredByPerNo, "
                                      "ExpireDate, Comment, UniqueKey) VALUES (:BookNo, 0, :EnteredOn, :EnteredByPerNo, "
                                      "NULL, :Comment, :UniqueKey)"),
                       {{QStringLiteral("BookNo"), xsKRNO},
                        {QStringLiteral("EnteredOn"), QDateTime::currentDateTime()},
                        {QStringLiteral("EnteredByPerNo"), officer},
                        {QStringLiteral("Comment"), QStringLiteral("Default record added for restricted visitation.")},
                        {QStringLiteral("UniqueKey"), GenerateUniqueKey()}});
      }
      {
        // The check-in query runs on dbJAIL only while the switch lives in this block, so its
        // insert joins the open transaction.
        ConnectionSwitch onJail(checkIn, &dbJAIL);
        checkIn.paramByName(QStringLiteral("BookNo")).value = xsKRNO;
        // The check-in row and its UniqueKey each get a separately generated key.
        checkIn.paramByName(QStringLiteral("CheckInOutId")).value = GenerateUniqueKey();
        checkIn.paramByName(QStringLiteral("CheckInTime")).value = arrival;
        checkIn.paramByName(QStringLiteral("CheckInReasonCode")).value = -1;
        checkIn.paramByName(QStringLiteral("CheckInOfficerName")).value = officerName;
        checkIn.paramByName(QStringLiteral("CheckInOfficerNumber")).value = officer;
        checkIn.paramByName(QStringLiteral("UniqueKey")).value = GenerateUniqueKey();
        ExecSQL(&checkIn);
      }
      // Only a row with pending changes is posted; a row in browse has nothing to write.
      if (tblKarrow.state() == DataSetState::Edit || tblKarrow.state() == DataSetState::Insert) tblKarrow.post();
      dbJAIL.commit();
    } catch (...) {
      // A failed rollback is swallowed so that the original error is rethrown to the outer
      // handler.
      try {
        dbJAIL.rollback();
      } catch (...) {
      }
      throw;
    }
    // The key is read again after the post, from the stored row.
    xsInmateRecordUniqueKey = text(tblKarrow, "UNIQUEKEY");
    // The visit log is reopened for this booking if it was already open or a restriction row was
    // just written.
    if (qryKRVisitRestrictionLog.active() || !allowVisit)
      SetParamsAndOpen(&qryKRVisitRestrictionLog, QStringLiteral("BookNo"), xsKRNO);

    // The person is in custody from now on; a failure here keeps the booking.
    closePerson();
    progress.close();
    // SetInJailOnMNI reports its own errors. A false return here does not undo the committed
    // booking.
    if (!SetInJailOnMNI(true, sInmateMNINO)) return false;
    return true;
  } catch (const std::exception &e) {
    progress.close();
    closePerson();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TdtmKarrow.AppendInmateFromMNI"), hv::ui::MsgKind::Error);
    return false;
  }
}

// Posts the officer's edits in one transaction. qryKRHisto is the main row only when tblKarrow has
// nothing pending and the history row does; otherwise tblKarrow is. The other query, if pending,
// and the alongside callback run inside the same transaction. For example, with both pending,
// tblKarrow is the main row and qryKRHisto is posted in the callback.
bool TdtmKarrow::SaveInmateRecord(const std::function<void()> &alongside) {
  const auto pending = [](const TNvMSQuery &q) {
    return q.state() == DataSetState::Edit || q.state() == DataSetState::Insert;
  };
  try {
    // The row the officer edits is put back into edit should the
    // transaction roll back.
    TNvMSQuery &row = !pending(tblKarrow) && pending(qryKRHisto) ? qryKRHisto : tblKarrow;
    TNvMSQuery &other = &row == &tblKarrow ? qryKRHisto : tblKarrow;
    PostInTransaction(dbJAIL, row, [&] {
      if (pending(other)) other.post();
      if (alongside) alongside();
    });
    // True only when PostInTransaction finished without throwing.
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure: TdtmKarrow.SaveInmateRecord"), hv::ui::MsgKind::Error);
    return false;
  }
}

// Sets KARROW and JAILHIST as opposites for the person, so true writes KARROW true and JAILHIST
// false. No matching row gives a notice but still returns true; a database error returns false.
bool TdtmKarrow::SetInJailOnMNI(bool sInJail, const QString &sMNINO) {
  TdtmJailMNI &mni = JailMNI();
  try {
    // The person query is read-only: the flags are written by key.
    mni.qryMNI_Select.close();
    const int rows = mni.dbMNI.execute(
        QStringLiteral("UPDATE MNI SET KARROW = :KARROW, JAILHIST = :JAILHIST WHERE ECSOID = :ECSOID"),
        {{QStringLiteral("KARROW"), sInJail}, {QStringLiteral("JAILHIST"), !sInJail}, {QStringLiteral("ECSOID"), sMNINO}});
    if (rows == 0)
      hv::ui::informationBox(QStringLiteral("The Master Name Index Record cannot be located to update jail status."));
    return true;
  } catch (const std::exception &e) {
    mni.qryMNI_Select.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.SetInJail"));
    return false;
  }
}

// Errors are reported here and not passed on, so the caller cannot tell that the update failed. A
// booking that matches no row changes nothing and gives no notice.
void TdtmKarrow::SetInmateCasePendingFlag(bool bCasePending, const QString &sMNINo, const QString &sBookNo) {
  try {
    dbJAIL.execute(QStringLiteral("UPDATE KARROW SET CASESPEND = :CASESPENDING WHERE ECSOID = :ECSOID AND BOOKNO = :BOOKNO"),
                   {{QStringLiteral("CASESPENDING"), bCasePending},
                    {QStringLiteral("ECSOID"), sMNINo},
                    {QStringLiteral("BOOKNO"), sBookNo}});
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.SetInmateCasePendingFlag"), hv::ui::MsgKind::Error);
  }
}

// Has no handler of its own, so errors reach the caller. SetInmateCheckedINorOUTStatusFlag below
// is the wrapper that reports them.
void TdtmKarrow::WriteCheckedInFlag(bool bSetFlag, const QString &sMNINo, const QString &sBookNo) {
  dbJAIL.execute(QStringLiteral("UPDATE KARROW SET CHECKEDIN = :CHECKEDIN WHERE ECSOID = :ECSOID AND BOOKNO = :BOOKNO"),
                 {{QStringLiteral("CHECKEDIN"), bSetFlag}, {QStringLiteral("ECSOID"), sMNINo}, {QStringLiteral("BOOKNO"), sBookNo}});
}

void TdtmKarrow::SetInmateCheckedINorOUTStatusFlag(bool bSetFlag, const QString &sMNINo, const QString &sBookNo) {
  try {
    WriteCheckedInFlag(bSetFlag, sMNINo, sBookNo);
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.SetInmateCheckedINorOUTStatusFlag"), hv::ui::MsgKind::Error);
  }
}

namespace {

// Whether the person has a row in the booking table, on the scratch query;
// errors give a warning with the routine's suffix and false.
bool personIn(TNvMSQuery &query, const char *table, const QString &mni, const QString &suffix) {
  // Closes the shared scratch query and replaces its SQL, so anything it held before is lost. The
  // table name comes from the callers' fixed constants. The count is read with READUNCOMMITTED, so
  // rows not yet committed are also found.
  try {
    query.close();
    query.setSqlText(QStringLiteral("SELECT Count(ECSOID) AS EXPR FROM ") + QLatin1String(table) +
                     QStringLiteral(" (READUNCOMMITTED) WHERE ECSOID = :ECSOID"));
    query.paramByName(QStringLiteral("ECSOID")).value = mni;
    query.open();
    const bool found = query.fieldByName(QStringLiteral("EXPR")).asInteger() > 0;
    query.close();
    return found;
  } catch (const std::exception &e) {
    query.close();
    hv::ui::handlerErrorBox(e, suffix);
    return false;
  }
}

}  // namespace

// KARROW holds the current bookings. ExistInJailBefore asks the same question of the KRHISTO
// history table.
bool TdtmKarrow::ExistOnInmatesList(const QString &sMNINo) {
  return personIn(qryGeneric, "KARROW", sMNINo, QStringLiteral(" / Procedure : TdtmKarrow.ExistOnInmatesList"));
}

bool TdtmKarrow::ExistInJailBefore(const QString &sAddMni) {
  return personIn(qryGeneric, "KRHISTO", sAddMni, QStringLiteral(" On : TdtmKarrow.ExistInJailBefore"));
}

// Returns an empty string when the facility has no row for this booking, and the first row's cell
// when there are several.
QString TdtmKarrow::GetInmateCellNo(const QString &sBookNo, const QString &sFacicode) {
  try {
    qryGeneric3.close();
    qryGeneric3.setSqlText(QStringLiteral("SELECT CELLNO FROM KARROW WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO"));
    qryGeneric3.paramByName(QStringLiteral("FACICODE")).value = sFacicode;
    qryGeneric3.paramByName(QStringLiteral("BOOKNO")).value = sBookNo;
    qryGeneric3.open();
    const QString cell = qryGeneric3.isEmpty() ? QString() : text(qryGeneric3, "CELLNO");
    qryGeneric3.close();
    return cell;
  } catch (const std::exception &e) {
    qryGeneric3.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TdtmKarrow.GetInmateCellNo"), hv::ui::MsgKind::Error);
    return {};
  }
}

QString TdtmKarrow::GetInmateFullName(const QString &sBookNo) {
  try {
    SetParamsAndOpen(&qryGetInmateFullName, QStringLiteral("BookNo"), sBookNo);
    // An unknown booking number gives an empty name instead of an error.
    const QString name = qryGetInmateFullName.isEmpty() ? QString() : text(qryGetInmateFullName, "FullName");
    qryGetInmateFullName.close();
    return name;
  } catch (const std::exception &e) {
    qryGetInmateFullName.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TdtmKarrow.GetInmateFullName"), hv::ui::MsgKind::Error);
    return {};
  }
}

// MAX over no assessments is null, which gives an empty string. Otherwise the result is shown in
// the program's date and time formats.
QString TdtmKarrow::GetLastReclassDate(const QString &sBookno) {
  try {
    qryGeneric.close();
    qryGeneric.setSqlText(QStringLiteral("SELECT MAX(CUSTASSESSDATETIME) AS LATESTCLASSDATETIME FROM KRCUSTODYASSESS "
                                         "(READUNCOMMITTED) WHERE BOOKNO = :BOOKNO"));
    qryGeneric.paramByName(QStringLiteral("BOOKNO")).value = sBookno;
    qryGeneric.open();
    hv::db::Field &f = qryGeneric.fieldByName(QStringLiteral("LATESTCLASSDATETIME"));
    const QString result = f.isNull() ? QString() : shownDateTime(f.asDateTime());
    qryGeneric.close();
    return result;
  } catch (const std::exception &e) {
    qryGeneric.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.GetLastReclassDate"));
    return {};
  }
}

// Has no handler, so errors reach the caller. The inmate key comes from the current tblKarrow row,
// so the booking must be positioned first. RemovedBy is the employee key of the logged-in
// officer's personnel number.
void TdtmKarrow::CallProgramUnassignJMS(const QString &RemovalReason) {
  spnvProgramUnassignJMS.paramByName(QStringLiteral("@Uniquekey")).value = GenerateUniqueKey();
  spnvProgramUnassignJMS.paramByName(QStringLiteral("@InmateFkey")).value = text(tblKarrow, "UNIQUEKEY");
  spnvProgramUnassignJMS.paramByName(QStringLiteral("@RemovedBy")).value =
      JailEmpMast().GetEmployeeUniqueKey(officerPerNo(xsKRUserName));
  spnvProgramUnassignJMS.paramByName(QStringLiteral("@RemovedDateTime")).value = QDateTime::currentDateTime();
  spnvProgramUnassignJMS.paramByName(QStringLiteral("@RemovalReason")).value = RemovalReason;
  spnvProgramUnassignJMS.execProc();
}

// The grid index is unused. The count covers bookings that are checked in and not released in the
// current facility. On an error the previous value of xiInmatesOnJail stays, and both a warning
// and an error box are shown.
void TdtmKarrow::UpdateTabsInmatesCountCaption(int /*iGridIndex*/) {
  // Without the booking main window only the count of inmates in the
  // facility is kept.
  hv::ui::ScreenCursorOverride wait(Qt::WaitCursor);
  try {
    qryInmateCountRefresh.close();
    qryInmateCountRefresh.paramByName(QStringLiteral("NAMERELEAS")).value = false;
    qryInmateCountRefresh.paramByName(QStringLiteral("CHECKEDIN")).value = true;
    qryInmateCountRefresh.paramByName(QStringLiteral("FACICODE")).value = xsFacilityID;
    qryInmateCountRefresh.open();
    xiInmatesOnJail = qryInmateCountRefresh.fieldByName(QStringLiteral("EXPR")).asInteger();
    qryInmateCountRefresh.close();
  } catch (const std::exception &e) {
    hv::ui::warningBox(errorText(e));
    qryInmateCountRefresh.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TdtmKarrow.UpdateTabsInmatesCountCaption"), hv::ui::MsgKind::Error);
  }
}

// Sends one booking to each active vendor whose interface type is Synch. For each vendor row it
// loads the named library from the library folder and finds GenerateVendorTextFile. It re-reads
// the booking from KARROW and passes its fields as UTF-8 texts, day numbers and 0/1 flags. A
// vendor whose library or entry point fails is skipped and the rest still run.
void TdtmKarrow::SynchInmateInfoForCommissaryVendor(const QString &sBookno, const QString &sMNINo,
                                                    bool bTriggerByInmateCheckout) {
  try {
    qryGeneric.close();
    qryGeneric.setSqlText(QStringLiteral(
        "SELECT [VENDORNO], [VENDORNAME], [STREET], [CITY],[STATE], [ZIP], [PHONENO], [EMAIL], [COMMISSION], "
        "[VENDORTAX], [PRIMARYVENDOR],[INTERFACETYPE], [INTERFACE_DLL], [ACTIVE], [FILEPATH], [UNIQUEKEY] FROM CFGVENDOR "
        "(READUNCOMMITTED) WHERE ACTIVE = :ACTIVE AND INTERFACETYPE = :INTERFACETYPE"));
    qryGeneric.paramByName(QStringLiteral("ACTIVE")).value = true;
    qryGeneric.paramByName(QStringLiteral("INTERFACETYPE")).value = QStringLiteral("Synch");
    qryGeneric.open();
    // The key sent is the person number by default. Any other setting value, such as BOOKNO, sends
    // the booking number instead.
    const QString key =
        sharedString("Commissary", "SendXKeyToVendorFile", QStringLiteral("MNINO")) == QLatin1String("MNINO") ? sMNINo
                                                                                                             : sBookno;
    for (qryGeneric.first(); !qryGeneric.eof(); qryGeneric.next()) {
      const QString libraryName = text(qryGeneric, "INTERFACE_DLL").trimmed();
      // Only a plain file name in the suite's library folder is loaded.
      hv::sys::OutsideLibrary library;
      if (libraryName.isEmpty() || !library.load(hv::config::GetLibraryFolder(), libraryName)) {
        hv::ui::errorBox(QStringLiteral("Error loading ") + libraryName +
                         QStringLiteral(" - GenerateVendorTextFile. A vendor text file will not be generated."));
        continue;
      }
      auto generate = library.function<GenerateVendorTextFileProc>("GenerateVendorTextFile");
      // A library without the entry point is skipped with no message.
      if (!generate) continue;
      // The booking is re-read for every vendor, so each call sees the row as stored at that
      // moment.
      qryGeneric2.close();
      qryGeneric2.setSqlText(QStringLiteral(
          "SELECT [LNAME], [FNAME], [MNAME], [FACICODE], [FLOOR],[POD], [BED], [CELLKEY], [SEX], [RACE], [EYES], [HAIR], "
          "[HEIGHT],[WEIGHT], [PHYSICALADDRESS], [CITY], [STATE], [ZIP], [PHONENO],[SSN], [DOB], [BOOKDATE], [BOOKTIME], "
          "[RELDATE], [RELTIME], [FEDERAL], [TRUSTY] FROM  KARROW (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO"));
      qryGeneric2.paramByName(QStringLiteral("BOOKNO")).value = sBookno;
      qryGeneric2.open();
      if (!qryGeneric2.isEmpty()) {
        // The texts live until the call returns.
        QList<QByteArray> texts;
        // Each call appends a UTF-8 copy and returns its bytes. The list keeps the file path, the
        // key and the person number alive through the vendor call.
        auto t = [&texts](const QString &s) {
          texts << s.toUtf8();
          return texts.last().constData();
        };
        auto b = [this](const char *name) { return text(qryGeneric2, name).toUtf8(); };
        const QByteArray lname = b("LNAME"), fname = b("FNAME"), mname = b("MNAME"), facicode = b("FACICODE"),
                         bed = b("BED"), sex = b("SEX"), race = b("RACE"), eyes = b("EYES"), hair = b("HAIR"),
                         height = b("HEIGHT"), weight = b("WEIGHT"), address = b("PHYSICALADDRESS"), city = b("CITY"),
                         state = b("STATE"), zip = b("ZIP"), phone = b("PHONENO"), ssn = b("SSN");
        // Null dates give 0. BOOKTIME and RELTIME are stored on the zero day, so they pass only
        // the fraction of the day, for example 0.75 for 18:00.
        auto d = [this](const char *name) { return dayNumber(qryGeneric2.fieldByName(QLatin1String(name)).value()); };
        auto flag = [this](const char *name) { return qryGeneric2.fieldByName(QLatin1String(name)).asBoolean() ? 1 : 0; };
        // The last argument tells the vendor whether a checkout triggered the call, as 1 or 0.
        generate(t(text(qryGeneric, "FILEPATH")), t(key), t(sMNINo), lname.constData(), fname.constData(),
                 mname.constData(), facicode.constData(), bed.constData(), sex.constData(), race.constData(),
                 eyes.constData(), hair.constData(), height.constData(), weight.constData(), address.constData(),
                 city.constData(), state.constData(), zip.constData(), phone.constData(), ssn.constData(),
                 std::int32_t(qryGeneric2.fieldByName(QStringLiteral("CELLKEY")).asInteger()), d("DOB"),
                 d("BOOKDATE"), d("BOOKTIME"), d("RELDATE"), d("RELTIME"), flag("FEDERAL"), flag("TRUSTY"),
                 bTriggerByInmateCheckout ? 1 : 0);
      }
      qryGeneric2.close();
    }
    qryGeneric.close();
  } catch (const std::exception &e) {
    qryGeneric.close();
    qryGeneric2.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TfrmKRInmRecView.acAddInmateExecute -> \r\nCreateVendorBookingTextFiles. Please "
                                      "let your supervisor \r\nknow about this error"));
  }
}

// Copies the dorm code and description of the current booking's cell, matched by facility, into
// the current officer log row. A booking with no matching cell leaves those fields unchanged.
// Errors reach the caller.
void TdtmKarrow::FillOfficerLogHousing() {
  qryGeneric2.close();
  qryGeneric2.setSqlText(QStringLiteral(
      "SELECT a.cellkey,a.FACICODE, b.cellKey, b.dormcode, c.dormdesc FROM KARROW a JOIN cfgcell b ON (b.CELLKEY = "
      "a.CELLKEY AND b.FACILITYID = a.FACICODE  ) JOIN cfgdorms c ON (c.dormcode = b.dormcode and c.facilityid = "
      "B.FACILITYID)WHERE a.BOOKNO = :BOOKNO"));
  qryGeneric2.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO;
  qryGeneric2.open();
  if (!qryGeneric2.isEmpty()) {
    hv::db::setCopied(qryOfficerLog, QStringLiteral("DoormsCode"), qryGeneric2.fieldByName(QStringLiteral("DormCode")).value());
    hv::db::setCopied(qryOfficerLog, QStringLiteral("DoormsDesc"), qryGeneric2.fieldByName(QStringLiteral("DormDesc")).value());
  }
  qryGeneric2.close();
}

// Stamps every post with today's date at midnight and the logged-in user name.
void TdtmKarrow::BookingRowBeforePost(DataSet &dataSet) {
  dataSet.fieldByName(QStringLiteral("LASTUPDDATE")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
  dataSet.fieldByName(QStringLiteral("LASTUPDUSERNAME")).setValue(xsKRUserName);
}
