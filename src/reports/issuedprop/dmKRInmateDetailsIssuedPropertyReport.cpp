/*
 * Prints the issued-property report of the booking in use. The constructor binds two pipelines to
 * the booking data module's tables, lays out the report once and registers the three signature
 * sets. GenerateKRInmateDetailsIssuedPropertyReport reloads the booking header and the property
 * rows into the module's scratch queries, points the pipelines at them, then prints and audits
 * through PrintThenAudit. Both scratch queries are closed whether it succeeds or fails. An error
 * is shown with the procedure's name instead of passing on to the caller.
 */
#include "reports/issuedprop/dmKRInmateDetailsIssuedPropertyReport.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dataset.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/inmatedetails/inmatereportparts.h"

using namespace hv::report;
using namespace hv::inmatedetails;

TdtmKRInmateDetailsIssuedPropertyReport *dtmKRInmateDetailsIssuedPropertyReport = nullptr;

namespace {
const QString kCustomTextKey = QStringLiteral("0Q6oWOKkv8g3xs0Hn5Z0q4");
// The prefix of the handler names given to GuardedText. It ends in a dot so the handler's own name
// follows directly.
const QString kHandler = QStringLiteral("TdtmKRInmateDetailsIssuedPropertyReport.");

}  // namespace

TdtmKRInmateDetailsIssuedPropertyReport::TdtmKRInmateDetailsIssuedPropertyReport(QObject *owner)
    : QObject(owner),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppProperty(QStringLiteral("ppProperty")),
      rptProperty(QStringLiteral("rptProperty")),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this),
      dsOfficerSig(QStringLiteral("dsOfficerSig"), 2, -1, this),
      dsWitnessSignature(QStringLiteral("dsWitnessSignature"), 4, -1, this) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsIssuedPropertyReport"));
  // The booking pipeline shows only its current record, and ppProperty follows it as a detail,
  // joined by BookNo to BOOKNO.
  ppKarrow.setRange(Range::CurrentRecord);
  if (dtmKarrow) {
    ppKarrow.setDataSet(dtmKarrow->dtsKarrow.dataSet());
    ppProperty.setDataSet(dtmKarrow->dtsKRIssuedProp.dataSet());
  }
  ppProperty.setMaster(&ppKarrow, QStringLiteral("BookNo"), QStringLiteral("BOOKNO"));
  // build runs before the signature sets are registered and opened, because the layout takes only
  // their addresses.
  build();
  DataModuleCreate();
}

TdtmKRInmateDetailsIssuedPropertyReport::~TdtmKRInmateDetailsIssuedPropertyReport() {
  if (dtmKRInmateDetailsIssuedPropertyReport == this) dtmKRInmateDetailsIssuedPropertyReport = nullptr;
}

void TdtmKRInmateDetailsIssuedPropertyReport::DataModuleCreate() {
  // All three sets, the witness set included, are always registered and opened here. Whether the
  // witness block prints is decided at print time in beforePrint.
  Signatures().AddSignatureDataSets({&dsInmateSig, &dsOfficerSig, &dsWitnessSignature});
  for (TSignatureDataSet *s : {&dsInmateSig, &dsOfficerSig, &dsWitnessSignature}) s->Open();
}

QString TdtmKRInmateDetailsIssuedPropertyReport::GetAgencyName() {
  // An empty name is read again on each call, since emptiness marks it as not yet read.
  if (FAgencyName.isEmpty()) FAgencyName = AgencyName();
  return FAgencyName;
}

