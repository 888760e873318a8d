#include "foundation/forms/entrydialogs.h"

#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

QPointer<TfrmTimeStampEntry> frmTimeStampEntry;

namespace {

// OK (default) and Cancel, right-aligned; OK's click goes to `onOk`, or
// closes with mrOk when there is none.
template <class Form>
QHBoxLayout *okCancelRow(Form *form, QPushButton *&ok, QPushButton *&cancel, const QString &okText,
                         void (Form::*onOk)() = nullptr) {
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  ok = new QPushButton(okText, form);
  cancel = new QPushButton(QStringLiteral("Cancel"), form);
  row->addWidget(ok);
  row->addWidget(cancel);
  if (onOk)
    QObject::connect(ok, &QPushButton::clicked, form, onOk);
  else
    hv::ui::setButtonModalResult(ok, hv::ui::mrOk);
  hv::ui::setButtonModalResult(cancel, hv::ui::mrCancel);
  form->setDefaultButton(ok);
  form->setCancelButton(cancel);
  return row;
}

QLabel *instructionsLabel(QWidget *parent) {
  auto *l = new QLabel(QStringLiteral("[Instructions]"), parent);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  return l;
}

hv::ui::DateTimePicker *datePicker(QWidget *parent, int centuryStart) {
  auto *p = new hv::ui::DateTimePicker(hv::ui::PickerKind::Date, parent);
  p->setCenturyStart(centuryStart);
  p->setMinimumWidth(120);
  return p;
}

}  // namespace

TfrmTimeStampEntry::TfrmTimeStampEntry(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *lay = new QVBoxLayout(this);
  lbInstructions = instructionsLabel(this);
  lbInstructions->setMinimumHeight(2 * fontMetrics().lineSpacing());
  lay->addWidget(lbInstructions);
  auto *row = new QHBoxLayout;
  auto *caption = new QLabel(QStringLiteral("Date and Time:"), this);
  DateTimeControl = new hv::ui::DateTimePicker(hv::ui::PickerKind::DateTime, this);
  DateTimeControl->setAutoFillDateAndTime(true);
  DateTimeControl->setCenturyStart(1950);
  DateTimeControl->setMinimumWidth(170);
  caption->setBuddy(DateTimeControl);
  row->addWidget(caption);
  row->addWidget(DateTimeControl, 1);
  lay->addLayout(row);
  lay->addSpacing(6);
  lay->addLayout(okCancelRow(this, bbOK, bbCancel, QStringLiteral("OK"), &TfrmTimeStampEntry::bbOKClick));
  setMinimumWidth(340);
}

void TfrmTimeStampEntry::bbOKClick() {
  DateTimeControl->commit();
  const QDateTime value = DateTimeControl->dateTime();
  if (!FAllowFutureTimes && value.isValid() && value > QDateTime::currentDateTime()) {
    hv::ui::showMessage(QStringLiteral("Entered Date/Time cannot be in the future"));
    return;
  }
  setModalResult(hv::ui::mrOk);
}

TfrmDateEntry::TfrmDateEntry(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *lay = new QVBoxLayout(this);
  lbInstructions = instructionsLabel(this);
  lbInstructions->setAlignment(Qt::AlignCenter);
  lay->addWidget(lbInstructions);
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  auto *caption = new QLabel(QStringLiteral("Date:"), this);
  DateControl = datePicker(this, 1950);
  caption->setBuddy(DateControl);
  row->addWidget(caption);
  row->addWidget(DateControl);
  row->addStretch(1);
  lay->addLayout(row);
  lay->addSpacing(6);
  lay->addLayout(okCancelRow<TfrmDateEntry>(this, bbOK, bbCancel, QStringLiteral("OK")));
  setMinimumWidth(300);
  DateControl->setDate(QDate::currentDate());
}

TfrmDateRangeEntry::TfrmDateRangeEntry(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *lay = new QVBoxLayout(this);
  lbInstructions = instructionsLabel(this);
  lay->addWidget(lbInstructions);
  auto *grid = new QGridLayout;
  auto *startCaption = new QLabel(QStringLiteral("Starting Date:"), this);
  auto *endCaption = new QLabel(QStringLiteral("Ending Date:"), this);
  StartingDateControl = datePicker(this, 1950);
  EndingDateControl = datePicker(this, 1950);
  startCaption->setBuddy(StartingDateControl);
  endCaption->setBuddy(EndingDateControl);
  grid->addWidget(startCaption, 0, 0);
  grid->addWidget(StartingDateControl, 0, 1);
  grid->addWidget(endCaption, 1, 0);
  grid->addWidget(EndingDateControl, 1, 1);
  grid->setColumnStretch(2, 1);
  lay->addLayout(grid);
  lay->addSpacing(6);
  lay->addLayout(okCancelRow<TfrmDateRangeEntry>(this, bbOK, bbCancel, QStringLiteral("OK")));
  setMinimumWidth(320);
  StartingDateControl->setDate(QDate::currentDate());
  EndingDateControl->setDate(QDate::currentDate());
}

