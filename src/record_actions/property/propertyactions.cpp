#include "record_actions/property/propertyactions.h"

#include <QDateTime>
#include <QScopeGuard>

#include "booking_data/dmCell.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqldialect.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/property/PropertyReleaseDialog.h"
#include "reports/issuedprop/fmIssuedProperty.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }
bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }
bool editing(DataSet &ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }

TPropertyReleaseDialog &releaseDialog() {
  static TPropertyReleaseDialog dialog;
  return dialog;
}

// The stored columns of the current row as the dataset holds them (read
// with the list, or again as the row went into edit).
QVariantList storedColumns(const DataSet &ds) {
  QVariantList values;
  for (const auto &f : ds.fields())
    if (!f->calculated()) values << f->value();
  return values;
}

QString inmateName(const TBookingActionContext &c) {
  DataSet &k = c.karrow.tblKarrow;
  return FormatPersonName(text(k, "FNAME"), text(k, "MNAME"), text(k, "LNAME"), QString());
}

}  // namespace

void RegisterPropertyReleaseDialog(TPropertyReleaseDialog dialog) { releaseDialog() = std::move(dialog); }

bool PropertyReleaseDialogAvailable() { return true; }

void ShowPropertyReleaseDialog(const QString &name, const QList<TItemForRelease> &items, TdtmKarrow &userInfo,
                               TMniResult &result) {
  result = TMniResult();
  if (releaseDialog())
    releaseDialog()(name, items, userInfo, result);
  else
    ::ShowPropertyReleaseDialog(name, items, &userInfo, result);
}

TReleaseToProvider ReleaseToInmateProvider(const TBookingActionContext &c) {
  return [&c] { return TReleaseTo{TMniResult{inmateName(c), c.karrow.xsKRMNINO}, std::nullopt}; };
}

TReleaseToProvider ReleaseToRelativeProvider(const TBookingActionContext &c) {
  return [&c] {
    TdtmKarrow &k = c.karrow;
    QList<TItemForRelease> items;
    TNvMSQuery &q = k.qryPropItems;
    q.close();
    q.paramByName(QStringLiteral("BookNo")).value = k.xsKRNO;
    q.paramByName(QStringLiteral("PropertyNo")).value = text(k.qryProperty, "PROPERTYNO");
    q.open();
    q.disableControls();
    for (q.first(); !q.eof(); q.next()) {
      TItemForRelease item = TdmPropertyCommon::GetItemForRelease(q);
      item.BookMark = q.fieldByName(QStringLiteral("UNIQUEKEY")).value();
      items << item;
    }
    // Each item as the dialog lists it, with its own values: the release
    // rests on all of them.
    const QMap<QString, TShownPropertyItem> read = ShownPropertyItems(q);
    q.enableControls();
    q.close();
    TReleaseTo result{TMniResult(), QStringList()};
    ShowPropertyReleaseDialog(inmateName(c), items, k, result.person);
    for (const TItemForRelease &item : items)
      if (item.ErrorMessage.isEmpty()) {
        const QString key = item.BookMark.toString();
        result.items->append(key);
        result.shown.insert(key, {item.ItemDescription, read.value(key)});
      }
    return result;
  };
}

