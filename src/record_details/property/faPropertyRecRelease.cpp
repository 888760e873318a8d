// The release workflows of the property record frame: items released to a
// person, the whole group released to the inmate or a relative, the group
// release undone, items unreleased, items moved to another container.
#include <QCheckBox>
#include <QDateTime>
#include <QScopeGuard>

#include <iterator>

#include "booking_data/dmCell.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/propertygroupstore.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/property/PropertyReleaseDialog.h"
#include "record_details/property/PropertySwitchContainerDialog.h"
#include "record_details/property/faPropertyRec.h"
#include "record_details/property/faPropertyRecInternal.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace property_frame;

namespace {

const QString kIncomplete = QStringLiteral(
    "Cannot release or return property from an incomplete record.\r\n\r\n Either Receive Date, Receive Time, Receive "
    "Officer Name or \r\nPersonnel No has not been filled in.");

// One item of the group as a release or move needs it.
struct ItemRow {
  QString key, itemNo;
  int location = 0, container = 0;
  bool released = false;
};

ItemRow itemRow(const DataSet &items) {
  return {text(items, "UNIQUEKEY"), text(items, "PROPITEMNO"), items.fieldByName(QStringLiteral("LOCKEY")).asInteger(),
          items.fieldByName(QStringLiteral("CONTAINERID")).asInteger(),
          items.fieldByName(QStringLiteral("RELEASE")).asBoolean()};
}

// The keys of the listed items the change is made to (those without a
// reason against it).
QStringList keysWithoutReason(const QList<TItemForRelease> &list) {
  QStringList keys;
  for (const TItemForRelease &item : list)
    if (item.ErrorMessage.isEmpty()) keys << item.BookMark.toString();
  return keys;
}

// What says how and to whom a group was released.
QStringList releaseOf(bool released, const QVariant &name, const QVariant &mni, const QVariant &officer) {
  return {released ? QStringLiteral("1") : QStringLiteral("0"), name.toString().trimmed(), mni.toString().trimmed(),
          officer.toString().trimmed()};
}

QStringList releaseAsShown(const DataSet &prop) {
  const auto v = [&](const char *name) { return prop.fieldByName(QLatin1String(name)).value(); };
  return releaseOf(v("PROPRELEASE").toBool(), v("RELEASETONAME"), v("RELEASETOMNINO"), v("RETOFFNO"));
}

// The group's release as stored now, against the one the window shows: the
// reason an undo of it is refused (the group deleted, or its release undone
// or changed by another user), or none.
QString storedReleaseRefusal(TdtmKarrow &dm, const QString &propertyNo, const QStringList &shown) {
  const auto stored = dm.dbJAIL.select(
      QStringLiteral("SELECT PROPRELEASE, RELEASETONAME, RELEASETOMNINO, RETOFFNO FROM KRIPROP WHERE BOOKNO = :BOOKNO "
                     "AND PROPERTYNO = :PROPERTYNO"),
      {{QStringLiteral("BOOKNO"), dm.xsKRNO}, {QStringLiteral("PROPERTYNO"), propertyNo}});
  if (stored.rows.empty()) return kPropertyGroupGone;
  const auto &row = stored.rows.front();
  if (releaseOf(row.value(0).toBool(), row.value(1), row.value(2), row.value(3)) == shown) return QString();
  return QStringLiteral("Record can't be altered.\r\nThe release of this property record has been undone or changed by "
                        "another user. Nothing was saved.");
}

}  // namespace

