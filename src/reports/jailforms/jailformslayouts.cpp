// The paper forms over a booking (visitation, physical information,
// classification interview, receiving screening), the blank intake/release
// check sheet and the two confinement placement forms.
#include <QApplication>

#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/text/textroutines.h"
#include "platform/report/pipeline.h"
#include "platform/report/sharedbands.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "reports/jailforms/jailformsparts.h"

using namespace hv::report;
using namespace hv::jailforms;

namespace {

// The inmate's name of the booking row: "Last Title, First Middle".
QString InmateName(const Pipeline &row) {
  // FormatPersonName takes the first, middle, last and title fields in that order and arranges
  // them itself.
  return FormatPersonName(FieldText(row, QStringLiteral("FNAME")), FieldText(row, QStringLiteral("MNAME")),
                          FieldText(row, QStringLiteral("LNAME")), FieldText(row, QStringLiteral("TITLE")));
}

// A question of a paper questionnaire: its text, "Y N" at the right and an
// explanation line under it.
struct Question {
  // number is empty on heading rows.
  QString number, text;
  // A heading row prints its text bold and larger, with no "Y N" and no explanation line.
  bool heading = false;
};

}  // namespace

// The agency's name as stored (the untrimmed rule, through the named text
// rule) centred over the form's title.
void TfrmJailForms::agencyHeading(Band &t, const QString &ruleName, const QString &title) const {
  // Starts empty; its text comes from the named rule at print time, so an error in reading the
  // agency name is handled by the rule's guard.
  t.label(QString())
      .named(QStringLiteral("lblAgencyName"))
      .at(0, 2, kWidth, 7)
      .size(14)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText(rule(ruleName, [](const TextEvent &, QString &text) { text = AgencyNameUntrimmed(); }));
  centredText(t, title, kWidth, 11, 7, 14);
}

// All of this form's content sits in its 64-high title band over ppKarrow; no detail band is laid
// out.
void TfrmJailForms::buildVisitation() {
  Report &r = rptInmVisitorsList;
  SetUpForm(r, QStringLiteral("Inmate Visitation Form"));
  r.setPipeline(&ppKarrow);
  Band &t = r.title();
  t.setHeight(64);
  agencyHeading(t, QStringLiteral("ppLabel1GetText"), QStringLiteral("INMATE VISITATION FORM"));
  // captionAt places the caption and hands back the x where the value then starts, so each value
  // sits just after its caption.
  const double c = captionAt(t, QStringLiteral("DATE:"), 0, 24);
  t.systemVar(SystemVar::PrintDate).named(QStringLiteral("sysDate")).at(c, 24, 40, 5);
  const double n = captionAt(t, QStringLiteral("NAME:"), 0, 31);
  t.label(QString())
      .named(QStringLiteral("lblInmateName"))
      .at(n, 31, 120, 5)
      .onGetText(rule(QStringLiteral("lblInmateNameGetText"),
                      [this](const TextEvent &, QString &text) { text = InmateName(ppKarrow); }));
  const double m = captionAt(t, QStringLiteral("MNINO:"), 0, 38);
  t.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtMNINO")).at(m, 38, 45, 5);
  // Same row as MNINO, with the caption starting at x 80.
  const double cell = captionAt(t, QStringLiteral("CELL NUMBER:"), 80, 38);
  t.dbText(QStringLiteral("CELLNO")).named(QStringLiteral("dbtCellNo")).at(cell, 38, 60, 5);
  // Printed as a blank for the month to be written in by hand.
  captionAt(t, QStringLiteral("MONTH: __________"), 0, 45);
  // The site's paragraph of visiting rules, read when the form prints.
  t.richText(QString()).named(QStringLiteral("rtVisitationBody")).at(0, 54, kWidth, 8);
  // The item just created is fetched back so that the before-print handler can hold a pointer to
  // it.
  auto *body = static_cast<RichText *>(t.findItem(QStringLiteral("rtVisitationBody")));
  // Runs before each print of the title band, so the paragraph is read fresh from the
  // configuration every time and a site's edits show up without rebuilding the layout.
  t.onBeforePrint([body](Band &) {
    QString text;
    try {
      // With no configuration module open the text stays empty, and the body prints blank.
      if (dtmJAILCFG) text = dtmJAILCFG->GetCustomReportText(VisitationBodyKey());
    } catch (...) {
      // A failed read shows a warning that names the procedure; the body is then set to empty text
      // and the form still prints.
      hv::ui::warningBox(hv::ui::exceptionText(std::current_exception()) +
                         QStringLiteral(" / procedure: TfrmJailForms.rptInmVisitorsListBeforePrint"));
    }
    body->setFixedText(text);
  });
}

