/*
 * Shows the consulate details of the country at the current row of the jail configuration's
 * country code table in read-only fields, and prepares an officer log entry recording the
 * notification. On the first show, FormShow appends a row to the booking data module's officer log
 * query and fills the date, time, user, officer, facility, the consulate notification log code
 * and, when the booking has a cell, its dorm, but posts nothing. Successful or Unsuccessful builds
 * a text entry from the country's fields and, in one transaction, takes the next log number, posts
 * the row and inserts a cross-reference row linking the log to the booking. Closing the dialog
 * without a saved entry cancels the appended row.
 */
#include "record_view/fmINSCountrySelection.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/copiedvalue.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;
using hv::db::setCopied;

QPointer<TfrmINSCountrySelection> frmINSCountrySelection;

namespace {

// Pairs of field name and caption. The constructor and the fill loop walk this table in the same
// order, so the order sets both each field's grid position and which edit shows which value.
const char *const kFields[][2] = {{"COUNTRY", "Country"},         {"COUNTRYCODE", "Country Code"},
                                  {"FirstName", "First Name"},    {"MiddleName", "Middle Name"},
                                  {"LastName", "Last Name"},      {"Street", "Street"},
                                  {"City", "City"},               {"State", "State"},
                                  {"Zipcode", "Zip Code"},        {"Email", "Email"},
                                  {"FaxNumber", "Fax Number"},    {"PhoneNumber", "Phone Number"}};

DataSet &countries() { return dtmJAILCFG->tblINSCountryCodes; }

// Gives empty text when the field is missing or the table has no rows, so the dialog and the log
// entry still build over an empty country table.
QString value(const char *field) {
  hv::db::Field *f = countries().findField(QLatin1String(field));
  return f && !countries().isEmpty() ? f->asString() : QString();
}


}  // namespace