QList<TItemForRelease> TfraPropertyRec::CollectItems(bool forRelease, bool all) const {
  DataSet &items = dm_.qryPropItems;
  QList<TItemForRelease> list;
  if (!hasRow(items)) return list;
  QList<int> rows;
  if (all)
    for (int r = 0; r < items.recordCount(); ++r) rows << r;
  else
    rows = grdItems->selectedRows();
  if (rows.isEmpty()) rows << items.recNo();
  const int here = items.recNo();
  items.disableControls();
  auto back = qScopeGuard([&] {
    items.setRecNo(here);
    items.enableControls();
  });
  for (int r : rows) {
    items.setRecNo(r);
    TItemForRelease item = forRelease ? TdmPropertyCommon::GetItemForRelease(items)
                                      : TdmPropertyCommon::GetItemForContainerSwap(items);
    item.BookMark = text(items, "UNIQUEKEY");
    list << item;
  }
  return list;
}

bool TfraPropertyRec::ItemsMayBeReleased() const {
  if (!fa(dm_.xsKRAccessLevel) || !fa(dm_.xsReleaseProperty) || dm_.xbIsRelease || dm_.xbViewMode) {
    hv::ui::warningBox(QStringLiteral("No rights to change this record."));
    return false;
  }
  if (!hasRow(dm_.qryProperty)) {
    hv::ui::warningBox(QStringLiteral("No records to Release or Unrelease"));
    return false;
  }
  if (GroupReleased()) {
    hv::ui::warningBox(QStringLiteral("Record can't be altered. Property record has been returned totally to the inmate "
                                      "or released to a relative."));
    return false;
  }
  if (!ReceiptComplete()) {
    hv::ui::warningBox(QStringLiteral("Cannot release or return Property Items from an incomplete record.\r\n\r\n Either "
                                      "Receive Date, Receive Time, Receive Officer Name or \r\nPersonnel No has not been "
                                      "filled in."));
    return false;
  }
  return true;
}

void TfraPropertyRec::ReleaseSelectedItems() {
  if (!ItemsMayBeReleased()) return;
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to release this item record?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  const QList<TItemForRelease> chosen = CollectItems(true, false);
  TMniResult to;
  ShowPropertyReleaseDialog(InmateName(), chosen, &dm_, to);
  if (to.PersonName.isEmpty()) return;
  DataSet &items = dm_.qryPropItems;
  const QString keep = text(items, "UNIQUEKEY");
  const QString propertyNo = text(dm_.qryProperty, "PROPERTYNO");
  bool released = false;
  WithItemsLocked([&] {
    released = ChangeInTransaction([&] {
      CheckStoredItems(keysWithoutReason(chosen));
      for (const TItemForRelease &item : chosen) {
        if (!item.ErrorMessage.isEmpty() || !items.locate(QStringLiteral("UNIQUEKEY"), item.BookMark)) continue;
        const ItemRow row = itemRow(items);
        Cell().ReleaseItemsByKey({row.key}, to.PersonName, to.MniNumber, dm_.dbJAIL);
        if (row.container > 0)
          dtmJAILCFG->SetContainerStatus(row.location, row.container, QStringLiteral("AVAILABLE"), dm_.xsKRNO,
                                         &dm_.dbJAIL);
        hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, dm_.xsKRNO, propertyNo, row.itemNo,
                                                 QStringLiteral("Release Property Items Record"),
                                                 QStringLiteral("KRPITEMS"), etUpdate);
      }
    });
  });
  if (released) ReloadItems(keep);
}

void TfraPropertyRec::PickReleaseToPerson() {
  try {
    DataSet &items = dm_.qryPropItems;
    if (!hasRow(items) || !ItemsMayBeReleased()) return;
    // Money and items already released are not released from here.
    const TItemForRelease item = TdmPropertyCommon::GetItemForRelease(items);
    if (!item.ErrorMessage.isEmpty()) {
      hv::ui::warningBox(item.ErrorMessage);
      return;
    }
    const QString keep = text(items, "UNIQUEKEY");
    QString name, number;
    dm_.AddPropertyReleasePerson(QStringLiteral("PROPITEMRELTO"), name, number);
    if (number.isEmpty()) return;
    ReloadItems(keep);
  } catch (...) {
    warn(QStringLiteral("PickReleaseToPerson"));
  }
}

