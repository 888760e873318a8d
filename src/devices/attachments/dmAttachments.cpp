/*
 * Stores files and internet shortcuts as binary values in one configurable table, and lists the
 * ones that belong to an owner record. The list query is filtered by bound owner key values and
 * feeds both the cached info list and the current-row info; each reopening clears that cache. A
 * one-row query creates records, and a head query reads only the key and file name. Contents move
 * in chunks by one of three paths chosen from the connection: blob streams, varbinary .Write
 * updates or text-pointer statements, and saving reads them back chunk by chunk in a similar way.
 * Transfer times are shown to the user, or held until the connection's transaction commits.
 */
#include "devices/attachments/dmAttachments.h"

#include <algorithm>
#include <utility>

#include <QBuffer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jail/errorlog.h"
#include "platform/db/connection.h"
#include "platform/db/commitanswerlost.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::DbError;
using hv::db::FieldDef;
using hv::db::FieldType;

namespace {

const QString kProgressText = QStringLiteral("Processing attachment...");

// Calls the handler with done as a percentage of total, clamped to 0..100, and skips a null
// handler. For example, 300 of 1200 gives 25, and a total of 0 gives 0 rather than dividing by
// zero.
void report(const TNvProgressEvent &progress, QObject *sender, qint64 done, qint64 total) {
  if (!progress) return;
  const qint64 percent = total > 0 ? done * 100 / total : 0;
  progress(sender, quint8(std::clamp<qint64>(percent, 0, 100)), kProgressText);
}

QString elapsedText(const QElapsedTimer &timer) {
  // Nanoseconds divided by 1e6 give milliseconds with a fraction, so 2,500,000 ns prints as
  // 2.500000.
  return QString::asprintf("Total Time in milliseconds: %f", double(timer.nsecsElapsed()) / 1e6);
}

// A transfer that failed: its time goes to the error log.
void logElapsed(const char *where, const QElapsedTimer &timer) {
  WriteErrorLog(QStringLiteral("TdtmAttachments.%1").arg(QLatin1String(where)), elapsedText(timer), 0);
}


// The name's extension (with its dot) replaced by `ext`.
QString changeFileExt(const QString &name, const QString &ext) {
  // Only the last dot counts, so "report.final.pdf" with ".url" gives "report.final.url". A name
  // with no dot keeps its whole text and gets ext appended, so "notes" gives "notes.url".
  const int dot = int(name.lastIndexOf(u'.'));
  return (dot >= 0 ? name.left(dot) : name) + ext;
}

// The name without a folder, whichever separator the adding computer used.
QString withoutFolder(const QString &name) {
  // lastIndexOf gives -1 when a separator is absent. With neither separator, cut is -1 and mid(0)
  // keeps the whole name. "C:\docs\a.pdf" gives "a.pdf".
  const int cut = int(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')));
  return name.mid(cut + 1);
}

// The URL of an internet-shortcut file's [InternetShortcut] section.
QString shortcutUrl(const QByteArray &text) {
  // inSection follows the latest header seen, and any other header turns it off. A URL key under
  // another section is therefore ignored.
  bool inSection = false;
  // Splitting on CRLF, LF or CR accepts line ends from any platform. The bytes are decoded as
  // local 8-bit, the encoding AddURLAttachment writes.
  for (QString line : QString::fromLocal8Bit(text).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    line = line.trimmed();
    if (line.startsWith(u'[')) {
      inSection = line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    const int eq = int(line.indexOf(u'='));
    if (inSection && eq > 0 && line.left(eq).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed();
  }
  // With no section or no URL key the result is empty, and OpenAttachment then treats the shortcut
  // as an ordinary file.
  return {};
}

// Programs, scripts and desktop launchers: never started from an
// attachment, whatever their name says.
bool isProgram(const QString &path) {
  const QMimeDatabase db;
  // Both the type guessed from the extension and the type sniffed from the content are checked, so
  // a renamed program is still caught.
  const QMimeType byName = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  const QMimeType byContent = db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
  static const char *const kinds[] = {"application/x-executable",    "application/x-sharedlib",
                                      "application/x-pie-executable", "application/x-desktop",
                                      "application/x-shellscript",   "application/x-ms-dos-executable",
                                      "application/x-msdownload",    "application/x-ms-shortcut",
                                      "application/x-msi",           "application/x-bat",
                                      "application/vnd.microsoft.portable-executable",
                                      "application/x-java-archive",  "application/x-executable-script",
                                      "text/x-python",               "text/x-python3",
                                      "application/x-perl",          "application/x-ruby",
                                      "application/x-appimage",      "application/x-flatpak",
                                      "application/vnd.appimage"};
  for (const char *k : kinds) {
    const QString kind = QLatin1String(k);
    // inherits also matches subtypes of each listed kind.
    if (byName.inherits(kind) || byContent.inherits(kind)) return true;
  }
  static const QStringList extensions{QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
                                      QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("pif"),
                                      QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("run"),
                                      QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("msi")};
  // This last check catches names the MIME database does not map. It compares the lowercased last
  // suffix only, so "a.tar.SH" matches "sh".
  return extensions.contains(QFileInfo(path).suffix().toLower());
}

}  // namespace

TdtmAttachments::TdtmAttachments(QObject *owner) : QObject(owner) {
  // ShellOpen is a replaceable function member. It defaults to the desktop URL handler and is the
  // only way OpenAttachment starts anything.
  ShellOpen = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  // Index 0 is the generic icon, which IconIndexOf returns when no type icon can be found.
  ilAttachmentIcons << QIcon::fromTheme(QStringLiteral("text-x-generic"));

  qryAttachmentList = new TNvMSQuery(this);
  qryAttachmentList->setObjectName(QStringLiteral("qryAttachmentList"));
  // n is the stored byte length, with NULL counted as 0; every size expression below repeats it.
  const QString n = QStringLiteral("ISNULL(DATALENGTH(Attachment), 0)");
  // SizeDisplay picks its unit by threshold. For example, 5,000 bytes is under 1048576, so it
  // shows 5000/1024.00 as 4.88 KB. The &TableName, &AdditionalFields and &Where macros are filled
  // in before the statement runs.
  qryAttachmentList->setSql(QStringList{
      QStringLiteral("SELECT Description, FileName, DateAdded, Comments, Size = CAST(%1 as BIGINT),").arg(n),
      QStringLiteral("  SizeDisplay = CASE WHEN %1 < 1024 THEN CONCAT(STR(%1, 15), ' bytes')").arg(n),
      QStringLiteral("    WHEN %1 < 1048576 THEN CONCAT(STR(%1/1024.00, 15, 2), ' KB')").arg(n),
      QStringLiteral("    WHEN %1 < 1073741824 THEN CONCAT(STR(%1/1048576.00, 15, 2), ' MB')").arg(n),
      QStringLiteral("    ELSE CONCAT(CAST(%1/1073741824.00 AS VARCHAR(15)), ' GB') END,").arg(n),
      QStringLiteral("  AddedByFKey, UniqueKey &AdditionalFields"),
      QStringLiteral("FROM &TableName (readuncommitted)"),
      QStringLiteral("WHERE &Where"),
      QStringLiteral("ORDER BY FileName")});
  // FTableName is whatever the member holds at construction; SetTableName later replaces it in all
  // three queries.
  qryAttachmentList->macroByName(QStringLiteral("TableName")).value = FTableName;
  // "1=1" lists every row until SetAttachedToFKey binds an owner filter.
  qryAttachmentList->macroByName(QStringLiteral("Where")).value = QStringLiteral("1=1");
  qryAttachmentList->macroByName(QStringLiteral("AdditionalFields")).value = QString();
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("Description"), FieldType::String, 50});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("FileName"), FieldType::String, 75});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("DateAdded"), FieldType::DateTime});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("Comments"), FieldType::Memo});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("UniqueKey"), FieldType::String, 22});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("Size"), FieldType::LargeInt, 0, true});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("SizeDisplay"), FieldType::String, 0, true});
  qryAttachmentList->addFieldDef(FieldDef{QStringLiteral("AddedByFKey"), FieldType::String, 22});
  // Opening, posting and deleting all run ListOpened, which empties the cached info list and
  // notifies OnAttachmentsUpdated.
  qryAttachmentList->afterOpen = [this](DataSet &) { ListOpened(); };
  qryAttachmentList->afterPost = [this](DataSet &) { ListOpened(); };
  qryAttachmentList->afterDelete = [this](DataSet &) { ListOpened(); };
  qryAttachmentList->beforeDelete = [this](DataSet &ds) {
    if (OnAttachmentBeforeDelete) OnAttachmentBeforeDelete(ds);
  };

  qryOneAttachment = new TNvMSQuery(this);
  qryOneAttachment->setObjectName(QStringLiteral("qryOneAttachment"));
  // This query reads every column, contents included. It appends new rows and sets small contents
  // in AddInTransaction.
  qryOneAttachment->setSqlText(QStringLiteral("SELECT * FROM &TableName WHERE UniqueKey = :UniqueKey"));
  qryOneAttachment->macroByName(QStringLiteral("TableName")).value = FTableName;

  // The row without its contents: renaming and opening never read a
  // large value whole.
  qryHead = new TNvMSQuery(this);
  qryHead->setObjectName(QStringLiteral("qryOneAttachmentName"));
  qryHead->setSqlText(QStringLiteral("SELECT UniqueKey, FileName FROM &TableName WHERE UniqueKey = :UniqueKey"));
  qryHead->macroByName(QStringLiteral("TableName")).value = FTableName;
}

