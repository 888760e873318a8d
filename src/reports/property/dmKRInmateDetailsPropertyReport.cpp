/*
 * Prints the property receipt of a booking. One page section covers the booking header, then each
 * property group as a detail with its items in a subreport, then a summary with a closing
 * paragraph and three signatures. GenerateKRInmateDetailsPropertyReport opens the shared dtmKarrow
 * scratch queries and binds them to the three linked pipelines (booking, groups, items), then
 * hands the report to PrintThenAudit. The detail band records in FHasReleasedProperty whether any
 * printed group was released. The summary reads that flag to choose which of two stored paragraphs
 * prints, and beforePrint resets it on every pass.
 */
#include "reports/property/dmKRInmateDetailsPropertyReport.h"

#include <QScopeGuard>

#include "booking_data/dmKarrow.h"
#include "booking_data/propertyitemtypes.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dataset.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/inmatedetails/inmatereportparts.h"
#include "reports/labels/bookingheaderquery.h"

using namespace hv::report;
using namespace hv::inmatedetails;

// Cleared by the destructor only when it still points at the instance being destroyed.
TdtmKRInmateDetailsPropertyReport *dtmKRInmateDetailsPropertyReport = nullptr;

namespace {
// The paragraphs printed under the report: one when property was released,
// the other when none was.
const QString kReleasedTextKey = QStringLiteral("1tYaiBpMz0393Vjw8Q4MxB");
const QString kKeptTextKey = QStringLiteral("0qqUccMQL9o8goDM0PyhOr");
const QString kHandler = QStringLiteral("TdtmKRInmateDetailsPropertyReport.");

// Prefixes the handler name with the class name before passing the body to GuardedText.
TextHandler guarded(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  return GuardedText(kHandler + QLatin1String(handler), std::move(body));
}
}  // namespace