TfrmINSCountrySelection::TfrmINSCountrySelection(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmINSCountrySelection"));
  setWindowTitle(QStringLiteral("Consulate Notification Information"));
  auto *v = new QVBoxLayout(this);
  rvpINSCountryCodes = new QWidget(this);
  rvpINSCountryCodes->setObjectName(QStringLiteral("rvpINSCountryCodes"));
  auto *g = new QGridLayout(rvpINSCountryCodes);
  int i = 0;
  for (const auto &f : kFields) {
    auto *edit = new QLineEdit(rvpINSCountryCodes);
    edit->setObjectName(QLatin1String(f[0]));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(160);
    countryFields.append(edit);
    // Three label and edit pairs go on each grid row. For example, i=4 (Last Name) lands on row 1,
    // with its label in column 2 and its edit in column 3.
    g->addWidget(new QLabel(QLatin1String(f[1]), rvpINSCountryCodes), i / 3, (i % 3) * 2);
    g->addWidget(edit, i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  chkNotification = new QCheckBox(QStringLiteral("Notification"), rvpINSCountryCodes);
  chkNotification->setObjectName(QStringLiteral("Notification"));
  chkNotification->setEnabled(false);
  // With twelve entries, i ends at 12, so the check box goes on row 5 and leaves row 4 empty. It
  // spans the label and edit columns of the first pair.
  g->addWidget(chkNotification, i / 3 + 1, 0, 1, 2);
  v->addWidget(rvpINSCountryCodes);
  edtLogEntry = new QTextEdit(this);
  edtLogEntry->setObjectName(QStringLiteral("edtLogEntry"));
  edtLogEntry->hide();
  auto *h = new QHBoxLayout();
  h->addStretch(1);
  btnSuccesful = new QPushButton(QStringLiteral("Successful"), this);
  btnSuccesful->setObjectName(QStringLiteral("btnSuccesful"));
  btnUnsuccessful = new QPushButton(QStringLiteral("Unsuccessful"), this);
  btnUnsuccessful->setObjectName(QStringLiteral("btnUnsuccessful"));
  h->addWidget(btnSuccesful);
  h->addWidget(btnUnsuccessful);
  v->addLayout(h);
  connect(btnSuccesful, &QPushButton::clicked, this, [this] { btnSuccesfulClick(); });
  connect(btnUnsuccessful, &QPushButton::clicked, this, [this] { btnUnsuccessfulClick(); });
  // This global points at the open dialog; the destructor clears it only while it still points at
  // this dialog.
  frmINSCountrySelection = this;
  // The country in view.
  i = 0;
  for (const auto &f : kFields) countryFields[i++]->setText(value(f[0]));
  // The emptiness test comes first, so fieldByName is never asked for a row that does not exist.
  chkNotification->setChecked(!countries().isEmpty() && countries().fieldByName(QStringLiteral("Notification")).asBoolean());
}

TfrmINSCountrySelection::~TfrmINSCountrySelection() {
  if (frmINSCountrySelection == this) frmINSCountrySelection = nullptr;
}

void TfrmINSCountrySelection::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // FormShow runs only once, so showing the dialog again does not append a second log row.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmINSCountrySelection::FormShow() {
  // The new entry waits in the officer log's query; nothing is written yet.
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &log = dm.qryOfficerLog;
  try {
    if (!log.active()) log.open();
    log.append();
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time are stored apart: DATE keeps the day at midnight, and TIME keeps the time of
    // day on a fixed base day.
    setCopied(log, "DATE", QDateTime(now.date(), QTime(0, 0)));
    setCopied(log, "TIME", QDateTime(QDate(1899, 12, 30), now.time()));
    // Without the access module, the booking module's user name is used, and the personnel number
    // and officer name are left empty.
    const QString user = dtmAccess ? dtmAccess->UserName() : dm.xsKRUserName;
    const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(user) : QString();
    setCopied(log, "USERNAME", user);
    setCopied(log, "PERNO", perNo);
    setCopied(log, "OFFICER", dtmAccess ? dtmAccess->GetLoginName(perNo) : QString());
    setCopied(log, "FACICODE", dm.xsFacilityID);
    setCopied(log, "FACILITY", dm.xsFacilityDesc);
    SetLogInfo();
    DataSet *booking = dm.xsJailTableInUse ? dm.xsJailTableInUse : &dm.tblKarrow;
    // The dorm is looked up only for a booking that has a cell key; otherwise the dorm fields keep
    // what the append gave them.
    if (!booking->fieldByName(QStringLiteral("CELLKEY")).asString().isEmpty()) SetDormInfo();
  } catch (const std::exception &e) {
    // After a failure, the appended row may still be in insert state; if so, done drops it when
    // the dialog closes unsaved.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / function: GetValidNotificationLogCode"));
  }
}

void TfrmINSCountrySelection::SetLogInfo() {
  TdtmKarrow &dm = *dtmKarrow;
  // The first row flagged as the consulate notification code supplies both values. When there is
  // no such row, both fields are set empty.
  const auto rs = dm.dbJAIL.select(QStringLiteral("SELECT LogCode, CodeDesc from CfgLog WHERE ConsulateNotificationLogCode = 1"));
  setCopied(dm.qryOfficerLog, "LOGCODE", rs.rows.empty() ? QString() : rs.rows.front().value(0).toString());
  setCopied(dm.qryOfficerLog, "CODEDESC", rs.rows.empty() ? QString() : rs.rows.front().value(1).toString());
}

void TfrmINSCountrySelection::SetDormInfo() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet *booking = dm.xsJailTableInUse ? dm.xsJailTableInUse : &dm.tblKarrow;
  // Joins the booking's cell to its cell and dorm configuration within the same facility. Only the
  // dorm code and the dorm description (columns 3 and 4 of the first row) are copied.
  const auto rs = dm.dbJAIL.select(
      QStringLiteral("SELECT a.cellkey,a.FACICODE, b.cellKey, b.dormcode, c.dormdesc FROM KARROW a JOIN cfgcell b ON "
                     "(b.CELLKEY = a.CELLKEY AND b.FACILITYID = a.FACICODE  ) JOIN cfgdorms c ON (c.dormcode = b.dormcode "
                     "and c.facilityid = B.FACILITYID)WHERE a.BOOKNO = :BookNo"),
      {{QStringLiteral("BookNo"), booking->fieldByName(QStringLiteral("BOOKNO")).asString()}});
  if (rs.rows.empty()) return;
  setCopied(dm.qryOfficerLog, "DOORMSCODE", rs.rows.front().value(3));
  setCopied(dm.qryOfficerLog, "DOORMSDESC", rs.rows.front().value(4));
}

