#include "foundation/jail/krlib.h"

#include "platform/db/sqltokens.h"
#include "platform/ui/apphelp.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statuspanels.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QStringDecoder>

#include <optional>
#include <stdexcept>

namespace {

// Status-bar texts; "$" stands for the value.
const char *const kStatusTexts[] = {"User Name: [$]", "User Access Level: [$]", "Agency: [$]", "Version: [$]"};

// Reads one key of an ini file as the suite's ini files are written:
// sections and keys without regard to case, the first occurrence counts,
// values trimmed and stripped of one pair of enclosing quotes, lines
// beginning with ';' are comments. Throws when the file cannot be read.
std::optional<QString> readIniValue(const QString &path, const QString &section, const QString &key) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()).toStdString());
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw std::runtime_error(
        QStringLiteral("Cannot read file \"%1\". %2").arg(path, f.errorString()).toStdString());
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  bool inSection = false;
  const auto lines = text.split(u'\n');
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      const int close = int(line.indexOf(u']'));
      const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection) continue;
    const int eq = int(line.indexOf(u'='));
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

// The ini reading shared by the three readers: the default when the file
// or key is missing; an unreadable file reported with `place`.
template <class T, class Convert>
T readJailIni(const QString &folder, const QString &fileName, const QString &section, const QString &key,
              const T &def, const char *place, Convert convert) {
  T result = def;
  try {
    const QString path = folder + fileName;
    if (!QFileInfo(path).isFile()) return result;
    if (const auto v = readIniValue(path, section, key)) result = convert(*v, def);
  } catch (...) {
    hv::ui::errorBox(hv::ui::exceptionText(std::current_exception()) + QString::fromLatin1(place));
    result = def;
  }
  return result;
}

int iniInteger(const QString &text, int def) {
  QString t = text.trimmed();
  bool ok = false;
  int v = 0;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) v = t.mid(2).toInt(&ok, 16);
  else if (t.startsWith(u'$') && t.size() > 1) v = t.mid(1).toInt(&ok, 16);
  else v = t.toInt(&ok, 10);
  return ok ? v : def;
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
  hv::ui::setApplicationHelpFile(folder + fileName);
  hv::ui::helpCommand(hv::ui::HelpContents, 0);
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
  return readJailIni<QString>(folder, fileName, section, key, defaultValue,
                              " On: TfrmKRInmRecView.ReadJailIniFileStr()",
                              [](const QString &v, const QString &) { return v; });
}

bool ReadJailIniFileBol(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                        bool defaultValue) {
  return readJailIni<bool>(folder, fileName, section, key, defaultValue,
                           " On: TfrmKRInmRecView.ReadJailIniFileBol()",
                           [](const QString &v, bool def) { return iniInteger(v, def ? 1 : 0) != 0; });
}

int ReadJailIniFileInt(const QString &folder, const QString &fileName, const QString &section, const QString &key,
                       int defaultValue) {
  return readJailIni<int>(folder, fileName, section, key, defaultValue,
                          " On: TfrmKRInmRecView.ReadJailIniFileInt()",
                          [](const QString &v, int def) { return iniInteger(v, def); });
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
