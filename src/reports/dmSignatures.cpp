/*
 * Keeps one shared signature module that reads which reports take signatures and their fields,
 * writes a signing's attachment and signature rows, and feeds stored signatures to report data
 * sets. The reports query drives the fields query: every openReports call reopens the fields for
 * the first report row. The attachment and signature queries follow the attachment key, and the
 * signature query keeps its last filter across reopenings. Registered data sets copy the signature
 * query's rows through signatureColumns and signatureRows, and change only when Refresh runs,
 * directly or through RefreshSignatureDataSets or ClearSignatures.
 */
#include "reports/dmSignatures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/translog.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

// Cleared by the module's destructor, so it is null before the first Signatures() call and after
// the module is freed.
TdtmSignatures *dtmSignatures = nullptr;

TdtmSignatures &Signatures() {
  // The application object owns the module, so it is freed with the application; without a
  // QCoreApplication it has no owner.
  if (!dtmSignatures) dtmSignatures = new TdtmSignatures(QCoreApplication::instance());
  return *dtmSignatures;
}

// ---------------------------------------------------------------- data sets

TSignatureDataSet::TSignatureDataSet(const QString &name, int signatureType, int position, QObject *owner)
    : QObject(owner),
      hv::report::MemoryPipeline(name, {QStringLiteral("UniqueKey"), QStringLiteral("AttachmentFKey"), QStringLiteral("Pos"),
                                       QStringLiteral("SignatureType"), QStringLiteral("SIGNATUREIMAGE")}),
      type_(signatureType),
      pos_(position) {
  // A position below zero matches every position; the column list fixed above gives the order of
  // each row Refresh builds.
  setObjectName(name);
}

TSignatureDataSet::~TSignatureDataSet() = default;

QString TSignatureDataSet::filterText() const {
  // Example: type 2 with position 2 gives "SignatureType = 2 AND Pos = 2"; a negative position
  // leaves the Pos part out.
  QString f = QStringLiteral("SignatureType = %1").arg(type_);
  if (pos_ >= 0) f += QStringLiteral(" AND Pos = %1").arg(pos_);
  return f;
}

void TSignatureDataSet::Open() {
  // Opening reads at once, so a set opened before any signing holds whatever the signature query
  // holds, which is nothing while it is closed or cleared.
  open_ = true;
  Refresh();
}

void TSignatureDataSet::Close() {
  open_ = false;
  clear();
}

void TSignatureDataSet::Refresh() {
  // Emptied first, so a set without a provider, or whose provider is gone, ends with no rows.
  clear();
  if (!provider_) return;
  const QStringList cols = provider_->signatureColumns();
  // Columns are matched by name, so any column order of the signature table works; without a
  // SignatureType column no row passes, and with a position asked but no Pos column none does
  // either.
  const int iType = cols.indexOf(QStringLiteral("SignatureType"));
  const int iPos = cols.indexOf(QStringLiteral("Pos"));
  QVector<QVariantList> rows;
  for (const QVariantList &r : provider_->signatureRows()) {
    if (iType < 0 || r.value(iType).toInt() != type_) continue;
    // Example: for type 2 at position 2, a type 2 row at Pos 1 is skipped, while a set with
    // position -1 keeps it.
    if (pos_ >= 0 && (iPos < 0 || r.value(iPos).toInt() != pos_)) continue;
    QVariantList out;
    for (const QString &f : fieldNames()) {
      const int i = cols.indexOf(f);
      // A field the signature table lacks comes out as a null value.
      out << (i < 0 ? QVariant() : r.value(i));
    }
    rows << out;
  }
  setRows(rows);
}

// ---------------------------------------------------------------- module