void TfrmJailForms::buildPhysicalInfo() {
  Report &r = rptPhysicalInfo;
  SetUpForm(r, QStringLiteral("Physical Information"));
  r.setPipeline(&ppKarrow);
  Band &t = r.title();
  t.setHeight(20);
  centredText(t, QStringLiteral("ADDITIONAL PHYSICAL INFORMATION"), kWidth, 2, 7, 14);
  centredText(t, QStringLiteral("PLEASE FILL OUT"), kWidth, 10, 6, 11);

  Band &d = r.detail();
  d.setHeight(236);
  // Makes a handler for one field: the name is turned into a QString once, and each print reads
  // that field from ppKarrow's current row.
  auto field = [this](const char *name) {
    return [this, f = QString::fromLatin1(name)](const TextEvent &, QString &text) { text = FieldText(ppKarrow, f); };
  };
  // The name goes through a guarded rule; the plain field() handlers below are not wrapped in one.
  CaptionValue(d, QStringLiteral("NAME:"), 0, 2, 130, rule(QStringLiteral("lblNameGetText"), [this](const TextEvent &, QString &text) {
                 text = InmateName(ppKarrow);
               })).named(QStringLiteral("lblInmateName"));
  CaptionValue(d, QStringLiteral("LOCAL ADDRESS:"), 0, 9, 130,
               rule(QStringLiteral("lblLocalAddressGetText"), [this](const TextEvent &, QString &text) {
                 auto v = [this](const char *f) {
                   // A missing column gives a null QVariant instead of an error, so the address
                   // still builds on queries that lack HOUSENO, QUAD or STREET.
                   return ppKarrow.hasField(QLatin1String(f)) ? ppKarrow.value(QLatin1String(f)) : QVariant();
                 };
                 text = hv::inmatedetails::StreetAddress(v("HOUSENO"), v("QUAD"), v("STREET"));
               }))
      .named(QStringLiteral("lblLocalAddress"));
  CaptionValue(d, QStringLiteral("CITY:"), 0, 16, 70, field("CITY")).named(QStringLiteral("dbtCity"));
  CaptionValue(d, QStringLiteral("STATE:"), 75, 16, 30, field("STATE")).named(QStringLiteral("dbtState"));
  CaptionValue(d, QStringLiteral("ZIP:"), 110, 16, 35, field("ZIP")).named(QStringLiteral("dbtZip"));
  // The booking's telephone; the physical-information query reads PHONE.
  CaptionValue(d, QStringLiteral("PHONE:"), 150, 16, 53, [this](const TextEvent &, QString &text) {
    // An empty PHONENO falls back to PHONE, so both query shapes fill the line.
    text = FieldText(ppKarrow, QStringLiteral("PHONENO"));
    if (text.isEmpty()) text = FieldText(ppKarrow, QStringLiteral("PHONE"));
  }).named(QStringLiteral("dbtPhone"));
  CaptionValue(d, QStringLiteral("PLACE OF BIRTH:"), 0, 23, 100, field("PLACEOFBIRTH")).named(QStringLiteral("dbtPlaceOfBirth"));
  CaptionValue(d, QStringLiteral("CITIZENSHIP:"), 105, 23, 98, field("CITIZENSHIP")).named(QStringLiteral("dbtCitizenship"));
  CaptionValue(d, QStringLiteral("OCCUPATION:"), 0, 30, 100, field("OCCUPATION")).named(QStringLiteral("dbtOccupation"));
  CaptionValue(d, QStringLiteral("SSN:"), 105, 30, 98, field("SSN")).named(QStringLiteral("dbtSSN"));
  CaptionValue(d, QStringLiteral("EMPLOYER:"), 0, 37, 203, field("EMPLOYER")).named(QStringLiteral("dbtEmployer"));

  // Running y cursor: rows of lines sit 9 apart and a new section starts 14 lower.
  double y = 48;
  CaptionLine(d, QStringLiteral("MARITAL STATUS:"), 0, y, 100);
  CaptionLine(d, QStringLiteral("NUMBER OF DEPENDANTS:"), 105, y, 98);
  y += 9;
  CaptionLine(d, QStringLiteral("SHOE SIZE:"), 0, y, 60);
  CaptionLine(d, QStringLiteral("RIGHT OR LEFT HANDED:"), 65, y, 70);
  CaptionLine(d, QStringLiteral("GLASSES (Y/N):"), 140, y, 63);
  y += 9;
  CaptionLine(d, QStringLiteral("HIGHEST GRADE OF EDUCATION COMPLETED:"), 0, y, 120);
  CaptionLine(d, QStringLiteral("HISPANIC (Y/N):"), 125, y, 78);
  y += 9;
  CaptionLine(d, QStringLiteral("EMPLOYER ADDRESS:"), 0, y, kWidth);
  y += 9;
  CaptionLine(d, QStringLiteral("EMPLOYER TELEPHONE:"), 0, y, 100);
  CaptionLine(d, QStringLiteral("MONTH/YEAR OF HIRE:"), 105, y, 98);
  y += 14;
  d.label(QStringLiteral("IN CASE OF EMERGENCY NOTIFY")).bold().at(0, y, 90, 5);
  y += 8;
  CaptionLine(d, QStringLiteral("NAME:"), 0, y, 120);
  CaptionLine(d, QStringLiteral("RELATIONSHIP:"), 125, y, 78);
  y += 9;
  CaptionLine(d, QStringLiteral("ADDRESS:"), 0, y, kWidth);
  y += 9;
  CaptionLine(d, QStringLiteral("CITY, STATE, ZIP:"), 0, y, 120);
  CaptionLine(d, QStringLiteral("TELEPHONE:"), 125, y, 78);
  y += 14;
  d.label(QStringLiteral("SCARS, MARKS AND TATTOOS (describe and give location)")).bold().at(0, y, 150, 5);
  y += 7;
  for (int i = 0; i < 8; ++i, y += 8) AnswerLine(d, 0, y, kWidth);
  y += 6;
  CaptionLine(d, QStringLiteral("INMATE SIGNATURE:"), 0, y, 120);
  CaptionLine(d, QStringLiteral("DATE:"), 125, y, 78);
}

