#pragma once
// Routines of the jail database that the booking queries call, in place of
// the stored procedures and functions a site's SQL Server holds, for the
// embedded suite:
//
//   spnv_DeleteKeepFromRecord (@DeletedByPerno, @KeepFromKey, @Comment,
//       @DeleteDate): copies the keep-from row with that key into
//       KeepFromHistory with who deleted it, why and when (the row itself is
//       deleted by the caller afterwards).
//   spnv_DeleteCheckInOutRecord (@CheckInOutUniqueKey, @BookNo,
//       @CheckOutTime): deletes that check-in/check-out row of the booking;
//       RowNotChangedError when the booking has no row of that key (another
//       user deleted it meanwhile).
//   spnv_ProgramUnassignJMS (@Uniquekey, @InmateFkey, @RemovedBy,
//       @RemovedDateTime, @RemovalReason): ends every open work-program
//       assignment of the booking row (InmateProgramAssignments) and records
//       the removal (ProgramUnassignLog, keyed by @Uniquekey).
//   fnnv_MedScreeningDue (BookNo, AsOf): 1 when the booking has no medical
//       screening, or its newest one was taken more than a year before
//       AsOf; else 0.
//   fnnv_IsJuvenile2 (DOB, OnDate, Now, Kind) (configuration database): 1
//       when the person was younger than 18 on OnDate (on Now when OnDate is
//       empty), 0 otherwise or without a date of birth; Kind names the
//       caller's kind of person and does not change the answer.
//   fnnv_GetCellDescription (CellKey): the cell's short text, its pod (the
//       dorm when it has no pod) and number: "A-101".
//   fnnv_GetCellLongDesc (CellKey): the cell's long text, the parts it has
//       with their names, ending in a blank: "Halvern County Main Jail |
//       Phase 1 | Tower EAST | Floor 1 | Pod A | Cell 101 ".
//   fnnv_GetBedLongDesc (CellKey, BedNo): "| " and the bed's description
//       (or "Bed " and its number): "| Bed 1".
//   The three give NULL for a cell or bed that does not exist.

// Registers them with the embedded suite once per process; the booking data
// module does it when it is created.
void RegisterKarrowSuiteRoutines();

// The age below which a person counts as a juvenile in fnnv_IsJuvenile2.
inline constexpr int kJuvenileAgeLimit = 18;