void TfraPropertyRec::UnreleaseItems() {
  DataSet &prop = dm_.qryProperty;
  if (!hasRow(prop)) {
    hv::ui::warningBox(QStringLiteral("No records to Release or Unrelease."));
    return;
  }
  if (GroupReleased()) {
    hv::ui::warningBox(QStringLiteral("Items can't be unreleased. Property group has been returned to the inmate or "
                                      "released to a relative."));
    return;
  }
  if (!fa(dm_.xsKRAccessLevel) || dm_.xbIsRelease || dm_.xbViewMode) {
    hv::ui::warningBox(QStringLiteral("No rights to change this record."));
    return;
  }
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to unrelease these items?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  DataSet &items = dm_.qryPropItems;
  const QString keep = text(items, "UNIQUEKEY");
  const QStringList keys = ChosenItemKeys(true);
  const QString propertyNo = text(prop, "PROPERTYNO");
  bool unreleased = false;
  // The containers the items go back into.
  QList<TPropertyContainer> into;
  for (const QString &key : keys)
    if (items.locate(QStringLiteral("UNIQUEKEY"), key)) {
      const ItemRow row = itemRow(items);
      if (row.released && row.container > 0) into << TPropertyContainer{row.location, row.container};
    }
  WithItemsLocked([&] {
    unreleased = ChangeInTransaction([&] {
      CheckStoredItems(keys);
      for (const QString &key : keys) {
        if (!items.locate(QStringLiteral("UNIQUEKEY"), key)) continue;
        const ItemRow row = itemRow(items);
        if (!row.released) continue;
        // Back into its container while no other inmate's property is in
        // it (marked in use).
        ClaimPropertyContainer(dm_.dbJAIL, {row.location, row.container}, dm_.xsKRNO);
        dm_.dbJAIL.executeOneRow(
            QStringLiteral("UPDATE KRPITEMS SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME, RELEASETOMNI = "
                           ":RELEASETOMNI, ReleasedDateTime = NULL WHERE UNIQUEKEY = :KEY"),
            {{QStringLiteral("RELEASE"), false},
             {QStringLiteral("RELEASENAME"), QString()},
             {QStringLiteral("RELEASETOMNI"), QString()},
             {QStringLiteral("KEY"), row.key}});
        hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, dm_.xsKRNO, propertyNo, row.itemNo,
                                                 QStringLiteral("Unrelease Property Items Record"),
                                                 QStringLiteral("KRPITEMS"), etUpdate);
      }
    }, into);
  });
  if (unreleased) ReloadItems(keep);
}

QList<TPropertyContainer> TfraPropertyRec::GroupContainers(const QString &sBookno, const QString &sPropertyNo) const {
  const auto held = dm_.dbJAIL.select(
      QStringLiteral("SELECT DISTINCT LOCKEY, CONTAINERID FROM KRPITEMS WHERE BOOKNO = :BOOKNO AND PROPERTYNO = "
                     ":PROPERTYNO AND CONTAINERID > 0 AND (KEPTBYINMATE = 0 OR KEPTBYINMATE IS NULL)"),
      {{QStringLiteral("BOOKNO"), sBookno}, {QStringLiteral("PROPERTYNO"), sPropertyNo}});
  QList<TPropertyContainer> containers;
  for (const auto &r : held.rows) containers << TPropertyContainer{r.value(0).toInt(), r.value(1).toInt()};
  return containers;
}