TfrmDateTimeEntry::TfrmDateTimeEntry(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowTitle(QStringLiteral("Select a Date and Time Range"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  auto *lay = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  auto bold = [this](const QString &text) {
    auto *l = new QLabel(text, this);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };
  grid->addWidget(bold(QStringLiteral("From:")), 0, 1);
  grid->addWidget(bold(QStringLiteral("To:")), 0, 2);
  auto *dateCaption = new QLabel(QStringLiteral("Date:"), this);
  auto *timeCaption = new QLabel(QStringLiteral("Time:"), this);
  edtFromDate = datePicker(this, 1930);
  edtToDate = datePicker(this, 1930);
  edtFromTime = new hv::ui::DateTimePicker(hv::ui::PickerKind::Time, this);
  edtToTime = new hv::ui::DateTimePicker(hv::ui::PickerKind::Time, this);
  dateCaption->setBuddy(edtFromDate);
  timeCaption->setBuddy(edtFromTime);
  grid->addWidget(dateCaption, 1, 0);
  grid->addWidget(edtFromDate, 1, 1);
  grid->addWidget(edtToDate, 1, 2);
  grid->addWidget(timeCaption, 2, 0);
  grid->addWidget(edtFromTime, 2, 1);
  grid->addWidget(edtToTime, 2, 2);
  timeRow_ = {timeCaption, edtFromTime, edtToTime};
  lay->addLayout(grid);
  lay->addSpacing(6);
  lay->addLayout(okCancelRow(this, btnOK, btnCancel, QStringLiteral("Ok"), &TfrmDateTimeEntry::btnOKClick));
  setTabOrder(edtFromDate, edtToDate);
  setTabOrder(edtToDate, edtFromTime);
  setTabOrder(edtFromTime, edtToTime);
}

void TfrmDateTimeEntry::setTimeRowVisible(bool visible) {
  timeRowVisible_ = visible;
  for (QWidget *w : timeRow_) w->setVisible(visible);
  adjustSize();
}

void TfrmDateTimeEntry::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  xsDateStart.clear();
  xsDateEnd.clear();
  xsTimeStart.clear();
  xsTimeEnd.clear();
  edtFromDate->setFocus();
}

void TfrmDateTimeEntry::btnOKClick() {
  for (auto *p : {edtFromDate, edtToDate, edtFromTime, edtToTime}) p->commit();
  if (edtFromDate->isEmpty() || edtToDate->isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Range of days must be entered."));
    return;
  }
  if (timeRowVisible_ && edtFromTime->isEmpty() && edtToTime->isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Range of times must be entered."));
    return;
  }
  xsDateStart = edtFromDate->date().toString(QStringLiteral("MM/dd/yyyy"));
  xsDateEnd = edtToDate->date().toString(QStringLiteral("MM/dd/yyyy"));
  xsTimeStart = edtFromTime->text();
  xsTimeEnd = edtToTime->text();
  setModalResult(hv::ui::mrOk);
}

int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime) {
  return GetTimeStampEntry(caption, instructions, dateTime, QDateTime(), true);
}

int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime,
                      const QDateTime &initial) {
  return GetTimeStampEntry(caption, instructions, dateTime, initial, true);
}

int GetTimeStampEntry(const QString &caption, const QString &instructions, QDateTime &dateTime,
                      const QDateTime &initial, bool allowFutureTimes) {
  std::unique_ptr<TfrmTimeStampEntry> form(new TfrmTimeStampEntry());
  frmTimeStampEntry = form.get();
  form->setAllowFutureTimes(allowFutureTimes);
  form->setWindowTitle(caption);
  form->lbInstructions->setText(instructions);
  if (initial.isValid()) form->DateTimeControl->setDateTime(initial);
  const int result = form->exec();
  dateTime = form->DateTimeControl->dateTime();
  frmTimeStampEntry = nullptr;
  return result;
}

QDate GetDateEntry(const QString &caption, const QString &instructions, const QDate &date) {
  TfrmDateEntry form;
  form.setWindowTitle(caption);
  form.lbInstructions->setText(instructions);
  if (date.isValid()) form.DateControl->setDate(date);
  return form.exec() == hv::ui::mrOk ? form.DateControl->date() : QDate();
}

int GetDateRangeEntry(const QString &caption, const QString &instructions, QDate &start, QDate &end) {
  TfrmDateRangeEntry form;
  form.setWindowTitle(caption);
  form.lbInstructions->setText(instructions);
  if (start.isValid()) form.StartingDateControl->setDate(start);
  if (end.isValid()) form.EndingDateControl->setDate(end);
  const int result = form.exec();
  start = form.StartingDateControl->date();
  end = form.EndingDateControl->date();
  return result;
}
