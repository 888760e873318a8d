#include "platform/report/richtext.h"

#include "platform/report/winansi.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

namespace hv::report {

namespace {

QChar cp1252(int byte) {
  if (byte >= 0x80 && byte < 0xA0) {
    const char16_t c = kWinAnsiHigh[byte - 0x80];
    return c ? QChar(c) : QChar(u'?');
  }
  return QChar(char16_t(byte & 0xFF));
}

// Where rich-edit controls and word processors put what is not text.
const QSet<QString> &skippedDestinations() {
  static const QSet<QString> names{
      QStringLiteral("fonttbl"),     QStringLiteral("colortbl"),   QStringLiteral("stylesheet"),
      QStringLiteral("info"),        QStringLiteral("pict"),       QStringLiteral("header"),
      QStringLiteral("headerl"),     QStringLiteral("headerr"),    QStringLiteral("headerf"),
      QStringLiteral("footer"),      QStringLiteral("footerl"),    QStringLiteral("footerr"),
      QStringLiteral("footerf"),     QStringLiteral("object"),     QStringLiteral("listtable"),
      QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
      QStringLiteral("xmlnstbl"),    QStringLiteral("themedata"),  QStringLiteral("colorschememapping"),
      QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("pntext"),
      QStringLiteral("pntxta"),      QStringLiteral("pntxtb"),     QStringLiteral("fldinst"),
      QStringLiteral("bkmkstart"),   QStringLiteral("bkmkend"),    QStringLiteral("shp"),
      QStringLiteral("nonshppict"),  QStringLiteral("footnote"),   QStringLiteral("filetbl"),
      QStringLiteral("revtbl"),      QStringLiteral("mmathPr"),    QStringLiteral("wgrffmtfilter")};
  return names;
}

// Control words that stand for one character.
const QHash<QString, QChar> &specialCharacters() {
  static const QHash<QString, QChar> chars{
      {QStringLiteral("emdash"), QChar(0x2014)},    {QStringLiteral("endash"), QChar(0x2013)},
      {QStringLiteral("bullet"), QChar(0x2022)},    {QStringLiteral("lquote"), QChar(0x2018)},
      {QStringLiteral("rquote"), QChar(0x2019)},    {QStringLiteral("ldblquote"), QChar(0x201C)},
      {QStringLiteral("rdblquote"), QChar(0x201D)}};
  return chars;
}

class Paragraphs {
 public:
  void append(const QString &text, bool bold, bool italic, bool underline) {
    if (text.isEmpty()) return;
    if (!open_) start();
    RichParagraph &p = list_.last();
    if (!p.runs.isEmpty()) {
      RichRun &last = p.runs.last();
      if (last.bold == bold && last.italic == italic && last.underline == underline) {
        last.text += text;
        return;
      }
    }
    p.runs << RichRun{text, bold, italic, underline};
  }
  void setAlignment(Qt::Alignment a) {
    alignment_ = a;
    if (open_) list_.last().alignment = a;
  }
  // Ends the paragraph (an empty one too: a blank line).
  void end() {
    if (!open_) start();
    open_ = false;
  }
  QList<RichParagraph> take() { return std::move(list_); }