void TfraPropertyRec::GoUnreleasePropertyItems(const QString &sBookno, const QString &sPropertyNo) {
  hv::ui::BusyCursor busy;
  const hv::db::ParamValues keys{{QStringLiteral("BOOKNO"), sBookno}, {QStringLiteral("PROPERTYNO"), sPropertyNo}};
  const TPropertyContainerLocks held(&dm_.dbJAIL, GroupContainers(sBookno, sPropertyNo));
  hv::inmatedetails::InOneTransaction(dm_.dbJAIL, [&] {
    hv::db::ParamValues items{{QStringLiteral("RELEASE"), false},
                              {QStringLiteral("RELEASENAME"), QString()},
                              {QStringLiteral("RELEASETOMNI"), QString()},
                              {QStringLiteral("ReleasedDateTime"), QVariant()}};
    items += keys;
    dm_.dbJAIL.execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME,RELEASETOMNI = "
                                      ":RELEASETOMNI, [ReleasedDateTime] = :ReleasedDateTime  WHERE BOOKNO = :BOOKNO AND "
                                      "PROPERTYNO = :PROPERTYNO"),
                       items);
    hv::db::ParamValues group{{QStringLiteral("RETOFFNO"), QString()},
                              {QStringLiteral("PROPRELEASE"), false},
                              {QStringLiteral("RETOFFNAME"), QString()},
                              {QStringLiteral("RELEASETONAME"), QString()},
                              {QStringLiteral("RELEASETOMNINO"), QString()}};
    group += keys;
    // The group's own row, by its key.
    dm_.dbJAIL.executeOneRow(
        QStringLiteral("UPDATE KRIPROP SET RETDATE = NULL, RETTIME = NULL,RETOFFNO = :RETOFFNO, PROPRELEASE = "
                       ":PROPRELEASE, RETOFFNAME = :RETOFFNAME, RELEASETONAME = :RELEASETONAME, RELEASETOMNINO = "
                       ":RELEASETOMNINO WHERE BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO"),
        group);
    // The items are back in their containers, while no other inmate's
    // property is in them.
    for (const TPropertyContainer &c : GroupContainers(sBookno, sPropertyNo))
      ClaimPropertyContainer(dm_.dbJAIL, c, sBookno);
    hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, sBookno, sPropertyNo, QString(),
                                             QStringLiteral("Undo Property Release"), QStringLiteral("KRIPROP"),
                                             etUpdate);
  });
}

