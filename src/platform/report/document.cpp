#include "platform/report/document.h"

#include <algorithm>

namespace hv::report {

QString Document::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  struct Piece {
    QRectF rect;
    QString text;
  };
  std::vector<Piece> pieces;
  for (const Primitive &p : pages[size_t(index)].items) {
    if (p.kind == Primitive::Kind::Text && !p.text.trimmed().isEmpty()) pieces.push_back({p.rect, p.text.trimmed()});
    else if (p.kind == Primitive::Kind::CheckBox)
      pieces.push_back({p.rect, p.checked ? QStringLiteral("[X]") : QStringLiteral("[ ]")});
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) {
    if (a.rect.top() != b.rect.top()) return a.rect.top() < b.rect.top();
    return a.rect.left() < b.rect.left();
  });
  // Pieces whose middle lies within the first piece of a line share it.
  QStringList lines;
  size_t i = 0;
  while (i < pieces.size()) {
    const QRectF head = pieces[i].rect;
    std::vector<Piece> line;
    while (i < pieces.size() && (line.empty() || pieces[i].rect.center().y() < head.bottom())) line.push_back(pieces[i++]);
    std::stable_sort(line.begin(), line.end(), [](const Piece &a, const Piece &b) { return a.rect.left() < b.rect.left(); });
    QStringList parts;
    for (const Piece &p : line) parts << p.text;
    lines << parts.join(u' ');
  }
  return lines.join(u'\n');
}

QString Document::text() const {
  QStringList all;
  for (int i = 0; i < pageCount(); ++i) all << pageText(i);
  return all.join(QStringLiteral("\n\f\n"));
}

}  // namespace hv::report

namespace hv::report {

QFont unitFont(const QFont &font) {
  QFont f(font);
  const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
  f.setPixelSize(qMax(1, qRound(pt * 25.4 / 72.0 * kUnitsPerMm)));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace hv::report