bool ReleaseProperty(const TBookingActionContext &c, const TReleaseToProvider &provider) {
  TdtmKarrow &k = c.karrow;
  TNvMSQuery &prop = k.qryProperty;
  if (!hasRow(prop)) {
    hv::ui::warningBox(QStringLiteral("There are no records to Release."));
    return false;
  }
  for (const char *name : {"RECDATE", "RECTIME", "RECOFFNO", "RECOFFNAME"})
    if (prop.fieldByName(QLatin1String(name)).isNull()) {
      hv::ui::warningBox(QStringLiteral(
          "Cannot release or return property from an incomplete record.\r\n\r\nPossible causes are Receive Date, "
          "Receive Time, Receiving Officer Name or Personnel No have not been filled in."));
      return false;
    }
  const QString alreadyReleased = QStringLiteral("Selected Property record is already release");
  if (prop.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean()) {
    hv::ui::warningBox(alreadyReleased);
    return false;
  }
  const QString propertyNo = text(prop, "PROPERTYNO");
  // The record as the tab read it: the release rests on it.
  const QVariantList groupShown = storedColumns(prop);
  // The record's items as read with it (read now when the tab holds those
  // of another record): a release without a list of items rests on them.
  TNvMSQuery &items = k.qryPropItems;
  if (!items.active() || items.paramByName(QStringLiteral("BookNo")).value.toString() != k.xsKRNO ||
      items.paramByName(QStringLiteral("PropertyNo")).value.toString() != propertyNo)
    SetParamsAndOpen(&items, QStringLiteral("BookNo;PropertyNo"), QVariantList{k.xsKRNO, propertyNo});
  const QMap<QString, TShownPropertyItem> itemsRead = ShownPropertyItems(items);
  QMap<QString, QString> itemsDescribed;
  for (int r = 0; r < items.recordCount(); ++r) {
    const DataSet::DisplayRow row(items, r);
    itemsDescribed.insert(text(items, "UNIQUEKEY"), TdmPropertyCommon::GetItemDescription(items));
  }
  hv::db::Connection *itemsConnection = k.qryPropItems.connection();
  const QString where = QStringLiteral("BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO");
  const hv::db::ParamValues group{{QStringLiteral("BOOKNO"), k.xsKRNO}, {QStringLiteral("PROPERTYNO"), propertyNo}};
  try {
    LockRowsWhere(itemsConnection, QStringLiteral("KRPITEMS"), where, group);
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return false;
  }
  auto letGo = [&] {
    try {
      UnlockRowsWhere(itemsConnection, QStringLiteral("KRPITEMS"), where, group);
    } catch (...) {
    }
  };
  auto unlock = qScopeGuard(letGo);
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to release this Property Record?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return false;
  const TReleaseTo release = provider();
  const TMniResult &to = release.person;
  if (to.PersonName.isEmpty()) return false;
  try {
    // The record's lock, before the transaction; the record is read again
    // as stored. One deleted meanwhile is told as the record's news; the
    // booking released or deleted meanwhile is told as the booking's (it
    // is held from then on).
    const bool asShown = !editing(prop);
    if (asShown) {
      try {
        prop.edit();
      } catch (const BookingGoneError &) {
        throw;
      } catch (const hv::db::RowNotChangedError &) {
        RefreshAndRelocate(&prop);
        throw TPropertyRefusal{kPropertyGroupGone};
      }
    }
    InBookingTransaction(k, {&prop}, [&] {
      // The record as stored, under its row's update lock: released or
      // deleted by another workstation since the tab showed it, nothing
      // is written.
      RequirePropertyGroupOpen(k.dbJAIL, k.xsKRNO, propertyNo, alreadyReleased);
      // Otherwise changed since the tab showed it (its return fields or
      // comments), it is not written over either: the post's UPDATE then
      // rests on the record as read again under its lock.
      if (asShown && storedColumns(prop) != groupShown) throw TPropertyRefusal{hv::db::rowChangedMessage()};
      c.audit(text(c.bookingRow(), "BOOKNO"), propertyNo, to.MniNumber, QStringLiteral("Release Property"),
              QStringLiteral("KRIPROP"), etUpdate);
      // Each item chosen, as stored under its update lock: one released,
      // moved, changed or deleted since the dialog listed it (by a program
      // that takes no record lock) refuses the release with its reason.
      if (release.items)
        for (const QString &key : *release.items) {
          const auto shown = release.shown.constFind(key);
          if (shown == release.shown.cend()) continue;
          const QString reason = StoredPropertyItemRefusal(k.dbJAIL, key, shown->second);
          if (!reason.isEmpty()) throw TPropertyRefusal{shown->first + QStringLiteral("\r\n\r\n") + reason};
        }
      if (!release.items) {
        // Every item of the record as read with it, and no other: one
        // changed, released, deleted or added since refuses the release.
        const TPropertyItemsRefusal refusal = StoredPropertyItemsRefusal(k.dbJAIL, k.xsKRNO, propertyNo, itemsRead);
        if (!refusal.reason.isEmpty())
          throw TPropertyRefusal{refusal.key.isEmpty() ? refusal.reason
                                                       : itemsDescribed.value(refusal.key) +
                                                             QStringLiteral("\r\n\r\n") + refusal.reason};
      }
      if (release.items)
        Cell().ReleaseItemsByKey(*release.items, to.PersonName, to.MniNumber, k.dbJAIL);
      else
        k.dbJAIL.execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME, "
                                        "RELEASETOMNI = :RELEASETOMNI, ReleasedDateTime = GetDate() WHERE BOOKNO = "
                                        ":BOOKNO AND PROPERTYNO = :PROPERTYNO AND (RELEASE = 0 OR RELEASE IS NULL)"),
                         {{QStringLiteral("RELEASE"), true},
                          {QStringLiteral("RELEASENAME"), to.PersonName},
                          {QStringLiteral("RELEASETOMNI"), to.MniNumber},
                          {QStringLiteral("BOOKNO"), k.xsKRNO},
                          {QStringLiteral("PROPERTYNO"), propertyNo}});
      // Items still held (money the dialog could not release) keep the
      // record held: the inmate's release asks for it and releases the rest.
      if (!PropertyGroupHoldsItems(k.dbJAIL, k.xsKRNO, propertyNo)) {
        const QDateTime now = QDateTime::currentDateTime();
        prop.fieldByName(QStringLiteral("PROPRELEASE")).setAsBoolean(true);
        prop.fieldByName(QStringLiteral("RetDate")).setValue(QDateTime(now.date(), QTime(0, 0)));
        prop.fieldByName(QStringLiteral("RetTime")).setValue(QDateTime(hv::db::timeOnlyDate(), now.time()));
        prop.fieldByName(QStringLiteral("RetOffName")).setValue(dtmAccess ? dtmAccess->GetLoginOFFNAME(k.xsKRUserName)
                                                                          : c.officerName);
        prop.fieldByName(QStringLiteral("RetOffNo")).setValue(dtmAccess ? dtmAccess->GetLoginPERNO(k.xsKRUserName)
                                                                        : c.officerPerNo);
      }
      prop.post();
      bool given = true;
      Cell().ClearAllContainersOnPropertyRelease(k.xsKRNO, &k.dbJAIL, &given);
      if (!given) throw hv::db::DbError(QStringLiteral("The storage containers of the property could not be given back."));
    });
  } catch (const TPropertyRefusal &refused) {
    // The record is shown as stored (rolled back and read again); told
    // once the items are free again.
    unlock.dismiss();
    letGo();
    hv::ui::warningBox(refused.reason);
    if (k.qryPropItems.active()) RefreshAndRelocate(&k.qryPropItems);
    return false;
  } catch (const std::exception &e) {
    // Told once the items are free again: nobody else waits on the box.
    const QString failure = hv::ui::exceptionText(e);
    unlock.dismiss();
    letGo();
    hv::ui::warningBox(failure);
    return false;
  }
  if (k.qryPropItems.active()) k.qryPropItems.refresh();
  return true;
}

