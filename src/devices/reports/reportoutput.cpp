#include "devices/reports/reportoutput.h"

#include <QFileInfo>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "foundation/config/nolvaneini.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/ownerwindow.h"

namespace {
using Text = const char *;
using ReportCallFn = void (*)(Text ReportNumber, Text UserName, int IsCopy, Text Params);
using Preview2Fn = void (*)(Text, Text, int, Text, int UsePreviewer);
using Preview3Fn = void (*)(Text, Text, int, Text, int UsePreviewer, int *WasPrinted);
using SaveFn = void (*)(Text FileName, Text, Text, int, Text);
using VoidFn = void (*)();
using InitializeFn = void (*)(std::uintptr_t OwnerWindow);
using CreatePreviewerFn = std::uintptr_t (*)();
using SetReportIDFn = void (*)(Text);
using GetParamNamesFn = void (*)(char **Names, int Count, int MaxLength);
using GetParamValueFn = void (*)(Text Name, char16_t *Value, int MaxLength);
using SetParamValueFn = void (*)(Text Name, Text Value);
using GetParamCountFn = int (*)();

constexpr int kParamNameLength = 25;
constexpr int kParamValueLength = 255;
}  // namespace

struct TnvReportOutput::Exports {
  InitializeFn Initialize = nullptr;
  CreatePreviewerFn CreatePreviewer = nullptr;
  VoidFn FreePreviewer = nullptr, ResetPreview = nullptr;
  ReportCallFn PrintReport = nullptr, PreviewReport = nullptr;
  Preview2Fn PreviewReport2 = nullptr;
  Preview3Fn PreviewReport3 = nullptr;
  SaveFn SaveReportToPDF = nullptr;
  ReportCallFn DesignReport = nullptr, SetLabels = nullptr;
  VoidFn Uninitialize = nullptr;
  SetReportIDFn SetReportID = nullptr;
  GetParamNamesFn GetParamNames = nullptr;
  GetParamValueFn GetParamValue = nullptr;
  SetParamValueFn SetParamValue = nullptr;
  GetParamCountFn GetParamCount = nullptr;
};

TnvReportOutput::TnvReportOutput()
    : libraryFileName_(QStringLiteral("Tesmor.dll")), library_(std::make_unique<hv::sys::OutsideLibrary>()),
      x_(std::make_unique<Exports>()) {}

TnvReportOutput::~TnvReportOutput() {
  try {
    SetEnabled(false);
  } catch (...) {
  }
}

void TnvReportOutput::SetLibraryFileName(const QString &value) {
  libraryFileName_ = value;
  // A bare name means the library folder, never the working folder.
  if (hv::sys::isPlainLibraryName(value.trimmed()))
    libraryFileName_ = hv::config::GetLibraryFolder() + value.trimmed();
}

QString TnvReportOutput::LibraryPath() const {
  const QString folder = hv::config::GetLibraryFolder();
  const QString name = hv::sys::libraryNameInFolder(libraryFileName_, folder);
  return name.isEmpty() ? libraryFileName_ : hv::sys::libraryPathIn(folder, name);
}

void TnvReportOutput::notFound(const char *exportName) const {
  throw EReportLibraryError(QStringLiteral("Procedure %1 not found in %2.")
                                .arg(QLatin1String(exportName), QFileInfo(LibraryPath()).fileName()));
}

void TnvReportOutput::SetEnabled(bool value) {
  if (value == enabled_) return;
  hv::ui::ScreenCursorOverride hourglass;
  if (value)
    LoadReportLibrary();
  else
    UnloadReportLibrary();
  enabled_ = value;
}

void TnvReportOutput::LoadReportLibrary() {
  const QString folder = hv::config::GetLibraryFolder();
  const QString name = hv::sys::libraryNameInFolder(libraryFileName_, folder);
  if (name.isEmpty() || !library_->load(folder, name))
    throw EReportLibraryError(hv::sys::notLoadedText(LibraryPath()));
  *x_ = Exports{};
  try {
    auto bind = [&](auto &target, const char *exportName, bool required) {
      target = library_->function<std::remove_reference_t<decltype(target)>>(exportName);
      if (!target && required) notFound(exportName);
    };
    bind(x_->Initialize, "Initialize", true);
    bind(x_->CreatePreviewer, "CreatePreviewer", true);
    bind(x_->FreePreviewer, "FreePreviewer", true);
    bind(x_->ResetPreview, "ResetPreview", true);
    bind(x_->PrintReport, "PrintReport", true);
    bind(x_->PreviewReport, "PreviewReport", true);
    bind(x_->PreviewReport2, "PreviewReport2", false);
    bind(x_->PreviewReport3, "PreviewReport3", false);
    bind(x_->SetLabels, "SetLabels", false);
    bind(x_->SaveReportToPDF, "SaveReportToPDF", false);
    bind(x_->DesignReport, "DesignReport", false);
    bind(x_->Uninitialize, "Uninitialize", true);
    bind(x_->SetReportID, "SetReportID", false);
    bind(x_->GetParamNames, "GetParamNames", false);
    bind(x_->GetParamValue, "GetParamValue", false);
    bind(x_->SetParamValue, "SetParamValue", false);
    bind(x_->GetParamCount, "GetParamCount", false);
    x_->Initialize(hv::ui::ownerWindowId());
  } catch (...) {
    UnloadReportLibrary();
    throw;
  }
}

