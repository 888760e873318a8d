#include "platform/report/exportdevices.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

#include "platform/report/reporterror.h"

namespace hv::report {

namespace {
int twips(double mm) { return int(std::lround(mm / 25.4 * 1440)); }

// Text in RTF: control characters escaped, everything outside ASCII as
// Unicode escapes with a question mark for readers without Unicode.
QByteArray rtfText(const QString &s) {
  QByteArray out;
  for (const QChar c : s) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
  }
  return out;
}

QByteArray pngBytes(const QImage &img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

void writeFile(const QString &fileName, const QByteArray &bytes) {
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw ReportError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, f.errorString()));
}

// Texts and pictures of a page in reading order.
std::vector<const Primitive *> readingOrder(const Page &page) {
  std::vector<const Primitive *> items;
  for (const Primitive &p : page.items) {
    if ((p.kind == Primitive::Kind::Text && !p.text.trimmed().isEmpty()) || p.kind == Primitive::Kind::Image ||
        p.kind == Primitive::Kind::CheckBox)
      items.push_back(&p);
  }
  std::stable_sort(items.begin(), items.end(), [](const Primitive *a, const Primitive *b) {
    if (std::abs(a->rect.top() - b->rect.top()) > 1.0) return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  return items;
}
}  // namespace

// ---------------------------------------------------------------- RTF

QByteArray RtfDevice::toRtf(const Document &doc) {
  const QSizeF paper = doc.pageSize();
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
  out += "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}{\\f2\\fmodern Courier New;}}";
  out += "{\\info{\\title " + rtfText(doc.title) + "}}";
  out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()));
  out += "\\margl0\\margr0\\margt0\\margb0\n";
  for (int i = 0; i < doc.pageCount(); ++i) {
    if (i > 0) out += "\\page\n";
    for (const Primitive *p : readingOrder(doc.pages[size_t(i)])) {
      // A frame at the item's place on the page.
      QByteArray frame = "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(p->rect.left())) + "\\posy" +
                         QByteArray::number(twips(p->rect.top())) + "\\absw" +
                         QByteArray::number(qMax(1, twips(p->rect.width())));
      if (p->kind == Primitive::Kind::Image) {
        const QByteArray png = pngBytes(p->image);
        frame += "{\\pict\\pngblip\\picw" + QByteArray::number(p->image.width()) + "\\pich" +
                 QByteArray::number(p->image.height()) + "\\picwgoal" + QByteArray::number(twips(p->rect.width())) +
                 "\\pichgoal" + QByteArray::number(twips(p->rect.height())) + "\n" + png.toHex() + "}";
      } else {
        const QString family = p->font.family().toLower();
        const int f = family.contains(QLatin1String("courier")) || family.contains(QLatin1String("mono")) ? 2
                      : family.contains(QLatin1String("times")) || family.contains(QLatin1String("serif")) ? 1
                                                                                                           : 0;
        frame += "\\f" + QByteArray::number(f) + "\\fs" + QByteArray::number(qMax(2, qRound(p->font.pointSizeF() * 2)));
        if (p->align & Qt::AlignHCenter) frame += "\\qc";
        else if (p->align & Qt::AlignRight) frame += "\\qr";
        if (p->font.bold()) frame += "\\b";
        if (p->font.italic()) frame += "\\i";
        if (p->font.underline()) frame += "\\ul";
        frame += ' ';
        frame += p->kind == Primitive::Kind::CheckBox ? QByteArray(p->checked ? "[X]" : "[ ]") : rtfText(p->text);
      }
      frame += "\\par}\n";
      out += frame;
    }
  }
  out += "}\n";
  return out;
}

void RtfDevice::output(const Document &doc) { writeFile(fileName_, toRtf(doc)); }

// ---------------------------------------------------------------- spreadsheet

namespace {
constexpr double kColumnMm = 10.0;  // width of a column of the sheet
constexpr double kRowMm = 5.0;      // default row height
}  // namespace

void XlsxDevice::output(const Document &doc) {
  const QByteArray path = QFile::encodeName(fileName_);
  lxw_workbook *book = workbook_new(path.constData());
  if (!book) throw ReportError(QStringLiteral("Cannot write the file %1.").arg(fileName_));
  lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
  const int columns = qMax(1, int(std::ceil(doc.pageSize().width() / kColumnMm)));
  worksheet_set_column(sheet, 0, lxw_col_t(columns - 1), 10.0 * kColumnMm / 2.54 / 0.75, nullptr);
  lxw_format *bold = workbook_add_format(book);
  format_set_bold(bold);
  std::vector<QByteArray> keep;  // picture bytes live until the book is closed
  int row = 0;
  for (int i = 0; i < doc.pageCount(); ++i) {
    double lastTop = -1000;
    for (const Primitive *p : readingOrder(doc.pages[size_t(i)])) {
      if (p->rect.top() - lastTop > 1.0) {
        if (lastTop > -1000) ++row;
        lastTop = p->rect.top();
      }
      const int col = qBound(0, int(p->rect.left() / kColumnMm), columns - 1);
      if (p->kind == Primitive::Kind::Image) {
        keep.push_back(pngBytes(p->image));
        lxw_image_options opt{};
        opt.x_scale = p->image.width() > 0 ? (p->rect.width() / 25.4 * 96) / p->image.width() : 1;
        opt.y_scale = p->image.height() > 0 ? (p->rect.height() / 25.4 * 96) / p->image.height() : 1;
        opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        worksheet_insert_image_buffer_opt(sheet, lxw_row_t(row), lxw_col_t(col),
                                          reinterpret_cast<const unsigned char *>(keep.back().constData()),
                                          size_t(keep.back().size()), &opt);
        // Room for the picture below its row.
        row += qMax(0, int(std::ceil(p->rect.height() / kRowMm)) - 1);
        lastTop = p->rect.bottom();
        continue;
      }
      const QByteArray text = (p->kind == Primitive::Kind::CheckBox ? QString::fromLatin1(p->checked ? "[X]" : "[ ]")
                                                                     : p->text.trimmed())
                                  .toUtf8();
      worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), text.constData(), p->font.bold() ? bold : nullptr);
    }
    row += 2;  // a blank row between pages
  }
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR)
    throw ReportError(QStringLiteral("Cannot write the file %1: %2").arg(fileName_, QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace hv::report