TdtmAttachments::~TdtmAttachments() {
  // OpenAttachment made each copy read-only, so owner write permission is restored before the
  // removal is tried.
  for (const QString &f : std::as_const(FTempFiles)) {
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(f);  // one still open elsewhere is left
  }
}

void TdtmAttachments::SetConnection(hv::db::Connection *c) {
  // Links to the old connection are dropped first, so its commit or rollback no longer reaches
  // this object. std::exchange leaves the list empty for the new links.
  for (const QMetaObject::Connection &link : std::exchange(FTransactionLinks, {})) disconnect(link);
  connection_ = c;
  for (TNvMSQuery *q : {qryAttachmentList, qryOneAttachment, qryHead}) q->setConnection(c);
  // Held times belong to the previous connection's transaction, so they are discarded here.
  FHeldTimes.clear();
  if (!c) return;
  // The times of transfers made in a caller's transaction are shown once
  // it committed; rolled back, the transfers did not happen.
  FTransactionLinks << connect(c, &hv::db::Connection::afterCommit, this, [this] {
    // std::exchange empties the held list before any box opens, so each held time is shown once.
    for (const QString &text : std::exchange(FHeldTimes, {})) hv::ui::showMessage(text);
  });
  FTransactionLinks << connect(c, &hv::db::Connection::afterRollback, this, [this] { FHeldTimes.clear(); });
}

