#include "platform/ui/datetimepicker.h"

#include <QPointer>

#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typedinput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace hv::ui {

namespace {

const QDate kDayZero(1899, 12, 30);

struct Pieces {
  QList<int> numbers;
  QList<int> digits;  // digits typed for each number
  int ampm = 0;       // 0 none, 1 AM, 2 PM
  bool ok = true;
};

// Splits a text into its numbers and an AM/PM marker; any other letter
// makes it unreadable.
Pieces splitPieces(const QString &text) {
  Pieces p;
  static const QRegularExpression re(QStringLiteral("(\\d+)|([A-Za-z]+)|([/\\-.:,\\s]+)|(.)"));
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.hasCaptured(1)) {
      if (m.captured(1).size() > 4) p.ok = false;
      p.numbers << m.captured(1).toInt();
      p.digits << int(m.captured(1).size());
    } else if (m.hasCaptured(2)) {
      const QString w = m.captured(2).toUpper();
      if (p.ampm != 0) p.ok = false;
      if (w == QLatin1String("A") || w == QLatin1String("AM")) p.ampm = 1;
      else if (w == QLatin1String("P") || w == QLatin1String("PM")) p.ampm = 2;
      else p.ok = false;
    } else if (m.hasCaptured(4)) {
      p.ok = false;
    }
  }
  return p;
}

// A display format with its short and long date and time formats
// ("ddddd", "dddddd", "t", "tt") written out.
QString expandedFormat(const QString &format) {
  const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
  QString out;
  for (qsizetype i = 0; i < format.size();) {
    const QChar lc = format[i].toLower();
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
    if (lc == u'd' && n == 5) out += fs.shortDateFormat;
    else if (lc == u'd' && n == 6) out += fs.longDateFormat;
    else if (lc == u't' && n == 1) out += fs.shortTimeFormat;
    else if (lc == u't' && n == 2) out += fs.longTimeFormat;
    else out += format.mid(i, n);
    i += n;
  }
  return out;
}

// Order of day, month and year in a format: a permutation of "dMy".
QString fieldOrder(const QString &format) {
  QString order;
  for (QChar c : expandedFormat(format)) {
    const QChar lc = c.toLower();
    if (lc == u'h') break;  // from here on "m" is minutes
    const QChar k = lc == u'd' ? u'd' : lc == u'm' ? u'M' : lc == u'y' ? u'y' : QChar();
    if (!k.isNull() && !order.contains(k)) order += k;
  }
  for (QChar k : {u'M', u'd', u'y'})
    if (!order.contains(k)) order += k;
  return order;
}

bool readDate(const Pieces &p, const QString &format, int centuryStart, QDate *out) {
  if (p.ampm != 0 || p.numbers.size() < 2 || p.numbers.size() > 3) return false;
  QString order = fieldOrder(format);
  if (p.numbers.size() == 2) order.remove(u'y');
  int day = 0, month = 0, year = QDate::currentDate().year();
  for (int i = 0; i < order.size(); ++i) {
    const int v = p.numbers[i];
    if (order[i] == u'd') day = v;
    else if (order[i] == u'M') month = v;
    else if (p.digits[i] <= 2) {
      year = centuryStart - centuryStart % 100 + v;
      if (year < centuryStart) year += 100;
    } else if (p.digits[i] == 4) {
      year = v;
    } else {
      return false;
    }
  }
  const QDate d(year, month, day);
  if (!d.isValid() || year < 100) return false;
  *out = d;
  return true;
}

bool readTime(const Pieces &p, QTime *out) {
  if (p.numbers.isEmpty() || p.numbers.size() > 3) return false;
  int h = p.numbers[0];
  const int m = p.numbers.value(1, 0), s = p.numbers.value(2, 0);
  if (p.ampm != 0) {
    if (h < 1 || h > 12) return false;
    if (p.ampm == 1 && h == 12) h = 0;
    if (p.ampm == 2 && h != 12) h += 12;
  }
  const QTime t(h, m, s);
  if (!t.isValid() || m > 59 || s > 59) return false;
  *out = t;
  return true;
}

