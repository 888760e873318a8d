#pragma once
// Small windows for entering a date, a date range, a date-and-time stamp
// or a date-and-time range, each with the routine that creates it, shows
// it modally and frees it.
#include "foundation/forms/themeforms.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

class QLabel;
class QPushButton;
namespace hv::ui {
class DateTimePicker;
}

// A date and a time.
class TfrmTimeStampEntry : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmTimeStampEntry(QWidget *parent = nullptr);

  void setAllowFutureTimes(bool allow) { FAllowFutureTimes = allow; }
  bool AllowFutureTimes() const { return FAllowFutureTimes; }
  // OK: a future value, when refused, gives "Entered Date/Time cannot be
  // in the future" and the window stays open.
  void bbOKClick();

  QLabel *lbInstructions = nullptr;
  hv::ui::DateTimePicker *DateTimeControl = nullptr;
  QPushButton *bbOK = nullptr;
  QPushButton *bbCancel = nullptr;

 private:
  bool FAllowFutureTimes = true;
};

// One date.
class TfrmDateEntry : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmDateEntry(QWidget *parent = nullptr);

  QLabel *lbInstructions = nullptr;
  hv::ui::DateTimePicker *DateControl = nullptr;
  QPushButton *bbOK = nullptr;
  QPushButton *bbCancel = nullptr;
};

// A starting and an ending date.
class TfrmDateRangeEntry : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmDateRangeEntry(QWidget *parent = nullptr);

  QLabel *lbInstructions = nullptr;
  hv::ui::DateTimePicker *StartingDateControl = nullptr;
  hv::ui::DateTimePicker *EndingDateControl = nullptr;
  QPushButton *bbOK = nullptr;
  QPushButton *bbCancel = nullptr;
};

// A range of dates with times, created and shown by its caller, who reads
// the results after OK. The caller may hide the time row (date-only
// layout).
class TfrmDateTimeEntry : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmDateTimeEntry(QWidget *parent = nullptr);

  void setTimeRowVisible(bool visible);
  bool TimeRowVisible() const { return timeRowVisible_; }
  // OK: both dates are needed ("Range of days must be entered."), and
  // with the time row shown at least one time ("Range of times must be
  // entered."); then the results are filled and the window closes.
  void btnOKClick();

  // Results: dates as "MM/dd/yyyy", times as the time pickers show them.
  QString xsDateStart, xsDateEnd, xsTimeStart, xsTimeEnd;

  hv::ui::DateTimePicker *edtFromDate = nullptr;
  hv::ui::DateTimePicker *edtFromTime = nullptr;
  hv::ui::DateTimePicker *edtToDate = nullptr;
  hv::ui::DateTimePicker *edtToTime = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  QList<QWidget *> timeRow_;
  bool timeRowVisible_ = true;
};

extern QPointer<TfrmTimeStampEntry> frmTimeStampEntry;

// The modal result (1 for OK); `dateTime` gets the picker's value in any
// case (invalid when empty). The short forms start empty and allow future
// times; an invalid `initial` leaves the picker empty.
int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime);
int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime,
                      const QDateTime &initial);
int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime,
                      const QDateTime &initial, bool allowFutureTimes);

// The chosen date; an invalid date when cancelled. The picker starts with
// `date` (today when it is invalid).
QDate GetDateEntry(const QString &caption, const QString &instructions, const QDate &date);

// The modal result; both dates are written back in any case. The pickers
// start with the given dates (today for an invalid one).
int GetDateRangeEntry(const QString &caption, const QString &instructions, QDate &start, QDate &end);
