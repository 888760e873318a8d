#include "booking_data/propertyrows.h"

#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/shownvalue.h"

QString PropertyContainerTakenReason(const QString &container) {
  return QStringLiteral("Record can't be altered.\r\nContainer %1 now holds another inmate's property. Nothing was saved.")
      .arg(container.trimmed());
}

TStoredPropertyGroup ReadPropertyGroupForChange(hv::db::Connection &db, const QString &bookNo,
                                                const QString &propertyNo) {
  const auto rs = db.select(QStringLiteral("SELECT PROPRELEASE, LOCKEY FROM KRIPROP WITH (UPDLOCK, HOLDLOCK) WHERE BOOKNO = "
                                           ":BOOKNO AND PROPERTYNO = :PROPERTYNO"),
                            {{QStringLiteral("BOOKNO"), bookNo}, {QStringLiteral("PROPERTYNO"), propertyNo}});
  TStoredPropertyGroup g;
  if (rs.rows.empty()) return g;
  g.found = true;
  g.released = rs.rows.front().value(0).toBool();
  g.location = rs.rows.front().value(1).toInt();
  return g;
}

TStoredPropertyGroup RequirePropertyGroupOpen(hv::db::Connection &db, const QString &bookNo, const QString &propertyNo,
                                              const QString &releasedReason, int location) {
  const TStoredPropertyGroup g = ReadPropertyGroupForChange(db, bookNo, propertyNo);
  if (!g.found) throw TPropertyRefusal{kPropertyGroupGone};
  if (g.released) throw TPropertyRefusal{releasedReason};
  if (location >= 0 && g.location != location) throw TPropertyRefusal{kPropertyGroupMoved};
  return g;
}

bool PropertyGroupHoldsItems(hv::db::Connection &db, const QString &bookNo, const QString &propertyNo) {
  const auto held = db.select(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WITH (UPDLOCK, HOLDLOCK) WHERE BOOKNO = "
                                             ":BOOKNO AND PROPERTYNO = :PROPERTYNO AND ISNULL(RELEASE, 0) = 0"),
                              {{QStringLiteral("BOOKNO"), bookNo}, {QStringLiteral("PROPERTYNO"), propertyNo}});
  return !held.rows.empty() && held.rows.front().value(0).toInt() > 0;
}

const QStringList &PropertyItemShownColumns() {
  static const QStringList columns{QStringLiteral("GROUPID"),     QStringLiteral("QTY"),  QStringLiteral("DESCRIPTION"),
                                   QStringLiteral("COMMENTS"),    QStringLiteral("CASH"), QStringLiteral("CASHAMOUNT")};
  return columns;
}

namespace {

// The kind of value `v` holds, as a field of it would be typed.
hv::db::FieldType KindOf(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::QString: return hv::db::FieldType::String;
    case QMetaType::Bool: return hv::db::FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return hv::db::FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float: return hv::db::FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return hv::db::FieldType::DateTime;
    default: return hv::db::FieldType::Unknown;
  }
}

// A value as stored against the value as shown, both as the database gave
// them, compared as a window shows a value (a null and an empty text
// alike, a number by value, a text without its trailing blanks): of the
// kind the stored value has, a number with a fraction on either side
// compared as such.
bool StillAsShown(const QVariant &stored, const QVariant &shown) {
  const bool storedNull = !stored.isValid() || stored.isNull();
  hv::db::FieldType type = KindOf(storedNull ? shown : stored);
  if (KindOf(shown) == hv::db::FieldType::Float || KindOf(stored) == hv::db::FieldType::Float)
    type = hv::db::FieldType::Float;
  return hv::ui::sameValueShown(type, shown, stored);
}

}  // namespace

bool PropertyItemStillAsShown(hv::db::Connection &db, const QString &itemKey, const QVariantMap &values) {
  QStringList columns;
  for (const QString &c : values.keys()) columns << QStringLiteral("[%1]").arg(c);
  if (columns.isEmpty()) columns << QStringLiteral("UNIQUEKEY");
  const auto stored = db.select(QStringLiteral("SELECT %1 FROM KRPITEMS WITH (UPDLOCK, HOLDLOCK) WHERE UNIQUEKEY = :KEY")
                                    .arg(columns.join(QStringLiteral(", "))),
                                {{QStringLiteral("KEY"), itemKey}});
  if (stored.rows.empty()) return false;
  int column = 0;
  for (auto it = values.cbegin(); it != values.cend(); ++it, ++column)
    if (!StillAsShown(stored.rows.front().value(column), it.value())) return false;
  return true;
}

QString StoredPropertyItemRefusal(hv::db::Connection &db, const QString &itemKey, const TShownPropertyItem &shown) {
  // The item's own columns follow the fixed ones (names from this program,
  // never from input).
  QString own;
  for (const QString &c : shown.values.keys()) own += QStringLiteral(", i.[%1]").arg(c);
  const auto stored = db.select(
      QStringLiteral("SELECT i.RELEASE, i.LOCKEY, i.CONTAINERID, i.KEPTBYINMATE, i.InInmateAccount, p.PROPRELEASE, "
                     "p.UNIQUEKEY%1 FROM KRPITEMS i WITH (UPDLOCK, HOLDLOCK) LEFT JOIN KRIPROP p WITH (UPDLOCK, HOLDLOCK) "
                     "ON p.BOOKNO = i.BOOKNO AND p.PROPERTYNO = i.PROPERTYNO WHERE i.UNIQUEKEY = :KEY")
          .arg(own),
      {{QStringLiteral("KEY"), itemKey}});
  if (stored.rows.empty()) return kPropertyItemGone;
  const auto &row = stored.rows.front();
  if (row.value(6).isNull()) return kPropertyGroupGone;
  if (row.value(5).toBool()) return kPropertyGroupReleased;
  if (row.value(0).toBool() && !shown.released) return kPropertyItemReleased;
  if (row.value(0).toBool() != shown.released || row.value(1).toInt() != shown.location ||
      row.value(2).toInt() != shown.container || row.value(3).toBool() != shown.keptByInmate ||
      row.value(4).toBool() != shown.inInmateAccount)
    return kPropertyItemChanged;
  int column = 7;
  for (auto it = shown.values.cbegin(); it != shown.values.cend(); ++it, ++column)
    if (!StillAsShown(row.value(column), it.value())) return kPropertyItemChanged;
  return QString();
}

