#pragma once
// Search controls without widgets, for the filter tests.
#include <QDateTime>
#include <QString>

#include "movement/filters/filter.h"
#include "movement/filters/filtercontrols.h"

namespace hv::test {

struct FakeCheckBox : hv::movement::FilterCheckBox {
  bool checked = false;
  int clicks = 0;  // handler runs
  bool isChecked() const override { return checked; }
  void setChecked(bool c) override {
    checked = c;
    ++clicks;
  }
  void setCheckedSilently(bool c) override { checked = c; }
};

struct FakeEdit : hv::movement::FilterEdit {
  QString shown, value;
  bool isLookup = false, enabled = true;
  QString text() const override { return shown; }
  void setText(const QString &t) override { shown = t; }
  QString lookupValue() const override { return isLookup ? value : shown; }
  void setLookupValue(const QString &v) override { isLookup ? void(value = v) : setText(v); }
  void setEnabled(bool e) override { enabled = e; }
};

struct FakePicker : hv::movement::FilterDateTimePicker {
  QDateTime shown;  // invalid: empty
  bool badText = false, enabled = true;
  bool isEmpty() const override { return !badText && !shown.isValid(); }
  QDateTime value() const override {
    if (badText) throw hv::movement::FilterError(QStringLiteral("'99:99' is not a valid time"));
    return shown;
  }
  void setValue(const QDateTime &v) override {
    shown = v;
    badText = false;
  }
  void clear() override {
    shown = QDateTime();
    badText = false;
  }
  void setEnabled(bool e) override { enabled = e; }
  void showTime(int h, int m, int s = 0) { shown = QDateTime(QDate(1900, 1, 1), QTime(h, m, s)); }
};

inline QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// The state text characters.
inline QString us() { return QString(QChar(hv::movement::kStateItemSeparator)); }
inline QString open2() { return QString(QChar(hv::movement::kStateLevelOpen)); }
inline QString close3() { return QString(QChar(hv::movement::kStateLevelClose)); }

// A state text written readably: "|" for character 31, "{" and "}" for
// characters 2 and 3.
inline QString stateText(QString s) {
  s.replace(u'|', us()).replace(u'{', open2()).replace(u'}', close3());
  return s;
}

}  // namespace hv::test
