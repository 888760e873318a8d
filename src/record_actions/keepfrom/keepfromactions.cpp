#include "record_actions/keepfrom/keepfromactions.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }

bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }

}  // namespace

bool KeepFromReasonDialog(QString &reason, QWidget *parent) {
  QDialog d(parent ? parent : QApplication::activeWindow());
  d.setObjectName(QStringLiteral("DeleteKeepFromReasonInput"));
  d.setWindowTitle(QStringLiteral("Delete Keep From"));
  auto *v = new QVBoxLayout(&d);
  auto *instruction = new QLabel(QStringLiteral("Reason for Deleting Keep From"), &d);
  QFont f = instruction->font();
  f.setBold(true);
  instruction->setFont(f);
  v->addWidget(instruction);
  auto *edit = new QLineEdit(&d);
  edit->setObjectName(QStringLiteral("edtReason"));
  edit->setMaxLength(32767);
  edit->setText(reason);
  v->addWidget(edit);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  v->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return false;
  reason = edit->text();
  return true;
}

QString AskDeleteKeepFromReason(const TKeepFromReasonInput &input) {
  QString reason;  // the dialog's input starts empty
  const bool ok = input ? input(reason) : KeepFromReasonDialog(reason);
  if (!ok) return QString();
  if (reason.size() > 8000) {
    hv::ui::messageDlg(QStringLiteral("Comment cannot be longer than 8000 characters"), hv::ui::MsgKind::Custom,
                       hv::ui::mbOK);
    return QString();
  }
  return reason;
}

void DeleteKeepFromRecord(const TBookingActionContext &c, const QString &key, const QString &bookNo,
                          const QString &ecsoId, bool lastRow, const QString &comment, const QString &kpfBookNo,
                          const QDateTime &deleteDate) {
  TdtmKarrow &k = c.karrow;
  hv::db::StoredProc &copy = k.spnvCopyToKeepFromHistory;
  copy.param(QStringLiteral("@KeepFromKey")).value = key;
  copy.param(QStringLiteral("@DeletedByPerno")).value =
      dtmAccess ? dtmAccess->GetLoginPERNO(k.xsKRUserName) : c.officerPerNo;
  copy.param(QStringLiteral("@Comment")).value = comment;
  copy.param(QStringLiteral("@DeleteDate")).value = deleteDate;
  copy.execProc();
  k.dbJAIL.executeOneRow(QStringLiteral("Delete From KRKpFrom Where UniqueKey = :deleteKey"),
                         {{QStringLiteral("deleteKey"), key}});
  if (lastRow && !bookNo.isEmpty()) {
    k.dbJAIL.execute(QStringLiteral("Update Karrow set KPFROM = 0 where BookNo = :bookNo"),
                     {{QStringLiteral("bookNo"), bookNo}});
    k.dbJAIL.execute(QStringLiteral("Update KRHisto set KPFROM = 0 where BookNo = :bookNo"),
                     {{QStringLiteral("bookNo"), bookNo}});
  }
  c.audit(bookNo, ecsoId, kpfBookNo, QStringLiteral("Delete Keep From Record"), QStringLiteral("KRKPFROM"), etDelete);
}

bool DeleteKeepFromExecute(const TBookingActionContext &c, const TKeepFromReasonInput &input) {
  TdtmKarrow &k = c.karrow;
  DataSet &list = k.qryKpFrom;
  if (!hasRow(list) || list.fieldByName(QStringLiteral("BOOKNO")).isNull()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return false;
  }
  const QString question = QStringLiteral("Delete ") +
                           FormatPersonName(text(list, "FNAME"), text(list, "MNAME"), text(list, "LNAME"), QString()) +
                           QStringLiteral(" from Keep From list?");
  if (hv::ui::messageDlg(question, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) return false;
  const QDateTime deleteDate = QDateTime::currentDateTime();
  DataSet &booking = c.bookingRow();
  if (booking.state() == DataSetState::Edit || booking.state() == DataSetState::Insert) booking.post();
  QString comment;
  if (BookingIniProvider::GetKeepFromDeleteCommentMandatory()) {
    comment = AskDeleteKeepFromReason(input);
    if (comment.isEmpty()) return false;
  }
  hv::ui::BusyCursor busy;
  const QString key = text(list, "UNIQUEKEY"), other = text(list, "KPF_MNINO"), kpfBookNo = text(list, "KPF_BOOKNO");
  const QString bookNo = text(booking, "BOOKNO"), ecsoId = text(booking, "ECSOID");
  const bool lastRow = list.recordCount() == 1;
  // The lists as stored afterwards, also when an entry another user deleted
  // meanwhile refused the delete.
  const auto showStored = [&k] {
    for (DataSet *q : {static_cast<DataSet *>(&k.qryKpFrom), static_cast<DataSet *>(&k.qryDeletedKeepFrom)})
      if (q->active()) q->refresh();
  };
  try {
    InBookingTransaction(k, {}, [&] {
      DeleteKeepFromRecord(c, key, bookNo, ecsoId, lastRow, comment, kpfBookNo, deleteDate);
      // The mirror row on the other person's list.
      const auto mirror = k.dbJAIL.select(QStringLiteral("Select UNIQUEKEY, BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO "
                                                         "from KRKpFrom Where EcsoId = :ecsoId order by Kpf_MniNo"),
                                          {{QStringLiteral("ecsoId"), other}});
      // The other person's rows as they were before this delete.
      const bool lastRow2 = mirror.rows.size() < 2;
      for (const auto &row : mirror.rows) {
        if (row.value(4).toString() != ecsoId) continue;
        DeleteKeepFromRecord(c, row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), lastRow2,
                             comment, row.value(3).toString(), deleteDate);
        break;
      }
    });
  } catch (const hv::db::RowNotChangedError &) {
    showStored();
    throw;
  }
  showStored();
  return true;
}

int KeepFromRowCount(TdtmKarrow &karrow, const QString &ecsoId) {
  const auto rs = karrow.dbJAIL.select(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE ECSOID = :ECSOID"),
                                       {{QStringLiteral("ECSOID"), ecsoId}});
  return rs.rows.empty() ? 0 : rs.rows.front().value(0).toInt();
}

bool AddKeepFromExecute(const TBookingActionContext &c, bool &editorsEditable) {
  TdtmKarrow &k = c.karrow;
  hv::ui::BusyCursor busy;
  const int before = KeepFromRowCount(k, k.xsKRMNINO);
  // The pair and its audit row commit together.
  const bool told = !k.AddKpFromFromMNI([&c](const QString &otherBooking) {
    c.auditBooking(otherBooking, QStringLiteral("Add Keep From Record"), QStringLiteral("KRKPFROM"), etAdd);
  });
  editorsEditable = TBookingActionContext::granted(k.xsEditKeepFromAccess) && hasRow(k.qryKpFrom);
  // An add that failed was told once, with its cause; nothing was stored,
  // so the booking has nothing new to save either.
  if (told) return false;
  const int after = KeepFromRowCount(k, k.xsKRMNINO);
  const bool added = after > before;
  DataSet &booking = c.bookingRow();
  if (booking.state() != DataSetState::Edit && booking.state() != DataSetState::Insert) booking.edit();
  booking.fieldByName(QStringLiteral("KPFROM")).setAsBoolean(after > 0);
  k.SaveInmateRecord();
  return added;
}
