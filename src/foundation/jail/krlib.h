#pragma once
// Small shared routines of the jail modules: status-bar texts, help
// contents, replacing the WHERE part of a statement or query, reopening a
// query, reading the jail ini files, colouring check boxes by a status, a
// choice's description, the officer log's running count and character
// tests.
#include <QColor>
#include <QList>
#include <QString>

#include "platform/db/params.h"

class QAbstractButton;
namespace hv::db {
class Connection;
}
class QStatusBar;
class TNvMSQuery;
namespace hv::db {
class DataSet;
}

// Panels 0-3: "User Name: [name]", "User Access Level: [level]",
// "Agency: [agency]", "Version: [version]" (each value trimmed).
void SetStatusBarInfo(QStatusBar *bar, const QString &userName, const QString &accessLevel, const QString &agency,
                      const QString &version);

// Opens the contents of the help file `fileName` in `folder` (with or
// without its trailing separator); nothing when the folder is empty. A
// file that is not there is reported to the officer.
void ShowHelpContents(const QString &folder, const QString &fileName);

// Replaces the WHERE part of the outermost statement with
// " WHERE " + condition (a condition that starts with WHERE is taken as
// it is; an empty one removes the WHERE part). The WHERE part runs to the
// statement's GROUP BY, HAVING, UNION, ORDER BY or ";"; without WHERE the
// condition goes before the first of them or at the end. Keywords inside
// string literals, comments, sub-queries or other words do not count.
QString AddWhereToSQL(const QString &sql, const QString &condition);

// The query's statement with its WHERE part replaced (AddWhereToSQL),
// then the query opened again (ReopenQuery). The condition's values are
// bound: it names them as `:name` parameters and `params` gives them.
// Errors pass to the caller.
void AddWhereToQuery(TNvMSQuery *query, const QString &condition, const hv::db::ParamValues &params = {});

// Closes the query, sets `newSql` when one is given (not empty) and opens
// the query again, under the hourglass; the previous cursor comes back
// also when opening fails, and the error passes to the caller. The
// current row is not kept.
void ReopenQuery(hv::db::DataSet *query, const QString &newSql = QString());

// The long description of a configuration choice (CFGCHOICES) read
// through `query`, whose statement it replaces: empty for an empty id
// (the query is not touched) or a choice that does not exist. A failure
// is shown in an error box and gives an empty text.
QString GetPropertyType(TNvMSQuery *query, const QString &choiceId);

// The running count of the newest officer-log entry (KRLOG, by
// EntryDateTime) of a facility and dorm, read on a connection of its own
// to the jail database: 0 when there is none or it has no count. A
// failure (no configuration, no database) is shown in an error box and
// gives 0.
int GetLastJailLogRunningCountForSpecificFacilityDorm(const QString &facilityCode, const QString &dormCode);
// The same, read on `connection` (the jail connection of a transaction
// the caller holds open); errors go to the caller.
int GetLastJailLogRunningCountForSpecificFacilityDorm(const QString &facilityCode, const QString &dormCode,
                                                       hv::db::Connection *connection);

// Colours each box: with status "NORMAL" a checked box gets
// `checkedColor` and an unchecked one `uncheckedColor`; with any other
// status the other way round.
void SetControlsColorByStatus(const QList<QAbstractButton *> &boxes, const QColor &checkedColor,
                              const QColor &uncheckedColor, const QString &status);

// A key of an ini file folder + fileName; the default when the file or
// the key is missing (a Boolean reads as an integer, 0 false; a malformed
// integer gives the default). A file that cannot be read is reported in
// an error box and gives the default.
QString ReadJailIniFileStr(const QString &folder, const QString &fileName, const QString &section,
                           const QString &key, const QString &defaultValue);
bool ReadJailIniFileBol(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                        bool defaultValue);
int ReadJailIniFileInt(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                       int defaultValue);

// The character at a 1-based position (a null character outside the text).
QChar CharAt(const QString &text, int position);
// True when every character is 0-9 (also for an empty text).
bool IsAllDigits(const QString &text);
QString BoolToYesNo(bool value);  // "YES" / "NO"