void TfraPropertyRec::ReleaseAllToggled() {
  DataSet &prop = dm_.qryProperty;
  const bool checked = chkReleaseAll->isChecked();
  if (checked) {
    // The box opens the return data only; the rest stays Edit Record's.
    const bool group = editable_;
    if (!editing(prop)) {
      bool asShown = false;
      try {
        asShown = EditGroupAsShown();
      } catch (...) {
        chkReleaseAll->setChecked(false);  // the group as stored
        throw;
      }
      if (!asShown) return;
    }
    SetEditable(true, group);
    return;
  }
  // Edits made so far are kept: the row is reloaded below. A save refused
  // or failed leaves the group pending, so the box shows it ticked again.
  if (editing(prop)) {
    bool saved = false;
    try {
      saved = Save();
    } catch (...) {
      chkReleaseAll->setChecked(true);
      throw;
    }
    if (!saved) {
      chkReleaseAll->setChecked(true);
      return;
    }
  }
  // Taking back a release not made clears the return data the window
  // shows: the group must still hold it (told before the items are
  // locked).
  if (!GroupReleased() && !EditGroupAsShown()) return;
  const QString keep = text(dm_.qryPropItems, "UNIQUEKEY");
  WithItemsLocked([&] {
    if (GroupReleased()) {
      // The release as the window shows it: the group as stored must still
      // hold it, under the items' locks and again under the group's own.
      const QString propertyNo = text(prop, "PROPERTYNO");
      const QStringList shown = releaseAsShown(prop);
      QString refusal = storedReleaseRefusal(dm_, propertyNo, shown);
      if (!refusal.isEmpty()) {
        ShowRefusal(refusal);
        return;
      }
      if (hv::ui::messageDlg(QStringLiteral("Are you sure you wish to UNDO the release of this property record and clear "
                                            "all related fields?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) {
        chkReleaseAll->setChecked(true);
        return;
      }
      {
        prop.edit();  // the group's own lock while it changes
        auto cancel = qScopeGuard([&] {
          if (editing(prop)) prop.cancel();
        });
        refusal = storedReleaseRefusal(dm_, propertyNo, shown);
        try {
          if (refusal.isEmpty()) GoUnreleasePropertyItems(dm_.xsKRNO, propertyNo);
        } catch (const TPropertyRefusal &refused) {
          refusal = refused.reason;
        }
      }
      if (!refusal.isEmpty()) {
        ShowRefusal(refusal);
        return;
      }
    } else {
      if (!editing(prop)) prop.edit();
      prop.fieldByName(QStringLiteral("RETTIME")).clear();
      prop.fieldByName(QStringLiteral("PROPRELEASE")).setAsBoolean(false);
      for (const char *f : {"RETOFFNAME", "RETOFFNO", "RELEASETONAME", "RELEASETOMNINO"})
        prop.fieldByName(QLatin1String(f)).setValue(QString());
      try {
        PostPropertyGroup(dm_);
      } catch (...) {
        prop.cancel();
        throw;
      }
    }
    RefreshAndRelocate(&prop);
  });
  SetEditable(false);
  ReloadItems(keep);
}

void TfraPropertyRec::GiveContainersBack() {
  // Each container of the booking's items once (a container is free when
  // the booking has no unreleased item left in it).
  const auto held = dm_.dbJAIL.select(
      QStringLiteral("SELECT DISTINCT LOCKEY, CONTAINERID FROM KRPITEMS WHERE BOOKNO = :BOOKNO AND CONTAINERID > 0"),
      {{QStringLiteral("BOOKNO"), dm_.xsKRNO}});
  for (const auto &r : held.rows)
    dtmJAILCFG->SetContainerStatus(r.value(0).toInt(), r.value(1).toInt(), QStringLiteral("AVAILABLE"), dm_.xsKRNO,
                                   &dm_.dbJAIL);
}

bool TfraPropertyRec::ReleaseGroupTo(const QString &name, const QString &mni, const QString &note,
                                     const QStringList *listed) {
  DataSet &prop = dm_.qryProperty;
  const QString propertyNo = text(prop, "PROPERTYNO");
  // The group as the officer left it before the release's own values: a
  // release the database fails gives it back so, in edit, to try again.
  const bool wasEditing = editing(prop);
  static const char *const kReleaseFields[] = {"RELEASETOMNINO", "RELEASETONAME", "PROPRELEASE"};
  // The group's return, as typed for it: stored only with the group's
  // release.
  static const char *const kReturnFields[] = {"RETDATE", "RETTIME", "RETOFFNO", "RETOFFNAME"};
  QVariantList before, typedReturn;
  bool groupReleased = true;
  if (!wasEditing) prop.edit();
  for (const char *f : kReleaseFields) before << prop.fieldByName(QLatin1String(f)).value();
  for (const char *f : kReturnFields) typedReturn << prop.fieldByName(QLatin1String(f)).value();
  prop.fieldByName(QStringLiteral("RELEASETOMNINO")).setValue(mni.isEmpty() ? QVariant() : QVariant(mni));
  prop.fieldByName(QStringLiteral("RELEASETONAME")).setValue(name);
  prop.fieldByName(QStringLiteral("PROPRELEASE")).setAsBoolean(true);
  // The group, its items, the containers given back and the audit row:
  // all of it or nothing.
  try {
    PostPropertyGroup(
        dm_,
        [&] {
          // The group as stored, in the release's transaction: released
          // or deleted by another user meanwhile, it is not written; nor
          // are listed items that have changed since.
          const QString refusal = StoredGroupRefusal();
          if (!refusal.isEmpty()) throw TPropertyRefusal{refusal};
          if (listed) CheckStoredItems(*listed);
          // Released to the inmate, the group's items go as the window shows
          // them, all of them and no other: one changed, released, deleted or
          // added since refuses the release.
          if (!listed) {
            const TPropertyItemsRefusal refusal =
                StoredPropertyItemsRefusal(dm_.dbJAIL, dm_.xsKRNO, propertyNo, ShownPropertyItems(dm_.qryPropItems));
            if (!refusal.key.isEmpty()) CheckStoredItems({refusal.key}, true);
            if (!refusal.reason.isEmpty()) throw TPropertyRefusal{refusal.reason};
          }
          if (listed) {
            // What the officer was told is released, and nothing else: the
            // money the dialog listed as not releasable stays.
            Cell().ReleaseItemsByKey(*listed, name, mni, dm_.dbJAIL);
          } else {
            bool ok = true;
            Cell().GoreleasePropertyItems(dm_.xsKRNO, propertyNo, name, mni, &dm_.dbJAIL, &ok);
            if (!ok)
              throw hv::db::DbError(QStringLiteral("The property items could not be released; nothing was changed."));
          }
          // Items still held keep the group held: it is not marked released
          // while anything of it is left in the jail's keeping, nor given a
          // return it did not have (its return fields stay as stored).
          groupReleased = !PropertyGroupHoldsItems(dm_.dbJAIL, dm_.xsKRNO, propertyNo);
          if (!groupReleased) {
            for (int i = 0; i < before.size(); ++i)
              prop.fieldByName(QLatin1String(kReleaseFields[i])).setValue(before.at(i));
            const auto stored = dm_.dbJAIL.select(
                QStringLiteral("SELECT RETDATE, RETTIME, RETOFFNO, RETOFFNAME FROM KRIPROP WHERE UNIQUEKEY = :UNIQUEKEY"),
                {{QStringLiteral("UNIQUEKEY"), text(prop, "UNIQUEKEY")}});
            for (int i = 0; i < int(std::size(kReturnFields)); ++i)
              prop.fieldByName(QLatin1String(kReturnFields[i]))
                  .setValue(stored.rows.empty() ? QVariant() : stored.rows.front().value(i));
          }
          prop.post();
        },
        [&] {
          GiveContainersBack();
          hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, dm_.xsKRNO, propertyNo, mni, note,
                                                   QStringLiteral("KRIPROP"), etUpdate);
        });
  } catch (...) {
    // Nothing was stored (the transaction rolled back, or the group as
    // stored refused the release, and the group is in edit again under the
    // window's lock): the release's own values go, the comments, return
    // date, time and officer typed stay.
    if (editing(prop)) {
      if (wasEditing) {
        for (int i = 0; i < before.size(); ++i) prop.fieldByName(QLatin1String(kReleaseFields[i])).setValue(before.at(i));
        for (int i = 0; i < typedReturn.size(); ++i)
          prop.fieldByName(QLatin1String(kReturnFields[i])).setValue(typedReturn.at(i));
      } else {
        prop.cancel();
      }
    }
    throw;
  }
  return groupReleased;
}

void TfraPropertyRec::ShowGroupAsStored(const QString &keepKey) {
  DataSet &prop = dm_.qryProperty;
  // What the officer typed into the group and did not save (its comments,
  // the receipt) stays, over the group as stored now; the release's fields
  // are the stored release's.
  static const QStringList kReleaseFields{QStringLiteral("RETDATE"),      QStringLiteral("RETTIME"),
                                          QStringLiteral("RETOFFNO"),     QStringLiteral("RETOFFNAME"),
                                          QStringLiteral("PROPRELEASE"),  QStringLiteral("RELEASETONAME"),
                                          QStringLiteral("RELEASETOMNINO")};
  QVector<QPair<QString, QVariant>> typed;
  QString typedKey;
  if (editing(prop)) {
    const bool edited = prop.state() == hv::db::DataSetState::Edit;
    QVariantList shown;
    if (edited) {
      typedKey = text(prop, "UNIQUEKEY");
      for (const auto &f : prop.fields()) shown << f->value();
    }
    prop.cancel();
    if (edited)
      for (const auto &f : prop.fields())
        if (!f->calculated() && !f->readOnly() && !kReleaseFields.contains(f->fieldName(), Qt::CaseInsensitive) &&
            f->value() != shown.value(f->index()))
          typed.append({f->fieldName(), shown.value(f->index())});
  }
  if (hasRow(prop)) RefreshAndRelocate(&prop);
  bool keepTyped = !typed.isEmpty() && hasRow(prop) && text(prop, "UNIQUEKEY") == typedKey;
  if (keepTyped) {
    try {
      prop.edit();
      for (const auto &[name, value] : typed) prop.fieldByName(name).setValue(value);
    } catch (const std::exception &e) {
      // The group cannot be taken into edit (held elsewhere): said so.
      if (editing(prop)) prop.cancel();
      keepTyped = false;
      hv::ui::warningBox(hv::ui::exceptionText(e));
    }
  }
  chkReleaseAll->setChecked(GroupReleased());
  SetEditable(keepTyped, keepTyped);
  ReloadItems(keepKey);
  hv::ui::Action::updateAll();
}

void TfraPropertyRec::ReleaseToInmate() {
  // The window's own row first: nothing is locked for this refusal.
  if (!ReceiptComplete()) {
    hv::ui::warningBox(kIncomplete);
    return;
  }
  const QString keep = text(dm_.qryPropItems, "UNIQUEKEY");
  bool released = false, refused = false;
  WithItemsLocked([&] {
    // The group as stored now, under its items' locks: another user may
    // have released it since the window was filled.
    const QString refusal = GroupReleased() ? QStringLiteral("This property record has already been released.")
                                            : StoredGroupRefusal();
    if (!refusal.isEmpty()) {
      refused = true;
      ShowRefusal(refusal);
      return;
    }
    if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to release this Property record?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    DataSet &k = dm_.tblKarrow;
    const QString name = text(k, "LNAME").trimmed() + QStringLiteral(", ") + text(k, "FNAME").trimmed() + u' ' +
                         text(k, "MNAME").trimmed();
    const QString mni = dm_.xsKRMNINO;
    released = UnlessRefused([&] { ReleaseGroupTo(name, mni, QStringLiteral("Release To Inmate")); });
    refused = !released;
  });
  if (released || (refused && !KeepsGroupEdit())) ShowGroupAsStored(keep);
}

bool TfraPropertyRec::KeepsGroupEdit() const {
  // A release refused for its items (shown again as stored) leaves the
  // group the officer is editing as he typed it, under its lock, while it
  // is stored neither released nor deleted.
  return editing(dm_.qryProperty) && StoredGroupRefusal().isEmpty();
}

void TfraPropertyRec::ReleaseToRelative() {
  if (!ReceiptComplete()) {
    hv::ui::warningBox(QStringLiteral("Cannot release or return property from an incomplete record. Either Receive Date, "
                                      "Receive Time, Receive Officer Name or Personnel No has not been fill in."));
    return;
  }
  const QString keep = text(dm_.qryPropItems, "UNIQUEKEY");
  if (GroupReleased()) {
    hv::ui::warningBox(QStringLiteral("This property record has already been released."));
    ShowGroupAsStored(keep);
    return;
  }
  bool released = false, refused = false, groupHeld = false;
  TMniResult to;
  // Marked for the dialog only, whatever comes of the release.
  auto unmark = qScopeGuard([this] { grdItems->unmarkAllRows(); });
  WithItemsLocked([&] {
    // The group and its items as stored now, under the items' locks, before
    // the question: the dialog lists what is released.
    const QString refusal = StoredGroupRefusal();
    if (!refusal.isEmpty()) {
      refused = true;
      ShowRefusal(refusal);
      return;
    }
    if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to Release this property record ?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    ReloadItems(keep);
    grdItems->markAllRows();
    const QList<TItemForRelease> all = CollectItems(true, true);
    ShowPropertyReleaseDialog(InmateName(), all, &dm_, to);
    if (to.PersonName.isEmpty()) return;
    // Only the items the dialog said it releases.
    const QStringList listed = keysWithoutReason(all);
    released = UnlessRefused([&] {
      groupHeld = !ReleaseGroupTo(to.PersonName, to.MniNumber, QStringLiteral("Release To Relative"), &listed);
    });
    refused = !released;
  });
  unmark.dismiss();
  grdItems->unmarkAllRows();
  if (released || (refused && !KeepsGroupEdit())) ShowGroupAsStored(keep);
  // Told once the items are free again.
  if (released && groupHeld)
    hv::ui::informationBox(
        QStringLiteral("The items listed were released to ") + to.PersonName +
        QStringLiteral(". The money of this property record can't be released from here: the record stays held "
                       "until it is released to the inmate."));
}

void TfraPropertyRec::SwapContainer() {
  DataSet &items = dm_.qryPropItems;
  // The group where it is stored now.
  dm_.xiActualLocationKey = dm_.qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger();
  const TPropertyGroup group = CurrentGroup();
  const QString keep = text(items, "UNIQUEKEY");
  bool moved = false;
  WithItemsLocked([&] {
    const QList<TItemForRelease> chosen = CollectItems(false, false);
    std::unique_ptr<TContainerInfo> target = ShowSwitchContainerDialog(group, &dm_, chosen, &dm_);
    if (!target) return;
    // Items already in the chosen container stay as they are: no change,
    // no audit row.
    QList<ItemRow> moving;
    for (const QString &key : keysWithoutReason(chosen)) {
      if (!items.locate(QStringLiteral("UNIQUEKEY"), key)) continue;
      const ItemRow row = itemRow(items);
      if (row.container != target->ContainerId() || row.location != group.LocationId) moving << row;
    }
    if (moving.isEmpty()) {
      const QString message =
          QStringLiteral("The chosen items are already in Container %1. Nothing was moved.").arg(target->Description());
      TellUnlocked([message] { hv::ui::informationBox(message); });
      return;
    }
    QStringList keys;
    for (const ItemRow &row : moving) keys << row.key;
    const TPropertyContainer into{group.LocationId, target->ContainerId()};
    moved = ChangeInTransaction([&] {
      // Only items as the dialog listed them: none deleted, released or
      // moved meanwhile; and only into a container no other inmate's
      // property has filled since the dialog listed it (marked in use).
      CheckStoredItems(keys);
      ClaimPropertyContainer(dm_.dbJAIL, into, dm_.xsKRNO);
      for (const ItemRow &row : moving) {
        dm_.dbJAIL.executeOneRow(QStringLiteral("UPDATE KRPITEMS SET CONTAINERID = :CONTAINERID, LOCATION = :LOCATION, "
                                                "LOCKEY = :LOCKEY WHERE UNIQUEKEY = :KEY"),
                                 {{QStringLiteral("CONTAINERID"), target->ContainerId()},
                                  {QStringLiteral("LOCATION"), target->Description()},
                                  {QStringLiteral("LOCKEY"), group.LocationId},
                                  {QStringLiteral("KEY"), row.key}});
        // The container the item left is free once nothing is left in it.
        if (row.container > 0)
          dtmJAILCFG->SetContainerStatus(row.location, row.container, QStringLiteral("AVAILABLE"), dm_.xsKRNO,
                                         &dm_.dbJAIL);
        hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, dm_.xsKRNO, group.GroupNumber, row.itemNo,
                                                 QStringLiteral("Change Property Item Container"),
                                                 QStringLiteral("KRPITEMS"), etUpdate);
      }
    }, {into});
  });
  if (moved) ReloadItems(keep);
}
