// The disciplinary report, filled in from the report row and blank: the
// identification of the inmate and the charge, then its sections, each in
// a group footer kept on one page, so that no section is split across
// pages. The filled-in form prints the stored signatures in their blocks.
#include "booking_data/dmKarrow.h"
#include "platform/report/sharedbands.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "reports/jailforms/jailformsparts.h"

using namespace hv::report;
using namespace hv::jailforms;

namespace {

// The places one form puts its answers: fields and ticks of the report row
// for the filled-in form, lines and empty boxes for the blank one.
class SectionWriter {
 public:
  // blank selects the empty form. row is the pipeline that data-bound items read. memoRule turns a
  // rule name and a field into a memo text handler. memo() calls it only on the filled form, so a
  // blank writer may pass an empty function.
  SectionWriter(bool blank, Pipeline *row, std::function<TextHandler(const QString &, const QString &)> memoRule)
      : blank_(blank), row_(row), memoRule_(std::move(memoRule)) {}

  bool blank() const { return blank_; }

  // A caption and its value (a line on the blank form).
  void value(Band &b, const QString &caption, const QString &field, double x, double y, double width,
             const QString &format = {}) {
    // The blank form prints the caption over an empty line and never touches the row.
    if (blank_) {
      CaptionLine(b, caption, x, y, width);
      return;
    }
    // captionAt gives the x where the caption ends, and the field fills the rest of the width,
    // never less than 5. Example: x = 0, width = 110, caption ending at 30 gives a field 80 wide.
    // The names lbl<field> and dbt<field> let callers find these items later.
    const double start = captionAt(b, caption, x, y, 5, QStringLiteral("lbl") + field);
    DbText &t = b.dbText(field, row_).named(QStringLiteral("dbt") + field).at(start, y, std::max(5.0, x + width - start), 5);
    if (!format.isEmpty()) t.format(format);
  }
  // A date and a time after one caption.
  void dateTime(Band &b, const QString &caption, const QString &dateField, const QString &timeField, double x,
                double y, double width) {
    if (blank_) {
      CaptionLine(b, caption, x, y, width);
      return;
    }
    // The date is 24 wide from the caption's end. The time, only when timeField is given, sits 25
    // further on and is 22 wide.
    const double start = captionAt(b, caption, x, y, 5);
    b.dbText(dateField, row_).named(QStringLiteral("dbt") + dateField).format(QStringLiteral("ddddd")).at(start, y, 24, 5);
    if (!timeField.isEmpty())
      b.dbText(timeField, row_).named(QStringLiteral("dbt") + timeField).format(QStringLiteral("t")).at(start + 25, y, 22, 5);
  }
  // A check box ticked when the field is True (never on the blank form).
  void box(Band &b, const QString &caption, const QString &field, double x, double y, double width = 30) {
    // On the blank form the box is bound to no field and always unchecked, so it prints empty.
    CheckBox &c = blank_ ? b.checkBox({}).checked(false) : b.checkBox(field, row_);
    c.caption(caption).named(QStringLiteral("cb") + field).at(x, y, width, 5);
  }
  // A caption over a memo that grows with its text (three answer lines on
  // the blank form); returns the bottom.
  double memo(Band &b, const QString &caption, const QString &field, double y, const QString &ruleName = {}) {
    // The label takes the full width at y. The blank form adds three lines at y + 6, y + 13 and y
    // + 20 and reports y + 28 as its bottom. The filled form reports y + 12, and the memo
    // stretches below that with its text.
    b.label(caption).bold().named(QStringLiteral("lbl") + field).at(0, y, kWidth, 5);
    if (blank_) {
      for (int i = 0; i < 3; ++i) AnswerLine(b, 0, y + 6 + i * 7, kWidth);
      return y + 28;
    }
    // Without an explicit rule name the handler is registered as dbm<field>GetMemo.
    b.dbMemo(field, row_)
        .named(QStringLiteral("dbm") + field)
        .at(3, y + 6, kWidth - 3, 5)
        .onGetText(memoRule_(ruleName.isEmpty() ? QStringLiteral("dbm") + field + QStringLiteral("GetMemo") : ruleName,
                             field));
    return y + 12;
  }
  // A signature block: the stored picture (none on the blank form) over a
  // line over its caption.
  void signature(Band &b, TSignatureDataSet *set, const QString &caption, const QString &name, double x, double y,
                 double width) {
    // The image is 13 high and keeps its aspect. The line sits at y + 14 and the caption from y +
    // 14.5, so a block ends at y + 18.5. The blank form skips the image, so its signature set may
    // be null.
    if (!blank_)
      b.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(name + QStringLiteral("Image")).at(x, y, width, 13).fit(ImageFit::KeepAspect);
    b.hLine(x, y + 14, width).named(name + QStringLiteral("Line"));
    b.label(caption).size(8).named(name + QStringLiteral("Caption")).at(x, y + 14.5, width, 4);
  }