// Has no pipeline: a blank check sheet with every name, date and box filled in by hand.
void TfrmJailForms::buildIntakeRelease() {
  Report &r = rptIntRelInfo;
  SetUpForm(r, QStringLiteral("Intake/Release Information"));
  Band &t = r.title();
  t.setHeight(14);
  centredText(t, QStringLiteral("INTAKE / RELEASE INFORMATION"), kWidth, 2, 7, 14);

  Band &d = r.detail();
  d.setHeight(250);
  CaptionLine(d, QStringLiteral("INMATE NAME:"), 0, 2, 130);
  CaptionLine(d, QStringLiteral("DATE:"), 135, 2, 68);
  // The photo identification is stapled to the sheet.
  d.shape(ShapeKind::Rectangle).at(0, 12, 55, 45);
  d.label(QStringLiteral("PHOTO ID")).bold().at(0, 27, 55, 5).align(Qt::AlignHCenter);
  d.label(QStringLiteral("(STAPLE HERE)")).at(0, 33, 55, 5).align(Qt::AlignHCenter);

  d.label(QStringLiteral("TYPE OF RELEASE")).bold().underline().at(65, 12, 80, 5);
  const char *kinds[] = {"CASH BOND",       "SURETY BOND", "R.O.R.",      "PROBATION", "CARE CENTER",
                         "TIME SERVED",     "DEMANDING AGENCY", "COURT ORDER", "P.T.R.", "OTHER:"};
  for (int i = 0; i < 10; ++i) {
    // Two columns of five: i / 5 picks the column and i % 5 the row. Example: i = 9 ("OTHER:")
    // gives x 135, y 19 + 4 × 7.5 = 49, the row of the answer line below.
    const double x = 65 + (i / 5) * 70, y = 19 + (i % 5) * 7.5;
    d.checkBox({}).checked(false).caption(QLatin1String(kinds[i])).at(x, y, 60, 5);
  }
  AnswerLine(d, 152, 49, 51);

  double y = 64;
  // y is captured by reference, so each block continues where the previous one ended: 7 for the
  // heading, 6.5 per check, 10 after the sign-off row. Example: the first block starts at 64, its
  // checks at 71, 77.5 and 84, its sign-off at 90.5, and the next block starts at 100.5.
  auto block = [&d, &y](const QString &heading, const QStringList &checks) {
    d.label(heading).bold().at(0, y, kWidth, 5);
    y += 7;
    for (const QString &c : checks) {
      d.checkBox({}).checked(false).caption(c).at(4, y, 130, 5);
      y += 6.5;
    }
    CaptionLine(d, QStringLiteral("INITIALS:"), 4, y, 60);
    CaptionLine(d, QStringLiteral("ID #:"), 70, y, 60);
    CaptionLine(d, QStringLiteral("DATE/TIME:"), 136, y, 67);
    y += 10;
  };
  block(QStringLiteral("INTAKE / RELEASE CLERK"),
        {QStringLiteral("Identity of the inmate verified against the photo ID"),
         QStringLiteral("Release papers checked for holds, warrants and detainers"),
         QStringLiteral("Booking record updated")});
  block(QStringLiteral("ROVER"), {QStringLiteral("Inmate escorted from the housing unit")});
  block(QStringLiteral("UNIT / DORM OFFICER"),
        {QStringLiteral("Jail-issued items returned"), QStringLiteral("Housing roster updated")});
  block(QStringLiteral("PRE-TRIAL"), {QStringLiteral("Release conditions explained to the inmate")});
  block(QStringLiteral("PROPERTY"),
        {QStringLiteral("Property and money returned to the inmate"), QStringLiteral("Property receipt signed")});
  // The last block's sign-off row falls at y 221, inside the 250-high detail band.
  block(QStringLiteral("INTAKE / RELEASE SERGEANT"), {QStringLiteral("Release approved")});
}

