#pragma once
// What the inmate-details report modules share: the agency's name read
// once per module, the inmate's, officer's and witness's signature sets
// registered with the signature store when the module is made, and the
// frame of their layouts (letter paper, two passes; the agency's logo at
// both ends of the title with its name, the inmate's name and the report's
// title; the footer with the print time, the officer's user name and the
// page; the signature blocks after the last record).
#include <QObject>

#include "platform/report/items.h"
#include "platform/report/pagesetup.h"
#include "reports/dmSignatures.h"

namespace hv::report {
class Pipeline;
class Report;
}  // namespace hv::report

class TInmateDetailsReportModule : public QObject {
  Q_OBJECT
 public:
  // `holderClass` names the module in the messages of its rules.
  TInmateDetailsReportModule(const QString &holderClass, bool witness, QObject *owner);

  // The agency's name, read on first use and kept.
  QString GetAgencyName();
  const QString &holderClass() const { return holderClass_; }

  TSignatureDataSet dsInmateSig, dsOfficerSig, dsWitnessSignature;

 protected:
  struct Frame {
    QString title;
    hv::report::Pipeline *booking = nullptr;  // the row the inmate's name is read from
    bool landscape = false;
    double bottomMargin = 19.05;
  };
  // Sets the layout up and returns the bottom of its title band's items.
  double buildFrame(hv::report::Report &report, const Frame &frame);
  // A text rule of this module, run in the rules' guard.
  hv::report::TextHandler rule(const QString &ruleName, hv::report::TextHandler body) const;

 private:
  QString holderClass_;
  bool witness_;
  QString FAgencyName;
};
