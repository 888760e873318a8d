#pragma once
// Reports as documents for other programs: rich text (RTF), where every
// text and picture is a frame at its place on the page, and spreadsheets
// (.xlsx), where the texts of a page fill rows in reading order and the
// pictures float at their places.
#include "platform/report/devices.h"

namespace hv::report {

class RtfDevice : public OutputDevice {
 public:
  explicit RtfDevice(QString fileName) : fileName_(std::move(fileName)) {}
  QString type() const override { return QStringLiteral("RTF"); }
  void output(const Document &doc) override;
  // The document as rich text.
  static QByteArray toRtf(const Document &doc);

 private:
  QString fileName_;
};

class XlsxDevice : public OutputDevice {
 public:
  explicit XlsxDevice(QString fileName) : fileName_(std::move(fileName)) {}
  QString type() const override { return QStringLiteral("XLSReport"); }
  void output(const Document &doc) override;

 private:
  QString fileName_;
};

}  // namespace hv::report
