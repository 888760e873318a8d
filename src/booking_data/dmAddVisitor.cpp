/*
 * Decides whether a person from the MNI records may be put on an inmate's visitors list and, if
 * so, writes one KRVisit row. AddVisitor checks its arguments, builds a TdmAddVisitor, points its
 * queries at the two connections and loads the visitor's MNI row into qryMni, which every later
 * step reads. ValidateNewVisitor refuses the visitor or shows warnings, and through
 * GetVisitorBanStatus it leaves the ban state in FStatus, FIsPermanentBan and FBanExpirationDate.
 * InsertVisitorRecord builds the insert parameters from that state, the MNI address and picture,
 * and the officer's answers. It then writes the row in a transaction that first checks the list
 * again.
 */
#include "booking_data/dmAddVisitor.h"

#include <memory>

#include "booking_data/addvisitorforms.h"
#include "booking_data/dmKarrowInternal.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

namespace {

// Each name here is both a KRVisit column and the name of its parameter. SetParam and
// ClearInsertParams rely on that, so adding a column here also adds its parameter.
const char *const kInsertColumns[] = {
    "UniqueKey", "Inm_BookNo", "Inm_EcsoId", "VEcsoId", "Time", "Date", "CellKey", "CellAssign", "FName", "MName",
    "LName", "PlaceOfBirth", "Citizenship", "Race", "Sex", "Height", "Weight", "Hair", "Eyes", "Ssn",
    "DriverLicenseNo", "Sid", "Fbi_Id", "Oca_Id", "Prints", "Allowed", "Status", "Active", "Completed", "Vic_Update",
    "State_Id", "Henry", "Dob", "Age", "PhysicalAddress", "HouseNu", "Quad", "Street", "City", "State", "Zip",
    "vPicture", "Facility", "FaciCode", "Relationship", "UserName", "DisallowedExpirationDate", "DisallowedComment",
    "DisallowedBy", "PermanentBan", "Expired"};

// The answer is two SQL lines, the column list and the value list. For example, "Time" becomes the
// column "[Time]" and the parameter ":Time", while "FName" stays "FName" with ":FName".
QStringList insertSql() {
  QStringList columns, params;
  for (const char *c : kInsertColumns) {
    const QString name = QLatin1String(c);
    // TIME, DATE and STATE are reserved words of SQL Server.
    columns << ((name == QLatin1String("Time") || name == QLatin1String("Date") || name == QLatin1String("State"))
                    ? QStringLiteral("[") + name + QStringLiteral("]")
                    : name);
    params << QStringLiteral(":") + name;
  }
  return {QStringLiteral("INSERT INTO KRVisit (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")"),
          QStringLiteral("VALUES (") + params.join(QStringLiteral(", ")) + QStringLiteral(")")};
}

// Every refusal and notice of this process goes through here: a confirmation box with an OK button
// only.
void showAddVisitorMessage(const QString &text) {
  hv::ui::messageDlg(text, hv::ui::MsgKind::Confirmation, hv::ui::mbOK);
}

}  // namespace

