#pragma once
// Small helpers the case screens share: field reads that tolerate a closed
// or empty dataset, rights, colours and the audit row of an edit.
#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

class QWidget;
namespace hv::ui {
class DBCheckBox;
class DBEdit;
}

namespace cases_detail {

inline const QString kFA = QStringLiteral("FA");
inline const QColor clAqua(0, 255, 255), clRed(255, 0, 0), clLime(0, 255, 0), clSilver(192, 192, 192),
    clTeal(0, 128, 128), clPurple(128, 0, 128), clYellow(255, 255, 0), clNavy(0, 0, 128), clGreen(0, 128, 0);

inline bool hasRow(hv::db::DataSet &ds) { return ds.active() && !ds.isEmpty(); }
inline QString text(hv::db::DataSet &ds, const char *name) {
  if (!ds.active()) return {};
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}
inline bool flag(hv::db::DataSet &ds, const char *name) {
  if (!ds.active()) return false;
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f && !f->isNull() && f->asBoolean();
}
// A value the case windows copy or pick into the record: cut to its column.
inline void set(hv::db::DataSet &ds, const char *name, const QVariant &value) {
  hv::db::setCopied(ds, QLatin1String(name), value);
}
inline bool editing(const hv::db::DataSet &ds) {
  return ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert;
}
inline bool fa(const QString &level) { return level == kFA; }
inline TdtmKarrow &dm() { return *dtmKarrow; }

// The officer may change the case's charges: not in view mode nor on a
// booking held view-only since it was found released or deleted elsewhere
// (nor on a case the window found deleted elsewhere),
// with the module's and the charges' rights, and on a released booking the
// right to edit it.
inline bool MayChangeCharges() {
  const TdtmKarrow &d = dm();
  return !d.xbViewMode && HeldRecordViewOnlyReason().isEmpty() && fa(d.xsKRAccessLevel) &&
         fa(d.xsAdd_EditChargesAccess) && (!d.xbIsRelease || fa(d.xsEditReleasedInmate));
}

// The officer may change the case (its dispositions and victims with it):
// as the charges (MayChangeCharges), with the cases' right.
inline bool MayChangeCase() {
  const TdtmKarrow &d = dm();
  return !d.xbViewMode && HeldRecordViewOnlyReason().isEmpty() && fa(d.xsKRAccessLevel) &&
         fa(d.xsAdd_EditCasesAccess) && (!d.xbIsRelease || fa(d.xsEditReleasedInmate));
}

// The officer may seal or unseal the case: the seal right, unless the
// booking's records are only shown (view mode, released without the right)
// or the case was found deleted elsewhere while the window showed it.
bool MaySealCase();

// The booking row in use (tblKarrow, or qryKRHisto for a released booking).
inline hv::db::DataSet &bookingRow() {
  return dm().xsJailTableInUse ? *dm().xsJailTableInUse : static_cast<hv::db::DataSet &>(dm().tblKarrow);
}

// Opens the case's victims: the booking and case go in as bound values.
void OpenCaseVictims(const QString &bookNo, const QString &caseNo);

// One audit row of the booking module keyed by the booking row in use.
void WriteCaseAudit(const QString &key3, const QString &note, const QString &table, TnvTransEventType event);

// A check box over one column of `ds`.
hv::ui::DBCheckBox *FieldCheckBox(const QString &caption, hv::db::DataSet *ds, const char *field, const QString &name,
                                  QWidget *parent);

// An amount as the case screens show money: "$1,500.00", "-$5.00".
QString MoneyText(double amount);
// Shows the amount boxes of these money columns as money.
void ShowAsMoney(hv::ui::DBEdit *box);
// The largest amount the case screens take: $999,999,999,999.99. Every
// amount up to it, cents included, is held exactly as it was typed (a
// double keeps 15 significant digits), and the suite's money type holds it
// with room to spare.
inline constexpr double kLargestMoney = 999999999999.99;

// A victim another workstation deleted after the list read it.
inline constexpr char kVictimGone[] = "This victim no longer exists: another user has deleted it.";
// An amount from 0 up to kLargestMoney (compared in cents).
bool MoneyFits(double amount);
// kLargestMoney as the case screens show money.
QString LargestMoneyText();
// The case screens take no negative amounts and none past kLargestMoney:
// an amount outside that range is refused with a message naming the box.
// True when every amount fits.
bool MoneyFieldsFit(hv::db::DataSet &ds, const QList<QPair<const char *, QString>> &fields);

// Why the case screens refuse `amount` in the box `caption`: "Negative
// values are not allowed", or that the box can be at most kLargestMoney.
QString MoneyRefusal(double amount, const QString &caption);
// The caption of the case's officer bond amount ("LEO Bond Amount", after
// the site's name for the bonding officer).
QString OfficerBondAmountCaption();
// The refusal of importing the arrest report shown into the current case
// when the bond amount the import sets on the case, or the one it gives
// one of `chosenCharges` (rows of the report's charges), is past
// kLargestMoney; empty when every amount fits.
QString ImportedBondRefusal(TdtmKarrow &d, const QList<int> &chosenCharges);
// Why the arrest report current in `report` cannot be imported yet (an
// arrest report not finished, a warrant not served); empty when it can.
QString ReportNotReadyText(hv::db::DataSet &report);
// The refusal of importing the report `arrestNo` when another active case
// of the booking (not the booking's current case, which the import goes
// into) holds it already; empty when none does. `underLock`: read in the
// import's transaction with update locks, so that two imports of one report
// into two cases of the booking wait for each other.
QString ImportedIntoAnotherCaseRefusal(TdtmKarrow &d, const QString &arrestNo, bool underLock);
// The refusal of importing the report `arrestNo` into a case another
// workstation imported it into meanwhile.
QString ImportedIntoThisCaseText(const QString &arrestNo);

// The columns in which the case screens list a case's charges.
QList<hv::ui::DataColumn> CaseChargeColumns();

// Posts the current charge (a new one with its number taken as it is
// stored) together with its audit row and `alongside` (further writes that
// belong to the save), in one transaction. When it fails, nothing is
// written and the charge is new (or in edit) again with the officer's
// values.
void PostChargeWithAudit(const QString &note, const std::function<void()> &alongside = {});
// The same for the case (`note` is its audit row's text).
void PostCaseWithAudit(const QString &note, TnvTransEventType event = etUpdate,
                       const std::function<void()> &alongside = {});
// Saves the case when it is being edited, with the case window's own
// audit row, before a step that reads it again (the charge editor, a new
// disposition or victim, transmitting): the officer's values are stored,
// never dropped by the re-read.
void SavePendingCase();

}  // namespace cases_detail
