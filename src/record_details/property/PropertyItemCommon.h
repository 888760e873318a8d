#pragma once
// What the property screens share: the records of a property group and of
// the items chosen for a release or a container change, the one-line
// descriptions of items and cash, a nullable integer, a container entry,
// and the two container lists of a property location (TdmPropertyCommon).
//
// Property is stored per booking in groups (KRIPROP, one row per group with
// its storage location) holding items (KRPITEMS, each in a container of the
// location, kept by the inmate or, for cash, in the inmate account);
// locations and containers are jail configuration (CFGPROPL, CFGPROPC).
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "booking_data/propertyrows.h"
#include "foundation/db/nvdatasets.h"

class IReportMaster;
namespace hv::db {
class DataSet;
}

// One property group as the item form and the container dialog see it.
struct TPropertyGroup {
  QString GroupNumber;
  QString PropertyNumber;  // the group's PROPERTYNO
  QString BookingNumber;
  QString MniNumber;  // the inmate's person number
  QString InmateName;
  int LocationId = 0;  // LOCKEY of the location
  QString LocationCode;
  QString LocationDescription;
};

// One chosen item as the release and container dialogs list it.
struct TItemForRelease {
  QString ItemDescription;
  QString ErrorMessage;  // empty when the item may be released or moved, else why not
  QVariant BookMark;     // the item's row (its UNIQUEKEY), so the caller can go back to it
};

// The person chosen to receive property; an empty name means nothing was
// chosen.
struct TMniResult {
  QString PersonName;
  QString MniNumber;  // may be empty
};

// A nullable integer that tells when its value changes.
class TIntegerId {
 public:
  TIntegerId() = default;
  explicit TIntegerId(int aValue) : FValue(aValue), FHasValue(true) {}

  bool HasValue() const { return FHasValue; }
  // Raises "Nullable value not set." without a value.
  int Value() const;
  // Marks the value present; OnValueChanged only when the number changes.
  void SetValue(int aValue);
  // Removes the value; OnValueChanged only when there was one.
  void ClearValue();

  std::function<void()> OnValueChanged;

 private:
  int FValue = 0;
  bool FHasValue = false;
};

// A container of a property location: its CONTAINERID and name.
class TContainerInfo {
 public:
  TContainerInfo(int AId, QString AValue) : FId(AId), FValue(std::move(AValue)) {}
  int ContainerId() const { return FId; }
  const QString &Description() const { return FValue; }

 private:
  int FId;
  QString FValue;
};

// The two container lists of a property location, on the jail connection.
class TdmPropertyCommon : public QObject {
  Q_OBJECT
 public:
  explicit TdmPropertyCommon(QObject *owner = nullptr);
  ~TdmPropertyCommon() override;

  // The containers of the location holding unreleased items of the booking
  // (parameters locationId, BookingNumber): CONTAINERID, CONTAINER, UNIQUEKEY.
  TNvMSQuery qryInmateContainers;
  // The containers of the location that hold no unreleased item of any
  // booking (parameter locationId).
  TNvMSQuery qryAvailableContainers;

  // Both lists take the provider's jail connection.
  void SetConnection(IReportMaster *appInfoProvider);
  // Opens both lists for the location and the booking.
  void OpenFor(int locationId, const QString &bookingNumber);

  // "2 RING JEWELRY in Container 12." / "1 WATCH JEWELRY Kept By Inmate."
  static QString GetItemLine(int quantity, const QString &desc, const QString &itemType, const QString &container,
                             bool keptByInmate);
  // "$40.00 Cash in Container 3. WALLET CASH", "... Kept By Inmate. ...",
  // "... In Inmate Account. ...".
  static QString GetCashLine(double amount, const QString &container, const QString &desc, bool keptByInmate,
                             bool inInmateAccount);
  // The current item of the items dataset as a release line; cash and
  // released items carry the reason they cannot be released. The caller
  // fills the bookmark.
  static TItemForRelease GetItemForRelease(hv::db::DataSet &propItemSource);
  // The same for a container change: cash in the inmate account, released
  // items and items kept by the inmate cannot be moved.
  static TItemForRelease GetItemForContainerSwap(hv::db::DataSet &propItemSource);
  // The one-line description of the current item (cash or not).
  static QString GetItemDescription(hv::db::DataSet &propItemSource);
};

// The instance the item form and the container dialog make while they are
// open.
extern TdmPropertyCommon *dmPropertyCommon;
