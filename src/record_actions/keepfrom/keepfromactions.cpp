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
#include "foundation/db/nvdatasets.h"
#include "foundation/db/restsonstored.h"
#include "foundation/db/translog.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/rowsasread.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"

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
                          const QString &ecsoId, const QString &comment, const QString &kpfBookNo,
                          const QDateTime &deleteDate, DataSet *asShown, hv::db::RowsAsRead *asRead) {
  TdtmKarrow &k = c.karrow;
  hv::db::StoredProc &copy = k.spnvCopyToKeepFromHistory;
  copy.param(QStringLiteral("@KeepFromKey")).value = key;
  copy.param(QStringLiteral("@DeletedByPerno")).value =
      dtmAccess ? dtmAccess->GetLoginPERNO(k.xsKRUserName) : c.officerPerNo;
  copy.param(QStringLiteral("@Comment")).value = comment;
  copy.param(QStringLiteral("@DeleteDate")).value = deleteDate;
  copy.execProc();
  if (asShown) {
    // The entry as the list read it: its DELETE requires every column as
    // read, so an entry another workstation changed meanwhile stays.
    if (text(*asShown, "UNIQUEKEY") != key) throw hv::db::RowChangedError(hv::db::rowChangedMessage());
    asShown->deleteRecord();
  } else if (asRead) {
    // The entry as read before the questions: deleted only as it was read.
    asRead->deleteAll();
  } else {
    k.dbJAIL.executeOneRow(QStringLiteral("Delete From KRKpFrom Where UniqueKey = :deleteKey"),
                           {{QStringLiteral("deleteKey"), key}});
  }
  // The person's flag goes with the last entry of his list, as stored now.
  if (!bookNo.isEmpty() && KeepFromRowCount(k, ecsoId) == 0) {
    k.dbJAIL.execute(QStringLiteral("Update Karrow set KPFROM = 0 where BookNo = :bookNo"),
                     {{QStringLiteral("bookNo"), bookNo}});
    k.dbJAIL.execute(QStringLiteral("Update KRHisto set KPFROM = 0 where BookNo = :bookNo"),
                     {{QStringLiteral("bookNo"), bookNo}});
  }
  c.audit(bookNo, ecsoId, kpfBookNo, QStringLiteral("Delete Keep From Record"), QStringLiteral("KRKPFROM"), etDelete);
}

namespace {

// The columns of a keep-from entry the officer sees (the list, the comment
// editor and the entry's window): what his Delete rests on.
const QStringList &KeepFromEntryColumns() {
  static const QStringList columns{
      QStringLiteral("UNIQUEKEY"), QStringLiteral("BOOKNO"),          QStringLiteral("ECSOID"),
      QStringLiteral("KPF_BOOKNO"), QStringLiteral("KPF_MNINO"),      QStringLiteral("LNAME"),
      QStringLiteral("FNAME"),      QStringLiteral("MNAME"),          QStringLiteral("FACILITY"),
      QStringLiteral("CELLNO"),     QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("VIC_UPDATE"),
      QStringLiteral("KeepFromType"), QStringLiteral("AddedByPerno"), QStringLiteral("AddedOn")};
  return columns;
}

// The mirror of the inmate's entry against `other` on the other person's
// list, read with every column (none: nothing read, and the delete then
// requires that none was stored meanwhile).
void ReadMirror(TdtmKarrow &k, hv::db::RowsAsRead &mirror, const QString &other, const QString &ecsoId) {
  const hv::db::ParamValues persons{{QStringLiteral("ecsoId"), other}, {QStringLiteral("kpfMniNo"), ecsoId}};
  const auto rs = k.dbJAIL.select(QStringLiteral("Select UNIQUEKEY from KRKpFrom Where EcsoId = :ecsoId and "
                                                 "KPF_MNINO = :kpfMniNo order by UNIQUEKEY"),
                                  persons);
  if (rs.rows.empty())
    mirror.read(QStringLiteral("KRKPFROM"), QStringLiteral("ECSOID = :ecsoId AND KPF_MNINO = :kpfMniNo"), persons);
  else
    mirror.read(QStringLiteral("KRKPFROM"), QStringLiteral("UNIQUEKEY = :key"),
                {{QStringLiteral("key"), rs.rows.front().value(0)}});
}

}  // namespace

