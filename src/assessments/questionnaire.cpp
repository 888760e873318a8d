/*
 * Builds the Housing and PREA interview layouts as constant data, each once, on first call, into a
 * function-local static returned by reference. Small maker functions fill a TQuestionItem's kind,
 * caption, column, width and extra, and the header variants also mark it as a header item.
 * Sections shared by both interviews are returned as lists of lines and appended with operator<<
 * between sections written inline, so the order of appends is the order of the questions.
 * GroupOfItem maps a Group item back to its answer group through the group's first option column.
 */
#include "assessments/questionnaire.h"

#include <stdexcept>

namespace hv::assessments {

namespace {

using K = TQuestionKind;

// Common builder behind every helper. Width 0 and an empty extra are the defaults for items with
// no field width or dialog caption, such as headings, notes, groups, boxes and memos.
TQuestionItem make(K kind, const QString &caption, const QString &column, int width = 0, const QString &extra = {}) {
  TQuestionItem i;
  i.kind = kind;
  i.caption = caption;
  i.column = column;
  i.width = width;
  i.extra = extra;
  return i;
}

// Headings and notes carry only text: their column stays empty, so they bind to no field.
TQuestionItem H(const char *title) { return make(K::Heading, QString::fromUtf8(title), {}); }
TQuestionItem N(const char *text) { return make(K::Note, QString::fromUtf8(text), {}); }
// A Group item names its answer group by the first option's column. With no caption given the
// caption stays empty, and in the shown layouts only the PREA FACWORK line passes one.
TQuestionItem G(const char *firstColumn, const char *caption = nullptr) {
  return make(K::Group, caption ? QString::fromUtf8(caption) : QString(), QLatin1String(firstColumn));
}
// Captions are read as UTF-8 and column names as Latin-1, in each helper here that takes a column.
TQuestionItem B(const char *caption, const char *column) {
  return make(K::Box, QString::fromUtf8(caption), QLatin1String(column));
}
// The column is a QByteArray so callers can build it by concatenation: in the prior-charges loop
// "OFFENSE" + i, with i holding "2", gives OFFENSE2. Plain string literals convert to it
// implicitly.
TQuestionItem T(const char *caption, const QByteArray &column, int width) {
  return make(K::Text, QString::fromUtf8(caption), QString::fromLatin1(column), width);
}
TQuestionItem D(const char *caption, const QByteArray &column) {
  return make(K::Date, QString::fromUtf8(caption), QString::fromLatin1(column), 10);
}
TQuestionItem M(const char *caption, const char *column) {
  return make(K::Memo, QString::fromUtf8(caption), QLatin1String(column));
}
// The third argument goes into extra, the caption of the memo dialog the button opens; the
// button's own caption is separate, though the shown layouts pass the same text to both.
TQuestionItem MB(const char *caption, const char *column, const char *dialog) {
  return make(K::MemoButton, QString::fromUtf8(caption), QLatin1String(column), 0, QString::fromUtf8(dialog));
}
// Header items: filled in on the blank sheet as well.
TQuestionItem HT(const char *caption, const char *column, int width) {
  // Built as a plain Text item first and then flagged, so its width and column follow the same
  // rules as T.
  TQuestionItem i = T(caption, column, width);
  i.header = true;
  return i;
}
TQuestionItem HD(const char *caption, const char *column) {
  TQuestionItem i = D(caption, column);
  i.header = true;
  return i;
}
TQuestionItem HTM(const char *caption, const char *column) {
  // Time has no non-header helper: in these layouts a time appears only in the header, with width
  // 8.
  TQuestionItem i = make(K::Time, QString::fromUtf8(caption), QLatin1String(column), 8);
  i.header = true;
  return i;
}

// Residence, marital status and next of kin: the same on both interviews.
QList<TQuestionLine> residenceAndFamily() {
  // Each braced line is one TQuestionLine whose items sit side by side. A Group item such as
  // CTYRESIDENT stands for a whole question with its options, followed on the same line by its
  // related text fields.
  return {
      {G("CTYRESIDENT"), T("If no, then what county:", "OTHER_CTY", 15), T("How many years in this county?", "RESTIME", 4)},
      {G("M_SINGLE"), T("ACJIS#", "ACJISNO", 15)},
      {T("Next of Kin:", "NOK_NAME", 50), T("Phone:", "NOK_PHONE", 15)},
      {T("Relationship:", "NOK_RELATION", 20), T("Address:", "NOK_ADDRESS", 50)},
  };
}

// Returned as a fresh list on each call, so each questionnaire appends its own copy.
QList<TQuestionLine> escapeAndInformant() {
  return {
      {G("ESCAPED"), D("When:", "ESCWHEN"), T("Where:", "ESCWHERE", 20)},
      {T("State:", "ESCSTATE", 15), T("County:", "ESCCOUNTY", 15)},
      {G("INFORMANT")},
  };
}

QList<TQuestionLine> employment() {
  return {
      {G("EMPLOYED"), T("Occupation:", "OCCUPAT", 20), T("Contact Phone:", "CONTPHONE", 20)},
      {T("Employer:", "EMPLOYER", 25), T("How long at present job?", "PREJOBTIME", 10)},
      {T("Supervisor:", "SUPERVIS", 25), T("Special Skills:", "SPECSKILLS", 40)},
  };
}

QList<TQuestionLine> military() {
  return {
      {B("Military Service", "MILITARYSVC"), T("Branch:", "BRANCH", 6)},
      {G("DISCHARGE_HONORABLE")},
  };
}

// Known persons, gang, attitude, violence, escape history, escape risk,
// charges and offence: the same on both interviews.
QList<TQuestionLine> custody() {
  // A line opening with a Note followed by Boxes forms one labelled row of independent check
  // boxes. A Text with an empty caption, as TYPEOFF_OTHER_EXPLAIN, follows the Other box on the
  // same line.
  return {
      {H("CUSTODY CONSIDERATIONS")},
      {N("Do you know anyone in this facility who is a:")},
      {G("KNOWCODEFEND_INJAIL"), T("Name:", "KNOWCODEFEND_INJAIL_NAME", 45)},
      {G("KNOWNENEMY_INJAIL"), T("Name:", "KNOWNENEMY_INJAIL_NAME", 45)},
      {G("KNOWOTHER_INJAIL"), T("Name:", "KNOWOTHER_INJAIL_NAME", 45)},
      {N("(If yes is answered to any of the above questions, put the remarks in the computer and house separately)")},
      {G("GANGAFFIL"), T("Gang Name:", "GANGNAME", 20)},
      {N("Attitude:")},
      {G("ATTITUDE_COOPERATIVE"), G("ATTITUDE_FAIR"), G("ATTITUDE_AGITATED")},
      {G("ATTITUDE_POOR"), G("ATTITUDE_HOSTILE"), G("ATTITUDE_OTHER"), T("Explain:", "ATTITUDE_OTHERNO_EXPLAIN", 20)},
      {N("History of institutional violence:"), B("Documented", "INSTITUTIONALVIOL_DOCUMENTED"),
       B("Self Reporting", "INSTITUTIONALVIOL_SELFREPORTING"), B("No Information", "INSTITUTIONALVIOL_NOINFO")},
      {N("History of escape:"), B("Documented", "ESCAPE_DOCUMENTED"), B("Self Reporting", "ESCAPE_SELFREPORTING"),
       B("W/R", "ESCAPE_WR"), B("Prison", "ESCAPE_PRISON")},
      {B("Jail", "ESCAPE_JAIL"), B("TX", "ESCAPE_TX"), B("Police", "ESCAPE_POLICE"), B("None", "ESCAPE_NONE")},
      {M("Explain:", "ESCAPE_EXPLAIN")},
      {G("ESCAPERISK_LOW")},
      {M("Comments:", "ESCAPERISK_CMTS")},
      {N("Charge:"), B("VOP", "CHARGE_VOP"), B("Misdemeanor", "CHARGE_MISDEMEANOR"), B("Felony", "CHARGE_FELONY"),
       B("Traffic", "CHARGE_TRAFFIC"), B("Civil", "CHARGE_CIVIL")},
      {B("Fugitive", "CHARGE_FUGITIVE"), B("Parole Violation", "CHARGE_PAROLEVIOLATION"),
       B("Federal Intransit", "CHARGE_FEDERALINTRANSIT"), B("DOC Intransit", "CHARGE_DOCINTRANSIT")},
      {N("Type of offense:"), B("Victimless", "TYPEOFF_VICTIMLESS"), B("Property", "TYPEOFF_PROPERTY"),
       B("Violent", "TYPEOFF_VIOLENT"), B("Drugs", "TYPEOFF_DRUGS"), B("Other", "TYPEOFF_OTHER"),
       T("", "TYPEOFF_OTHER_EXPLAIN", 15)},
  };
}

QList<TQuestionLine> impressionAndClass() {
  return {
      {G("CASEWORKER_IMPRESSION_LOW")},
      {G("SmallPhysicalStatureYes")},
      {G("CLASS_MINIMUM")},
      {B("Juvenile", "CLASS_JUVENILE"), B("Special Needs", "CLASS_SPECIALNEEDS"),
       B("Protective Custody", "CLASS_PROTECTIVECUSTODY"), B("Segregation", "CLASS_SEGREGATION"),
       B("Medical", "CLASS_MEDICAL"), B("Phone Restriction", "CLASS_PHONERESTRICTION")},
      {M("Reasons/Comments:", "CLASS_REASONCMTS")},
  };
}

// The interviewer is an Employee item built straight through make, as no helper exists for that
// kind; its caption and column use QStringLiteral rather than the UTF-8 and Latin-1 conversions.
QList<TQuestionLine> signOff() {
  return {
      {D("Inmate Signature Date:", "DATE_INMATESIGN")},
      {make(K::Employee, QStringLiteral("Interviewing/Witnessing Staff:"), QStringLiteral("INTERVIEWEDBY"), 25),
       D("Date:", "DATE_OFFICERINTERVIEW"), T("Personnel No:", "INTERVIEWEDBY_OFFICERID", 15)},
  };
}

}  // namespace

const TQuestionnaire &HousingQuestionnaire() {
  // Built on first call by the immediately invoked lambda. C++ initialises a function-local static
  // once, even with concurrent callers, and later calls return the same object.
  static const TQuestionnaire q = [] {
    TQuestionnaire r;
    r.name = QStringLiteral("Housing");
    r.heading = QStringLiteral("CLASSIFICATION INTERVIEW");
    // Only the address of the answer groups is kept, so what HousingInterviewGroups returns must
    // outlive this static, since GroupOfItem dereferences it.
    r.groups = &HousingInterviewGroups();
    // The opening lines are header items, filled in on the blank sheet as well. Only the Housing
    // sheet starts with the housing assignment.
    r.lines = {
        {HT("Housing Assignment:", "CELLNO", 45), HT("Booking No:", "BOOKNO", 15)},
        {HD("Date:", "ASSESSDATE"), HTM("Time:", "ASSESSTIME")},
        {HT("Last Name:", "LNAME", 20), HT("First Name:", "FNAME", 15), HT("Middle Name:", "MNAME", 15)},
        {HT("Religion:", "RELEGION", 15), HT("Address:", "INMATE_ADDRESS", 50)},
        {HT("Age:", "AGE", 3), HD("Date of Birth:", "DOB"), HT("Race:", "RACE", 2), HT("Sex:", "SEX", 1)},
    };
    // QList's operator<< with a list appends all of its lines at the end, so the order of these
    // appends fixes the order of the sections.
    r.lines << residenceAndFamily();
    r.lines << QList<TQuestionLine>{
        {H("LEGAL INFORMATION AND CRIMINAL HISTORY")},
        {T("Current Charges:", "CURRENT_CHARGES", 90)},
        {T("Attorney's Name:", "ATTORNEY_NAME", 30), T("Bond:", "BOND", 12)},
        {G("ARREST_BEFORE"), G("PRISON_BEFORE")},
        {B("Parole", "PAROLE"), B("Probation", "PROBATION")},
        {T("How did you get along in prison/jail?", "GETALONGJAIL", 50)},
        {T("Pending Charges:", "PENDING_CHARGES", 90)},
    };
    // The three prior charges.
    for (const char *n : {"1", "2", "3"}) {
      // For n = "1", "2", "3" this appends three lines of four items each, with columns
      // DATE_CHARGE1, OFFENSE1, DISPO1, TIMEINCAR1 and so on.
      const QByteArray i(n);
      r.lines << TQuestionLine{D("Date:", "DATE_CHARGE" + i), T("Offense:", "OFFENSE" + i, 25),
                               T("Disposition:", "DISPO" + i, 25), D("Time Incarcerated:", "TIMEINCAR" + i)};
    }
    r.lines << escapeAndInformant();
    r.lines << QList<TQuestionLine>{
        {H("EDUCATIONAL STATUS/VOCATIONAL AND MILITARY HISTORY")},
        {G("READ_WRITE"), T("Highest Grade:", "HIGHGRADE", 25), T("School:", "SCLNAME", 40)},
        {G("HSDIP_GED"), G("ESE")},
    };
    r.lines << employment();
    r.lines << QList<TQuestionLine>{
        {N("Other Income:"), B("SSI", "SSI"), B("AFDC", "AFDC"), B("Welfare", "WELFARE"),
         B("Unemployment", "UNEMPLOYMENT"), B("Other", "OTHEREMPLOY"), T("", "OTHEREMPLOYNAME", 15)},
    };
    r.lines << military();
    // Medical answers that need longer text use MemoButton items, which open the memo dialog on
    // their column, while the mental health answers put their memos on the page.
    r.lines << QList<TQuestionLine>{
        {N("Classes:"), G("GEDCLASS"), G("AA"), G("NA")},
        {H("SUBSTANCE ABUSE AND TREATMENT HISTORY")},
        {G("ALCOHOLDRINK"), T("Type:", "ALCOHOL_TYPE", 15), T("Amount:", "ALCOHOL_AMT", 10),
         T("Days per week:", "ALCOHOL_DAYSPERWEEK", 1)},
        {G("ALCOHOL_DT_BLOWOUTS")},
        {G("DRUGSUSE"), T("How often:", "DRUGS_HOWOFTENUSE", 15)},
        {T("Type:", "DRUGS_TYPE", 20), T("Amount:", "DRUGS_AMT", 10), T("Days per week:", "DRUGS_DAYSPERWEEKUSE", 1)},
        {T("Treatment History Where:", "TREATMENTHISTORYWHERE", 40), D("When:", "TREATMENTHISTORYWHEN")},
        {H("MEDICAL")},
        {G("MEDPROBLEMS"), MB("Explain", "MEDPROBLEMSEXPLAIN", "Explain")},
        {G("MEDSTAKEN"), MB("Current Medication", "MEDSTAKEN_LIST", "Current Medication")},
        {G("HEADINJURY"), MB("Explain", "HEADINJURY_EXPLAIN", "Explain")},
        {G("PHYSICALIMPAIRED"), MB("Explain", "PHYSICALIMPAIRED_LIST", "Explain")},
        {N("Hospitalizations:")},
        {D("Date:", "HOSPDATE1"), T("Where:", "HOSPWHERE1", 30), T("Reason:", "HOSPREASON1", 40)},
        {D("Date:", "HOSPDATE2"), T("Where:", "HOSPWHERE2", 30), T("Reason:", "HOSPREASON2", 40)},
        {D("Date:", "HOSPDATE3"), T("Where:", "HOSPWHERE3", 30), T("Reason:", "HOSPREASON3", 40)},
        {G("FACWORK"), T("If no, why?", "FACWORKNO_REASON", 50)},
        {H("MENTAL HEALTH")},
        {G("MEDSMENTALHEALTH")},
        {M("List:", "MEDSMENTALHEALTH_LIST")},
        {G("CARENERVES")},
        {M("Explain:", "CARENERVES_EXPLAIN")},
        {G("SUICIDE_THOUGHT")},
        {M("Comments:", "SUICIDE_THOUGHTCMTS")},
        {G("SUICIDE_ATTEMPTED")},
        {M("Comments:", "SUICIDE_ATTEMPTEDCMTS")},
        {M("Current Ideation:", "CURRENT_IDEATION")},
    };
    // The custody and classification sections are shared, in the same order, with the PREA sheet.
    r.lines << custody();
    r.lines << impressionAndClass();
    r.lines << QList<TQuestionLine>{
        {H("ORIENTATION MANUAL RECEIPT")},
        {N("I acknowledge receiving the Inmate Rules and Regulations handbook of this facility.")},
    };
    r.lines << signOff();
    return r;
  }();
  return q;
}

const TQuestionnaire &PreaQuestionnaire() {
  // Same construction as the Housing sheet. It differs in its header (no housing assignment,
  // booking number on the date line), its pending-charges and language questions, and the
  // sexual-safety section near the end.
  static const TQuestionnaire q = [] {
    TQuestionnaire r;
    r.name = QStringLiteral("PREA");
    r.heading = QStringLiteral("CLASSIFICATION INTERVIEW (PREA Version)");
    r.groups = &PreaInterviewGroups();
    r.lines = {
        {HT("Booking No:", "BOOKNO", 15), HD("Date:", "ASSESSDATE"), HTM("Time:", "ASSESSTIME")},
        {HT("Last Name:", "LNAME", 20), HT("First Name:", "FNAME", 15), HT("Middle Name:", "MNAME", 15)},
        {HT("Religion:", "RELEGION", 15), HT("Address:", "INMATE_ADDRESS", 50)},
        {HT("Age:", "AGE", 3), HD("Date of Birth:", "DOB"), HT("Race:", "RACE", 2), HT("Sex:", "SEX", 1)},
    };
    r.lines << residenceAndFamily();
    // Column names are passed exactly as written, mixed case included. Here pending charges are a
    // Group with a memo below, instead of Housing's 90-character text.
    r.lines << QList<TQuestionLine>{
        {G("ARREST_BEFORE"), G("PRISON_BEFORE")},
        {B("Parole", "PAROLE"), B("Probation", "PROBATION"), T("Officer Name", "OfficerName", 60)},
        {T("How did you get along in prison/jail?", "GETALONGJAIL", 50)},
        {G("PendingCharges")},
        {M("Explain", "PENDING_CHARGES")},
    };
    r.lines << escapeAndInformant();
    r.lines << QList<TQuestionLine>{
        {G("LawEnforcementEmployed")},
        {M("Explain", "LawEnforcementEmployedExplain")},
        {H("EDUCATIONAL STATUS/VOCATIONAL AND MILITARY HISTORY")},
        {G("READ_WRITE"), B("English", "EnglishSpeaker"), B("Spanish", "SpanishSpeaker"),
         B("Other Language", "OtherLanguage")},
        {M("Explain", "LanguageExplain")},
        {T("Highest Grade:", "HIGHGRADE", 25), T("School:", "SCLNAME", 40)},
        {G("HSDIP_GED"), G("ESE")},
    };
    r.lines << employment();
    r.lines << QList<TQuestionLine>{
        {N("Other Income:"), B("SSI", "SSI"), B("AFDC", "AFDC"), B("Welfare", "WELFARE"),
         B("Unemployment", "UNEMPLOYMENT"), B("Military", "MilitaryIncome"), B("Other", "OTHEREMPLOY"),
         T("", "OTHEREMPLOYNAME", 15)},
    };
    r.lines << military();
    r.lines << QList<TQuestionLine>{
        {N("Classes:"), G("GEDCLASS"), G("AA"), G("NA"), G("JASAYes")},
        {G("FACWORK", "Are you able to work at this facility if directed to do so, as an Inmate Worker?"),
         T("If no, why?", "FACWORKNO_REASON", 50)},
    };
    r.lines << custody();
    r.lines << impressionAndClass();
    r.lines << QList<TQuestionLine>{
        {G("HomosexualYes")},
        {G("FeelAtRiskOfYourPersonalSafetyYes")},
        {G("SEXABUSEINPRISION")},
        {G("SexuallyAssaultedAnotherPersonYes")},
        {G("SEXCONVICTION")},
        {M("Comments:", "AdditionalSexualReleatedComments")},
        {H("ORIENTATION MANUAL RECEIPT")},
        {N("I understand that this screening interview has been conducted in my own best interest.  These questions "
           "were asked of me to ascertain my housing assignment and needs assessment while incarcerated at this "
           "correctional facility.")},
        {N("I acknowledge that I have been informed that the inmate Rules and regulations of this facility handbook "
           "is on each and every post at the officers stations. The inmate handbook is readily available for me to "
           "read and review upon my request to the post Deputy.")},
    };
    r.lines << signOff();
    // Appended after the sign-off, so this staff-only question comes last on the PREA sheet.
    r.lines << QList<TQuestionLine>{
        {H("CLASSIFICATION/INTERVIEWING MEMBER USE ONLY")},
        {G("RiskOfCommitSexualAssaultOrBeingVictimizedYes")},
    };
    return r;
  }();
  return q;
}

const TAnswerGroup &GroupOfItem(const TQuestionnaire &q, const TQuestionItem &item) {
  // Linear search over q.groups, returning the first group whose first option's column equals the
  // item's column; if two groups began with the same column, the earlier one wins. q.groups must
  // be set, and every group it scans must have at least one option, since first() is called on
  // each.
  for (const TAnswerGroup &g : *q.groups)
    if (g.options.first().column == item.column) return g;
  // An item whose column starts no group, such as a Box or Text passed by mistake, raises
  // std::logic_error naming that column.
  throw std::logic_error("No answer group starts with " + item.column.toStdString());
}

}  // namespace hv::assessments