TdtmKRInmateDetailsPropertyReport::TdtmKRInmateDetailsPropertyReport(QObject *owner)
    : QObject(owner),
      ppKarrow(QStringLiteral("Karrow")),
      ppProperty(QStringLiteral("Property")),
      ppItems(QStringLiteral("PropItems")),
      rptProperty(QStringLiteral("rptProperty")),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this),
      dsOfficerSig(QStringLiteral("dsOfficerSig"), 2, -1, this),
      dsWitnessSignature(QStringLiteral("dsWitnessSignature"), 4, -1, this) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsPropertyReport"));
  // The booking pipeline stays on its current record, so the report covers exactly one booking.
  ppKarrow.setRange(Range::CurrentRecord);
  ppProperty.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
  // Items follow the current group through both PROPERTYNO and BOOKNO, not through the property
  // number alone.
  ppItems.setMaster(&ppProperty, {FieldLink{QStringLiteral("PROPERTYNO"), QStringLiteral("PROPERTYNO")},
                                  FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")}});
  // The layout is built before DataModuleCreate, so the signature data sets it references exist,
  // though they are not yet open.
  build();
  DataModuleCreate();
}

TdtmKRInmateDetailsPropertyReport::~TdtmKRInmateDetailsPropertyReport() {
  if (dtmKRInmateDetailsPropertyReport == this) dtmKRInmateDetailsPropertyReport = nullptr;
}

void TdtmKRInmateDetailsPropertyReport::DataModuleCreate() {
  FHasReleasedProperty = false;
  // The three data sets are registered with Signatures() before they are opened.
  Signatures().AddSignatureDataSets({&dsInmateSig, &dsOfficerSig, &dsWitnessSignature});
  for (TSignatureDataSet *s : {&dsInmateSig, &dsOfficerSig, &dsWitnessSignature}) s->Open();
}

QString TdtmKRInmateDetailsPropertyReport::GetAgencyName() {
  // Only a non-empty name is cached; an empty result makes the next call ask AgencyName() again.
  if (FAgencyName.isEmpty()) FAgencyName = AgencyName();
  return FAgencyName;
}

bool TdtmKRInmateDetailsPropertyReport::GenerateKRInmateDetailsPropertyReport(bool bReleasedInmate,
                                                                              bool bAllPropertyRecords,
                                                                              const QString &sPropertyNo,
                                                                              const QString &sBookNo,
                                                                              const QString &sFacilityID) {
  // Relies on dtmKarrow being set; its three scratch queries are shared with other code and are
  // closed again below.
  TdtmKarrow &k = *dtmKarrow;
  // Closes all three queries on every way out, whether an early return false, the print path or an
  // exception, so nothing stays open on the shared data module.
  auto close = qScopeGuard([&k] {
    k.qryGeneric.close();
    k.qryGeneric2.close();
    k.qryGeneric3.close();
  });
  try {
    // A released booking is read from KRHISTO, a current one from KARROW; the same table feeds the
    // group subquery.
    const QString table = bReleasedInmate ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
    OpenBookingHeader(k.qryGeneric, table, sFacilityID.trimmed(), sBookNo);
    // When no booking row is found, the call returns false with no message and no audit row.
    if (k.qryGeneric.isEmpty()) return false;
    hv::db::ParamValues params = {{QStringLiteral("BOOKNO"), sBookNo}};
    // PROPERTYNO is bound only when one group is asked for, matching the second form of the WHERE
    // clause.
    if (!bAllPropertyRecords) params.push_back({QStringLiteral("PROPERTYNO"), sPropertyNo});
    // In the all-groups form, the subquery limits the groups to a booking that exists in the
    // chosen table; in the single form, BOOKNO and PROPERTYNO must both match. Both forms sort by
    // PROPERTYNO, which keeps the group order the same as in the items query.
    OpenScratchQuery(k.qryGeneric2,
                     QStringLiteral("SELECT p.PROPERTYNO, p.BOOKNO, p.ECSOID, p.COMMENTS, p.RECDATE, p.RECTIME, "
                                    "p.RECOFFNO, p.RECOFFNAME, p.RETDATE, p.RETTIME, p.RETOFFNO, p.RETOFFNAME, "
                                    "p.PROPRELEASE, p.RELEASETONAME, p.RELEASETOMNINO, p.LOCATION, p.LOCATIONCODE, "
                                    "p.UNIQUEKEY FROM KRIPROP p") +
                         (bAllPropertyRecords
                              ? QStringLiteral(" WHERE p.BOOKNO IN (SELECT j.BOOKNO FROM ") + table +
                                    QStringLiteral(" j WHERE j.BOOKNO = :BOOKNO) ORDER BY p.PROPERTYNO")
                              : QStringLiteral(" WHERE p.BOOKNO = :BOOKNO AND p.PROPERTYNO = :PROPERTYNO ORDER BY "
                                               "p.PROPERTYNO")),
                     params);
    if (k.qryGeneric2.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("No property was found for this inmate."));
      return false;
    }
    // The items query is not checked for empty: a group without items still prints, with an empty
    // item list.
    OpenScratchQuery(k.qryGeneric3,
                     QStringLiteral("SELECT pi.PROPITEMNO, pi.PROPERTYNO, pi.BOOKNO, pi.GROUPID, pi.QTY, pi.DESCRIPTION, "
                                    "pi.LOCATION, pi.COMMENTS, pi.CASH, pi.CASHAMOUNT, pi.RELEASE, pi.RELEASENAME, "
                                    "pi.KEPTBYINMATE, pi.InInmateAccount, pi.UNIQUEKEY FROM KRPITEMS pi") +
                         (bAllPropertyRecords
                              ? QStringLiteral(" WHERE pi.BOOKNO IN (SELECT p.BOOKNO FROM KRIPROP p WHERE  p.BOOKNO = "
                                               ":BOOKNO) ORDER BY pi.PROPERTYNO, pi.PROPITEMNO")
                              : QStringLiteral(" WHERE pi.BOOKNO = :BOOKNO AND pi.PROPERTYNO = :PROPERTYNO ORDER BY "
                                               "pi.PROPERTYNO, pi.PROPITEMNO")),
                     params);
    // The pipelines are bound only after all three queries are open, so the report never sees a
    // closed data set.
    ppKarrow.setDataSet(&k.qryGeneric);
    ppProperty.setDataSet(&k.qryGeneric2);
    ppItems.setDataSet(&k.qryGeneric3);
    FHasReleasedProperty = false;
    // Report key "6". The lambda passed in writes the print entry to the booking's transaction
    // log, and the result of PrintThenAudit is this method's result.
    return PrintThenAudit(QStringLiteral("6"), sBookNo, rptProperty, nullptr, [&] {
      k.WriteKarrowTransLog(sBookNo, k.qryGeneric.fieldByName(QStringLiteral("ECSOID")).asString(), QString(),
                            QStringLiteral("Inmate Reports, Property"), QStringLiteral("KRIPROP"), etPrint);
    });
  } catch (...) {
    // On any exception, the cursor is restored, the error text with this procedure's name is
    // shown, and the method returns false.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(std::current_exception()) +
                       QStringLiteral(" / procedure: TdtmKRInmateDetailsPropertyReport.GenerateKRInmateDetailsPropertyReport"));
    return false;
  }
}

