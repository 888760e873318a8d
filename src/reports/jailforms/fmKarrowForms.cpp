/*
 * Builds and owns the booking forms' nine layouts and the seven signature datasets of the
 * filled-in disciplinary report, all made once by the holder's constructor the first time
 * instance() is called. Construction sets both pipelines to the current record, registers the
 * signature sets, builds each layout and then sends every layout's errors through the rules'
 * runner. A disciplinary print runs prepareDiscipline first; the filled-in form then checks
 * registration again and goes through the signature step before the layout prints over the active
 * window.
 */
#include "reports/jailforms/fmKarrowForms.h"

#include <QApplication>
#include <QCoreApplication>

#include "booking_data/dmKarrow.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/fmSignatureReporting.h"
#include "reports/jailforms/jailformsparts.h"

using namespace hv::report;

TfrmJailForms *frmJailForms = nullptr;

TfrmJailForms &TfrmJailForms::instance() {
  // Owned by the application: it outlives every window that prints from it.
  if (!frmJailForms) frmJailForms = new TfrmJailForms(QCoreApplication::instance());
  return *frmJailForms;
}

TfrmJailForms::TfrmJailForms(QObject *owner)
    : QObject(owner),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1, 1, this),
      dsReportingOfficerSig(QStringLiteral("dsReportingOfficerSig"), 2, 2, this),
      dsInmateGivenSig(QStringLiteral("dsInmateGivenSig"), 1, 3, this),
      dsChairpersonSig(QStringLiteral("dsChairpersonSig"), 7, 4, this),
      dsCommittee1Sig(QStringLiteral("dsCommittee1Sig"), 8, 5, this),
      dsCommittee2Sig(QStringLiteral("dsCommittee2Sig"), 8, 6, this),
      dsCommanderSig(QStringLiteral("dsCommanderSig"), 3, 7, this) {
  setObjectName(QStringLiteral("frmJailForms"));
  // Current record only, so a form prints the one row its pipeline sits on, not every row of the
  // dataset.
  ppKarrow.setRange(Range::CurrentRecord);
  ppDISPLN.setRange(Range::CurrentRecord);
  registerSignatureSets();
  buildVisitation();
  buildPhysicalInfo();
  buildIntakeRelease();
  buildClassScreen();
  buildReceivingScreen();
  buildConfinement(rptProtective, true);
  buildConfinement(rptAdministrative, false);
  buildDisciplineWithData();
  buildDisciplineBlank();
  // Each layout's error is raised again as std::runtime_error inside RunRule, under
  // "TfrmJailForms." plus the error's source, so layout errors take the same path as the text
  // rules.
  for (Report *r : layouts())
    r->setErrorHandler([](const QString &source, const QString &message) {
      hv::bookingreports::RunRule(QStringLiteral("TfrmJailForms.") + source,
                                  [&message] { throw std::runtime_error(message.toStdString()); });
    });
}

QList<Report *> TfrmJailForms::layouts() {
  return {&rptInmVisitorsList, &rptPhysicalInfo,   &rptIntRelInfo,       &rptClassScreen,  &rptRecieveScreen,
          &rptProtective,      &rptAdministrative, &rptDispReptWithData, &rptDispRptBlank};
}

QString TfrmJailForms::VisitationBodyKey() { return QStringLiteral("30Yue|SbfFcuRjzCFc38{i"); }

QString TfrmJailForms::ChecklistCaption(int number, const QString &question) {
  // Example: ChecklistCaption(3, "Was the inmate advised?") gives "3." then the run of spaces,
  // then the question.
  return QString::number(number) + QStringLiteral(".       ") + question;
}

TextHandler TfrmJailForms::rule(const QString &name, TextHandler body) const {
  return hv::bookingreports::Rule(QStringLiteral("TfrmJailForms.") + name, std::move(body));
}

void TfrmJailForms::registerSignatureSets() {
  TdtmSignatures &store = Signatures();
  const std::vector<TSignatureDataSet *> sets = {&dsInmateSig,      &dsReportingOfficerSig, &dsInmateGivenSig,
                                                 &dsChairpersonSig, &dsCommittee1Sig,       &dsCommittee2Sig,
                                                 &dsCommanderSig};
  bool known = true;
  // Stays true only if all seven sets already name this store as their provider; one set from a
  // remade store sends all seven through AddSignatureDataSets and Open again.
  for (TSignatureDataSet *s : sets) known = known && s->provider() == &store;
  if (known) return;
  store.AddSignatureDataSets(sets);
  for (TSignatureDataSet *s : sets) s->Open();
}

void TfrmJailForms::prepareDiscipline(Report &report, const QString &sQuestion3, const QString &sQuestion6) {
  // Checked before the pipeline is touched, so neither disciplinary layout prints without the
  // booking module, and the exception reaches the caller.
  if (!dtmKarrow) throw std::runtime_error("The booking data module is not open.");
  ppDISPLN.setDataSet(&dtmKarrow->qryKRDispln);
  if (auto *q3 = report.find<Label>(QStringLiteral("lblQuestion3"))) q3->setCaption(ChecklistCaption(3, sQuestion3));
  if (auto *q6 = report.find<Label>(QStringLiteral("lblQuestion6"))) q6->setCaption(ChecklistCaption(6, sQuestion6));
}

bool TfrmJailForms::GoPrintDispReptWithData(const QString &sQuestion3, const QString &sQuestion6) {
  prepareDiscipline(rptDispReptWithData, sQuestion3, sQuestion6);
  // Checked again on each filled-in print, since the store may have been made again after the
  // constructor registered the sets.
  registerSignatureSets();
  // The signature step: a current booking, the site capturing signatures
  // and the disciplinary report marked as signed; otherwise it prints.
  bool printed = true;
  // printed changes only if the step runs the print callback; when the step takes the signing path
  // instead, the result stays true.
  PrintWithSignatureStep(QStringLiteral("42"), dtmKarrow->xsKRNO, &rptDispReptWithData,
                         [this, &printed] { printed = rptDispReptWithData.print(QApplication::activeWindow()); });
  return printed;
}

bool TfrmJailForms::GoPrintDispRptBlank(const QString &sQuestion3, const QString &sQuestion6) {
  prepareDiscipline(rptDispRptBlank, sQuestion3, sQuestion6);
  // The blank form skips signature registration and the signature step.
  return rptDispRptBlank.print(QApplication::activeWindow());
}
