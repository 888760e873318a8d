/*
 * Lays out and binds the incident report held by the event report holder. BuildEventReportLayout
 * sets up its bands once. It creates a parts object owned by the holder, which keeps three
 * signature data sets and a cached agency name, and registers those sets with the signature
 * module. PointEventReportAt then binds the booking row and the event rows to the holder's
 * pipelines before printing. Each text callback is wrapped by rule, so an exception in one field
 * is logged and shown while the rest of the report still prints.
 */
#include "reports/bookingreports/eventreport.h"

#include "booking_data/dmKarrow.h"
#include "foundation/jail/errorlog.h"
#include "foundation/text/textroutines.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "reports/dmSignatures.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;

namespace hv::bookingreports {

namespace {

// Prefix for error text. It is joined with the handler name, giving text such as
// "TdtmKRInmateDetailsEventReport.varUserNameGetText".
const QString kHolder = QStringLiteral("TdtmKRInmateDetailsEventReport.");

// A text rule of the layout: its own error is logged and shown, and the
// report goes on.
TextHandler rule(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  // The handler name is kept as a QLatin1String over the caller's char pointer, so callers pass
  // string literals that outlive the callback.
  return [name = QLatin1String(handler), body](const TextEvent &e, QString &t) {
    try {
      body(e, t);
    } catch (const std::exception &ex) {
      const QString text = hv::ui::exceptionText(ex);
      WriteErrorLog(QStringLiteral("N/A"), text + QStringLiteral(" / procedure : ") + kHolder + name, 0);
      // The screen cursor is reset to the arrow before the modal warning appears.
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::warningBox(text + QStringLiteral(" / procedure: ") + kHolder + name);
    }
  };
}

// What the holder keeps beside its report: the signature sets and the
// agency name, read once.
class TEventReportParts : public QObject {
 public:
  // The three signature sets are children of this object, which is in turn a child of the holder,
  // so all of them are freed with the holder.
  explicit TEventReportParts(QObject *owner)
      : QObject(owner),
        dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this),
        dsOfficerSig(QStringLiteral("dsOfficerSig"), 2, -1, this),
        dsWitnessSignature(QStringLiteral("dsWitnessSignature"), 4, -1, this) {
    setObjectName(QStringLiteral("EventReportParts"));
  }
  // A separate flag marks the first read, so an empty agency name is cached too and not looked up
  // again on every page.
  QString AgencyName() {
    if (!agencyRead_) {
      agencyName_ = hv::inmatedetails::AgencyName();
      agencyRead_ = true;
    }
    return agencyName_;
  }
  TSignatureDataSet dsInmateSig, dsOfficerSig, dsWitnessSignature;

 private:
  QString agencyName_;
  bool agencyRead_ = false;
};

}  // namespace

// Only a null value gets the fallback text; an empty but non-null string prints as empty.
QString EventAnswerText(const QVariant &value) {
  return value.isNull() ? QStringLiteral("No comments available.") : value.toString();
}

