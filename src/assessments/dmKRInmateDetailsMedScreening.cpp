/*
 * Builds and prints the medical screening report of one booking. The title band shows the inmate
 * from the booking header query, plus insurance, next of kin and emergency contact from the
 * screening query. A group per screening number prints each question with its answer, and the
 * detail band adds the site's text and three signature images. The constructor wires both queries
 * and pipelines and builds the layout once. MedScreenPrint then opens the booking header and the
 * screening rows, ties the screening pipeline to the booking one by BOOKNO, and prints. Both
 * queries are closed again on every return.
 */
#include "assessments/dmKRInmateDetailsMedScreening.h"

#include "assessments/reporthandlers.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jail/errorlog.h"
#include "foundation/text/textroutines.h"
#include "platform/report/sharedbands.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/labels/bookingheaderquery.h"

using namespace hv::report;

// The destructor clears this pointer only when it still refers to the instance being destroyed.
TdtmKRInmateDetailsMedScreening *dtmKRInmateDetailsMedScreening = nullptr;

namespace {

// The letter page's width less its two 6.35 side margins (215.9 − 2 × 6.35 = 203.2, in
// millimetres): the right edge every row wraps at.
constexpr double kWidth = 203.2;
// The height of one text line; newLine advances by it unless told otherwise.
constexpr double kLine = 4.6;
// Passed with each rule name to GuardedText, so every custom text handler below is wrapped the
// same way.
const QString kClass = QStringLiteral("TdtmKRInmateDetailsMedScreening");
// The key handed to CustomReportPlainText for the detail band's text.
const QString kCustomTextKey = QStringLiteral("1CnTd1aEjBi8sgBf4DAvRv");

// Every onGetText handler in this report goes through here with a rule name of its own.
TextHandler guarded(const char *rule, TextHandler h) { return hv::assessments::GuardedText(kClass, rule, std::move(h)); }

// Prints `whenNull` in place of a null value (or an empty one when `empty`).
TextHandler substitute(const QString &whenNull, bool empty = false) {
  // With whenNull "N/A" and empty false, a null value prints "N/A" but a blank string prints as
  // is; with empty true, "  " trims to nothing and also prints "N/A".
  return [whenNull, empty](const TextEvent &e, QString &s) {
    if (e.value.isNull() || !e.value.isValid() || (empty && e.value.toString().trimmed().isEmpty())) s = whenNull;
  };
}

// Lays out a band: captions with values, boxes and memos, left to right.
// Given a host band, each heading starts a band of its own in the host
// (`sectionBand`): a question prints with its answer on one page.
class Writer {
 public:
  // Writes everything into the one given band; the caller sets that band's height, since finish
  // does nothing here.
  Writer(Band &band, Pipeline *p) : b_(&band), p_(p) {}
  // Host mode: b_ stays null until the first heading opens a section band, so heading must come
  // before any box, value or memo.
  Writer(Pipeline *p, Band &host) : host_(&host), p_(p) {}
  // The write position inside the current band; y starts one unit below its top.
  double y = 1, x = 0;