// A transfer that ended: the officer is shown its time, but no box waits
// while a transaction holds the table.
void TdtmAttachments::ShowElapsed(const QElapsedTimer &timer) {
  const QString text = elapsedText(timer);
  // With no connection, or outside a transaction, the box is shown at once.
  if (connection_ && connection_->inTransaction())
    FHeldTimes << text;
  else
    hv::ui::showMessage(text);
}

void TdtmAttachments::SetTableName(const QString &name) {
  // A table name is part of every statement's text: a name only.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_#][A-Za-z0-9_#$@]*(\\.[A-Za-z0-9_]*){0,2}$"));
  // The pattern accepts a leading letter, underscore or '#', followed by up to two dot-separated
  // parts, such as "dbo.Attachments" or "#tmp". Spaces, brackets or quotes throw before any query
  // changes.
  if (!plain.match(name).hasMatch()) throw DbError(QStringLiteral("Invalid attachment table name \"%1\".").arg(name));
  FTableName = name;
  // FTableName is also formatted straight into the transfer statements with %1, so it is set only
  // after the check passes.
  for (TNvMSQuery *q : {qryAttachmentList, qryOneAttachment, qryHead})
    q->macroByName(QStringLiteral("TableName")).value = name;
}

QString TdtmAttachments::Table() const { return FTableName; }

void TdtmAttachments::SetAttachedToFKeyFields(const QString &fields) {
  FAttachedToFKeyFields = fields;
  // Empty parts are skipped and each part is trimmed, so "OwnerID; Kind;" gives two fields.
  FKeyFields = fields.split(u';', Qt::SkipEmptyParts);
  for (QString &f : FKeyFields) f = f.trimmed();
}

void TdtmAttachments::SetAttachedToFKey(const QString &keys) {
  FAttachedToFKey = keys;
  // An empty key closes the list. It then has no rows and DataSetActive returns false.
  if (keys.isEmpty()) {
    qryAttachmentList->close();
    return;
  }
  // Values are not trimmed and empty parts are kept, so their count must match the field count
  // exactly. "5;" gives two values, the second one empty.
  FKeyValues = keys.split(u';');
  RebuildWhere();
}

void TdtmAttachments::RebuildWhere() {
  // A count mismatch throws before the list is closed, so the previous listing stays open.
  if (FKeyValues.size() != FKeyFields.size())
    throw DbError(QStringLiteral("The attachment owner has %1 key value(s) for %2 key field(s).")
                      .arg(FKeyValues.size())
                      .arg(FKeyFields.size()));
  // The owner's key values are bound; the key fields are the configured
  // column names.
  QString where = QStringLiteral(" 1 = 1");
  hv::db::ParamValues values;
  for (int i = 0; i < FKeyValues.size(); ++i) {
    // With fields "OwnerID;Kind" and values "5;A", this builds " 1 = 1 AND OwnerID = :OwnerKey0
    // AND Kind = :OwnerKey1" and binds 5 and A.
    values.append({QStringLiteral("OwnerKey%1").arg(i), FKeyValues[i]});
    where += QStringLiteral(" AND ") + FKeyFields[i] + QStringLiteral(" = :") + values.last().first;
  }
  qryAttachmentList->close();
  SetBoundMacro(*qryAttachmentList, QStringLiteral("Where"), where, values);
  // Reopening fires afterOpen, so the info list is cleared and listeners are told.
  qryAttachmentList->open();
}

void TdtmAttachments::SetAdditionalFieldsForDisplay(const QString &fields) {
  FAdditionalFieldsForDisplay = fields;
  // ListOpened clears this flag again at the next opening of the list.
  FResetQueryForAdditionalDisplayFields = true;
  FDisplayFields = fields.split(u';', Qt::SkipEmptyParts);
  QString extra;
  // "Badge; Unit" turns into ", Badge, Unit", placed after UniqueKey in the select list, and an
  // empty string gives an empty macro. The new columns appear only when the list is next opened.
  for (const QString &f : std::as_const(FDisplayFields)) extra += QStringLiteral(", ") + f.trimmed();
  qryAttachmentList->macroByName(QStringLiteral("AdditionalFields")).value = extra;
}