 private:
  bool blank_;
  Pipeline *row_;
  std::function<TextHandler(const QString &, const QString &)> memoRule_;
};

struct ChecklistQuestion {
  int number;
  QString text;
  // fields and captions pair up by index. A question with two fields uses only the first two
  // captions, Yes and No.
  QStringList fields;  // Yes, No (and N/A), or as `captions` name them
  QStringList captions = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("N/A")};
};

}  // namespace

void TfrmJailForms::disciplineTitle(Report &r, const QString &title) {
  // The title band is 33 high: the logo heading, whose agency-name text is filled by a rule, then
  // the title centred across kWidth.
  Band &t = r.title();
  t.setHeight(33);
  LogoHeading(t, rule(QStringLiteral("ppLabelAgencyNameGetText"), [](const TextEvent &, QString &text) {
                text = AgencyNameTrimmed();
              }));
  centredText(t, title, kWidth, 24, 7, 14).named(QStringLiteral("lblTitle"));
}

namespace {

// The identification fields, the charge and the statement of facts (the
// report's detail band), then the sections.
void BuildDisciplineBody(Report &r, SectionWriter &w, Pipeline *row, const std::vector<TSignatureDataSet *> &sigs) {
  Band &d = r.detail();
  const bool blank = w.blank();
  // On the blank form the statement memo starts at 29 and reports 29 + 28 = 57, which fits within
  // 60.
  d.setHeight(blank ? 60 : 36);
  // The identification fields are filled on both forms.
  SectionWriter filled(false, row, {});
  filled.value(d, QStringLiteral("INMATE NAME:"), QStringLiteral("INMATE_NAME"), 0, 1, 110);
  filled.dateTime(d, QStringLiteral("DATE / TIME OF INCIDENT:"), QStringLiteral("INCIDENT_DATE"),
                  QStringLiteral("INCIDENT_TIME"), 112, 1, 91);
  filled.value(d, QStringLiteral("EVENT #"), QStringLiteral("EVENTNO"), 0, 8, 55);
  filled.value(d, QStringLiteral("BOOKING #"), QStringLiteral("BOOKNO"), 60, 8, 68);
  filled.value(d, QStringLiteral("MNI #"), QStringLiteral("MNINO"), 133, 8, 70);
  filled.value(d, QStringLiteral("HOUSING ASSIGNMENT:"), QStringLiteral("CELLNO"), 0, 15, 100);
  filled.value(d, QStringLiteral("REPORT #"), QStringLiteral("DISPLNNO"), 105, 15, 98);
  // The filled form hides the report number caption and value. The blank form keeps both.
  if (!blank)
    for (const char *n : {"dbtDISPLNNO", "lblDISPLNNO"})
      if (Item *i = d.findItem(QLatin1String(n))) i->setVisible(false);
  w.value(d, QStringLiteral("Charge Code:"), QStringLiteral("RULE_NUM"), 0, 22, 60);
  w.value(d, QStringLiteral("Charge Description:"), QStringLiteral("RULE_CHARGE"), 62, 22, 141);
  // This memo registers its handler under the explicit name ppDBMemo1GetMemo instead of the
  // default dbmSTMT_OF_FACTS GetMemo.
  w.memo(d, QStringLiteral("Statement of Facts:"), QStringLiteral("STMT_OF_FACTS"), 29, QStringLiteral("ppDBMemo1GetMemo"));

  // Twelve groups over the one report row; footers print innermost first,
  // so the groups are added from the last section on paper to the first.
  std::vector<Band *> footers;
  // All twelve groups break on BOOKNO over the same row, so the key never changes and each footer
  // prints once after the detail. Keep-together keeps each footer on one page. section maps paper
  // order to the footer list: section(0) is footers[11], the last group added, and section(11) is
  // footers[0].
  for (int i = 0; i < 12; ++i) footers.push_back(&r.addGroup(QStringLiteral("BOOKNO"), row).setKeepTogether().footer());
  auto section = [&footers](int paperOrder) -> Band & { return *footers[size_t(11 - paperOrder)]; };

  // 1. Reporting and delivery.
  {
    Band &b = section(0);
    // The section is a fixed 60 high. Its last row, the investigation start at 52, ends at 57.
    b.setHeight(60);
    w.signature(b, sigs[1], QStringLiteral("Reporting Officer Signature"), QStringLiteral("sigReportingOfficer"), 0, 2, 75);
    w.value(b, QStringLiteral("Reported By:"), QStringLiteral("REPT_BY"), 82, 4, 121);
    w.value(b, QStringLiteral("Officer ID:"), QStringLiteral("REPT_BY_PERNO"), 82, 11, 70);
    w.value(b, QStringLiteral("Delivered By:"), QStringLiteral("DELIV_BY_OFFNAME"), 0, 23, 110);
    w.dateTime(b, QStringLiteral("Date / Time Delivered:"), QStringLiteral("DELIV_DATE"), QStringLiteral("DELIV_TIME"), 112, 23, 91);
    w.signature(b, sigs[0], QStringLiteral("Inmate Signature"), QStringLiteral("sigInmate"), 0, 30, 75);
    w.dateTime(b, QStringLiteral("Date and Time Signed:"), QStringLiteral("INMATE_SIGN_DATE"), QStringLiteral("INMATE_SIGN_TIME"),
               82, 38, 121);
    w.dateTime(b, QStringLiteral("Investigation Began:"), QStringLiteral("INVESTIGATE_DATE_BEGAN"),
               QStringLiteral("INVESTIGATE_TIME_BEGAN"), 0, 52, 110);
  }
  // 2 and 3. The inmate's statement and the other facts.
  {
    Band &b = section(1);
    // The band is only as high as the memo reports: 2 + 12 = 14 filled, 2 + 28 = 30 blank.
    b.setHeight(w.memo(b, QStringLiteral("Inmate Statement and Attitude:"), QStringLiteral("INMATE_STATEMENT"), 2));
  }
  {
    Band &b = section(2);
    b.setHeight(w.memo(b, QStringLiteral("Other Facts about the Incident:"), QStringLiteral("OTHER_FACTS"), 2));
  }
  // 4. The investigation and the checklist.
  {
    Band &b = section(3);
    w.value(b, QStringLiteral("Investigated By:"), QStringLiteral("INVESTIGATED_BY"), 0, 2, 110);
    w.dateTime(b, QStringLiteral("Completed:"), QStringLiteral("INVESTIGATE_DATE_COMP"), QStringLiteral("INVESTIGATE_TIME_COMP"),
               112, 2, 91);
    b.label(QStringLiteral("DISCIPLINARY REPORT CHECKLIST:")).bold().at(0, 11, 100, 5);
    const ChecklistQuestion questions[] = {
        {1, QStringLiteral("Is any member of the disciplinary committee a witness to, or was involved in the disciplinary action?"),
         {QStringLiteral("MEMBER_COMM_INVOLVED"), QStringLiteral("MEMBER_COMM_INVOLVED_NO")}},
        {2, QStringLiteral("Has 24 hours expired since the inmate received, and signed for, their copy of the disciplinary report?"),
         {QStringLiteral("24HRS_EXPIRED"), QStringLiteral("24HRS_EXPIRED_NO")}},
        {3, QString(), {QStringLiteral("HEARING_WITHIN5"), QStringLiteral("HEARING_WITHIN5_NO")}},
        {4, QStringLiteral("Has the inmate signed for their copy of the disciplinary report?"),
         {QStringLiteral("SIGNED_COPY"), QStringLiteral("SIGNED_COPY_NO")}},
        {5, QStringLiteral("If refused, was their refusal witnessed by a staff member?"),
         {QStringLiteral("REFUSAL_WITNESSED"), QStringLiteral("REFUSAL_WITNESSED_NO")}},
        {6, QString(), {QStringLiteral("INVESTIGATE_WITHIN24HRS"), QStringLiteral("INVESTIGATE_WITHIN24HRS_NO")}},
        {7, QStringLiteral("Is there only one charge per disciplinary report?"),
         {QStringLiteral("ONECHARGE_PERRPT"), QStringLiteral("ONECHARGE_PERRPT_NO")}},
        {8, QStringLiteral("If the inmate is not present, was their presence waived in writing, or did the inmate refuse to "
                           "attend, or was their behavior such that they were restricted?"),
         {QStringLiteral("INMATE_PRESENT"), QStringLiteral("INMATE_PRESENT_NO"), QStringLiteral("INMATE_PRESENT_NA")}},
        {9, QStringLiteral("Has the charge and statement of facts been read to the inmate?"),
         {QStringLiteral("CHARGE_READ_INMATE"), QStringLiteral("CHARGE_READ_INMATE_NO")}},
        {10, QStringLiteral("Does the inmate need, or request staff assistance to understand the process?"),
         {QStringLiteral("INMATE_ASSISTANCE"), QStringLiteral("INMATE_ASSISTANCE_NO")}},
        {11, QStringLiteral("Are witnesses being requested?"),
         {QStringLiteral("WITNESS_REQUESTED"), QStringLiteral("WITNESS_REQUESTED_NO")}},
        {12, QStringLiteral("Is any information being restricted?"),
         {QStringLiteral("INFO_RESTRICTED"), QStringLiteral("INFO_RESTRICTED_NO")}},
        {13, QStringLiteral("Is the hearing being postponed?"),
         {QStringLiteral("HEARING_POSTPONED"), QStringLiteral("HEARING_POSTPONED_NO")}},
        {14, QStringLiteral("Has the inmate been informed of the decision to postpone?"),
         {QStringLiteral("HEARING_POSTPONED_INMATE_NA"), QStringLiteral("HEARING_POSTPONED_INMATE"),
          QStringLiteral("HEARING_POSTPONED_INMATE_NO")},
         {QStringLiteral("N/A"), QStringLiteral("Yes"), QStringLiteral("No")}},
        {15, QStringLiteral("Has the inmate signed for a completed copy of the disciplinary report?"),
         {QStringLiteral("INMATE_SIGNED_COMPCOPY"), QStringLiteral("INMATE_SIGNED_COMPCOPY_NO")}},
    };
    // y starts under the checklist heading, and each question takes 9. Question 10 adds 10 for its
    // note and its Assisted By line, question 12 adds 7 for its reasons, and question 13 adds 13
    // for its two rows of reason boxes. Fifteen questions give 18 + 135 + 30 = 183, so the band is
    // 185 high.
    double y = 18;
    for (const ChecklistQuestion &q : questions) {
      Label &l = b.label(TfrmJailForms::ChecklistCaption(q.number, q.text)).size(9).wrap().at(0, y, 150, 8);
      // Only questions 3 and 6, whose text is empty here, get the names lblQuestion3 and
      // lblQuestion6.
      if (q.number == 3 || q.number == 6) l.named(QStringLiteral("lblQuestion%1").arg(q.number));
      // Answer boxes are 16 wide and 17 apart from x = 153, that is 153, 170 and 187.
      for (int i = 0; i < q.fields.size(); ++i) w.box(b, q.captions[i], q.fields[i], 153 + i * 17, y, 16);
      y += 9;
      if (q.number == 10) {
        b.label(QStringLiteral("(Assistance is to be provided in the event of a language barrier or if the inmate is illiterate.)"))
            .size(8)
            .italic()
            .at(8, y - 1, 145, 4);
        w.value(b, QStringLiteral("Assisted By:"), QStringLiteral("INMATE_ASSISTANCE_WHO"), 8, y + 3, 120);
        y += 10;
      } else if (q.number == 12) {
        w.value(b, QStringLiteral("Reasons:"), QStringLiteral("INFO_RESTRICTED_REASONS"), 8, y, 195);
        y += 7;
      } else if (q.number == 13) {
        b.label(QStringLiteral("If yes, why?")).size(9).at(8, y, 25, 5);
        w.box(b, QStringLiteral("The incident was set aside for further review"), QStringLiteral("HEARING_FURTHER_REVIEW"), 34, y, 90);
        w.box(b, QStringLiteral("Investigation"), QStringLiteral("HEARING_INVESTIGATION"), 126, y, 35);
        w.box(b, QStringLiteral("Correction"), QStringLiteral("HEARING_CORRECTION"), 163, y, 35);
        w.box(b, QStringLiteral("Due to inmate's illness or unavailability of inmate (on loan, etc)"),
              QStringLiteral("HEARING_INMATE_UNAVAIL"), 34, y + 6, 140);
        y += 13;
      }
    }
    b.setHeight(y + 2);
  }
  // 5. The committee's hearing.
  {
    Band &b = section(4);
    b.label(QStringLiteral("COMMITTEE ACTION(S)")).bold().underline().at(0, 2, 80, 5);
    // The memo starts at 9, under the COMMITTEE ACTION(S) heading, and its bottom becomes the
    // band's height.
    b.setHeight(w.memo(b, QStringLiteral("Inmate comments to Committee regarding the Incident:"),
                       QStringLiteral("INMATE_CMTS_TOCOMM"), 9));
  }
  // 6. The plea and the findings.
  {
    Band &b = section(5);
    const QString guilty = blank ? QStringLiteral("GUILITY") : QStringLiteral("GUILTY");
    const QString notGuilty = blank ? QStringLiteral("NOT GUILITY") : QStringLiteral("NOT GUILTY");
    b.label(QStringLiteral("INMATE'S PLEA:")).bold().at(0, 2, 42, 5);
    w.box(b, guilty, QStringLiteral("INMATE_PLEA_GUILTY"), 45, 2, 35);
    w.box(b, notGuilty, QStringLiteral("INMATE_PLEA_NOTGUILTY"), 85, 2, 40);
    w.box(b, QStringLiteral("NO CONTEST"), QStringLiteral("INMATE_PLEA_NOCONTEST"), 130, 2, 40);
    b.label(QStringLiteral("COMMITTEE FINDINGS:")).bold().at(0, 9, 42, 5);
    w.box(b, guilty, QStringLiteral("COMMITTEE_FIND_GUILTY"), 45, 9, 35);
    w.box(b, notGuilty, QStringLiteral("COMMITTEE_FIND_NOTGUILTY"), 85, 9, 40);
    w.box(b, QStringLiteral("CHARGE DISMISSED"), QStringLiteral("COMMITTEE_FIND_CHARGEDISMISSED"), 130, 9, 50);
    // The findings memo starts under the two rows of boxes at 2 and 9.
    b.setHeight(w.memo(b, QStringLiteral("Findings:"), QStringLiteral("COMMITTEE_FINDINGS"), 16));
  }
  // 7. Two footers without output.
  section(6).setHeight(0);
  section(7).setHeight(0);
  // 8. Corrective actions.
  {
    Band &b = section(8);
    b.label(QStringLiteral("CORRECTIVE ACTION(S)")).bold().underline().at(0, 2, 80, 5);
    w.value(b, QStringLiteral("Privileges Suspended:"), QStringLiteral("ACTIONS_PRIVILEGESUSP"), 0, 9, 140);
    w.value(b, QStringLiteral("Days:"), QStringLiteral("ACTIONS_PRIVILEGESUSPDAYS"), 145, 9, 58);
    w.value(b, QStringLiteral("Disciplinary Confinement Days:"), QStringLiteral("ACTIONS_DISCIPLCONFINEDAYS"), 0, 16, 95);
    w.value(b, QStringLiteral("Credit For Time Served Days:"), QStringLiteral("ACTIONS_DISCIPLCONFINECREDITDAYS"), 100, 16, 103);
    w.value(b, QStringLiteral("Sentenced Inmate Gain Time Days:"), QStringLiteral("DOJSENTINM_GAINTIMEDAYS"), 0, 23, 95);
    w.value(b, QStringLiteral("Gain Time Forfeited:"), QStringLiteral("DOJSENTINM_GAINTIME_FORTEITED"), 100, 23, 103);
    // The memo starts at 30, under the three rows of values at 9, 16 and 23.
    b.setHeight(w.memo(b, QStringLiteral("Additional Comments:"), QStringLiteral("ADDITIONAL_CMTS"), 30));
  }
  // 9. Director's approval, the 24-hour waiver, service of the completed copy.
  {
    Band &b = section(9);
    b.label(QStringLiteral("DIRECTOR'S REVIEW OF GAIN TIME FORFEITURE:")).bold().at(0, 2, 100, 5);
    w.box(b, QStringLiteral("APPROVED"), QStringLiteral("DIRECTOR_GAINTIMEFORT_APPROVED"), 105, 2, 35);
    w.box(b, QStringLiteral("NOT APPROVED"), QStringLiteral("DIRECTOR_GAINTIMEFORT_NOTAPPROVED"), 145, 2, 45);
    // The comments value takes the full width kWidth.
    w.value(b, QStringLiteral("Comments:"), QStringLiteral("DIRECTOR_GAINTIMEFORT_CMTS"), 0, 9, kWidth);
    b.label(QStringLiteral("I understand that I have 24 hours to prepare for my hearing. I wish to waive the 24 hours "
                           "and have my hearing now."))
        .size(9)
        .wrap()
        .at(0, 17, 150, 9);
    w.box(b, QStringLiteral("Yes"), QStringLiteral("INMATE_WAIVE_24HRS"), 153, 17, 16);
    w.box(b, QStringLiteral("No"), QStringLiteral("INMATE_WAIVE_24HRS_NO"), 170, 17, 16);
    w.signature(b, sigs[2], QStringLiteral("Inmate Signature (completed copy received)"), QStringLiteral("sigInmateGiven"), 0,
                28, 90);
    w.value(b, QStringLiteral("Date Served:"), QStringLiteral("SERV_DATE"), 100, 36, 103, QStringLiteral("ddddd"));
    b.label(QStringLiteral("INMATE ABSENT FROM HEARING:")).bold().at(0, 50, 62, 5);
    w.box(b, QStringLiteral("REFUSED"), QStringLiteral("REFUSED"), 65, 50, 30);
    w.box(b, QStringLiteral("WAIVED"), QStringLiteral("WAIVED"), 100, 50, 30);
    w.box(b, QStringLiteral("UNRULY"), QStringLiteral("UNRULY"), 135, 50, 30);
    // Fixed at 58, just below the absence boxes at 50.
    b.setHeight(58);
  }
  // 10. The committee's and the shift commander's review.
  {
    Band &b = section(10);
    b.label(QStringLiteral("COMMITTEE DR PROCESS REVIEW:")).bold().at(0, 2, 100, 5);
    struct Member {
      TSignatureDataSet *sig;
      const char *caption, *name, *date, *nameField;
    };
    const Member members[] = {
        {sigs[3], "Chairperson", "sigChairperson", "CHAIRPERSON_DATE", "CHAIRPERSON_NAME"},
        {sigs[4], "Committee Member", "sigCommittee1", "COMMITTEEMEMBER_DATE", "COMMITTEEMEMBER_NAME"},
        {sigs[5], "Committee Member", "sigCommittee2", "COMMITTEEMEMBER2_DATE", "COMMITTEEMEMBER2_NAME"},
    };
    for (int i = 0; i < 3; ++i) {
      // Three columns 69 apart, each 65 wide, at x = 0, 69 and 138. sigs[3] to sigs[5] supply
      // their signatures.
      const double x = i * 69;
      const Member &m = members[i];
      w.signature(b, m.sig, QLatin1String(m.caption) + QStringLiteral(" Signature"), QLatin1String(m.name), x, 9, 65);
      w.value(b, QStringLiteral("Name:"), QLatin1String(m.nameField), x, 29, 65);
      w.value(b, QStringLiteral("Date:"), QLatin1String(m.date), x, 36, 65, QStringLiteral("ddddd"));
    }
    b.label(QStringLiteral("SHIFT COMMANDER DR PROCESS REVIEW:")).bold().at(0, 45, 80, 5);
    w.box(b, QStringLiteral("APPROVED"), QStringLiteral("SHIFTCOMMREVIEW_APPROVED"), 85, 45, 35);
    w.box(b, QStringLiteral("DISAPPROVED"), QStringLiteral("SHIFTCOMMREVIEW_DISAPPROVED"), 122, 45, 38);
    w.box(b, QStringLiteral("MODIFIED"), QStringLiteral("SHIFTCOMMREVIEW_MODIFIED"), 162, 45, 35);
    // The memo starts at 52, under the approval boxes at 45.
    b.setHeight(w.memo(b, QStringLiteral("Comments:"), QStringLiteral("SHIFTCOMMREVIEW_CMTS"), 52));
  }
  // 11. The shift commander's signature.
  {
    Band &b = section(11);
    w.signature(b, sigs[6], QStringLiteral("Shift Commander Signature"), QStringLiteral("sigCommander"), 0, 2, 90);
    w.value(b, QStringLiteral("Name:"), QStringLiteral("SHIFTCOMMREVIEW_NAME"), 100, 4, 103);
    w.value(b, QStringLiteral("Date:"), QStringLiteral("SHIFTCOMMREVIEW_DATE"), 100, 11, 103, QStringLiteral("ddddd"));
    // Fixed at 24, below the date value at 11.
    b.setHeight(24);
  }
}

}  // namespace