void TfrmJailForms::buildClassScreen() {
  Report &r = rptClassScreen;
  // Unlike the other forms, this one passes a third argument to SetUpForm.
  SetUpForm(r, QStringLiteral("Classification Interview"), 19.05);
  r.setPipeline(&ppKarrow);
  Band &t = r.title();
  t.setHeight(22);
  // Uses a different rule name from the visitation form's heading, so errors from the two headings
  // are reported apart.
  agencyHeading(t, QStringLiteral("ppLabel2GetText"), QStringLiteral("CLASSIFICATION INTERVIEW FORM"));

  Band &d = r.detail();
  d.setHeight(225);
  const double dc = captionAt(d, QStringLiteral("DATE:"), 0, 2);
  d.systemVar(SystemVar::PrintDate).format(QStringLiteral("ddddd")).named(QStringLiteral("sysDate")).at(dc, 2, 40, 5);
  CaptionValue(d, QStringLiteral("NAME:"), 0, 9, 130, rule(QStringLiteral("lblNameGetText"), [this](const TextEvent &, QString &text) {
                 text = InmateName(ppKarrow);
               })).named(QStringLiteral("lblInmateName"));
  const double dob = captionAt(d, QStringLiteral("DOB:"), 0, 16);
  d.dbText(QStringLiteral("DOB")).format(QStringLiteral("ddddd")).named(QStringLiteral("dbtDOB")).at(dob, 16, 30, 5);
  const double race = captionAt(d, QStringLiteral("RACE:"), 55, 16);
  d.dbText(QStringLiteral("RACE")).named(QStringLiteral("dbtRace")).at(race, 16, 20, 5);
  const double age = captionAt(d, QStringLiteral("AGE:"), 95, 16);
  d.dbText(QStringLiteral("AGE")).named(QStringLiteral("dbtAge")).at(age, 16, 20, 5);
  const double sex = captionAt(d, QStringLiteral("GENDER:"), 130, 16);
  d.dbText(QStringLiteral("SEX")).named(QStringLiteral("dbtSex")).at(sex, 16, 20, 5);

  double y = 25;
  CaptionLine(d, QStringLiteral("AKA'S:"), 0, y, kWidth);
  y += 8;
  CaptionLine(d, QStringLiteral("CHARGES:"), 0, y, kWidth);
  y += 8;
  AnswerLine(d, 0, y, kWidth);
  y += 8;
  CaptionLine(d, QStringLiteral("KNOWN ENEMIES:"), 0, y, kWidth);
  y += 8;
  CaptionLine(d, QStringLiteral("CELL:"), 0, y, 95);
  CaptionLine(d, QStringLiteral("UNIT:"), 105, y, 98);
  y += 12;
  d.memo(QStringLiteral("I acknowledge that I have received my inmate identification card. I understand that I must "
                        "carry it at all times and that a lost or damaged card is replaced at my expense."))
      .at(0, y, kWidth, 10);
  y += 16;
  CaptionLine(d, QStringLiteral("INMATE SIGNATURE:"), 0, y, 100);
  CaptionLine(d, QStringLiteral("CLASSIFICATION OFFICER:"), 105, y, 98);
  y += 14;
  centredText(d, QStringLiteral("INMATE ASSESSMENT"), kWidth, y, 6, 12);
  y += 9;
  CaptionLine(d, QStringLiteral("A.   Religious preference:"), 0, y, 140);
  y += 8;
  const char *questions[] = {"Would you like to attend any Church Services?",
                             "While in school did you attend any special programs?",
                             "Would you like to attend our GED or Adult Basic Skills Program?",
                             "Would you like to attend any NA or AA meetings?",
                             "Would you like to talk to someone about social problems?",
                             "Would you like to be a Trusty, if you qualify?"};
  for (int i = 0; i < 6; ++i, y += 8) {
    // Letters run B to G from QChar arithmetic, so the work question that follows is H; each Y/N
    // label gets a distinct name, lblYNB to lblYNG.
    d.label(QString(QChar(u'B' + i)) + QStringLiteral(".   ") + QLatin1String(questions[i])).at(0, y, 160, 5);
    d.label(QStringLiteral("Y  /  N")).named(QStringLiteral("lblYN") + QChar(u'B' + i)).at(175, y, 20, 5);
  }
  // After the six questions, y has reached 164 (they printed at 116 to 156).
  CaptionLine(d, QStringLiteral("H.   If so, what type of work would you like to do?"), 0, y, 110);
  y += 8;
  const char *work[] = {"Kitchen ", "Farm", "Maintenance ", "Work Truck ", "Other:"};
  // Five boxes 38 apart starting at x 8, all on one row.
  for (int i = 0; i < 5; ++i) d.checkBox({}).checked(false).caption(QLatin1String(work[i])).at(8 + i * 38, y, 36, 5);
  AnswerLine(d, 178, y, 25);
}