  // Starts the next row at the left edge, h below the current one.
  void newLine(double h = kLine) {
    y += h;
    x = 0;
  }
  // In host mode, gives the previous section its height and opens a fresh band, so each heading
  // with what follows it forms one unbreakable section.
  void heading(const QString &text) {
    if (host_) {
      finish();
      b_ = &sectionBand(*host_);
      y = 1;
      x = 0;
    }
    // A half-filled row is closed first, so the heading never shares a line with values.
    if (x > 0) newLine();
    // One unit of space above the heading.
    y += 1;
    b_->label(text).at(0, y, kWidth, kLine).bold().size(9);
    // The rule sits right under the caption, at its bottom edge.
    b_->hLine(0, y + kLine, kWidth, 0.2);
    // Moves past the caption and its rule, one unit more than a plain line.
    newLine(kLine + 1);
  }
  // Gives the band being written its height.
  void finish() {
    // Host mode only; in single-band mode the caller sets the band's height itself.
    if (host_ && b_) b_->setHeight(height());
  }
  // The width grows with the caption: "Fever" (5 characters) gives 6 + 5 × 1.65 = 14.25. A box
  // that would pass the right edge moves to a new row, and one unit of gap follows each box.
  void box(const char *column, const QString &caption) {
    const double w = 6 + caption.size() * 1.65;
    if (x + w > kWidth) newLine();
    b_->checkBox(QLatin1String(column), p_).caption(caption).at(x, y, w, kLine - 0.4).size(8);
    x += w + 1;
  }
  // The caption's width is 2 + 1.7 per character, or 0 when empty: "Pulse:" gives 12.2, so with w
  // 22 the pair takes 34.2 plus a 2 gap. Caption and value wrap together, never apart. The
  // returned text is named "ppDBText" plus the column and can be given a format or handler.
  DbText &value(const QString &caption, const char *column, double w) {
    const double cw = caption.isEmpty() ? 0 : 2 + caption.size() * 1.7;
    if (x + cw + w > kWidth) newLine();
    if (cw > 0) b_->label(caption).at(x, y, cw, kLine - 0.4).bold().size(8);
    DbText &t = b_->dbText(QLatin1String(column), p_).at(x + cw, y, w, kLine - 0.4).size(8);
    t.named(QStringLiteral("ppDBText") + QLatin1String(column));
    x += cw + w + 2;
    return t;
  }
  // The caption takes a full row even when empty, and the memo is indented 4 on the row below. The
  // writer then stands on a fresh row, ready for the next item.
  DbText &memo(const QString &caption, const char *column) {
    if (x > 0) newLine();
    b_->label(caption).at(0, y, kWidth, kLine - 0.4).bold().size(8);
    newLine();
    DbText &m = b_->dbMemo(QLatin1String(column), p_).at(4, y, kWidth - 4, kLine - 0.4).size(8);
    m.named(QStringLiteral("ppDBMemo") + QLatin1String(column));
    newLine();
    return m;
  }
  // One line more is counted while the row holds something, plus a unit of margin: y 10 with x 0
  // gives 11, with x > 0 it gives 15.6.
  double height() const { return y + (x > 0 ? kLine : 0) + 1; }

 private:
  // Null in single-band mode, which turns off the section bands and finish.
  Band *host_ = nullptr;
  Band *b_ = nullptr;
  Pipeline *p_;
};

// One check box of a heading: its column in the screening query and its caption.
struct TBoxItem {
  const char *column, *caption;
};

}  // namespace

// The queries get a connection only when the booking data module exists. The booking pipeline
// covers just its current record, so the title and footer show one booking. The layout is built
// once here and reused by every print.
TdtmKRInmateDetailsMedScreening::TdtmKRInmateDetailsMedScreening(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppMedical(QStringLiteral("ppMedical")),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1), dsOfficerSig(QStringLiteral("dsOfficerSig"), 2),
      dsWitnessSignature(QStringLiteral("dsWitnessSignature"), 4), rptMedical(QStringLiteral("rptMedical")) {
  qryInmate.setObjectName(QStringLiteral("qryInmate"));
  qryMedical.setObjectName(QStringLiteral("qryMedical"));
  if (dtmKarrow) {
    qryInmate.setConnection(&dtmKarrow->dbJAIL);
    qryMedical.setConnection(&dtmKarrow->dbJAIL);
  }
  ppKarrow.setDataSet(&qryInmate);
  ppKarrow.setRange(Range::CurrentRecord);
  ppMedical.setDataSet(&qryMedical);
  Signatures().AddSignatureDataSets({&dsInmateSig, &dsOfficerSig, &dsWitnessSignature});
  build();
}

TdtmKRInmateDetailsMedScreening::~TdtmKRInmateDetailsMedScreening() {
  if (dtmKRInmateDetailsMedScreening == this) dtmKRInmateDetailsMedScreening = nullptr;
}

// Without all, one screening is selected by BOOKNO and MEDICALNO, so both parameters must be
// bound. With all, every screening of the booking is selected, but only while the booking is in
// KRHISTO (released) or KARROW (active); then only BOOKNO is bound.
QString TdtmKRInmateDetailsMedScreening::MedicalSql(bool released, bool all) {
  const QString select = QStringLiteral("SELECT mi.* FROM KRMEDI mi (READUNCOMMITTED)");
  if (!all) return select + QStringLiteral(" WHERE mi.BOOKNO = :BOOKNO AND mi.MEDICALNO = :MEDICALNO ORDER BY mi.MEDICALNO");
  return select + (released ? QStringLiteral(" WHERE mi.BOOKNO IN (SELECT j.BOOKNO FROM KRHISTO j (READUNCOMMITTED) WHERE")
                            : QStringLiteral(" WHERE mi.BOOKNO IN (SELECT j.BOOKNO FROM KARROW j (READUNCOMMITTED) WHERE")) +
         QStringLiteral(" j.BOOKNO = :BOOKNO) ORDER BY mi.MEDICALNO");
}