void TdtmAttachments::ListOpened() {
  // The list's fields follow every column of the result, the added ones
  // too, at each opening.
  FResetQueryForAdditionalDisplayFields = false;
  // After clearing, AttachmentList rebuilds lazily from the new rows.
  FAttachmentList.Clear();
  if (OnAttachmentsUpdated) OnAttachmentsUpdated();
}

int TdtmAttachments::RecordCount() const { return qryAttachmentList->recordCount(); }

bool TdtmAttachments::DataSetActive() const { return qryAttachmentList->active(); }

bool TdtmAttachments::LocateAttachment(const QString &AUniqueKey) {
  // Moves the list's current row to the matching key and returns whether the key was found.
  return qryAttachmentList->locate(QStringLiteral("UniqueKey"), AUniqueKey);
}

void TdtmAttachments::RefreshDataSet() {
  // An inactive list stays closed. Otherwise the list is refreshed in place and the cache is
  // cleared, because refreshing fires none of the hooks set up in the constructor.
  if (!qryAttachmentList->active()) return;
  RefreshAndRelocate(qryAttachmentList);
  ListOpened();
}

QString TdtmAttachments::CreateAttachmentRecord() {
  // The new key matches no row, so opening gives an empty result and append adds the only row.
  const QString key = GenerateUniqueKey();
  SetParamsAndOpen(qryOneAttachment, QStringLiteral("UniqueKey"), key);
  // The before-insert handler sees the query before the row exists. OnAttachmentAdded runs on the
  // appended row before the fields below are set, so those values override anything it sets for
  // the same columns.
  if (OnAttachmentBeforeInsert) OnAttachmentBeforeInsert(*qryOneAttachment);
  qryOneAttachment->append();
  if (OnAttachmentAdded) OnAttachmentAdded(*qryOneAttachment);
  qryOneAttachment->fieldByName(QStringLiteral("UniqueKey")).setValue(key);
  for (int i = 0; i < FKeyFields.size(); ++i)
    qryOneAttachment->fieldByName(FKeyFields[i]).setValue(i < FKeyValues.size() ? FKeyValues[i] : QString());
  qryOneAttachment->fieldByName(QStringLiteral("AddedByFKey")).setValue(FUserFKey);
  qryOneAttachment->fieldByName(QStringLiteral("DateAdded")).setValue(QDateTime::currentDateTime());
  // Never NULL, so that the contents can be written in place.
  qryOneAttachment->fieldByName(QStringLiteral("Attachment")).setValue(QByteArray(1, '\0'));
  qryOneAttachment->post();
  // The returned row holds one zero byte until its contents are loaded.
  return key;
}

bool TdtmAttachments::OpenHead(const QString &key) {
  SetParamsAndOpen(qryHead, QStringLiteral("UniqueKey"), key);
  // Returns true when the key exists, and leaves qryHead open on that row for the caller.
  return !qryHead->isEmpty();
}

bool TdtmAttachments::IsVarbinaryField() {
  // On the Sqlite dialect, the column's DATA_TYPE text is read using only the last dot-separated
  // part of the name, so "dbo.Att" becomes "Att". Any type starting with "varbinary" counts.
  if (connection_->dialect() == hv::db::Dialect::Sqlite) {
    const QVariant type = ExecuteScalar(
        connection_,
        QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :TableName AND COLUMN_NAME = 'Attachment'"),
        {FTableName.section(u'.', -1)});
    return type.toString().startsWith(QLatin1String("varbinary"), Qt::CaseInsensitive);
  }
  const QVariant type = ExecuteScalar(
      connection_, QStringLiteral("SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON c.user_type_id = "
                                  "t.user_type_id WHERE c.object_id = OBJECT_ID(:TableName) and c.Name = 'Attachment' "),
      {FTableName});
  // Otherwise the column's user type id is looked up through OBJECT_ID with the full name. No row
  // gives an invalid variant and false, and only the id 165 gives true.
  return type.isValid() && type.toInt() == 165;
}

bool TdtmAttachments::LoadAttachmentFromFile(const QString &AUniqueKey, const QString &AFileName,
                                             const TNvProgressEvent &AOnProgress) {
  // A missing row returns false before the file is touched. An unreadable file throws.
  if (!OpenHead(AUniqueKey)) return false;
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()).toStdString());
  // The file name, without its folder, is posted on its own before any contents are written.
  qryHead->edit();
  qryHead->fieldByName(QStringLiteral("FileName")).setValue(QFileInfo(AFileName).fileName());
  qryHead->post();
  bool ok = false;
  // Blob streams are used when the connection offers them; otherwise .Write updates on a varbinary
  // column, otherwise text pointers.
  if (connection_->hasBlobStreams())
    ok = LoadInPlace(AUniqueKey, file, AOnProgress);
  else if (IsVarbinaryField())
    ok = LoadVarbinary(AUniqueKey, file, AOnProgress);
  else
    ok = LoadTextPointer(AUniqueKey, file, AOnProgress);
  if (!ok) return false;
  // The refresh picks up the new Size, and the current row then moves to the loaded attachment.
  RefreshDataSet();
  LocateAttachment(AUniqueKey);
  return true;
}