TShownPropertyItem ShownPropertyItemAt(const hv::db::DataSet &items, int row) {
  const auto was = [&](const QString &name) { return items.valueAt(row, items.fieldByName(name).index()); };
  TShownPropertyItem shown{was(QStringLiteral("RELEASE")).toBool(),      was(QStringLiteral("LOCKEY")).toInt(),
                           was(QStringLiteral("CONTAINERID")).toInt(),   was(QStringLiteral("KEPTBYINMATE")).toBool(),
                           was(QStringLiteral("InInmateAccount")).toBool(), {}};
  for (const QString &column : PropertyItemShownColumns())
    if (items.findField(column)) shown.values.insert(column, was(column));
  return shown;
}

QMap<QString, TShownPropertyItem> ShownPropertyItems(const hv::db::DataSet &items) {
  QMap<QString, TShownPropertyItem> shown;
  if (!items.active()) return shown;
  const int key = items.fieldByName(QStringLiteral("UNIQUEKEY")).index();
  for (int r = 0; r < items.recordCount(); ++r) shown.insert(items.valueAt(r, key).toString(), ShownPropertyItemAt(items, r));
  return shown;
}

TPropertyItemsRefusal StoredPropertyItemsRefusal(hv::db::Connection &db, const QString &bookNo,
                                                 const QString &propertyNo,
                                                 const QMap<QString, TShownPropertyItem> &shown) {
  const auto stored = db.select(QStringLiteral("SELECT UNIQUEKEY FROM KRPITEMS WITH (UPDLOCK, HOLDLOCK) WHERE BOOKNO = "
                                               ":BOOKNO AND PROPERTYNO = :PROPERTYNO"),
                                {{QStringLiteral("BOOKNO"), bookNo}, {QStringLiteral("PROPERTYNO"), propertyNo}});
  for (const auto &row : stored.rows)
    if (!shown.contains(row.value(0).toString())) return {QString(), kPropertyItemAdded};
  for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
    const QString reason = StoredPropertyItemRefusal(db, it.key(), it.value());
    if (!reason.isEmpty()) return {it.key(), reason};
  }
  return {};
}

namespace {

const QString kContainerGone =
    QStringLiteral("Record can't be altered.\r\nThe chosen container no longer exists at this location. Nothing was saved.");

}  // namespace

TPropertyContainerLocks::TPropertyContainerLocks(hv::db::Connection *db, const QList<TPropertyContainer> &containers)
    : db_(db) {
  try {
    QList<TPropertyContainer> seen;
    for (const TPropertyContainer &c : containers) {
      if (c.container <= 0 || seen.contains(c)) continue;
      seen << c;
      const auto rs = db->select(
          QStringLiteral("SELECT UNIQUEKEY FROM CFGPROPC WHERE LOCKEY = :LOCKEY AND CONTAINERID = :CONTAINERID"),
          {{QStringLiteral("LOCKEY"), c.location}, {QStringLiteral("CONTAINERID"), c.container}});
      const QString key = rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
      if (key.isEmpty() || !LockRowByKey(db, QStringLiteral("CFGPROPC"), key)) throw TPropertyRefusal{kContainerGone};
      keys_ << key;
    }
  } catch (...) {
    UnlockRowsByKeys(db_, QStringLiteral("CFGPROPC"), keys_);
    throw;
  }
}

TPropertyContainerLocks::~TPropertyContainerLocks() {
  try {
    UnlockRowsByKeys(db_, QStringLiteral("CFGPROPC"), keys_);
  } catch (...) {
    // A drop that cannot be written stays the program's own and is tried
    // again with its next lock.
  }
}

void ClaimPropertyContainer(hv::db::Connection &db, const TPropertyContainer &container, const QString &bookNo) {
  if (container.container <= 0) return;
  const hv::db::ParamValues where{{QStringLiteral("LOCKEY"), container.location},
                                  {QStringLiteral("CONTAINERID"), container.container}};
  const auto row = db.select(QStringLiteral("SELECT CONTAINER FROM CFGPROPC WITH (UPDLOCK, HOLDLOCK) WHERE LOCKEY = "
                                            ":LOCKEY AND CONTAINERID = :CONTAINERID"),
                             where);
  if (row.rows.empty()) throw TPropertyRefusal{kContainerGone};
  hv::db::ParamValues others = where;
  others.push_back({QStringLiteral("BOOKNO"), bookNo});
  const auto taken = db.select(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE LOCKEY = :LOCKEY AND CONTAINERID = "
                                              ":CONTAINERID AND (RELEASE = 0 OR RELEASE IS NULL) AND BOOKNO <> :BOOKNO"),
                               others);
  if (!taken.rows.empty() && taken.rows.front().value(0).toInt() > 0)
    throw TPropertyRefusal{PropertyContainerTakenReason(row.rows.front().value(0).toString())};
  if (!dtmJAILCFG) throw hv::db::DbError(QStringLiteral("The jail configuration data module is not created."));
  dtmJAILCFG->SetContainerStatus(container.location, container.container, QStringLiteral("INUSE"), bookNo, &db);
}