void TdtmKRInmateDetailsIssuedPropertyReport::GenerateKRInmateDetailsIssuedPropertyReport() {
  // dtmKarrow is dereferenced before the try, so it must exist when this is called.
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // Both lookups sit inside the try, so "No booking is open." ends up in the warning box.
    const QString table = BookingTableInUse();
    const QString bookNo = BookingNumberInUse();
    // The header row is read again from the table in use, so a released booking comes from
    // KRHISTO. The facility ID is trimmed before it is bound.
    OpenScratchQuery(dm.qryGeneric,
                     QStringLiteral("SELECT ") + BracketedBookingColumns(BookingColumns()) + QStringLiteral(" FROM ") +
                         table + QStringLiteral(" WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO"),
                     {{QStringLiteral("FACICODE"), dm.xsFacilityID.trimmed()}, {QStringLiteral("BOOKNO"), bookNo}});
    // With no header row nothing prints and no message is shown; the queries are still closed
    // below.
    if (!dm.qryGeneric.isEmpty()) {
      // IssuedOn is truncated to the minute with dateadd and datediff from 0, so 08:15:42 becomes
      // 08:15:00 and items issued in the same minute share one group key. The display columns use
      // style 101 (mm/dd/yyyy) or 'Unknown'. An unreturned item with no receipt date gets NULL in
      // ReceivedOnDisp and prints blank.
      OpenScratchQuery(
          dm.qryGeneric2,
          QStringLiteral(
              "SELECT ip.UniqueKey, ip.BookNo, ip.CfgIssuePropFKey, ip.CfgIssuePropSizeFKey, ip.Returned, ip.Quantity, "
              "dateadd(mi, datediff(mi, 0, ip.IssuedOn), 0) as IssuedOn, ip.IssuedByPerNo, ip.ReceivedOn, "
              "ip.ReceivedByPerNo, IssuedOnDisp = CASE WHEN IssuedOn IS NULL THEN 'Unknown' ELSE CONVERT (VARCHAR (10), "
              "IssuedOn, 101) END, ReceivedOnDisp = CASE WHEN ReceivedOn IS NULL AND Returned = 1 THEN 'Unknown' ELSE "
              "CONVERT (VARCHAR (10), ReceivedOn, 101) END, ib.Name AS IssuedByName, rb.Name AS ReceivedByName, "
              "p.Description AS Item, s.Description AS Size  FROM KRIssuedProp ip    LEFT OUTER JOIN CfgIssueProp p "
              "(readuncommitted) ON ip.CfgIssuePropFKey = p.UniqueKey    LEFT OUTER JOIN CfgIssuePropSize s "
              "(readuncommitted) ON ip.CfgIssuePropSizeFKey = s.UniqueKey    LEFT OUTER JOIN EmpMast..EmpMast ib "
              "(readuncommitted) ON ip.IssuedByPerNo = ib.PerNo    LEFT OUTER JOIN EmpMast..EmpMast rb (readuncommitted) "
              "ON ip.ReceivedByPerNo = rb.PerNo WHERE BookNo = :BOOKNO ORDER BY IssuedOn, Item, Size"),
          {{QStringLiteral("BOOKNO"), bookNo}});
      if (dm.qryGeneric2.isEmpty()) {
        hv::ui::informationBox(QStringLiteral("No issued property was found for this inmate."));
      } else {
        // The pipelines switch to the scratch queries just opened: the booking header as the
        // current record and every property row as the detail.
        ppKarrow.setDataSet(&dm.qryGeneric);
        ppKarrow.setRange(Range::CurrentRecord);
        ppProperty.setDataSet(&dm.qryGeneric2);
        ppProperty.setRange(Range::AllRecords);
        // The audit write is passed to PrintThenAudit as a callback rather than run here. The
        // ECSOID it records comes from BookingRow, which raises when no booking table is in use.
        PrintThenAudit(QStringLiteral("41"), bookNo, rptProperty, nullptr, [&] {
          dm.WriteKarrowTransLog(bookNo, BookingRow().fieldByName(QStringLiteral("ECSOID")).asString(), QString(),
                                 QStringLiteral("Inmate Reports, Issued Property"), QStringLiteral("KRISSUEDPROP"),
                                 etPrint);
        });
      }
    }
  } catch (...) {
    // The error text is taken first, then both queries are closed. The return keeps the closes
    // below from running a second time.
    const QString text = hv::ui::exceptionText(std::current_exception());
    dm.qryGeneric.close();
    dm.qryGeneric2.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(text +
                       QStringLiteral(" / procedure: TdtmKRInmateDetailsIssuedPropertyReport.GenerateKRInmateDetailsIssuedPropertyReport"));
    return;
  }
  dm.qryGeneric.close();
  dm.qryGeneric2.close();
}