// Every query and the lookup dialog are constructed with this object as owner. They get their SQL
// here but no connection until ConnectAddVisitorQueries runs.
TdmAddVisitor::TdmAddVisitor()
    : qryIsInmate(this),
      qryWasInmate(this),
      qryIsBanned(this),
      qryOnVisitorsList(this),
      qryOnKeepFrom(this),
      qryOnVictimsList(this),
      qryMni(this),
      qryMniAddress(this),
      qryMniMug(this),
      qryMniMainPhone(this),
      qryRelationships(this),
      qryInsertVisitor(this),
      lkpdlgRelationship(this) {
  setObjectName(QStringLiteral("dmAddVisitor"));
  auto define = [](TNvMSQuery &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setSql(sql);
  };
  // A person counts as a current inmate when a KARROW row has that MNI and NAMERELEAS is 0.
  define(qryIsInmate, "qryIsInmate",
         {QStringLiteral("Select UniqueKey FROM KARROW WHERE (NAMERELEAS = 0) AND (ECSOID = :visitorId)")});
  define(qryWasInmate, "qryWasInmate",
         {QStringLiteral("Select UniqueKey FROM KRHISTO (READUNCOMMITTED) WHERE ECSOID = :visitorId")});
  // Only the person's KRVISIT rows with status 2, the status this code treats as banned, are read.
  // GetVisitorBanStatus weighs them.
  define(qryIsBanned, "qryIsBanned",
         {QStringLiteral("SELECT [VECSOID],[PERMANENTBAN],[EXPIRED] FROM KRVISIT (READUNCOMMITTED) WHERE VECSOID = "
                         ":visitorId AND STATUS = 2")});
  define(qryOnVisitorsList, "qryOnVisitorsList",
         {QStringLiteral("SELECT UniqueKey from KRVisit where (Inm_BookNo = :bookingNumber) and (VEcsoId) = :visitorId")});
  define(qryOnKeepFrom, "qryOnKeepFrom",
         {QStringLiteral("SELECT top 1 bookno FROM KRKPFROM (READUNCOMMITTED) WHERE ECSOID = :inmateMni and KPF_MNINO = "
                         ":visitorMni")});
  define(qryOnVictimsList, "qryOnVictimsList",
         {QStringLiteral("SELECT UniqueKey FROM KRVICTIM (READUNCOMMITTED) WHERE VICECSOID = :visitorMni AND ECSOID = "
                         ":inmateMni")});
  // FullName is "last first middle" with each part trimmed and nulls read as empty. For example,
  // LNAME "Doe", FNAME "Jane" and a null MNAME give "Doe Jane ", which the outer trim turns into
  // "Doe Jane".
  define(qryMni, "qryMni",
         {QStringLiteral("SELECT RTRIM(LTRIM(CONCAT(RTRIM(LTRIM(ISNULL(LNAME, ''))), ' ', RTRIM(LTRIM(ISNULL(FNAME, "
                         "''))), ' ',"),
          QStringLiteral("  RTRIM(LTRIM(ISNULL(MNAME, '')))))) AS FullName, *"), QStringLiteral("FROM MNI (READUNCOMMITTED)"),
          QStringLiteral("Where ECSOID = :ECSOID")});
  // Only current addresses are read, newest first. FillVisitorAddress uses the first row alone.
  define(qryMniAddress, "qryMniAddress",
         {QStringLiteral("SELECT ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [Date], UNIQUEKEY"),
          QStringLiteral("FROM MNI_Add (READUNCOMMITTED) WHERE ECSOID = :ECSOID AND CurrentAdd = 1 ORDER BY [Date] DESC")});
  // The person's newest front-view image is read, ordered by the date and then the time of its
  // row.
  define(qryMniMug, "qryMniMug",
         {QStringLiteral("Select top 1 ECSOID, IMAGE01, IMAGE_TYPE From MNI_Mug (READUNCOMMITTED) Where ECSOID = :ECSOID "
                         "AND IMAGE_TYPE = 'F'"),
          QStringLiteral("Order By JAIL.dbo.JustTheDate([DATE]) DESC, JAIL.dbo.JustTheTime([TIME]) DESC")});
  define(qryMniMainPhone, "qryMniMainPhone",
         {QStringLiteral("SELECT TOP 1 PHONE FROM MNI_Phone (READUNCOMMITTED) WHERE ECSOID = :ECSOID"),
          QStringLiteral("ORDER BY PRIMARYNUMBER DESC")});
  define(qryRelationships, "qryRelationships",
         {QStringLiteral("Select Relationship from CfgRelationship order by Relationship")});
  define(qryInsertVisitor, "qryInsertVisitor", insertSql());
  // The relationship lookup searches in upper case over qryRelationships and shows the one
  // RELATIONSHIP column, 20 wide.
  lkpdlgRelationship.setObjectName(QStringLiteral("lkpdlgRelationship"));
  lkpdlgRelationship.Caption = QStringLiteral("Select Relationship To Inmate");
  lkpdlgRelationship.Selected = {hv::ui::DataColumn(QStringLiteral("RELATIONSHIP"), 20, QStringLiteral("RELATIONSHIP"))};
  lkpdlgRelationship.UpperCaseSearch = true;
  lkpdlgRelationship.LookupTable = &qryRelationships;
}

TdmAddVisitor::~TdmAddVisitor() = default;

// Every query is first set to the jail connection. The second loop then moves the four MNI queries
// to the MNI connection, so this order must be kept. The jail connection is also kept for the
// insert transaction.
void TdmAddVisitor::ConnectAddVisitorQueries(TNvSQLDatabase *mniConnection, TNvSQLDatabase *jailConnection) {
  FJailConnection = jailConnection;
  for (TNvMSQuery *q : {&qryIsInmate, &qryWasInmate, &qryIsBanned, &qryOnVisitorsList, &qryOnKeepFrom,
                        &qryOnVictimsList, &qryMni, &qryMniAddress, &qryMniMug, &qryMniMainPhone, &qryRelationships,
                        &qryInsertVisitor})
    q->setConnection(jailConnection);
  for (TNvMSQuery *q : {&qryMni, &qryMniAddress, &qryMniMainPhone, &qryMniMug}) q->setConnection(mniConnection);
}

