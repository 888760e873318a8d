#include "platform/report/report.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QtDebug>

#include "platform/report/devices.h"
#include "platform/report/documenttap.h"
#include "platform/report/engine_p.h"
#include "platform/report/fonts.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"

namespace hv::report {

Report::Report(QString name)
    : name_(std::move(name)),
      font_(QStringLiteral("Arial"), 10),
      body_(std::make_unique<Section>(this)),
      pageHeader_(std::make_unique<Band>(BandKind::PageHeader, body_.get())),
      pageFooter_(std::make_unique<Band>(BandKind::PageFooter, body_.get())),
      columnHeader_(std::make_unique<Band>(BandKind::ColumnHeader, body_.get())),
      columnFooter_(std::make_unique<Band>(BandKind::ColumnFooter, body_.get())) {
  useMetricCompatibleFonts();
}

Report::~Report() = default;

void Report::reportError(const QString &source, const QString &message) {
  if (onError_) {
    try {
      onError_(source, message);
    } catch (...) {
      qWarning().noquote() << "Report" << name_ << source << message;
    }
    return;
  }
  qWarning().noquote() << "Report" << name_ << "-" << source << ":" << message;
}

Band &Report::addPageStyleBand(int pageNo) {
  pageStyles_.emplace_back(pageNo, std::make_unique<Band>(BandKind::PageStyle, body_.get()));
  return *pageStyles_.back().second;
}

void Report::removePageStyleBand(Band *band) {
  std::erase_if(pageStyles_, [band](const auto &p) { return p.second.get() == band; });
}

std::vector<Band *> Report::pageStyleBands(int pageNo) const {
  std::vector<Band *> out;
  for (const auto &p : pageStyles_) {
    if (p.first == pageNo && p.second->isVisible()) out.push_back(p.second.get());
  }
  return out;
}

Item *Report::findItem(const QString &name) {
  if (Item *i = body_->findItem(name)) return i;
  for (Band *b : {pageHeader_.get(), pageFooter_.get(), columnHeader_.get(), columnFooter_.get()}) {
    if (Item *i = b->findItem(name)) return i;
  }
  return nullptr;
}

Document Report::generateOnce() {
  Document doc;
  doc.title = title_.isEmpty() ? name_ : title_;
  doc.pageSetup = page_;
  GenContext ctx(*this);
  Generator gen(*this, ctx);
  try {
    Node root = gen.run();
    Paginator pages(*this, gen, doc);
    pages.run(root);
  } catch (...) {
    gen.restorePipelines();
    throw;
  }
  gen.restorePipelines();
  // Texts that needed the whole document.
  const int total = doc.pageCount();
  size_t set = 0;
  for (int i = 0; i < total; ++i) {
    while (set + 1 < doc.pageSetStarts.size() && doc.pageSetStarts[set + 1] <= i) ++set;
    const bool inSet = !doc.pageSetStarts.empty() && doc.pageSetStarts.front() <= i;
    const int setStart = inSet ? doc.pageSetStarts[set] : 0;
    const int setEnd = inSet && set + 1 < doc.pageSetStarts.size() ? doc.pageSetStarts[set + 1]
                       : !inSet && !doc.pageSetStarts.empty() ? doc.pageSetStarts.front()
                                                              : total;
    for (Primitive &p : doc.pages[size_t(i)].items) {
      if (!p.pageFormat.isEmpty()) {
        p.text = QString(p.pageFormat).replace(QLatin1String("%1"), QString::number(i + 1 - setStart))
                     .replace(QLatin1String("%2"), QString::number(setEnd - setStart));
        p.pageFormat.clear();
      }
      if (p.deferredText) {
        p.text = ctx.deferredTexts.count(p.deferredText) ? ctx.deferredTexts.at(p.deferredText) : QString();
        p.deferredText = 0;
      }
    }
  }
  return doc;
}

Document Report::generate() {
  printTime_ = QDateTime::currentDateTime();
  pageCount_ = 0;
  Document doc;
  const int passes = twoPass_ ? 2 : 1;
  for (pass_ = 1; pass_ <= passes; ++pass_) {
    doc = generateOnce();
    pageCount_ = doc.pageCount();
  }
  pass_ = 0;
  pageNo_ = 0;
  DocumentTap::tell(name_, doc);
  return doc;
}

bool Report::print(QWidget *parent) {
  if (beforePrint) beforePrint(*this);
  const Document doc = generate();
  return output(doc, options_, parent);
}

bool Report::output(const Document &docIn, const PrintOptions &options, QWidget *parent) {
  auto doc = std::make_shared<const Document>(docIn);
  const QString type = options.deviceType.isEmpty() ? QStringLiteral("Screen") : options.deviceType;
  if (type.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0) {
    PreviewWindow window(doc, parent);
    window.onOutput = [this](const QString &device) {
      if (afterPrint) afterPrint(*this, device);
    };
    window.showModal();
    if (afterPrint) afterPrint(*this, QStringLiteral("Screen"));
    return true;
  }
  if (type.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0) {
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.isEmpty()) printer.setPrinterName(options.printerName);
    PrinterDevice::applyPageSetup(printer, *doc);
    if (options.showPrintDialog) {
      QPrintDialog dialog(&printer, parent);
      dialog.setMinMax(1, qMax(1, doc->pageCount()));
      dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
      if (dialog.exec() != QDialog::Accepted) return false;
    }
    PrinterDevice(&printer).output(*doc);
    if (afterPrint) afterPrint(*this, QStringLiteral("Printer"));
    return true;
  }
  std::unique_ptr<OutputDevice> device = createDevice(type, options);
  if (!device) throw ReportError(QStringLiteral("Unknown report device \"%1\".").arg(type));
  device->output(*doc);
  if (afterPrint) afterPrint(*this, device->type());
  return true;
}

}  // namespace hv::report
