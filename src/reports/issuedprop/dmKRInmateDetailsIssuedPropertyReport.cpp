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

using namespace hv::report;
using namespace hv::inmatedetails;

TdtmKRInmateDetailsIssuedPropertyReport *dtmKRInmateDetailsIssuedPropertyReport = nullptr;

namespace {
const QString kCustomTextKey = QStringLiteral("0Q6oWOKkv8g3xs0Hn5Z0q4");
const QString kHandler = QStringLiteral("TdtmKRInmateDetailsIssuedPropertyReport.");

TextHandler guarded(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  return [name = kHandler + QLatin1String(handler), body](const TextEvent &e, QString &t) {
    GuardedHandler(name, [&] { body(e, t); });
  };
}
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
  ppKarrow.setRange(Range::CurrentRecord);
  if (dtmKarrow) {
    ppKarrow.setDataSet(dtmKarrow->dtsKarrow.dataSet());
    ppProperty.setDataSet(dtmKarrow->dtsKRIssuedProp.dataSet());
  }
  ppProperty.setMaster(&ppKarrow, QStringLiteral("BookNo"), QStringLiteral("BOOKNO"));
  build();
  DataModuleCreate();
}

TdtmKRInmateDetailsIssuedPropertyReport::~TdtmKRInmateDetailsIssuedPropertyReport() {
  if (dtmKRInmateDetailsIssuedPropertyReport == this) dtmKRInmateDetailsIssuedPropertyReport = nullptr;
}

void TdtmKRInmateDetailsIssuedPropertyReport::DataModuleCreate() {
  Signatures().AddSignatureDataSets({&dsInmateSig, &dsOfficerSig, &dsWitnessSignature});
  for (TSignatureDataSet *s : {&dsInmateSig, &dsOfficerSig, &dsWitnessSignature}) s->Open();
}

QString TdtmKRInmateDetailsIssuedPropertyReport::GetAgencyName() {
  if (FAgencyName.isEmpty()) FAgencyName = AgencyName();
  return FAgencyName;
}

