#pragma once
// A flag the officer switches with one click (Bond Satisfied, Public
// Record, a check cell of a grid, Suspend Watch, Returned) is set to the
// opposite of the value he saw, never of whatever happens to be stored:
// when another workstation set it meanwhile, a click that meant "set"
// would otherwise clear it again.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "platform/db/dataset.h"

// The flag as the current row shows it (null counts as false); the
// officer's own pending value while the row is being edited.
bool ShownFlag(const hv::db::DataSet &ds, const QString &field);

// The text told when the row as stored already holds the chosen value.
QString FlagAlreadySetText();

// Sets `field` of the current row to the opposite of `shown` (the value the
// officer saw when he chose). A row in browse is put into edit first (its
// record lock; the row is read again as stored). When the stored row
// already holds the chosen value, nothing is changed: the edit this call
// began is cancelled, the officer is told once (FlagAlreadySetText), the
// rows are read again, and the answer is false. A row being edited holds
// the officer's own value: it is switched as it stands. `edit`, when
// given, puts the row into edit in place of the dataset's own edit (a
// window's edit that tells a row gone itself); false from it ends the
// call with false.
bool SetOppositeOfShown(hv::db::DataSet &ds, const QString &field, bool shown,
                        const std::function<bool()> &edit = {});

// Puts the current row into edit (its record lock; the row read again as
// stored) for a change the officer decided on what the window showed:
// `fields` (the state the change depends on: a watch's Complete, a case's
// ACTIVE and CANCEL, a visitor's ALLOWED and STATUS) must still hold the
// values shown, compared as the window shows a value
// (hv::ui::editRecordAsShown), so that a value this program wrote, read
// back in the driver's own form, is no change. When one differs, nothing
// is changed: the edit is cancelled, the officer is told once ("The record
// was changed by another user meanwhile. This change was not saved."), the
// rows are read again and the answer is false. Once in edit, the post's
// UPDATE requires the values read under the lock, so a write made around
// the lock is refused too. A row already being edited holds the officer's
// own values and is taken as it stands. `edit`, when given, puts the row
// into edit in place of the dataset's own edit; false from it ends the
// call with false (nothing told, nothing read again).
bool EditAsShown(hv::db::DataSet &ds, const QStringList &fields, const std::function<bool()> &edit = {});

// Posts the row a one-click change left in edit (a flag stored as it is
// ticked): `fields`, the columns the click set. A post refused because
// another workstation changed or deleted the row meanwhile (while the
// click's question was on screen, or around the lock) writes nothing: the
// officer is told once in the Warning box every refusal takes, the click
// is given up (its controls show what is stored) and the answer is false.
// Values the officer had typed into the row before the click stay as
// typed, in edit under his lock, over the row read again as stored
// (RestOnStoredRow), for a save of his own; a row that held nothing else
// of his leaves its edit and is read again. Any other error passes on.
bool PostOrRefuse(hv::db::DataSet &ds, const QStringList &fields);