void TfrmJailForms::buildReceivingScreen() {
  Report &r = rptRecieveScreen;
  SetUpForm(r, QStringLiteral("Medical Receiving Screening"));
  r.setPipeline(&ppKarrow);
  Band &t = r.title();
  t.setHeight(14);
  centredText(t, QStringLiteral("RECEIVING SCREENING"), kWidth, 2, 7, 14);

  Band &d = r.detail();
  d.setHeight(22);
  CaptionValue(d, QStringLiteral("NAME:"), 0, 1, 120, rule(QStringLiteral("lblNameGetText"), [this](const TextEvent &, QString &text) {
                 text = InmateName(ppKarrow);
               })).named(QStringLiteral("lblInmateName"));
  const double dt = captionAt(d, QStringLiteral("DATE / TIME:"), 125, 1);
  d.systemVar(SystemVar::PrintDateTime).named(QStringLiteral("sysDateTime")).at(dt, 1, kWidth - dt, 5);
  const char *captions[] = {"MNI No", "SSN", "GENDER", "DOB"};
  const char *fields[] = {"ECSOID", "SSN", "SEX", "DOB"};
  for (int i = 0; i < 4; ++i) {
    // Four columns 50.8 apart; each value sits on a line with a small caption beneath it, and the
    // vitals boxes in the summary reuse the same columns.
    const double x = i * 50.8;
    DbText &v = d.dbText(QLatin1String(fields[i])).at(x, 9, 48, 5).named(QStringLiteral("dbt") + QLatin1String(fields[i]));
    // Only the fourth column, DOB, gets the date format.
    if (i == 3) v.format(QStringLiteral("ddddd"));
    d.hLine(x, 14, 48);
    d.label(QLatin1String(captions[i])).size(8).at(x, 14.5, 48, 4);
  }

  // The questionnaire, one band per question (headings as rows of their
  // own), so that it flows over the pages it needs.
  static const Question questions[] = {
      {{}, QStringLiteral("VISUAL OBSERVATION (Explain all 'YES' answers)    Circle Y or N"), true},
      {QStringLiteral("1."), QStringLiteral("Is inmate unconscious or showing visible signs of illness, injury, bleeding, pain or other symptoms suggesting the need for immediate emergency medical referral?")},
      {QStringLiteral("2."), QStringLiteral("Are there any visible signs of fever, jaundice, skin lesions, rash or infections; cuts, bruises, or minor injuries; needle, body vermin?")},
      {QStringLiteral("3."), QStringLiteral("Does the inmate exhibit any signs that suggest the risk of suicide, assault, or abnormal behavior?")},
      {QStringLiteral("4."), QStringLiteral("Does the inmate appear to be under the influence of, or withdrawing from drugs or alcohol?")},
      {QStringLiteral("5."), QStringLiteral("Is the inmate's mobility restricted in any way due to deformity, cast, injury, etc.?")},
      {{}, QStringLiteral("INMATE QUESTIONNAIRE  (Explain all 'YES' answers)   Circle Y or N"), true},
      {QStringLiteral("6."), QStringLiteral("Have you had or been treated for (circle as appropriate) asthma, diabetes, epilepsy, heart condition, high blood pressure, mental health problems, seizures, ulcers or other conditions?")},
      {QStringLiteral("7."), QStringLiteral("Have you taken or are you taking any medication(s) prescribed to you by a physician?")},
      {QStringLiteral("8."), QStringLiteral("Are you allergic to any medications, foods, plants, etc.?")},
      {QStringLiteral("9."), QStringLiteral("Have you fainted or had a head injury within the last 72 hours?")},
      {QStringLiteral("10."), QStringLiteral("Do you have or have you been exposed to AIDS, hepatitis, TB, VD, or other communicable diseases?")},
      {QStringLiteral("11."), QStringLiteral("Have you been hospitalized by a physician or psychiatrist within the last year?")},
      {QStringLiteral("12."), QStringLiteral("Have you ever considered or attempted suicide?")},
      {QStringLiteral("13."), QStringLiteral("Do you have a painful dental condition?")},
      {QStringLiteral("14."), QStringLiteral("Are you on a specific diet prescribed by a physician?")},
      {QStringLiteral("15."), QStringLiteral("Do you use drugs? How often? ________ Last time? ________ What kind? ________ How much? ________")},
      {QStringLiteral("16."), QStringLiteral("Do you drink alcohol? How often? ________ Last time? ________ What kind? ________ How much? ________")},
      {QStringLiteral("17."), QStringLiteral("FEMALES: Last menstrual period? ________ Are you pregnant? Have you recently delivered or had an abortion? Do you take birth control pills? Do you have abdominal pain or discharge?")},
      {QStringLiteral("18."), QStringLiteral("Do you suffer from: Shortness of breath, cough, abdominal pains, chest pains?")},
      {QStringLiteral("19."), QStringLiteral("Have you been lethargic recently?")},
      {QStringLiteral("20."), QStringLiteral("Have you noticed an increase or decrease in weight recently? Number of pounds: ________")},
      {QStringLiteral("21."), QStringLiteral("Are you now or have you in the past experienced feelings of hopelessness? Do you feel like there is no way out?")},
  };
  // Static so that it persists across calls and the before-print handler can use it without
  // capturing it; the empty check fills it only once, so a second build does not duplicate the
  // questions.
  static MemoryPipeline rows(QStringLiteral("ppReceivingQuestions"),
                             {QStringLiteral("NO"), QStringLiteral("TEXT"), QStringLiteral("HEADING")});
  if (rows.recordCount() == 0) {
    QVector<QVariantList> list;
    for (const Question &q : questions) list << QVariantList{q.number, q.text, q.heading};
    rows.setRows(list);
  }
  // The detail band is 22 high, and the question rows start at y 20, just under the ID columns.
  SubReport &sub = d.subReport(&rows).at(0, 20, kWidth, 2);
  Section &s = sub.section();
  Band &q = s.detail();
  q.setHeight(15);
  q.dbText(QStringLiteral("NO")).named(QStringLiteral("dbtQuestionNo")).bold().at(0, 1, 9, 5);
  q.dbText(QStringLiteral("TEXT")).named(QStringLiteral("dbtQuestion")).size(9).wrap().at(9, 1, 172, 8);
  q.label(QStringLiteral("Y N")).named(QStringLiteral("lblYN")).bold().at(186, 1, 17, 5);
  q.hLine(9, 13.5, kWidth - 9).named(QStringLiteral("lnExplain"));
  // The same band items print every question row, so both branches must set visibility, bold and
  // size; otherwise a heading's settings would carry over to the question after it.
  q.onBeforePrint([](Band &band) {
    const bool heading = rows.value(QStringLiteral("HEADING")).toBool();
    for (const char *name : {"lblYN", "lnExplain"}) band.findItem(QLatin1String(name))->setVisible(!heading);
    auto *text = static_cast<DbText *>(band.findItem(QStringLiteral("dbtQuestion")));
    text->setBold(heading);
    text->setFontSize(heading ? 10 : 9);
  });

  // The summary prints once, after the last question row.
  Band &sm = r.summary();
  sm.setHeight(130);
  double y = 1;
  sm.label(QStringLiteral("21a.")).bold().at(0, y, 9, 5);
  // Three lines for explaining question 21, each 7 apart from y 1, leaving y at 22.
  for (int i = 0; i < 3; ++i, y += 7) AnswerLine(sm, 9, y, kWidth - 9);
  y += 4;
  sm.label(QStringLiteral("PLACEMENT RECOMMENDATION ")).bold().at(0, y, 62, 5);
  sm.label(QStringLiteral("(Check one)")).at(63, y, 25, 5);
  y += 7;
  const char *places[] = {"Emergency Room", "General Population", "Infirmary", "Isolation", "Observation",
                          "Next Sick Call"};
  for (int i = 0; i < 6; ++i)
    sm.checkBox({}).checked(false).caption(QLatin1String(places[i])).at((i % 3) * 68, y + (i / 3) * 6.5, 64, 5);
  // 15 clears both rows of checkboxes.
  y += 15;
  CaptionLine(sm, QStringLiteral("REMARKS:"), 0, y, kWidth);
  y += 7;
  AnswerLine(sm, 0, y, kWidth);
  y += 7;
  AnswerLine(sm, 0, y, kWidth);
  y += 10;
  sm.memo(QStringLiteral("I have answered the questions above truthfully. I consent to the medical examination and "
                         "treatment that the jail's medical staff find necessary for my health while I am in custody."))
      .at(0, y, kWidth, 10);
  y += 15;
  CaptionLine(sm, QStringLiteral("INMATE SIGNATURE:"), 0, y, 110);
  CaptionLine(sm, QStringLiteral("SCREENING OFFICER:"), 115, y, 88);
  y += 11;
  const char *vitals[] = {"Respiration", "Pulse", "Temperature", "Blood Pressure"};
  // The four vitals boxes start at y 98, ending at 112 inside the 130-high summary.
  for (int i = 0; i < 4; ++i) {
    const double x = i * 50.8;
    sm.shape(ShapeKind::Rectangle).at(x, y, 48, 14);
    sm.label(QLatin1String(vitals[i])).size(8).bold().at(x + 1, y + 0.5, 46, 4);
  }
}

