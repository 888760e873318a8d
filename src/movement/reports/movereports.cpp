#include "movement/reports/movereports.h"

#include <QCheckBox>
#include <QMenu>
#include <QScopeGuard>

#include <memory>

#include "movement/reports/fmHalvernReports.h"
#include "movement/reports/fmMoveDestDateRange.h"
#include "foundation/validation/jailpermissions.h"
#include "movement/reports/movereportsql.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/fmSignatureReporting.h"

using hv::movement::TScheduleRange;
using Cmd = TMoveReportCommand;

namespace {

enum class RangeDialog { None, Dates, Destination };
enum class Layout { MoveDate, MoveDateDest, FirstAppearanceCourt, FirstAppearanceDest, Unscheduled, Grouped };

// What a menu command does.
struct ReportKind {
  Cmd command;
  RangeDialog dialog;
  int dialogHeight;
  Layout layout;
  const char *title;  // nullptr: the layout's own
  bool hideRange;
  const char *note2;
  const char *emptyMessage;
};

const ReportKind kReports[] = {
    {Cmd::ActiveDateTime, RangeDialog::Dates, 186, Layout::MoveDate, nullptr, false,
     "Print Active Specify Date/Time Report", "No moves were found for active inmates."},
    {Cmd::ActiveDestinationDateTime, RangeDialog::Destination, 0, Layout::MoveDateDest,
     "Active Inmate Movement Report For", false, "Print Active Specify Destination, Date/Time Report",
     "No moves were found for active inmates."},
    {Cmd::ActiveAllDestinations, RangeDialog::Dates, 188, Layout::Grouped, "Active Inmate Movement Report", false,
     "Print Active Specify Destination, Date/Time Report", "No inmate moves were found for this date range."},
    {Cmd::ActiveUnscheduled, RangeDialog::None, 0, Layout::Unscheduled, nullptr, false,
     "Print Active Unscheduled Moves Report", "There are no unscheduled moves."},
    {Cmd::InactiveDateTime, RangeDialog::Dates, 186, Layout::MoveDate, "Inactive Inmate Movement Report", false,
     "Print InActive Specify Date/Time Report", "No moves were found for inactive inmates."},
    {Cmd::InactiveDestinationDateTime, RangeDialog::Destination, 0, Layout::MoveDateDest,
     "Inactive Inmate Movement Report For", false, "Print Inactive Specify Destination, Date/Time Report",
     "No moves were found for inactive inmates."},
    {Cmd::InactiveAllDestinations, RangeDialog::Dates, 188, Layout::Grouped, "Inactive Inmate Movement Report",
     false, "Print Inactive Specify Destination, Date/Time Report", "No inmate moves were found for this date range."},
    {Cmd::FirstAppearTodayByCourt, RangeDialog::None, 0, Layout::FirstAppearanceCourt,
     "Today's First Appearance Movements", true, "Print First Appear Todays Order By Court Report",
     "There are no first appearances scheduled today."},
    {Cmd::FirstAppearTodayByDestination, RangeDialog::None, 0, Layout::FirstAppearanceDest,
     "Today's First Appearance Movements", true, "Print First Appear Todays Order By Destination Report",
     "There are no first appearances scheduled today."},
    {Cmd::FirstAppearActiveByCourt, RangeDialog::Dates, 186, Layout::FirstAppearanceCourt,
     "Active Inmate First Appearance Movements", false, "Print First Appear Active Date/Time Order By Court Report",
     "There are no active inmates with first appearances."},
    {Cmd::FirstAppearActiveByDestination, RangeDialog::Dates, 186, Layout::FirstAppearanceDest,
     "Active Inmate First Appearance Movements", false,
     "Print First Appear Active Date/Time Order By Destination Report",
     "There are no active inmates with first appearances."},
    {Cmd::FirstAppearInactiveByCourt, RangeDialog::Dates, 186, Layout::FirstAppearanceCourt,
     "Inactive Inmate First Appearance Movements", false,
     "Print First Appear InActive Date/Time Order By Court Report",
     "There are no inactive inmates with first appearances."},
    {Cmd::FirstAppearInactiveByDestination, RangeDialog::Dates, 186, Layout::FirstAppearanceDest,
     "Inactive Inmate First Appearance Movements", false,
     "Print First Appear InActive Date/Time Order By Destination Report",
     "There are no inactive inmates with first appearances."},
};

const ReportKind &kindOf(Cmd c) {
  for (const ReportKind &s : kReports)
    if (s.command == c) return s;
  return kReports[0];
}

bool isActive(Cmd c) {
  switch (c) {
    case Cmd::InactiveDateTime:
    case Cmd::InactiveDestinationDateTime:
    case Cmd::InactiveAllDestinations:
    case Cmd::FirstAppearInactiveByCourt:
    case Cmd::FirstAppearInactiveByDestination: return false;
    default: return true;
  }
}

QString statementOf(Cmd c, const TScheduleRange &range) {
  using namespace hv::movement;
  const bool active = isActive(c);
  switch (c) {
    case Cmd::ActiveDateTime:
    case Cmd::InactiveDateTime: return MovesInRangeSql(range, active, false);
    case Cmd::ActiveDestinationDateTime:
    case Cmd::InactiveDestinationDateTime: return MovesInRangeSql(range, active, true);
    case Cmd::ActiveAllDestinations:
    case Cmd::InactiveAllDestinations: return GroupedMovesSql(range, active);
    case Cmd::ActiveUnscheduled: return UnscheduledMovesSql();
    case Cmd::FirstAppearTodayByCourt: return FirstAppearancesOfDaySql(true);
    case Cmd::FirstAppearTodayByDestination: return FirstAppearancesOfDaySql(false);
    case Cmd::FirstAppearActiveByCourt:
    case Cmd::FirstAppearInactiveByCourt: return FirstAppearancesInRangeSql(range, active, true);
    case Cmd::FirstAppearActiveByDestination:
    case Cmd::FirstAppearInactiveByDestination: return FirstAppearancesInRangeSql(range, active, false);
  }
  return {};
}

struct LayoutRef {
  hv::report::Report *report;
  QString titleLabel, headerLabel;
};

LayoutRef layoutOf(TfrmHalvernReports &f, Layout l) {
  switch (l) {
    case Layout::MoveDate: return {&f.rptMoveDate, QStringLiteral("pplblMoveTitle"), QStringLiteral("pplblMoveHeader")};
    case Layout::MoveDateDest:
      return {&f.rptMoveDateDest, QStringLiteral("lblByDestDateTitle"), QStringLiteral("lblByDestDateHeader")};
    case Layout::FirstAppearanceCourt:
      return {&f.rptFirstAppearanceCourt, QStringLiteral("lblFAByCourtTitle"), QStringLiteral("lblFAByCourtHeader")};
    case Layout::FirstAppearanceDest:
      return {&f.rptAllFirstAppearanceDest, QStringLiteral("lblFAByDestTitle"), QStringLiteral("lblFAByDestHeader")};
    case Layout::Unscheduled: return {&f.rptUnschMove, {}, {}};
    case Layout::Grouped:
      return {&f.rptMoveGroup, QStringLiteral("lblDestAndDateTitle"), QStringLiteral("lblDestAndDateHeader")};
  }
  return {&f.rptMoveDate, {}, {}};
}

void showError(const std::exception &e) {
  if (auto *c = dynamic_cast<const hv::sys::ConvertError *>(&e))
    hv::ui::errorBox(c->message());
  else
    hv::ui::warningBox(hv::ui::exceptionText(e));
}

}  // namespace

