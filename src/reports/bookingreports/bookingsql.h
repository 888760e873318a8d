#pragma once
// The statements of the record view's booking reports. Each reads one
// booking (parameter BOOKNO; the header statements also FACICODE); the
// booking table is KARROW or KRHISTO (anything else is refused).
#include <QString>

namespace hv::bookingreports {

// The booking header without VIC_UPDATE, as the movements report reads it.
QString MovementsHeaderSql(const QString &bookingTable);
QString MovementsSql();
QString EventsSql(const QString &bookingTable);
QString VisitorsSql(const QString &bookingTable);
// The keep-from rows of the booking's person, by name.
QString KeepFromSql(const QString &bookingTable);
// The booking's cases, by case number.
QString CasesSql(const QString &bookingTable);
// The adjustments' case list, and the adjustments themselves, each once.
QString AdjustmentCaseListSql();
QString AdjustmentsSql();
QString ReleaseChargesSql();
QString ReleaseDispositionsSql();
// The physical-information form's header (always the current table).
QString PhysicalInformationSql();

}  // namespace hv::bookingreports
