#pragma once
// Adding a person of the master name index to an inmate's visitors list:
// the person is looked up, a fixed series of checks decides whether the
// visitor may be added, a warning dialog shows what the officer must know,
// the officer picks the relationship and allows or disallows the visitor,
// and one KRVISIT row is inserted. Everything lives for one call; nothing
// is written before the final insert, and no transaction is open while a
// dialog waits for the officer.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

#include "booking_data/karrowlookupdialog.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

struct TInmateInfo {
  QString BookingNumber;
  QString Mni;  // the inmate's person number (ECSOID)
  QString FullName;
  int CellKey = 0;
  QString CellAssign;
};

struct TFacilityInfo {
  QString FacilityCode;
  QString FacilityName;
};

struct TUserInfo {
  QString UserName;
  bool CanAddVictimAsVisitor = false;
  bool CanAllowOrDisallowVisitor = false;
};

// Run inside the transaction that inserts the visitor row, on the jail
// connection, with the visitor's person number and the new row's
// UniqueKey: what it writes there (the audit row) commits with the row,
// and when it raises the row is rolled back with it.
using TVisitorInsertedHook = std::function<void(const QString &visitorMni, const QString &uniqueKey)>;

struct TDisallowProperties {
  QDateTime ExpirationDate;
  QDateTime ExpirationTime;
  QString Comments;
};

class TdmAddVisitor : public QObject {
  Q_OBJECT
 public:
  TdmAddVisitor();
  ~TdmAddVisitor() override;

  TNvMSQuery qryIsInmate, qryWasInmate, qryIsBanned, qryOnVisitorsList, qryOnKeepFrom, qryOnVictimsList, qryMni,
      qryMniAddress, qryMniMug, qryMniMainPhone, qryRelationships, qryInsertVisitor;
  TKarrowLookupDialog lkpdlgRelationship;

  // Every query on the jail connection, the person-index ones on the MNI
  // connection.
  void ConnectAddVisitorQueries(TNvSQLDatabase *mniConnection, TNvSQLDatabase *jailConnection);
  // The checks, in order, with their messages; true when the visitor may
  // be added (the officer continued past any warnings).
  bool ValidateNewVisitor(const TInmateInfo &inmate, const TUserInfo &user, const QString &visitorMni);
  // Fills the insert, asks the relationship and whether the visitor is
  // allowed, then inserts the row and runs OnVisitorInserted in one
  // transaction of the jail connection; false (nothing inserted) when the
  // officer cancels the relationship. A failed insert or hook leaves
  // nothing and passes on.
  bool InsertVisitorRecord(const TInmateInfo &inmate, const TFacilityInfo &facility, const TUserInfo &user,
                           const QString &visitorMni);

  TVisitorInsertedHook OnVisitorInserted;

  // What the ban check found: STATUS 2 while a ban holds, else 0.
  int Status() const { return FStatus; }
  bool IsPermanentBan() const { return FIsPermanentBan; }
  QDateTime BanExpirationDate() const { return FBanExpirationDate; }

 private:
  // Of the person's ban rows the strongest decides: a permanent one, else
  // the one that ends last; a ban that has ended bans nothing.
  void GetVisitorBanStatus(const QString &visitorMni);
  bool Found(TNvMSQuery &query, const QList<QPair<QString, QString>> &params);
  void FillVisitorAddress();
  void FillVisitorPicture();
  bool SelectVisitorRelationship(const TUserInfo &user);
  void AskAllowOrDisallowVisitor(const TInmateInfo &inmate, const TUserInfo &user);
  void ClearInsertParams();
  void SetParam(const char *name, const QVariant &value);

  TNvSQLDatabase *FJailConnection = nullptr;
  int FStatus = 0;
  QDateTime FBanExpirationDate;
  bool FIsPermanentBan = false;
};

// The whole workflow; `inserted` runs in the transaction that inserts the
// row (see TVisitorInsertedHook). Raises "Invalid arguments", "Invalid
// database connection." or "Problems finding Visitor MNI."; database
// errors and the hook's pass on.
void AddVisitor(const TInmateInfo &inmate, const TFacilityInfo &facility, const TUserInfo &user,
                TNvSQLDatabase *mniConnection, TNvSQLDatabase *jailConnection, const QString &visitorMni,
                const TVisitorInsertedHook &inserted = {});
