#pragma once
// Property rows as stored, read again inside the transaction of a change
// that rests on them: the group (deleted, released, moved to another
// location), an item (deleted, released, moved) and the container an item
// is put into (another booking's property in it). Each read takes the
// database's update lock of the row it rests on, held until the
// transaction ends, so that no other change of that row comes between the
// read and the commit; a change refused raises TPropertyRefusal and writes
// nothing.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace hv::db {
class Connection;
class DataSet;
}

// A change of property refused because the rows as stored are no longer
// what the officer chose from: another user deleted, released or moved
// them meanwhile. Nothing of the change is written; the reason is told.
struct TPropertyRefusal {
  QString reason;
};

// The reasons told.
inline const QString kPropertyItemGone =
    QStringLiteral("This property item no longer exists: another user has deleted it. Nothing was saved.");
// ... and when nothing was being saved (the item asked for).
inline constexpr char kPropertyItemDeleted[] = "This property item no longer exists: another user has deleted it.";
inline const QString kPropertyGroupReleased = QStringLiteral(
    "Record can't be altered.\r\nProperty record has been returned to inmate or released to a relative.");
inline const QString kPropertyItemReleased =
    QStringLiteral("Record can't be altered.\r\nThe property item has been released. Nothing was saved.");
inline const QString kPropertyGroupGone =
    QStringLiteral("This property record no longer exists: another user has deleted it. Nothing was saved.");
// ... and when nothing was being saved (the group's report asked for).
inline const QString kPropertyGroupDeleted =
    QStringLiteral("This property record no longer exists: another user has deleted it.");
inline const QString kPropertyItemChanged = QStringLiteral(
    "Record can't be altered.\r\nThe property item has been moved or changed by another user. Nothing was saved.");
inline const QString kPropertyGroupMoved = QStringLiteral(
    "Record can't be altered.\r\nThe property record has been moved to another location by another user. Nothing was "
    "saved.");
// A container another booking's property is in.
QString PropertyContainerTakenReason(const QString &container);

// The group as stored, read on `db` in the caller's transaction under the
// row's update lock.
struct TStoredPropertyGroup {
  bool found = false;
  bool released = false;
  int location = 0;  // LOCKEY
};
TStoredPropertyGroup ReadPropertyGroupForChange(hv::db::Connection &db, const QString &bookNo,
                                                const QString &propertyNo);
// The same, refused (TPropertyRefusal) when the group is gone
// (kPropertyGroupGone) or released (`releasedReason`), or, with a
// location given, no longer at that location (kPropertyGroupMoved).
TStoredPropertyGroup RequirePropertyGroupOpen(hv::db::Connection &db, const QString &bookNo, const QString &propertyNo,
                                              const QString &releasedReason = kPropertyGroupReleased,
                                              int location = -1);

// Whether an item of the group is still held (not released), read on `db`
// in the caller's transaction: a group is marked released only once none
// is, so that the inmate's release still asks for it and releases the rest.
bool PropertyGroupHoldsItems(hv::db::Connection &db, const QString &bookNo, const QString &propertyNo);

// An item as the window showed it.
struct TShownPropertyItem {
  bool released = false;
  int location = 0, container = 0;
  bool keptByInmate = false, inInmateAccount = false;
  // The item's own values as the window showed them (column name, value as
  // read): each must still be stored so.
  QVariantMap values;
};
// The columns of an item the officer reads and changes (type, quantity,
// description, comments, cash), for TShownPropertyItem::values.
const QStringList &PropertyItemShownColumns();
// The reason a change of the item as shown is refused (the item or its
// group gone, the group released, the item released, moved or otherwise
// changed), read on `db` in the caller's transaction under the update
// locks of the item and its group; empty when it is as shown.
QString StoredPropertyItemRefusal(hv::db::Connection &db, const QString &itemKey, const TShownPropertyItem &shown);
// Row `row` of an items dataset (KRPITEMS columns) as the window read it,
// with the item's own values.
TShownPropertyItem ShownPropertyItemAt(const hv::db::DataSet &items, int row);
// Every item `items` holds, by its key: the group's items as the window
// read them, for a change of the whole group.
QMap<QString, TShownPropertyItem> ShownPropertyItems(const hv::db::DataSet &items);
// An item stored in the group that the window did not show.
inline const QString kPropertyItemAdded = QStringLiteral(
    "Record can't be altered.\r\nAn item has been added to this property record by another user. Nothing was saved.");
// A change of the group's items as a whole (the group released to the
// inmate) rests on the items as shown: each one shown must still be stored
// as shown (StoredPropertyItemRefusal) and the group may hold no item the
// window did not show. Read on `db` in the caller's transaction under the
// items' update locks. Empty when all is as shown; else the key of the
// item refused (empty for one added meanwhile) and the reason.
struct TPropertyItemsRefusal {
  QString key, reason;
};
TPropertyItemsRefusal StoredPropertyItemsRefusal(hv::db::Connection &db, const QString &bookNo,
                                                 const QString &propertyNo,
                                                 const QMap<QString, TShownPropertyItem> &shown);
// Whether the item's stored `values` (column name, value as read) are still
// as the window showed them, read on `db` in the caller's transaction under
// the item's update lock; false for an item gone.
bool PropertyItemStillAsShown(hv::db::Connection &db, const QString &itemKey, const QVariantMap &values);

// A container of a property location, by its location and number.
struct TPropertyContainer {
  int location = 0, container = 0;
  bool operator==(const TPropertyContainer &o) const { return location == o.location && container == o.container; }
};

// The record locks of the containers items are about to be put into (their
// CFGPROPC rows), taken before the change's transaction and let go when the
// holder goes: no other workstation fills them meanwhile. A container held
// elsewhere refuses (the lock's error passes on, nothing is held); one no
// longer configured is refused with its reason.
class TPropertyContainerLocks {
 public:
  TPropertyContainerLocks(hv::db::Connection *db, const QList<TPropertyContainer> &containers);
  ~TPropertyContainerLocks();
  TPropertyContainerLocks(const TPropertyContainerLocks &) = delete;
  TPropertyContainerLocks &operator=(const TPropertyContainerLocks &) = delete;

 private:
  hv::db::Connection *db_;
  QStringList keys_;
};

// In the change's transaction: the container takes the booking's property
// only while no other booking has an unreleased item in it (read under the
// container row's update lock); then it is marked in use. Refused with
// PropertyContainerTakenReason otherwise.
void ClaimPropertyContainer(hv::db::Connection &db, const TPropertyContainer &container, const QString &bookNo);
