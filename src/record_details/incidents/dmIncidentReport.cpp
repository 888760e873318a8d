/*
 * Builds and prints the jail incident report for incidents marked in a grid.
 * PrintSelectedIncidents creates a short-lived module, resets it and feeds each marked incident
 * number to AddIncidentNumber, which numbers one query parameter per incident and grows four OR
 * conditions. LoadReportData opens four read-only queries with these (incidents, persons, charges,
 * narratives), links the three child pipelines to the incident pipeline by INCIDENTNO and sets the
 * title captions. The layout, built once in the constructor, groups by incident, prints charges,
 * persons and narratives as subreports and closes each incident with role signature blocks whose
 * captions SetLabels supplies before printing.
 */
#include "record_details/incidents/dmIncidentReport.h"

#include <memory>

#include "foundation/text/textroutines.h"
#include "platform/report/richtext.h"
#include "platform/report/sharedbands.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "reports/bookingreports/layoutrules.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;

// Set by the constructor; the destructor clears it only while it still points at the module being
// destroyed.
TdtmIncidentReport *dtmIncidentReport = nullptr;

namespace {

const double kWidth = 203.2;

// Each text handler is registered under a name prefixed with "TdtmIncidentReport.", e.g.
// "TdtmIncidentReport.varUserNameGetText".
TextHandler rule(const char *name, TextHandler body) {
  return hv::bookingreports::Rule(QStringLiteral("TdtmIncidentReport.") + QLatin1String(name), std::move(body));
}

// Takes its fields as last, first, middle but passes them to FormatPersonName as first, middle,
// last, with an empty fourth part.
QString personName(const Pipeline &p, const char *last, const char *first, const char *middle) {
  return FormatPersonName(p.value(QLatin1String(first)).toString(), p.value(QLatin1String(middle)).toString(),
                          p.value(QLatin1String(last)).toString(), QString());
}

// One role's signature block: its caption, the person's name and number,
// the line to sign on.
struct TRoleBlock {
  const char *name;        // item names start with it
  const char *caption;     // the layout's own caption, replaced by the site's
  const char *nameField;
  const char *perNoField;  // none for the bureau review
  // Member of the module holding the site's caption for this role; beforePrint reads it through
  // `this->*label`.
  QString TdtmIncidentReport::*label;
};

// Eight roles, laid out two to a row in this order. Only BureauSupervisor has no number field, so
// it gets the hearing box and the Approved label instead of the I.D. pair, and its sign line sits
// lower.
const TRoleBlock kRoles[] = {
    {"ReportingOfficer", "Reporting Officer or Equivalent", "REPOFFICERALLNAME", "OFFPERNO",
     &TdtmIncidentReport::FReportingOfficerSignatureLabel},
    {"Supervisor", "Supervisor or Equivalent", "REPTSUPALLNAME", "SUPPERNO",
     &TdtmIncidentReport::FSupervisorSignatureLabel},
    {"SecuritySergeant", "Security Sergeant or Equivalent", "SECURITYSGTALLNAME", "SECURITYSGTPERNO",
     &TdtmIncidentReport::FSecuritySergeantSignatureLabel},
    {"ShiftCommander", "Shift Commander or Equivalent", "SHIFTCOMMANDERALLNAME", "SHIFTCOMMANDERPERNO",
     &TdtmIncidentReport::FShiftCommanderSignatureLabel},
    {"Lieutenant", "Lieutenant or Equivalent", "LIEUTENANTALLNAME", "LIEUTENANTPERNO",
     &TdtmIncidentReport::FLieutenantSignatureLabel},
    {"DivisionCommander", "Division Commander or Equivalent", "DIVISIONCOMMANDERALLNAME", "DIVISIONCOMMANDERPERNO",
     &TdtmIncidentReport::FDivisionCommanderSignatureLabel},
    {"DepartmentDirector", "Department Director/Designee", "DEPARTMENTDIRECTORALLNAME", "DEPARTMENTDIRECTORPERNO",
     &TdtmIncidentReport::FDepartmentDirectorSignatureLabel},
    {"BureauSupervisor", "Bureau Supervisor Review:", "APPROVEDBYALLNAME", nullptr,
     &TdtmIncidentReport::FBureauSupervisorSignatureLabel},
};

// Joins role and part, e.g. ("Supervisor", "Caption") gives "SupervisorCaption"; buildLayout and
// beforePrint must build the same names to find each other's items.
QString itemName(const char *role, const char *part) { return QLatin1String(role) + QLatin1String(part); }

// The items of a block that print only with a caption.
const char *const kBlockParts[] = {"Name", "IdCaption", "IdNo", "SignCaption", "SignLine", "Hearing", "Approved"};

}  // namespace

