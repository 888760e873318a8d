#pragma once
// Date, time and date-and-time pickers that can be empty. The officer types
// the value (two-digit years fall in the hundred years from the century
// start, 1950 unless set) or picks a date from the calendar; Backspace on a
// shown value empties the picker; a text that is no valid value is refused
// when the picker is left or Enter is pressed: the previous value comes
// back, inputRefused() is emitted and an error box names the text
// ("'02/30/2026' is not a valid date"). A date no datetime column can hold
// (before 1/1/1753, after 12/31/9999) is refused the same way: the value
// as it stands shows again.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QCalendarWidget;

namespace hv::ui {

enum class PickerKind { Date, Time, DateTime };

// Reading of a typed text, as the pickers read it.
struct PickerReading {
  bool ok = false;     // the text is a valid value (or empty)
  bool empty = false;  // the text is empty
  bool hasDate = false, hasTime = false;
  QDate date;
  QTime time;
};
// `format` (a display format) gives the order of day, month and year.
PickerReading readPickerText(const QString &text, PickerKind kind, const QString &format, int centuryStart);

// Why a typed text that reads as `date` cannot be stored ("'1/1/1700' is
// not a valid date: ..."; `what` names the kind of value); empty when a
// datetime column holds the date (or there is no date).
QString unstorableDateMessage(const QString &typed, const QDate &date, const QString &what = QStringLiteral("date"));

class DateTimePicker : public QWidget {
  Q_OBJECT
 public:
  explicit DateTimePicker(PickerKind kind = PickerKind::Date, QWidget *parent = nullptr);
  ~DateTimePicker() override;

  PickerKind kind() const { return kind_; }
  bool isEmpty() const;
  QDate date() const { return date_; }  // invalid when empty or a time picker
  QTime time() const { return time_; }  // invalid when empty or a date picker
  // Date pickers: midnight of the date; time pickers: the time on the
  // suite's day zero (30 December 1899); invalid when empty.
  QDateTime dateTime() const;

  void setDate(const QDate &d);
  void setTime(const QTime &t);
  void setDateTime(const QDateTime &dt);
  void clear();

  // The text shown for the value (empty when the picker is empty).
  QString text() const;

  // In the suite's pattern letters (platform/sys/formatsettings.h);
  // defaults "ddddd" (short date), "t" (short time), "ddddd t".
  void setDisplayFormat(const QString &format);
  QString displayFormat() const { return format_; }
  void setCenturyStart(int year) { centuryStart_ = year; }
  int centuryStart() const { return centuryStart_; }
  // Date-and-time pickers: a typed date without time takes the current
  // time, a typed time without date takes today.
  void setAutoFillDateAndTime(bool on) { autoFill_ = on; }
  bool autoFillDateAndTime() const { return autoFill_; }
  void setCalendarButtonVisible(bool on);
  void setReadOnly(bool on);
  bool isReadOnly() const;

  QLineEdit *lineEdit() const { return edit_; }
  QToolButton *calendarButton() const { return button_; }
  // The calendar pop-up while it is open (else null).
  QCalendarWidget *calendarPopup() const { return calendar_; }

  // Reads what is typed now; true when it was taken (or unchanged).
  bool commit();
  // The box shows a typed text the picker has not taken yet.
  bool holdsTypedText() const;
  // Takes it as leaving the picker would (commit); false when refused.
  virtual bool handOverTypedText() { return commit(); }
  void showCalendar();

 signals:
  void valueChanged();
  void inputRefused(const QString &text);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  // The picker was left (or Enter pressed in it), after what was typed
  // was taken or refused.
  virtual void left() {}

 private:
  void setValue(const QDate &d, const QTime &t, bool normalise);
  void showValue();
  QString defaultFormat() const;

  PickerKind kind_;
  QString format_;
  int centuryStart_ = 1950;
  bool autoFill_ = false;
  QDate date_;
  QTime time_;
  QLineEdit *edit_ = nullptr;
  QToolButton *button_ = nullptr;
  QCalendarWidget *calendar_ = nullptr;
};

// The same as handOverTypedInput and handOverTypedInputOnClose
// (typedinput.h): what is typed into the pickers and the other controls
// that hold typed text is taken before an action or a close goes on.
bool commitFocusedPicker(const QWidget *window = nullptr);
void commitPickerOnClose(QWidget *window);

}  // namespace hv::ui