// Takes only what a date or time can be typed with: digits, separators
// and one AM/PM marker (or the start of one: "P" on the way to "PM").
// Letters of no marker and a second marker ("5:00 PMaam") are not taken.
// A date picker takes the marker too: a time typed into it ("9:15 PM")
// stays in the box as typed, and its refusal quotes it whole. A display
// format that writes words (month or day names) lets their letters
// through too; the reading then decides.
class PickerValidator : public QValidator {
 public:
  PickerValidator(const DateTimePicker *picker, QObject *parent) : QValidator(parent), picker_(picker) {}
  State validate(QString &input, int &) const override {
    static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z/\\-.:,\\s]*$"));
    if (!allowed.match(input).hasMatch()) return Invalid;
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
    const QString format = expandedFormat(picker_->displayFormat()).toLower();
    const bool wordsInFormat = format.contains(QLatin1String("mmm")) || format.contains(QLatin1String("ddd"));
    const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
    const QStringList markers{QStringLiteral("AM"), QStringLiteral("PM"), fs.timeAMString.toUpper(),
                              fs.timePMString.toUpper()};
    int markersTyped = 0;
    auto it = words.globalMatch(input);
    while (it.hasNext()) {
      const QString w = it.next().captured(0).toUpper();
      if (wordsInFormat) continue;
      bool marker = false;
      for (const QString &m : markers)
        if (!m.isEmpty() && m.startsWith(w)) marker = true;
      if (!marker || ++markersTyped > 1) return Invalid;
    }
    return Intermediate;
  }

 private:
  const DateTimePicker *picker_;
};

}  // namespace

PickerReading readPickerText(const QString &text, PickerKind kind, const QString &format, int centuryStart) {
  PickerReading r;
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    r.ok = r.empty = true;
    return r;
  }
  if (kind == PickerKind::Date) {
    // A time ("9:15", "9:15 PM") is no date, though its numbers would
    // make one.
    if (t.contains(u':')) return r;
    const Pieces p = splitPieces(t);
    r.ok = p.ok && readDate(p, format, centuryStart, &r.date);
    r.hasDate = r.ok;
    return r;
  }
  if (kind == PickerKind::Time) {
    const Pieces p = splitPieces(t);
    r.ok = p.ok && readTime(p, &r.time);
    r.hasTime = r.ok;
    return r;
  }
  // Date and time: the date up to the first blank, the time after it; a
  // first part with ':' or AM/PM is a time alone.
  const int blank = int(t.indexOf(QRegularExpression(QStringLiteral("\\s"))));
  const QString first = blank < 0 ? t : t.left(blank);
  const QString rest = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
  const Pieces fp = splitPieces(first);
  if (!fp.ok) return r;
  if (first.contains(u':') || fp.ampm != 0) {
    r.ok = readTime(splitPieces(t), &r.time);
    r.hasTime = r.ok;
    return r;
  }
  if (!readDate(fp, format, centuryStart, &r.date)) return r;
  r.hasDate = true;
  if (rest.isEmpty()) {
    r.ok = true;
    return r;
  }
  const Pieces tp = splitPieces(rest);
  r.ok = tp.ok && readTime(tp, &r.time);
  r.hasTime = r.ok;
  return r;
}

QString unstorableDateMessage(const QString &typed, const QDate &date, const QString &what) {
  if (!date.isValid() || hv::db::storableDate(date)) return {};
  const auto shown = [](const QDate &d) {
    return hv::sys::formatDateTime(QStringLiteral("ddddd"), QDateTime(d, QTime(0, 0)));
  };
  return QStringLiteral("'%1' is not a valid %2: dates before %3 or after %4 cannot be stored.")
      .arg(typed.trimmed(), what, shown(hv::db::firstStorableDate()), shown(hv::db::lastStorableDate()));
}

// The text box outlives the picker's own part of its destruction: when it
// loses the focus on the way out it must not ask the picker's validator,
// which reads the picker.
DateTimePicker::~DateTimePicker() {
  unregisterTypedInput(this);
  edit_->setValidator(nullptr);
}