// ppEvent walks every event, filtered by BOOKNO against the booking's current row, and drives the
// group and detail bands.
void PointEventReportAt(TdtmKRInmateDetailsEventReport &h, hv::db::DataSet &booking, hv::db::DataSet &events) {
  h.ppKarrow.setDataSet(&booking);
  h.ppKarrow.setRange(Range::CurrentRecord);
  h.ppEvent.setDataSet(&events);
  h.ppEvent.setRange(Range::AllRecords);
  h.ppEvent.setMaster(&h.ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
  // The details of the event being printed: the same rows, current record.
  h.ppEvent1.setDataSet(&events);
  // Because ppEvent1 shares ppEvent's data set but reads only the current record, the subreport
  // shows just the event row the detail band is on.
  h.ppEvent1.setRange(Range::CurrentRecord);
}

void BuildEventReportLayout(TdtmKRInmateDetailsEventReport &h) {
  // Each call creates another parts object and registers three more signature sets. The sets are
  // registered with the signature module before they are opened.
  auto *parts = new TEventReportParts(&h);
  Signatures().AddSignatureDataSets({&parts->dsInmateSig, &parts->dsOfficerSig, &parts->dsWitnessSignature});
  for (TSignatureDataSet *s : {&parts->dsInmateSig, &parts->dsOfficerSig, &parts->dsWitnessSignature}) s->Open();

  Report &r = h.rptEvent;
  r.setDocumentTitle(QStringLiteral("Incident Report"));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setTwoPass(true);
  r.setPipeline(&h.ppEvent);
  // The witness items are looked up by the names given at 488. A name that is not found is skipped
  // silently, and a null dtmKarrow hides the witness block.
  r.beforePrint = [](Report &rep) {
    const bool witness = dtmKarrow && dtmKarrow->ShowWitnessSignatures();
    for (const char *name : {"ppDBImageWitness", "ppLineWitness", "ppLabelWitness"})
      if (Item *i = rep.findItem(QLatin1String(name))) i->setVisible(witness);
  };
  // 215.9 mm Letter width less two 6.35 mm margins gives 203.2 mm of printable width.
  const double width = 203.2;

  Band &t = r.title();
  t.setHeight(32);
  const QImage logo = hv::inmatedetails::AgencyLogo();
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 25, 25);
  // The right logo starts at 203.2 − 25 = 178.2, and the centred labels run from 30 to 173.2,
  // between the two logos.
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(width - 25, 0, 25, 25);
  t.label(QString()).named(QStringLiteral("varAgencyName")).at(30, 2, width - 60, 7).size(14).bold()
      .align(Qt::AlignHCenter)
      .onGetText(rule("varAgencyNameGetText", [parts](const TextEvent &, QString &s) { s = parts->AgencyName(); }));
  t.label(QStringLiteral("Incident Report")).named(QStringLiteral("pplblTitle")).at(30, 10, width - 60, 7).size(13)
      .bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("varInmateName")).at(30, 19, width - 60, 6).size(12).align(Qt::AlignHCenter)
      .onGetText(rule("varInmateNameGetText", [&h](const TextEvent &, QString &s) {
        // Reads a booking field as text; a missing field or null value gives an empty string to
        // FormatPersonName.
        auto v = [&h](const char *f) { return h.ppKarrow.value(QLatin1String(f)).toString(); };
        s = FormatPersonName(v("FNAME"), v("MNAME"), v("LNAME"), v("TITLE"));
      }));

  // The page header repeats the booking number, MNI number and cell on every page, taken from the
  // booking row.
  Band &ph = r.pageHeader();
  ph.setHeight(9);
  ph.label(QStringLiteral("Booking No:")).at(0, 1, 22, 5).bold();
  ph.dbText(QStringLiteral("BOOKNO"), &h.ppKarrow).at(23, 1, 40, 5);
  ph.label(QStringLiteral("MNI No:")).at(70, 1, 15, 5).bold();
  ph.dbText(QStringLiteral("ECSOID"), &h.ppKarrow).at(86, 1, 40, 5);
  ph.label(QStringLiteral("Cell No:")).at(135, 1, 16, 5).bold();
  ph.dbText(QStringLiteral("CELLNO"), &h.ppKarrow).at(152, 1, 50, 5);
  ph.hLine(0, 7.5, width);

  // One group per event.
  Group &g = r.addGroup(QStringLiteral("EVENTNO"));
  Band &gh = g.header();
  gh.setHeight(36);
  gh.label(QStringLiteral("Incident Number:")).at(0, 1, 32, 5).bold();
  gh.dbText(QStringLiteral("EVENTNO")).at(33, 1, 35, 5);
  gh.checkBox(QStringLiteral("USEOFFORCE")).named(QStringLiteral("dbchkUseOfForce")).caption(QStringLiteral("Use of Force"))
      .at(150, 1, 50, 5);
  gh.label(QStringLiteral("Occurrence Dates")).at(0, 8, 40, 5).bold();
  gh.label(QStringLiteral("From:")).at(42, 8, 12, 5);
  gh.dbText(QStringLiteral("OCCURFROMD")).at(55, 8, 30, 5).format(QStringLiteral("ddddd"));
  gh.label(QStringLiteral("To:")).at(90, 8, 8, 5);
  gh.dbText(QStringLiteral("OCCURTOD")).at(99, 8, 30, 5).format(QStringLiteral("ddddd"));
  gh.label(QStringLiteral("Report Date:")).at(135, 8, 26, 5).bold();
  gh.dbText(QStringLiteral("REPORTDATE")).at(162, 8, 40, 5).format(QStringLiteral("ddddd"));
  gh.label(QStringLiteral("Reporting Officer")).at(0, 15, 40, 5).bold();
  gh.label(QStringLiteral("Name:")).at(42, 15, 12, 5);
  gh.dbText(QStringLiteral("REPOFFNAME")).at(55, 15, 80, 5);
  gh.label(QStringLiteral("Number:")).at(140, 15, 16, 5);
  gh.dbText(QStringLiteral("REPOFFNO")).at(157, 15, 45, 5);
  gh.label(QStringLiteral("Supervising Officer")).at(0, 21, 40, 5).bold();
  gh.label(QStringLiteral("Name:")).at(42, 21, 12, 5);
  gh.dbText(QStringLiteral("SUPOFFNAME")).at(55, 21, 80, 5);
  gh.label(QStringLiteral("Number:")).at(140, 21, 16, 5);
  gh.dbText(QStringLiteral("SUPOFFNO")).at(157, 21, 45, 5);
  gh.label(QStringLiteral("Comments:")).at(0, 28, 25, 5).bold();
  gh.dbRichText(QStringLiteral("COMMENTS")).named(QStringLiteral("ppdrtxEvent")).at(26, 28, width - 26, 5)
      .onGetText(rule("ppdrtxEventGetRichText", [](const TextEvent &e, QString &s) { s = EventAnswerText(e.value); }));
  g.footer().setHeight(3);
  g.footer().hLine(0, 1, width);

  // The use-of-force details of the event being printed.
  Band &d = r.detail();
  // The 2 mm detail band only carries the subreport, which grows to the height of its contents
  // when shown.
  d.setHeight(2);
  SubReport &sub = d.subReport(&h.ppEvent1).named(QStringLiteral("ppsubreportevents")).at(0, 0, width, 2);
  // Before each detail row, the subreport is shown only when that event's USEOFFORCE value
  // converts to true; a null flag hides it.
  d.onBeforePrint([&h, &sub](Band &) {
    sub.setVisible(h.ppEvent.value(QStringLiteral("USEOFFORCE")).toBool());
  });
  Section &s = sub.section();
  s.title().setHeight(7);
  s.title().label(QStringLiteral("Use Of Force Details")).at(0, 1, 80, 6).size(11).bold();
  Band &sd = s.detail();
  // Running top of the next row. Each answer uses 12 mm: the caption at y and the text 5.5 mm
  // below it.
  double y = 0;
  auto answer = [&sd, &y, width](const QString &caption, const char *field, const char *handler) {
    sd.label(caption).at(0, y, width, 5).bold();
    sd.dbRichText(QLatin1String(field)).named(QLatin1String(handler)).at(5, y + 5.5, width - 5, 5)
        .onGetText(rule(handler, [](const TextEvent &e, QString &t) { t = EventAnswerText(e.value); }));
    y += 12;
  };
  // Tracing the offsets: the three answers sit at 0, 12 and 24, and the treatment block at 36 adds
  // 18. The last four answers sit at 54, 66, 78 and 90, leaving y at 102 for the band height.
  answer(QStringLiteral("Injuries Suffered by Staff"), "STAFFINJURIES", "ppDBRichText6GetRichText");
  answer(QStringLiteral("Injuries Sustained by Inmate"), "INMATEINJURIES", "ppDBRichText7GetRichText");
  answer(QStringLiteral("Injuries Noted on Inmate Prior to Use of Force"), "PRIORINMATEINJURIES",
         "ppDBRichText8GetRichText");
  sd.label(QStringLiteral("Medical Treatment Offered to Inmate")).at(0, y, width, 5).bold();
  sd.label(QStringLiteral("Place of Treatment:")).at(5, y + 5.5, 38, 5);
  sd.checkBox(QStringLiteral("JAILHOSPITAL")).caption(QStringLiteral("Jail Hospital")).at(44, y + 5.5, 36, 5);
  sd.checkBox(QStringLiteral("HOSPITAL_ER")).caption(QStringLiteral("Hospital ER")).at(82, y + 5.5, 34, 5);
  sd.checkBox(QStringLiteral("EMS")).caption(QStringLiteral("EMS")).at(118, y + 5.5, 22, 5);
  sd.checkBox(QStringLiteral("MEDICALCLINIC")).caption(QStringLiteral("Medical Clinic")).at(142, y + 5.5, 40, 5);
  sd.label(QStringLiteral("Treatment Offered:")).at(5, y + 11, 38, 5);
  // Printed as stored.
  sd.dbRichText(QStringLiteral("MEDICALTREATMENTOFFERED")).at(44, y + 11, width - 44, 5);
  y += 18;
  answer(QStringLiteral("Type of Medical Treatment Offered to Inmate"), "MEDICALTREATMENTTYPE", "ppDBRichText10GetRichText");
  answer(QStringLiteral("List of Medical Personnel Administering Treatment"), "TREATMENTPERSONAL",
         "ppDBRichText11GetRichText");
  answer(QStringLiteral("Justification for Use of Force"), "USEOFFORCEJUSTIF", "ppDBRichText12GetRichText");
  answer(QStringLiteral("Interview with Inmate Involved"), "INMATEINTERVIEW", "ppDBRichText13GetRichText");
  // The height is set only after every row is placed, so the band covers the last answer.
  sd.setHeight(y);

  Band &f = r.pageFooter();
  f.setHeight(8);
  f.hLine(0, 0.5, width);
  f.label(QStringLiteral("Printed On:")).at(0, 2, 22, 5);
  f.systemVar(SystemVar::PrintDateTime).at(23, 2, 50, 5);
  f.label(QStringLiteral("User Name:")).at(80, 2, 22, 5);
  f.label(QString()).named(QStringLiteral("varUserName")).at(103, 2, 50, 5)
      .onGetText(rule("varUserNameGetText", [](const TextEvent &, QString &t) {
        // With no dtmKarrow the user name prints empty.
        t = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
      }));
  // 153 + 50.2 = 203.2, so the right-aligned page text ends at the right margin.
  f.systemVar(SystemVar::PageSetDesc).at(153, 2, 50.2, 5).align(Qt::AlignRight);

  Band &sm = r.summary();
  sm.setHeight(30);
  // The three 62 mm blocks start at 0, 70 and 140; the last ends at 202, inside the 203.2 mm
  // width. Each block is an image, a rule under it and a caption.
  auto signature = [&sm](const QString &caption, TSignatureDataSet *set, double x, const char *image, const char *line,
                         const char *label) {
    sm.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(QLatin1String(image)).at(x, 4, 62, 14);
    sm.hLine(x, 19, 62).named(QLatin1String(line));
    sm.label(caption).named(QLatin1String(label)).at(x, 20, 62, 5);
  };
  // These item names must match the list in beforePrint, or the witness block is always shown.
  signature(QStringLiteral("Witness Signature"), &parts->dsWitnessSignature, 0, "ppDBImageWitness", "ppLineWitness",
            "ppLabelWitness");
  signature(QStringLiteral("Inmate Signature"), &parts->dsInmateSig, 70, "ppDBImageInmate", "ppLineInmate",
            "ppLabelInmate");
  signature(QStringLiteral("Officer Signature"), &parts->dsOfficerSig, 140, "ppDBImageOfficer", "ppLineOfficer",
            "ppLabelOfficer");
}

}  // namespace hv::bookingreports
