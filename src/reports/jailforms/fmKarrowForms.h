#pragma once
// The booking side's printed paper forms: the visitation, physical
// information, intake/release, classification interview, receiving
// screening, protective and administrative confinement forms, and the
// disciplinary report (filled in and blank). One holder serves the whole
// program; it is made on first use and lives until the program ends, so no
// window that used it first can leave it behind freed.
//
// The record view points ppKarrow at the booking row it prints and prints
// the first seven forms itself (writing its own audit row); the
// disciplinary screens print the two disciplinary forms through
// GoPrintDispReptWithData and GoPrintDispRptBlank, over the row open in the
// booking data module's qryKRDispln.
#include <QObject>
#include <QString>

#include "platform/report/datasetpipeline.h"
#include "platform/report/items.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

class TfrmJailForms : public QObject {
  Q_OBJECT
 public:
  // The program's holder, made on first use.
  static TfrmJailForms &instance();

  // The disciplinary report of the row open in the booking data module's
  // qryKRDispln, filled in (through the signature step when the site
  // captures signatures for it) and blank. Question 3 and 6 of the
  // checklist carry the caller's texts. Errors reach the caller. Each says
  // whether the form went out (printed, previewed or shown for signing):
  // false when the printer's dialog was cancelled.
  bool GoPrintDispReptWithData(const QString &sQuestion3, const QString &sQuestion6);
  bool GoPrintDispRptBlank(const QString &sQuestion3, const QString &sQuestion6);

  // The booking row of the forms over a booking (callers point it at their
  // row, current record only).
  hv::report::DataSetPipeline ppKarrow{QStringLiteral("ppKarrow")};
  // The disciplinary report row (the booking data module's qryKRDispln).
  hv::report::DataSetPipeline ppDISPLN{QStringLiteral("ppDISPLN")};

  // The signatures of the filled-in disciplinary report, each printed in
  // its block.
  TSignatureDataSet dsInmateSig, dsReportingOfficerSig, dsInmateGivenSig, dsChairpersonSig, dsCommittee1Sig,
      dsCommittee2Sig, dsCommanderSig;

  hv::report::Report rptInmVisitorsList{QStringLiteral("rptInmVisitorsList")};
  hv::report::Report rptPhysicalInfo{QStringLiteral("rptPhysicalInfo")};
  hv::report::Report rptIntRelInfo{QStringLiteral("rptIntRelInfo")};
  hv::report::Report rptClassScreen{QStringLiteral("rptClassScreen")};
  hv::report::Report rptRecieveScreen{QStringLiteral("rptRecieveScreen")};
  hv::report::Report rptProtective{QStringLiteral("rptProtective")};
  hv::report::Report rptAdministrative{QStringLiteral("rptAdministrative")};
  hv::report::Report rptDispReptWithData{QStringLiteral("rptDispReptWithData")};
  hv::report::Report rptDispRptBlank{QStringLiteral("rptDispRptBlank")};

  // Every layout of the holder.
  QList<hv::report::Report *> layouts();

  // The key of the visitation form's configured body text.
  static QString VisitationBodyKey();
  // The text rules of the forms (pure, so that they can be checked alone).
  static QString ChecklistCaption(int number, const QString &question);

 private:
  explicit TfrmJailForms(QObject *owner);

  // A text rule of the holder ("TfrmJailForms." + name) run in the rules'
  // guard: its error is logged and shown and printing goes on.
  hv::report::TextHandler rule(const QString &name, hv::report::TextHandler body) const;
  void agencyHeading(hv::report::Band &t, const QString &ruleName, const QString &title) const;
  // Points the disciplinary pipeline at the booking module's report row and
  // sets the caption of checklist questions 3 and 6 of `report`.
  void prepareDiscipline(hv::report::Report &report, const QString &sQuestion3, const QString &sQuestion6);
  // Makes sure the signature sets are registered with the signature store
  // in use (a store made again after the holder registered knows none).
  void registerSignatureSets();

  void buildVisitation();
  void buildPhysicalInfo();
  void buildIntakeRelease();
  void buildClassScreen();
  void buildReceivingScreen();
  void buildConfinement(hv::report::Report &r, bool protective);
  void buildDisciplineWithData();
  void buildDisciplineBlank();
  // The disciplinary report's title (logos, trimmed agency name, title).
  void disciplineTitle(hv::report::Report &r, const QString &title);
};

// The program's holder once it is made (nullptr before).
extern TfrmJailForms *frmJailForms;