// The code is trimmed and uppercased first, so " s" gives "SUPPLEMENT"; a null, blank or unlisted
// code gives "UNKNOWN".
QString IncidentNarrativeTypeText(const QVariant &type) {
  const QString t = type.toString().trimmed().toUpper();
  if (t == QLatin1String("I")) return QStringLiteral("INITIAL");
  if (t == QLatin1String("S")) return QStringLiteral("SUPPLEMENT");
  if (t == QLatin1String("N")) return QStringLiteral("INVESTIGATIVE");
  if (t == QLatin1String("P")) return QStringLiteral("PROBABLE CAUSE");
  return QStringLiteral("UNKNOWN");
}

// All four queries share the jail connection and are read-only; each pipeline wraps one of them,
// and the layout is built once here, before any data is loaded.
TdtmIncidentReport::TdtmIncidentReport(hv::db::Connection *jail, QObject *owner)
    : QObject(owner), QryGeneric(this), qryGeneric2(this), qryGeneric3(this), qryGeneric4(this),
      ppIncident(QStringLiteral("Incident"), &QryGeneric), ppIncPer(QStringLiteral("IncPer"), &qryGeneric2),
      ppIncChrg(QStringLiteral("IncChrg"), &qryGeneric3), ppIncNar(QStringLiteral("IncPer1"), &qryGeneric4),
      rptSelectedIncidents(QStringLiteral("rptSelectedIncidents")) {
  setObjectName(QStringLiteral("dtmIncidentReport"));
  dtmIncidentReport = this;
  const struct {
    TNvMSQuery *query;
    const char *name;
  } queries[] = {{&QryGeneric, "QryGeneric"}, {&qryGeneric2, "qryGeneric2"}, {&qryGeneric3, "qryGeneric3"},
                 {&qryGeneric4, "qryGeneric4"}};
  for (const auto &q : queries) {
    q.query->setObjectName(QLatin1String(q.name));
    q.query->setConnection(jail);
    q.query->setReadOnly(true);
  }
  buildLayout();
}

TdtmIncidentReport::~TdtmIncidentReport() {
  // Queries are closed before the members holding them are destroyed.
  CloseQueries();
  if (dtmIncidentReport == this) dtmIncidentReport = nullptr;
}

// Must precede a new set of AddIncidentNumber calls; otherwise parameter numbering continues and
// the old conditions stay in the WHERE clauses.
void TdtmIncidentReport::ResetIncidentNumbers() {
  FIncidentCount = 0;
  FIIncidentSQL.clear();
  FPIncidentSQL.clear();
  FCIncidentSQL.clear();
  FNIncidentSQL.clear();
  numbers_.clear();
}

// The parameter index is taken after the number is appended, so it starts at 1. After two calls
// FIIncidentSQL is " I.INCIDENTNO = :INCIDENTNO1 OR  I.INCIDENTNO = :INCIDENTNO2", and the P, C
// and N conditions match with their own aliases. A repeated number gets its own parameter with the
// same value.
void TdtmIncidentReport::AddIncidentNumber(const QString &AIncidentNo) {
  ++FIncidentCount;
  numbers_ << AIncidentNo.trimmed();
  const QString param = QStringLiteral(":INCIDENTNO%1").arg(numbers_.size());
  auto add = [&param](QString &condition, const char *alias) {
    if (!condition.isEmpty()) condition += QStringLiteral(" OR ");
    condition += QStringLiteral(" %1.INCIDENTNO = ").arg(QLatin1String(alias)) + param;
  };
  add(FIIncidentSQL, "I");
  add(FPIncidentSQL, "P");
  add(FCIncidentSQL, "C");
  add(FNIncidentSQL, "N");
}

// The location is the CFGMOVE description when FK_CFGMOVE is set, else INCLOCATION; the left joins
// keep incidents with no type or move. Rows come sorted by INCIDENTNO first, the key the report
// groups on.
QString TdtmIncidentReport::IncidentsSql() const {
  return QStringLiteral(
             "SELECT I.INCDATE,I.INCTIME,I.INCIDENTNO,I.SUPAPPROVE,I.COMPLETED, I.INMATELNAME, "
             "I.INMATEFNAME,I.INMATEMNAME,I.PRIMARYTYPE,I.REPTONDATE,I.REPORTONTIME, I.SHORTDESC,I.INCDATE2,I.INCTIMETO,"
             "I.REPOFFICERALLNAME, CASE WHEN FK_CFGMOVE IS NULL OR FK_CFGMOVE = '' THEN I.INCLOCATION ELSE CM.DESCRIPT "
             "END AS INCLOCATION, I.OFFPERNO, I.REPTSUPALLNAME, I.SUPPERNO, I.CONTRABAND, I.ATTACHED, I.SO_CONTACTED, "
             "I.VICTIMWILLCHARGE, I.WITNESS1, I.WITNESS2, I.SECURITYSGTALLNAME, I.SHIFTCOMMANDERALLNAME, "
             "I.SHIFTCOMMANDERPERNO, I.SECURITYSGTPERNO, I.DISCIPLINARYHEARING, I.APPROVEDBYALLNAME, I.CASENO, "
             "I.FACILITY, I.LIEUTENANTPERNO, I.LIEUTENANTLNAME, I.LIEUTENANTFNAME, I.LIEUTENANTMNAME, "
             "I.LIEUTENANTALLNAME, I.DIVISIONCOMMANDERPERNO, I.DIVISIONCOMMANDERLNAME, I.DIVISIONCOMMANDERFNAME, "
             "I.DIVISIONCOMMANDERMNAME, I.DIVISIONCOMMANDERALLNAME, I.DEPARTMENTDIRECTORPERNO, "
             "I.DEPARTMENTDIRECTORLNAME, I.DEPARTMENTDIRECTORFNAME, I.DEPARTMENTDIRECTORMNAME, "
             "I.DEPARTMENTDIRECTORALLNAME, IT.DESCRIPTION FROM KRINCIDE I (READUNCOMMITTED)  LEFT OUTER JOIN "
             "CFGINCIDENTTYPES IT ON I.FK_INCIDENTTYPE = IT.UNIQUEKEY LEFT OUTER JOIN CFGMOVE CM ON I.FK_CFGMOVE = "
             "CM.UNIQUEKEY WHERE ") +
         FIIncidentSQL + QStringLiteral(" ORDER BY I.INCIDENTNO,I.INMATELNAME,I.INMATEFNAME,I.INMATEMNAME");
}

// Sorted by INCIDENTNO first, the key LoadReportData links this query's pipeline on.
QString TdtmIncidentReport::PersonsSql() const {
  return QStringLiteral("SELECT P.INCIDENTNO,P.LNAME,P.FNAME,P.MNAME,P.PERECSOID, P.PERSONTYPE, P.ST_DATE,P.ST_TIME,"
                        "P.STATEMENT,P.HAIR,P.EYES, P.SEX,P.RACE,P.HEIGHT,P.WEIGHT FROM KRINCPER P (READUNCOMMITTED) "
                        "WHERE ") +
         FPIncidentSQL + QStringLiteral(" ORDER BY P.INCIDENTNO,P.LNAME,P.FNAME,P.MNAME");
}

// Same INCIDENTNO-first order as the persons query, for the same master link.
QString TdtmIncidentReport::ChargesSql() const {
  return QStringLiteral(" SELECT C.INCIDENTNO,C.TYPEOFCHARGE,C.SHORTDESCRIPTION, C.COMMENTS,C.PENALTY FROM KRINCCHG C "
                        "(READUNCOMMITTED) WHERE  ") +
         FCIncidentSQL + QStringLiteral(" ORDER BY C.INCIDENTNO,C.TYPEOFCHARGE");
}

// "WHERE" has no trailing space here; each condition begins with one, which keeps the clause well
// formed.
QString TdtmIncidentReport::NarrativesSql() const {
  return QStringLiteral(" SELECT N.INCIDENTNO, N.ADDDATE, N.ADDTIME, N.EDITDATE, N.EDITTIME, N.OFFICERNAME, "
                        "N.REPTAKER, N.TYPE, N.NARRATIVE FROM KRINC_NAR N (READUNCOMMITTED) WHERE") +
         FNIncidentSQL + QStringLiteral(" ORDER BY N.INCIDENTNO,N.ADDDATE, N.ADDTIME, N.TYPE");
}

// Closed before the SQL is replaced; the parameters INCIDENTNO1..n match the names
// AddIncidentNumber wrote, hence the index i + 1.
void TdtmIncidentReport::openWithNumbers(TNvMSQuery &query, const QString &sql) {
  query.close();
  query.setSql({sql});
  for (int i = 0; i < numbers_.size(); ++i)
    query.paramByName(QStringLiteral("INCIDENTNO%1").arg(i + 1)).value = numbers_[i];
  query.open();
}

bool TdtmIncidentReport::LoadReportData() {
  // With no numbers nothing is opened and nothing prints.
  if (FIncidentCount == 0 || numbers_.isEmpty()) return false;
  openWithNumbers(QryGeneric, IncidentsSql());
  openWithNumbers(qryGeneric2, PersonsSql());
  openWithNumbers(qryGeneric3, ChargesSql());
  openWithNumbers(qryGeneric4, NarrativesSql());
  // The three child pipelines follow the incident pipeline by INCIDENTNO, so each incident's
  // subreports see only its own rows.
  for (DataSetPipeline *p : {&ppIncident, &ppIncPer, &ppIncChrg, &ppIncNar}) p->setRange(Range::AllRecords);
  for (DataSetPipeline *p : {&ppIncPer, &ppIncChrg, &ppIncNar})
    p->setMaster(&ppIncident, QStringLiteral("INCIDENTNO"), QStringLiteral("INCIDENTNO"));
  // Numbers that match no stored incident leave the report unprinted after a warning.
  if (QryGeneric.isEmpty()) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(QStringLiteral("The selected inmates did not return any information to print!"));
    return false;
  }
  Report &r = rptSelectedIncidents;
  QString caption = QStringLiteral("Selected");
  QString title = QStringLiteral("Jail Incident Reports");
  // With exactly one incident row, its inmate's name replaces "Selected" and the title loses its
  // plural.
  if (QryGeneric.recordCount() == 1) {
    // Moves to that row so the name is read from it.
    QryGeneric.first();
    auto v = [this](const char *f) { return QryGeneric.fieldByName(QLatin1String(f)).asString(); };
    caption = (v("INMATELNAME") + QStringLiteral(", ") + v("INMATEFNAME") + QLatin1Char(' ') + v("INMATEMNAME")).trimmed();
    // All three name parts blank trims to "," alone, which is cleared rather than printed; parts
    // "A" and "B" with a blank middle give "A, B".
    if (caption == QLatin1String(",")) caption.clear();
    title = QStringLiteral("Jail Incident Report ");
  }
  r.find<Label>(QStringLiteral("lblSelected"))->setCaption(caption);
  r.find<Label>(QStringLiteral("lblTitle"))->setCaption(title);
  return true;
}

// The captions are only read by beforePrint, so they must be set before print is called.
void TdtmIncidentReport::SetLabels(const TIncidentRoleCaptions &c) {
  FReportingOfficerSignatureLabel = c.ReportingOfficer;
  FSupervisorSignatureLabel = c.Supervisor;
  FSecuritySergeantSignatureLabel = c.SecuritySergeant;
  FShiftCommanderSignatureLabel = c.ShiftCommander;
  FLieutenantSignatureLabel = c.Lieutenant;
  FDivisionCommanderSignatureLabel = c.DivisionCommander;
  FDepartmentDirectorSignatureLabel = c.DepartmentDirector;
  FBureauSupervisorSignatureLabel = c.BureauSupervisor;
}

void TdtmIncidentReport::SetUserName(const QString &AUserName) { FUserName = AUserName; }

void TdtmIncidentReport::CloseQueries() {
  // Safe to call repeatedly; PrintSelectedIncidents and the destructor both call it.
  for (TNvMSQuery *q : {&QryGeneric, &qryGeneric2, &qryGeneric3, &qryGeneric4}) q->close();
}

