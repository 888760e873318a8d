#pragma once
// The two devices a printed report is measured on: the screen the preview
// draws on (96 dots per inch, the screen's fonts) and a PDF file on Letter
// paper; and the texts that print over another on either of them.
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <QTemporaryDir>
#include <array>

#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/pdffile.h"

namespace hv::test {

class ReportDevices {
 public:
  ReportDevices()
      : screen_(8, 8, QImage::Format_RGB32),
        pdf_(dir_.filePath(QStringLiteral("measure.pdf")),
             QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF())) {
    screen_.setDotsPerMeterX(qRound(96 / 0.0254));
    screen_.setDotsPerMeterY(qRound(96 / 0.0254));
  }
  ReportDevices(const ReportDevices &) = delete;
  ReportDevices &operator=(const ReportDevices &) = delete;

  const QPaintDevice *screen() const { return &screen_; }
  const QPaintDevice *pdf() const { return &pdf_; }
  std::array<const QPaintDevice *, 2> both() const { return {screen(), pdf()}; }
  QString nameOf(const QPaintDevice *device) const {
    return device == pdf() ? QStringLiteral("PDF") : QStringLiteral("screen");
  }

  // The texts of `doc` whose boxes overlap another text's, on the screen
  // and in the PDF, each told with its device ("PDF: ..."); empty when
  // none do.
  QStringList overlaps(const hv::report::Document &doc) const {
    QStringList faults;
    for (const QPaintDevice *device : both())
      for (const QString &f : hv::report::overlappingTexts(doc, device))
        faults << QStringLiteral("%1: %2").arg(nameOf(device), f);
    return faults;
  }

 private:
  QTemporaryDir dir_;
  QImage screen_;
  hv::report::PdfFile pdf_;
};

}  // namespace hv::test