DateTimePicker::DateTimePicker(PickerKind kind, QWidget *parent) : QWidget(parent), kind_(kind) {
  auto *lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  edit_ = new QLineEdit(this);
  edit_->setValidator(new PickerValidator(this, edit_));
  edit_->installEventFilter(this);
  lay->addWidget(edit_);
  button_ = new QToolButton(this);
  button_->setArrowType(Qt::DownArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setCursor(Qt::ArrowCursor);
  lay->addWidget(button_);
  button_->setVisible(kind != PickerKind::Time);
  connect(button_, &QToolButton::clicked, this, &DateTimePicker::showCalendar);
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);
  format_ = defaultFormat();
  showValue();
  // A typed text is taken as the picker is left or Enter is pressed; an
  // action started without leaving it (a button's Alt key, a menu item, a
  // shortcut) takes it first.
  registerTypedInput(this, [this] { return holdsTypedText(); }, [this] { return handOverTypedText(); });
}

bool DateTimePicker::holdsTypedText() const { return !isReadOnly() && !calendar_ && edit_->text() != text(); }

QString DateTimePicker::defaultFormat() const {
  switch (kind_) {
    case PickerKind::Date: return QStringLiteral("ddddd");
    case PickerKind::Time: return QStringLiteral("t");
    case PickerKind::DateTime: break;
  }
  return QStringLiteral("ddddd t");
}

bool DateTimePicker::isEmpty() const { return kind_ == PickerKind::Time ? !time_.isValid() : !date_.isValid(); }

QDateTime DateTimePicker::dateTime() const {
  if (isEmpty()) return {};
  switch (kind_) {
    case PickerKind::Date: return QDateTime(date_, QTime(0, 0));
    case PickerKind::Time: return QDateTime(kDayZero, time_);
    case PickerKind::DateTime: break;
  }
  return QDateTime(date_, time_.isValid() ? time_ : QTime(0, 0));
}

void DateTimePicker::setDate(const QDate &d) { setValue(d, kind_ == PickerKind::DateTime ? time_ : QTime(), false); }

void DateTimePicker::setTime(const QTime &t) {
  setValue(kind_ == PickerKind::DateTime ? date_ : QDate(), t, false);
}

void DateTimePicker::setDateTime(const QDateTime &dt) {
  if (!dt.isValid()) {
    clear();
    return;
  }
  setValue(kind_ == PickerKind::Time ? QDate() : dt.date(), kind_ == PickerKind::Date ? QTime() : dt.time(), false);
}

void DateTimePicker::clear() { setValue({}, {}, false); }

void DateTimePicker::setValue(const QDate &d, const QTime &t, bool normalise) {
  QDate nd = kind_ == PickerKind::Time ? QDate() : d;
  QTime nt = kind_ == PickerKind::Date ? QTime() : t;
  if (normalise && nt.isValid()) {
    // A typed value has the resolution of what is shown.
    const int sec = expandedFormat(format_).contains(u's', Qt::CaseInsensitive) ? nt.second() : 0;
    nt = QTime(nt.hour(), nt.minute(), sec);
  }
  if (kind_ == PickerKind::DateTime && !nd.isValid()) nt = QTime();
  const bool changed = nd != date_ || nt != time_;
  date_ = nd;
  time_ = nt;
  showValue();
  if (changed) emit valueChanged();
}

QString DateTimePicker::text() const {
  if (isEmpty()) return {};
  return hv::sys::formatDateTime(format_, dateTime());
}

void DateTimePicker::showValue() {
  const QString t = text();
  if (edit_->text() != t) edit_->setText(t);
}

void DateTimePicker::setDisplayFormat(const QString &format) {
  format_ = format.isEmpty() ? defaultFormat() : format;
  showValue();
}

void DateTimePicker::setCalendarButtonVisible(bool on) { button_->setVisible(on && kind_ != PickerKind::Time); }

void DateTimePicker::setReadOnly(bool on) {
  edit_->setReadOnly(on);
  button_->setEnabled(!on);
}

bool DateTimePicker::isReadOnly() const { return edit_->isReadOnly(); }