// The embedded suite: the value is sized once and every piece written in
// place, in the caller's transaction or one of its own.
bool TdtmAttachments::LoadInPlace(const QString &key, QFile &file, const TNvProgressEvent &progress) {
  QElapsedTimer timer;
  timer.start();
  const qint64 size = file.size();
  // own is true only when no transaction was open. In that case this method commits or rolls back;
  // otherwise the caller's transaction decides.
  const bool own = !connection_->inTransaction();
  if (own) connection_->startTransaction();
  try {
    // The value is opened for writing at the file's size, so each piece fills its offset.
    auto blob = connection_->openBlob(hv::db::BlobLocation{FTableName, QStringLiteral("Attachment"), QStringLiteral("UniqueKey"), key},
                                      true, size);
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    qint64 sent = 0;
    while (sent < size) {
      // Each read asks for at most ChunkSize and no more than what remains of the size taken at
      // the start, so a file that grows meanwhile is cut at that size.
      const qint64 n = file.read(buffer.data(), qMin(ChunkSize, size - sent));
      if (n < 0) throw std::runtime_error(QStringLiteral("Cannot read file \"%1\". %2").arg(file.fileName(), file.errorString()).toStdString());
      // A file that shrank meanwhile ends the loop early.
      if (n == 0) break;
      // Progress is reported before each piece, so it starts at 0 and never reaches 100 inside the
      // loop. A file of three full chunks reports 0, 33 and 66.
      report(progress, this, sent, size);
      blob->write(buffer.constData(), n, sent);
      sent += n;
    }
    // The blob handle is released before the commit.
    blob.reset();
    if (own) connection_->commit();
  } catch (...) {
    if (own) connection_->rollback();
    // On failure the time goes to the log instead of a box, and the error is rethrown.
    logElapsed("LoadAttachmentFromFile", timer);
    throw;
  }
  ShowElapsed(timer);
  return true;
}

bool TdtmAttachments::LoadVarbinary(const QString &key, QFile &file, const TNvProgressEvent &progress) {
  QElapsedTimer timer;
  timer.start();
  const qint64 size = file.size();
  const QString table = FTableName;
  // Each statement reaches the attachment's row, or the transfer stops: a
  // row another user deleted meanwhile is never taken as stored.
  connection_->executeOneRow(QStringLiteral("Update %1 Set Attachment = 42 where UniqueKey = :uniqueKey").arg(table),
                             {{QStringLiteral("uniqueKey"), key}});
  QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
  qint64 sent = 0;
  for (;;) {
    // Reading stops at the end of the file or on a failed read.
    const qint64 n = file.read(buffer.data(), ChunkSize);
    if (n <= 0) break;
    report(progress, this, sent, size);
    // The first piece replaces the one byte set above (a length of NULL
    // writes to the end of the value); the others are appended.
    connection_->executeOneRow(
        QStringLiteral("Update %1 Set Attachment .Write(:Value,:Offset, :Size) Where UniqueKey = :uniqueKey").arg(table),
        {{QStringLiteral("Value"), QByteArray::fromRawData(buffer.constData(), int(n))},
         {QStringLiteral("Offset"), sent},
         {QStringLiteral("Size"), sent == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(n)},
         {QStringLiteral("uniqueKey"), key}});
    // For a file of 2.5 chunks, the offsets are 0 (length NULL, replacing the placeholder), then
    // ChunkSize, then 2×ChunkSize.
    sent += n;
  }
  // An empty file is stored empty, not as the one zero byte a new row holds.
  if (sent == 0)
    connection_->executeOneRow(QStringLiteral("Update %1 Set Attachment = :Value where UniqueKey = :uniqueKey").arg(table),
                               {{QStringLiteral("Value"), QByteArray("")}, {QStringLiteral("uniqueKey"), key}});
  // This path opens no transaction of its own; each statement runs as the connection currently
  // stands.
  ShowElapsed(timer);
  return true;
}

bool TdtmAttachments::LoadTextPointer(const QString &key, QFile &file, const TNvProgressEvent &progress) {
  const qint64 size = file.size();
  const QString table = FTableName;
  // The text pointer is read once and reused for every piece.
  const QVariant pointer =
      ExecuteScalar(connection_, QStringLiteral("SELECT TEXTPTR(Attachment) FROM %1 WHERE UniqueKey = :UniqueKey").arg(table), {key});
  QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
  qint64 sent = 0;
  for (;;) {
    const qint64 n = file.read(buffer.data(), ChunkSize);
    // At least one statement always runs: an empty file still reaches WRITETEXT with empty bytes,
    // which replaces the placeholder byte.
    if (n <= 0 && sent > 0) break;
    const QByteArray bytes = n > 0 ? QByteArray::fromRawData(buffer.constData(), int(n)) : QByteArray("");
    report(progress, this, sent, size);
    // WRITETEXT replaces the whole value with the first piece. Later pieces are inserted at offset
    // sent with 0 bytes deleted, so they append.
    if (sent == 0)
      connection_->execute(QStringLiteral("WRITETEXT %1.Attachment :Pointer :Bytes").arg(table),
                           {{QStringLiteral("Pointer"), pointer}, {QStringLiteral("Bytes"), bytes}});
    else
      connection_->execute(QStringLiteral("UPDATETEXT %1.Attachment :Pointer :Offset 0 :Bytes").arg(table),
                           {{QStringLiteral("Pointer"), pointer}, {QStringLiteral("Offset"), sent}, {QStringLiteral("Bytes"), bytes}});
    // This break ends the loop after the write of an empty file.
    if (n <= 0) break;
    sent += n;
  }
  // Unlike the other two paths, this one shows and logs no transfer time.
  return true;
}

