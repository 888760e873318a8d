/*
 * Shows a report above a row of signature pads, collects the signatures, and on Save stores them
 * with a signed export of the report as an attachment, all in one transaction. The report is shown
 * by the built-in previewer when the designer letter is 'R', and by the Crystal engine when it is
 * 'C'. CreateRBSignatureReport and CreateCRSignatureReport configure the form and call
 * CreateSignatureFrames, which reads the report's settings and pad fields from the Signatures
 * module. They then run the dialog and clear the module's signatures afterwards.
 * PrintWithSignatureStep picks the signing path or a direct print, and PrintThenAudit writes the
 * audit only after a successful print.
 */
#include "reports/fmSignatureReporting.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/attachments/utAttachmentInfo.h"
#include "devices/reports/nvcrystalex.h"
#include "platform/report/report.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/dmSignatures.h"
#include "reports/fraReportPreviewer.h"
#include "reports/fraSignature.h"

using hv::reports::TfraReportPreviewer;
using hv::reports::TfraSignatureBase;
using hv::reports::TfraSignatureTopaz1By5;

namespace {
// A step of Save that failed; its message, if any, is told after the
// transaction has ended.
struct SaveStepFailed {};

// Where signed files are written: the user's own temporary folder, else
// the program's folder in the user's cache; empty when neither can be had.
QString signedFileFolder() {
  // The temporary folder is used only if it names an existing folder; otherwise the cache path is
  // used, and mkpath creates it if needed.
  QString folder = GetTempFolder(false);
  if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Nolvane/Temp");
  if (QDir().mkpath(folder)) return folder;
  return {};
}

// File extension and report device of each export type.
struct ExportKind {
  const char *extension, *device;
};
// Any unknown type falls to PDF, the same as eftPDF.
ExportKind exportKind(TnvExportFileType t) {
  switch (t) {
    case eftRTF:
      return {"rtf", "RTF"};
    case eftXLS:
      return {"xlsx", "XLSReport"};
    case eftPDF:
    default:
      return {"pdf", "PDF"};
  }
}
}  // namespace