// ---------------------------------------------------------------- menu

const QList<TMoveReportMenuItem> &MoveReportMenuItems() {
  static const QList<TMoveReportMenuItem> items = {
      {Cmd::ActiveDateTime, {"Active Inmates", "Specify Range", "Date/Time"}, "miActiveDateTime"},
      {Cmd::ActiveDestinationDateTime,
       {"Active Inmates", "Specify Range", "Destination and Date/Time"},
       "miActiveDestinationDateTime"},
      {Cmd::ActiveAllDestinations,
       {"Active Inmates", "Specify Range", "All Destinations By Date/Time"},
       "miActiveAllDestinations"},
      {Cmd::ActiveUnscheduled, {"Active Inmates", "Unscheduled Moves"}, "miActiveUnscheduledMoves"},
      {Cmd::InactiveDateTime, {"Inactive Inmates", "Specify Range", "Date/Time"}, "miInactiveDateTime"},
      {Cmd::InactiveDestinationDateTime,
       {"Inactive Inmates", "Specify Range", "Destination and Date/Time"},
       "miInactiveDestinationDateTime"},
      {Cmd::InactiveAllDestinations,
       {"Inactive Inmates", "Specify Range", "All Destination and Date/Time"},
       "miInactiveAllDestinations"},
      {Cmd::FirstAppearTodayByCourt, {"First Appearances", "Today's", "Order By", "Court"}, "miFirstAppearTodayCourt"},
      {Cmd::FirstAppearTodayByDestination,
       {"First Appearances", "Today's", "Order By", "Destination"},
       "miFirstAppearTodayDestination"},
      {Cmd::FirstAppearActiveByCourt,
       {"First Appearances", "Active", "Specify Date/Time", "Order By", "Court"},
       "miFirstAppearActiveCourt"},
      {Cmd::FirstAppearActiveByDestination,
       {"First Appearances", "Active", "Specify Date/Time", "Order By", "Destination"},
       "miFirstAppearActiveDestination"},
      {Cmd::FirstAppearInactiveByCourt,
       {"First Appearances", "Inactive", "Specify Date/Time", "Order By", "Court"},
       "miFirstAppearInactiveCourt"},
      {Cmd::FirstAppearInactiveByDestination,
       {"First Appearances", "Inactive", "Specify Date/Time", "Order By", "Destination"},
       "miFirstAppearInactiveDestination"},
  };
  return items;
}