bool DeleteKeepFromExecute(const TBookingActionContext &c, const TKeepFromReasonInput &input) {
  TdtmKarrow &k = c.karrow;
  DataSet &list = k.qryKpFrom;
  if (!hasRow(list) || list.fieldByName(QStringLiteral("BOOKNO")).isNull()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return false;
  }
  // The entry as the officer sees it as he chooses: the questions are
  // answered about it, and the delete rests on it.
  const QVariantList shown = hv::ui::shownValues(list, KeepFromEntryColumns());
  const QString key = text(list, "UNIQUEKEY"), other = text(list, "KPF_MNINO"), kpfBookNo = text(list, "KPF_BOOKNO");
  // Its mirror on the other person's list goes with it as read now.
  hv::db::RowsAsRead mirror(k.dbJAIL);
  ReadMirror(k, mirror, other, text(c.bookingRow(), "ECSOID"));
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
  const QString bookNo = text(booking, "BOOKNO"), ecsoId = text(booking, "ECSOID");
  // The lists as stored afterwards, whatever refused or failed the delete.
  const auto showStored = [&k] {
    for (DataSet *q : {static_cast<DataSet *>(&k.qryKpFrom), static_cast<DataSet *>(&k.qryDeletedKeepFrom)})
      try {
        if (q->active()) q->refresh();
      } catch (...) {
      }
  };
  try {
    // Every writer of either inmate's keep-from list takes both bookings'
    // record locks; the entry and its mirror are held too, so that none is
    // deleted while another workstation edits it.
    const TParentRecordLock ownBooking(k.dbJAIL, QStringLiteral("KARROW"), k.BookingRecordKey(bookNo));
    const TParentRecordLock otherBooking(k.dbJAIL, QStringLiteral("KARROW"), k.BookingRecordKey(kpfBookNo));
    const TParentRecordLock entry(k.dbJAIL, QStringLiteral("KRKPFROM"), key);
    const QVariantList mirrorKeys = mirror.values(QStringLiteral("KRKPFROM"), QStringLiteral("UNIQUEKEY"));
    const TParentRecordLock mirrorEntry(k.dbJAIL, QStringLiteral("KRKPFROM"),
                                        mirrorKeys.isEmpty() ? QString() : mirrorKeys.front().toString());
    InBookingTransaction(k, {}, [&] {
      // Decided again after every question: the list still shows the
      // entry the officer was asked about, and its DELETE requires it as
      // the list read it.
      if (!hv::ui::stillAsShown(list, KeepFromEntryColumns(), shown))
        throw hv::db::RowChangedError(hv::db::rowChangedMessage());
      DeleteKeepFromRecord(c, key, bookNo, ecsoId, comment, kpfBookNo, deleteDate, &list);
      // The mirror row on the other person's list, as read before the
      // question: one changed, deleted or stored meanwhile refuses the
      // whole delete.
      if (!mirrorKeys.isEmpty()) {
        const auto column = [&](const char *name) {
          return mirror.values(QStringLiteral("KRKPFROM"), QLatin1String(name)).value(0).toString();
        };
        DeleteKeepFromRecord(c, column("UNIQUEKEY"), column("BOOKNO"), column("ECSOID"), comment, column("KPF_BOOKNO"),
                             deleteDate, nullptr, &mirror);
      } else {
        mirror.deleteAll();
      }
    });
  } catch (const ENvDBLockError &e) {
    // Another workstation holds a booking or an entry of the pair: told
    // once, as every lock is, nothing deleted.
    showStored();
    hv::ui::refusalBox(hv::ui::exceptionText(e));
    return false;
  } catch (...) {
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