// Returns true once the report went out, false when nothing printed or an error was shown. The
// scope guard closes both queries on each return, thrown exceptions included.
bool TdtmKRInmateDetailsMedScreening::MedScreenPrint(bool bReleasedInmate, bool bAllMedicalScreeningRecords,
                                                     const QString &sMedicalScreeningNo, const QString &sBookNo,
                                                     const QString &sFacilityID) {
  hv::ui::BusyCursor busy;
  auto close = qScopeGuard([this] {
    qryInmate.close();
    qryMedical.close();
  });
  try {
    // The header is read from the released or the active booking table, for the given facility and
    // book number.
    OpenBookingHeader(qryInmate, bReleasedInmate ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW"), sFacilityID,
                      sBookNo);
    // An empty header has three causes, told apart by counting the book number in the tables.
    if (qryInmate.isEmpty()) {
      // Another facility's booking, or one released or deleted elsewhere
      // since it was shown: said as it is.
      auto stored = [&](const char *table) {
        return ExecuteScalar(qryInmate.connection(),
                             QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b").arg(QLatin1String(table)),
                             {sBookNo})
                   .toInt() > 0;
      };
      QString why = QStringLiteral("booking %1 is not a booking of facility %2.").arg(sBookNo, sFacilityID.trimmed());
      // Example: an active booking missing from KARROW but counted in KRHISTO reads "released by
      // another user meanwhile". A released booking missing from KRHISTO reads "deleted"; KARROW
      // is not checked for it. A booking found in its table keeps the facility message.
      if (!stored(bReleasedInmate ? "KRHISTO" : "KARROW"))
        why = !bReleasedInmate && stored("KRHISTO")
                  ? QStringLiteral("this inmate has been released by another user meanwhile.")
                  : QStringLiteral("this booking no longer exists: another user has deleted it.");
      hv::ui::informationBox(QStringLiteral("The medical screening report was not printed: ") + why);
      return false;
    }
    hv::db::ParamValues params{{QStringLiteral("BOOKNO"), sBookNo}};
    // MEDICALNO is bound only for the single-screening SQL, which matches the parameters
    // MedicalSql asks for.
    if (!bAllMedicalScreeningRecords) params.push_back({QStringLiteral("MEDICALNO"), sMedicalScreeningNo});
    // A booking with no screening rows prints nothing and says so.
    OpenScratchQuery(qryMedical, MedicalSql(bReleasedInmate, bAllMedicalScreeningRecords), params);
    if (qryMedical.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("This inmate does not have any medical information available."));
      return false;
    }
    // Ties the screening rows to the booking row just opened, by BOOKNO, before printing.
    ppMedical.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    // The witness image, line and label are shown only when the booking module exists and asks for
    // witness signatures. A name that build did not create is simply skipped.
    const bool witness = dtmKarrow && dtmKarrow->ShowWitnessSignatures();
    for (const char *name : {"ppWitnessSignature", "ppWitnessLine", "ppWitnessLabel"})
      if (Item *i = rptMedical.findItem(QLatin1String(name))) i->setVisible(witness);
    // True once the report went out (printed, previewed or shown for
    // signing): a printer's dialog cancelled prints nothing.
    if (bReleasedInmate) return rptMedical.print();
    // Active bookings print through the signature step. printed starts true, so if the step never
    // runs the callback the result is still true.
    bool printed = true;
    PrintWithSignatureStep(QStringLiteral("1"), sBookNo, &rptMedical, [this, &printed] { printed = rptMedical.print(); });
    return printed;
  } catch (const std::exception &e) {
    // busy is still alive inside the catch, so the cursor is set back to the arrow before the
    // warning box. Only std::exception is caught here.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TdtmKRInmateDetailsMedScreening.MedScreenPrint"));
    return false;
  }
}