void AddMoveReportMenuItems(QMenu *reports, const std::function<void(TMoveReportCommand)> &run) {
  for (const TMoveReportMenuItem &item : MoveReportMenuItems()) {
    QMenu *menu = reports;
    for (int i = 0; i + 1 < item.Path.size(); ++i) {
      QMenu *sub = nullptr;
      for (QAction *a : menu->actions())
        if (a->menu() && a->text() == item.Path[i]) sub = a->menu();
      menu = sub ? sub : menu->addMenu(item.Path[i]);
    }
    QAction *a = menu->addAction(item.Path.last());
    a->setObjectName(item.Name);
    const Cmd command = item.Command;
    QObject::connect(a, &QAction::triggered, a, [run, command] { run(command); });
  }
}

bool MoveReportsMenuEnabled(const QString &viewJuvenileAccessLevel) {
  return viewJuvenileAccessLevel != QStringLiteral("XX");
}

namespace {
QString captionName(const TSelectedMove &m) {
  const QString last = m.LNAME.trimmed(), first = m.FNAME.trimmed(), middle = m.MNAME.trimmed();
  if (last.isEmpty() && first.isEmpty() && middle.isEmpty()) return QStringLiteral("NO NAME");
  return last + u',' + first + u' ' + middle;
}
}  // namespace

QString PrintSelectedCaption(const TSelectedMove &move) {
  return QStringLiteral("Print [") + captionName(move) + QStringLiteral("] Selected Movement");
}

QString PrintAllCaption(const TSelectedMove &move) {
  return QStringLiteral("Print All [") + captionName(move) + QStringLiteral("] Movements");
}

// ---------------------------------------------------------------- commands