// Each call closes the query first, so the new parameter values take effect. The query is closed
// again before returning, so it holds no rows afterwards. The answer is true when at least one row
// came back.
bool TdmAddVisitor::Found(TNvMSQuery &query, const QList<QPair<QString, QString>> &params) {
  query.close();
  for (const auto &[name, value] : params) query.paramByName(name).value = value;
  query.open();
  const bool found = !query.isEmpty();
  query.close();
  return found;
}

// The ban state is reset before reading, so nothing from an earlier visitor remains. One permanent
// row wins over all others. Otherwise a row with no EXPIRED date wins. Otherwise the latest
// EXPIRED date counts only while it is still in the future. For example, rows ending last month
// and in two days give status 2 with the two-day date, while rows that have all ended leave status
// 0.
void TdmAddVisitor::GetVisitorBanStatus(const QString &visitorMni) {
  FStatus = 0;
  FIsPermanentBan = false;
  FBanExpirationDate = QDateTime();
  qryIsBanned.close();
  qryIsBanned.paramByName(QStringLiteral("visitorId")).value = visitorMni;
  qryIsBanned.open();
  bool any = false, permanent = false, indefinite = false;
  QDateTime latest;
  for (qryIsBanned.first(); !qryIsBanned.eof(); qryIsBanned.next()) {
    any = true;
    if (qryIsBanned.fieldByName(QStringLiteral("PERMANENTBAN")).asBoolean()) {
      permanent = true;
      continue;
    }
    hv::db::Field &expired = qryIsBanned.fieldByName(QStringLiteral("EXPIRED"));
    if (expired.isNull()) {
      indefinite = true;
      continue;
    }
    const QDateTime ends = expired.asDateTime();
    if (!latest.isValid() || ends > latest) latest = ends;
  }
  qryIsBanned.close();
  if (!any) return;
  if (permanent) {
    FStatus = 2;
    FIsPermanentBan = true;
  } else if (indefinite) {
    // A ban without an end holds until it is lifted.
    FStatus = 2;
  } else if (latest > QDateTime::currentDateTime()) {
    FStatus = 2;
    FBanExpirationDate = latest;
  }
}

// qryMni must already be open on the visitor's MNI row. The checks run in this order, and the
// first refusal ends validation with false and its message.
bool TdmAddVisitor::ValidateNewVisitor(const TInmateInfo &inmate, const TUserInfo &user, const QString &visitorMni) {
  const QString visitorName = qryMni.fieldByName(QStringLiteral("FullName")).asString();
  // A pending warrant is only told to the officer. It refuses nothing.
  if (qryMni.fieldByName(QStringLiteral("WARACT")).asBoolean())
    showAddVisitorMessage(QStringLiteral("VISITOR ") + visitorName + QStringLiteral(" HAS A WARRANT PENDING!!!"));
  if (visitorMni == inmate.Mni) {
    showAddVisitorMessage(QStringLiteral("Inmate can't visit himself."));
    return false;
  }
  if (Found(qryOnVisitorsList, {{QStringLiteral("bookingNumber"), inmate.BookingNumber},
                                {QStringLiteral("visitorId"), visitorMni}})) {
    showAddVisitorMessage(QStringLiteral("This person is already on the visitors list."));
    return false;
  }
  if (Found(qryIsInmate, {{QStringLiteral("visitorId"), visitorMni}})) {
    showAddVisitorMessage(
        QStringLiteral("The person you selected is currently an inmate and cannot be added as a visitor."));
    return false;
  }
  bool keepFrom = false, victim = false;
  // A keep-from entry is refused unless the shared Booking setting
  // AllowKeepFromPeopleOnVisitorList is true. The setting defaults to false, and the entry is also
  // refused when the shared settings are absent. When allowed, the entry only adds a warning.
  if (Found(qryOnKeepFrom, {{QStringLiteral("inmateMni"), inmate.Mni}, {QStringLiteral("visitorMni"), visitorMni}})) {
    const bool allowed = dtmSharedINI && dtmSharedINI->GetBooleanValue(QStringLiteral("Booking"),
                                                                       QStringLiteral("AllowKeepFromPeopleOnVisitorList"), false);
    if (!allowed) {
      showAddVisitorMessage(QStringLiteral("Visitor currently on Keep From list of Inmate. Visitation not allowed."));
      return false;
    }
    keepFrom = true;
  }
  if (Found(qryOnVictimsList, {{QStringLiteral("visitorMni"), visitorMni}, {QStringLiteral("inmateMni"), inmate.Mni}})) {
    if (!user.CanAddVictimAsVisitor) {
      showAddVisitorMessage(QStringLiteral("This person is or was a victim on one of the inmates cases. You do not have "
                                           "access to add the victim!"));
      return false;
    }
    victim = true;
  }
  // Having been in jail before and being banned never refuse here. With any of the four flags set,
  // the officer's answer in the warnings dialog decides. With none set, the visitor passes.
  const bool wasInJail = Found(qryWasInmate, {{QStringLiteral("visitorId"), visitorMni}});
  GetVisitorBanStatus(visitorMni);
  const bool banned = FStatus == 2;
  if (keepFrom || victim || banned || wasInJail)
    return ConfirmAddVisitorWarnings(inmate.FullName, visitorName, keepFrom, wasInJail, banned, victim);
  return true;
}

