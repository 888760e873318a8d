/*
 * A base object for inmate-details report modules. The constructor registers and opens the
 * signature datasets, and buildFrame lays out the shared page, title, footer and signature summary
 * on a report the subclass supplies. The title reads the agency's name through GetAgencyName,
 * which keeps it once read, and the inmate's name through the frame's booking pipeline. The
 * witness set is registered, opened and laid out only when the module is made with witness true.
 */
#include "reports/inmatedetails/inmatedetailsmodule.h"

#include "booking_data/dmKarrow.h"
#include "platform/report/report.h"
#include "platform/report/sharedbands.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;

TInmateDetailsReportModule::TInmateDetailsReportModule(const QString &holderClass, bool witness, QObject *owner)
    : QObject(owner),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this),
      dsOfficerSig(QStringLiteral("dsOfficerSig"), 2, -1, this),
      dsWitnessSignature(QStringLiteral("dsWitnessSignature"), 4, -1, this),
      holderClass_(holderClass),
      witness_(witness) {
  // The witness set joins the list only with witness, so otherwise it is neither registered with
  // the store nor opened. For that reason the summary's before-print handler checks active().
  std::vector<TSignatureDataSet *> sets{&dsInmateSig, &dsOfficerSig};
  if (witness_) sets.push_back(&dsWitnessSignature);
  Signatures().AddSignatureDataSets(sets);
  for (TSignatureDataSet *s : sets) s->Open();
}

// An empty name is read again on every call, because emptiness is what marks it as not yet read.
QString TInmateDetailsReportModule::GetAgencyName() {
  if (FAgencyName.isEmpty()) FAgencyName = hv::inmatedetails::AgencyName();
  return FAgencyName;
}

TextHandler TInmateDetailsReportModule::rule(const QString &ruleName, TextHandler body) const {
  // The rule's name is qualified with the holder class: holder "TdtmX" and rule
  // "varInmateNameGetText" give "TdtmX.varInmateNameGetText".
  return hv::bookingreports::Rule(holderClass_ + u'.' + ruleName, std::move(body));
}

double TInmateDetailsReportModule::buildFrame(Report &r, const Frame &f) {
  r.setDocumentTitle(f.title);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, f.bottomMargin);
  if (f.landscape) r.page().setOrientation(Orientation::Landscape);
  r.setTwoPass(true);
  const double width = bodyWidth(r);

  Band &t = r.title();
  // The agency's name is read without a guard of its own.
  agencyHeading(t, width, hv::inmatedetails::AgencyLogo(),
                [this](const TextEvent &, QString &s) { s = GetAgencyName(); });
  Pipeline *booking = f.booking;
  // The inmate's name between the two logos (20 mm each), so that a long
  // name never prints over them.
  const double besideLogos = 20 + 3;
  // The text spans the width minus 23 on each side. For a width of 203.2 it runs from 23 to 180.2,
  // which is 157.2 wide.
  centredText(t, QString(), width, 9, 8, 16)
      .at(besideLogos, 9, width - 2 * besideLogos, 8)
      .named(QStringLiteral("varInmateName"))
      .onGetText(rule(QStringLiteral("varInmateNameGetText"), [booking](const TextEvent &, QString &s) {
        s = hv::bookingreports::PersonNameOf(*booking);
      }));
  centredText(t, f.title, width, 17.5, 6, 12).named(QStringLiteral("lblReportTitle"));
  t.setHeight(25);

  printedOnFooter(r, rule(QStringLiteral("varUserNameGetText"), [](const TextEvent &, QString &s) {
                    s = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
                  }));

  Band &s = r.summary();
  std::vector<SignatureBlock> blocks{{QStringLiteral("Inmate Signature"), &dsInmateSig, QStringLiteral("sigInmate")}};
  if (witness_) blocks.push_back({QStringLiteral("Witness Signature"), &dsWitnessSignature, QStringLiteral("sigWitness")});
  blocks.push_back({QStringLiteral("Officer Signature"), &dsOfficerSig, QStringLiteral("sigOfficer")});
  // The band grows to whatever height signatureBlocks returns, plus 2.
  s.setHeight(signatureBlocks(s, 8, width, blocks) + 2);
  // Each block prints the first signature of its set.
  s.onBeforePrint([this](Band &) {
    // All three sets are visited, but only active sets with rows are moved, so an unopened witness
    // set is left alone.
    for (TSignatureDataSet *set : {&dsInmateSig, &dsOfficerSig, &dsWitnessSignature})
      if (set->active() && set->recordCount() > 0) set->first();
  });
  if (witness_) {
    // The witness block prints where the booking side shows witnesses.
    auto before = r.beforePrint;
    // Chains onto any existing beforePrint instead of replacing it. The witness block's visibility
    // is set before the earlier handler runs.
    r.beforePrint = [before](Report &rep) {
      showSignatureBlock(rep, QStringLiteral("sigWitness"), dtmKarrow && dtmKarrow->ShowWitnessSignatures());
      if (before) before(rep);
    };
  }
  // A fixed 25, the same as the title height set above, whatever the orientation.
  return 25;
}