TfrmSignatureReporting::TfrmSignatureReporting(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmSignatureReporting"));
  setWindowTitle(QStringLiteral("Signature Reports"));
  // Without a title-bar close button, the window is left through btnCancel, which also stops the
  // Crystal report and viewer.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setFormPosition(hv::ui::FormPosition::ScreenCenter);
  auto *layout = new QVBoxLayout(this);
  SplitSignatures = new QSplitter(Qt::Vertical, this);
  SplitSignatures->setChildrenCollapsible(true);
  pnlReport = new QWidget(SplitSignatures);
  pnlReport->setObjectName(QStringLiteral("pnlReport"));
  auto *reportLayout = new QVBoxLayout(pnlReport);
  reportLayout->setContentsMargins(0, 0, 0, 0);
  sbSignatures = new QScrollArea(SplitSignatures);
  sbSignatures->setObjectName(QStringLiteral("sbSignatures"));
  sbSignatures->setWidgetResizable(true);
  framesHost_ = new QWidget;
  framesLayout_ = new QHBoxLayout(framesHost_);
  framesLayout_->addStretch(1);  // frames line up on the right
  sbSignatures->setWidget(framesHost_);
  SplitSignatures->addWidget(pnlReport);
  SplitSignatures->addWidget(sbSignatures);
  // Only the report pane grows when the window is resized; the pad pane keeps its height.
  SplitSignatures->setStretchFactor(0, 1);
  SplitSignatures->setStretchFactor(1, 0);
  layout->addWidget(SplitSignatures, 1);

  auto *buttons = new QHBoxLayout;
  btnPrevious = new QPushButton(QStringLiteral("< &Previous"), this);
  btnNext = new QPushButton(QStringLiteral("&Next >"), this);
  btnSave = new QPushButton(QStringLiteral("&Save"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  // None of the buttons becomes the dialog's default button when it gains focus.
  for (QPushButton *b : {btnPrevious, btnNext, btnSave, btnCancel}) b->setAutoDefault(false);
  // Previous and Next stay hidden until showEvent finds at least two pads with one of them
  // connected.
  btnPrevious->hide();
  btnNext->hide();
  buttons->addWidget(btnPrevious);
  buttons->addWidget(btnNext);
  buttons->addStretch(1);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  auto makeAction = [this](const QString &caption, Qt::Key key) {
    auto *a = new QAction(caption, this);
    // Each action answers both Alt+key and the bare key anywhere in the window; for example, Alt+R
    // and R both trigger Clear.
    a->setShortcuts({QKeySequence(Qt::ALT | key), QKeySequence(key)});
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  actEdit = makeAction(QStringLiteral("Edit"), Qt::Key_E);
  actAccept = makeAction(QStringLiteral("Accept"), Qt::Key_A);
  actClear = makeAction(QStringLiteral("Clear"), Qt::Key_R);
  // Edit, Accept and Clear act on the pad that has the focus.
  auto onFocused = [this](int which) {
    // Only the first pad reporting focus is served; when no pad has the focus, the key does
    // nothing.
    for (TfraSignatureBase *f : frames()) {
      if (f->HasFocus()) {
        (which == 0 ? f->pbEditing : which == 1 ? f->pbAccept : f->pbClear)->click();
        return;
      }
    }
  };
  connect(actEdit, &QAction::triggered, this, [onFocused] { onFocused(0); });
  connect(actAccept, &QAction::triggered, this, [onFocused] { onFocused(1); });
  connect(actClear, &QAction::triggered, this, [onFocused] { onFocused(2); });
  connect(btnSave, &QPushButton::clicked, this, &TfrmSignatureReporting::Save);
  // The result is cancel even after a successful save.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    cancelCrystal();
    setModalResult(hv::ui::mrCancel);
  });
  connect(btnNext, &QPushButton::clicked, this, &TfrmSignatureReporting::Next);
  connect(btnPrevious, &QPushButton::clicked, this, &TfrmSignatureReporting::Previous);
  setCancelButton(btnCancel);

  // This single-shot 10 ms timer opens the Crystal report from the event loop once exec is
  // running. It also reopens the report after a save when the user chooses to stay on the form.
  timerShowCRReport = new QTimer(this);
  timerShowCRReport->setSingleShot(true);
  timerShowCRReport->setInterval(10);
  connect(timerShowCRReport, &QTimer::timeout, this, &TfrmSignatureReporting::showCrystalReport);
  // The filter lets the Crystal viewer follow pnlReport's size.
  pnlReport->installEventFilter(this);

  fraReportPreviewer = new TfraReportPreviewer(pnlReport);
  fraReportPreviewer->setObjectName(QStringLiteral("fraReportPreviewer"));
  reportLayout->addWidget(fraReportPreviewer);
  resize(1024, 740);
  // The starting split gives 540 pixels to the report and 200 to the pads.
  SplitSignatures->setSizes({540, 200});
}

TfrmSignatureReporting::~TfrmSignatureReporting() = default;

void TfrmSignatureReporting::showCrystalReport() {
  timerShowCRReport->stop();
  // Only Crystal-based forms set crystal, so on the built-in previewer path this does nothing.
  if (!crystal) return;
  try {
    // This passes the merged parameter names and values. The sub-report slots stay empty here
    // because ExportSignedReport fills only a copy.
    crystal->PassParamsAndOpen(pnlReport, {}, ReportLocation, ReportParamNames, ReportParamValues);
  } catch (...) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::errorBox(hv::ui::exceptionText(std::current_exception()));
  }
}

void TfrmSignatureReporting::cancelCrystal() {
  // Only a Crystal form with an engine has anything to cancel. Failures while cancelling are
  // ignored, so Cancel and closing never throw.
  if (designer_ != QLatin1Char('C') || !crystal) return;
  try {
    crystal->CancelReport();
    crystal->CancelViewer();
  } catch (...) {
  }
}

bool TfrmSignatureReporting::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pnlReport && event->type() == QEvent::Resize && crystal && designer_ == QLatin1Char('C')) {
    try {
      crystal->ResizeViewer();
    } catch (...) {
    }
  }
  return TOrnThemeForm::eventFilter(watched, event);
}

// Pads are found by walking framesLayout_. The stretch item has no widget and is skipped, so the
// list follows the order in which addFrame appended the pads.
QList<TfraSignatureBase *> TfrmSignatureReporting::frames() const {
  QList<TfraSignatureBase *> out;
  for (int i = 0; i < framesLayout_->count(); ++i) {
    if (auto *f = qobject_cast<TfraSignatureBase *>(framesLayout_->itemAt(i)->widget())) out << f;
  }
  return out;
}

