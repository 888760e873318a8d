/*
 * Builds the booking query that identification tags print from, picks which identification number
 * they show, and lays out that number on a report. It also formats the inmate's name and turns a
 * stored configuration colour into a QColor. The identification-number choice reads Boolean
 * settings of the shared INI group "Karrow". With no shared settings module loaded, every setting
 * reads as False, so the person number is printed.
 */
#include "reports/labels/inmatetagcommon.h"

#include "foundation/db/nvdatasets.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/report/items.h"
#include "platform/report/pipeline.h"
#include "reports/labels/bookingheaderquery.h"

namespace {
const QString kGroup = QStringLiteral("Karrow");

// Needs the shared settings module to exist; when it does not, the answer is False rather than a
// null dereference.
bool setting(const QString &key) { return dtmSharedINI && dtmSharedINI->GetBooleanValue(kGroup, key, false); }
}  // namespace

void BuildInmateTagQuery(TNvMSQuery &query, const QString &tableName, const QString &bookNo, bool allInmates,
                         const QString &facilityCode) {
  // The table name is part of the statement: only the two booking tables.
  const QString table = CheckedBookingTable(tableName);
  // The query is closed first so its statement can be replaced even if an earlier tag left it
  // open.
  query.close();
  query.setSqlText(QStringLiteral("SELECT BOOKNO, ECSOID, TITLE, LNAME, FNAME, MNAME, INSNUMBER, BOOKDATE, BOOKTIME, "
                                  "SIGNATURE, INMPICTURE, InmatePhonePinNumber ") +
                   QStringLiteral("FROM ") + table + QStringLiteral(" WHERE FACICODE = :FACICODE ") +
                   (allInmates ? QStringLiteral("AND NAMERELEAS = :NAMERELEAS") : QStringLiteral("AND BOOKNO = :BOOKNO")) +
                   QStringLiteral(" ORDER BY LNAME, FNAME"));
  // Each branch puts only one of BOOKNO or NAMERELEAS into the statement, so only that parameter
  // is assigned. For all inmates, NAMERELEAS = False keeps bookings not marked released.
  if (allInmates)
    query.paramByName(QStringLiteral("NAMERELEAS")).value = false;
  else
    query.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  // The facility code is trimmed, so a padded code such as "F1  " still matches "F1".
  query.paramByName(QStringLiteral("FACICODE")).value = facilityCode.trimmed();
}

bool IsICENumberShownOnIDCards() { return setting(QStringLiteral("ShowICENumberOnIDCards")); }
bool IsPhonePinShownOnIDCards() { return setting(QStringLiteral("ShowPhonePinOnIDCards")); }

// The ICE setting wins when both settings are on; the person number (ECSOID) is the fallback when
// neither is on.
TInmateIdField ChooseInmateIdField(const QString &iceSetting, const QString &phonePinSetting) {
  if (setting(iceSetting)) return {QStringLiteral("ICE No:"), QStringLiteral("INSNUMBER")};
  if (setting(phonePinSetting)) return {QStringLiteral("Phone PIN:"), QStringLiteral("InmatePhonePinNumber")};
  return {QStringLiteral("MNI No:"), QStringLiteral("ECSOID")};
}

QString SetupInmateTagIDField(hv::report::Label *caption, hv::report::DbText *value, const TInmateIdField &choice) {
  if (!caption || !value) return {};
  caption->setCaption(choice.Caption);
  // Example: a caption width of 10 makes the caption box 10.2 wide. The value then starts at left
  // + 10 + 1 = left + 11.
  const double width = caption->textWidth(choice.Caption);
  QRectF c = caption->geometry();
  c.setWidth(width + 0.2);
  caption->setGeometry(c);
  value->setField(choice.FieldName);
  QRectF v = value->geometry();
  const double right = v.right();
  v.setLeft(c.left() + width + width / 10.0);
  // The value keeps its old right edge unless that would leave it narrower than 5, in which case
  // it is widened to left + 5.
  v.setRight(qMax(right, v.left() + 5.0));
  value->setGeometry(v);
  return choice.FieldName;
}

QString InmateNameOf(const QString &last, const QString &first, const QString &middle, const QString &title) {
  return FormatPersonName(first, middle, last, title);
}

QString InmateNameOf(const hv::report::Pipeline &booking) {
  return InmateNameOf(booking.displayText(QStringLiteral("LNAME")), booking.displayText(QStringLiteral("FNAME")),
                      booking.displayText(QStringLiteral("MNAME")), booking.displayText(QStringLiteral("TITLE")));
}

// Example: a stored 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. Any bits above the low
// three bytes are masked off first.
QColor ColorFromStoredValue(qint64 storedValue) {
  const quint32 v = quint32(storedValue) & 0x00FFFFFFu;
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