 private:
  void start() {
    RichParagraph p;
    p.alignment = alignment_;
    list_ << p;
    open_ = true;
  }
  QList<RichParagraph> list_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool open_ = false;
};

}  // namespace

QString RichParagraph::plainText() const {
  QString t;
  for (const RichRun &r : runs) t += r.text;
  return t;
}

RichTextKind richTextKind(const QString &text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  if (QStringView(text).mid(i).startsWith(u"{\\rtf")) return RichTextKind::Rtf;
  if (Qt::mightBeRichText(text)) return RichTextKind::Html;
  return RichTextKind::Plain;
}

QList<RichParagraph> readRtf(const QString &rtf) {
  struct State {
    bool bold = false, italic = false, underline = false;
    int uc = 1;
    bool skip = false;
  };
  QList<State> stack;
  State st;
  Paragraphs out;
  int pendingSkip = 0;  // replacement characters still to skip after \uN
  bool ignorable = false;  // "\*" seen: the group is skipped if unknown
  bool groupStart = false;
  QString text;
  auto flush = [&] {
    out.append(text, st.bold, st.italic, st.underline);
    text.clear();
  };
  auto put = [&](QChar c) {
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!st.skip) text += c;
  };
  const int n = int(rtf.size());
  int i = 0;
  while (i < n) {
    const QChar c = rtf[i];
    if (c == u'{') {
      flush();
      stack << st;
      groupStart = true;
      ignorable = false;
      pendingSkip = 0;
      ++i;
      continue;
    }
    if (c == u'}') {
      flush();
      if (!stack.isEmpty()) st = stack.takeLast();
      groupStart = false;
      pendingSkip = 0;
      ++i;
      continue;
    }
    if (c == u'\r' || c == u'\n') {
      ++i;
      continue;
    }
    if (c != u'\\') {
      put(c);
      groupStart = false;
      ++i;
      continue;
    }
    // A control word or symbol.
    if (i + 1 >= n) break;
    const QChar s = rtf[i + 1];
    if (s.isLetter() && s.unicode() < 128) {
      int j = i + 1;
      while (j < n && rtf[j].unicode() < 128 && rtf[j].isLetter()) ++j;
      const QString word = rtf.mid(i + 1, j - i - 1);
      bool hasParam = false;
      int param = 0;
      int k = j;
      if (k < n && (rtf[k] == u'-' || rtf[k].isDigit())) {
        ++k;
        while (k < n && rtf[k].isDigit()) ++k;
        param = rtf.mid(j, k - j).toInt(&hasParam);
      }
      if (k < n && rtf[k] == u' ') ++k;  // the delimiter belongs to the word
      i = k;
      const bool atGroupStart = groupStart;
      groupStart = false;
      if (atGroupStart && (ignorable || skippedDestinations().contains(word))) {
        flush();
        st.skip = true;
        continue;
      }
      if (st.skip) continue;
      const bool on = !hasParam || param != 0;
      if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("row") ||
          word == QLatin1String("page") || word == QLatin1String("sect")) {
        flush();
        out.end();
      } else if (word == QLatin1String("b")) {
        flush();
        st.bold = on;
      } else if (word == QLatin1String("i")) {
        flush();
        st.italic = on;
      } else if (word == QLatin1String("ul") || word == QLatin1String("uld") || word == QLatin1String("uldb") ||
                 word == QLatin1String("ulw") || word == QLatin1String("uldash") || word == QLatin1String("ulth")) {
        flush();
        st.underline = on;
      } else if (word == QLatin1String("ulnone")) {
        flush();
        st.underline = false;
      } else if (word == QLatin1String("plain")) {
        flush();
        st.bold = st.italic = st.underline = false;
      } else if (word == QLatin1String("pard")) {
        flush();
        out.setAlignment(Qt::AlignLeft);
      } else if (word == QLatin1String("ql") || word == QLatin1String("qj")) {
        flush();
        out.setAlignment(Qt::AlignLeft);
      } else if (word == QLatin1String("qc")) {
        flush();
        out.setAlignment(Qt::AlignHCenter);
      } else if (word == QLatin1String("qr")) {
        flush();
        out.setAlignment(Qt::AlignRight);
      } else if (word == QLatin1String("tab") || word == QLatin1String("cell")) {
        put(u'\t');
      } else if (word == QLatin1String("uc") && hasParam) {
        st.uc = qMax(0, param);
      } else if (word == QLatin1String("u") && hasParam) {
        pendingSkip = 0;
        put(QChar(char16_t(param < 0 ? param + 65536 : param)));
        pendingSkip = st.uc;
      } else if (const auto special = specialCharacters().constFind(word); special != specialCharacters().cend()) {
        put(special.value());
      }
      continue;
    }
    // Control symbols.
    groupStart = false;
    i += 2;
    if (s == u'\'') {
      bool ok = false;
      const int byte = rtf.mid(i, 2).toInt(&ok, 16);
      if (ok) {
        i += 2;
        put(cp1252(byte));
      }
    } else if (s == u'\\' || s == u'{' || s == u'}') {
      put(s);
    } else if (s == u'~') {
      put(u' ');
    } else if (s == u'_') {
      put(u'-');
    } else if (s == u'*') {
      ignorable = true;
      groupStart = true;  // the destination's word follows
    } else if (s == u'\r' || s == u'\n') {
      if (!st.skip) {
        flush();
        out.end();
      }
    }
  }
  flush();
  QList<RichParagraph> list = out.take();
  // Rich-edit controls end their text with \par: no empty paragraph after it.
  while (!list.isEmpty() && list.last().runs.isEmpty()) list.removeLast();
  return list;
}

QList<RichParagraph> readHtml(const QString &html) {
  QTextDocument doc;
  doc.setHtml(html);
  QList<RichParagraph> list;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    Paragraphs out;
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    out.setAlignment(a & (Qt::AlignHCenter | Qt::AlignRight) ? a : Qt::AlignLeft);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      QString t = frag.text();
      t.remove(QChar::ObjectReplacementCharacter);
      t.replace(QChar::Nbsp, u' ');
      const QStringList lines = t.split(QChar::LineSeparator);
      for (int l = 0; l < lines.size(); ++l) {
        if (l > 0) out.end();
        out.append(lines[l], f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline());
      }
    }
    out.end();
    list << out.take();
  }
  while (!list.isEmpty() && list.last().runs.isEmpty()) list.removeLast();
  return list;
}

QList<RichParagraph> readPlainText(const QString &text) {
  QList<RichParagraph> list;
  QString t = text;
  t.remove(u'\r');
  if (t.isEmpty()) return list;
  for (const QString &line : t.split(u'\n')) {
    RichParagraph p;
    if (!line.isEmpty()) p.runs << RichRun{line};
    list << p;
  }
  return list;
}

QList<RichParagraph> readRichText(const QString &text) {
  switch (richTextKind(text)) {
    case RichTextKind::Rtf: return readRtf(text);
    case RichTextKind::Html: return readHtml(text);
    case RichTextKind::Plain: break;
  }
  return readPlainText(text);
}

QString richPlainText(const QList<RichParagraph> &paragraphs) {
  QStringList lines;
  for (const RichParagraph &p : paragraphs) lines << p.plainText();
  return lines.join(u'\n');
}

}  // namespace hv::report