void TnvReportOutput::UnloadReportLibrary() {
  if (!library_->isLoaded()) return;
  if (x_->Uninitialize) x_->Uninitialize();
  library_->unload();
  *x_ = Exports{};
}

QByteArray TnvReportOutput::paramsText() const { return Params ? Params->ToLibraryText().toUtf8() : QByteArray(); }

namespace {
// The text pointer of the parameter object: none without one.
const char *paramsPointer(const QByteArray &text, const TReportParams *params) {
  return params ? text.constData() : nullptr;
}
}  // namespace

void TnvReportOutput::Preview() {
  const QByteArray n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
  if (x_->PreviewReport2)
    x_->PreviewReport2(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params), UsePreviewer);
  else if (x_->PreviewReport)
    x_->PreviewReport(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params));
  else
    notFound("PreviewReport");
}

void TnvReportOutput::PreviewEx(bool &WasPrinted) {
  WasPrinted = true;
  if (x_->PreviewReport3) {
    const QByteArray n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
    int printed = 1;
    x_->PreviewReport3(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params), UsePreviewer, &printed);
    WasPrinted = printed != 0;
  } else {
    Preview();
  }
}

void TnvReportOutput::Print() {
  if (!x_->PrintReport) notFound("PrintReport");
  const QByteArray n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
  x_->PrintReport(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params));
}

void TnvReportOutput::SaveToPDF(const QString &AFileName) {
  if (!x_->SaveReportToPDF) notFound("SaveReportToPDF");
  const QByteArray f = AFileName.toUtf8(), n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
  x_->SaveReportToPDF(f.constData(), n.constData(), u.constData(), IsCopy, paramsPointer(p, Params));
}

void TnvReportOutput::Design() {
  if (!x_->DesignReport) {
    hv::ui::messageDlg(QStringLiteral("This report does not support designing."), hv::ui::MsgKind::Information,
                       hv::ui::mbOK);
    return;
  }
  const QByteArray n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
  x_->DesignReport(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params));
}

void TnvReportOutput::SetLabels() {
  if (!x_->SetLabels) {
    hv::ui::informationBox(QStringLiteral("DLLSetLabels was not assigned."));
    return;
  }
  const QByteArray n = ReportNumber.toUtf8(), u = UserName.toUtf8(), p = paramsText();
  x_->SetLabels(n.constData(), u.constData(), IsCopy, paramsPointer(p, Params));
}

void TnvReportOutput::SetReportID(const QString &sReportID) {
  if (!x_->SetReportID) notFound("SetReportID");
  x_->SetReportID(sReportID.toUtf8().constData());
}

QWidget *TnvReportOutput::CreatePreviewer() {
  if (!x_->CreatePreviewer) notFound("CreatePreviewer");
  return QWidget::find(static_cast<WId>(x_->CreatePreviewer()));
}

void TnvReportOutput::FreePreviewer() {
  if (!x_->FreePreviewer) notFound("FreePreviewer");
  x_->FreePreviewer();
}

void TnvReportOutput::ResetPreview() {
  if (!x_->ResetPreview) notFound("ResetPreview");
  x_->ResetPreview();
}

int TnvReportOutput::ParamCount() const {
  if (!x_->GetParamCount) notFound("GetParamCount");
  return x_->GetParamCount();
}

bool TnvReportOutput::ParamsEditable() const {
  return enabled_ && x_->GetParamNames && x_->GetParamValue && x_->SetParamValue && x_->GetParamCount;
}

void TnvReportOutput::GetParamNames(QStringList &AParamNames) {
  if (!x_->GetParamNames) notFound("GetParamNames");
  const int count = std::max(0, ParamCount());
  // As many buffers as the library has parameters, each with room for the
  // longest name and its terminating zero.
  std::vector<std::vector<char>> buffers(size_t(count), std::vector<char>(kParamNameLength + 1, '\0'));
  std::vector<char *> pointers;
  pointers.reserve(size_t(count));
  for (auto &b : buffers) pointers.push_back(b.data());
  AParamNames.clear();
  x_->GetParamNames(pointers.data(), count, kParamNameLength);
  for (auto &b : buffers) {
    b[kParamNameLength] = '\0';
    if (b[0] != '\0') AParamNames << QString::fromUtf8(b.data()) + u'=';
  }
}

QVariant TnvReportOutput::GetParamValue(const QString &AParamName) {
  if (!x_->GetParamValue) notFound("GetParamValue");
  std::vector<char16_t> buffer(kParamValueLength + 1, u'\0');
  x_->GetParamValue(AParamName.toUtf8().constData(), buffer.data(), kParamValueLength);
  buffer[kParamValueLength] = u'\0';
  return QString::fromUtf16(buffer.data());
}

void TnvReportOutput::SetParamValue(const QString &AParamName, const QVariant &AParamValue) {
  if (!x_->SetParamValue) notFound("SetParamValue");
  const QString text = AParamValue.isNull() || !AParamValue.isValid() ? QString() : AParamValue.toString();
  x_->SetParamValue(AParamName.toUtf8().constData(), text.toUtf8().constData());
}