bool TdtmAttachments::SaveAttachmentToFile(const QString &AUniqueKey, const QString &AFileName,
                                           const TNvProgressEvent &AOnProgress) {
  QElapsedTimer timer;
  timer.start();
  bool result = false;
  try {
    // The length is 0 for a NULL value or a missing row. Then no file is created and false is
    // returned, though the time is still shown.
    const qint64 size =
        ExecuteScalar(connection_,
                      QStringLiteral("SELECT ISNULL(DATALENGTH(Attachment), 0) FROM %1 WHERE UniqueKey = :UniqueKey").arg(FTableName),
                      {AUniqueKey})
            .toLongLong();
    if (size >= 1) {
      QFile out(AFileName);
      // The file is truncated and gets owner read and write permission only.
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, out.errorString()).toStdString());
      // A short write throws, so a full disk stops the save instead of leaving it silently
      // incomplete.
      auto put = [&](const char *data, qint64 n) {
        if (out.write(data, n) != n)
          throw std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, out.errorString()).toStdString());
      };
      if (connection_->hasBlobStreams()) {
        auto blob = connection_->openBlob(
            hv::db::BlobLocation{FTableName, QStringLiteral("Attachment"), QStringLiteral("UniqueKey"), AUniqueKey}, false);
        QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
        // Reading is limited by both the length from the query and the blob's own size, whichever
        // is smaller.
        const qint64 stored = qMin(size, blob->size());
        for (qint64 offset = 0; offset < stored; offset += ChunkSize) {
          report(AOnProgress, this, offset, stored);
          const qint64 n = qMin(ChunkSize, stored - offset);
          blob->read(buffer.data(), n, offset);
          put(buffer.constData(), n);
        }
      } else {
        std::unique_ptr<DataSet> chunk(connection_->createDataSet(nullptr));
        chunk->setReadOnly(true);
        chunk->setSqlText(QStringLiteral("SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), :Offset, :Count) "
                                         "FROM %1 WHERE UniqueKey = :UniqueKey")
                              .arg(FTableName));
        // SUBSTRING counts from 1, so offset starts at 1 and Count is what remains. For 2.5
        // chunks, offsets 1, ChunkSize+1 and 2×ChunkSize+1 take ChunkSize, ChunkSize and half a
        // chunk.
        for (qint64 offset = 1; offset <= size; offset += ChunkSize) {
          report(AOnProgress, this, offset, size);
          chunk->paramByName(QStringLiteral("Offset")).value = offset;
          chunk->paramByName(QStringLiteral("Count")).value = qMin(ChunkSize, size - offset + 1);
          chunk->paramByName(QStringLiteral("UniqueKey")).value = AUniqueKey;
          chunk->open();
          // If the row vanished between pieces, that piece writes nothing.
          const QByteArray bytes = chunk->isEmpty() ? QByteArray() : chunk->fieldAt(0).asBytes();
          put(bytes.constData(), bytes.size());
          chunk->close();
        }
      }
      out.close();
      result = true;
    }
  } catch (...) {
    logElapsed("SaveAttachmentToFile", timer);
    throw;
  }
  // The time is shown even when an empty value made the result false.
  ShowElapsed(timer);
  return result;
}

bool TdtmAttachments::SaveAttachmentsToFolder(const QStringList &AUniqueKeys, const QString &APath, bool AMakeFileNamesUnique,
                                              const TNvProgressEvent &AOnProgress) {
  if (AUniqueKeys.isEmpty()) return false;
  QStringList marks;
  hv::db::ParamValues values;
  // Each key gets its own bound marker, :Key0 to :KeyN, so the IN list has one marker per key and
  // a key given twice still yields its row once.
  for (int i = 0; i < AUniqueKeys.size(); ++i) {
    marks << QStringLiteral(":Key%1").arg(i);
    values.push_back({QStringLiteral("Key%1").arg(i), AUniqueKeys[i]});
  }
  const hv::db::ResultSet rows = connection_->select(
      QStringLiteral("SELECT UniqueKey, FileName FROM %1 (readuncommitted) WHERE UniqueKey IN (%2) ORDER BY FileName, DateAdded, UniqueKey")
          .arg(FTableName, marks.join(QStringLiteral(", "))),
      values);
  // A trailing '/' is added when missing.
  const QString folder = APath.endsWith(u'/') ? APath : APath + u'/';
  bool any = false;
  for (const auto &row : rows.rows) {
    QString path = folder + CleanFileName(row.value(1).toString());
    // Without unique names, two attachments with the same name write to the same path, and the
    // later one truncates the earlier.
    if (AMakeFileNamesUnique) path = MakeUniqueFileName(path, false);
    // Returns true if at least one attachment had contents. An exception from any save ends the
    // loop and propagates.
    if (SaveAttachmentToFile(row.value(0).toString(), path, AOnProgress)) any = true;
  }
  return any;
}