TdtmSignatures::TdtmSignatures(QObject *owner)
    : QObject(owner),
      NvConfigInfo(this),
      dbCFG(this),
      dbJAIL(this),
      qrySignatureReports(this),
      qrySignatureFields(this),
      qryAttachment(this),
      qrySignature(this),
      qrySetReportUsed(this),
      qrySetFieldPortUsed(this),
      qrySetFieldCaptureUsed(this) {
  setObjectName(QStringLiteral("dtmSignatures"));
  SetupSuiteConnection(dbCFG, QStringLiteral("dbCFG"), &NvConfigInfo, QStringLiteral("CFG"));
  // dbJAIL is set up even when the booking module's jail connection is used instead below.
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  auto setup = [](TNvMSQuery &q, const char *name, hv::db::Connection *c, const QString &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(c);
    q.setSqlText(sql);
  };
  setup(qrySignatureReports, "qrySignatureReports", &dbCFG,
        QStringLiteral("SELECT * FROM CfgSignatureReports WHERE 1 = 1 &Where ORDER BY ReportName"));
  // Detail of the report in view.
  setup(qrySignatureFields, "qrySignatureFields", &dbCFG,
        QStringLiteral("SELECT UniqueKey, Pos, Caption, DeviceType, SignatureField, BindingField, SignatureType, ComPort, "
                       "Capture FROM CfgSignatureFields WHERE ReportTypeFKey = :REPORTTYPEFKEY AND "
                       "((:ShowNonCapturedSignatures = 1) OR (Capture = 1)) &ExcludeSigTypeFilter ORDER BY Pos ASC"));
  setup(qrySetReportUsed, "qrySetReportUsed", &dbCFG,
        QStringLiteral("UPDATE CfgSignatureReports SET Used = :USED WHERE UniqueKey = :UKEY"));
  setup(qrySetFieldPortUsed, "qrySetFieldPortUsed", &dbCFG,
        QStringLiteral("UPDATE CfgSignatureFields SET Comport = :COMPORT WHERE UniqueKey = :UKEY"));
  setup(qrySetFieldCaptureUsed, "qrySetFieldCaptureUsed", &dbCFG,
        QStringLiteral("UPDATE CfgSignatureFields SET Capture = :CAPTURE WHERE UniqueKey = :UKEY"));
  // The attachment and signature queries get no connection here; setConnection below gives them
  // one, and their table comes from the TableName macro the table name setters fill.
  setup(qryAttachment, "qryAttachment", nullptr, QStringLiteral("SELECT * FROM &TableName WHERE UniqueKey = :UNIQUEKEY"));
  // Detail of the attachment row: only its signature rows.
  setup(qrySignature, "qrySignature", nullptr,
        QStringLiteral("SELECT * FROM &TableName WHERE AttachmentFKey = :ATTACHMENTFKEY &Where"));
  // The filter macros start empty so the statements run unfiltered until openReports, openFields
  // or reopenSignatures fill them.
  qrySignatureReports.macroByName(QStringLiteral("Where")).value.clear();
  qrySignatureFields.macroByName(QStringLiteral("ExcludeSigTypeFilter")).value.clear();
  qrySignature.macroByName(QStringLiteral("Where")).value.clear();

  setAttachedToFKeyFields(QStringLiteral("AttachedToFKey"));
  // What no caller of the system sets: the jail connection, the booking
  // attachment table, the signature table and the signed-in officer.
  setConnection(dtmKarrow ? static_cast<hv::db::Connection *>(&dtmKarrow->dbJAIL) : &dbJAIL);
  setAttachmentTableName(QStringLiteral("KRAttachments"));
  setSignatureTableName(QStringLiteral("KRSignatures"));
  if (dtmAccess) {
    try {
      // A failing officer lookup leaves the user key empty instead of stopping the module; with no
      // access module it is never set.
      setUserFKey(dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
    } catch (...) {
      setUserFKey(QString());
    }
  }
}

TdtmSignatures::~TdtmSignatures() {
  // Only the instance the global points to clears it, so freeing another module leaves the shared
  // one in place.
  if (dtmSignatures == this) dtmSignatures = nullptr;
}

void TdtmSignatures::setConnection(hv::db::Connection *c) {
  connection_ = c;
  // Both queries are closed before the swap so no open result stays tied to the old connection;
  // they stay closed until next reopened.
  qryAttachment.close();
  qrySignature.close();
  qryAttachment.setConnection(c);
  qrySignature.setConnection(c);
}

void TdtmSignatures::setAttachmentTableName(const QString &name) {
  attachmentTable_ = name;
  qryAttachment.macroByName(QStringLiteral("TableName")).value = name;
}

void TdtmSignatures::setSignatureTableName(const QString &name) {
  signatureTable_ = name;
  qrySignature.macroByName(QStringLiteral("TableName")).value = name;
}

void TdtmSignatures::setAttachedToFKey(const QString &value) {
  attachedToFKey_ = value;
  // Values pair with the fields of setAttachedToFKeyFields by index; e.g. fields "FACICODE;BOOKNO"
  // with value "A;123" set FACICODE to A and BOOKNO to 123. A new owner key empties the shown
  // signatures.
  keyValues_ = value.split(QLatin1Char(';'));
  ClearSignatures();
}

void TdtmSignatures::setAttachedToFKeyFields(const QString &value) {
  attachedToFKeyFields_ = value;
  // Entries are trimmed only when CreateAttachmentRecord uses them.
  keyFields_ = value.split(QLatin1Char(';'));
}

void TdtmSignatures::setAttachmentUniqueKey(const QString &key) {
  attachmentUniqueKey_ = key;
  qryAttachment.close();
  qryAttachment.paramByName(QStringLiteral("UNIQUEKEY")).value = key;
  qryAttachment.open();
  // The signature query reopens with its last filter, so a filter from FilterSignatureRecordByPos
  // or ClearSignatures still holds for the new key; the data sets are not refreshed here.
  reopenSignatures(signatureWhere_);
}

void TdtmSignatures::setShowNonCapturedSignatures(bool value) {
  // An unchanged value does nothing; a closed fields query stays closed and takes the value at its
  // next opening.
  if (value == showNonCaptured_) return;
  const bool wasOpen = qrySignatureFields.active();
  qrySignatureFields.close();
  showNonCaptured_ = value;
  if (wasOpen) openFields();
}

void TdtmSignatures::openReports(const QString &where, const hv::db::ParamValues &values) {
  qrySignatureReports.close();
  // The where text and its values are bound together; the fields query then follows the first
  // report row.
  SetBoundMacro(qrySignatureReports, QStringLiteral("Where"), where, values);
  qrySignatureReports.open();
  openFields();
}

void TdtmSignatures::openFields() {
  qrySignatureFields.close();
  QStringList types;
  // Example: excluded types "3", " 5" and "x" give " AND SignatureType NOT IN (3,5)"; with no
  // usable number there is no filter.
  for (const QString &t : excludeTypes_) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (ok) types << QString::number(n);  // only numbers go into the statement
  }
  qrySignatureFields.macroByName(QStringLiteral("ExcludeSigTypeFilter")).value =
      types.isEmpty() ? QString() : QStringLiteral(" AND SignatureType NOT IN (") + types.join(QLatin1Char(',')) + u')';
  qrySignatureFields.paramByName(QStringLiteral("ShowNonCapturedSignatures")).value = showNonCaptured_ ? 1 : 0;
  // With no report row the key is null, which no field row's key equals, so the fields query opens
  // empty.
  qrySignatureFields.paramByName(QStringLiteral("REPORTTYPEFKEY")).value =
      qrySignatureReports.isEmpty() ? QVariant() : qrySignatureReports.fieldByName(QStringLiteral("UniqueKey")).value();
  qrySignatureFields.open();
}