void TfrmSignatureReporting::setReport(hv::report::Report *report) {
  report_ = report;
  fraReportPreviewer->setReport(report);
}

bool TfrmSignatureReporting::signaturePaneVisible() const {
  return sbSignatures->isVisibleTo(this) && SplitSignatures->sizes().value(1) > 0;
}

void TfrmSignatureReporting::setSignaturePaneVisible(bool visible) {
  // qMax keeps the total at least 1 before the splitter has been laid out.
  const int total = qMax(1, SplitSignatures->height());
  if (visible) {
    sbSignatures->show();
    // A pane that was emptied reopens split 73 to 27. For example, a 740-pixel splitter gets 540
    // and 199 after integer division.
    if (SplitSignatures->sizes().value(1) <= 0) SplitSignatures->setSizes({total * 73 / 100, total * 27 / 100});
  } else {
    // A zero size leaves the scroll area shown but gives it no height.
    SplitSignatures->setSizes({total, 0});
  }
}

void TfrmSignatureReporting::addFrame(const TNvSignatureFrame &field) {
  // Only Topaz 1-by-5 pads are supported. Any other device type throws, and CreateSignatureFrames
  // catches and reports that error.
  if (field.DeviceType != sdtTopaz1By5)
    throw std::runtime_error(
        "Error creating signatures for the report.  The signature capture device is unknown.  Please contact support.");
  auto *frame = new TfraSignatureTopaz1By5(framesHost_, field.ComPort);
  // Names count from 1 in the order pads are added; the third pad, for example, is
  // fraSignatureTopaz1By53.
  frame->setObjectName(QStringLiteral("fraSignatureTopaz1By5%1").arg(frames().size() + 1));
  frame->setCaptureLabelCaption(field.SignatureCaption);
  // The pad's UpdateSelected callback makes LeaveSignatureFrame deselect every other pad.
  frame->UpdateSelected = [this](TfraSignatureBase *sender) { LeaveSignatureFrame(sender); };
  frame->SignatureField = field.SignatureFieldName;
  frame->BindingField = field.BindingFieldName;
  frame->SignatureType = field.SignatureType;
  frame->SignaturePosition = field.SignaturePosition;
  // The window's Edit, Accept and Clear keys (Alt+E, Alt+A, Alt+R) serve
  // the pad that has the focus, so the pads' buttons carry no keys of
  // their own.
  for (QPushButton *b : {frame->pbEditing, frame->pbAccept, frame->pbClear}) b->setText(b->text().remove(QLatin1Char('&')));
  framesLayout_->addWidget(frame);
}

bool TfrmSignatureReporting::CreateSignatureFrames(const QString &reportKey) {
  try {
    TdtmSignatures &sig = Signatures();
    // When qrySignatureReports is empty after OpenReport, the form keeps its default report
    // settings and no pads are made.
    sig.OpenReport(reportKey);
    QList<TNvSignatureFrame> fields;
    if (!sig.qrySignatureReports.isEmpty()) {
      auto &r = sig.qrySignatureReports;
      reportName_ = r.fieldByName(QStringLiteral("ReportName")).asString();
      showFrameError_ = r.fieldByName(QStringLiteral("ShowSignatureFrameError")).asBoolean();
      const int type = r.fieldByName(QStringLiteral("ExportType")).asInteger();
      // ExportType 1 means RTF and 2 means Excel; any other value means PDF.
      exportType_ = type == 1 ? eftRTF : type == 2 ? eftXLS : eftPDF;
      const QString designer = r.fieldByName(QStringLiteral("ReportDesigner")).asString();
      // Only the first letter of ReportDesigner counts, upper-cased. An empty value gives a null
      // character, which matches neither 'C' nor 'R', so no refresh or export happens later.
      designer_ = designer.isEmpty() ? QChar() : designer.at(0).toUpper();
      SubReportParamNames = r.fieldByName(QStringLiteral("SubReportParamNames")).asString();
      auto &f = sig.qrySignatureFields;
      for (f.first(); !f.eof(); f.next()) {
        const int pos = f.fieldByName(QStringLiteral("Pos")).asInteger();
        // Positions listed in ExcludedPositions get no pad and no signature row.
        if (ExcludedPositions.contains(pos)) continue;
        TNvSignatureFrame fr;
        fr.SignaturePosition = qint16(pos);
        fr.DeviceType = f.fieldByName(QStringLiteral("DeviceType")).asInteger();
        fr.SignatureCaption = f.fieldByName(QStringLiteral("Caption")).asString();
        fr.SignatureFieldName = f.fieldByName(QStringLiteral("SignatureField")).asString();
        fr.BindingFieldName = f.fieldByName(QStringLiteral("BindingField")).asString();
        fr.SignatureType = qint16(f.fieldByName(QStringLiteral("SignatureType")).asInteger());
        fr.ComPort = qint16(f.fieldByName(QStringLiteral("ComPort")).asInteger());
        fields << fr;
      }
    }
    if (!fields.isEmpty()) {
      // Sub-report parameters are merged only on the Crystal path, and only when at least one pad
      // will be made.
      if (designer_ == QLatin1Char('C')) MergeSubReportParams();
      for (const TNvSignatureFrame &fr : fields) addFrame(fr);
    }
    return true;
  } catch (...) {
    // The box appears only when the report's settings ask for it; either way the result is false.
    if (showFrameError_) {
      hv::ui::errorBox(QStringLiteral("There was an error creating the signature portion for the report.  \r\n\r\n"
                                      "Please contact your system administrator.\r\nError: ") +
                       hv::ui::exceptionText(std::current_exception()));
    }
    return false;
  }
}