TMoveReportCommands::TMoveReportCommands(TMoveReportEnvironment environment) : Environment(std::move(environment)) {}

QString TMoveReportCommands::DestinationPattern(const QString &destination, bool contains) {
  const QString d = destination.trimmed();
  return contains ? u'%' + d + u'%' : d + u'%';
}

void TMoveReportCommands::PrintAllDestinationsReport(bool active) {
  Execute(active ? Cmd::ActiveAllDestinations : Cmd::InactiveAllDestinations);
}

void TMoveReportCommands::Execute(TMoveReportCommand command) {
  const ReportKind &kind = kindOf(command);
  const bool grouped = kind.layout == Layout::Grouped;
  hv::db::DataSet *query = grouped ? Environment.qryMoveGeneric : Environment.qryGeneric2;
  std::unique_ptr<TfrmHalvernReports> reports;
  std::unique_ptr<TfrmMoveDestDateRange> dialog;
  auto finish = qScopeGuard([&] {
    hv::ui::runGuarded([query] {
      if (query) query->close();
    });
    dialog.reset();
    reports.reset();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  });
  try {
    reports = std::make_unique<TfrmHalvernReports>();
    bool contains = false;
    if (kind.dialog != RangeDialog::None) {
      dialog = std::make_unique<TfrmMoveDestDateRange>();
      dialog->ReportFields = &Range;
      if (kind.dialog == RangeDialog::Dates)
        dialog->SetDateOnlyMode(kind.dialogHeight);
      else
        hv::ui::setScreenCursor(Qt::ArrowCursor);
      if (dialog->exec() != hv::ui::mrOk) return;
      contains = dialog->chkbxPrintAllMovementsDestinationsThatInclude_X_Word->isChecked();
    }
    hv::ui::setScreenCursor(Qt::WaitCursor);
    if (!query) throw hv::db::DbError(QStringLiteral("The report has no query to run."));

    TScheduleRange range;
    if (kind.dialog != RangeDialog::None) {
      const hv::db::Dialect dialect = query->connection()->dialect();
      range.Start = GetSQLTimeStamp(Range.xsDateStart, Range.xsTimeStart, false, dialect);
      range.End = GetSQLTimeStamp(Range.xsDateEnd, Range.xsTimeEnd, true, dialect);
    }
    if (kind.dialog == RangeDialog::Destination) Range.xsDestToPrint = DestinationPattern(Range.xsDestToPrint, contains);

    query->close();
    query->setSql({statementOf(command, range)});
    query->paramByName(QStringLiteral("FACICODE")).value = Environment.FacilityID.trimmed();
    if (hv::db::Param *p = query->findParam(QStringLiteral("RELEASED"))) p->value = grouped ? !isActive(command) : false;
    if (hv::db::Param *p = query->findParam(QStringLiteral("DEST"))) p->value = Range.xsDestToPrint;
    if (hv::db::Param *p = query->findParam(QStringLiteral("SCHMOVDATE"))) p->value = QDate::currentDate().startOfDay();
    query->open();
    if (query->isEmpty()) {
      hv::ui::informationBox(QString::fromUtf8(kind.emptyMessage));
      return;
    }

    (grouped ? reports->dbpMoveGroup : reports->dbpHalvern).setDataSet(query);
    reports->qryInmateTracking_Select = Environment.qryInmateTracking_Select;
    static_cast<TMoveReportRange &>(reports->Texts) = Range;
    reports->Texts.xsHVUsername = Environment.UserName;
    const LayoutRef layout = layoutOf(*reports, kind.layout);
    if (kind.title)
      TfrmHalvernReports::SetTitle(*layout.report, layout.titleLabel, layout.headerLabel, QString::fromUtf8(kind.title));
    if (kind.hideRange) TfrmHalvernReports::HideRangeLabels(*layout.report);

    hv::ui::setScreenCursor(Qt::ArrowCursor);
    PrintThenAudit(*layout.report, Environment.Parent, [this, &kind] {
      if (Environment.WriteTransLog)
        Environment.WriteTransLog({}, {}, {}, QString::fromUtf8(kind.note2), QStringLiteral("KRMOVE"), etPrint);
    });
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    showError(e);
  }
}

