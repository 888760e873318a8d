/*
 * Loads the report library once for each TNvCrystalEx and binds its C entry points into an Exports
 * table. Each public method then checks that the library is loaded, converts texts to UTF-8 and
 * calls the bound function, most of them under an hourglass cursor. CrystalParameterText builds
 * the "name=value" text passed by the show, export and print calls. If a required entry point is
 * missing at construction, the library is unloaded and the error is raised again. Optional ones
 * stay null and are checked when called. Callbacks travel as function and context pairs, and
 * widgets as native window ids.
 */
#include "devices/reports/nvcrystalex.h"

#include <QWidget>

#include <vector>

#include "foundation/config/nolvaneini.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"

namespace {
using Text = const char *;
using Window = std::uintptr_t;
using NotifyProc = void (*)(void *);
using ReportProc = void (*)(void *, const char *, const char *, int);
using ShowFn = void (*)(Window Parent, NotifyProc Proc, void *Context, Text ReportFile, Text Params);
using ExportFn = void (*)(Window, NotifyProc, void *, Text ReportFile, Text ExportFile, int ExportType, Text Params);
using GetAndShowFn = void (*)(Window, NotifyProc, void *, Text ReportFile);
using ShowReportFn = void (*)(Text ReportFile, ReportProc Proc, void *Context);
using NameFn = void (*)(Text);
using EditFn = int (*)(Text);
using FlagFn = void (*)(int);
using VoidFn = void (*)();
using RegisterFn = void (*)(ReportProc, void *);
using DescriptionFn = void (*)(Text ReportFile, char *Description, int MaxLength);

// The library may fill up to this many bytes; the buffer has one byte more for the zero forced
// after the call.
constexpr int kDescriptionLength = 512;

// A null parent goes as window id 0.
Window windowOf(QWidget *w) { return w ? static_cast<Window>(w->winId()) : 0; }

// Blanks and ';' separate names; double quotes keep a name whole.
QStringList splitNames(const QString &names) {
  QStringList out;
  QString current;
  // any marks a name that has begun, so runs of separators make no empty names, while a lone ""
  // still gives one empty name.
  bool quoted = false, any = false;
  for (int i = 0; i < names.size(); ++i) {
    const QChar c = names.at(i);
    if (quoted) {
      if (c == u'"') {
        // Inside quotes a doubled quote stands for one literal quote: "a""b" gives a"b.
        if (i + 1 < names.size() && names.at(i + 1) == u'"') {
          current += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        current += c;
      }
    } else if (c == u'"') {
      // A quote that opens mid-word continues the same name: ab"c d" gives abc d.
      quoted = any = true;
    } else if (c == u';' || c.isSpace()) {
      if (any) out << current;
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The last name has no separator after it, so it is added here.
  if (any) out << current;
  return out;
}
}  // namespace

QString CrystalParameterText(const QString &AParamNames, const QVariant &AParamValues) {
  const QStringList names = splitNames(AParamNames);
  if (names.isEmpty()) return QString();
  // A null value becomes empty text.
  auto valueText = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
  // With a single parsed name, the raw AParamNames text becomes the name, quotes and blanks
  // included.
  if (names.size() == 1) {
    // A list gives its first element; an empty list gives a null value and so empty text.
    const QVariant value =
        AParamValues.typeId() == QMetaType::QVariantList ? AParamValues.toList().value(0) : AParamValues;
    return AParamNames + u'=' + valueText(value) + QStringLiteral("\r\n");
  }
  const QVariantList values = AParamValues.toList();
  // Extra values are ignored, but too few raise: "A;B" with one value gives "2 parameter names but
  // 1 values".
  if (values.size() < names.size())
    throw ECrystalLibraryError(QStringLiteral("%1 parameter names but %2 values").arg(names.size()).arg(values.size()));
  QString text;
  for (int i = 0; i < names.size(); ++i) text += names.at(i) + u'=' + valueText(values.at(i)) + QStringLiteral("\r\n");
  return text;
}

// One pointer for each entry point, null until bound; an optional one stays null when the library
// lacks it.
struct TNvCrystalEx::Exports {
  ShowFn PassParametersAndShow = nullptr;
  ExportFn PassParametersAndExport = nullptr;
  ShowFn PassParametersAndPrint = nullptr;
  GetAndShowFn GetParametersAndShow = nullptr;
  ShowReportFn ShowReport = nullptr;
  NameFn DeleteReport = nullptr;
  EditFn EditParameters = nullptr;
  FlagFn SetShowSummary = nullptr, SetSelectPrinter = nullptr, SetSubRptParams = nullptr;
  NameFn SetConnectionString = nullptr, SetConnectionStringAllowDBOverride = nullptr;
  VoidFn CancelReport = nullptr, CancelViewer = nullptr, ResizeViewer = nullptr;
  RegisterFn RegisterReportCallback = nullptr;
  DescriptionFn GetReportDescription = nullptr;
};

TNvCrystalEx::TNvCrystalEx(const QString &ADLLFileName)
    : library_(std::make_unique<hv::sys::OutsideLibrary>()), x_(std::make_unique<Exports>()) {
  QString name = ADLLFileName.trimmed();
  // A blank or whitespace-only name falls back to the default library.
  if (name.isEmpty()) name = QStringLiteral("Lumbrae.dll");
  const QString folder = hv::config::GetLibraryFolder();
  // An empty result counts as not loadable; the name as given is then kept in dllFileName_, so the
  // message shows what was asked for.
  const QString plain = hv::sys::libraryNameInFolder(name, folder);
  dllFileName_ = plain.isEmpty() ? name : hv::sys::libraryPathIn(folder, plain);
  // A load failure shows a box and returns without raising; every later call raises through
  // requireLibrary.
  if (plain.isEmpty() || !library_->load(folder, plain)) {
    hv::ui::errorBox(QStringLiteral("%1 Could not be loaded.").arg(dllFileName_));
    return;
  }
  try {
    // The target's own pointer type picks the function type. A missing required export throws from
    // notFound.
    auto bind = [&](auto &target, const char *exportName, bool required) {
      target = library_->function<std::remove_reference_t<decltype(target)>>(exportName);
      if (!target && required) notFound(exportName);
    };
    bind(x_->PassParametersAndShow, "PassParametersAndShow", true);
    bind(x_->PassParametersAndExport, "PassParametersAndExport", true);
    bind(x_->GetParametersAndShow, "GetParametersAndShow", true);
    bind(x_->ShowReport, "ShowReport", true);
    bind(x_->DeleteReport, "DeleteReport", true);
    bind(x_->EditParameters, "EditParameters", true);
    bind(x_->SetShowSummary, "SetShowSummary", false);
    bind(x_->SetSelectPrinter, "SetSelectPrinter", false);
    bind(x_->SetConnectionString, "SetConnectionString", false);
    bind(x_->SetConnectionStringAllowDBOverride, "SetConnectionStringAllowDBOverride", false);
    bind(x_->PassParametersAndPrint, "PassParametersAndPrint", false);
    bind(x_->SetSubRptParams, "SetSubRptParams", true);
    bind(x_->CancelReport, "CancelReport", true);
    bind(x_->CancelViewer, "CancelViewer", true);
    bind(x_->ResizeViewer, "ResizeViewer", true);
    bind(x_->RegisterReportCallback, "RegisterReportCallback", true);
    bind(x_->GetReportDescription, "GetReportDescription", false);
  } catch (...) {
    library_->unload();
    *x_ = Exports{};
    throw;
  }
}

// Bound pointers are invalid after this, so no call may outlive the bridge.
TNvCrystalEx::~TNvCrystalEx() { library_->unload(); }

bool TNvCrystalEx::DLLLoaded() const { return library_->isLoaded(); }

void TNvCrystalEx::requireLibrary() const {
  if (!library_->isLoaded()) throw ECrystalLibraryError(QStringLiteral("%1 Could not be loaded.").arg(dllFileName_));
}

// Always throws, so callers can rely on the pointer being set after it.
void TNvCrystalEx::notFound(const char *exportName) const {
  throw ECrystalLibraryError(QStringLiteral("Procedure %1 not found in %2.").arg(QLatin1String(exportName), dllFileName_));
}

void TNvCrystalEx::PassParamsAndOpen(QWidget *Parent, TCallback AProc, const QString &sReportName,
                                     const QString &AParamNames, const QVariant &AParamValues) {
  requireLibrary();
  // The parameter text is built before the hourglass is shown, so a count mismatch raises with the
  // cursor untouched.
  const QByteArray params = CrystalParameterText(AParamNames, AParamValues).toUtf8();
  hv::ui::ScreenCursorOverride hourglass;
  x_->PassParametersAndShow(windowOf(Parent), AProc.Proc, AProc.Context, sReportName.toUtf8().constData(),
                            params.constData());
}

void TNvCrystalEx::PassParamsAndExport(QWidget *Parent, TCallback AProc, const QString &sCrystalFilename,
                                       const QString &sExportFileName, TNvCrExportType ExportType,
                                       const QString &AParamNames, const QVariant &AParamValues) {
  requireLibrary();
  const QByteArray params = CrystalParameterText(AParamNames, AParamValues).toUtf8();
  hv::ui::ScreenCursorOverride hourglass;
  x_->PassParametersAndExport(windowOf(Parent), AProc.Proc, AProc.Context, sCrystalFilename.toUtf8().constData(),
                              sExportFileName.toUtf8().constData(), int(ExportType), params.constData());
}

void TNvCrystalEx::PassParamsAndPrint(QWidget *Parent, TCallback AProc, const QString &sCrystalFilename,
                                      const QString &AParamNames, const QVariant &AParamValues) {
  requireLibrary();
  // Printing is optional at load time, so its absence surfaces only here, as "Procedure ... not
  // found".
  if (!x_->PassParametersAndPrint) notFound("PassParametersAndPrint");
  const QByteArray params = CrystalParameterText(AParamNames, AParamValues).toUtf8();
  hv::ui::ScreenCursorOverride hourglass;
  x_->PassParametersAndPrint(windowOf(Parent), AProc.Proc, AProc.Context, sCrystalFilename.toUtf8().constData(),
                             params.constData());
}

void TNvCrystalEx::GetParametersAndShow(QWidget *Parent, TCallback AProc, const QString &SName) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->GetParametersAndShow(windowOf(Parent), AProc.Proc, AProc.Context, SName.toUtf8().constData());
}

void TNvCrystalEx::ShowReport(const QString &sName, TReportCallback AProc) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->ShowReport(sName.toUtf8().constData(), AProc.Proc, AProc.Context);
}

void TNvCrystalEx::DeleteReport(const QString &sName) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->DeleteReport(sName.toUtf8().constData());
}

