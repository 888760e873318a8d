/*
 * Describes fourteen record-number kinds in one table indexed by the enum, and builds from each
 * kind a Max-of-integer SQL statement over its parent columns. The constructor gives each of the
 * module's fourteen queries that statement without locks, for the unlocked preview read in
 * ReadNextNumber. LockedMaxRecordInt runs the same statement with update locks on a caller's
 * connection. PostWithRecordNumber uses it inside its own transaction to settle the row's number,
 * post the row and run any TFirstStoreStep registered for its UNIQUEKEY before committing.
 * FormatRecordNumber turns the integer into the shown text on both paths.
 */
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/ondemandmodule.h"

#include <QCoreApplication>

#include <array>

#include "foundation/app/applicationterminate.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::db::DbError;

TdtmJailGetNextNumber *dtmJailGetNextNumber = nullptr;

namespace {

// Latin-1 conversion for the plain ASCII names of the kind table.
QString s(const char *text) { return QString::fromLatin1(text); }

const std::array<TRecordNumberKindInfo, RecordNumberKindCount> &kinds() {
  // Entries follow the enum's order, since RecordNumberKind indexes this array by the kind's
  // value, so a new kind needs its entry at the same place here and its query in Query(). Each
  // entry reads: kind, operation name for warnings, query object name, table, integer column,
  // result alias, number column, parent columns as written in SQL, the matching parameter names,
  // prefix and minimum digits.
  static const std::array<TRecordNumberKindInfo, RecordNumberKindCount> table{{
      {TRecordNumberKind::Move, s("KRGetNextMoveNo"), s("qryKRMove_MaxMoveInt"), s("KRMove"), s("MoveInt"),
       s("MaxMoveInt"), s("MOVENO"), {s("BookNo")}, {s("BookNo")}, s("MOV"), 4},
      {TRecordNumberKind::Event, s("KRGetNextEventNo"), s("qryKREvent_MaxEventInt"), s("KREvent"), s("EventInt"),
       s("MaxEventInt"), s("EVENTNO"), {s("BookNo")}, {s("BookNo")}, s("EVN"), 4},
      {TRecordNumberKind::Case, s("KRGetNextCaseNo"), s("qryKRCase_MaxCaseInt"), s("KRCase"), s("CaseInt"),
       s("MaxCaseInt"), s("CASENO"), {s("BookNo")}, {s("BookNo")}, s("CASE"), 4},
      {TRecordNumberKind::Charge, s("KRGetNextChargeNo"), s("qryKRCharge_MaxChargeInt"), s("KRCharge"),
       s("ChargeInt"), s("MaxChargeInt"), s("CHARGENO"), {s("BookNo"), s("CaseNo")}, {s("BookNo"), s("CaseNo")},
       s("CHRG"), 4},
      {TRecordNumberKind::Property, s("KRGetNextPropertyNo"), s("qryKRIProp_MaxPropertyInt"), s("KRIProp"),
       s("PropertyInt"), s("MaxPropertyInt"), s("PROPERTYNO"), {s("BookNo")}, {s("BookNo")}, s("PROP"), 4},
      {TRecordNumberKind::PropItem, s("KRGetNextPropItemNo"), s("qryKRPItems_MaxPropItemInt"), s("KRPItems"),
       s("PropItemInt"), s("MaxPropItemInt"), s("PROPITEMNO"), {s("BookNo"), s("PropertyNo")},
       {s("BookNo"), s("PropertyNo")}, s("PROPITEM"), 4},
      {TRecordNumberKind::Medical, s("KRGetNextMedicalNo"), s("qryKRMedi_MaxMedicalInt"), s("KRMedi"),
       s("MedicalInt"), s("MaxMedicalInt"), s("MEDICALNO"), {s("BookNo")}, {s("BookNo")}, s("MED"), 4},
      {TRecordNumberKind::Ticket, s("KRGetNextTicketNo"), s("qryKRTicket_MaxTicketInt"), s("KRTicket"),
       s("TicketInt"), s("MaxTicketInt"), s("TICKETNO"), {s("BookNo"), s("EventNo")}, {s("BookNo"), s("EventNo")},
       s("TCK"), 3},
      {TRecordNumberKind::Dispense, s("KRGetNextDispenseNo"), s("qryKRMdLog_MaxDispenseInt"), s("KRMdLog"),
       s("DispenseInt"), s("MaxDispenseInt"), s("DispenseNo"),
       {s("BookNo"), s("MedVisit No"), s("PrescrptNo"), s("PresItem_No")},
       {s("BookNo"), s("MedVisitNo"), s("PrescrptNo"), s("PresItem_No")}, s("DISP"), 3},
      {TRecordNumberKind::PresItem, s("KRGetNextPresItemNo"), s("qryKRPMItem_MaxPresItemInt"), s("KRPMItem"),
       s("PresItemInt"), s("MaxPresItemInt"), s("PresItem_No"), {s("BookNo"), s("MedVisit No"), s("PrescrptNo")},
       {s("BookNo"), s("MedVisitNo"), s("PrescrptNo")}, s("PRSI"), 3},
      {TRecordNumberKind::FollowUp, s("KRGetNextFollowUpNo"), s("qryKRMedApt_MaxFollowUpInt"), s("KRMedApt"),
       s("FollowUpInt"), s("MaxFollowUpInt"), s("FollowUpNo"), {s("BookNo"), s("MedVisit No")},
       {s("BookNo"), s("MedVisitNo")}, s("FWUP"), 3},
      {TRecordNumberKind::LabTest, s("KRGetNextLabTestNo"), s("qryKRMedLab_MaxLabTestInt"), s("KRMedLab"),
       s("LabTestInt"), s("MaxLabTestInt"), s("LabTestNo"), {s("BookNo"), s("MedVisit No")},
       {s("BookNo"), s("MedVisitNo")}, s("LABT"), 3},
      {TRecordNumberKind::MedSvc, s("KRGetNextMedSvcNo"), s("qryKRMedSvc_MaxMedSvcInt"), s("KRMedSvc"),
       s("MedSvcInt"), s("MaxMedSvcInt"), s("MedSvcNo"), {s("BookNo"), s("MedVisit No")},
       {s("BookNo"), s("MedVisitNo")}, s("MSVC"), 3},
      {TRecordNumberKind::Displn, s("KRGetNextDisplnNo"), s("qryKRDispln_MaxDisplnInt"), s("KRDispln"),
       s("DisplnInt"), s("MaxDisplnInt"), s("DISPLNNO"), {s("BookNo")}, {s("BookNo")}, s("DSP"), 4},
  }};
  return table;
}

// "[MedVisit No]" for a column with a blank, the name itself otherwise.
QString columnRef(const QString &column) {
  // Brackets let SQL Server read a column name with a blank, so MedVisit No becomes [MedVisit No];
  // the parameter keeps its blank-free name (MedVisitNo) from parentParams.
  return column.contains(u' ') ? u'[' + column + u']' : column;
}

// The kind's statement as lines: the largest integer of the parents; with
// `lockHint` the table carries it ("WITH (UPDLOCK, HOLDLOCK)").
QStringList maxStatement(const TRecordNumberKindInfo &k, const QString &lockHint = QString()) {
  // For Charge the lines read Select, Max(ChargeInt), As, MaxChargeInt, From, KRCharge, Where,
  // BookNo = :BookNo, And CaseNo = :CaseNo; MAX over no matching rows yields NULL.
  QStringList lines{s("Select"), QStringLiteral("  Max(%1)").arg(k.intColumn), s("As"),
                    QStringLiteral("  %1").arg(k.resultField), s("From"),
                    QStringLiteral("  %1%2").arg(k.table, lockHint.isEmpty() ? QString() : u' ' + lockHint),
                    s("Where")};
  // The first parent opens the Where clause and each further one is joined with And, so
  // parentColumns and parentParams must have the same length and order.
  for (int i = 0; i < k.parentColumns.size(); ++i)
    lines << QStringLiteral("%1%2 = :%3")
                 .arg(i == 0 ? s("  ") : s("  And "), columnRef(k.parentColumns[i]), k.parentParams[i]);
  return lines;
}

// Shown by the case query's after-scroll handler before the application is ended.
const char *const kRebuildWarning =
    "You build the Application with the DB connected, please close \r\nand rebuild with DB disconnected !!";

}  // namespace

