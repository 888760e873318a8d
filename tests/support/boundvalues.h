#pragma once
// Whether values were bound: the statements sent (a capture's texts) that
// hold any of the values in their text, as they are or as a literal
// writes them (a quote doubled), without regard to case. None: every
// value went as a bound parameter.
#include <QString>
#include <QStringList>
#include <algorithm>

namespace hv::test {

inline QStringList StatementsHolding(const QStringList &sent, const QStringList &values) {
  QStringList forms;
  for (QString v : values) {
    forms << v;
    if (v.contains(u'\'')) forms << v.replace(u'\'', QStringLiteral("''"));
  }
  QStringList holding;
  for (const QString &sql : sent)
    if (std::any_of(forms.cbegin(), forms.cend(), [&](const QString &f) { return sql.contains(f, Qt::CaseInsensitive); }))
      holding << sql;
  return holding;
}

}  // namespace hv::test