bool TdtmAttachments::SaveAttachmentsToFolder(const TNvAttachmentInfoList &AList, const QString &APath, bool AMakeFileNamesUnique,
                                              const TNvProgressEvent &AOnProgress) {
  QStringList keys;
  // Only the keys are taken from the info items; names are read again from the table.
  for (TNvAttachmentInfo *a : AList) keys << a->UniqueKey;
  return SaveAttachmentsToFolder(keys, APath, AMakeFileNamesUnique, AOnProgress);
}

void TdtmAttachments::OpenAttachment(const QString &AUniqueKey, const TNvProgressEvent &AOnProgress) {
  // A key with no row throws instead of returning.
  if (!OpenHead(AUniqueKey)) throw DbError(QStringLiteral("Attachment not found"));
  // Folder parts are dropped whatever the separator, so the copy is named only by its last part.
  const QString name = withoutFolder(qryHead->fieldByName(QStringLiteral("FileName")).asString());
  // Only a ".url" suffix, in any case, is read as a shortcut.
  if (QFileInfo(name).suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) {
    const QVariant text =
        ExecuteScalar(connection_, QStringLiteral("SELECT Attachment FROM %1 WHERE UniqueKey = :UniqueKey").arg(FTableName), {AUniqueKey});
    // The whole value is read in one statement and parsed as shortcut text.
    const QString url = shortcutUrl(text.toByteArray());
    // A shortcut without a URL falls through and is opened as an ordinary file.
    if (!url.isEmpty()) {
      const QUrl address(url, QUrl::StrictMode);
      const QString scheme = address.scheme().toLower();
      // Strict parsing plus the scheme and host checks mean only http or https addresses with a
      // host reach ShellOpen. "file:" or "javascript:" addresses throw.
      if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || address.host().isEmpty())
        throw ENvURLOpenError(QStringLiteral("Error opening URL \"%1\": %2").arg(url, QStringLiteral("Only http and https addresses are opened.")));
      if (!ShellOpen(address))
        throw ENvURLOpenError(QStringLiteral("Error opening URL \"%1\": %2").arg(url, QStringLiteral("No program is set up to open it.")));
      return;
    }
  }
  const QString folder = GetTempFolder(true);
  // An empty folder result throws before anything is written.
  if (folder.isEmpty()) throw EOSError(QStringLiteral("The temporary folder cannot be used safely."));
  const QString path = MakeUniqueFileName(CleanFileName(name), true);
  // An attachment with empty contents returns here and nothing is opened.
  if (!SaveAttachmentToFile(AUniqueKey, path, AOnProgress)) return;
  // A copy to read, never to run.
  QFile::setPermissions(path, QFile::ReadOwner);
  // The path is recorded before the program check, so the copy is removed at destruction even when
  // opening is refused.
  FTempFiles << path;
  // The check runs after the copy is written, because content sniffing needs the file on disk.
  if (isProgram(path))
    throw EOSError(QStringLiteral("Error opening file \"%1\": %2")
                       .arg(path, QStringLiteral("Programs and desktop launchers are not opened from attachments.")));
  if (!ShellOpen(QUrl::fromLocalFile(path)))
    throw EOSError(QStringLiteral("Error opening file \"%1\": %2").arg(path, QStringLiteral("No program is set up to open this type of file.")));
}

QString TdtmAttachments::AddInTransaction(const QString &fileName, const QByteArray &contents, const QString &comments) {
  QString key;
  // Record creation and contents run in one transaction that this method commits.
  connection_->startTransaction();
  try {
    key = CreateAttachmentRecord();
    // CreateAttachmentRecord posted the placeholder row, so the query is reopened on that key to
    // edit it.
    SetParamsAndOpen(qryOneAttachment, QStringLiteral("UniqueKey"), key);
    qryOneAttachment->edit();
    qryOneAttachment->fieldByName(QStringLiteral("FileName")).setValue(fileName);
    qryOneAttachment->fieldByName(QStringLiteral("Attachment")).setValue(contents);
    // A null comments string leaves the column unset; an empty but non-null one sets it empty.
    if (!comments.isNull()) qryOneAttachment->fieldByName(QStringLiteral("Comments")).setValue(comments);
    qryOneAttachment->post();
    connection_->commit();
  } catch (const hv::db::DbCommitAnswerLostError &) {
    // The attachment may be stored: the list is read again on the new
    // session and shows what is, so that the officer does not add it twice.
    try {
      // Errors while refreshing are swallowed, so the caller still receives the commit error.
      qryOneAttachment->close();
      RefreshDataSet();
      LocateAttachment(key);
    } catch (...) {
    }
    throw;
  } catch (...) {
    // Rolls back only if the failure left the transaction open.
    if (connection_->inTransaction()) connection_->rollback();
    throw;
  }
  // After the commit, the list is refreshed and moved to the new attachment.
  qryOneAttachment->close();
  RefreshDataSet();
  LocateAttachment(key);
  return key;
}

