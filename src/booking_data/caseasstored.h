#pragma once
// A row stored under a case (a new charge, a new disposition) rests on the
// case as stored, not as the window loaded it: the case is read again
// inside the writing transaction, under the case row's record lock.
#include <QString>
#include <QStringList>

class TdtmKarrow;

// The text of a case another workstation deleted meanwhile.
QString CaseGoneText();
// The same, told by an action that had changed nothing yet (Add Charge,
// Edit Case Record): nothing is said to be lost.
QString CaseNoLongerExistsText();
// Takes the case row's record lock before the writing transaction
// (nothing when `karrow.qryCases` holds that case in edit already: this
// window's own lock); ENvDBLockError when another workstation holds it.
// The answer is for UnlockRecords once the transaction has ended.
QStringList LockCaseForRowsUnder(TdtmKarrow &karrow, const QString &caseKey);
// Inside the writing transaction: the case read again as stored. A case
// deleted meanwhile raises a refusal (hv::db::RowNotChangedError,
// CaseGoneText); with `mustBeOpen`, one closed, dismissed or cancelled
// meanwhile raises the closed-case message. Nothing is written either way.
void RequireCaseAsStored(TdtmKarrow &karrow, const QString &caseKey, bool mustBeOpen);
// The same read, answered rather than raised: the refusal's text (the case
// deleted meanwhile, or closed, dismissed or cancelled with `mustBeOpen`),
// empty when the case may take the rows.
QString CaseAsStoredRefusal(TdtmKarrow &karrow, const QString &caseKey, bool mustBeOpen);
// The text of a case delete refused because another workstation stored or
// deleted a charge, disposition, victim or movement of the case after the
// officer was asked.
QString CaseChangedBeforeDeleteText();
