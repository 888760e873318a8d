#include "foundation/jail/krlib.h"

#include "foundation/config/inifile.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/apphelp.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statuspanels.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QStatusBar>

#include <stdexcept>

namespace {

// Status-bar texts; "$" stands for the value.
const char *const kStatusTexts[] = {"User Name: [$]", "User Access Level: [$]", "Agency: [$]", "Version: [$]"};

// The ini reading shared by the three readers: the default when the file
// is missing; an unreadable file reported with `place`.
template <class T, class Read>
T readJailIni(const QString &folder, const QString &fileName, const T &def, const char *place, Read read) {
  T result = def;
  try {
    const QString path = folder + fileName;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) return result;
    hv::config::IniFile ini;
    QString error;
    if (!ini.load(path, &error)) throw std::runtime_error(error.toStdString());
    result = read(ini);
  } catch (...) {
    hv::ui::errorBox(hv::ui::exceptionText(std::current_exception()) + QString::fromLatin1(place));
    result = def;
  }
  return result;
}

// Values in quotes are read without them, as the workstations' own ini
// reading does.
QString unquoted(const QString &v) {
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) return v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

void SetStatusBarInfo(QStatusBar *bar, const QString &userName, const QString &accessLevel, const QString &agency,
                      const QString &version) {
  const QString values[] = {userName.trimmed(), accessLevel.trimmed(), agency.trimmed(), version.trimmed()};
  for (int i = 0; i < 4; ++i) {
    QString text = QString::fromLatin1(kStatusTexts[i]);
    text.replace(u'$', values[i]);
    hv::ui::setStatusPanelText(bar, i, text);
  }
}

void ShowHelpContents(const QString &folder, const QString &fileName) {
  if (folder.isEmpty()) return;
  // The configured help folder may come without its trailing separator.
  const bool delimited = folder.endsWith(u'/') || folder.endsWith(u'\\');
  const QString file = delimited ? folder + fileName : folder + u'/' + fileName;
  hv::ui::setApplicationHelpFile(file);
  // A file the help handler leaves to the desktop (a Windows help file)
  // and that is not there is reported as the handler reports its own.
  if (!hv::ui::helpCommand(hv::ui::HelpContents, 0) && !QFileInfo(file).isFile())
    hv::ui::errorBox(QStringLiteral("Help file '") + QFileInfo(file).absoluteFilePath().replace(u'\'', QStringLiteral("''")) +
                     QStringLiteral("' not found."));
}

QString AddWhereToSQL(const QString &sql, const QString &condition) {
  using hv::db::TokenKind;
  const auto tokens = hv::db::tokenize(sql);
  auto nextWord = [&](int i) {
    for (int j = i + 1; j < tokens.size(); ++j)
      if (!tokens[j].isTrivia()) return j;
    return -1;
  };
  // Offsets in the outermost statement: its WHERE, and where its WHERE
  // part ends (the first GROUP BY, HAVING, UNION, ORDER BY or ";").
  int where = -1, limit = -1, depth = 0;
  for (int i = 0; i < tokens.size() && limit < 0; ++i) {
    const auto &t = tokens[i];
    if (t.isSymbol("(")) ++depth;
    else if (t.isSymbol(")")) --depth;
    if (depth != 0) continue;
    if (t.isSymbol(";")) limit = t.pos;
    if (t.kind != TokenKind::Word) continue;
    const int n = nextWord(i);
    const bool by = n >= 0 && tokens[n].isWord("BY");
    if (t.isWord("WHERE") && where < 0) where = t.pos;
    else if (((t.isWord("GROUP") || t.isWord("ORDER")) && by) || t.isWord("HAVING") || t.isWord("UNION"))
      limit = t.pos;
  }
  const int stop = limit < 0 ? int(sql.size()) : limit;
  const int start = where >= 0 && where < stop ? where : stop;

  QString cond = condition;
  if (!cond.isEmpty()) {
    const auto ct = hv::db::tokenize(cond);
    bool hasWhere = false;
    for (const auto &t : ct) {
      if (t.isTrivia()) continue;
      hasWhere = t.isWord("WHERE");
      break;
    }
    if (!hasWhere) cond = QStringLiteral(" WHERE ") + cond;
  }
  return sql.left(start) + cond + u' ' + sql.mid(stop);
}

void AddWhereToQuery(TNvMSQuery *query, const QString &condition, const hv::db::ParamValues &params) {
  query->setSqlText(AddWhereToSQL(query->sqlText(), condition));
  for (const auto &[name, value] : params) query->paramByName(name).value = value;
  ReopenQuery(query);
}