QString TdtmAttachments::AddURLAttachment(const QString &AURL) {
  QString last = AURL.mid(AURL.lastIndexOf(u'/') + 1);
  if (last.isEmpty()) last = QUrl(AURL).host();
  const QString fileName = changeFileExt(CleanFileName(last), QStringLiteral(".url"));
  // The text has the form shortcutUrl parses, encoded as local 8-bit. The URL is also stored as
  // the comment.
  const QByteArray text = QStringLiteral("[%1]\r\n%2=%3").arg(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), AURL).toLocal8Bit();
  return AddInTransaction(fileName, text, AURL);
}

QString TdtmAttachments::AddImageAttachment(const QByteArray &AJPEGImage, const QString &AFileName) {
  // A null comment leaves the Comments column unset.
  return AddInTransaction(AFileName, AJPEGImage, QString());
}

int TdtmAttachments::IconIndexOf(const QString &fileName) {
  // The key is the upper-cased suffix with a dot, such as ".PDF". Names without a suffix all share
  // the empty key.
  const QString ext = QFileInfo(fileName).suffix().isEmpty() ? QString() : u'.' + QFileInfo(fileName).suffix().toUpper();
  // Files ending in .EXE or .ICO are never cached by type, so each lookup for them adds a new
  // icon.
  const bool ownIcon = ext == QLatin1String(".EXE") || ext == QLatin1String(".ICO");
  if (!ownIcon && FIconTypes.contains(ext)) return FIconTypes.value(ext);
  QIcon large, small;
  // A failed lookup returns the generic icon 0 and caches nothing, so the lookup is tried again
  // next time.
  if (!GetFileTypeIcon(fileName, large, small)) return 0;
  ilAttachmentIcons << small;
  const int index = int(ilAttachmentIcons.size()) - 1;
  if (!ownIcon) FIconTypes.insert(ext, index);
  return index;
}

int TdtmAttachments::IconIndex() {
  // An inactive or empty list gives the generic icon.
  if (!qryAttachmentList->active() || qryAttachmentList->isEmpty()) return 0;
  return IconIndexOf(qryAttachmentList->fieldByName(QStringLiteral("FileName")).asString());
}

TNvAttachmentInfoList &TdtmAttachments::AttachmentList() {
  // The list is rebuilt only when it is empty and the query is active; ListOpened clears it. An
  // active list with no rows rebuilds on every call and stays empty.
  if (FAttachmentList.Count() > 0 || !qryAttachmentList->active()) return FAttachmentList;
  DataSet &q = *qryAttachmentList;
  q.disableControls();
  // The current record is saved and restored on both paths, so walking the rows leaves the user's
  // selection where it was.
  const int here = q.recNo();
  try {
    for (int row = 0; row < q.recordCount(); ++row) {
      DataSet::DisplayRow at(q, row);
      auto info = std::make_unique<TNvAttachmentInfo>();
      info->UniqueKey = q.fieldByName(QStringLiteral("UniqueKey")).asString();
      info->FileName = q.fieldByName(QStringLiteral("FileName")).asString();
      info->Size = q.fieldByName(QStringLiteral("Size")).asLargeInt();
      info->DateAdded = q.fieldByName(QStringLiteral("DateAdded")).asDateTime();
      info->Comments = q.fieldByName(QStringLiteral("Comments")).asString();
      info->AddedByFKey = q.fieldByName(QStringLiteral("AddedByFKey")).asString();
      // value() returns a default icon for an index outside the list.
      info->Icon = ilAttachmentIcons.value(IconIndexOf(info->FileName));
      FAttachmentList.Add(std::move(info));
    }
  } catch (...) {
    if (here >= 0) q.setRecNo(here);
    q.enableControls();
    throw;
  }
  if (here >= 0) q.setRecNo(here);
  q.enableControls();
  return FAttachmentList;
}

TNvAttachmentInfo &TdtmAttachments::CurrentAttachment() {
  // The member is reset on every call, so an inactive or empty list gives a blank record. The
  // returned reference stays filled until the next call.
  FCurrentAttachment = TNvAttachmentInfo{};
  if (!qryAttachmentList->active() || qryAttachmentList->isEmpty()) return FCurrentAttachment;
  const DataSet &q = *qryAttachmentList;
  FCurrentAttachment.UniqueKey = q.fieldByName(QStringLiteral("UniqueKey")).asString();
  FCurrentAttachment.FileName = q.fieldByName(QStringLiteral("FileName")).asString();
  FCurrentAttachment.Size = q.fieldByName(QStringLiteral("Size")).asLargeInt();
  FCurrentAttachment.DateAdded = q.fieldByName(QStringLiteral("DateAdded")).asDateTime();
  FCurrentAttachment.Comments = q.fieldByName(QStringLiteral("Comments")).asString();
  FCurrentAttachment.AddedByFKey = q.fieldByName(QStringLiteral("AddedByFKey")).asString();
  FCurrentAttachment.Icon = ilAttachmentIcons.value(IconIndexOf(FCurrentAttachment.FileName));
  return FCurrentAttachment;
}