// The screening pipeline drives the report: the group header and detail band print for its rows,
// while the title and footer read the booking pipeline.
void TdtmKRInmateDetailsMedScreening::build() {
  Report &r = rptMedical;
  r.setDocumentTitle(QStringLiteral("Medical Report"));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 15);
  r.setTwoPass(true);
  r.setPipeline(&ppMedical);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 8));

  // ---- Title: the inmate, next of kin and emergency contact.
  Band &t = r.title();
  // The same logo prints in both top corners, 22 square.
  const QImage logo = hv::inmatedetails::AgencyLogo();
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 22, 22);
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(181.2, 0, 22, 22);
  t.label(QStringLiteral("Medical Report")).at(24, 1, 155, 7).size(14).bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("ppAgencyName")).at(24, 8, 155, 6).size(11).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("ppAgencyNameGetText", [this](const TextEvent &, QString &s) {
        // The agency name is read on the first print only and kept in FAgencyName for the later
        // ones.
        if (!agencyRead_) {
          FAgencyName = hv::inmatedetails::AgencyName();
          agencyRead_ = true;
        }
        s = FAgencyName;
      }));
  t.label(QString()).named(QStringLiteral("ppInmateName")).at(24, 15, 155, 6).size(11).align(Qt::AlignHCenter)
      .onGetText(guarded("ppInmateNameGetText", [this](const TextEvent &, QString &s) {
        // The name comes from the booking pipeline's display text: first, middle, last and title.
        s = FormatPersonName(ppKarrow.displayText(QStringLiteral("FNAME")), ppKarrow.displayText(QStringLiteral("MNAME")),
                             ppKarrow.displayText(QStringLiteral("LNAME")), ppKarrow.displayText(QStringLiteral("TITLE")));
      }));
  Writer w(t, &ppKarrow);
  // The rows begin at 24, just below the 22-high logos.
  w.y = 24;
  w.value(QStringLiteral("Booking No:"), "BOOKNO", 30);
  w.value(QStringLiteral("MNI No:"), "ECSOID", 30);
  // Only a null cell number prints the substitute; a blank one prints blank.
  w.value(QStringLiteral("Cell Assigned:"), "CELLNO", 45).onGetText(substitute(QStringLiteral("No Cell Assigned")));
  w.newLine();
  // The whole street address, not only its house number.
  w.value(QStringLiteral("Address:"), "HOUSENO", 60)
      .onGetText(guarded("ppAddressGetText", [this](const TextEvent &, QString &s) {
        // Reads straight from the booking query; a field the query lacks yields an invalid value
        // instead of failing.
        auto v = [this](const char *f) {
          const hv::db::Field *x = qryInmate.findField(QLatin1String(f));
          return x ? x->value() : QVariant();
        };
        s = hv::inmatedetails::StreetAddress(v("HOUSENO"), v("QUAD"), v("STREET")).trimmed();
        // An address that is blank once trimmed prints as "N/A".
        if (s.isEmpty()) s = QStringLiteral("N/A");
      }));
  // The telephone prints "N/A" when null or blank.
  w.value(QStringLiteral("Telephone Number:"), "PHONENO", 35).onGetText(substitute(QStringLiteral("N/A"), true));
  w.newLine();
  // A second writer on the same title band reads the screening pipeline and picks up at the row
  // the first one reached.
  Writer m(t, &ppMedical);
  m.y = w.y;
  m.value(QStringLiteral("Insurance Number:"), "HEALTHINSNO", 35);
  m.value(QStringLiteral("Insurance Company:"), "HEALTHINSNAME", 70);
  m.newLine();
  // The note prints at the current row, across the full width.
  t.label(QStringLiteral("NOTE: Medical screening information needs to be kept separate from inmate file for "
                         "confidentiality."))
      .at(0, m.y, kWidth, kLine).bold().italic();
  m.newLine(kLine + 1);
  // Lays out one person: a heading, the name, then relationship, address and phone from the
  // screening row.
  auto person = [&](const QString &title, const char *last, const char *first, const char *middle, const char *address,
                    const char *phone, const char *relationship, const char *rule) {
    m.heading(title);
    const QString l = QLatin1String(last), f = QLatin1String(first), mi = QLatin1String(middle);
    t.label(QStringLiteral("Name:")).at(0, m.y, 12, kLine).bold();
    // The name prints "N/A" whenever the last name is blank, even if a first name is stored.
    t.label(QString()).at(13, m.y, 90, kLine).onGetText(guarded(rule, [this, l, f, mi](const TextEvent &, QString &s) {
      const QString lastName = ppMedical.displayText(l).trimmed();
      s = lastName.isEmpty() ? QStringLiteral("N/A")
                             : FormatPersonName(ppMedical.displayText(f), ppMedical.displayText(mi), lastName, QString());
    }));
    // The relationship goes right of the name on the same row: 105 + 2 + 13 × 1.7 + 70 = 199.1,
    // inside 203.2, so it does not wrap.
    m.x = 105;
    m.value(QStringLiteral("Relationship:"), relationship, 70);
    m.newLine();
    // Address and phone share a row: 15.6 + 110 + 2 puts x at 127.6, and the phone pair ends at
    // 191.7.
    m.value(QStringLiteral("Address:"), address, 110);
    m.value(QStringLiteral("Telephone No:"), phone, 40);
    m.newLine();
  };
  person(QStringLiteral("Next of Kin Information:"), "KINLNAME", "KINFNAME", "KINMNAME", "KINADDRESS", "KINPHONENO",
         "NextOfKinRelationship", "ppKinNameGetText");
  person(QStringLiteral("Emergency Contact Information:"), "EMERGCONTLNAME", "EMERGCONTFNAME", "EMERGCONTMNAME",
         "EMERGCONTADDRESS", "EMERGCONTPHONE", "EmergencyContactRelationship", "ppEmergencyNameGetText");
  t.label(QStringLiteral("User Name:")).at(0, m.y, 20, kLine).bold();
  t.label(QString()).named(QStringLiteral("ppUserName")).at(21, m.y, 80, kLine)
      .onGetText(guarded("ppUserNameGetText", [this](const TextEvent &, QString &s) { s = xsKRUserName; }));
  // The title band's height covers the user name row plus two units.
  t.setHeight(m.y + kLine + 2);

  // ---- One group per screening; its header prints each question with
  // its answer in a band of its own.
  Group &g = r.addGroup(QStringLiteral("MEDICALNO"));
  Band &h = g.header();
  // Host mode on the group header, so the heading below must come first.
  Writer s(&ppMedical, h);
  s.heading(QStringLiteral("Medical Screening"));
  s.value(QStringLiteral("Medical Number:"), "MEDICALNO", 25);
  s.value(QStringLiteral("Medical Screening By:"), "MEDICALHISTBY", 60);
  s.value(QStringLiteral("Personnel No:"), "MEDICALHISTBYNO", 25);
  s.newLine();
  s.value(QStringLiteral("Last Tetanus (Year):"), "LASTTETANUS", 20);
  s.value(QStringLiteral("Date:"), "RPTDATE", 22).format(QStringLiteral("ddddd"));
  s.value(QStringLiteral("Time:"), "RPTTIME", 20).format(QStringLiteral("t"));
  s.newLine();
  // Each vital sign prints "N/A" when null.
  for (const auto &[caption, column] : std::initializer_list<std::pair<const char *, const char *>>{
           {"Respiration:", "RESPIRATION"}, {"Pulse:", "PULSE"}, {"Temperature:", "TEMPERATURE"},
           {"Blood Pressure:", "BLOODPRESSURE"}})
    s.value(QLatin1String(caption), column, 22).onGetText(substitute(QStringLiteral("N/A")));
  const QString notApplicable = QStringLiteral("Not applicable.");
  // Each list opens a new section under its heading, so a question's boxes never split across a
  // page.
  auto boxes = [&s](const QString &heading, std::initializer_list<TBoxItem> list) {
    s.heading(heading);
    for (const TBoxItem &b : list) s.box(b.column, QString::fromUtf8(b.caption));
  };
  // The substitute replaces only null values, so an empty explanation prints blank rather than the
  // placeholder.
  auto explain = [&](const QString &caption, const char *column, const QString &whenNull) {
    s.memo(caption, column).onGetText(substitute(whenNull));
  };
  boxes(QStringLiteral("State of Consciousness:"), {{"CONSCIOUS", "Conscious"}, {"UNCONSCIOUS", "Unconscious"},
                                                     {"LOSTCONSIOUS", "Lost Consciousness in Last 12 Months"},
                                                     {"FAINTED", "Fainted"}, {"HEADINJURY", "Sustained a head injury"}});
  explain(QStringLiteral("Consciousness - Additional Info:"), "CONSCIOUSNESS_EXPLAIN", notApplicable);
  boxes(QStringLiteral("Behavior Observations:"), {{"NORMALBEHAV", "Normal"}, {"ABNORMALBEHAV", "Abnormal"}});
  explain(QStringLiteral("If Abnormal:"), "ABNORMALDESC", notApplicable);
  boxes(QStringLiteral("Major Injury:"),
        {{"SEVEREINJ", "Severe Injury"}, {"ILLNESS", "Illness"}, {"PAIN", "Pain"}, {"BLEEDING", "Bleeding"}});
  explain(QStringLiteral("Visible Signs (Major Injury):"), "VISIBLESIGNS_MAJOREXPLAIN", notApplicable);
  boxes(QStringLiteral("Minor Injury:"),
        {{"FEVER", "Fever"}, {"JAUNDICE", "Jaundice"}, {"LESIONS", "Skin Lesions"}, {"BODYVERMIN", "Body Vermin"},
         {"SKININFECTIONS", "Skin Infections"}, {"SKINRASH", "Skin Rash"}, {"CUTS", "Cuts"}, {"BRUISES", "Bruises"},
         {"MINORINJURIES", "Other Injuries"}});
  explain(QStringLiteral("Visible Signs (Minor Injury):"), "VISIBLESIGNS_MINOREXPLAIN", notApplicable);
  boxes(QStringLiteral("Withdrawing"), {{"APPEARSTOBEWITHDRAWING", "Withdrawing from drugs or alcohol"}});
  explain(QStringLiteral("Withdrawing Signs:"), "APPEARSTOBEWITHDRAWING_EXPLAIN", notApplicable);
  boxes(QStringLiteral("Risk of Assault"), {{"ASSAULTRISK", "Risk of Assault"}});
  explain(QStringLiteral("Assault Risk Signs:"), "ASSAULTRISK_EXPLAIN", notApplicable);
  boxes(QStringLiteral("Risk of Suicide"), {{"SUICIDERISK", "Risk of Suicide"}});
  explain(QStringLiteral("Suicide Risk Signs:"), "SUICIDERISK_EXPLAIN", notApplicable);
  boxes(QStringLiteral("Conditions/Injuries"),
        {{"HIGHBLOOD", "High Blood Pressure"}, {"RHEUMATIC", "Rheumatic Fever"}, {"ARTHRITIS", "Arthritis"},
         {"HEARTCONDITION", "Heart Condition"}, {"ASTHMA", "Asthma"}, {"TUBERCU", "Tuberculosis"}, {"CANCER", "Cancer"},
         {"DIABETES", "Diabetes"}, {"GONORRHEA", "Gonorrhea"}, {"SYSPHILIS", "Syphilis"}, {"HEPATITS", "Hepatitis"},
         {"HERPES", "Herpes"}, {"ULCER", "Ulcer"}, {"SEIZURES", "Seizures"}, {"EPILEPSY", "Epilepsy"}, {"LICE", "Lice"},
         {"ABDOMINALPAIN", "Abdominal Pain"}, {"CHESTPAIN", "Chest Pain"}, {"SHORTNESSOFBREATH", "Shortness of Breath"},
         {"MAJORDENTAL", "Major Dental"}, {"MENTALHEALTHPROBLEM", "Mental Health Problem"},
         {"PAINFUL_DENTAL_CONDITION", "Painful Dental Condition"}, {"GLASSES", "Glasses"}, {"CONTACTS", "Contacts"},
         {"PROSTHETICS", "Prosthetics"}, {"DENTURES", "Dentures"}});
  boxes(QStringLiteral("Suicide"), {{"CONTSUICIDE", "Contemplated Suicide"}, {"CURRENTSUICIDE", "Currently Contemplating"},
                                    {"ATTEMPTSUICIDE", "Attempted Suicide"},
                                    {"HOPELESSNESS", "Feelings of Hopelessness (now or in the past)"}});
  // The dates start on a row of their own, under the boxes.
  s.newLine();
  s.value(QStringLiteral("When contemplated:"), "WHENCONTEMPSUICIDE", 30);
  s.value(QStringLiteral("When attempted:"), "WHENATTEMPTEDSUICIDE", 30);
  explain(QStringLiteral("Hopelessness - Additional Info:"), "HOPELESSNESS_EXPLAIN", notApplicable);
  boxes(QStringLiteral("Female Information"),
        {{"PREGNANT", "Pregnant"}, {"BIRTHCONTROL", "Birth Control"}, {"RECENTLYBIRTH", "Recently Given Birth"},
         {"RECENTLYABORT", "Recent Abortion/Miscarriage"}, {"FEMALE_ABDOMINALPAIN", "Abdominal Pain"},
         {"DISCHARGE", "Discharge"}});
  // The counts and dates start below the female check boxes.
  s.newLine();
  s.value(QStringLiteral("Number of Weeks:"), "WEEKSPREG", 15);
  s.value(QStringLiteral("Number of Months:"), "MONTHSPREG", 15);
  s.value(QStringLiteral("When:"), "WHENABORT", 20);
  s.value(QStringLiteral("LMP:"), "LMP", 22).format(QStringLiteral("ddddd"));
  explain(QStringLiteral("Female - Additional Info:"), "FEMALE_ADDITIONALINFO", notApplicable);
  // A heading with its boxes, then four answers on one row that print "N/A" when null.
  auto usage = [&](const QString &heading, std::initializer_list<TBoxItem> list, const char *often, const char *kind,
                   const char *last, const char *much) {
    boxes(heading, list);
    s.newLine();
    for (const auto &[caption, column] : std::initializer_list<std::pair<const char *, const char *>>{
             {"How often:", often}, {"What kind:", kind}, {"Last time:", last}, {"How much:", much}})
      s.value(QLatin1String(caption), column, 26).onGetText(substitute(QStringLiteral("N/A")));
  };
  usage(QStringLiteral("Alcohol"),
        {{"ALCOHOLABUSE", "Alcohol Use/Abuse?"}, {"CONSUMEALCOHOL", "Consumed Alcohol in Last 24 Hours"},
         {"APPEARINTOX", "Appears Intoxicated"}, {"ALCOHOLAM", "AM"}, {"ALCOHOLPM", "PM"}, {"BEER", "Beer"},
         {"WINE", "Wine"}, {"LIQUOR", "Liquor"}},
        "ALCOHOL_HOWOFTEN", "ALCOHOL_WHATKIND", "ALCOHOL_LASTTIME", "ALCOHOL_HOWMUCH");
  usage(QStringLiteral("Drugs"),
        {{"DRUGUSAGE", "Drug Use/Abuse?"}, {"SIGNSOFDRUG", "Signs Of Drug Abuse"}, {"NEEDLEMARKS", "Needle Marks"},
         {"DRUGSLATELY", "Used in Last 24 Hours"}, {"DRUGAM", "AM"}, {"DRUGPM", "PM"},
         {"DRUGPROGRAM", "Drug/Alcohol Treatment Program"}},
        "DRUGS_HOWOFTEN", "DRUGS_WHATKIND", "DRUGS_LASTTIME", "DRUGS_HOWMUCH");
  boxes(QStringLiteral("Tobacco Use"), {{"CHEWTOBACCO", "Chew Tobacco"}, {"SMOKE", "Smoke"}, {"CIGARETTE", "Cigarette"},
                                        {"PIPE", "Pipe"}, {"CIGAR", "Cigar"}});
  boxes(QStringLiteral("Currently Taking Medication(s)"), {{"USEMEDICINE", "Medication"}});
  // With an empty caption, explain still spends one blank row before the memo.
  explain(QString(), "MEDICATIONUSED", QStringLiteral("There are no medications being taken at this time."));
  boxes(QStringLiteral("Allergic to Medication(s), food, plants, other"),
        {{"ALLERGICMEDICINE", "Any Allergy (Meds, food, plants, etc.)"}});
  explain(QString(), "MEDALLERGICTO", QStringLiteral("There are no allergies."));
  boxes(QStringLiteral("Specific Diet"), {{"SPECIFICDIET", "Specific Diet"}});
  explain(QString(), "SPECIFICDIETINFORMATION", QStringLiteral("There are no diet requirements."));
  boxes(QStringLiteral("Do you currently have a productive cough?"), {{"PRODUCTIVECOUGH", "Productive Cough"}});
  explain(QString(), "PRODUCTIVECOUGHEXPLAIN", notApplicable);
  boxes(QStringLiteral("Have you had weight loss without dieting?"), {{"WEIGHTLOSS_DIETING", "Weight Loss"}});
  explain(QString(), "WEIGHTLOSS_DIETINGEXPLAIN", notApplicable);
  boxes(QStringLiteral("Have you had unusual tiredness or fatigue?"), {{"TIREDNESS_FATIGUE", "Tiredness or Fatigue"}});
  explain(QString(), "TIREDNESS_FATIGUEEXPLAIN", notApplicable);
  boxes(QStringLiteral("Is your mobility restricted in any way due to deformity, cast, injury, etc."),
        {{"MOBILITY_RESTRICTED", "Mobility Restricted"}});
  explain(QString(), "MOBILITY_RESTRICTEDEXPLAIN", notApplicable);
  // These questions have no boxes; the heading alone opens the section for the explanation.
  s.heading(QStringLiteral("Have you been exposed to AIDS, hepatitis, TB, VD, or other communicable diseases?"));
  explain(QString(), "EXPOSEDTOEXPLAIN", notApplicable);
  s.heading(QStringLiteral("Any Medical or Psychiatric Problems?"));
  explain(QString(), "PROBLEMSOTHER", QStringLiteral("There are no medical or psychiatric problems."));
  s.heading(QStringLiteral("Comments:"));
  explain(QString(), "MEDICATIONINFO", QStringLiteral("No comments available."));
  boxes(QStringLiteral("Placement Recommendation"),
        {{"PLACEMENT_EMERGENCYROOM", "Emergency Room"}, {"PLACEMENT_GENERALPOP", "General Population"},
         {"PLACEMENT_INFIRMARY", "Infirmary"}, {"PLACEMENT_ISOLATION", "Isolation"},
         {"PLACEMENT_OBSERVATION", "Observation"}, {"PLACEMENT_NEXTSICKCALL", "Next Sick Call"}});
  explain(QStringLiteral("Placement Remarks:"), "PLACEMENT_REMARKS", notApplicable);
  // Gives the last section its height; without it the final band would keep whatever height it
  // had.
  s.finish();

  // ---- Detail: the site's text and the signatures.
  Band &d = r.detail();
  // The site's custom text prints at the top of the detail band, across the full width.
  d.memo(QString()).named(QStringLiteral("ppCustomReportText")).at(0, 1, kWidth, kLine).size(8)
      .onGetText(guarded("ppCustomReportTextPrint", [](const TextEvent &, QString &text) {
        text = hv::inmatedetails::CustomReportPlainText(kCustomTextKey);
      }));
  // The image, line and label names match those MedScreenPrint shows or hides for the witness.
  auto signature = [&d](const QString &caption, TSignatureDataSet *set, double x, const char *image, const char *line,
                        const char *label) {
    d.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(QLatin1String(image)).at(x, 8, 62, 14);
    d.hLine(x, 23, 62).named(QLatin1String(line));
    d.label(caption).named(QLatin1String(label)).at(x, 24, 62, kLine);
  };
  // Three slots 70 apart, each 62 wide: the third ends at 202, inside the 203.2 width.
  signature(QStringLiteral("Inmate Signature"), &dsInmateSig, 0, "ppInmateSignature", "ppInmateLine", "ppInmateLabel");
  signature(QStringLiteral("Officer Signature"), &dsOfficerSig, 70, "ppOfficerSignature", "ppOfficerLine",
            "ppOfficerLabel");
  signature(QStringLiteral("Witness Signature"), &dsWitnessSignature, 140, "ppWitnessSignature", "ppWitnessLine",
            "ppWitnessLabel");
  // Covers the caption row, which ends at 24 + 4.6 = 28.6.
  d.setHeight(30);

  // ---- Footer.
  Band &f = r.pageFooter();
  f.setHeight(11);
  f.hLine(0, 0.5, kWidth);
  f.label(QStringLiteral("Booking No:")).at(0, 2, 20, kLine);
  // Each page repeats the booking number and MNI number from the booking pipeline.
  f.dbText(QStringLiteral("BOOKNO"), &ppKarrow).at(21, 2, 40, kLine);
  f.label(QStringLiteral("MNI No:")).at(65, 2, 15, kLine);
  f.dbText(QStringLiteral("ECSOID"), &ppKarrow).at(81, 2, 40, kLine);
  f.label(QStringLiteral("Printed On:")).at(125, 2, 20, kLine);
  f.systemVar(SystemVar::PrintDateTime).at(146, 2, 57, kLine);
  f.label(QStringLiteral("User Name:")).at(0, 6.5, 20, kLine);
  f.label(QString()).at(21, 6.5, 80, kLine)
      .onGetText(guarded("ppFooterUserNameGetText", [this](const TextEvent &, QString &s) { s = xsKRUserName; }));
  // The right-aligned page text ends at 140 + 63.2 = 203.2, the right edge.
  f.systemVar(SystemVar::PageSetDesc).at(140, 6.5, 63.2, kLine).align(Qt::AlignRight);
}