void ReopenQuery(hv::db::DataSet *query, const QString &newSql) {
  const hv::ui::BusyCursor busy;
  query->close();
  if (!newSql.isEmpty()) query->setSqlText(newSql);
  query->open();
}

QString GetPropertyType(TNvMSQuery *query, const QString &choiceId) {
  if (choiceId.isEmpty()) return {};
  try {
    query->close();
    query->setSqlText(QStringLiteral("SELECT LongDescr FROM CFGCHOICES (READUNCOMMITTED) WHERE CHOICEID = :CHOICEID"));
    query->paramByName(QStringLiteral("CHOICEID")).value = choiceId;
    query->open();
    const QString text = query->isEmpty() ? QString() : query->fields().at(0)->asString();
    query->close();
    return text;
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    try {
      query->close();
    } catch (...) {
    }
    hv::ui::errorBox(text + QStringLiteral(" On utKR_Lib - Funtion: GetPropertyType"));
    return {};
  }
}

int GetLastJailLogRunningCountForSpecificFacilityDorm(const QString &facilityCode, const QString &dormCode) {
  // Connection, configuration and query live for this call only.
  std::unique_ptr<TNvConfigInfo> config;
  std::unique_ptr<TNvSQLDatabase> database;
  std::unique_ptr<TNvMSQuery> query;
  int count = 0;
  try {
    config = std::make_unique<TNvConfigInfo>();
    database = std::make_unique<TNvSQLDatabase>();
    database->SetNvConfigInfo(config.get());
    database->SetProgramName(QStringLiteral("JAIL"));
    count = GetLastJailLogRunningCountForSpecificFacilityDorm(facilityCode, dormCode, database.get());
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    query.reset();
    database.reset();
    config.reset();
    hv::ui::errorBox(text + QStringLiteral(" On utKR_Lib - Funtion: GetLastJailLogRunningCountForSpecificFacilityDorm"));
    return 0;
  }
  return count;
}

int GetLastJailLogRunningCountForSpecificFacilityDorm(const QString &facilityCode, const QString &dormCode,
                                                       hv::db::Connection *connection) {
  TNvMSQuery query;
  query.setConnection(connection);
  query.setSqlText(QStringLiteral("SELECT top 1 runningcount FROM KRLOG  (READUNCOMMITTED)  where FACICODE = :FACICODE "
                                  "AND DOORMSCODE = :DORMCODE  order by EntryDateTime desc "));
  query.paramByName(QStringLiteral("FACICODE")).value = facilityCode;
  query.paramByName(QStringLiteral("DORMCODE")).value = dormCode;
  query.open();
  const int count = query.isEmpty() ? 0 : query.fields().at(0)->asInteger();
  query.close();
  return count;
}

void SetControlsColorByStatus(const QList<QAbstractButton *> &boxes, const QColor &checkedColor,
                              const QColor &uncheckedColor, const QString &status) {
  const bool normal = status == QLatin1String("NORMAL");
  for (QAbstractButton *b : boxes) {
    if (!b) continue;
    const QColor c = b->isChecked() == normal ? checkedColor : uncheckedColor;
    QPalette p = b->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
    b->setAutoFillBackground(true);
  }
}

QString ReadJailIniFileStr(const QString &folder, const QString &fileName, const QString &section,
                           const QString &key, const QString &defaultValue) {
  return readJailIni<QString>(folder, fileName, defaultValue, " On: TfrmKRInmRecView.ReadJailIniFileStr()",
                              [&](const hv::config::IniFile &ini) {
                                if (!ini.valueExists(section, key)) return defaultValue;
                                return unquoted(ini.readString(section, key));
                              });
}

bool ReadJailIniFileBol(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                        bool defaultValue) {
  return readJailIni<bool>(folder, fileName, defaultValue, " On: TfrmKRInmRecView.ReadJailIniFileBol()",
                           [&](const hv::config::IniFile &ini) { return ini.readBool(section, key, defaultValue); });
}

int ReadJailIniFileInt(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                       int defaultValue) {
  return readJailIni<int>(folder, fileName, defaultValue, " On: TfrmKRInmRecView.ReadJailIniFileInt()",
                          [&](const hv::config::IniFile &ini) { return ini.readInteger(section, key, defaultValue); });
}

QChar CharAt(const QString &text, int position) {
  return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

bool IsAllDigits(const QString &text) {
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString BoolToYesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }
