#include "assessments/custody/dmCustodyAssessReport.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "assessments/custody/custodyscoring.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/sharedbands.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;
using hv::inmatedetails::AgencyLogo;
using hv::inmatedetails::GuardedHandler;

TdtmCustodyAssessReport *dtmCustodyAssessReport = nullptr;

namespace {
const QString kHandler = QStringLiteral("TdtmCustodyAssessReport.");
const QString kReportKey = QStringLiteral("39");

TextHandler guarded(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  return [name = kHandler + QLatin1String(handler), body](const TextEvent &e, QString &t) {
    GuardedHandler(name, [&] { body(e, t); });
  };
}

// The booking columns the form prints, from the current bookings or from
// history.
QString BookingSql() {
  const QString columns = QStringLiteral("[BOOKNO], [ECSOID], [LNAME], [FNAME], [MNAME], [BOOKDATE], [BOOKTIME]");
  return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM KARROW (READUNCOMMITTED) Where [BOOKNO]= :BOOKNO ") +
         QStringLiteral("UNION ALL SELECT ") + columns +
         QStringLiteral(" FROM KRHISTO (READUNCOMMITTED) Where [BOOKNO]= :BOOKNO");
}
}  // namespace

TdtmCustodyAssessReport::TdtmCustodyAssessReport(QObject *owner)
    : QObject(owner),
      NvConfigInfo(this),
      dbJAIL(this),
      ppKarrow(QStringLiteral("ppKarrow")),
      ppCustodyAssess(QStringLiteral("ppCustodyAssess")),
      dsInmateSig(QStringLiteral("dsInmateSig"), 1, -1, this),
      dsSupervisorSig(QStringLiteral("dsSupervisorSig"), 3, -1, this),
      dsCaseWorkerSignature(QStringLiteral("dsCaseWorkerSignature"), 5, -1, this),
      rptCustodyAssess(QStringLiteral("rptCustodyAssess")) {
  setObjectName(QStringLiteral("dtmCustodyAssessReport"));
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  qryKarrow.setObjectName(QStringLiteral("qryKarrow"));
  qryKarrow.setConnection(&dbJAIL);
  qryKarrow.setSqlText(BookingSql());
  qryKarrow.setReadOnly(true);
  qryHousingUnit.setObjectName(QStringLiteral("qryHousingUnit"));
  qryHousingUnit.setConnection(&dbJAIL);
  qryHousingUnit.setSqlText(QStringLiteral(
      "SELECT d.FACILITYID, d.dormcode, c.tower, c.POD, c.FLOOR,c.cellno, b.beddesc, c.cellkey, b.BEDNO  FROM CFGcell c "
      "LEFT OUTER JOIN cfgdorms d on d.dormcode = c.dormcode LEFT OUTER JOIN cfgbed b ON b.cellkey = c.cellkey WHERE "
      "D.FACILITYID = :FACILITYID ORDER BY d.FACILITYID, d.DORMCODE, c.Pod, c.Floor, c.cellno, b.bedno "));
  qryHousingUnit.setReadOnly(true);
  ppKarrow.setDataSet(&qryKarrow);
  ppKarrow.setRange(Range::CurrentRecord);
  ppCustodyAssess.setRange(Range::CurrentRecord);
  if (dtmKarrow) ppCustodyAssess.setDataSet(&dtmKarrow->qryKRCUSTODYASSESS);
  // The signature sets join the store for the life of the module.
  Signatures().AddSignatureDataSets({&dsInmateSig, &dsSupervisorSig, &dsCaseWorkerSignature});
  for (TSignatureDataSet *s : {&dsInmateSig, &dsSupervisorSig, &dsCaseWorkerSignature}) s->Open();
  build();
}

TdtmCustodyAssessReport::~TdtmCustodyAssessReport() {
  if (dtmCustodyAssessReport == this) dtmCustodyAssessReport = nullptr;
}

TdtmCustodyAssessReport &CustodyAssessReport() {
  if (!dtmCustodyAssessReport) dtmCustodyAssessReport = new TdtmCustodyAssessReport(qApp);
  return *dtmCustodyAssessReport;
}

void FreeCustodyAssessReport() { delete dtmCustodyAssessReport; }

QString TdtmCustodyAssessReport::HighScoreNoteText() const {
  const int high = dtmSharedINI ? dtmSharedINI->GetIntegerValue(QStringLiteral("CustodyAssesment"),
                                                                QStringLiteral("HighCustodyScore"), 0)
                                : 0;
  return QStringLiteral("(If score is XX or higher. inmate should be assigned to Maximun Custody.)")
      .replace(QStringLiteral("XX"), QString::number(high));
}

QString TdtmCustodyAssessReport::AgencyNameText() {
  if (FAgencyName.isEmpty()) FAgencyName = hv::inmatedetails::AgencyName();
  return FAgencyName;
}

void TdtmCustodyAssessReport::Prepare(hv::db::DataSet &classification) {
  ppCustodyAssess.setDataSet(&classification);
  if (dtmKarrow) xsKRUserName = dtmKarrow->xsKRUserName;
  SetParamsAndOpen(&qryKarrow, QStringLiteral("BOOKNO"),
                   classification.fieldByName(QStringLiteral("BOOKNO")).asString());
  const QString type = classification.fieldByName(QStringLiteral("CLASSIFICATIONTYPE")).asString();
  const QString when = classification.fieldByName(QStringLiteral("CUSTASSESSDATETIME")).asString();
  const QString trimmed = QString(type).remove(QRegularExpression(QStringLiteral("\\s+$")));
  if (trimmed == QLatin1String("I") || trimmed == QLatin1String("IM")) {
    xsLetterF = QStringLiteral("G.  Drug/Alcohol History (in the past 5 years)");
    xsLetterG = QStringLiteral("H.  Age");
    xsLetterH = QStringLiteral("I.  Education");
    xsLetterI = QStringLiteral("J.  Employment");
    xsTitleFirst = QStringLiteral("Date:  ") + when;
    xsRptDesc = trimmed == QLatin1String("I") ? QStringLiteral("INITIAL CUSTODY CLASSIFICATION")
                                              : QStringLiteral("MODIFIED INITIAL CUSTODY CLASSIFICATION");
    xsTitleMiddle = QStringLiteral("Admission Date:   ") +
                    (qryKarrow.isEmpty() ? QString() : qryKarrow.fieldByName(QStringLiteral("BOOKDATE")).asString());
    xsTitleLast = QStringLiteral(" ");
  } else {
    xsLetterF = QStringLiteral("G.  Number of Disciplinary Reports (in the Past 12 months)");
    xsLetterG =
        QStringLiteral("H.  Most Severe Disciplinary Report (in the past 12 months - if no disciplinary reports, enter 0)");
    xsLetterH = QStringLiteral("I.  Age");
    xsLetterI = QStringLiteral("J.  Program Participation/Work Performance");
    xsTitleFirst = QStringLiteral("Date: ") + when;
    xsTitleMiddle = QStringLiteral("Current Classification: ") +
                    classification.fieldByName(QStringLiteral("CURRENTCLASSIFICATION")).asString();
    xsTitleLast = QStringLiteral("Date of Last Classification: ") +
                  classification.fieldByName(QStringLiteral("LASTCLASSIFICATIONDATETIME")).asString();
    xsRptDesc = QStringLiteral("RECLASSIFICATION");
  }
}

void TdtmCustodyAssessReport::build() {
  Report &r = rptCustodyAssess;
  r.setDocumentTitle(QStringLiteral("Custody Assessment"));
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 12.7);
  r.setTwoPass(true);
  r.setPipeline(&ppCustodyAssess);
  Pipeline *cu = &ppCustodyAssess;

  // Title: logos, agency, description and the three title lines.
  Band &t = r.title();
  t.setHeight(46);
  const QImage logo = AgencyLogo();
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 25, 25);
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(178.3, 0, 25, 25);
  t.label(QString()).named(QStringLiteral("lblAgencyName")).at(27, 1, 149.3, 6).size(13).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("lblAgencyNameGetText", [this](const TextEvent &, QString &s) { s = AgencyNameText(); }));
  t.label(QString()).named(QStringLiteral("lblRptDesc")).at(27, 8, 149.3, 6).size(12).bold().align(Qt::AlignHCenter)
      .onGetText(guarded("lblRptDescGetText", [this](const TextEvent &, QString &s) { s = xsRptDesc; }));
  t.label(QStringLiteral("Department of the Jail")).at(27, 15, 149.3, 5).align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("lblTitleFirst")).at(27, 22, 149.3, 5).align(Qt::AlignHCenter)
      .onGetText(guarded("lblTitleFirstGetText", [this](const TextEvent &, QString &s) { s = xsTitleFirst; }));
  t.label(QString()).named(QStringLiteral("lblTitleMiddle")).at(27, 28, 149.3, 5).align(Qt::AlignHCenter)
      .onGetText(guarded("lblTitleMiddleGetText", [this](const TextEvent &, QString &s) { s = xsTitleMiddle; }));
  t.label(QString()).named(QStringLiteral("lblTitleLast")).at(27, 34, 149.3, 5).align(Qt::AlignHCenter)
      .onGetText(guarded("lblTitleLastGetText", [this](const TextEvent &, QString &s) { s = xsTitleLast; }));
  t.hLine(0, 42, 203.3);

  Group &g = r.addGroup(QStringLiteral("CUSTASSESSDATETIME")).setKeepTogether();
  g.header().setHeight(0);

  // Sections I to III up to the officer print in the detail, each part in
  // a band of its own that moves whole to the next page when it does not
  // fit (the override factors never part); the supervisor's approval, the
  // comments and the signatures in the group footer, which moves likewise.
  Band *d = nullptr;
  double y = 0;
  auto part = [&] {
    if (d) d->setHeight(y);
    d = &sectionBand(r.detail());
    y = 0;
  };
  auto heading = [&](const char *number, const char *title) {
    d->label(QLatin1String(number)).at(0, y, 10, 6).size(11).bold();
    d->label(QLatin1String(title)).at(10, y, 150, 6).size(11).bold();
    y += 8;
  };
  auto caption = [&](const QString &text, double x, double w) -> Label & { return d->label(text).at(x, y, w, 5).bold(); };
  auto field = [&](const char *name, double x, double w) -> DbText & { return d->dbText(QLatin1String(name), cu).at(x, y, w, 5); };

  // I. Identification.
  part();
  heading("I.", "IDENTIFICATION");
  caption(QStringLiteral("Name:"), 0, 14);
  d->label(QString()).named(QStringLiteral("lblInmateName")).at(15, y, 100, 5)
      .onGetText(guarded("lblInmateNameGetText", [this](const TextEvent &, QString &s) {
        if (!ppKarrow.active() || ppKarrow.recordCount() == 0) return;
        s = ppKarrow.value(QStringLiteral("LNAME")).toString().trimmed() + QStringLiteral(", ") +
            ppKarrow.value(QStringLiteral("FNAME")).toString().trimmed() + u' ' +
            ppKarrow.value(QStringLiteral("MNAME")).toString().trimmed();
      }));
  caption(QStringLiteral("MNI #:"), 130, 14);
  field("MNINO", 145, 58);
  y += 7;
  caption(QStringLiteral("Most Serious Current Charges/Offenses: "), 0, 75);
  d->dbMemo(QStringLiteral("SERIOUSCURRENTCHARGES"), cu).at(76, y, 127, 5);
  y += 7;
  caption(QStringLiteral("Most Serious Detainer/Charges: "), 0, 75);
  d->dbMemo(QStringLiteral("SERIOUSDETAINERCHARGES"), cu).at(76, y, 127, 5);
  y += 7;
  caption(QStringLiteral("Legal Status:"), 0, 25);
  const struct {
    const char *caption, *field;
    double x;
  } status[] = {{"Pretrial", "PRETRIAL", 26},       {"Sentenced", "SENTENCED", 52},
                {"Parole Violator", "PAROLEVIOLATOR", 80}, {"Probation Violator", "PROBATIONVIOLATOR", 115},
                {"Feds", "FEDERAL", 155},          {"DOC", "DOC", 178}};
  for (const auto &s : status) d->checkBox(QLatin1String(s.field), cu).caption(QLatin1String(s.caption)).at(s.x, y, 34, 5);
  y += 7;
  caption(QStringLiteral("Other(List):"), 0, 25);
  d->dbMemo(QStringLiteral("OTHERLEGALSTATUS"), cu).at(26, y, 177, 5);
  y += 8;
  d->hLine(0, y, 203.3);
  y += 2;

  // II. Custody evaluation.
  part();
  heading("II.", "CUSTODY EVALUATION");
  d->label(QStringLiteral("SCORE")).at(183, y - 8, 20, 5).bold().align(Qt::AlignHCenter);
  auto scored = [&](const QString &text, const char *points) {
    d->label(text).at(5, y, 170, 5);
    d->dbText(QLatin1String(points), cu).at(183, y, 20, 5).align(Qt::AlignHCenter);
    y += 6;
  };
  scored(QStringLiteral("A.  Severity of Current Offense"), "POINTSQUESTION1");
  d->label(QStringLiteral("(Score the most severe current or detainer charge)")).at(10, y, 160, 5).italic();
  y += 6;
  scored(QStringLiteral("B.  Severity of Prior Criminal Convictions"), "POINTSQUESTION2");
  scored(QStringLiteral("C.  History of Escape or Attempts to Escape"), "POINTSQUESTION3");
  scored(QStringLiteral("D.  History of Institutional Violence  "), "POINTSQUESTION4");
  scored(QStringLiteral("E.  Inmate Sexual Assault Risk Assessment"), "POINTSQUESTION55");
  d->label(QStringLiteral("HIGH CUSTODY SCORE")).at(5, y, 45, 5).bold();
  d->label(QStringLiteral(" (Add items A - E.  Enter score at right)")).at(50, y, 100, 5);
  y += 6;
  d->label(QString()).named(QStringLiteral("lblHighScoreNote")).at(10, y, 170, 5).italic()
      .onGetText(guarded("lblHighScoreNoteGetText", [this](const TextEvent &, QString &s) { s = HighScoreNoteText(); }));
  y += 6;
  d->label(QStringLiteral("SUBTOTAL SCORE (ADD ITEMS A - E)")).at(5, y, 170, 5).bold();
  d->dbText(QStringLiteral("SUBTOTAL1"), cu).at(183, y, 20, 5).bold().align(Qt::AlignHCenter);
  y += 8;
  scored(QStringLiteral("F.  Prior Felony Convictions - Adult or Juvenile "), "POINTSQUESTION5");
  const struct {
    const char *name;
    QString TdtmCustodyAssessReport::*text;
    const char *points;
  } letters[] = {{"lblLetterF", &TdtmCustodyAssessReport::xsLetterF, "POINTSQUESTION6"},
                 {"lblLetterG", &TdtmCustodyAssessReport::xsLetterG, "POINTSQUESTION7"},
                 {"lblLetterH", &TdtmCustodyAssessReport::xsLetterH, "POINTSQUESTION8"},
                 {"lblLetterI", &TdtmCustodyAssessReport::xsLetterI, "POINTSQUESTION9"}};
  for (const auto &l : letters) {
    d->label(QString()).named(QLatin1String(l.name)).at(5, y, 170, 5)
        .onGetText(guarded("lblLetterGetText", [this, m = l.text](const TextEvent &, QString &s) { s = this->*m; }));
    d->dbText(QLatin1String(l.points), cu).at(183, y, 20, 5).align(Qt::AlignHCenter);
    y += 6;
  }
  d->label(QStringLiteral("SUBTOTAL SCORE (ADD ITEMS F - J)")).at(5, y, 170, 5).bold();
  d->dbText(QStringLiteral("SUBTOTAL2"), cu).at(183, y, 20, 5).bold().align(Qt::AlignHCenter);
  y += 6;
  d->label(QStringLiteral("TOTAL CUSTODY SCORE (ADD ITEMS A - J)")).at(5, y, 170, 5).bold();
  d->dbText(QStringLiteral("COMPTOTAL"), cu).at(183, y, 20, 5).bold().align(Qt::AlignHCenter);
  y += 8;
  d->hLine(0, y, 203.3);
  y += 2;

  // III. Custody scale and recommendations: the score and the override
  // factors, then the recommendation.
  part();
  heading("III.", "CUSTODY SCALE AND RECOMMENDATIONS");
  caption(QStringLiteral("Total Custody Score:"), 0, 42);
  field("COMPTOTAL", 43, 20);
  caption(QStringLiteral("Custody Level:"), 70, 30);
  field("CUSTODYRESULT", 101, 40).bold();
  y += 7;
  const struct {
    const char *caption, *field;
  } factors[] = {{"Prior Good Institutional Conduct", "PRIOR_GOOD_INSTITUTIONAL_CONDUCT"},
                 {"Isolated Prior Institutional Misconduct", "ISOLATED_PRIOR_INSTITUTIONAL_MISCONDUCT"},
                 {"Emotional Vulnerability", "EMOTIONAL_VULNERABILITY"},
                 {"Prior Record Less Severe Than Scored", "PRIOR_RECORD_LESS_SEVERE_THAN_SCORED"},
                 {"Offense Not As Serious As Scored", "OFFENSE_NOT_AS_SERIOUS_AS_SCORED"},
                 {"Escape Threat", "ESCAPE_THREAT"},
                 {"Current Mental Status", "CURRENT_MENTAL_STATUS"},
                 {"Serious Violence Threat", "SERIOUS_VIOLENCE_THREAT"},
                 {"Known Gang Affiliation", "KNOWN_GANG_AFF"},
                 {"Known Management Problem", "KNOWN_MANAGEMENT_PROB"},
                 {"Physical Vulnerability", "PHYSICAL_VULNERABILITY"},
                 {"Federal Inmate", "FEDERAL_INMATE"},
                 {"Felony Detainer or Warrant", "FELONY_DETAINER_OR_WARRANT"},
                 {"Offense More Severe Than Scored", "OFFENSE_MORE_SEVERE_THAN_SCORED"},
                 {"Prior Record More Severe Than Scored", "PRIOR_RECORD_MORE_SEVERE_THAN_SCORED"},
                 {"High Bail Amount", "HIGH_BAIL_AMOUNT"},
                 {"Sex Offender", "SEX_OFFENDER"},
                 {"Sentence to 20 Years or More", "SENTENCE_TO_20YEARS_OR_MORE"},
                 {"Sentenced to DOC", "SENTENCED_TO_DOC"},
                 {"Other", "OTHER"}};
  int column = 0;
  for (const auto &f : factors) {
    d->checkBox(QLatin1String(f.field), cu).caption(QLatin1String(f.caption)).at(column ? 102 : 2, y, 98, 5).size(8);
    if (++column == 2) {
      column = 0;
      y += 5;
    }
  }
  caption(QStringLiteral("If other, specify:"), 2, 35);
  field("OTHER_EXPLAIN", 38, 165);
  y += 7;
  part();
  d->checkBox(QStringLiteral("OVERRIDERECOMMENDED"), cu)
      .caption(QStringLiteral("Is Over-Ride of Scored Custody Level Recommended? "))
      .at(0, y, 110, 5).bold();
  y += 6;
  caption(QStringLiteral("Rationale:"), 0, 22);
  d->dbMemo(QStringLiteral("OVERRIDE_EXPLAIN"), cu).at(23, y, 180, 5);
  y += 7;
  caption(QStringLiteral("Recommended Custody Level:"), 0, 55);
  field("RECOMMENDEDLEVEL", 56, 35);
  caption(QStringLiteral("Recommended Population:"), 95, 50);
  field("RECOMMENDEDPOPULATIONCODE", 146, 20);
  field("RECOMMENDEDPOPULATIONDESC", 167, 36);
  y += 7;
  caption(QStringLiteral("Housing Unit:"), 0, 28);
  field("HOUSINGUNIT", 29, 174);
  y += 7;
  caption(QStringLiteral("Officer:"), 0, 18);
  field("ASSESSOFFICERNAME", 19, 80);
  caption(QStringLiteral("Per No.:"), 102, 17);
  field("ASSESSOFFICERNO", 120, 40);
  y += 8;
  d->setHeight(y);
  d = &g.footer();
  y = 0;
  // The heading's rule runs below its letters, not through them.
  Label &approval = d->label(QStringLiteral("SUPERVISOR APPROVAL OF OVER-RIDE")).named(QStringLiteral("lblApprovalHeading")).bold();
  const double approvalWidth = approval.textWidth(approval.caption()) + 0.3;
  approval.at(0, y, approvalWidth, 5);
  d->hLine(0, y + 4.6, approvalWidth, 0.25).named(QStringLiteral("lnApprovalHeading"));
  y += 7;
  caption(QStringLiteral("Status:"), 0, 16);
  d->dbText(QStringLiteral("SUPERVISORAPPROVAL"), cu).named(QStringLiteral("dbtApproval")).at(17, y, 40, 5)
      .onGetText(guarded("dbtApprovalGetText", [](const TextEvent &e, QString &s) {
        s = hv::custody::ApprovalStatusText(e.value.toString());
      }));
  caption(QStringLiteral("Final Custody Level:"), 60, 42);
  field("FINALCUSTODYLEVEL", 103, 40);
  y += 7;
  caption(QStringLiteral("Explanation:"), 0, 25);
  d->dbMemo(QStringLiteral("APPROVALEXPLAIN"), cu).at(26, y, 177, 5);
  y += 7;
  caption(QStringLiteral("Final Population:"), 0, 35);
  field("FINALRECOMMENDEDPOPULATIONCODE", 36, 20);
  field("FINALRECOMMENDEDPOPULATIONDESC", 57, 60);
  y += 7;
  caption(QStringLiteral("Supervisor:"), 0, 22);
  field("SUPERVISORNAME", 23, 80);
  caption(QStringLiteral("Per No.:"), 106, 17);
  field("SUPERVISORNO", 124, 40);
  y += 8;
  d->label(QStringLiteral("COMMENTS")).at(0, y, 40, 5).bold();
  y += 6;
  d->dbMemo(QStringLiteral("COMMENTS"), cu).at(0, y, 203.3, 5);
  y += 8;
  // Signatures: inmate, case worker, supervisor.
  const struct {
    TSignatureDataSet *set;
    const char *caption;
    double x;
  } signatures[] = {{&dsInmateSig, "Inmate", 0}, {&dsCaseWorkerSignature, "Case Worker", 70}, {&dsSupervisorSig, "Supervisor", 140}};
  for (const auto &s : signatures) {
    d->dbImage(QStringLiteral("SIGNATUREIMAGE"), s.set).at(s.x, y, 60, 12).fit(ImageFit::KeepAspect);
    d->hLine(s.x, y + 13, 60);
    d->label(QLatin1String(s.caption) + QStringLiteral(" Signature")).at(s.x, y + 14, 60, 5).size(8);
  }
  y += 20;
  d->setHeight(y);

  Band &f = r.pageFooter();
  f.setHeight(10);
  f.label(QStringLiteral("Printed On:")).at(0, 2, 22, 5).bold();
  f.systemVar(SystemVar::PrintDateTime).at(23, 2, 45, 5).format(QStringLiteral("ddddd t"));
  f.label(QStringLiteral("User Name:")).at(72, 2, 22, 5).bold();
  f.label(QString()).named(QStringLiteral("lblUserName")).at(95, 2, 50, 5)
      .onGetText(guarded("lblUserNameGetText", [this](const TextEvent &, QString &s) { s = xsKRUserName; }));
  f.systemVar(SystemVar::PageSetDesc).at(150, 2, 53.3, 5).align(Qt::AlignRight);
}

void PrintCustodyAssessment() {
  if (!dtmKarrow) return;
  TdtmKarrow &dm = *dtmKarrow;
  struct Free {
    ~Free() { FreeCustodyAssessReport(); }
  } freeAfter;
  TdtmCustodyAssessReport &rep = CustodyAssessReport();
  rep.Prepare(dm.qryKRCUSTODYASSESS);
  QCoreApplication::processEvents();
  const QString bookNo = dm.qryKRCUSTODYASSESS.fieldByName(QStringLiteral("BOOKNO")).asString();
  PrintWithSignatureStep(kReportKey, bookNo, &rep.rptCustodyAssess, [&rep] { rep.rptCustodyAssess.print(); });
}