// The country and its code are used as stored, separated by nine spaces. The name, address and
// contact parts are each trimmed, and blank lines separate the blocks.
QString TfrmINSCountrySelection::MakeLogEntry(bool bSuccess) const {
  const QString nl = QStringLiteral("\r\n");
  auto t = [](const char *f) { return value(f).trimmed(); };
  return QStringLiteral("Consulate Notification ") + nl + nl + QStringLiteral("Country: ") + value("COUNTRY") +
         QString(9, u' ') + QStringLiteral("Country Code: ") + value("COUNTRYCODE") + nl + nl + t("FirstName") + u' ' +
         t("MiddleName") + u' ' + t("LastName") + nl + t("Street") + nl + t("City") + QStringLiteral(", ") + t("State") +
         u' ' + t("Zipcode") + nl + t("PhoneNumber") + nl + t("FaxNumber") + nl + t("Email") + nl + nl +
         (bSuccess ? QStringLiteral("Notification was Successful") : QStringLiteral("Notification was Unsuccessful ")) + nl;
}

void TfrmINSCountrySelection::btnSuccesfulClick() { SaveEntry(true); }
void TfrmINSCountrySelection::btnUnsuccessfulClick() { SaveEntry(false); }

void TfrmINSCountrySelection::SaveEntry(bool bSuccess) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &log = dm.qryOfficerLog;
  DataSet *booking = dm.xsJailTableInUse ? dm.xsJailTableInUse : &dm.tblKarrow;
  const QString entry = MakeLogEntry(bSuccess);
  hv::db::Connection &db = dm.dbJAIL;
  try {
    // The row FormShow appended must still be in insert state. Otherwise no number is taken,
    // nothing is written, and the officer sees the error.
    if (log.state() != hv::db::DataSetState::Insert) throw std::runtime_error("The officer log entry is no longer open.");
    // The log number and both rows in one transaction: a failure keeps
    // neither, and the officer may press a button again.
    db.startTransaction();
    try {
      const QString logNo = dtmMastCfg->GetNextNumber(QStringLiteral("JLG"), QString());
      setCopied(log, "JAILLOGNO", logNo);
      setCopied(log, "LOGENTRY", entry);
      log.post();
      db.execute(QStringLiteral("INSERT INTO JL_KR_XREF (JAILOGNO, MNINO, BOOKNO, UNIQUEKEY) VALUES (:JailLogNo, :MniNo, "
                                ":BookNo, :UniqueKey)"),
                 {{QStringLiteral("JailLogNo"), logNo},
                  {QStringLiteral("MniNo"), booking->fieldByName(QStringLiteral("ECSOID")).asString()},
                  {QStringLiteral("BookNo"), booking->fieldByName(QStringLiteral("BOOKNO")).asString()},
                  {QStringLiteral("UniqueKey"), GenerateUniqueKey()}});
      db.commit();
    } catch (...) {
      // Undoes the log number and any posted row, then rethrows so the outer handler can report
      // the failure.
      db.rollback();
      throw;
    }
  } catch (const std::exception &e) {
    // The stored rows were rolled back; the entry is offered again.
    if (log.state() != hv::db::DataSetState::Insert) {
      // When the post succeeded before the failure, the query has left insert state; refresh reads
      // it again to match what the rollback left. A failure of the refresh is swallowed so the
      // original error is still shown.
      try {
        log.refresh();
      } catch (...) {
      }
    }
    hv::ui::errorBox(hv::ui::exceptionText(e));
    return;
  }
  // Reached only after the commit. saved_ stops done from cancelling the row, and the dialog
  // closes with OK.
  edtLogEntry->append(entry);
  saved_ = true;
  done(hv::ui::mrOk);
}

// Each way of closing the dialog passes through here, including the buttons' own done(mrOk) call.
void TfrmINSCountrySelection::done(int r) {
  // Closed without a button: the entry is dropped.
  if (!saved_ && dtmKarrow && dtmKarrow->qryOfficerLog.state() == hv::db::DataSetState::Insert)
    dtmKarrow->qryOfficerLog.cancel();
  TOrnThemeForm::done(r);
}

int ShowINSCountrySelection(QWidget *owner) {
  // The dialog lives on the stack for a single modal run, and its modal result is returned through
  // runModalRoutine under this function's tag.
  return hv::ui::runModalRoutine(QStringLiteral(" / function: ShowINSCountrySelection"), [owner] {
    TfrmINSCountrySelection dialog(owner);
    return dialog.exec();
  });
}