void TfrmSignatureReporting::MergeSubReportParams() {
  // The report's own names may be split by ';' or ','. The merged list is joined with ';' only.
  QStringList names = ReportParamNames.isEmpty() ? QStringList() : ReportParamNames.split(QRegularExpression(QStringLiteral("[;,]")));
  ownParamCount_ = int(names.size());
  const QStringList sub = SubReportParamNames.isEmpty() ? QStringList() : SubReportParamNames.split(QLatin1Char(';'));
  QVariantList values;
  // A single own parameter is held as one variant, not a list. Otherwise the value is read as a
  // list and padded with empty strings up to the name count.
  if (ownParamCount_ == 1) values << ReportParamValues;
  else values = ReportParamValues.toList();
  while (values.size() < ownParamCount_) values << QString();
  for (const QString &s : sub) {
    names << s;
    values << QString();
  }
  // Each sub-report name adds an empty slot for ExportSignedReport to fill. For example, own names
  // "A,B" and sub names "S1;S2" give "A;B;S1;S2", with ownParamCount_ 2 and allParamCount_ 4.
  allParamCount_ = int(names.size());
  ReportParamNames = names.join(QLatin1Char(';'));
  ReportParamValues = values;
}

void TfrmSignatureReporting::showOnlyClose() {
  btnSave->hide();
  btnCancel->setText(QStringLiteral("&Close"));
}

void TfrmSignatureReporting::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // Setup runs on the first show only.
  if (shownOnce_) return;
  shownOnce_ = true;
  const QList<TfraSignatureBase *> all = frames();
  // With no pads, the pad pane and the splitter handle are hidden and the form becomes view-only,
  // offering just Close.
  if (all.isEmpty()) {
    sbSignatures->hide();
    setSignaturePaneVisible(false);
    SplitSignatures->handle(1)->hide();
    showOnlyClose();
    return;
  }
  const bool anyConnected = std::any_of(all.begin(), all.end(), [](TfraSignatureBase *f) { return f->SignaturePadActive(); });
  // When pads exist but none is connected, the pane is collapsed and only Close is offered.
  if (!anyConnected) {
    setSignaturePaneVisible(false);
    showOnlyClose();
    return;
  }
  btnPrevious->setVisible(all.size() >= 2);
  btnNext->setVisible(all.size() >= 2);
  all.first()->setFocus();
}

// The pad after (step 1) or before (step -1) the one that has the focus,
// going round; with none focused Next takes the first, Previous the first.
void TfrmSignatureReporting::focusFrame(int step) {
  // Next and Previous first reopen a collapsed pad pane.
  setSignaturePaneVisible(true);
  const QList<TfraSignatureBase *> all = frames();
  if (all.isEmpty()) return;
  int i = -1;
  // When several pads report focus, the last one is taken.
  for (int k = 0; k < all.size(); ++k)
    if (all[k]->HasFocus()) i = k;
  const int n = int(all.size());
  // Adding n before the second modulo keeps the index from going negative when stepping back. For
  // example, with 3 pads and the first focused, Previous gives ((0-1)%3+3)%3 = 2.
  all[i < 0 ? 0 : ((i + step) % n + n) % n]->setFocus();
}

