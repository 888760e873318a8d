#pragma once
// Menus of the site's configured Crystal Reports report files: the reports
// of CFG's CfgReportApplicability / CfgReports that apply to a program group
// and to given report types, one menu action per report; a chosen report is
// printed or exported through the Crystal report bridge with the record's
// number as its parameter.
#include <QObject>
#include <QAction>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "devices/reports/nvcrystalex.h"

class QAction;
class QMenu;
namespace hv::db {
class Connection;
}

enum TNvReportKind { rkSingleRecord = 0, rkMultiRecord = 1, rkAll = 2 };

using TAfterPrintEvent = std::function<void(QObject *Sender, const QString &Description, const QString &ReportNo)>;
using TNotifyEvent = std::function<void(QObject *Sender)>;
using TCancelPrint = std::function<bool()>;

class TNvReportInfo : public QObject {
  Q_OBJECT
 public:
  TNvReportInfo(const QString &AFileName, const QString &AParamNames, const QString &ATitle, bool ASingleRecordRpt,
                QAction *AMenuItem);
  ~TNvReportInfo() override;  // frees its menu action (it leaves its menu)

  QString FileName, ParamNames, Title;
  bool SingleRecordRpt = false;
  QAction *MenuItem() const { return menuItem_; }
  QVariant ParamValues;  // one value, or a list for several parameter names
  TAfterPrintEvent AfterPrint;
  TNotifyEvent BeforePrint;
  TCancelPrint CancelPrint;
  // Runs when a print or export fails after the before-print handler.
  std::function<void()> PrintFailed;

  // The program's folder followed by FileName.
  QString FullFileName() const;
  void Assign(const TNvReportInfo &Source);

  // Shows the report (the library's own window) unless the cancel check says
  // so; a single-record report needs its number.
  void Print();
  void SaveToFile(const QString &AFileName, TNvCrExportType AExportType);
  // The menu action's handler: Print, its errors to the program's handler.
  void ControlClick();

 private:
  void checkSingleRecord() const;
  template <typename Run>
  void runReport(Run run);
  QPointer<QAction> menuItem_;
};

class TNvReportList : public QObject {
  Q_OBJECT
 public:
  explicit TNvReportList(QObject *AOwner = nullptr);
  ~TNvReportList() override;

  void Clear();
  // Empties the list (its actions leave the menu), then adds one report per
  // configured row in title order, an action for each under AMenuItem when
  // one is given.
  void BuildReportsMenu(hv::db::Connection *AConnection, const QString &AReportGroup, const QStringList &AReportTypes,
                        QMenu *AMenuItem, TNvReportKind AReportKind);
  void PrintDefaultReport();

  QString ReportNum() const { return reportNum_; }
  void SetReportNum(const QString &value);
  QString UniqueKey() const { return uniqueKey_; }
  void SetUniqueKey(const QString &value);

  TAfterPrintEvent AfterPrint;
  TNotifyEvent BeforePrint;
  bool CancelPrint = false;

  TNvReportInfo *DefaultReport() const { return defaultReport_; }
  int Count() const { return int(reports_.size()); }
  TNvReportInfo *Report(int i) const { return reports_.at(size_t(i)).get(); }

 private:
  void setParamValue(TNvReportInfo &info) const;
  void setMenuItemsEnabled(bool enabled);
  std::vector<std::unique_ptr<TNvReportInfo>> reports_;
  QString reportNum_, uniqueKey_;
  TNvReportInfo *defaultReport_ = nullptr;
};
