#pragma once
// Per-booking record numbers. Detail rows of a booking (movements, events,
// cases, charges, property, medical records and their sub-rows,
// warnings and disciplinary reports) carry a
// readable number unique within their booking or parent row, such as
// MOV0003 or CHRG0002, beside an integer sequence column: the next integer
// is the largest stored for the same parents plus one, the text a fixed
// prefix and that integer with at least three or four digits (MOV10000
// after MOV9999).
//
// Two ways to a number:
//
// 1. TdtmJailGetNextNumber (global dtmJailGetNextNumber, made on first use
//    by JailGetNextNumber() and kept until shutdown): KRGetNextMoveNo and
//    its twelve siblings read the largest integer without locks and reserve
//    nothing. A window uses them to show the number a new row will get.
//    On an error they warn (" / procedure: TdtmJailGetNextNumber.<name>")
//    and answer an empty text, the integer unchanged: the caller then adds
//    no row.
//
// 2. PostWithRecordNumber(dataSet, kind): posts a pending insert with its
//    number taken inside the transaction that inserts it. On the dataset's
//    connection (a savepoint inside a transaction the caller already has
//    open, so a caller's rollback takes the row back too) it reads the
//    largest integer of the row's parents with update locks (SQL Server:
//    WITH (UPDLOCK, HOLDLOCK); the embedded suite holds the file's write
//    lock from the transaction's start), keeps the number the row shows
//    when it is still free and otherwise gives the row the next free one,
//    posts, and commits. A failure (at the commit too) rolls its part
//    back, leaves the dataset in insert state with the values it had
//    before (a failed commit reloads the rows as stored and makes the
//    row new again) and raises the error; a caller that posts it inside
//    a transaction of its own brings it back the same way when that
//    transaction fails (PostInTransaction with this routine as its post
//    step). The suite's unique indexes on
//    the parents and the integer refuse any duplicate that a writer
//    outside these routines might try.
//
//      // a new movement of booking B, number shown at once:
//      int moveInt = 0;
//      const QString moveNo = dtmJailGetNextNumber->KRGetNextMoveNo(B, moveInt);
//      if (moveNo.isEmpty()) return false;          // warned already
//      q.append();
//      q.fieldByName("MOVENO").setAsString(moveNo);
//      q.fieldByName("MOVEINT").setAsInteger(moveInt);
//      q.fieldByName("BOOKNO").setAsString(B);  ...
//      PostMovementWithNumber(q);                   // or later, at save
//
//    The row's fields must include the number column, the integer column
//    and the parent columns of its kind (RecordNumberKind(...).parentColumns).
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

// The kinds of per-booking numbers.
enum class TRecordNumberKind {
  Move,
  Event,
  Case,
  Charge,
  Property,
  PropItem,
  Medical,
  Ticket,
  Dispense,
  PresItem,
  FollowUp,
  LabTest,
  MedSvc,
  Displn,
};
inline constexpr int RecordNumberKindCount = 14;

struct TRecordNumberKindInfo {
  TRecordNumberKind kind;
  QString operation;      // "KRGetNextMoveNo"
  QString queryName;      // "qryKRMove_MaxMoveInt"
  QString table;          // "KRMove"
  QString intColumn;      // "MoveInt"
  QString resultField;    // "MaxMoveInt"
  QString numberColumn;   // "MOVENO": where the text goes in the row
  QStringList parentColumns;  // "BookNo", "CaseNo", "MedVisit No", ...
  QStringList parentParams;   // "BookNo", "CaseNo", "MedVisitNo", ...
  QString prefix;         // "MOV"
  int digits = 4;         // at least this many digits
};
const TRecordNumberKindInfo &RecordNumberKind(TRecordNumberKind kind);
// The number text of an integer: the prefix and the zero-padded integer.
QString FormatRecordNumber(TRecordNumberKind kind, int value);