// ---- Issued property --------------------------------------------------------------

void ViewIssuedPropertyExecute(const TBookingActionContext &c) {
  TNvMSQuery &issued = c.karrow.qryKRIssuedProp;
  // An item another workstation deleted since the list read it is told
  // once and leaves the list: no editor opens on it, nor on another item
  // in its place. One still stored is read again as stored.
  if (!hasRow(issued))
    RefreshAndRelocate(&issued);
  else if (!StillStoredBeforeViewing(issued, text(issued, "UniqueKey"),
                                     "This issued property record no longer exists: another user has deleted it."))
    return;
  c.auditBooking(QString(), QStringLiteral("View Issued Property Record"), QStringLiteral("KRISSUEDPROP"), etView);
  TfrmIssuedProperty dialog;
  // An edit the dialog's holds came upon (the booking gone meanwhile) is
  // only shown: it is dropped, never stored.
  if (dialog.exec() == QDialog::Accepted && hv::db::changePending(issued)) {
    issued.post();
    RefreshAndRelocate(&issued);
  } else if (editing(issued)) {
    issued.cancel();
  }
}

bool AddIssuedPropertyExecute(const TBookingActionContext &c) {
  TNvMSQuery &issued = c.karrow.qryKRIssuedProp;
  bool added = false;
  {
    TfrmAddIssuedProperty dialog;
    added = dialog.exec() == QDialog::Accepted;
  }
  if (added)
    c.auditBooking(QString(), QStringLiteral("Add Issued Property Record"), QStringLiteral("KRISSUEDPROP"), etAdd);
  RefreshAndRelocate(&issued);
  return added;
}

bool DeleteIssuedPropertyExecute(const TBookingActionContext &c) {
  TNvMSQuery &issued = c.karrow.qryKRIssuedProp;
  if (!hasRow(issued)) return false;
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to delete the issued property record?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return false;
  try {
    InBookingTransaction(c.karrow, {&issued}, [&] {
      c.auditBooking(QString(), QStringLiteral("Delete Issued Property Record"), QStringLiteral("KRISSUEDPROP"),
                     etDelete);
      issued.deleteRecord();
    });
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return false;
  }
  RefreshAndRelocate(&issued);
  return true;
}

bool ChangeReturnedStatusExecute(const TBookingActionContext &c) {
  TNvMSQuery &issued = c.karrow.qryKRIssuedProp;
  if (!hasRow(issued)) {
    hv::ui::warningBox(QStringLiteral("No properties items are available."));
    return false;
  }
  // The status the list shows is switched: an item another workstation
  // marked meanwhile is told, not switched back.
  const bool returned = ShownFlag(issued, QStringLiteral("Returned"));
  if (!SetOppositeOfShown(issued, QStringLiteral("Returned"), returned)) return false;
  if (returned) {
    issued.fieldByName(QStringLiteral("ReceivedOn")).clear();
    issued.fieldByName(QStringLiteral("ReceivedByPerNo")).clear();
  } else {
    issued.fieldByName(QStringLiteral("ReceivedOn")).setValue(QDateTime::currentDateTime());
    issued.fieldByName(QStringLiteral("ReceivedByPerNo")).setValue(c.officerPerNo);
  }
  issued.post();
  RefreshAndRelocate(&issued);
  return true;
}