// One builder serves both confinement forms. Neither sets a pipeline, so both print blank.
// protective adds the inmate's request paragraph and signature; the administrative form adds name
// and number, IFD, the reason lines and the release section. Both share the cell row, roster
// comments, authorization and checklist.
void TfrmJailForms::buildConfinement(Report &r, bool protective) {
  SetUpForm(r, protective ? QStringLiteral("Protective Confinement Placement Form")
                          : QStringLiteral("Administrative Confinement Placement Form"));
  Band &t = r.title();
  t.setHeight(34);
  // Uses the trimmed agency name under the logos, where agencyHeading prints the untrimmed one.
  LogoHeading(t, rule(QStringLiteral("ppLabelAgencyNameGetText"), [](const TextEvent &, QString &text) {
                text = AgencyNameTrimmed();
              }));
  centredText(t,
              protective ? QStringLiteral("PROTECTIVE CONFINEMENT PLACEMENT FORM")
                         : QStringLiteral("ADMINISTRATIVE CONFINEMENT PLACEMENT FORM"),
              kWidth, 24, 7, 13);

  Band &d = r.detail();
  d.setHeight(225);
  double y = 2;
  // The two branches leave y at different points (44 for protective, 12 for administrative), and
  // every row below is placed from there.
  if (protective) {
    d.label(QStringLiteral("INMATE'S REQUEST FOR PROTECTIVE CONFINEMENT")).bold().at(0, y, kWidth, 5);
    y += 8;
    d.memo(QStringLiteral("I, ______________________________________, request to be placed in protective confinement "
                          "because I fear for my safety in general population. I understand that while I am in "
                          "protective confinement my activities may be restricted for my own protection."))
        .at(0, y, kWidth, 15);
    y += 22;
    CaptionLine(d, QStringLiteral("INMATE SIGNATURE:"), 0, y, 120);
    CaptionLine(d, QStringLiteral("DATE:"), 125, y, 78);
    y += 12;
  } else {
    CaptionLine(d, QStringLiteral("INMATE NAME:"), 0, y, 130);
    CaptionLine(d, QStringLiteral("INMATE NUMBER:"), 135, y, 68);
    y += 10;
  }
  CaptionLine(d, QStringLiteral("CURRENT CELL:"), 0, y, 95);
  CaptionLine(d, QStringLiteral("NEW CELL:"), 105, y, 98);
  y += 10;
  // Traced for the administrative form: IFD at 22, the reason lines at 39 to 53 and the roster
  // comments from 63.
  if (!protective) {
    CaptionLine(d, QStringLiteral("IFD #"), 0, y, 95);
    y += 10;
    d.label(QStringLiteral("REASON FOR PLACEMENT:")).bold().at(0, y, 80, 5);
    y += 7;
    for (int i = 0; i < 3; ++i, y += 7) AnswerLine(d, 0, y, kWidth);
    y += 3;
  }
  d.label(QStringLiteral("ROSTER COMMENTS:")).bold().at(0, y, 80, 5);
  y += 7;
  for (int i = 0; i < 3; ++i, y += 7) AnswerLine(d, 0, y, kWidth);
  y += 3;
  // Continuing that trace: the release label falls at 94, the authorization row at 127 and the
  // checklist at 141.
  if (!protective) {
    d.label(QStringLiteral("RELEASE FROM ADMINISTRATIVE CONFINEMENT:")).bold().at(0, y, kWidth, 5);
    y += 7;
    d.memo(QStringLiteral("The inmate is to be released from administrative confinement only on the approval of the "
                          "shift commander or the classification supervisor. Record the release date, time and the "
                          "approving officer below."))
        .at(0, y, kWidth, 10);
    y += 14;
    CaptionLine(d, QStringLiteral("RELEASED ON (DATE/TIME):"), 0, y, 100);
    CaptionLine(d, QStringLiteral("APPROVED BY:"), 105, y, 98);
    y += 12;
  }
  CaptionLine(d, QStringLiteral("AUTHORIZED BY (SIGNATURE):"), 0, y, 130);
  CaptionLine(d, QStringLiteral("DATE:"), 135, y, 68);
  y += 14;
  d.label(QStringLiteral("CHECKLIST")).bold().underline().at(0, y, 60, 5);
  y += 7;
  const char *checks[] = {"Inmate informed of the reason for the placement",
                          "Shift supervisor notified",
                          "Classification notified",
                          "Housing roster and cell assignment updated"};
  // Four checks 7 apart. The administrative form's last check sits at 169 and the protective
  // form's at 127, both inside the 225-high band.
  for (const char *c : checks) {
    d.checkBox({}).checked(false).caption(QLatin1String(c)).at(4, y, 150, 5);
    y += 7;
  }
}