void TdtmKRInmateDetailsIssuedPropertyReport::build() {
  Report &r = rptProperty;
  r.setDocumentTitle(QStringLiteral("Issued Property Report"));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setTwoPass(true);
  r.setPipeline(&ppProperty);
  r.beforePrint = [this](Report &rep) {
    const bool witness = dtmKarrow && dtmKarrow->ShowWitnessSignatures();
    // The witness items are shown or hidden by name on every print. These names must match the
    // ones given to AddSignature below.
    for (const char *name : {"ppDBImageRptPropertyWitness", "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness"})
      rep.findItem(QLatin1String(name))->setVisible(witness);
  };

  AddInmateReportTitle(r, QStringLiteral("Issued Property Report"), &ppKarrow, [this] { return GetAgencyName(); },
                       kHandler);
  AddBookingPageHeader(r, &ppKarrow);

  // One group per minute of issue: items issued together stay together.
  Group &g = r.addGroup(QStringLiteral("IssuedOn")).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(14);
  gh.label(QStringLiteral("Issued On:")).at(0, 1, 20, 5).bold();
  gh.dbText(QStringLiteral("IssuedOn")).at(21, 1, 50, 5).format(QStringLiteral("ddddd t"));
  // Captions are placed by x and width above the detail fields. For example, "Quantity" is at 102
  // and 15 wide, over a right-aligned value 12 wide.
  const struct {
    const char *caption;
    double x, w;
  } columns[] = {{"Returned", 0, 17},          {"Property Description", 18, 50}, {"Size (If Applicable)", 69, 32},
                 {"Quantity", 102, 15},        {"Issued By", 118, 32},          {"Received On", 151, 20},
                 {"Return By", 172, 31.2}};
  for (const auto &c : columns) gh.label(QLatin1String(c.caption)).at(c.x, 7, c.w, 5).bold().size(8);
  gh.hLine(0, 12.5, 203.2);

  Band &d = r.detail();
  d.setHeight(6);
  d.checkBox(QStringLiteral("Returned")).at(5, 0.5, 6, 5);
  d.dbText(QStringLiteral("Item")).at(18, 0.5, 50, 5);
  d.dbText(QStringLiteral("Size")).at(69, 0.5, 32, 5);
  d.dbText(QStringLiteral("Quantity")).at(102, 0.5, 12, 5).align(Qt::AlignRight);
  d.dbText(QStringLiteral("IssuedByName")).at(118, 0.5, 32, 5);
  d.dbText(QStringLiteral("ReceivedOnDisp")).at(151, 0.5, 20, 5);
  d.dbText(QStringLiteral("ReceivedByName")).at(172, 0.5, 31.2, 5);
  g.footer().setHeight(3);

  Band &s = r.summary();
  s.setHeight(40);
  s.label(QString()).named(QStringLiteral("pplblKeptByInmate")).at(0, 0, 1, 1);
  // The three signatures sit 70 apart, at x 0, 70 and 140, each 62 wide, so the last ends at 202,
  // inside the 203.2 body.
  AddSignature(s, QStringLiteral("Inmate Signature"), &dsInmateSig, 0, 4, "ppDBImageRptPropertyInmate",
               "ppLineRptPropertyInmate", "ppLabelRptPropertyInmate");
  AddSignature(s, QStringLiteral("Officer Signature"), &dsOfficerSig, 70, 4, "ppDBImageRptPropertyOfficer",
               "ppLineRptPropertyOfficer", "ppLabelRptPropertyOfficer");
  AddSignature(s, QStringLiteral("Witness Signature"), &dsWitnessSignature, 140, 4, "ppDBImageRptPropertyWitness",
               "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness");
  // The custom text sits at y 28, below the signature captions, which end at 25 (4 + 16 + 5).
  // Empty or whitespace-only text prints nothing.
  s.memo(QString()).named(QStringLiteral("ppCustomReportText")).at(0, 28, 203.2, 5).size(8)
      .onGetText(GuardedText(kHandler + QStringLiteral("ppCustomReportTextPrint"),
                         [](const TextEvent &, QString &t) { t = CustomReportPlainText(kCustomTextKey); }));

  // The footer's handler names share the kHandler prefix, as in
  // "TdtmKRInmateDetailsIssuedPropertyReport.varUserNameGetText".
  AddPrintedOnFooter(r, kHandler);
}