void TdtmKRInmateDetailsIssuedPropertyReport::GenerateKRInmateDetailsIssuedPropertyReport() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    const QString table = BookingTableInUse();
    const QString bookNo = BookingNumberInUse();
    OpenScratchQuery(dm.qryGeneric,
                     QStringLiteral("SELECT ") + BracketedBookingColumns(BookingColumns()) + QStringLiteral(" FROM ") +
                         table + QStringLiteral(" WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO"),
                     {{QStringLiteral("FACICODE"), dm.xsFacilityID.trimmed()}, {QStringLiteral("BOOKNO"), bookNo}});
    if (!dm.qryGeneric.isEmpty()) {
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
        ppKarrow.setDataSet(&dm.qryGeneric);
        ppKarrow.setRange(Range::CurrentRecord);
        ppProperty.setDataSet(&dm.qryGeneric2);
        ppProperty.setRange(Range::AllRecords);
        dm.WriteKarrowTransLog(bookNo, BookingRow().fieldByName(QStringLiteral("ECSOID")).asString(), QString(),
                               QStringLiteral("Inmate Reports, Issued Property"), QStringLiteral("KRISSUEDPROP"), etPrint);
        PrintWithSignatureStep(QStringLiteral("41"), bookNo, &rptProperty, [this] { rptProperty.print(); });
      }
    }
  } catch (...) {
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
    for (const char *name : {"ppDBImageRptPropertyWitness", "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness"})
      rep.findItem(QLatin1String(name))->setVisible(witness);
  };

  Band &t = r.title();
  t.setHeight(32);
  const QImage logo = AgencyLogo();
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 25, 25);
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(178.2, 0, 25, 25);
  t.label(QString()).named(QStringLiteral("dblblAgencyName")).at(30, 2, 143.2, 7).size(14).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("dblblAgencyNameGetText", [this](const TextEvent &, QString &s) { s = GetAgencyName(); }));
  t.label(QStringLiteral("Issued Property Report")).at(30, 10, 143.2, 7).size(13).bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("varInmateName")).at(30, 19, 143.2, 6).size(12).align(Qt::AlignHCenter)
      .onGetText(guarded("varInmateNameGetText", [this](const TextEvent &, QString &s) {
        auto v = [this](const char *f) { return ppKarrow.value(QLatin1String(f)).toString(); };
        s = FormatPersonName(v("FNAME"), v("MNAME"), v("LNAME"), v("TITLE"));
      }));

  Band &h = r.pageHeader();
  h.setHeight(9);
  h.label(QStringLiteral("Booking No:")).at(0, 1, 22, 5).bold();
  h.dbText(QStringLiteral("BOOKNO"), &ppKarrow).at(23, 1, 40, 5);
  h.label(QStringLiteral("MNI No:")).at(66, 1, 15, 5).bold();
  h.dbText(QStringLiteral("ECSOID"), &ppKarrow).at(82, 1, 35, 5);
  h.label(QStringLiteral("Cell No:")).at(120, 1, 16, 5).bold();
  h.dbText(QStringLiteral("CELLNO"), &ppKarrow).at(137, 1, 25, 5);
  h.label(QStringLiteral("DOB:")).at(165, 1, 10, 5).bold();
  h.dbText(QStringLiteral("DOB"), &ppKarrow).at(176, 1, 27, 5).format(QStringLiteral("ddddd"));
  h.hLine(0, 7.5, 203.2);

  // One group per minute of issue: items issued together stay together.
  Group &g = r.addGroup(QStringLiteral("IssuedOn")).setKeepTogether();
  Band &gh = g.header();
  gh.setHeight(14);
  gh.label(QStringLiteral("Issued On:")).at(0, 1, 20, 5).bold();
  gh.dbText(QStringLiteral("IssuedOn")).at(21, 1, 50, 5).format(QStringLiteral("ddddd t"));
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
  auto signature = [&s](const QString &caption, TSignatureDataSet *set, double x, const char *image, const char *line,
                        const char *label) {
    s.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(QLatin1String(image)).at(x, 4, 62, 14);
    s.hLine(x, 19, 62).named(QLatin1String(line));
    s.label(caption).named(QLatin1String(label)).at(x, 20, 62, 5);
  };
  signature(QStringLiteral("Inmate Signature"), &dsInmateSig, 0, "ppDBImageRptPropertyInmate",
            "ppLineRptPropertyInmate", "ppLabelRptPropertyInmate");
  signature(QStringLiteral("Officer Signature"), &dsOfficerSig, 70, "ppDBImageRptPropertyOfficer",
            "ppLineRptPropertyOfficer", "ppLabelRptPropertyOfficer");
  signature(QStringLiteral("Witness Signature"), &dsWitnessSignature, 140, "ppDBImageRptPropertyWitness",
            "ppLineRptPropertyWitness", "ppLabelRptPropertyWitness");
  s.memo(QString()).named(QStringLiteral("ppCustomReportText")).at(0, 28, 203.2, 5).size(8)
      .onGetText(guarded("ppCustomReportTextPrint",
                         [](const TextEvent &, QString &t) { t = CustomReportPlainText(kCustomTextKey); }));

  Band &f = r.pageFooter();
  f.setHeight(8);
  f.hLine(0, 0.5, 203.2);
  f.label(QStringLiteral("Printed On:")).at(0, 2, 22, 5);
  f.systemVar(SystemVar::PrintDateTime).at(23, 2, 50, 5);
  f.label(QStringLiteral("User Name:")).at(80, 2, 22, 5);
  f.label(QString()).named(QStringLiteral("varUserName")).at(103, 2, 50, 5)
      .onGetText(guarded("varUserNameGetText", [](const TextEvent &, QString &t) {
        t = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
      }));
  f.systemVar(SystemVar::PageSetDesc).at(153, 2, 50.2, 5).align(Qt::AlignRight);
}