const TRecordNumberKindInfo &RecordNumberKind(TRecordNumberKind kind) { return kinds()[size_t(kind)]; }

QString FormatRecordNumber(TRecordNumberKind kind, int value) {
  const TRecordNumberKindInfo &k = RecordNumberKind(kind);
  // Pads to the kind's digits but never cuts: Charge 2 gives CHRG0002, Ticket 12 gives TCK012, and
  // Move 10000 gives MOV10000.
  return k.prefix + QStringLiteral("%1").arg(value, k.digits, 10, QLatin1Char('0'));
}

TdtmJailGetNextNumber::TdtmJailGetNextNumber(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJAIL(this) {
  dtmJailGetNextNumber = this;
  setObjectName(QStringLiteral("dtmJailGetNextNumber"));
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  // Taken once, right after the connection is set up; the case query's after-scroll handler reads
  // it.
  xbBuiltWithDBConnected = dbJAIL.connected();

  // Each kind's query gets the lock-free statement, runs on the jail connection and is read-only.
  for (const TRecordNumberKindInfo &k : kinds()) {
    TNvMSQuery &q = Query(k.kind);
    q.setObjectName(k.queryName);
    q.setConnection(&dbJAIL);
    q.setSql(maxStatement(k));
    q.setReadOnly(true);
  }
  qryKRCase_MaxCaseInt.afterScroll = [this](DataSet &ds) { qryKRCase_MaxCaseIntAfterScroll(ds); };
}

TdtmJailGetNextNumber::~TdtmJailGetNextNumber() {
  if (dtmJailGetNextNumber == this) dtmJailGetNextNumber = nullptr;
}

TdtmJailGetNextNumber &JailGetNextNumber() { return OnDemandModule(dtmJailGetNextNumber); }

TNvMSQuery &TdtmJailGetNextNumber::Query(TRecordNumberKind kind) {
  // Pointers in enum order, matching the kind table; the kind selects one by its numeric value.
  TNvMSQuery *const queries[RecordNumberKindCount] = {
      &qryKRMove_MaxMoveInt,      &qryKREvent_MaxEventInt,     &qryKRCase_MaxCaseInt,     &qryKRCharge_MaxChargeInt,
      &qryKRIProp_MaxPropertyInt, &qryKRPItems_MaxPropItemInt, &qryKRMedi_MaxMedicalInt,  &qryKRTicket_MaxTicketInt,
      &qryKRMdLog_MaxDispenseInt, &qryKRPMItem_MaxPresItemInt, &qryKRMedApt_MaxFollowUpInt, &qryKRMedLab_MaxLabTestInt,
      &qryKRMedSvc_MaxMedSvcInt,  &qryKRDispln_MaxDisplnInt};
  return *queries[size_t(kind)];
}

void TdtmJailGetNextNumber::qryKRCase_MaxCaseIntAfterScroll(DataSet &) {
  // When the connection was open at construction, a scroll of the case query warns and ends the
  // application; otherwise the handler does nothing.
  if (!xbBuiltWithDBConnected) return;
  hv::ui::messageDlg(QLatin1String(kRebuildWarning), hv::ui::MsgKind::Warning, hv::ui::mbOK);
  TerminateApplication();
}

QString TdtmJailGetNextNumber::GetNextNumber(TRecordNumberKind kind, const QStringList &parentValues, int &nextInt,
                                            hv::db::Connection *connection) {
  // Goes through JailGetNextNumber(), which makes the global module if none exists, so the read
  // always uses that instance's queries.
  return JailGetNextNumber().ReadNextNumber(kind, parentValues, nextInt, connection);
}

QString TdtmJailGetNextNumber::ReadNextNumber(TRecordNumberKind kind, const QStringList &parentValues, int &nextInt,
                                             hv::db::Connection *connection) {
  const TRecordNumberKindInfo &k = RecordNumberKind(kind);
  TNvMSQuery &q = Query(kind);
  ConnectionSwitch use(q, connection);
  try {
    q.close();
    for (int i = 0; i < k.parentParams.size(); ++i)
      q.paramByName(k.parentParams[i]).value = parentValues.value(i);
    q.open();
    // The largest stored integer plus one: with MOV0003 stored for the booking, the next integer
    // is 4 and the text MOV0004. Nothing is locked or reserved, so two windows can read the same
    // next number; PostWithRecordNumber settles it at store time.
    const int next = q.fieldByName(k.resultField).asInteger() + 1;
    q.close();
    nextInt = next;
    return FormatRecordNumber(kind, next);
  } catch (const std::exception &e) {
    q.close();
    // The cursor is set back to the arrow before the warning, whatever the caller left it as.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    // The warning names the kind's operation, for example KRGetNextChargeNo.
    hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TdtmJailGetNextNumber.") + k.operation);
    return QString();
  }
}

QString TdtmJailGetNextNumber::KRGetNextMoveNo(const QString &BookNo, int &NextMoveInt) {
  // The named wrappers pass their parents in the kind's parent-column order, with the booking
  // number first.
  return GetNextNumber(TRecordNumberKind::Move, {BookNo}, NextMoveInt);
}
QString TdtmJailGetNextNumber::KRGetNextEventNo(const QString &BookNo, int &NextEventInt) {
  return GetNextNumber(TRecordNumberKind::Event, {BookNo}, NextEventInt);
}
QString TdtmJailGetNextNumber::KRGetNextCaseNo(const QString &BookNo, int &NextCaseInt) {
  return GetNextNumber(TRecordNumberKind::Case, {BookNo}, NextCaseInt);
}
QString TdtmJailGetNextNumber::KRGetNextChargeNo(const QString &BookNo, const QString &CaseNo, int &NextChargeInt) {
  return GetNextNumber(TRecordNumberKind::Charge, {BookNo, CaseNo}, NextChargeInt);
}
QString TdtmJailGetNextNumber::KRGetNextPropertyNo(const QString &BookNo, int &NextPropertyInt) {
  return GetNextNumber(TRecordNumberKind::Property, {BookNo}, NextPropertyInt);
}
QString TdtmJailGetNextNumber::KRGetNextPropItemNo(const QString &BookNo, const QString &PropertyNo,
                                                   int &NextPropItemInt) {
  return GetNextNumber(TRecordNumberKind::PropItem, {BookNo, PropertyNo}, NextPropItemInt);
}
QString TdtmJailGetNextNumber::KRGetNextMedicalNo(const QString &BookNo, int &NextMedicalInt) {
  return GetNextNumber(TRecordNumberKind::Medical, {BookNo}, NextMedicalInt);
}
QString TdtmJailGetNextNumber::KRGetNextTicketNo(const QString &BookNo, const QString &EventNo, int &NextTicketInt) {
  return GetNextNumber(TRecordNumberKind::Ticket, {BookNo, EventNo}, NextTicketInt);
}
QString TdtmJailGetNextNumber::KRGetNextDispenseNo(const QString &BookNo, const QString &MedVisitNo,
                                                   const QString &PrescrptNo, const QString &PresItemNo,
                                                   int &NextDispenseInt) {
  // Four parents: booking, medical visit, prescription and prescription item, bound to BookNo,
  // [MedVisit No], PrescrptNo and PresItem_No.
  return GetNextNumber(TRecordNumberKind::Dispense, {BookNo, MedVisitNo, PrescrptNo, PresItemNo}, NextDispenseInt);
}
QString TdtmJailGetNextNumber::KRGetNextPresItemNo(const QString &BookNo, const QString &MedVisitNo,
                                                   const QString &PrescrptNo, int &NextPresItemInt) {
  return GetNextNumber(TRecordNumberKind::PresItem, {BookNo, MedVisitNo, PrescrptNo}, NextPresItemInt);
}
QString TdtmJailGetNextNumber::KRGetNextFollowUpNo(const QString &BookNo, const QString &MedVisitNo,
                                                   int &NextFollowUpInt) {
  return GetNextNumber(TRecordNumberKind::FollowUp, {BookNo, MedVisitNo}, NextFollowUpInt);
}
QString TdtmJailGetNextNumber::KRGetNextLabTestNo(const QString &BookNo, const QString &MedVisitNo,
                                                  int &NextLabTestInt) {
  return GetNextNumber(TRecordNumberKind::LabTest, {BookNo, MedVisitNo}, NextLabTestInt);
}
QString TdtmJailGetNextNumber::KRGetNextMedSvcNo(const QString &BookNo, const QString &MedVisitNo, int &NextMedSvcInt) {
  return GetNextNumber(TRecordNumberKind::MedSvc, {BookNo, MedVisitNo}, NextMedSvcInt);
}
QString TdtmJailGetNextNumber::KRGetNextDisplnNo(const QString &BookNo, int &NextDisplnInt) {
  return GetNextNumber(TRecordNumberKind::Displn, {BookNo}, NextDisplnInt);
}

// ---- Numbers taken inside the inserting transaction ---------------------------

int LockedMaxRecordInt(hv::db::Connection &connection, TRecordNumberKind kind, const QStringList &parentValues) {
  // Binds the parents by parameter name as ReadNextNumber does, but runs the statement directly on
  // the connection with WITH (UPDLOCK, HOLDLOCK) on the table, so what it reads stays locked until
  // the transaction ends.
  const TRecordNumberKindInfo &k = RecordNumberKind(kind);
  hv::db::ParamValues params;
  for (int i = 0; i < k.parentParams.size(); ++i) params << qMakePair(k.parentParams[i], QVariant(parentValues.value(i)));
  const hv::db::ResultSet rs =
      connection.select(maxStatement(k, QStringLiteral("WITH (UPDLOCK, HOLDLOCK)")).join(u'\n'), params);
  // An empty result, or NULL from MAX when the parents have no rows yet, counts as 0, so the first
  // row gets 1.
  if (rs.rows.empty() || rs.rows.front().isEmpty()) return 0;
  const QVariant v = rs.rows.front().front();
  return v.isNull() ? 0 : v.toInt();
}

namespace {

// The steps alive, newest last.
QList<TFirstStoreStep *> &firstStoreSteps() {
  // A function-local static, so the list exists before the first step registers; only the steps'
  // own constructor and destructor add and remove its raw pointers.
  static QList<TFirstStoreStep *> steps;
  return steps;
}

}  // namespace

TFirstStoreStep::TFirstStoreStep(TRecordNumberKind kind, QString key, std::function<void(DataSet &stored)> step)
    : kind_(kind), key_(std::move(key)), step_(std::move(step)) {
  // Registering in the constructor and leaving in the destructor ties the step to this object's
  // lifetime; copying is deleted so no second object holds the same registration.
  firstStoreSteps().append(this);
}

TFirstStoreStep::~TFirstStoreStep() { firstStoreSteps().removeOne(this); }

bool TFirstStoreStep::waitingFor(TRecordNumberKind kind, const QString &key) {
  // An empty key never waits, matching PostWithRecordNumber, which also skips steps with an empty
  // key.
  if (key.isEmpty()) return false;
  for (const TFirstStoreStep *step : std::as_const(firstStoreSteps()))
    if (step->kind_ == kind && step->key_ == key) return true;
  return false;
}

int PostWithRecordNumber(DataSet &dataSet, TRecordNumberKind kind) {
  const TRecordNumberKindInfo &k = RecordNumberKind(kind);
  // Stored rows being edited are refused: only a new row can take a number.
  if (dataSet.state() != DataSetState::Insert)
    throw DbError(QStringLiteral("%1: a numbered row can only be posted while it is being added").arg(dataSet.name()));
  hv::db::Connection *connection = dataSet.connection();
  if (!connection) throw DbError(QStringLiteral("%1: Connection is not defined").arg(dataSet.name()));
  QStringList parents;
  // Parent values come from the row itself, in parent-column order, for example BookNo for a
  // movement.
  for (const QString &column : k.parentColumns) parents << dataSet.fieldByName(column).asString();
  hv::db::Field &number = dataSet.fieldByName(k.numberColumn);
  hv::db::Field &integer = dataSet.fieldByName(k.intColumn);
  // The row as the officer left it, brought back when it is not stored.
  const TPendingRecord before(dataSet);
  // The number and integer as shown, put back when the post itself fails.
  const QVariant numberBefore = number.value(), integerBefore = integer.value();

  // Everything from the locked read to the steps runs in this transaction, so another writer using
  // this routine cannot come between the number check and the insert.
  connection->startTransaction();
  try {
    const int largest = LockedMaxRecordInt(*connection, kind, parents);
    // The number shown stays unless a row stored meanwhile holds it (or the
    // row shows none).
    int taken = integer.isNull() ? 0 : integer.asInteger();
    // Shown 5 with largest 4 keeps 5; shown 5 with largest 7 becomes 8 and MOV0008; a shown number
    // above the largest, such as 9 over 4, is kept as it is.
    if (taken <= largest) {
      taken = largest + 1;
      integer.setAsInteger(taken);
      number.setAsString(FormatRecordNumber(kind, taken));
    }
    // Posting before the steps gives them the stored row with its final number.
    dataSet.post();
    // Steps run only when the dataset has a UNIQUEKEY field and a step's key equals it. The loop
    // walks a copy of the list, so steps made or dropped while a step runs do not change the list
    // being walked.
    if (const hv::db::Field *key = dataSet.findField(QStringLiteral("UNIQUEKEY")))
      for (TFirstStoreStep *step : QList<TFirstStoreStep *>(firstStoreSteps()))
        if (step->kind_ == kind && !step->key_.isEmpty() && step->key_ == key->asString()) step->step_(dataSet);
    // The commit comes after the steps, so rows they write commit or roll back together with the
    // record.
    connection->commit();
    return taken;
  } catch (...) {
    // A rollback error is swallowed so that the original error is the one rethrown.
    try {
      connection->rollback();
    } catch (...) {
    }
    try {
      // The dataset's state tells which stage failed: still inserting means only the number fields
      // may have been changed by the number check, and only those that differ are written back.
      if (dataSet.state() == DataSetState::Insert) {
        // Not posted: the number it showed.
        if (number.value() != numberBefore) number.setValue(numberBefore);
        if (integer.value() != integerBefore) integer.setValue(integerBefore);
      } else {
        // Posted, and taken back by the rollback: a new row again.
        before.Restore(dataSet);
      }
    } catch (...) {
    }
    // Errors while restoring are dropped too, so the caller always gets the original error.
    throw;
  }
}

// Movement rows use MOVENO, MoveInt and BookNo from the Move entry of the kind table.
int PostMovementWithNumber(DataSet &dataSet) { return PostWithRecordNumber(dataSet, TRecordNumberKind::Move); }