bool TNvCrystalEx::EditParameters(const QString &sName) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  // Any nonzero result counts as true.
  return x_->EditParameters(sName.toUtf8().constData()) != 0;
}

void TNvCrystalEx::SetShowSummary(bool bShowSummary) {
  requireLibrary();
  // Optional: a library without it is skipped silently, unlike the connection-string setters,
  // which raise.
  if (!x_->SetShowSummary) return;
  hv::ui::ScreenCursorOverride hourglass;
  x_->SetShowSummary(bShowSummary ? 1 : 0);
}

void TNvCrystalEx::SetSelectPrinter(bool bSelectPrinter) {
  requireLibrary();
  if (!x_->SetSelectPrinter) return;
  hv::ui::ScreenCursorOverride hourglass;
  x_->SetSelectPrinter(bSelectPrinter ? 1 : 0);
}

void TNvCrystalEx::SetSubRptParams(bool bSetSubRptParams) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  // Required at load time, so it needs no null check.
  x_->SetSubRptParams(bSetSubRptParams ? 1 : 0);
}

void TNvCrystalEx::SetConnectionString(const QString &AConnectionString) {
  requireLibrary();
  if (!x_->SetConnectionString) notFound("SetConnectionString");
  x_->SetConnectionString(AConnectionString.toUtf8().constData());
}