bool TdtmSignatures::ReportsUsed(const QString &reportKey) {
  OpenReport(reportKey);
  // A key with no report row counts as not used; the call also leaves the reports and fields
  // queries on that report.
  if (qrySignatureReports.isEmpty()) return false;
  return qrySignatureReports.fieldByName(QStringLiteral("Used")).asBoolean();
}

void TdtmSignatures::OpenReport(const QString &reportKey) {
  openReports(QStringLiteral("AND UniqueKey = :ReportKey"), {{QStringLiteral("ReportKey"), reportKey}});
}

void TdtmSignatures::ListReportsByGroup(const QString &programGroup) {
  openReports(QStringLiteral("AND ProgramGroup = :ProgramGroup"), {{QStringLiteral("ProgramGroup"), programGroup}});
}

bool TdtmSignatures::AddSignatureDataSets(const std::vector<TSignatureDataSet *> &dataSets) {
  try {
    // Pointers to freed sets go first so the duplicate check below compares live sets only.
    std::erase_if(dataSets_, [](const QPointer<TSignatureDataSet> &p) { return p.isNull(); });
    for (TSignatureDataSet *ds : dataSets) {
      if (!ds) continue;
      const bool known = std::any_of(dataSets_.begin(), dataSets_.end(),
                                     [ds](const QPointer<TSignatureDataSet> &p) { return p.data() == ds; });
      // A set given twice, or already registered, is skipped, so each set gets one destroyed
      // connection.
      if (known) continue;
      ds->setProvider(this);
      dataSets_.emplace_back(ds);
      // A freed set leaves the list.
      connect(ds, &QObject::destroyed, this, [this](QObject *gone) {
        std::erase_if(dataSets_, [gone](const QPointer<TSignatureDataSet> &p) {
          return p.isNull() || static_cast<QObject *>(p.data()) == gone;
        });
      });
    }
    // Null entries are ignored; false comes only from an exception, after the warning box.
    return true;
  } catch (...) {
    hv::ui::warningBox(hv::ui::exceptionText(std::current_exception()) +
                       QStringLiteral(" / Procedure : TdtmSignatures.AddSignatureDataSets"));
    return false;
  }
}