void TfrmSignatureReporting::Next() { focusFrame(1); }
void TfrmSignatureReporting::Previous() { focusFrame(-1); }

void TfrmSignatureReporting::LeaveSignatureFrame(TfraSignatureBase *sender) {
  for (TfraSignatureBase *f : frames()) {
    if (f != sender && f->FrameSelected()) f->SetFrameSelected(false);
  }
}

bool TfrmSignatureReporting::AllAccepted() {
  try {
    for (TfraSignatureBase *f : frames()) {
      // Pads are checked in layout order, and the first unaccepted pad stops the check. The pane
      // is reopened, the user is told which signature is missing, and that pad gets the focus.
      if (f->SignatureStatus() != hv::reports::mtAccepted) {
        setSignaturePaneVisible(true);
        hv::ui::informationBox(QStringLiteral("The ") + f->CaptureLabelCaption() +
                               QStringLiteral(" signature must be accepted to continue."));
        f->setFocus();
        return false;
      }
    }
    return true;
  } catch (...) {
    hv::ui::errorBox(hv::ui::exceptionText(std::current_exception()) +
                     QStringLiteral(" / Procedure : TfrmSignatureReporting.AllAccepted"));
    return false;
  }
}

QString TfrmSignatureReporting::RefreshReport() {
  try {
    // Only the built-in report is regenerated so that it shows the new signatures. Errors come
    // back as text rather than being thrown, and an empty string means success.
    if (designer_ == QLatin1Char('R')) fraReportPreviewer->generate();
    return QString();
  } catch (...) {
    return hv::ui::exceptionText(std::current_exception()) + QStringLiteral(" / Procedure : TfrmSignatureReporting.RefreshReport");
  }
}