void TdtmIncidentReport::buildLayout() {
  Report &r = rptSelectedIncidents;
  r.setDocumentTitle(QStringLiteral("Jail Incident Reports"));
  // These margins with Letter paper give kWidth.
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setTwoPass(true);
  // The incident pipeline drives the main report; the group and subreports hang off it.
  r.setPipeline(&ppIncident);
  const double w = kWidth;

  // The roles' captions as this site names them; a role the site does
  // not use prints "NOT APPLICABLE" and nothing to sign.
  r.beforePrint = [this](Report &rep) {
    // findItem returns nothing for parts a role lacks (e.g. no "Hearing" for the reporting
    // officer, no "IdNo" for the bureau review), so those are skipped; the caption label itself
    // always stays visible.
    for (const TRoleBlock &role : kRoles) {
      const QString caption = this->*role.label;
      if (auto *l = rep.find<Label>(itemName(role.name, "Caption")))
        l->setCaption(caption.isEmpty() ? QStringLiteral("NOT APPLICABLE") : caption);
      for (const char *part : kBlockParts)
        if (Item *i = rep.findItem(itemName(role.name, part))) i->setVisible(!caption.isEmpty());
    }
  };

  // Title: the agency, the title, "Selected" or the one inmate's name.
  Band &t = r.title();
  t.setHeight(30);
  agencyHeading(t, w, hv::inmatedetails::AgencyLogo(),
                rule("varAgencyNameGetText", [](const TextEvent &, QString &s) { s = hv::inmatedetails::AgencyName(); }));
  // lblTitle and lblSelected are found by these names in LoadReportData, which replaces these
  // default captions.
  centredText(t, QStringLiteral("Jail Incident Reports"), w, 10, 7, 13).named(QStringLiteral("lblTitle"));
  centredText(t, QStringLiteral("Selected"), w, 18, 6, 11, false).named(QStringLiteral("lblSelected"));
  doubleRule(t, 27, w);

  // Header of every page: the incident and its primary person.
  Band &ph = r.pageHeader();
  ph.setHeight(8);
  // captionAt places the caption and returns the x where its value starts.
  double x = captionAt(ph, QStringLiteral("Incident No:"), 0, 1);
  ph.dbText(QStringLiteral("INCIDENTNO")).at(x, 1, 30, 4.5);
  x = captionAt(ph, QStringLiteral("Primary Person Name:"), 55, 1);
  // Ends at 150, short of the Primary Person Type caption at 152.
  ph.label(QString()).named(QStringLiteral("varInmateName")).at(x, 1, 150 - x, 4.5)
      .onGetText(rule("varInmateNameGetText", [this](const TextEvent &, QString &s) {
        const Pipeline &p = ppIncident;
        // A name prints only when both last and first names are non-blank; otherwise the label is
        // empty.
        const bool named = !p.value(QStringLiteral("INMATELNAME")).toString().trimmed().isEmpty() &&
                           !p.value(QStringLiteral("INMATEFNAME")).toString().trimmed().isEmpty();
        s = named ? personName(p, "INMATELNAME", "INMATEFNAME", "INMATEMNAME") : QString();
      }));
  x = captionAt(ph, QStringLiteral("Primary Person Type:"), 152, 1);
  ph.dbText(QStringLiteral("PRIMARYTYPE")).at(x, 1, w - x, 4.5);
  ph.hLine(0, 6.5, w);

  // One group per incident.
  Group &g = r.addGroup(QStringLiteral("INCIDENTNO"));
  Band &gh = g.header();
  // Places a caption at `left` and a value from the caption's end to left + width. For "Case No:"
  // at 130 with width w − 130 the value runs to the page's right edge.
  auto field = [&gh](const QString &caption, const char *name, double left, double top, double width,
                     const QString &format = {}) {
    const double at = captionAt(gh, caption, left, top);
    DbText &d = gh.dbText(QLatin1String(name));
    d.at(at, top, width - (at - left), 4.5);
    if (!format.isEmpty()) d.format(format);
    return at;
  };
  const QString date = QStringLiteral("ddddd"), time = QStringLiteral("t");
  field(QStringLiteral("Incident No:"), "INCIDENTNO", 0, 1, 60);
  field(QStringLiteral("Incident Type:  "), "DESCRIPTION", 65, 1, w - 65);
  gh.label(QStringLiteral("Incident Date")).at(0, 7, 26, 4.5).bold();
  field(QStringLiteral("From:"), "INCDATE", 27, 7, 33, date);
  field(QStringLiteral("To:"), "INCDATE2", 62, 7, 33, date);
  gh.label(QStringLiteral("Incident Time")).at(100, 7, 26, 4.5).bold();
  field(QStringLiteral("From:"), "INCTIME", 127, 7, 35, time);
  field(QStringLiteral("To:"), "INCTIMETO", 164, 7, w - 164, time);
  gh.label(QStringLiteral("Reported On")).at(0, 13, 26, 4.5).bold();
  field(QStringLiteral("Date:"), "REPTONDATE", 27, 13, 33, date);
  field(QStringLiteral("Time:"), "REPORTONTIME", 62, 13, 33, time);
  field(QStringLiteral("Location:"), "INCLOCATION", 100, 13, w - 100);
  field(QStringLiteral("Description:"), "SHORTDESC", 0, 19, w);
  field(QStringLiteral("Reporting Officer:"), "REPOFFICERALLNAME", 0, 25, 120);
  field(QStringLiteral("Officer No:"), "OFFPERNO", 125, 25, w - 125);
  field(QStringLiteral("Supervisor:"), "REPTSUPALLNAME", 0, 31, 120);
  field(QStringLiteral("Supervisor No:"), "SUPPERNO", 125, 31, w - 125);
  gh.checkBox(QStringLiteral("COMPLETED")).caption(QStringLiteral("Supervisor Approved")).at(0, 37, 60, 4.5);
  gh.checkBox(QStringLiteral("CONTRABAND")).caption(QStringLiteral("Contraband involved")).at(65, 37, 60, 4.5);
  gh.checkBox(QStringLiteral("ATTACHED")).caption(QStringLiteral("Attached")).at(130, 37, 60, 4.5);
  gh.checkBox(QStringLiteral("SO_CONTACTED")).caption(QStringLiteral("S/O contacted for action")).at(0, 43, 60, 4.5);
  gh.checkBox(QStringLiteral("VICTIMWILLCHARGE")).caption(QStringLiteral("Will victim prefer charges"))
      .at(65, 43, 60, 4.5);
  field(QStringLiteral("Case No:"), "CASENO", 130, 43, w - 130);
  field(QStringLiteral("Witness #1:"), "WITNESS1", 0, 49, 100);
  field(QStringLiteral("Witness #2:"), "WITNESS2", 105, 49, w - 105);
  gh.hLine(0, 55, w);
  // Just below the rule at 55.
  gh.setHeight(57);

  // The incident's charges, persons and narratives.
  Band &d = r.detail();
  d.setHeight(9);

  // The three subreports sit at tops 0, 3 and 6 of the detail band: charges, then persons, then
  // narratives.
  SubReport &charges = d.subReport(&ppIncChrg).named(QStringLiteral("subCharges")).at(0, 0, w, 3);
  {
    Section &s = charges.section();
    s.title().setHeight(12);
    s.title().label(QStringLiteral("Charges")).at(0, 1, 60, 5).size(11).bold();
    s.title().label(QStringLiteral("Type")).at(0, 7, 35, 4.5).bold();
    s.title().label(QStringLiteral("Description")).at(37, 7, 60, 4.5).bold();
    s.title().label(QStringLiteral("Comments")).at(99, 7, 75, 4.5).bold();
    s.title().label(QStringLiteral("Penalty")).at(176, 7, w - 176, 4.5).bold();
    Band &sd = s.detail();
    sd.setHeight(6);
    sd.dbText(QStringLiteral("TYPEOFCHARGE")).at(0, 0.5, 35, 4.5);
    sd.dbMemo(QStringLiteral("SHORTDESCRIPTION")).at(37, 0.5, 60, 4.5);
    sd.dbMemo(QStringLiteral("COMMENTS")).named(QStringLiteral("dbChargeComments")).at(99, 0.5, 75, 4.5)
        .onGetText(rule("dbChargeCommentsGetText", [](const TextEvent &e, QString &s) {
          // Empty comments print a placeholder; any other value leaves the text as the handler
          // received it.
          if (e.value.isNull() || e.value.toString().isEmpty()) s = QStringLiteral("No comments available.");
        }));
    sd.dbText(QStringLiteral("PENALTY")).at(176, 0.5, w - 176, 4.5);
  }

  SubReport &persons = d.subReport(&ppIncPer).named(QStringLiteral("subPersons")).at(0, 3, w, 3);
  {
    Section &s = persons.section();
    s.title().setHeight(8);
    s.title().label(QStringLiteral("Persons Involved In Incident")).at(0, 2, 100, 5).size(11).bold();
    Band &sd = s.detail();
    double px = captionAt(sd, QStringLiteral("Name:"), 0, 1);
    sd.label(QString()).named(QStringLiteral("varPersonName")).at(px, 1, 95 - px, 4.5)
        .onGetText(rule("varPersonNameGetText",
                        [this](const TextEvent &, QString &s) { s = personName(ppIncPer, "LNAME", "FNAME", "MNAME"); }));
    px = captionAt(sd, QStringLiteral("MNI No:"), 97, 1);
    sd.dbText(QStringLiteral("PERECSOID")).at(px, 1, 150 - px, 4.5);
    px = captionAt(sd, QStringLiteral("Person Type:"), 152, 1);
    sd.dbText(QStringLiteral("PERSONTYPE")).at(px, 1, w - px, 4.5);
    const struct {
      const char *caption, *field;
    } looks[] = {{"Hair", "HAIR"}, {"Eyes", "EYES"}, {"Gender", "SEX"},
                 {"Race", "RACE"}, {"Height", "HEIGHT"}, {"Weight", "WEIGHT"}};
    double lx = 0;
    // Six columns 34 apart (0, 34, … 170), each value ending at lx + 33, so the last ends at 203,
    // inside w.
    for (const auto &l : looks) {
      const double vx = captionAt(sd, QLatin1String(l.caption), lx, 7);
      sd.dbText(QLatin1String(l.field)).at(vx, 7, 33 - (vx - lx), 4.5);
      lx += 34;
    }
    px = captionAt(sd, QStringLiteral("Statement Date/Time:"), 0, 13);
    sd.dbText(QStringLiteral("ST_DATE")).at(px, 13, 25, 4.5).format(QStringLiteral("ddddd"));
    // The time sits just right of the 25-wide date.
    sd.dbText(QStringLiteral("ST_TIME")).at(px + 26, 13, 25, 4.5).format(QStringLiteral("t"));
    px = captionAt(sd, QStringLiteral("Statement:"), 0, 19);
    sd.dbMemo(QStringLiteral("STATEMENT")).named(QStringLiteral("dbStatement")).at(px, 19, w - px, 4.5)
        .onGetText(rule("dbStatementGetText", [](const TextEvent &e, QString &s) {
          if (e.value.isNull() || e.value.toString().isEmpty()) s = QStringLiteral("No statement available.");
        }));
    sd.hLine(0, 25, w, 0.1);
    sd.setHeight(26);
  }

  SubReport &narratives = d.subReport(&ppIncNar).named(QStringLiteral("subNarratives")).at(0, 6, w, 3);
  {
    Section &s = narratives.section();
    s.title().setHeight(14);
    s.title().label(QStringLiteral("Narratives")).at(0, 2, 60, 5).size(11).bold();
    const struct {
      const char *caption;
      double left, width;
    } cols[] = {{"Added Date", 0, 24},      {"Added Time", 26, 22}, {"Type", 50, 36},         {"Officer Reporting", 88, 40},
                {"Report Taker", 130, 26}, {"Edited Date", 158, 22}, {"Edited Time", 182, w - 182}};
    for (const auto &c : cols) s.title().label(QLatin1String(c.caption)).at(c.left, 8, c.width, 4.5).bold();
    Band &sd = s.detail();
    sd.dbText(QStringLiteral("ADDDATE")).at(0, 0.5, 24, 4.5).format(QStringLiteral("ddddd"));
    sd.dbText(QStringLiteral("ADDTIME")).at(26, 0.5, 22, 4.5).format(QStringLiteral("t"));
    // The stored code prints as its word through IncidentNarrativeTypeText.
    sd.dbText(QStringLiteral("TYPE")).named(QStringLiteral("dbNarrativeType")).at(50, 0.5, 36, 4.5)
        .onGetText(rule("dbNarrativeTypeGetText",
                        [](const TextEvent &e, QString &s) { s = IncidentNarrativeTypeText(e.value); }));
    sd.dbText(QStringLiteral("OFFICERNAME")).at(88, 0.5, 40, 4.5);
    sd.dbText(QStringLiteral("REPTAKER")).at(130, 0.5, 26, 4.5);
    sd.dbText(QStringLiteral("EDITDATE")).at(158, 0.5, 22, 4.5).format(QStringLiteral("ddddd"));
    sd.dbText(QStringLiteral("EDITTIME")).at(182, 0.5, w - 182, 4.5).format(QStringLiteral("t"));
    sd.dbRichText(QStringLiteral("NARRATIVE")).named(QStringLiteral("dbNarrative")).at(0, 6.5, w, 4.5)
        .onGetText(rule("dbNarrativeGetText", [](const TextEvent &e, QString &s) {
          const QString text = e.value.toString();
          if (e.value.isNull() || text.isEmpty())
            s = QStringLiteral("No narrative available.");
          else if (richTextKind(text) == RichTextKind::Plain)
            s = text + QStringLiteral("\r\n\r\n");
          else
            s = text;
        }));
    sd.setHeight(12);
  }

  // The signature blocks, two to a row.
  Band &gf = g.footer();
  // Blocks fill rows from top 3: roles 1–2 at 3, 3–4 at 25, 5–6 at 47, 7–8 at 69; after the
  // eighth, top is 91 and the footer height 113.
  double top = 3;
  int column = 0;
  for (const TRoleBlock &role : kRoles) {
    // The right column starts at w / 2 + 2 = 103.6; both columns are w / 2 − 2 = 99.6 wide.
    const double left = column == 0 ? 0 : w / 2 + 2;
    const double bw = w / 2 - 2;
    gf.label(QLatin1String(role.caption)).named(itemName(role.name, "Caption")).at(left, top, bw, 4.5).bold();
    // 60 wide when an I.D. pair follows on the same line, else the full block width.
    gf.dbText(QLatin1String(role.nameField)).named(itemName(role.name, "Name")).at(left, top + 5.5, role.perNoField ? 60 : bw, 4.5);
    if (role.perNoField) {
      gf.label(QStringLiteral("I.D. #")).named(itemName(role.name, "IdCaption")).at(left + 62, top + 5.5, 13, 4.5);
      // Runs from left + 76 for bw − 76 = 23.6, to the column's right edge.
      gf.dbText(QLatin1String(role.perNoField)).named(itemName(role.name, "IdNo")).at(left + 76, top + 5.5, bw - 76, 4.5);
    } else {
      gf.checkBox(QStringLiteral("DISCIPLINARYHEARING")).named(itemName(role.name, "Hearing"))
          .caption(QStringLiteral("Disciplinary Hearing")).at(left, top + 11, 50, 4.5);
      gf.label(QStringLiteral("Approved / Disapproved")).named(itemName(role.name, "Approved")).at(left + 52, top + 11, 50, 4.5);
    }
    // The bureau review's sign line drops to top + 17, below its hearing row at top + 11.
    const double signTop = role.perNoField ? top + 11 : top + 17;
    gf.label(QStringLiteral("Sign:")).named(itemName(role.name, "SignCaption")).at(left, signTop, 11, 4.5);
    gf.hLine(left + 12, signTop + 4.2, bw - 14).named(itemName(role.name, "SignLine"));
    if (++column == 2) {
      column = 0;
      top += 22;
    }
  }
  gf.setHeight(top + 22);

  // The user name is read at print time, so SetUserName must come first.
  printedOnFooter(r, rule("varUserNameGetText", [this](const TextEvent &, QString &s) { s = FUserName; }));
}

