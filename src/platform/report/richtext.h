#pragma once
// Rich text as stored in the suite's memo columns, read into paragraphs of
// styled runs for the report engine's rich-text item:
//  - RTF, as the Windows rich-edit controls of the suite's programs write
//    it: paragraphs (\par, \line), bold, italic and underline switches,
//    alignment (\ql \qc \qr \qj), \tab, \'hh characters of the document's
//    code page (Windows-1252 unless \ansicpg says otherwise; other code
//    pages are read as 1252), \uN with its \ucN replacement characters,
//    the escapes \\ \{ \} \~ \_ \-; font, colour and style tables, pictures
//    and other destinations are skipped;
//  - HTML (what Qt recognises as rich text), read through QTextDocument;
//  - anything else as plain text, a paragraph per line.
#include <QList>
#include <QString>

namespace hv::report {

struct RichRun {
  QString text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const RichRun &o) const = default;
};

struct RichParagraph {
  QList<RichRun> runs;
  Qt::Alignment alignment = Qt::AlignLeft;
  QString plainText() const;
};

enum class RichTextKind { Plain, Rtf, Html };

RichTextKind richTextKind(const QString &text);
QList<RichParagraph> readRtf(const QString &rtf);
QList<RichParagraph> readHtml(const QString &html);
QList<RichParagraph> readPlainText(const QString &text);
// By the kind of the text.
QList<RichParagraph> readRichText(const QString &text);
// The paragraphs' text, one line per paragraph.
QString richPlainText(const QList<RichParagraph> &paragraphs);

}  // namespace hv::report