void TMoveReportCommands::PrintSelected(const TSelectedMove &move) { PrintInmateMoves(move, true); }

void TMoveReportCommands::PrintAll(const TSelectedMove &move) { PrintInmateMoves(move, false); }

void TMoveReportCommands::PrintInmateMoves(const TSelectedMove &move, bool selectedOnly) {
  hv::db::DataSet *inmate = Environment.qryGeneric;
  hv::db::DataSet *moves = Environment.qryGeneric2;
  hv::ui::setScreenCursor(Qt::WaitCursor);
  std::unique_ptr<TfrmHalvernReports> reports;
  auto finish = qScopeGuard([&] {
    hv::ui::runGuarded([inmate, moves] {
      if (inmate) inmate->close();
      if (moves) moves->close();
    });
    reports.reset();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  });
  try {
    reports = std::make_unique<TfrmHalvernReports>();
    if (!inmate || !moves) throw hv::db::DbError(QStringLiteral("The report has no query to run."));
    const QString facility = Environment.FacilityID.trimmed();

    inmate->close();
    inmate->setSql({hv::movement::InmateOfBookingSql()});
    inmate->paramByName(QStringLiteral("BOOKNO")).value = move.BOOKNO;
    inmate->paramByName(QStringLiteral("FACICODE")).value = facility;
    inmate->open();
    if (inmate->isEmpty()) {
      hv::ui::informationBox(selectedOnly ? QStringLiteral("This is not an active inmate.")
                                          : QStringLiteral("There is no inmate by this name."));
      return;
    }

    moves->close();
    moves->setSql({hv::movement::InmateMovesSql(selectedOnly)});
    moves->paramByName(QStringLiteral("BOOKNO")).value = move.BOOKNO;
    moves->paramByName(QStringLiteral("FACICODE")).value = facility;
    if (selectedOnly) moves->paramByName(QStringLiteral("UNIQUEKEY")).value = move.UNIQUEKEY;
    moves->open();
    if (moves->isEmpty()) {
      hv::ui::informationBox(QStringLiteral("This inmate does not have any scheduled moves."));
      return;
    }

    reports->dbpKarrow.setDataSet(inmate);
    reports->dbpKarrow.setRange(hv::report::Range::CurrentRecord);
    reports->dbpHalvern.setDataSet(moves);
    reports->dbpHalvern.setRange(selectedOnly ? hv::report::Range::CurrentRecord : hv::report::Range::AllRecords);
    reports->dbpHalvern.setMaster(&reports->dbpKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    reports->qryInmateTracking_Select = Environment.qryInmateTracking_Select;
    reports->Texts.xsHVUsername = Environment.UserName;
    TfrmHalvernReports::SetTitle(reports->rptMoveInm, QStringLiteral("lblInmateMoveRptTitle"),
                                 QStringLiteral("lblInmateMoveRptHeader"),
                                 selectedOnly ? QStringLiteral("Selected Movement Report")
                                              : QStringLiteral("All Movements Report"));

    hv::ui::setScreenCursor(Qt::ArrowCursor);
    PrintThenAudit(reports->rptMoveInm, Environment.Parent, [this, &move, selectedOnly] {
      if (Environment.WriteTransLog)
        Environment.WriteTransLog(move.BOOKNO, move.ECSOID, selectedOnly ? move.MOVENO : QString(),
                                  selectedOnly ? QStringLiteral("Print Inmate Selected Movement Report")
                                               : QStringLiteral("Print Inmate All Movements Report"),
                                  QStringLiteral("KRMOVE"), etPrint);
    });
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    showError(e);
  }
}