// Always returns 0. The busy cursor covers only loading; printing runs after it is released.
// Queries are closed and the module destroyed whether printing succeeded, was refused or failed.
int PrintSelectedIncidents(hv::ui::DataGrid &Grid, const QString &UserName, const TIncidentRoleCaptions &captions,
                           QWidget *parent) {
  std::unique_ptr<TdtmIncidentReport> module;
  try {
    bool print = false;
    {
      hv::ui::BusyCursor busy;
      module = std::make_unique<TdtmIncidentReport>(&KRIncident().dbJail);
      module->ResetIncidentNumbers();
      hv::db::DataSet *ds = Grid.dataSet();
      const QStringList numbers =
          ds && ds->active() && !ds->isEmpty() ? Grid.markedValues(QStringLiteral("INCIDENTNO")) : QStringList();
      if (numbers.isEmpty()) {
        hv::ui::setScreenCursor(Qt::ArrowCursor);
        hv::ui::warningBox(QStringLiteral("You must select a record or records for this report!"));
      } else {
        for (const QString &n : numbers) module->AddIncidentNumber(n);
        print = module->LoadReportData();
      }
    }
    if (print) {
      // Captions and user name are set between loading and printing, where beforePrint and the
      // footer read them.
      module->SetLabels(captions);
      module->SetUserName(UserName);
      module->rptSelectedIncidents.print(parent);
    }
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
  if (module) module->CloseQueries();
  module.reset();
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  return 0;
}