// The named parameter must exist in qryInsertVisitor, which holds for every name in
// kInsertColumns.
void TdmAddVisitor::SetParam(const char *name, const QVariant &value) {
  qryInsertVisitor.paramByName(QLatin1String(name)).value = value;
}

void TdmAddVisitor::ClearInsertParams() {
  for (const char *c : kInsertColumns) SetParam(c, QVariant());
}

// With no current address, the address parameters stay as ClearInsertParams left them.
// PhysicalAddress joins the parts with single spaces, and only the quadrant is trimmed. For
// example, "12", "NW", "Main St", "Town", "ST", "00000" give "12 NW Main St Town ST 00000".
void TdmAddVisitor::FillVisitorAddress() {
  if (qryMniAddress.isEmpty()) return;
  qryMniAddress.first();
  auto a = [this](const char *name) { return qryMniAddress.fieldByName(QLatin1String(name)).asString(); };
  SetParam("PhysicalAddress", a("HOUSENU") + QStringLiteral(" ") + a("QUAD").trimmed() + QStringLiteral(" ") +
                                  a("STREET") + QStringLiteral(" ") + a("CITY") + QStringLiteral(" ") + a("STATE") +
                                  QStringLiteral(" ") + a("ZIP"));
  SetParam("HouseNu", a("HOUSENU"));
  SetParam("Quad", a("QUAD"));
  SetParam("Street", a("STREET"));
  SetParam("City", a("CITY"));
  SetParam("State", a("STATE"));
  SetParam("Zip", a("ZIP"));
}

// A null or absent image leaves vPicture null.
void TdmAddVisitor::FillVisitorPicture() {
  if (qryMniMug.isEmpty()) return;
  hv::db::Field &image = qryMniMug.fieldByName(QStringLiteral("IMAGE01"));
  if (!image.isNull()) SetParam("vPicture", image.asBytes());
}

// Cancelling the lookup clears all insert parameters, so a later call starts from nothing. On a
// choice, the relationship is read from qryRelationships's current row, and the officer's user
// name is recorded with it.
bool TdmAddVisitor::SelectVisitorRelationship(const TUserInfo &user) {
  qryRelationships.close();
  qryRelationships.open();
  if (!lkpdlgRelationship.Execute()) {
    ClearInsertParams();
    return false;
  }
  SetParam("Relationship", qryRelationships.fieldByName(QStringLiteral("Relationship")).asString());
  SetParam("UserName", user.UserName);
  return true;
}

