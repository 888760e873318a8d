#include "foundation/config/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace hv::config {

namespace {

enum class Kind { Other, Header, Key };

struct Parsed {
  Kind kind = Kind::Other;
  QString name;
  QString value;
};

Parsed parseLine(const QString &line) {
  Parsed p;
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) return p;
  if (t.startsWith(u'[')) {
    const qsizetype close = t.indexOf(u']');
    if (close > 0) {
      p.kind = Kind::Header;
      p.name = t.mid(1, close - 1).trimmed();
    }
    return p;
  }
  const qsizetype eq = t.indexOf(u'=');
  if (eq <= 0) return p;
  p.name = t.left(eq).trimmed();
  if (p.name.isEmpty()) return p;
  p.kind = Kind::Key;
  p.value = t.mid(eq + 1).trimmed();
  return p;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString oneLine(const QString &s) {
  QString r = s;
  r.replace(QLatin1String("\r\n"), QLatin1String(" "));
  r.replace(u'\r', u' ');
  r.replace(u'\n', u' ');
  return r;
}

bool isValidUtf8(const QByteArray &data) {
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString s = dec(data);
  return !dec.hasError();
}

}  // namespace

IniFile::IniFile(const QString &fileName) { load(fileName); }

bool IniFile::load(const QString &fileName, QString *error) {
  fileName_ = fileName;
  lines_.clear();
  encoding_ = Encoding::Utf8;
  byteOrderMark_ = false;
  lineEnd_ = QStringLiteral("\r\n");
  QFile f(fileName);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(fileName).absoluteFilePath(), f.errorString());
    return false;
  }
  const QByteArray data = f.readAll();
  QString text;
  if (data.startsWith("\xEF\xBB\xBF")) {
    byteOrderMark_ = true;
    text = QString::fromUtf8(data.mid(3));
  } else if (data.startsWith("\xFF\xFE")) {
    byteOrderMark_ = true;
    encoding_ = Encoding::Utf16LE;
    text = QStringDecoder(QStringDecoder::Utf16LE)(data.mid(2));
  } else if (data.startsWith("\xFE\xFF")) {
    byteOrderMark_ = true;
    encoding_ = Encoding::Utf16BE;
    text = QStringDecoder(QStringDecoder::Utf16BE)(data.mid(2));
  } else if (isValidUtf8(data)) {
    text = QString::fromUtf8(data);
  } else {
    // Written by a Windows program in its 8-bit code page.
    encoding_ = Encoding::Latin1;
    text = QString::fromLatin1(data);
  }
  if (!text.contains(QLatin1String("\r\n")) && text.contains(u'\n')) lineEnd_ = QStringLiteral("\n");
  setText(text);
  return true;
}

void IniFile::setText(const QString &text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  lines_ = t.split(u'\n');
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

QString IniFile::text() const {
  QString t = lines_.join(lineEnd_);
  if (!lines_.isEmpty()) t += lineEnd_;
  return t;
}

bool IniFile::save(QString *error) const {
  const QString t = text();
  QByteArray data;
  switch (encoding_) {
    case Encoding::Utf16LE:
      data = QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE)(t);
      break;
    case Encoding::Utf16BE:
      data = QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringEncoder::Utf16BE)(t);
      break;
    case Encoding::Latin1: {
      bool fits = true;
      for (QChar c : t)
        if (c.unicode() > 0xFF) fits = false;
      // Text the 8-bit file cannot hold is kept by writing UTF-8 with a mark.
      data = fits ? t.toLatin1() : QByteArray("\xEF\xBB\xBF") + t.toUtf8();
      break;
    }
    case Encoding::Utf8:
      data = (byteOrderMark_ ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + t.toUtf8();
      break;
  }
  QSaveFile f(fileName_);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
    if (error) *error = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName_, f.errorString());
    return false;
  }
  return true;
}

QList<int> IniFile::headerLines(const QString &section) const {
  QList<int> r;
  for (int i = 0; i < lines_.size(); ++i) {
    const Parsed p = parseLine(lines_[i]);
    if (p.kind == Kind::Header && sameName(p.name, section)) r << i;
  }
  return r;
}

int IniFile::blockEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && parseLine(lines_[i]).kind != Kind::Header) ++i;
  return i;
}

QList<IniFile::KeyLine> IniFile::findKey(const QString &section, const QString &key) const {
  QList<KeyLine> r;
  for (int h : headerLines(section)) {
    const int end = blockEnd(h);
    for (int i = h + 1; i < end; ++i) {
      const Parsed p = parseLine(lines_[i]);
      if (p.kind == Kind::Key && sameName(p.name, key)) r << KeyLine{i, p.value};
    }
  }
  return r;
}

QStringList IniFile::sections() const {
  QStringList r;
  for (const QString &l : lines_) {
    const Parsed p = parseLine(l);
    if (p.kind == Kind::Header && !r.contains(p.name, Qt::CaseInsensitive)) r << p.name;
  }
  return r;
}

QStringList IniFile::keys(const QString &section) const {
  QStringList r;
  for (int h : headerLines(section)) {
    const int end = blockEnd(h);
    for (int i = h + 1; i < end; ++i) {
      const Parsed p = parseLine(lines_[i]);
      if (p.kind == Kind::Key && !r.contains(p.name, Qt::CaseInsensitive)) r << p.name;
    }
  }
  return r;
}

bool IniFile::sectionExists(const QString &section) const { return !headerLines(section).isEmpty(); }

bool IniFile::valueExists(const QString &section, const QString &key) const {
  return !findKey(section, key).isEmpty();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
  const QList<KeyLine> found = findKey(section, key);
  return found.isEmpty() ? defaultValue : found.first().value;
}

bool IniFile::parseInteger(const QString &text, int *value) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negative = t.startsWith(u'-');
    t = t.mid(1);
  }
  int base = 10;
  if (t.startsWith(u'$')) {
    base = 16;
    t = t.mid(1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t = t.mid(2);
  }
  if (t.isEmpty() || t.startsWith(u'-') || t.startsWith(u'+')) return false;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, base);
  if (!ok) return false;
  const qlonglong s = negative ? -v : v;
  if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
  *value = static_cast<int>(s);
  return true;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
  int v = defaultValue;
  const QList<KeyLine> found = findKey(section, key);
  if (found.isEmpty() || !parseInteger(found.first().value, &v)) return defaultValue;
  return v;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  const QString sec = oneLine(section).trimmed();
  const QString k = oneLine(key).trimmed();
  const QString line = k + u'=' + oneLine(value);
  const QList<KeyLine> found = findKey(sec, k);
  if (!found.isEmpty()) {
    // Keep the spelling the file uses for the key.
    const QString &old = lines_[found.first().line];
    lines_[found.first().line] = old.left(old.indexOf(u'=')).trimmed() + u'=' + oneLine(value);
    return;
  }
  const QList<int> headers = headerLines(sec);
  if (headers.isEmpty()) {
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QString();
    lines_ << u'[' + sec + u']' << line;
    return;
  }
  // After the last non-blank line of the section's last block.
  const int h = headers.last();
  int at = blockEnd(h);
  while (at - 1 > h && lines_[at - 1].trimmed().isEmpty()) --at;
  lines_.insert(at, line);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key) {
  const QList<KeyLine> found = findKey(section, key);
  for (auto it = found.crbegin(); it != found.crend(); ++it) lines_.removeAt(it->line);
}

void IniFile::eraseSection(const QString &section) {
  const QList<int> headers = headerLines(section);
  for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
    const int end = blockEnd(*it);
    lines_.remove(*it, end - *it);
  }
}

}  // namespace hv::config
