#pragma once
// The signature data module (global dtmSignatures, made on first use by
// Signatures() and kept until shutdown). It reads which reports take
// signatures and their signature fields from the configuration database,
// holds the stored signatures of the current signing for the report
// layouts that print them, and writes the rows of a signing: one
// attachment row with the signed report file and one signature row per
// signature field.
//
// Report holders register their signature data sets (in-memory sets, each
// filtered by signature type and, for some, position); after a signing
// the sets show its signatures, and they are emptied again when the
// signature window closes or the owner key changes.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/params.h"
#include "platform/report/pipeline.h"

class TdtmSignatures;

// A report holder's set of signatures: the stored signature rows of one
// signature type (and position, when given) of the current signing, as a
// report pipeline with the signature row's columns (SIGNATUREIMAGE and
// the others).
class TSignatureDataSet : public QObject, public hv::report::MemoryPipeline {
  Q_OBJECT
 public:
  TSignatureDataSet(const QString &name, int signatureType, int position = -1, QObject *owner = nullptr);
  ~TSignatureDataSet() override;

  int signatureType() const { return type_; }
  int position() const { return pos_; }
  // "SignatureType = n", with " AND Pos = p" when a position is given.
  QString filterText() const;

  bool active() const override { return open_; }
  void Open();
  void Close();
  // Reads the signatures again from the signature module.
  void Refresh();

  // Set by AddSignatureDataSets: where the rows come from.
  void setProvider(TdtmSignatures *provider) { provider_ = provider; }
  TdtmSignatures *provider() const { return provider_; }

 private:
  int type_, pos_;
  bool open_ = false;
  QPointer<TdtmSignatures> provider_;
};

class TdtmSignatures : public QObject {
  Q_OBJECT
 public:
  explicit TdtmSignatures(QObject *owner = nullptr);
  ~TdtmSignatures() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbCFG;
  // The jail connection when the booking data module is not there.
  TNvSQLDatabase dbJAIL;
  TNvMSQuery qrySignatureReports, qrySignatureFields, qryAttachment, qrySignature;
  TNvMSQuery qrySetReportUsed, qrySetFieldPortUsed, qrySetFieldCaptureUsed;

  // Properties.
  hv::db::Connection *Connection() const { return connection_; }
  void setConnection(hv::db::Connection *c);
  QString AttachmentTableName() const { return attachmentTable_; }
  void setAttachmentTableName(const QString &name);
  QString SignatureTableName() const { return signatureTable_; }
  void setSignatureTableName(const QString &name);
  QString UserFKey() const { return userFKey_; }
  void setUserFKey(const QString &key) { userFKey_ = key; }
  QString AttachedToFKey() const { return attachedToFKey_; }
  void setAttachedToFKey(const QString &value);
  QString AttachedToFKeyFields() const { return attachedToFKeyFields_; }
  void setAttachedToFKeyFields(const QString &value);
  QString AttachmentUniqueKey() const { return attachmentUniqueKey_; }
  void setAttachmentUniqueKey(const QString &key);
  bool ShowNonCapturedSignatures() const { return showNonCaptured_; }
  void setShowNonCapturedSignatures(bool value);
  // Signature types left out of the signature fields (";"-separated).
  QStringList &ExcludeSignatureTypes() { return excludeTypes_; }

  // Operations.
  bool ReportsUsed(const QString &reportKey);
  void ListReportsByGroup(const QString &programGroup);
  // Opens the reports query on one report key (and its signature fields).
  void OpenReport(const QString &reportKey);
  bool AddSignatureDataSets(const std::vector<TSignatureDataSet *> &dataSets);
  void RefreshSignatureDataSets();
  void ClearSignatures();
  // These write inside the caller's transaction and show no box: a
  // failure returns false with its message in FailureText, for the caller
  // to tell once the transaction has ended (a box inside it would keep
  // other workstations waiting on its locks).
  bool CreateAttachmentRecord();
  bool LoadAttachmentFromFile(const QString &fileName, bool bDelete);
  bool CreateSignatureRecord(qint16 iPos, qint16 iSignatureType);
  QString FailureText;
  bool FilterSignatureRecordByPos(qint16 iPos, qint16 iSignatureType);

  // The signature rows of the current attachment as the data sets read
  // them (column names first).
  QStringList signatureColumns() const;
  QVector<QVariantList> signatureRows() const;
  const std::vector<QPointer<TSignatureDataSet>> &signatureDataSets() const { return dataSets_; }

 private:
  void openReports(const QString &where, const hv::db::ParamValues &values);
  void openFields();
  void reopenSignatures(const QString &where);
  void discardRow(hv::db::DataSet &q, bool posted);

  QString attachmentUniqueKey_, userFKey_, attachedToFKey_, attachedToFKeyFields_;
  QString signatureTable_, attachmentTable_;
  QPointer<hv::db::Connection> connection_;
  QStringList keyFields_, keyValues_, excludeTypes_;
  std::vector<QPointer<TSignatureDataSet>> dataSets_;
  bool showNonCaptured_ = false;
  QString signatureWhere_;
};

extern TdtmSignatures *dtmSignatures;
// The signature module, made on first use.
TdtmSignatures &Signatures();

// Whether a report holder's report goes to the signature window before
// printing: a current booking (not a released one), the shared setting
// JailReports/CaptureSignatures on, and the report key marked used.
bool SignatureStepApplies(const QString &reportKey);