void TfrmJailForms::buildDisciplineWithData() {
  Report &r = rptDispReptWithData;
  SetUpForm(r, QStringLiteral("Inmate Disciplinary Report"));
  r.setTwoPass(true);
  r.setPipeline(&ppDISPLN);
  disciplineTitle(r, QStringLiteral("Inmate Disciplinary Report"));

  // From the second page on: whose report the page belongs to.
  Band &h = r.pageHeader();
  // From the second page on, the header shows the inmate name up to x = 140 and the page-set
  // description in the last 40 units, right-aligned. MNI and booking numbers sit on the second
  // row, with a rule at 13.
  h.setHeight(15).setPrintOnFirstPage(false);
  const double n = captionAt(h, QStringLiteral("Inmate Name"), 0, 1, 5, QStringLiteral("lblHeaderInmateName"));
  h.dbText(QStringLiteral("INMATE_NAME"), &ppDISPLN).named(QStringLiteral("dbtHeaderInmateName")).at(n, 1, 140 - n, 5);
  h.systemVar(SystemVar::PageSetDesc).named(QStringLiteral("sysHeaderPage")).at(kWidth - 40, 1, 40, 5).align(Qt::AlignRight);
  const double m = captionAt(h, QStringLiteral("MNI No."), 0, 7);
  h.dbText(QStringLiteral("MNINO"), &ppDISPLN).named(QStringLiteral("dbtHeaderMNINO")).at(m, 7, 70 - m, 5);
  const double b = captionAt(h, QStringLiteral("Booking No."), 75, 7);
  h.dbText(QStringLiteral("BOOKNO"), &ppDISPLN).named(QStringLiteral("dbtHeaderBookNo")).at(b, 7, 60, 5);
  h.hLine(0, 13, kWidth);

  // The handler reads the column from dtmKarrow->qryKRDispln, not from the pipeline, and prints
  // nothing when that module is missing.
  SectionWriter w(false, &ppDISPLN, [this](const QString &ruleName, const QString &field) {
    // The memo prints its column as the report row holds it; a NULL column
    // prints nothing and does not stretch.
    return rule(ruleName, [field](const TextEvent &, QString &text) {
      text.clear();
      if (!dtmKarrow) return;
      hv::db::Field &f = dtmKarrow->qryKRDispln.fieldByName(field);
      if (!f.isNull()) text = f.asString();
    });
  });
  // The order fixes the sigs indices that BuildDisciplineBody uses. 0 is the inmate, 1 the
  // reporting officer, 2 the inmate receiving the completed copy, 3 the chairperson, 4 and 5 the
  // committee members, and 6 the shift commander.
  BuildDisciplineBody(r, w, &ppDISPLN,
                      {&dsInmateSig, &dsReportingOfficerSig, &dsInmateGivenSig, &dsChairpersonSig, &dsCommittee1Sig,
                       &dsCommittee2Sig, &dsCommanderSig});
}

void TfrmJailForms::buildDisciplineBlank() {
  Report &r = rptDispRptBlank;
  SetUpForm(r, QStringLiteral("Inmate Disciplinary Report Form"));
  r.setTwoPass(true);
  r.setPipeline(&ppDISPLN);
  disciplineTitle(r, QStringLiteral("Inmate Disciplinary Report Form"));
  // Only the blank form gets the printed-on footer, with the user name from dtmKarrow, or empty
  // without it.
  printedOnFooter(r, rule(QStringLiteral("varUserNameGetText"), [](const TextEvent &, QString &text) {
                    text = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
                  }));
  SectionWriter w(true, &ppDISPLN, {});
  // Seven null signature sets keep the indices valid. The blank writer never reads a set, and its
  // empty memo rule is never called.
  BuildDisciplineBody(r, w, &ppDISPLN, std::vector<TSignatureDataSet *>(7, nullptr));
}