bool TfrmSignatureReporting::ExportSignedReport(const QString &folder) {
  // The file name is the report name, " Signed " and a yyMMddhhmmss stamp, trimmed and placed in
  // the given folder. For example, a PDF of report "Face Sheet" becomes "Face Sheet Signed
  // <stamp>.pdf". Trimming removes the leading space when the name is empty.
  exportFile_ = QDir(folder).filePath(
      (reportName_ + QStringLiteral(" Signed ") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")))
          .trimmed() +
      u'.' +
      (designer_ == QLatin1Char('C') && exportType_ == eftXLS ? QStringLiteral("xls")  // the library's own format
                                                              : QLatin1String(exportKind(exportType_).extension)));
  if (designer_ == QLatin1Char('C')) {
    if (!crystal) return false;
    // Each sub-report parameter k (after the report's own) takes the
    // attachment key, or nothing when signature position k is left out.
    QVariantList values = ReportParamValues.toList();
    // Zero-based parameter ownParamCount_ + k - 1 belongs to sub-report k. For example, with 2 own
    // and 2 sub parameters and position 2 excluded, values[2] gets the attachment key and
    // values[3] stays empty.
    for (int k = 1; ownParamCount_ + k - 1 < allParamCount_ && ownParamCount_ + k - 1 < values.size(); ++k)
      values[ownParamCount_ + k - 1] = ExcludedPositions.contains(k) ? QString() : Signatures().AttachmentUniqueKey();
    const TNvCrExportType type = exportType_ == eftRTF ? RichText : exportType_ == eftXLS ? MSExcel : AdobeAcrobatPDF;
    // The on-screen viewer is cancelled before the export runs in pnlReport.
    crystal->CancelViewer();
    crystal->PassParamsAndExport(pnlReport, {}, ReportLocation, exportFile_, type, ReportParamNames,
                                 allParamCount_ == 1 ? values.value(0) : QVariant(values));
    return true;
  }
  if (designer_ != QLatin1Char('R') || !report_) return false;
  // Print options and title are switched to a silent file export and restored afterwards, on
  // success or failure, so later prints of the report behave as before.
  const hv::report::PrintOptions saved = report_->printOptions();
  const QString savedTitle = report_->documentTitle();
  report_->printOptions().deviceType = QLatin1String(exportKind(exportType_).device);
  report_->printOptions().fileName = exportFile_;
  report_->printOptions().showPrintDialog = false;
  report_->setDocumentTitle(reportName_);
  try {
    report_->print(this);
  } catch (...) {
    report_->printOptions() = saved;
    report_->setDocumentTitle(savedTitle);
    throw;
  }
  report_->printOptions() = saved;
  report_->setDocumentTitle(savedTitle);
  return true;
}

// Nothing is asked or told while the transaction is open: at a site other
// workstations would wait on its locks for as long as a box stays open.
// What a step has to tell is gathered and told once the transaction has
// ended.
void TfrmSignatureReporting::Save() {
  // Save stays disabled while it runs. It is re-enabled at the end unless the form has become
  // view-only.
  btnSave->setEnabled(false);
  TdtmSignatures &sig = Signatures();
  bool saved = false;
  const bool accepted = AllAccepted();
  // Nothing is written unless every pad is accepted and a folder for the file is found.
  const QString folder = accepted ? signedFileFolder() : QString();
  if (accepted && folder.isEmpty())
    hv::ui::informationBox(QStringLiteral("The temporary directory could not be located.  The file was not \r\nsaved."));
  if (!folder.isEmpty()) {
    hv::db::Connection *db = sig.Connection();
    exportFile_.clear();
    sig.FailureText.clear();
    QStringList told;  // shown after COMMIT or ROLLBACK, in order
    // failed stores a step's message, if there is one, and returns the marker to throw, so every
    // failing step leaves the try block the same way.
    auto failed = [&](const QString &text) {
      if (!text.isEmpty()) told << text;
      return SaveStepFailed{};
    };
    try {
      db->startTransaction();
      // The steps run in this order: the attachment row, then one signature row per pad with its
      // image, then the report is refreshed and exported, each pad's row gets the binding
      // information, and finally the file is loaded into the attachment.
      if (!sig.CreateAttachmentRecord()) throw failed(sig.FailureText);
      for (TfraSignatureBase *f : frames()) {
        if (!sig.CreateSignatureRecord(f->SignaturePosition, f->SignatureType)) throw failed(sig.FailureText);
        try {
          sig.qrySignature.edit();
          sig.qrySignature.fieldByName(f->SignatureField).setValue(f->GetSignatureBMPStream());
          sig.qrySignature.post();
        } catch (...) {
          throw failed(QStringLiteral("The signature record could not be created."));
        }
      }
      sig.RefreshSignatureDataSets();
      // A refresh error is reported but does not stop the save.
      if (const QString e = RefreshReport(); !e.isEmpty()) told << e;
      // An export that does nothing, such as when there is no engine or no known designer, stops
      // the save with no message of its own.
      if (!ExportSignedReport(folder)) throw failed(QString());
      for (TfraSignatureBase *f : frames()) {
        // Pads whose row cannot be found by position and type are skipped.
        if (!sig.FilterSignatureRecordByPos(f->SignaturePosition, f->SignatureType)) continue;
        f->ExportedFile = exportFile_;
        try {
          sig.qrySignature.edit();
          sig.qrySignature.fieldByName(f->BindingField).setAsString(f->GetBindingInformation());
          sig.qrySignature.post();
        } catch (...) {
          throw failed(QStringLiteral("The signature record could not be created."));
        }
      }
      if (!sig.LoadAttachmentFromFile(exportFile_, true)) throw failed(sig.FailureText);
      db->commit();
      saved = true;
    } catch (const SaveStepFailed &) {
    } catch (...) {
      told << hv::ui::exceptionText(std::current_exception()) + QStringLiteral(" / Procedure : TfrmSignatureReporting.Save");
    }
    if (!saved) {
      // Nothing of the signing stays: rows, signatures shown, file.
      try {
        // Rollback failures are ignored so that the remaining undo steps still run.
        if (db->inTransaction()) db->rollback();
      } catch (...) {
      }
      for (auto *q : {&sig.qryAttachment, &sig.qrySignature}) {
        // Only open datasets left in an edit state are cancelled.
        if (q->state() != hv::db::DataSetState::Browse && q->active()) q->cancel();
      }
      sig.ClearSignatures();
      if (!exportFile_.isEmpty()) QFile::remove(exportFile_);
    }
    for (const QString &text : std::as_const(told)) hv::ui::errorBox(text);
  }
  if (saved) {
    // After a successful save the form becomes view-only. If the user stays on a Crystal form, the
    // timer reopens the report because the export cancelled the viewer.
    showOnlyClose();
    const int answer = hv::ui::messageDlg(
        QStringLiteral("The file has been successfully created and saved as an attachment.  Do you want to close this form?"),
        hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo);
    if (answer == hv::ui::mrYes) {
      cancelCrystal();
      setModalResult(hv::ui::mrCancel);
    } else if (designer_ == QLatin1Char('C')) {
      timerShowCRReport->start();
    }
  }
  if (btnCancel->text() != QLatin1String("&Close")) btnSave->setEnabled(true);
}

// On this built-in report path, pads are built from the report key and the previewer is generated
// before the dialog runs. The form is destroyed before the module's signatures are cleared,
// whether the dialog succeeds or fails. Setup errors are shown in one box tagged with the
// procedure name.
void CreateRBSignatureReport(const QString &caption, const QString &reportKey, hv::report::Report *report,
                             const QVector<int> &excludedPositions) {
  std::unique_ptr<TfrmSignatureReporting> form;
  try {
    form = std::make_unique<TfrmSignatureReporting>();
    form->setWindowTitle(caption);
    form->ExcludedPositions = excludedPositions;
    form->CreateSignatureFrames(reportKey);
    form->setReport(report);
    form->fraReportPreviewer->generate();
    form->exec();
    form.reset();
    Signatures().ClearSignatures();
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    form.reset();
    try {
      Signatures().ClearSignatures();
    } catch (...) {
    }
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::errorBox(text + QStringLiteral(" / Procedure : CreateRBSignatureReport"));
  }
}

void PrintWithSignatureStep(const QString &reportKey, const QString &bookNo, hv::report::Report *report,
                            const std::function<void()> &printDirectly) {
  // When the report key has a signature step, the booking number goes to setAttachedToFKey and the
  // signing form runs. Otherwise printDirectly prints, if one was given.
  if (SignatureStepApplies(reportKey)) {
    Signatures().setAttachedToFKey(bookNo);
    CreateRBSignatureReport(QStringLiteral("Jail Signature Reports"), reportKey, report, {});
    return;
  }
  if (printDirectly) printDirectly();
}

// The audit is written only when the print callback returns true.
bool PrintThenAudit(const std::function<bool()> &print, const std::function<void()> &writeAudit) {
  if (!print()) return false;
  if (writeAudit) writeAudit();
  return true;
}

bool PrintThenAudit(hv::report::Report &report, QWidget *parent, const std::function<void()> &writeAudit) {
  return PrintThenAudit([&report, parent] { return report.print(parent); }, writeAudit);
}

// On the signing path printed stays true, so the audit is written whenever the signature step
// applies. Otherwise the result is what report.print returns.
bool PrintThenAudit(const QString &reportKey, const QString &bookNo, hv::report::Report &report, QWidget *parent,
                    const std::function<void()> &writeAudit) {
  return PrintThenAudit(
      [&] {
        bool printed = true;
        PrintWithSignatureStep(reportKey, bookNo, &report, [&] { printed = report.print(parent); });
        return printed;
      },
      writeAudit);
}

// On the Crystal path the previewer is hidden and a new engine is set up without a summary or
// printer choice, with sub-report parameters on. Its callback puts the cursor back to the arrow.
// Pads are built before the timer starts, so the parameters are merged before the report opens.
void CreateCRSignatureReport(const QString &caption, const QString &reportKey, const QString &reportLocation,
                             const QVector<int> &excludedPositions, const QVariant &paramValues,
                             const QString &paramNames) {
  std::unique_ptr<TfrmSignatureReporting> form;
  try {
    form = std::make_unique<TfrmSignatureReporting>();
    form->setWindowTitle(caption);
    form->ReportParamNames = paramNames;
    form->ReportParamValues = paramValues;
    form->ReportLocation = reportLocation;
    form->ExcludedPositions = excludedPositions;
    form->fraReportPreviewer->hide();
    form->crystal = std::make_unique<TNvCrystalEx>();
    form->crystal->SetShowSummary(false);
    form->crystal->SetSelectPrinter(false);
    form->crystal->SetSubRptParams(true);
    form->crystal->RegisterReportCallback(
        TReportCallback{[](void *, const char *, const char *, int) { hv::ui::setScreenCursor(Qt::ArrowCursor); }, nullptr});
    form->CreateSignatureFrames(reportKey);
    form->timerShowCRReport->start();
    form->exec();
    form.reset();
    Signatures().ClearSignatures();
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    form.reset();
    try {
      Signatures().ClearSignatures();
    } catch (...) {
    }
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::errorBox(text + QStringLiteral(" / Procedure : CreateCRSignatureReport"));
  }
}