// This is called only when the visitor is not banned, so Status enters as 0 and Allowed as false.
// A choice other than 1 or 2 leaves them that way, the same as disallowing without an expiration.
void TdmAddVisitor::AskAllowOrDisallowVisitor(const TInmateInfo &inmate, const TUserInfo &user) {
  const QString visitorName = qryMni.fieldByName(QStringLiteral("FullName")).asString();
  // Without the right, the visitor is stored as disallowed, and the officer is told why.
  if (!user.CanAllowOrDisallowVisitor) {
    SetParam("Allowed", false);
    SetParam("Status", 0);
    hv::ui::informationBox(QStringLiteral(
        "You do not have access to allow or disallow visitors, therefore this visitor will be marked as Disallowed. If "
        "this visitor should be allowed to visit, please contact your supervisor."));
    return;
  }
  const int choice = ShowButtonChoiceDialog(
      QStringLiteral("Karrow Visitors List"),
      QStringLiteral("Allow or disallow visitor ") + visitorName + QStringLiteral(" to visit inmate: ") +
          inmate.FullName + QStringLiteral("?"),
      0, {QStringLiteral(" Allow Visitor "), QStringLiteral(" Disallow Visitor ")});
  // The first button, Allow, answers 1 and sets status 1. The second, Disallow, answers 2 and sets
  // status 0.
  if (choice == 1) {
    SetParam("Allowed", true);
    SetParam("Status", 1);
  } else if (choice == 2) {
    if (hv::ui::messageDlg(
            QStringLiteral("Do you want to set an expiration time for disallowed visitation privileges ? "),
            hv::ui::MsgKind::Information, hv::ui::mbYesNo) == hv::ui::mrYes) {
      // The expiration dialog opens on today at midnight and the current time. It gets no store
      // callback, so its values are only kept in the insert parameters here.
      const QDateTime now = QDateTime::currentDateTime();
      TDisallowProperties properties{QDateTime(now.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), now.time()),
                                     QString()};
      bool cancelled = false;
      ShowDisallowedExpirationDialog(properties, cancelled);
      if (cancelled) {
        SetParam("DisallowedExpirationDate", QVariant());
        SetParam("DisallowedComment", QVariant());
        SetParam("DisallowedBy", QVariant());
      } else {
        // The dialog's separate date and time are joined into one value. For example, the 11th and
        // 14:30 give the 11th at 14:30.
        SetParam("DisallowedExpirationDate", QDateTime(properties.ExpirationDate.date(), properties.ExpirationTime.time()));
        SetParam("DisallowedComment", properties.Comments);
        SetParam("DisallowedBy", user.UserName);
      }
    }
    SetParam("Allowed", false);
    SetParam("Status", 0);
  }
}

