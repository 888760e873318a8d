#include "booking_data/dmJailMNI.h"
#include "booking_data/ondemandmodule.h"

#include <QCoreApplication>

#include "foundation/db/dbhelpers.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;

TdtmJailMNI *dtmJailMNI = nullptr;

namespace {

// Home (104000), cell (104002) and work (104001) phones.
const char *const kPhoneOrder =
    "ORDER BY PrimaryNumber DESC, CASE PhoneType WHEN 104000 THEN 1 WHEN 104002 THEN 2 WHEN 104001 THEN 3 END, [Date] DESC";

void reportError(const std::exception &e, const char *routine) {
  hv::ui::errorBox(hv::ui::exceptionText(e) + QStringLiteral(" / Procedure: TdtmJailMNI.") + QLatin1String(routine));
}

}  // namespace

TdtmJailMNI::TdtmJailMNI(QObject *owner) : QObject(owner), NvConfigInfo(this), dbMNI(this) {
  dtmJailMNI = this;
  setObjectName(QStringLiteral("dtmJailMNI"));
  SetupSuiteConnection(dbMNI, QStringLiteral("dbMNI"), &NvConfigInfo, QStringLiteral("MNI"));
  auto define = [this](TNvMSQuery &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbMNI);
    q.setSql(sql);
  };
  define(qryMNI_Select, "qryMNI_Select",
         SqlLines({"SELECT RTRIM(LTRIM(CONCAT(RTRIM(LTRIM(ISNULL(LNAME, ''))), ' ', RTRIM(LTRIM(ISNULL(FNAME, ''))), ' ',",
                   "  RTRIM(LTRIM(ISNULL(MNAME, '')))))) AS FullName, *", "FROM MNI (READUNCOMMITTED)",
                   "Where ECSOID = :ECSOID"}));
  define(qryMNI_Add_Select, "qryMNI_Add_Select",
         SqlLines({"SELECT ECSOID, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, CURRENTADD, [Date], UNIQUEKEY",
                   "FROM MNI_Add (READUNCOMMITTED)", "WHERE ECSOID = :ECSOID AND CurrentAdd = 1", "ORDER BY [Date] DESC"}));
  define(qryMNI_OCCU_Select, "qryMNI_OCCU_Select",
         SqlLines({"SELECT ECSOID, [Date], Title, Business, UNIQUEKEY", "FROM MNI_Occu (READUNCOMMITTED)",
                   "WHERE ECSOID = :ECSOID", "ORDER BY [Date] DESC"}));
  // The date functions are the jail database's: named with it from here.
  define(qryMNI_MUG_Select, "qryMNI_MUG_Select",
         SqlLines({"Select top 1 MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, DESCRIPT, UNIQUEKEY",
                   "From MNI_Mug (READUNCOMMITTED)", "Where ECSOID = :ECSOID",
                   "Order By JAIL.dbo.JustTheDate([DATE]) DESC, JAIL.dbo.JustTheTime([TIME]) DESC"}));
  define(qryMNI_ActiveWarrant, "qryMNI_ActiveWarrant", SqlLines({"Select WarAct From MNI Where ECSOID = :ECSOID"}));
  define(qryMNI_Main_Phone, "qryMNI_Main_Phone",
         SqlLines({"Select top 1 Phone", "From MNI_Phone (READUNCOMMITTED)",
                   "Where ECSOID = :MNINo And PhoneType IN (104000, 104001, 104002)", kPhoneOrder}));
  define(qryMNI_Business_Phone, "qryMNI_Business_Phone",
         SqlLines({"Select top 1 Phone", "From MNI_Phone (READUNCOMMITTED)", "Where ECSOID = :MNINo And PhoneType = 104001",
                   "ORDER BY PrimaryNumber DESC, [Date] DESC"}));
  qryGeneric.setObjectName(QStringLiteral("qryGeneric"));
  qryGeneric.setConnection(&dbMNI);
  for (TNvMSQuery *q : {&qryMNI_Select, &qryMNI_Add_Select, &qryMNI_OCCU_Select, &qryMNI_MUG_Select,
                        &qryMNI_ActiveWarrant, &qryMNI_Main_Phone, &qryMNI_Business_Phone})
    q->setReadOnly(true);
}

TdtmJailMNI::~TdtmJailMNI() {
  if (dtmJailMNI == this) dtmJailMNI = nullptr;
}

TdtmJailMNI &JailMNI() { return OnDemandModule(dtmJailMNI); }

namespace {

// The first row's Phone of a phone query for the person; empty without one.
QString firstPhone(TNvMSQuery &q, const QString &mniNo) {
  q.close();
  q.paramByName(QStringLiteral("MNINo")).value = mniNo;
  q.open();
  const QString phone = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("Phone")).asString();
  q.close();
  return phone;
}

}  // namespace

void TdtmJailMNI::GetMNIMainPhone(const QString &MNINo, QString &Phone) {
  Phone.clear();
  try {
    Phone = firstPhone(qryMNI_Main_Phone, MNINo);
  } catch (const std::exception &e) {
    qryMNI_Main_Phone.close();
    reportError(e, "GetMNIMainPhone");
  }
}

void TdtmJailMNI::GetMNIBusinessPhone(const QString &MNINo, QString &Phone) {
  Phone.clear();
  try {
    Phone = firstPhone(qryMNI_Business_Phone, MNINo);
  } catch (const std::exception &e) {
    qryMNI_Business_Phone.close();
    reportError(e, "GetMNIBusinessPhone");
  }
}

void TdtmJailMNI::GetMNIPersonAddress(const QString &MNINo, QString &HouseNo, QString &Zip, QString &State,
                                      QString &City, QString &Street, QString &Quad) {
  HouseNo.clear();
  Zip.clear();
  State.clear();
  City.clear();
  Street.clear();
  Quad.clear();
  try {
    qryMNI_Add_Select.close();
    qryMNI_Add_Select.paramByName(QStringLiteral("ECSOID")).value = MNINo;
    qryMNI_Add_Select.open();
    if (!qryMNI_Add_Select.isEmpty()) {
      auto f = [this](const char *name) { return qryMNI_Add_Select.fieldByName(QLatin1String(name)).asString(); };
      HouseNo = f("HOUSENU");
      Zip = f("ZIP");
      State = f("STATE");
      City = f("CITY");
      Street = f("STREET");
      Quad = f("QUAD");
    }
    qryMNI_Add_Select.close();
  } catch (const std::exception &e) {
    qryMNI_Add_Select.close();
    reportError(e, "GetMNIPersonAddress");
  }
}

bool TdtmJailMNI::GetMNIUniversalPrecautions(const QString &InmateId) {
  OpenScratchQuery(qryGeneric, QStringLiteral("Select I_UNIVPRE FROM MNI (READUNCOMMITTED) Where ECSOID = :InmateId"),
                   {{QStringLiteral("InmateId"), InmateId}});
  return !qryGeneric.isEmpty() && qryGeneric.fieldByName(QStringLiteral("I_UnivPre")).asBoolean();
}

bool TdtmJailMNI::InmateIsInMNITable(const QString &ECSOID) {
  try {
    qryMNI_Select.close();
    qryMNI_Select.paramByName(QStringLiteral("ECSOID")).value = ECSOID;
    qryMNI_Select.open();
    const bool found = !qryMNI_Select.isEmpty();
    qryMNI_Select.close();
    return found;
  } catch (const std::exception &e) {
    qryMNI_Select.close();
    reportError(e, "InmateIsInMNITable");
    return false;
  }
}