void TdtmSignatures::RefreshSignatureDataSets() {
  for (const auto &ds : dataSets_) {
    // Closed sets are left as they are; they read the rows when opened.
    if (ds && ds->active()) ds->Refresh();
  }
}

void TdtmSignatures::reopenSignatures(const QString &where) {
  // The filter is kept so setAttachmentUniqueKey can reopen a new key with the same one.
  signatureWhere_ = where;
  qrySignature.close();
  qrySignature.macroByName(QStringLiteral("Where")).value = where;
  qrySignature.paramByName(QStringLiteral("ATTACHMENTFKEY")).value = attachmentUniqueKey_;
  qrySignature.open();
}

void TdtmSignatures::ClearSignatures() {
  // The filter 1 = 2 matches no row, so the query is open but empty and every open data set
  // empties with it.
  reopenSignatures(QStringLiteral(" AND 1 = 2 "));
  RefreshSignatureDataSets();
}

QStringList TdtmSignatures::signatureColumns() const {
  QStringList cols;
  // This order matches the column index valueAt uses in signatureRows, which Refresh relies on to
  // pair names with values.
  for (const auto &f : qrySignature.fields()) cols << f->fieldName();
  return cols;
}

QVector<QVariantList> TdtmSignatures::signatureRows() const {
  QVector<QVariantList> rows;
  // A closed query gives no rows, leaving each refreshing data set empty.
  if (!qrySignature.active()) return rows;
  for (int r = 0; r < qrySignature.recordCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < qrySignature.fieldCount(); ++c) row << qrySignature.valueAt(r, c);
    rows << row;
  }
  return rows;
}

void TdtmSignatures::discardRow(hv::db::DataSet &q, bool posted) {
  try {
    // The pending change goes; a row stored before goes as well.
    if (q.state() == hv::db::DataSetState::Insert || q.state() == hv::db::DataSetState::Edit) q.cancel();
    if (posted && !q.isEmpty()) q.deleteRecord();
  } catch (...) {
    // The caller's transaction, when there is one, takes the row back.
  }
}

