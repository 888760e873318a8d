/*
 * Reads the reports configured for a program group, can add one menu action per report, and runs
 * each report through a TNvCrystalEx made for that run. TNvReportList owns its TNvReportInfo
 * objects and sets their hooks. Before a print the hooks disable every menu action. After success
 * or failure they enable the actions again and clear CancelPrint, and they pass events on to the
 * list's own BeforePrint and AfterPrint. SetReportNum and SetUniqueKey push the current key into
 * the ParamValues of every report.
 */
#include "devices/reports/nvreportlist.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

#include "foundation/db/boundmacro.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/exceptions.h"

class EReportListError : public std::runtime_error {
 public:
  explicit EReportListError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

TNvReportInfo::TNvReportInfo(const QString &AFileName, const QString &AParamNames, const QString &ATitle,
                             bool ASingleRecordRpt, QAction *AMenuItem)
    : FileName(AFileName), ParamNames(AParamNames), Title(ATitle), SingleRecordRpt(ASingleRecordRpt),
      menuItem_(AMenuItem) {}

// The report owns its menu action. Deleting the action also removes it from the menu.
TNvReportInfo::~TNvReportInfo() { delete menuItem_.data(); }

// Backslashes become slashes under the program's folder: Reports\Inmate.rpt gives
// <appdir>/Reports/Inmate.rpt.
QString TNvReportInfo::FullFileName() const {
  QString file = FileName;
  file.replace(u'\\', u'/');
  return QCoreApplication::applicationDirPath() + u'/' + file;
}

void TNvReportInfo::Assign(const TNvReportInfo &Source) {
  FileName = Source.FileName;
  ParamNames = Source.ParamNames;
  ParamValues = Source.ParamValues;
  Title = Source.Title;
  SingleRecordRpt = Source.SingleRecordRpt;
  // CancelPrint and PrintFailed are not copied.
  menuItem_ = Source.menuItem_;
  AfterPrint = Source.AfterPrint;
  BeforePrint = Source.BeforePrint;
}

namespace {
QVariant firstValue(const QVariant &values) {
  return values.typeId() == QMetaType::QVariantList ? values.toList().value(0) : values;
}
}  // namespace

void TNvReportInfo::checkSingleRecord() const {
  // A single-record report with an empty first value raises before any library is loaded.
  if (SingleRecordRpt && firstValue(ParamValues).toString().isEmpty())
    throw EReportListError(QStringLiteral("Report number parameter cannot be blank for a single-record report"));
}

template <typename Run>
void TNvReportInfo::runReport(Run run) {
  checkSingleRecord();
  try {
    // A bridge is made and destroyed for each run, so the library loads and unloads every time. If
    // it failed to load, the first bridge call raises and reaches PrintFailed.
    TNvCrystalEx bridge;
    if (BeforePrint) BeforePrint(this);
    run(bridge);
  } catch (...) {
    // The menu comes back and the cancel flag is cleared; the error goes on.
    if (PrintFailed) PrintFailed();
    throw;
  }
  // This runs only after success. It also runs when CancelPrint stopped Print early, which
  // re-enables the menu.
  if (AfterPrint) AfterPrint(this, Title, firstValue(ParamValues).toString());
}

void TNvReportInfo::Print() {
  runReport([&](TNvCrystalEx &bridge) {
    // Checked after BeforePrint has disabled the menu; returning here skips the library but still
    // passes through AfterPrint.
    if (CancelPrint && CancelPrint()) return;
    bridge.SetShowSummary(false);
    bridge.SetSelectPrinter(false);
    bridge.PassParamsAndOpen(nullptr, {}, FullFileName(), ParamNames, ParamValues);
  });
}

void TNvReportInfo::SaveToFile(const QString &AFileName, TNvCrExportType AExportType) {
  runReport([&](TNvCrystalEx &bridge) {
    bridge.PassParamsAndExport(nullptr, {}, FullFileName(), AFileName, AExportType, ParamNames, ParamValues);
  });
}

void TNvReportInfo::ControlClick() {
  // Print runs inside hv::ui::runGuarded, which receives any error it raises instead of the
  // triggered signal.
  hv::ui::runGuarded([this] { Print(); });
}

TNvReportList::TNvReportList(QObject *AOwner) : QObject(AOwner) {}

TNvReportList::~TNvReportList() { Clear(); }

void TNvReportList::Clear() {
  // Cleared first, because it points into reports_.
  defaultReport_ = nullptr;
  reports_.clear();
}

void TNvReportList::setParamValue(TNvReportInfo &info) const {
  // A report whose parameter name is exactly "UniqueKey" gets the unique key; every other report
  // gets the report number.
  info.ParamValues = info.ParamNames == QLatin1String("UniqueKey") ? uniqueKey_ : reportNum_;
}

void TNvReportList::SetReportNum(const QString &value) {
  reportNum_ = value;
  for (auto &r : reports_) setParamValue(*r);
}

void TNvReportList::SetUniqueKey(const QString &value) {
  uniqueKey_ = value;
  for (auto &r : reports_) setParamValue(*r);
}

void TNvReportList::setMenuItemsEnabled(bool enabled) {
  for (auto &r : reports_)
    if (r->MenuItem()) r->MenuItem()->setEnabled(enabled);
}

void TNvReportList::BuildReportsMenu(hv::db::Connection *AConnection, const QString &AReportGroup,
                                     const QStringList &AReportTypes, QMenu *AMenuItem, TNvReportKind AReportKind) {
  Clear();
  std::unique_ptr<hv::db::DataSet> query(AConnection->createDataSet(nullptr));
  // :REPORTGROUP is bound, while &REPORTTYPE and &REPORTKIND are macros replaced by SQL text or
  // left empty.
  query->setSqlText(QStringLiteral(
      "SELECT U.DefaultReport, R.Title, R.FileName, R.SingleRecordRpt, R.ReportNumParamName FROM "
      "Cfg..CfgReportApplicability U LEFT JOIN Cfg..CfgReports R ON U.FK_Report = R.UniqueKey WHERE U.ProgramGroup = "
      ":REPORTGROUP &REPORTTYPE &REPORTKIND ORDER BY R.Title"));
  query->setReadOnly(true);
  QString kind;
  // Any other kind leaves the macro empty, so both single- and multi-record reports are listed.
  if (AReportKind == rkSingleRecord) kind = QStringLiteral("AND R.SingleRecordRpt = '1'");
  if (AReportKind == rkMultiRecord) kind = QStringLiteral("AND R.SingleRecordRpt = '0'");
  query->macroByName(QStringLiteral("REPORTKIND")).value = kind;
  // The group and the report types are bound.
  QString types;
  hv::db::ParamValues values{{QStringLiteral("REPORTGROUP"), AReportGroup}};
  if (!AReportTypes.isEmpty()) {
    QStringList names;
    for (const QString &t : AReportTypes) {
      // Types ["A","B"] give "AND U.ReportType IN (:REPORTTYPE0,:REPORTTYPE1)", with each value
      // bound under the name without its colon.
      names << QStringLiteral(":REPORTTYPE%1").arg(names.size());
      values.append({names.last().mid(1), t});
    }
    types = QStringLiteral("AND U.ReportType IN (") + names.join(u',') + u')';
  }
  SetBoundMacro(*query, QStringLiteral("REPORTTYPE"), types, values);
  query->open();
  defaultReport_ = nullptr;
  int index = 0;
  for (query->first(); !query->eof(); query->next(), ++index) {
    const QString title = query->fieldByName(QStringLiteral("Title")).asString();
    QAction *action = nullptr;
    if (AMenuItem) {
      QString caption = title;
      // Ampersands are doubled so a title shows them as text, not as a shortcut mark: "Bond &
      // Fees" becomes "Bond && Fees".
      action = new QAction(caption.replace(u'&', QStringLiteral("&&")));
      // The action's data is the row's position in the query's order.
      action->setData(index);
      AMenuItem->addAction(action);
    }
    auto info = std::make_unique<TNvReportInfo>(
        query->fieldByName(QStringLiteral("FileName")).asString(),
        query->fieldByName(QStringLiteral("ReportNumParamName")).asString(), title,
        query->fieldByName(QStringLiteral("SingleRecordRpt")).asBoolean(), action);
    setParamValue(*info);
    // The hooks capture the list, which owns every report, so they cannot outlive it.
    info->BeforePrint = [this](QObject *sender) {
      setMenuItemsEnabled(false);
      if (BeforePrint) BeforePrint(sender);
    };
    info->CancelPrint = [this] { return CancelPrint; };
    info->AfterPrint = [this](QObject *sender, const QString &description, const QString &reportNo) {
      if (AfterPrint) AfterPrint(sender, description, reportNo);
      setMenuItemsEnabled(true);
      CancelPrint = false;
    };
    info->PrintFailed = [this] {
      setMenuItemsEnabled(true);
      CancelPrint = false;
    };
    if (action) {
      TNvReportInfo *raw = info.get();
      // With the report as the connection's context, the slot is dropped when the report is
      // destroyed.
      QObject::connect(action, &QAction::triggered, raw, [raw] { raw->ControlClick(); });
    }
    // The first row flagged DefaultReport wins, and later flagged rows are ignored.
    if (!defaultReport_ && query->fieldByName(QStringLiteral("DefaultReport")).asBoolean()) defaultReport_ = info.get();
    reports_.push_back(std::move(info));
  }
}

void TNvReportList::PrintDefaultReport() {
  // Without a default report, nothing happens.
  if (defaultReport_) defaultReport_->Print();
}
