#include "platform/sys/spellengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

namespace hv::sys {

namespace {

constexpr int kMaxSuggestions = 10;

QString normalised(const QString &word) {
  QString w = word;
  w.replace(QChar(0x2019), QLatin1Char('\''));
  return w;
}

QStringList readLines(const QString &path) {
  // A list that was not found has no name: there is nothing to read.
  if (path.isEmpty()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList out;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

bool appendLine(const QString &path, const QString &line) {
  if (path.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::Append | QIODevice::Text)) return false;
  return f.write(line.toUtf8() + '\n') > 0;
}

}  // namespace

struct SpellEngine::Private {
  std::unique_ptr<Hunspell> hunspell;
  bool utf8 = true;
  QString encoding;
  QString customFile, learningFile;
  QSet<QString> custom;   // lower case
  QSet<QString> ignored;  // lower case
  QHash<QString, QStringList> learned;  // lower-case wrong word -> chosen, most recent first
  QHash<QString, QString> autoCorrect;
  SpellOptions options;

  std::string encode(const QString &s) const {
    if (utf8) return s.toStdString();
    QStringEncoder enc(encoding.toLatin1().constData());
    const QByteArray b = enc.isValid() ? QByteArray(enc(s)) : s.toLatin1();
    return b.toStdString();
  }
  QString decode(const std::string &s) const {
    if (utf8) return QString::fromStdString(s);
    QStringDecoder dec(encoding.toLatin1().constData());
    return dec.isValid() ? QString(dec(QByteArray::fromStdString(s))) : QString::fromLatin1(s.c_str());
  }
  void learn(const QString &wrong, const QString &right) {
    QStringList &list = learned[wrong.toLower()];
    list.removeAll(right);
    list.prepend(right);
  }
};

SpellEngine::SpellEngine(const QString &affixFile, const QString &wordFile) : d(std::make_unique<Private>()) {
  if (!QFileInfo::exists(affixFile) || !QFileInfo::exists(wordFile)) return;
  d->hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixFile).constData(), QFile::encodeName(wordFile).constData());
  d->encoding = QString::fromStdString(d->hunspell->get_dict_encoding());
  d->utf8 = d->encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 || d->encoding.isEmpty();
}

SpellEngine::~SpellEngine() = default;

bool SpellEngine::isValid() const { return d->hunspell != nullptr; }

void SpellEngine::setUserDictionaries(const QString &customDictionary, const QString &learningDictionary) {
  d->customFile = customDictionary;
  d->learningFile = learningDictionary;
  d->custom.clear();
  d->learned.clear();
  for (const QString &w : readLines(customDictionary)) {
    d->custom.insert(normalised(w).toLower());
    if (d->hunspell) d->hunspell->add(d->encode(normalised(w)));
  }
  for (const QString &line : readLines(learningDictionary)) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab > 0) d->learn(line.left(tab), line.mid(tab + 1).trimmed());
  }
}

QString SpellEngine::customDictionary() const { return d->customFile; }
QString SpellEngine::learningDictionary() const { return d->learningFile; }
void SpellEngine::setOptions(const SpellOptions &o) { d->options = o; }
SpellOptions SpellEngine::options() const { return d->options; }

void SpellEngine::loadAutoCorrections(const QString &file) {
  d->autoCorrect.clear();
  for (const QString &line : readLines(file)) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) d->autoCorrect.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
}

bool SpellEngine::isCorrect(const QString &word) const {
  const QString w = normalised(word);
  if (w.isEmpty() || !d->hunspell) return true;
  const QString lower = w.toLower();
  if (d->custom.contains(lower) || d->ignored.contains(lower)) return true;
  return d->hunspell->spell(d->encode(w));
}

QStringList SpellEngine::suggestions(const QString &word) const {
  const QString w = normalised(word);
  QStringList out = d->learned.value(w.toLower());
  if (d->hunspell) {
    for (const std::string &s : d->hunspell->suggest(d->encode(w))) {
      const QString q = d->decode(s);
      if (!out.contains(q)) out << q;
    }
  }
  return out.mid(0, kMaxSuggestions);
}

QString SpellEngine::autoCorrection(const QString &word) const { return d->autoCorrect.value(word); }

void SpellEngine::ignoreAll(const QString &word) { d->ignored.insert(normalised(word).toLower()); }

bool SpellEngine::addWord(const QString &word) {
  const QString w = normalised(word).trimmed();
  if (w.isEmpty()) return true;
  if (d->custom.contains(w.toLower())) return true;
  d->custom.insert(w.toLower());
  if (d->hunspell) d->hunspell->add(d->encode(w));
  return appendLine(d->customFile, w);
}

bool SpellEngine::learnCorrection(const QString &wrong, const QString &right) {
  const QString from = normalised(wrong).trimmed(), to = right.trimmed();
  if (from.isEmpty() || to.isEmpty() || from == to || from.contains(QLatin1Char('\t')) || to.contains(QLatin1Char('\t')))
    return true;
  if (d->learned.value(from.toLower()).value(0) == to) return true;
  d->learn(from, to);
  return appendLine(d->learningFile, from + QLatin1Char('\t') + to);
}

QList<SpellEngine::Word> SpellEngine::checkedWords(const QString &text) const {
  static const QRegularExpression wordRe(QStringLiteral("[\\p{L}\\p{M}\\p{N}_]+(?:['\\x{2019}][\\p{L}\\p{M}\\p{N}_]+)*"));
  static const QRegularExpression addressRe(QStringLiteral("\\S*(?:://|www\\.|@)\\S*"));
  static const QRegularExpression digit(QStringLiteral("[\\p{N}_]"));
  QList<QPair<int, int>> addresses;
  if (d->options.ignoreInternetAddresses) {
    for (auto it = addressRe.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      addresses.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
  }
  QList<Word> out;
  for (auto it = wordRe.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const QString w = m.captured();
    const int start = int(m.capturedStart());
    if (d->options.ignoreWordsWithNumbers && w.contains(digit)) continue;
    if (w.contains(digit) && w.contains(QRegularExpression(QStringLiteral("^[\\p{N}_]+$")))) continue;
    if (d->options.ignoreUpperCase && w.size() > 1 && w == w.toUpper() && w != w.toLower()) continue;
    const bool inAddress = std::any_of(addresses.begin(), addresses.end(),
                                       [start](const QPair<int, int> &a) { return start >= a.first && start < a.second; });
    if (inAddress) continue;
    out.append({start, int(w.size())});
  }
  return out;
}

QList<SpellEngine::Word> SpellEngine::misspelledWords(const QString &text) const {
  QList<Word> out;
  if (!d->hunspell) return out;
  for (const Word &w : checkedWords(text))
    if (!isCorrect(text.mid(w.start, w.length))) out.append(w);
  return out;
}

QString safeFileName(const QString &name) {
  const QString lower = name.trimmed().toLower();
  QString out;
  out.reserve(lower.size());
  for (const QChar c : lower) {
    const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
    out += keep ? c : QLatin1Char('_');
  }
  while (out.startsWith(QLatin1Char('.'))) out[0] = QLatin1Char('_');
  out = out.left(64);
  if (out != lower || out.isEmpty()) {
    if (out.isEmpty()) out = QStringLiteral("_");
    const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    out += QLatin1Char('-') + QString::fromLatin1(h.left(8));
  }
  return out;
}

}  // namespace hv::sys
