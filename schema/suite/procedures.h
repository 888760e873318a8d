#pragma once
// Stored procedures of the suite's databases. On SQL Server they are the
// databases' own; in the embedded suite they are these C++ routines,
// registered by name for the data platform's stored-procedure calls.
//
//   nvsp_GetNextNumber (@NumberType, @Agency, @ServerKey, @NextNumber OUTPUT)
//     CFG: the next number of a number type of an agency (CfgNextNumber),
//     laid out by the row's NUMBERFORMAT and counted on in the same
//     transaction. Return value 0 with the number in @NextNumber, or a
//     non-zero code with the reason in @NextNumber: 1 no row for the type
//     and agency, 2 a format without a number part.
//   nvsp_GetPropertyItemUCRConfiguration
//     CFG: the property types with their incident-based reporting codes.
#include <QDate>
#include <QString>

namespace hv::schema {

// Registers every procedure above (once; later calls do nothing).
void registerSuiteProcedures();

// A number laid out by a NUMBERFORMAT: "[NNN]" the number with that many
// digits (zeros in front; a longer number keeps all its digits), "[YY]" and
// "[YYYY]" the year of `today`, everything else as written. Empty when the
// format has no "[N...]" part.
QString formatNextNumber(const QString &format, qint64 number, const QDate &today);

}  // namespace hv::schema