void TNvCrystalEx::SetConnectionStringAllowDBOverride(const QString &AConnectionString) {
  requireLibrary();
  if (!x_->SetConnectionStringAllowDBOverride) notFound("SetConnectionStringAllowDBOverride");
  x_->SetConnectionStringAllowDBOverride(AConnectionString.toUtf8().constData());
}

void TNvCrystalEx::CancelReport() {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->CancelReport();
}

void TNvCrystalEx::CancelViewer() {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->CancelViewer();
}

void TNvCrystalEx::ResizeViewer() {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->ResizeViewer();
}

void TNvCrystalEx::RegisterReportCallback(TReportCallback AProc) {
  requireLibrary();
  hv::ui::ScreenCursorOverride hourglass;
  x_->RegisterReportCallback(AProc.Proc, AProc.Context);
}

QString TNvCrystalEx::GetReportDescription(const QString &AReportFileName) {
  requireLibrary();
  if (!x_->GetReportDescription) notFound("GetReportDescription");
  hv::ui::ScreenCursorOverride hourglass;
  // Zero-filled, so text shorter than the limit is already terminated; forcing the last byte to
  // zero caps a full buffer at 512 bytes.
  std::vector<char> buffer(kDescriptionLength + 1, '\0');
  x_->GetReportDescription(AReportFileName.toUtf8().constData(), buffer.data(), kDescriptionLength);
  buffer[kDescriptionLength] = '\0';
  return QString::fromUtf8(buffer.data());
}
