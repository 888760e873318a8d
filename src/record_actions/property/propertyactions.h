#pragma once
// The inmate's property from the record view: releasing a property record
// to the inmate or to a relative, and the issued-property actions over the
// "Issuable Property" and "Select Property to Issue" dialogs.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

#include "booking_data/propertyrows.h"
#include "record_actions/bookingcontext.h"
#include "record_details/property/PropertyItemCommon.h"

// The "Release Inmate Property" dialog: the chosen recipient, both texts
// empty when cancelled. Tests may register a stand-in; without one (or
// after registering an empty one) the dialog itself is shown.
using TPropertyReleaseDialog =
    std::function<void(const QString &inmateName, const QList<TItemForRelease> &items, TdtmKarrow &userInfo,
                       TMniResult &result)>;
void RegisterPropertyReleaseDialog(TPropertyReleaseDialog dialog);
bool PropertyReleaseDialogAvailable();
void ShowPropertyReleaseDialog(const QString &inmateName, const QList<TItemForRelease> &items, TdtmKarrow &userInfo,
                               TMniResult &result);

// Who receives the property and, when the release dialog listed them, the
// items it said it releases (their keys): money and items released before
// stay as they are. Without a list every unreleased item of the record goes.
struct TReleaseTo {
  TMniResult person;
  std::optional<QStringList> items;
  // Each of `items` as the dialog listed it (its key, its description and
  // row as read): each must still be stored so when it is released.
  QMap<QString, QPair<QString, TShownPropertyItem>> shown;
};
using TReleaseToProvider = std::function<TReleaseTo()>;
// The inmate himself (no dialog).
TReleaseToProvider ReleaseToInmateProvider(const TBookingActionContext &c);
// A relative chosen in the release dialog, over the items of the current
// property record.
TReleaseToProvider ReleaseToRelativeProvider(const TBookingActionContext &c);

// Releases the current property record: checks, the items' record locks,
// the confirmation, the recipient, then the record's flag, its items, the
// containers given back and the audit row in one transaction. A refused
// lock or a failed write rolls back and shows its error. True when released.
bool ReleaseProperty(const TBookingActionContext &c, const TReleaseToProvider &provider);

// Issued property: the view dialog (OK posts the edited row), the add
// dialog (audit row once it closed with OK), the delete (audit row on Yes,
// with the delete) and the returned flag.
void ViewIssuedPropertyExecute(const TBookingActionContext &c);
bool AddIssuedPropertyExecute(const TBookingActionContext &c);
bool DeleteIssuedPropertyExecute(const TBookingActionContext &c);
bool ChangeReturnedStatusExecute(const TBookingActionContext &c);
