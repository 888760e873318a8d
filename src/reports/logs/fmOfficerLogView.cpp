/*
 * Shows the booking data module's current officer-log row in read-only boxes, with the entry's
 * rich text drawn in a memo. The Print button hands the booking in use and the log number to the
 * related officer-log report, which prints that single entry without asking anything. Every box is
 * bound to the officer-log dataset of the booking data module. That dataset is null when the
 * module does not exist, so the boxes show nothing. ShowOfficerLogView is the entry point that
 * runs the form modally over the main form.
 */
#include "reports/logs/fmOfficerLogView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "platform/db/datasource.h"
#include "platform/report/richtext.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/formposition.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "reports/logs/fmRelatedOfficerLogRpt.h"

namespace {

// Makes a bound edit named "db" plus the field. Both the editor and the widget are set read only,
// so the value can be selected but not changed.
hv::ui::DBEdit *readOnlyEdit(QWidget *parent, hv::db::DataSet *ds, const char *field) {
  auto *e = new hv::ui::DBEdit(parent);
  e->setObjectName(QStringLiteral("db") + QLatin1String(field));
  e->setDataSet(ds);
  e->setDataField(QLatin1String(field));
  e->setEditorReadOnly(true);
  e->setReadOnly(true);
  return e;
}

}  // namespace

TfrmOfficerLogView::TfrmOfficerLogView(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmOfficerLogView"));
  setWindowTitle(QStringLiteral("Officer Log Info"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  // Null when the booking data module is absent; every bound control then gets a null dataset.
  hv::db::DataSet *ds = dtmKarrow ? dtmKarrow->dtsOfficerLog.dataSet() : nullptr;

  auto *outer = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *left = new QFormLayout;
  auto *right = new QFormLayout;
  left->addRow(QStringLiteral("Log No."), readOnlyEdit(this, ds, "JAILLOGNO"));
  left->addRow(QStringLiteral("Date"), readOnlyEdit(this, ds, "DATE"));
  left->addRow(QStringLiteral("Time"), readOnlyEdit(this, ds, "TIME"));
  left->addRow(QStringLiteral("Log Code"), readOnlyEdit(this, ds, "LOGCODE"));
  left->addRow(QStringLiteral("Log Description"), readOnlyEdit(this, ds, "CODEDESC"));
  left->addRow(QStringLiteral("Dorm Code"), readOnlyEdit(this, ds, "DOORMSCODE"));
  // The dorm's own description (the log description has its own box).
  left->addRow(QStringLiteral("Dorm Description"), readOnlyEdit(this, ds, "DOORMSDESC"));
  right->addRow(QStringLiteral("Facility Code"), readOnlyEdit(this, ds, "FACICODE"));
  right->addRow(QStringLiteral("Facility Name"), readOnlyEdit(this, ds, "FACILITY"));
  right->addRow(QStringLiteral("Officer Per No."), readOnlyEdit(this, ds, "PERNO"));
  right->addRow(QStringLiteral("Officer Name"), readOnlyEdit(this, ds, "OFFICER"));
  auto *priority = new hv::ui::DBCheckBox(QStringLiteral("High Priority"), this);
  priority->setObjectName(QStringLiteral("dbPRIORITY"));
  priority->setDataSet(ds);
  priority->setDataField(QStringLiteral("PRIORITY"));
  priority->setEditorReadOnly(true);
  priority->setFocusPolicy(Qt::NoFocus);
  right->addRow(QString(), priority);
  top->addLayout(left, 1);
  top->addSpacing(12);
  top->addLayout(right, 1);
  outer->addLayout(top);

  memLogEntry = new QTextEdit(this);
  memLogEntry->setObjectName(QStringLiteral("memLogEntry"));
  memLogEntry->setReadOnly(true);
  memLogEntry->setTabChangesFocus(true);
  memLogEntry->setMinimumHeight(160);
  outer->addWidget(memLogEntry, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bbPrintOfficerLog = new QPushButton(QStringLiteral("&Print Officer Log"), this);
  bbPrintOfficerLog->setObjectName(QStringLiteral("bbPrintOfficerLog"));
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  hv::ui::setButtonModalResult(btnClose, hv::ui::mrCancel);
  setCancelButton(btnClose);  // Escape closes, also from the memo
  buttons->addWidget(bbPrintOfficerLog);
  buttons->addWidget(btnClose);
  outer->addLayout(buttons);
  connect(bbPrintOfficerLog, &QPushButton::clicked, this, [this] { bbPrintOfficerLogClick(); });

  // The memo is filled once, at construction, from the row current at that moment. It does not
  // follow later moves of the dataset.
  showEntry();
  following_.followBooking({});
  resize(640, 480);
}

// The entry with its paragraphs, bold, italic and underlined runs, as the
// reports print it.
void TfrmOfficerLogView::showEntry() {
  memLogEntry->clear();
  hv::db::DataSet *ds = dtmKarrow ? dtmKarrow->dtsOfficerLog.dataSet() : nullptr;
  // With no dataset, a closed one or no rows, the memo stays empty.
  if (!ds || !ds->active() || ds->isEmpty()) return;
  const QList<hv::report::RichParagraph> paragraphs =
      hv::report::readRichText(ds->fieldByName(QStringLiteral("LOGENTRY")).asString());
  QTextCursor cursor(memLogEntry->document());
  for (int i = 0; i < paragraphs.size(); ++i) {
    // Every paragraph after the first opens a new block, so paragraph i gets its own alignment.
    // Runs inside it keep their own bold, italic and underline.
    if (i > 0) cursor.insertBlock();
    QTextBlockFormat block;
    block.setAlignment(paragraphs[i].alignment);
    cursor.setBlockFormat(block);
    for (const hv::report::RichRun &run : paragraphs[i].runs) {
      QTextCharFormat f;
      f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(run.italic);
      f.setFontUnderline(run.underline);
      cursor.insertText(run.text, f);
    }
  }
  // Starts the view at the top of the entry instead of at its end, where the inserts left the
  // cursor.
  memLogEntry->moveCursor(QTextCursor::Start);
}

void TfrmOfficerLogView::btnCloseClick() { reject(); }

void TfrmOfficerLogView::bbPrintOfficerLogClick() {
  if (!dtmKarrow) return;
  hv::db::DataSource *source = dtmKarrow->xsJailDataSourceInUse;
  hv::db::DataSet *booking = source ? source->dataSet() : nullptr;
  // The booking number comes from whichever jail data source is in use; it is empty when that
  // source is missing or closed.
  const QString bookNo = booking && booking->active() ? booking->fieldByName(QStringLiteral("BOOKNO")).asString() : QString();
  // The log number is read from the module's officer-log query. An empty result makes the report
  // call return without printing.
  const QString logNo = dtmKarrow->qryOfficerLog.active() && !dtmKarrow->qryOfficerLog.isEmpty()
                            ? dtmKarrow->qryOfficerLog.fieldByName(QStringLiteral("JailLogNo")).asString()
                            : QString();
  // The history flag is True only when the source in use is the jail-history dataset. The report
  // then reads booking names from KRHisto instead of Karrow.
  TfrmRelatedOfficerLogRpt::CreateRelatedOfficerLogRpt(bookNo, logNo, dtmKarrow->xsKRUserName,
                                                      source == &dtmKarrow->dtsJailHistory);
}

void ShowOfficerLogView() {
  // The form lives on the stack inside the routine, and its exec result is the routine's result.
  hv::ui::runModalRoutine(QStringLiteral(" / procedure: ShowOfficerLogView"), [] {
    TfrmOfficerLogView form(hv::ui::mainForm());
    return form.exec();
  });
}
