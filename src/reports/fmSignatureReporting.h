#pragma once
// "Signature Reports": the window that shows a report to be signed above
// and one signature pad per configured signature field below. The officer
// and the signers sign and accept; Save stores the signing in one
// transaction of the jail connection: the attachment row, a signature row
// per pad with its picture, the report exported with the signatures (PDF,
// rich text or spreadsheet), each pad's binding of that file, and the file
// itself in the attachment row.
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

#include "foundation/forms/themeforms.h"

class QAction;
class QPushButton;
class QScrollArea;
class QSplitter;
class QHBoxLayout;
class QTimer;
class TNvCrystalEx;

namespace hv::report {
class Report;
}

namespace hv::reports {
class TfraReportPreviewer;
class TfraSignatureBase;
}  // namespace hv::reports

enum TnvSignatureDeviceType { sdtTopaz1By5 = 0 };
enum TnvExportFileType { eftPDF = 0, eftRTF = 1, eftXLS = 2 };

struct TNvSignatureFrame {
  int DeviceType = sdtTopaz1By5;
  QString SignatureCaption, SignatureFieldName, BindingFieldName;
  qint16 SignaturePosition = 0, SignatureType = 0, ComPort = 0;
};

class TfrmSignatureReporting : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSignatureReporting(QWidget *parent = nullptr);
  ~TfrmSignatureReporting() override;

  QString ReportName() const { return reportName_; }
  QString ExportFile() const { return exportFile_; }
  TnvExportFileType ExportType() const { return exportType_; }
  bool ShowAddSignatureFrameError() const { return showFrameError_; }
  QChar ReportDesigner() const { return designer_; }

  hv::reports::TfraReportPreviewer *fraReportPreviewer = nullptr;
  QWidget *pnlReport;
  QScrollArea *sbSignatures;
  QSplitter *SplitSignatures;
  QPushButton *btnPrevious, *btnNext, *btnSave, *btnCancel;
  QAction *actEdit, *actAccept, *actClear;

  // The pad frames in scroll-box order.
  QList<hv::reports::TfraSignatureBase *> frames() const;
  bool signaturePaneVisible() const;

  QVector<int> ExcludedPositions;
  void setReport(hv::report::Report *report);
  bool CreateSignatureFrames(const QString &reportKey);
  bool AllAccepted();
  void Save();
  // Writes the signed report into `folder`; false when it cannot.
  bool ExportSignedReport(const QString &folder);
  void Next();
  void Previous();
  void LeaveSignatureFrame(hv::reports::TfraSignatureBase *sender);

  // Crystal reports: the report file, its parameter names and values, and
  // the names of the sub-report parameters that receive the attachment key.
  QString ReportLocation, ReportParamNames, SubReportParamNames;
  QVariant ReportParamValues;
  void MergeSubReportParams();
  // The Crystal bridge of a Crystal report (owned), and the one-shot timer
  // that shows the report in the report pane.
  std::unique_ptr<TNvCrystalEx> crystal;
  QTimer *timerShowCRReport;
  void showCrystalReport();
  void cancelCrystal();

  bool eventFilter(QObject *watched, QEvent *event) override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void addFrame(const TNvSignatureFrame &field);
  void setSignaturePaneVisible(bool visible);
  // Regenerates the preview; the error text when it fails.
  QString RefreshReport();
  void showOnlyClose();
  void focusFrame(int step);

  QString reportName_, exportFile_;
  TnvExportFileType exportType_ = eftPDF;
  bool showFrameError_ = false;
  QChar designer_ = QLatin1Char('R');
  hv::report::Report *report_ = nullptr;
  QHBoxLayout *framesLayout_ = nullptr;
  QWidget *framesHost_ = nullptr;
  int ownParamCount_ = 0, allParamCount_ = 0;
  bool shownOnce_ = false;
};

// Opens the signature window for a report of the program: the report in
// the previewer, one pad per signature field of the report key (positions
// in ExcludedPositions left out). Returns when the window closes; the
// signatures shown by the report holders are cleared then.
void CreateRBSignatureReport(const QString &caption, const QString &reportKey, hv::report::Report *report,
                             const QVector<int> &excludedPositions = {});

// The same for a Crystal Reports file shown and exported by the suite's
// Crystal library, with its parameter values and names (";"-separated).
void CreateCRSignatureReport(const QString &caption, const QString &reportKey, const QString &reportLocation,
                             const QVector<int> &excludedPositions, const QVariant &paramValues,
                             const QString &paramNames);

// The protocol of a report holder before printing: the signature window
// when the signature step applies to the report key (the booking number
// becomes the owner key of the signed file), else `printDirectly`.
void PrintWithSignatureStep(const QString &reportKey, const QString &bookNo, hv::report::Report *report,
                            const std::function<void()> &printDirectly);

// An audit row of a print records only what happened: `writeAudit` runs once
// `print` reports the report printed or previewed, never when the printer's
// dialog was cancelled (`print` returns false); a print that fails raises
// before any row is written. Returns whether it printed.
bool PrintThenAudit(const std::function<bool()> &print, const std::function<void()> &writeAudit);
bool PrintThenAudit(hv::report::Report &report, QWidget *parent, const std::function<void()> &writeAudit);
// The same through the signature step (`PrintWithSignatureStep`): the row is
// written once the report printed or went to the signature window.
bool PrintThenAudit(const QString &reportKey, const QString &bookNo, hv::report::Report &report, QWidget *parent,
                    const std::function<void()> &writeAudit);