class TdtmJailGetNextNumber : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJailGetNextNumber(QObject *owner = nullptr);
  ~TdtmJailGetNextNumber() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;
  TNvMSQuery qryKRMove_MaxMoveInt, qryKREvent_MaxEventInt, qryKRCase_MaxCaseInt, qryKRCharge_MaxChargeInt,
      qryKRIProp_MaxPropertyInt, qryKRPItems_MaxPropItemInt, qryKRMedi_MaxMedicalInt, qryKRTicket_MaxTicketInt,
      qryKRMdLog_MaxDispenseInt, qryKRPMItem_MaxPresItemInt, qryKRMedApt_MaxFollowUpInt, qryKRMedLab_MaxLabTestInt,
      qryKRMedSvc_MaxMedSvcInt, qryKRDispln_MaxDisplnInt;
  // The jail connection was already open when the module was created.
  bool xbBuiltWithDBConnected = false;

  TNvMSQuery &Query(TRecordNumberKind kind);

  // Each answers the number text and hands back its integer; an empty text
  // (after a warning) when the database cannot answer. They always work on
  // the global instance.
  QString KRGetNextMoveNo(const QString &BookNo, int &NextMoveInt);
  QString KRGetNextEventNo(const QString &BookNo, int &NextEventInt);
  QString KRGetNextCaseNo(const QString &BookNo, int &NextCaseInt);
  QString KRGetNextChargeNo(const QString &BookNo, const QString &CaseNo, int &NextChargeInt);
  QString KRGetNextPropertyNo(const QString &BookNo, int &NextPropertyInt);
  QString KRGetNextPropItemNo(const QString &BookNo, const QString &PropertyNo, int &NextPropItemInt);
  QString KRGetNextMedicalNo(const QString &BookNo, int &NextMedicalInt);
  QString KRGetNextTicketNo(const QString &BookNo, const QString &EventNo, int &NextTicketInt);
  QString KRGetNextDispenseNo(const QString &BookNo, const QString &MedVisitNo, const QString &PrescrptNo,
                              const QString &PresItemNo, int &NextDispenseInt);
  QString KRGetNextPresItemNo(const QString &BookNo, const QString &MedVisitNo, const QString &PrescrptNo,
                              int &NextPresItemInt);
  QString KRGetNextFollowUpNo(const QString &BookNo, const QString &MedVisitNo, int &NextFollowUpInt);
  QString KRGetNextLabTestNo(const QString &BookNo, const QString &MedVisitNo, int &NextLabTestInt);
  QString KRGetNextMedSvcNo(const QString &BookNo, const QString &MedVisitNo, int &NextMedSvcInt);
  // A disciplinary report of the booking: "DSP" and four digits.
  QString KRGetNextDisplnNo(const QString &BookNo, int &NextDisplnInt);

  // Any kind: the booking number first, then the other parents in the
  // order of the kind's parent columns. Inside a transaction, pass its
  // connection: the read then joins it instead of waiting for it.
  QString GetNextNumber(TRecordNumberKind kind, const QStringList &parentValues, int &nextInt,
                        hv::db::Connection *connection = nullptr);

  void qryKRCase_MaxCaseIntAfterScroll(hv::db::DataSet &dataSet);

 private:
  QString ReadNextNumber(TRecordNumberKind kind, const QStringList &parentValues, int &nextInt,
                         hv::db::Connection *connection);
};

extern TdtmJailGetNextNumber *dtmJailGetNextNumber;
// The global instance, made (owned by the application) when there is none.
TdtmJailGetNextNumber &JailGetNextNumber();

// The largest integer stored for these parents, read with update locks on
// `connection` (call it inside a transaction); 0 when there is none.
int LockedMaxRecordInt(hv::db::Connection &connection, TRecordNumberKind kind, const QStringList &parentValues);

// Posts the pending insert of `dataSet`, a row of `kind`, with its number
// taken inside the transaction that inserts it (see above). Answers the
// integer the row got. The dataset must be in insert state.
int PostWithRecordNumber(hv::db::DataSet &dataSet, TRecordNumberKind kind);
// The same for a movement row (KRMOVE: MOVENO, MOVEINT, BOOKNO).
int PostMovementWithNumber(hv::db::DataSet &dataSet);

// While it lives, the store of the new row of `kind` whose UNIQUEKEY is
// `key` runs `step` (given the stored row, its number taken) inside the
// transaction PostWithRecordNumber stores it in, whichever window's save
// stores it: a row written by the step commits with the record and is
// rolled back with it, and a store refused writes none of it (the next
// store of the still new row runs the step again). A stored row is never
// stored so again, so the step runs for one store that commits.
class TFirstStoreStep {
 public:
  // A step waits for the first store of the new row `key` of `kind`.
  static bool waitingFor(TRecordNumberKind kind, const QString &key);

  TFirstStoreStep(TRecordNumberKind kind, QString key, std::function<void(hv::db::DataSet &stored)> step);
  ~TFirstStoreStep();
  TFirstStoreStep(const TFirstStoreStep &) = delete;
  TFirstStoreStep &operator=(const TFirstStoreStep &) = delete;

 private:
  friend int PostWithRecordNumber(hv::db::DataSet &dataSet, TRecordNumberKind kind);
  TRecordNumberKind kind_;
  QString key_;
  std::function<void(hv::db::DataSet &)> step_;
};