// Every insert parameter is cleared first, so nothing remains from an earlier fill. The row's Date
// is today at midnight, and its Time is now on the base date 1899-12-30.
bool TdmAddVisitor::InsertVisitorRecord(const TInmateInfo &inmate, const TFacilityInfo &facility, const TUserInfo &user,
                                        const QString &visitorMni) {
  ClearInsertParams();
  const QDateTime now = QDateTime::currentDateTime();
  const QString uniqueKey = GenerateUniqueKey();
  SetParam("UniqueKey", uniqueKey);
  SetParam("Inm_BookNo", inmate.BookingNumber);
  SetParam("Inm_EcsoId", inmate.Mni);
  SetParam("VEcsoId", qryMni.fieldByName(QStringLiteral("ECSOID")).asString());
  SetParam("Time", QDateTime(QDate(1899, 12, 30), now.time()));
  SetParam("Date", QDateTime(now.date(), QTime(0, 0)));
  SetParam("CellKey", inmate.CellKey);
  SetParam("CellAssign", inmate.CellAssign);
  auto v = [this](const char *name) { return qryMni.fieldByName(QLatin1String(name)).value(); };
  SetParam("FName", v("FNAME"));
  SetParam("MName", v("MNAME"));
  SetParam("LName", v("LNAME"));
  SetParam("PlaceOfBirth", v("B_COUNTY"));
  SetParam("Citizenship", v("CITIZEN_OF"));
  SetParam("Race", v("RACE"));
  SetParam("Sex", v("SEX"));
  SetParam("Height", v("HEIGHT"));
  // The weight is stored as an integer, and a null weight stays null rather than becoming 0.
  SetParam("Weight", v("WEIGHT").isNull() ? QVariant() : QVariant(v("WEIGHT").toInt()));
  SetParam("Hair", v("HAIR"));
  SetParam("Eyes", v("EYES"));
  SetParam("Ssn", v("SSN"));
  SetParam("DriverLicenseNo", v("IDNO"));
  SetParam("Sid", v("SID"));
  SetParam("Fbi_Id", v("FBI"));
  SetParam("Oca_Id", v("OCA"));
  SetParam("Prints", v("NCIC_FPC"));
  SetParam("State_Id", v("IDSTATE"));
  // When either Henry part is present, both are joined with a slash. For example, "12" and "7"
  // give "12/7", and a null bottom part gives "12/".
  if (!v("HENRY_TOP").isNull() || !v("HENRY_BOT").isNull())
    SetParam("Henry", v("HENRY_TOP").toString() + QStringLiteral("/") + v("HENRY_BOT").toString());
  if (!v("DOB").isNull()) {
    const QDateTime dob = qryMni.fieldByName(QStringLiteral("DOB")).asDateTime();
    SetParam("Dob", dob);
    SetParam("Age", CalculateAge(dob, now));
  }
  SetParam("Allowed", false);
  SetParam("Active", false);
  SetParam("Completed", false);
  SetParam("Vic_Update", false);
  SetParam("Status", FStatus);
  // The ban details are set only for a banned visitor. Expired is set only for a ban that is not
  // permanent and has an end date.
  if (FStatus == 2) {
    SetParam("PermanentBan", FIsPermanentBan);
    if (!FIsPermanentBan && FBanExpirationDate.isValid()) SetParam("Expired", FBanExpirationDate);
  }
  SetParamsAndOpen(&qryMniAddress, QStringLiteral("ECSOID"), visitorMni);
  FillVisitorAddress();
  qryMniAddress.close();
  SetParamsAndOpen(&qryMniMug, QStringLiteral("ECSOID"), visitorMni);
  FillVisitorPicture();
  qryMniMug.close();
  SetParam("Facility", facility.FacilityName);
  SetParam("FaciCode", facility.FacilityCode);
  // A cancelled relationship choice returns false before anything is written.
  if (!SelectVisitorRelationship(user)) return false;
  if (FStatus != 2) AskAllowOrDisallowVisitor(inmate, user);
  // Every question is answered: only now is the jail connection written.
  if (!FJailConnection) throw hv::db::DbError(QStringLiteral("Invalid database connection."));
  const QString visitor = qryMni.fieldByName(QStringLiteral("ECSOID")).asString();
  // Another officer may have added the person while the questions were
  // up: looked at again under the insert's lock, nothing is written twice.
  bool listed = false;
  karrow_detail::inTransaction(*FJailConnection, [&] {
    listed = !FJailConnection
                  ->select(QStringLiteral("SELECT UniqueKey FROM KRVisit WITH (UPDLOCK, HOLDLOCK) WHERE Inm_BookNo = "
                                          ":bookingNumber AND VEcsoId = :visitorId"),
                           {{QStringLiteral("bookingNumber"), inmate.BookingNumber},
                            {QStringLiteral("visitorId"), visitor}})
                  .rows.empty();
    if (listed) return;
    ExecSQL(&qryInsertVisitor);
    // The hook is called inside the same transaction callback, only after the insert has run. It
    // gets the visitor's MNI and the new row's key.
    if (OnVisitorInserted) OnVisitorInserted(visitor, uniqueKey);
  });
  // When the person is already listed, the parameters are cleared and the officer is told. No row
  // is written, and the hook is not called.
  if (listed) {
    ClearInsertParams();
    showAddVisitorMessage(QStringLiteral("This person is already on the visitors list."));
    return false;
  }
  return true;
}

// An empty booking number, visitor MNI or inmate MNI, or a missing or unconnected connection,
// raises before any query runs. The data module is deleted when this returns or raises.
void AddVisitor(const TInmateInfo &inmate, const TFacilityInfo &facility, const TUserInfo &user,
                TNvSQLDatabase *mniConnection, TNvSQLDatabase *jailConnection, const QString &visitorMni,
                const TVisitorInsertedHook &inserted) {
  if (inmate.BookingNumber.isEmpty() || visitorMni.isEmpty() || inmate.Mni.isEmpty() || !mniConnection ||
      !jailConnection)
    throw hv::db::DbError(QStringLiteral("Invalid arguments"));
  if (!mniConnection->connected() || !jailConnection->connected())
    throw hv::db::DbError(QStringLiteral("Invalid database connection."));
  auto dm = std::make_unique<TdmAddVisitor>();
  dm->ConnectAddVisitorQueries(mniConnection, jailConnection);
  dm->OnVisitorInserted = inserted;
  SetParamsAndOpen(&dm->qryMni, QStringLiteral("ECSOID"), visitorMni);
  // Zero or several MNI rows for the visitor's MNI raise, so no validation or insert runs without
  // exactly one visitor.
  if (dm->qryMni.recordCount() != 1) throw hv::db::DbError(QStringLiteral("Problems finding Visitor MNI."));
  if (dm->ValidateNewVisitor(inmate, user, visitorMni)) dm->InsertVisitorRecord(inmate, facility, user, visitorMni);
}
