// Expungement: the booking in view is detached from its person. Every row
// of the booking in the booking tables moves from the inmate's person
// number to a special expungement record of the person index, with that
// record's person data, in one transaction with its audit row. Nothing is
// deleted; rows of the person's other bookings are not touched.
#include "booking_data/dmKarrow.h"

#include <QDateTime>
#include <memory>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrowInternal.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/progressbar.h"

#include <QLabel>

using karrow_detail::errorText;
using karrow_detail::fieldText;

namespace {

// The match is exact and case-sensitive against three words, and it ignores surrounding spaces
// only.
bool isExpungementMarker(const QString &name) {
  const QString n = name.trimmed();
  return n == QLatin1String("EXPUNGE") || n == QLatin1String("EXPUNGED") || n == QLatin1String("EXPUNGEMENT");
}

// The text after "UPDATE <table>" of each statement of a table, in order.
QStringList expungeStatements(const QString &table) {
  // Template for the person tables. %1 is the table's booking-number column, and the WHERE clause
  // also limits rows to the given person type.
  const QString person =
      QStringLiteral(" SET PERECSOID = :NEW_ECSOID, LNAME = :NEW_LNAME, FNAME = :NEW_FNAME, MNAME = :NEW_MNAME, STATE = "
                     ":NEW_STATE, ZIP = :NEW_ZIPCODE, ADDRESS = :NEW_ADDRESS, PHONE = :NEW_PHONENO, CITY = :NEW_CITY, HAIR "
                     "= :NEW_HAIR, EYES = :NEW_EYES, SEX = :NEW_SEX, RACE = :NEW_RACE, SSN = :NEW_SSN, HEIGHT = "
                     ":NEW_HEIGHT, WEIGHT = :NEW_WEIGHT WHERE PERECSOID = :SELECTED_MNINO AND PERSONTYPE = "
                     ":ACTUAL_PERSONTYPE AND %1 = :ACTUAL_BOOKNO");
  // Each branch returns the statements for one table. Only the parameters named in a statement are
  // filled in later.
  if (table == QLatin1String("KRVISIT"))
    return {QStringLiteral(" SET INM_ECSOID = :NEW_ECSOID WHERE INM_ECSOID = :SELECTED_MNINO AND INM_BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRTICKET") || table == QLatin1String("KRASSES"))
    return {QStringLiteral(" SET ECSOID = :NEW_ECSOID, LNAME = :NEW_LNAME, FNAME = :NEW_FNAME, MNAME = :NEW_MNAME WHERE "
                           "ECSOID = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRVSTLOG"))
    return {QStringLiteral(" SET ECSOID = :NEW_ECSOID, ILNAME = :NEW_LNAME, IFNAME = :NEW_FNAME, IMNAME = :NEW_MNAME WHERE "
                           "ECSOID = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRMOVE"))
    return {QStringLiteral(" SET ECSOID = :NEW_ECSOID, APPROX_AGE = :NEW_APPROX_AGE WHERE ECSOID = :SELECTED_MNINO AND "
                           "BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRMEDI"))
    return {QStringLiteral(" SET ECSOID = :NEW_ECSOID, LNAME = :NEW_LNAME, FNAME = :NEW_FNAME, MNAME = :NEW_MNAME, STATE = "
                           ":NEW_STATE, ZIPCODE = :NEW_ZIPCODE, ADDRESS = :NEW_ADDRESS, PHONENO = :NEW_PHONENO WHERE ECSOID "
                           "= :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  // These two tables get two updates, the link column first and then the person columns. The
  // booking column differs between them and is chosen here.
  if (table == QLatin1String("KRINCPER") || table == QLatin1String("KREVNPER"))
    return {QStringLiteral(" SET LINKINMNI = :NEW_ECSOID WHERE LINKINMNI = :SELECTED_MNINO AND LINKTOKR = :ACTUAL_BOOKNO"),
            person.arg(table == QLatin1String("KREVNPER") ? QStringLiteral("INVOVLED_BOOKNO")
                                                          : QStringLiteral("INVOLVED_BOOKNO"))};
  // The booking tables carry a full copy of the person, so every person column is rewritten from
  // the chosen record.
  if (table == QLatin1String("KARROW") || table == QLatin1String("KRHISTO"))
    return {QStringLiteral(
        " SET ECSOID = :NEW_ECSOID, LNAME = :NEW_LNAME, FNAME = :NEW_FNAME, MNAME = :NEW_MNAME, AGE = :NEW_APPROX_AGE, "
        "DOB = :NEW_DOB, INMPICTURE = :NEW_INMPICTURE, IMAGE_TYPE = :NEW_INMPICTURETYPE, HOUSENO = :NEW_HOUSENO, QUAD = "
        ":NEW_QUAD, STREET = :NEW_STREET, PHYSICALADDRESS = :NEW_ADDRESS, PHONE = :NEW_PHONENO, CITY = :NEW_CITY, STATE = "
        ":NEW_STATE, ZIP = :NEW_ZIPCODE, SEX = :NEW_SEX, RACE = :NEW_RACE, SSN = :NEW_SSN, HEIGHT = :NEW_HEIGHT, WEIGHT = "
        ":NEW_WEIGHT, HAIR = :NEW_HAIR, EYES = :NEW_EYES, ADULT = :NEW_ADULT, JUVENILE = :NEW_JUVENILE, PLACEOFBIRTH = "
        ":NEW_PLACEOFBIRTH, CITIZENSHIP = :NEW_CITIZENSHIP, PRINTS = :NEW_PRINTS, STATE_ID = :NEW_STATE_ID, HENRY = "
        ":NEW_HENRY, SID = :NEW_SID, FBI_ID = :NEW_FBI_ID, OCA_ID = :NEW_OCA_ID, EMPLOYERPHONE = :NEW_EMPLOYERPHONE, "
        "EMPLOYER = :NEW_EMPLOYER, OCCUPATION = :NEW_OCCUPATION, SUICIDEW = :NEW_SUICIDEW, SEXOFFENDER = "
        ":NEW_SEXOFFENDER, VIOLENT = :NEW_VIOLENT WHERE ECSOID = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRDISPO") || table == QLatin1String("KRDISPLN"))
    return {QStringLiteral(" SET MNINO = :NEW_ECSOID WHERE MNINO = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  if (table == QLatin1String("KRVICTIM"))
    return {QStringLiteral(
        " SET ECSOID = :NEW_ECSOID,  VICLNAME = :NEW_LNAME, VICFNAME = :NEW_FNAME, VICMNAME = :NEW_MNAME, STATE = "
        ":NEW_STATE, ZIP = :NEW_ZIPCODE, ADDRESS = :NEW_ADDRESS, PHONE = :NEW_PHONENO, CITY = :NEW_CITY, HAIR = "
        ":NEW_HAIR, EYES = :NEW_EYES, SEX = :NEW_SEX, RACE = :NEW_RACE, SSN = :NEW_SSN, HEIGHT = :NEW_HEIGHT, WEIGHT = "
        ":NEW_WEIGHT, VICIMAGE = :VICIMAGE  WHERE ECSOID = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
  // Any table not listed has only its ECSOID moved, within the current booking.
  return {QStringLiteral(" SET ECSOID = :NEW_ECSOID WHERE ECSOID = :SELECTED_MNINO AND BOOKNO = :ACTUAL_BOOKNO")};
}

}  // namespace

// Requires the "FA" access value and a person number picked through LinkMasterNameIndex; an empty
// pick means the user canceled. The parameter is not used.
bool TdtmKarrow::ExpungmentOfInmate(const QString & /*sSelectedMNINoFromJailBok*/) {
  if (xsExpungementAccess != QLatin1String("FA")) {
    hv::ui::warningBox(QStringLiteral("You do not have access rights to expunge inmate records."));
    return false;
  }
  const QString number =
      LinkMasterNameIndex(QString(), xsKRUserName, QStringLiteral("Expungement Of Inmate"), false).trimmed();
  if (number.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Expungement canceled by user."));
    return false;
  }
  // This is the same query GoExpungeInmateRecords reopens, and it is closed on every exit path.
  TNvMSQuery &record = JailMNI().qryMNI_Select;
  try {
    record.close();
    record.paramByName(QStringLiteral("ECSOID")).value = number;
    record.open();
    // An empty result is never marked. A marker word in any one of the three name fields is
    // enough.
    const bool marked = !record.isEmpty() && (isExpungementMarker(fieldText(record, "FNAME")) ||
                                              isExpungementMarker(fieldText(record, "MNAME")) ||
                                              isExpungementMarker(fieldText(record, "LNAME")));
    if (!marked) {
      record.close();
      hv::ui::warningBox(QStringLiteral(
          "You need to be sure you expunge inmate with an MNI expungement record.  Please select another record."));
      return false;
    }
    // A date of birth is required because it feeds the DOB, AGE and adult/juvenile values written
    // later.
    const hv::db::Field &dob = record.fieldByName(QStringLiteral("DOB"));
    if (dob.isNull() || dob.asString().trimmed().isEmpty()) {
      record.close();
      hv::ui::warningBox(QStringLiteral(
          "You need to be sure you expunge inmate with an MNI expungement record that have a Date of Birth.  Please "
          "select another record or update and retry the selected record from the MNI."));
      return false;
    }
    // The record is closed here because GoExpungeInmateRecords leaves it open.
    const bool result = GoExpungeInmateRecords(number);
    record.close();
    return result;
  } catch (const std::exception &e) {
    record.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure: TdtmKarrow.ExpugmentOfInmate"));
    return false;
  }
}

// First reloads the chosen person's record, address, occupation and mug shot. It then builds one
// set of parameter values and runs each listed table's updates inside a single transaction
// together with the audit row. Finally it refreshes the main grid.
bool TdtmKarrow::GoExpungeInmateRecords(const QString &sSelectedMNINo) {
  TdtmJailMNI &mni = JailMNI();
  TNvMSQuery &record = mni.qryMNI_Select;
  TNvMSQuery &address = mni.qryMNI_Add_Select;
  TNvMSQuery &occupation = mni.qryMNI_OCCU_Select;
  TNvMSQuery &mugShot = mni.qryMNI_MUG_Select;
  const QString number = sSelectedMNINo.trimmed();

  auto window = std::make_unique<TfrmJail_Progress>();
  window->setWindowTitle(QStringLiteral("Please Wait While Expungement Of Inmate Is Completed..."));
  window->resize(650, 70);
  // Each call to label advances the bar one step toward the fixed maximum of 35.
  window->prgJAIL->setRange(0, 35);
  window->prgJAIL->setPosition(0);
  window->prgJAIL->setStep(1);
  auto label = [&window](const QString &text) {
    window->lblProcess->setText(text);
    window->prgJAIL->stepIt();
  };
  label(QStringLiteral("Initializing..."));
  window->show();
  // Leaves the person record open; the caller closes it.
  auto closeAll = [&] {
    qryGeneric.close();
    for (TNvMSQuery *q : {&address, &occupation, &mugShot}) q->close();
  };

  // Marks that a rollback is needed if an error is thrown between startTransaction and commit.
  bool inTransaction = false;
  try {
    label(QStringLiteral("Validating Data Structure 1"));
    record.close();
    record.paramByName(QStringLiteral("ECSOID")).value = number;
    record.open();
    // Aborts before any transaction starts, so nothing has been written yet.
    if (record.isEmpty()) {
      window.reset();
      hv::ui::errorBox(QStringLiteral("Process Abort, MNI No not found on MNI table"));
      return false;
    }
    int stepNo = 2;
    // These three lookups are steps 2 to 4 and use the same person number as the record.
    for (TNvMSQuery *q : {&address, &occupation, &mugShot}) {
      label(QStringLiteral("Validating Data Structure %1").arg(stepNo++));
      q->close();
      q->paramByName(QStringLiteral("ECSOID")).value = number;
      q->open();
    }

    // The record's values, trimmed.
    auto r = [&record](const char *name) { return fieldText(record, name).trimmed(); };
    auto a = [&address](const char *name) { return fieldText(address, name).trimmed(); };
    const hv::db::Field &dob = record.fieldByName(QStringLiteral("DOB"));
    const bool hasDob = !dob.isNull();
    // With no date of birth, age is 0 and both NEW_ADULT and NEW_JUVENILE are false.
    const int age = hasDob ? CalculateAge(dob.asDateTime(), QDateTime::currentDateTime()) : 0;
    QString phone, employerPhone;
    mni.GetMNIMainPhone(number, phone);
    mni.GetMNIBusinessPhone(number, employerPhone);
    // Empty only when both parts are null. If just one is null, the slash is kept, so top "12"
    // with a null bottom gives "12/".
    const QString henry = record.fieldByName(QStringLiteral("HENRY_TOP")).isNull() &&
                                  record.fieldByName(QStringLiteral("HENRY_BOT")).isNull()
                              ? QString()
                              : r("HENRY_TOP") + u'/' + r("HENRY_BOT");
    // Parts are joined by single spaces and only the outer spaces are trimmed. A city of "X" with
    // every other part blank gives "X", while blank inner parts leave double spaces.
    const QString addressText = (a("HOUSENU") + u' ' + a("QUAD") + u' ' + a("STREET") + u' ' + a("CITY") + u' ' +
                                 a("STATE") + u' ' + a("ZIP"))
                                    .trimmed();
    // With no mug shot row, both picture values stay null.
    QVariant picture, pictureType;
    if (!mugShot.isEmpty()) {
      const hv::db::Field &image = mugShot.fieldByName(QStringLiteral("IMAGE01"));
      picture = image.isNull() ? QVariant() : QVariant(image.value().toByteArray());
      pictureType = fieldText(mugShot, "IMAGE_TYPE").trimmed();
    }
    // SELECTED_MNINO and ACTUAL_BOOKNO pick out the rows of the booking in view, and NEW_ECSOID is
    // the expungement record they move to.
    const hv::db::ParamValues values = {
        {QStringLiteral("NEW_ECSOID"), number},
        {QStringLiteral("SELECTED_MNINO"), xsKRMNINO},
        {QStringLiteral("ACTUAL_BOOKNO"), xsKRNO},
        {QStringLiteral("ACTUAL_PERSONTYPE"), QStringLiteral("I")},
        {QStringLiteral("NEW_LNAME"), r("LNAME")},
        {QStringLiteral("NEW_FNAME"), r("FNAME")},
        {QStringLiteral("NEW_MNAME"), r("MNAME")},
        {QStringLiteral("NEW_HEIGHT"), r("HEIGHT")},
        {QStringLiteral("NEW_WEIGHT"), r("WEIGHT").toInt()},
        {QStringLiteral("NEW_HAIR"), r("HAIR")},
        {QStringLiteral("NEW_EYES"), r("EYES")},
        {QStringLiteral("NEW_SEX"), r("SEX")},
        {QStringLiteral("NEW_RACE"), r("RACE")},
        {QStringLiteral("NEW_SSN"), r("SSN")},
        {QStringLiteral("NEW_DOB"), dob.value()},
        {QStringLiteral("NEW_INMPICTURE"), picture},
        {QStringLiteral("NEW_INMPICTURETYPE"), pictureType},
        {QStringLiteral("NEW_HOUSENO"), a("HOUSENU")},
        {QStringLiteral("NEW_QUAD"), a("QUAD")},
        {QStringLiteral("NEW_STREET"), a("STREET")},
        {QStringLiteral("NEW_CITY"), a("CITY")},
        {QStringLiteral("NEW_STATE"), a("STATE")},
        {QStringLiteral("NEW_ZIPCODE"), a("ZIP")},
        {QStringLiteral("NEW_ADDRESS"), addressText},
        {QStringLiteral("NEW_PHONENO"), phone.trimmed()},
        {QStringLiteral("NEW_ADULT"), hasDob && age >= 18},
        {QStringLiteral("NEW_JUVENILE"), hasDob && age < 18},
        {QStringLiteral("NEW_PLACEOFBIRTH"), r("B_COUNTY")},
        {QStringLiteral("NEW_CITIZENSHIP"), r("CITIZEN_OF")},
        {QStringLiteral("NEW_PRINTS"), r("NCIC_FPC")},
        {QStringLiteral("NEW_STATE_ID"), r("IDSTATE")},
        {QStringLiteral("NEW_HENRY"), henry},
        {QStringLiteral("NEW_SID"), r("SID")},
        {QStringLiteral("NEW_FBI_ID"), r("FBI")},
        {QStringLiteral("NEW_OCA_ID"), r("OCA")},
        {QStringLiteral("NEW_EMPLOYERPHONE"), employerPhone.trimmed()},
        {QStringLiteral("NEW_EMPLOYER"), fieldText(occupation, "BUSINESS").trimmed()},
        {QStringLiteral("NEW_OCCUPATION"), fieldText(occupation, "TITLE").trimmed()},
        {QStringLiteral("NEW_SUICIDEW"), false},
        {QStringLiteral("NEW_SEXOFFENDER"), false},
        {QStringLiteral("NEW_VIOLENT"), false},
        {QStringLiteral("VICIMAGE"), QVariant()},
    };
    // APPROX_AGE may be absent from the record's fields, in which case KRMOVE receives null.
    const hv::db::Field *approxAge = record.findField(QStringLiteral("APPROX_AGE"));
    const QVariant recordAge = approxAge ? approxAge->value() : QVariant();

    // The walk and its audit row: one transaction on the jail connection.
    qryGeneric.close();
    qryGeneric.setConnection(&dbJAIL);
    dbJAIL.startTransaction();
    inTransaction = true;
    int processed = 0;
    // Tables are handled in list order, and the first blank entry ends the walk, skipping any
    // later entries.
    for (const QString &entry : aTablesToBeExpungment) {
      const QString table = entry.trimmed().toUpper();
      if (table.isEmpty()) break;
      label(QStringLiteral("Expungment Of Inmate Record On Table ") + table);
      for (const QString &rest : expungeStatements(table)) {
        qryGeneric.close();
        qryGeneric.setSqlText(QStringLiteral("UPDATE ") + table + rest);
        for (const auto &v : values)
          if (hv::db::Param *p = qryGeneric.findParam(v.first)) p->value = v.second;
        // KRMOVE takes the record's approximate age as an integer, or null. Every other statement
        // that uses NEW_APPROX_AGE gets the age computed from the date of birth.
        if (hv::db::Param *p = qryGeneric.findParam(QStringLiteral("NEW_APPROX_AGE")))
          p->value = table == QLatin1String("KRMOVE") ? (recordAge.isNull() ? QVariant() : QVariant(recordAge.toInt()))
                                                      : QVariant(age);
        // A failing statement throws, which rolls back every earlier update and the audit row.
        ExecSQL(&qryGeneric);
      }
      // Counts tables, not rows; a table whose updates matched no rows still counts.
      ++processed;
    }
    qryGeneric.close();
    // Written inside the transaction, so it commits or rolls back with the updates.
    WriteKarrowTransLog(xsKRNO, number, QString(), QStringLiteral("Expungement Of Inmate"), QStringLiteral("KARROW"),
                        etExpunge);
    dbJAIL.commit();
    inTransaction = false;

    closeAll();
    if (qryKarrow_MainGrid.active()) RefreshAndRelocate(&qryKarrow_MainGrid);
    label(QStringLiteral("Expungment Completed"));
    window.reset();
    // Returns false when no table was walked, even though the audit row has already been
    // committed.
    return processed > 0;
  } catch (const std::exception &e) {
    if (inTransaction) {
      // A failing rollback is ignored so that the original error is the one reported.
      try {
        dbJAIL.rollback();
      } catch (...) {
      }
    }
    closeAll();
    window.reset();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure: TdtmKarrow.GoExpungeInmateRecords"));
    return false;
  }
}