bool DateTimePicker::commit() {
  const QString typed = edit_->text();
  if (typed == text()) return true;
  const QString what = kind_ == PickerKind::Date   ? QStringLiteral("date")
                       : kind_ == PickerKind::Time ? QStringLiteral("time")
                                                   : QStringLiteral("date and time");
  const auto refuse = [this, &what](const QString &typed) {
    // The value shown again first: the box takes the focus, and the picker
    // losing it must find nothing left to read.
    showValue();
    emit inputRefused(typed);
    errorBox(QStringLiteral("'%1' is not a valid %2").arg(typed.trimmed(), what));
  };
  const PickerReading r = readPickerText(typed, kind_, format_, centuryStart_);
  if (!r.ok) {
    refuse(typed);
    return false;
  }
  if (r.empty) {
    clear();
    return true;
  }
  QDate d = r.date;
  QTime t = r.time;
  if (kind_ == PickerKind::DateTime) {
    const QDateTime now = QDateTime::currentDateTime();
    if (!r.hasDate) d = autoFill_ ? now.date() : date_;
    if (!r.hasTime) t = autoFill_ ? now.time() : (time_.isValid() ? time_ : QTime(0, 0));
    if (!d.isValid()) {
      // A time alone, without a date to put it on.
      refuse(typed);
      return false;
    }
  }
  if (const QString message = unstorableDateMessage(typed, kind_ == PickerKind::Time ? QDate() : d, what);
      !message.isEmpty()) {
    // A real date that cannot be stored: refused as any other text, the
    // value as it stands shown again, so that what the window stores is
    // what it shows.
    showValue();
    emit inputRefused(typed);
    errorBox(message);
    return false;
  }
  setValue(d, t, true);
  return true;
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusOut) {
      if (!calendar_ && commit()) left();
    } else if (event->type() == QEvent::KeyPress && !edit_->isReadOnly()) {
      auto *ke = static_cast<QKeyEvent *>(event);
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // then on to the line edit and the dialog's default button
        if (commit()) left();
      } else if (ke->key() == Qt::Key_Backspace && ke->modifiers() == Qt::NoModifier) {
        const bool shown = edit_->text() == text();
        if (shown || edit_->selectedText() == edit_->text()) {
          clear();
          return true;
        }
      } else if (ke->key() == Qt::Key_Down && ke->modifiers() == Qt::AltModifier && button_->isVisible()) {
        showCalendar();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DateTimePicker::showCalendar() {
  if (kind_ == PickerKind::Time || isReadOnly() || calendar_) return;
  commit();
  auto *popup = new QFrame(this, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto *lay = new QVBoxLayout(popup);
  lay->setContentsMargins(1, 1, 1, 1);
  calendar_ = new QCalendarWidget(popup);
  calendar_->setGridVisible(true);
  calendar_->setDateRange(hv::db::firstStorableDate(), hv::db::lastStorableDate());
  calendar_->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
  lay->addWidget(calendar_);
  connect(calendar_, &QCalendarWidget::activated, popup, [this, popup](const QDate &d) {
    QTime t = time_;
    if (kind_ == PickerKind::DateTime && !t.isValid()) t = autoFill_ ? QTime::currentTime() : QTime(0, 0);
    setValue(d, t, true);
    popup->close();
  });
  connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
  // A calendar still open when its window goes is deleted with it: the
  // editor, gone or going, takes no focus then.
  connect(popup, &QObject::destroyed, this, [this, edit = QPointer<QWidget>(edit_)] {
    calendar_ = nullptr;
    if (edit && edit->isVisible()) edit->setFocus();
  });
  popup->adjustSize();
  QPoint pos = mapToGlobal(QPoint(0, height()));
  if (const QScreen *s = screen()) {
    const QRect avail = s->availableGeometry();
    if (pos.y() + popup->height() > avail.bottom()) pos.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    pos.setX(qBound(avail.left(), pos.x(), qMax(avail.left(), avail.right() - popup->width())));
  }
  popup->move(pos);
  popup->show();
  calendar_->setFocus();
}

bool commitFocusedPicker(const QWidget *window) { return handOverTypedInput(window); }

void commitPickerOnClose(QWidget *window) { handOverTypedInputOnClose(window); }

}  // namespace hv::ui