bool TdtmSignatures::CreateAttachmentRecord() {
  bool posted = false;
  try {
    // The new key opens the attachment query on a row not yet there, giving an empty set with the
    // table's columns for the append.
    const QString key = GenerateUniqueKey();
    qryAttachment.close();
    qryAttachment.paramByName(QStringLiteral("UNIQUEKEY")).value = key;
    qryAttachment.open();
    qryAttachment.append();
    qryAttachment.fieldByName(QStringLiteral("UniqueKey")).setAsString(key);
    // Only as many pairs as the shorter list holds are written; extra values or fields are
    // ignored.
    for (int i = 0; i < keyValues_.size() && i < keyFields_.size(); ++i)
      qryAttachment.fieldByName(keyFields_[i].trimmed()).setAsString(keyValues_[i]);
    qryAttachment.fieldByName(QStringLiteral("AddedByFKey")).setAsString(userFKey_);
    qryAttachment.fieldByName(QStringLiteral("DateAdded")).setAsDateTime(QDateTime::currentDateTime());
    qryAttachment.post();
    // From here a failure means the row was stored, so discardRow deletes it.
    posted = true;
    // Makes the new row current and reopens the signature query on it.
    setAttachmentUniqueKey(key);
    return true;
  } catch (...) {
    discardRow(qryAttachment, posted);
    FailureText = QStringLiteral("The attachement record could not be created.");
    return false;
  }
}

bool TdtmSignatures::LoadAttachmentFromFile(const QString &fileName, bool bDelete) {
  try {
    qryAttachment.close();
    // Works on the current attachment key; when no row has it the result is false and FailureText
    // is left as it was.
    qryAttachment.paramByName(QStringLiteral("UNIQUEKEY")).value = attachmentUniqueKey_;
    qryAttachment.open();
    if (qryAttachment.isEmpty()) return false;
  } catch (...) {
    FailureText = QStringLiteral("File cannot be opened. It is most likely used by another application.");
    return false;
  }
  try {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
    const QByteArray bytes = f.readAll();
    f.close();
    qryAttachment.edit();
    qryAttachment.fieldByName(QStringLiteral("FileName")).setAsString(QFileInfo(fileName).fileName());
    qryAttachment.fieldByName(QStringLiteral("Attachment")).setValue(bytes);
    qryAttachment.post();
    // The file is removed only after the row is stored; a failed remove is not reported.
    if (bDelete) QFile::remove(fileName);
    return true;
  } catch (...) {
    // A failure after the row was found cancels the edit and, since the row exists, deletes the
    // attachment row too.
    discardRow(qryAttachment, true);
    FailureText = QStringLiteral("File cannot be opened. It is most likely used by another application.");
    return false;
  }
}

bool TdtmSignatures::CreateSignatureRecord(qint16 iPos, qint16 iSignatureType) {
  bool posted = false;
  try {
    const QString key = GenerateUniqueKey();
    // Opening with no filter also clears the kept filter, so later reopenings show every signature
    // row of the attachment; the data sets are not refreshed.
    reopenSignatures(QString());
    qrySignature.append();
    qrySignature.fieldByName(QStringLiteral("UniqueKey")).setAsString(key);
    qrySignature.fieldByName(QStringLiteral("AttachmentFKey")).setAsString(attachmentUniqueKey_);
    qrySignature.fieldByName(QStringLiteral("Pos")).setAsInteger(iPos);
    qrySignature.fieldByName(QStringLiteral("SignatureType")).setAsInteger(iSignatureType);
    qrySignature.post();
    posted = true;
    return true;
  } catch (...) {
    discardRow(qrySignature, posted);
    FailureText = QStringLiteral("The signature record could not be created.");
    return false;
  }
}

bool TdtmSignatures::FilterSignatureRecordByPos(qint16 iPos, qint16 iSignatureType) {
  // Both numbers go into the filter text, e.g. position 2, type 4 gives " AND SignatureType = 4
  // AND Pos = 2"; the filter stays for later reopenings.
  reopenSignatures(QStringLiteral(" AND SignatureType = %1 AND Pos = %2").arg(iSignatureType).arg(iPos));
  return !qrySignature.isEmpty();
}

bool SignatureStepApplies(const QString &reportKey) {
  // Checked in order so the signature module is made, and its reports query moved, only once the
  // booking data source and the setting allow it.
  if (!dtmKarrow || dtmKarrow->xsJailDataSourceInUse != &dtmKarrow->dtsKarrow) return false;
  if (!dtmSharedINI || !dtmSharedINI->GetBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), false))
    return false;
  return Signatures().ReportsUsed(reportKey);
}