void TdtmKRInmateDetailsPropertyReport::build() {
  Report &r = rptProperty;
  r.setDocumentTitle(QStringLiteral("Property Report"));
  // All four margins are 6.35 mm, which leaves the 203.2 mm width used by the lines and the item
  // columns below.
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setTwoPass(true);
  r.setPipeline(&ppProperty);
  // Runs before each pass of the two-pass print. Resetting the flag here keeps the first pass from
  // leaking a true value into the second.
  r.beforePrint = [this](Report &rep) {
    FHasReleasedProperty = false;
    const bool witness = dtmKarrow && dtmKarrow->ShowWitnessSignatures();
    // These items are added by the witness AddSignature call in the summary, so the lookups find
    // them. When dtmKarrow is not set, the witness signature is hidden.
    for (const char *name : {"ppDBImageRptPropertyWitness", "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness"})
      rep.findItem(QLatin1String(name))->setVisible(witness);
  };

  // The agency name is passed as a callback, so it is read, and cached, only when the title
  // prints.
  AddInmateReportTitle(r, QStringLiteral("Property Report"), &ppKarrow, [this] { return GetAgencyName(); }, kHandler);
  AddBookingPageHeader(r, &ppKarrow);

  // One group of property per detail: where it is kept, who received and
  // who released it, its items and its comments. Who received, returned
  // and was given the property are the receipt's point: long names wrap.
  Band &d = r.detail();
  d.setHeight(62);
  // The flag only ever goes from false to true within a pass. One released group among several is
  // enough for the released-property paragraph.
  d.onBeforePrint([this](Band &) {
    if (ppProperty.value(QStringLiteral("PROPRELEASE")).toBool()) FHasReleasedProperty = true;
  });
  d.label(QStringLiteral("Property Number:")).at(0, 1, 32, 5).bold();
  d.dbText(QStringLiteral("PROPERTYNO")).at(33, 1, 40, 5);
  d.label(QStringLiteral("Location:")).at(80, 1, 18, 5).bold();
  d.dbText(QStringLiteral("LOCATION")).at(99, 1, 104, 5);
  d.label(QStringLiteral("Received Date/Time:")).at(0, 7, 38, 5).bold();
  d.dbText(QStringLiteral("RECDATE")).at(39, 7, 22, 5).format(QStringLiteral("ddddd"));
  d.dbText(QStringLiteral("RECTIME")).at(62, 7, 18, 5).format(QStringLiteral("t"));
  d.label(QStringLiteral("Officer Name/No:")).at(100, 7, 32, 5).bold();
  d.dbText(QStringLiteral("RECOFFNAME")).at(133, 7, 48, 5).stretching();
  d.dbText(QStringLiteral("RECOFFNO")).at(182, 7, 21, 5);
  d.checkBox(QStringLiteral("PROPRELEASE")).caption(QStringLiteral("Released")).at(0, 13, 30, 5);
  d.label(QStringLiteral("Released To Name:")).at(32, 13, 35, 5).bold();
  d.dbText(QStringLiteral("RELEASETONAME")).at(68, 13, 70, 5).stretching();
  d.label(QStringLiteral("MNI No:")).at(140, 13, 15, 5).bold();
  d.dbText(QStringLiteral("RELEASETOMNINO")).at(156, 13, 47, 5);
  d.label(QStringLiteral("Released Date/Time:")).at(0, 19, 38, 5).bold();
  d.dbText(QStringLiteral("RETDATE")).at(39, 19, 22, 5).format(QStringLiteral("ddddd"));
  d.dbText(QStringLiteral("RETTIME")).at(62, 19, 18, 5).format(QStringLiteral("t"));
  d.label(QStringLiteral("Officer Name/No:")).at(100, 19, 32, 5).bold();
  d.dbText(QStringLiteral("RETOFFNAME")).at(133, 19, 48, 5).stretching();
  d.dbText(QStringLiteral("RETOFFNO")).at(182, 19, 21, 5);
  d.label(QStringLiteral("Comments:")).at(0, 25, 22, 5).bold();
  // Whitespace-only comments count as empty and get the placeholder.
  d.dbRichText(QStringLiteral("COMMENTS")).named(QStringLiteral("ppDBRichTextComments")).at(23, 25, 180, 5)
      .onGetText(guarded("ppDBRichTextCommentsGetText", [](const TextEvent &e, QString &t) {
        if (e.value.toString().trimmed().isEmpty()) t = QStringLiteral("No comments available.");
      }));

  // The subreport prints the current group's items through ppItems, which is linked to this group.
  SubReport &items = d.subReport(&ppItems).at(0, 32, 203.2, 10);
  Section &s = items.section();
  Band &it = s.title();
  it.setHeight(7);
  // Each column's caption, left edge and width in mm. The item band below uses the same x
  // positions, so a column must be moved in both places.
  const struct {
    const char *caption;
    double x, w;
  } columns[] = {{"Item No", 0, 23},    {"Type", 24, 24},         {"Qty", 49, 9},       {"Description", 59, 52},
                 {"Container", 112, 30}, {"Cash/Amount", 143, 24}, {"Released", 168, 14}, {"Release To", 183, 20.2}};
  for (const auto &c : columns) it.label(QLatin1String(c.caption)).at(c.x, 1, c.w, 5).bold().size(8);
  it.hLine(0, 6.5, 203.2);
  Band &id = s.detail();
  id.setHeight(12);
  id.dbText(QStringLiteral("PROPITEMNO")).at(0, 0.5, 23, 5).size(8);
  id.dbText(QStringLiteral("GROUPID")).named(QStringLiteral("ppDBTextType")).at(24, 0.5, 24, 5).size(8)
      .onGetText(guarded("ppDBTextTypeGetText", [](const TextEvent &e, QString &t) {
        // GROUPID is stored as a code; PropertyItemTypeText turns it into the printed type name.
        t = PropertyItemTypeText(e.value.toString());
      }));
  id.dbText(QStringLiteral("QTY")).at(49, 0.5, 8, 5).size(8).align(Qt::AlignRight);
  // A long description wraps in its column; the comments below move down.
  id.dbText(QStringLiteral("DESCRIPTION")).named(QStringLiteral("ppDBTextDescription")).at(59, 0.5, 52, 5).size(8)
      .stretching()
      .onGetText(guarded("ppDBTextDescriptionGetText", [](const TextEvent &e, QString &t) {
        if (e.value.toString().trimmed().isEmpty()) t = QStringLiteral("No description available.");
      }));
  id.dbText(QStringLiteral("LOCATION")).named(QStringLiteral("ppDBTextContainer")).at(112, 0.5, 30, 5).size(8)
      .onGetText(guarded("ppDBTextContainerGetText", [this](const TextEvent &, QString &t) {
        // Kept by the inmate wins over the inmate account. When neither is set, the stored
        // LOCATION prints unchanged.
        if (ppItems.value(QStringLiteral("KEPTBYINMATE")).toBool())
          t = QStringLiteral("Kept By Inmate");
        else if (ppItems.value(QStringLiteral("InInmateAccount")).toBool())
          t = QStringLiteral("Inmate Account");
      }));
  id.checkBox(QStringLiteral("CASH")).at(143, 0.5, 5, 5);
  id.dbText(QStringLiteral("CASHAMOUNT")).named(QStringLiteral("ppDBTextCashAmount")).at(149, 0.5, 18, 5).size(8)
      .align(Qt::AlignRight)
      .onGetText(guarded("ppDBTextCashAmountGetText", [](const TextEvent &e, QString &t) {
        // A null amount prints blank rather than a zero amount.
        t = e.value.isNull() ? QString() : hv::sys::formatCurrency(e.value.toDouble());
      }));
  id.checkBox(QStringLiteral("RELEASE")).at(172, 0.5, 5, 5);
  // Whom an item went to is the receipt's point: a long name wraps.
  id.dbText(QStringLiteral("RELEASENAME")).at(183, 0.5, 20.2, 5).size(8).stretching();
  id.label(QStringLiteral("Comments:")).at(24, 6, 16, 5).size(8).bold();
  id.dbMemo(QStringLiteral("COMMENTS")).named(QStringLiteral("ppDBMemoItemComments")).at(40, 6, 163.2, 5).size(8)
      .onGetText(guarded("ppDBMemoItemCommentsGetText", [](const TextEvent &e, QString &t) {
        if (e.value.toString().trimmed().isEmpty()) t = QStringLiteral("No comments available.");
      }));
  // A separator 2 mm above the bottom of the 62 mm detail band.
  d.hLine(0, 60, 203.2);

  Band &sum = r.summary();
  sum.setHeight(42);
  // The summary prints after every detail, so by then the flag covers all printed groups and the
  // choice between the two stored texts is final.
  sum.memo(QString()).named(QStringLiteral("CustomReportText")).at(0, 1, 203.2, 5).size(8)
      .onGetText(guarded("CustomReportTextPrint", [this](const TextEvent &, QString &t) {
        t = CustomReportPlainText(FHasReleasedProperty ? kReleasedTextKey : kKeptTextKey);
      }));
  // Witness, inmate and officer signatures side by side, 70 mm apart, each with its image, line
  // and label named so that beforePrint can find the witness set.
  AddSignature(sum, QStringLiteral("Witness Signature"), &dsWitnessSignature, 0, 14, "ppDBImageRptPropertyWitness",
               "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness");
  AddSignature(sum, QStringLiteral("Inmate Signature"), &dsInmateSig, 70, 14, "ppDBImageRptPropertyInmate",
               "ppLineRptPropertyInmate", "ppLabelRptPropertyInmate");
  AddSignature(sum, QStringLiteral("Officer Signature"), &dsOfficerSig, 140, 14, "ppDBImageRptPropertyOfficer",
               "ppLineRptPropertyOfficer", "ppLabelRptPropertyOfficer");
  AddPrintedOnFooter(r, kHandler);
}
