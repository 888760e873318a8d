#pragma once
// Shared pieces of the identification layouts (ID cards and wristband
// labels): the tag query, the choice of the identification number printed
// (person number, ICE number or phone PIN, by shared settings), the
// inmate's name as printed, and the colours and lengths the configuration
// tables store.
#include <QColor>
#include <QString>

class TNvMSQuery;
namespace hv::report {
class Pipeline;
class Label;
class DbText;
class Barcode;
}  // namespace hv::report

// The identification number a layout prints: its caption and field.
struct TInmateIdField {
  QString Caption;
  QString FieldName;
};

// Sets the query's statement to the booking columns a tag prints, from
// `tableName` ("KARROW" or "KRHISTO"; any other name is refused with an
// error) for the facility and either the booking number or, with
// `allInmates`, every booking of the facility not marked released; in
// name order. The parameters are set; the query is not opened.
void BuildInmateTagQuery(TNvMSQuery &query, const QString &tableName, const QString &bookNo, bool allInmates,
                         const QString &facilityCode);

// Shared settings of the group "Karrow" (default False).
bool IsICENumberShownOnIDCards();
bool IsPhonePinShownOnIDCards();

// The identification number by two Boolean settings of the group "Karrow":
// the ICE number when the first is on, else the phone PIN when the second
// is, else the person number (caption "MNI No:").
TInmateIdField ChooseInmateIdField(const QString &iceSetting, const QString &phonePinSetting);

// Puts the chosen caption into `caption`, binds `value` to its field and
// places it right of the caption (its width plus a tenth of it), so a
// longer caption never runs into the number. Returns the field, which the
// caller prints as the barcode; nothing happens when an item is missing.
QString SetupInmateTagIDField(hv::report::Label *caption, hv::report::DbText *value, const TInmateIdField &choice);

// "Last Title, First Middle" of the booking columns LNAME, FNAME, MNAME,
// TITLE.
QString InmateNameOf(const QString &last, const QString &first, const QString &middle, const QString &title);
// The same of a pipeline's current record.
QString InmateNameOf(const hv::report::Pipeline &booking);

// A colour as the configuration stores it (0x00BBGGRR: red in the low
// byte, blue in the third).
QColor ColorFromStoredValue(qint64 storedValue);

// Report lengths: the configuration gives inches.
constexpr double MillimetresPerInch = 25.4;
inline double InchesToMm(double inches) { return inches * MillimetresPerInch; }
