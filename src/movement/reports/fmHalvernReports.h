#pragma once
// The seven layouts of the movement reports, their data pipelines and the
// text handlers that fill their computed fields. The report commands
// (movereports.h) create this holder for one command, point a pipeline at
// their query, set the titles and print one layout to the screen preview.
//
//   layout                      pipeline       groups
//   rptMoveDate                 dbpHalvern     SCHMOVDATE, BOOKNO, MOVENO
//   rptMoveDateDest             dbpHalvern     SCHMOVDATE, BOOKNO, MOVENO
//   rptFirstAppearanceCourt     dbpHalvern     COURT
//   rptAllFirstAppearanceDest   dbpHalvern     DEST
//   rptUnschMove                dbpHalvern     none
//   rptMoveInm                  dbpKarrow      BOOKNO; movements of dbpHalvern in a sub-report (MOVENO)
//   rptMoveGroup                dbpMoveGroup   MOVEMENT, SCHMOVDATE, BOOKNO, MOVENO
//
// Every layout heads its first page with the agency's name and logo from
// the master configuration (dtmMastCfg) and its title, and ends every page
// with the print time, the officer and "Page x of y".
#include <QHash>
#include <QObject>
#include <QString>

#include "movement/reports/reportvalues.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

namespace hv::db {
class DataSet;
}

// What the layouts print beside their rows.
struct TMoveReportTexts : TMoveReportRange {
  // Login name of the signed-in officer.
  QString xsHVUsername;
};

class TfrmHalvernReports : public QObject {
  Q_OBJECT
 public:
  explicit TfrmHalvernReports(QObject *owner = nullptr);
  ~TfrmHalvernReports() override;

  TMoveReportTexts Texts;
  // The booking data module's inmate-tracking query: the active tracking
  // rows of the booking in its parameter BookingNumber. Without it no
  // location line prints.
  hv::db::DataSet *qryInmateTracking_Select = nullptr;

  hv::report::DataSetPipeline dbpHalvern;    // movements
  hv::report::DataSetPipeline dbpKarrow;     // the inmate of the inmate movement report
  hv::report::DataSetPipeline dbpMoveGroup;  // the grouped report

  hv::report::Report rptMoveDate;
  hv::report::Report rptMoveDateDest;
  hv::report::Report rptFirstAppearanceCourt;
  hv::report::Report rptAllFirstAppearanceDest;
  hv::report::Report rptUnschMove;
  hv::report::Report rptMoveInm;
  hv::report::Report rptMoveGroup;

  // Every layout, in the order above.
  QList<hv::report::Report *> Layouts();

  // Sets a layout's title label and the page header's copy of it.
  static void SetTitle(hv::report::Report &report, const QString &titleLabel, const QString &headerLabel,
                       const QString &text);
  // Hides the "By Specific Date/Time of Movement" labels and the range
  // ("From:", "To:" and their dates and times) of a first-appearance layout.
  static void HideRangeLabels(hv::report::Report &report);

  // The location line of a booking: where its one active tracking row has
  // it checked in or out to; empty when it has no or several active rows.
  QString LocationText(const QString &bookNo);

  // Text handlers.
  void ppAgencyNAmeGetText(const hv::report::TextEvent &e, QString &text);
  void pplblDateFromGetText(const hv::report::TextEvent &e, QString &text);
  void pplblDateToGetText(const hv::report::TextEvent &e, QString &text);
  void pplblTimeFromGetText(const hv::report::TextEvent &e, QString &text);
  void pplblTimeToGetText(const hv::report::TextEvent &e, QString &text);
  void lblDestinationGetText(const hv::report::TextEvent &e, QString &text);
  void ppvarUserNameGetText(const hv::report::TextEvent &e, QString &text);
  // The inmate's name from the item's pipeline (movement, inmate or
  // grouped): "Last Title, First Middle".
  static void PersonNameGetText(const hv::report::TextEvent &e, QString &text);
  static void DestinationGetText(const hv::report::TextEvent &e, QString &text);
  static void dbtSCHMOVDATEGetText(const hv::report::TextEvent &e, QString &text);
  static void CourtGetText(const hv::report::TextEvent &e, QString &text);
  // Judge, vehicle, city and state.
  static void NotAvailableGetText(const hv::report::TextEvent &e, QString &text);
  static void CellNoGetText(const hv::report::TextEvent &e, QString &text);
  static void dbrtMoveCommentsGetRichText(const hv::report::TextEvent &e, QString &text);
  static void ppDBRichText5GetRichText(const hv::report::TextEvent &e, QString &text);
  static void ppVarSchMoveTimeGetText(const hv::report::TextEvent &e, QString &text);
  static void ppVblMoveTimeGetText(const hv::report::TextEvent &e, QString &text);
  static void ppVariable5GetText(const hv::report::TextEvent &e, QString &text);
  // The location line of the booking on the item's pipeline.
  void LocationGetText(const hv::report::TextEvent &e, QString &text);

  // The grouped report's heading of movements whose destination is no
  // configured movement.
  static QString UnconfiguredMovementText();

 private:
  hv::report::TextHandler bind(void (TfrmHalvernReports::*handler)(const hv::report::TextEvent &, QString &));

  void buildMoveDate(hv::report::Report &r, bool byDestination);
  void buildFirstAppearance(hv::report::Report &r, bool byCourt);
  void buildUnscheduled();
  void buildInmateMoves();
  void buildGrouped();

  // Common parts of the layouts.
  void setupPage(hv::report::Report &r, const QString &name, const QString &caption, double bottomMargin);
  double titleBand(hv::report::Report &r, hv::report::Pipeline *facilityPipeline, const QString &titleLabel,
                   const QString &title);
  void pageHeader(hv::report::Report &r, const QString &headerLabel, const QString &title);
  void pageFooter(hv::report::Report &r);
  void rangeLine(hv::report::Band &band, double top);
  // Under the title: a subtitle, the range and a rule; then the page header
  // and footer.
  void rangeTitle(hv::report::Report &r, double top, const QString &subtitle, const QString &headerLabel,
                  const QString &title);
  void moveDetail(hv::report::Band &band, double top, bool grouped, const QString &moveNoCaption);

  QHash<QString, QString> locations_;
};

extern TfrmHalvernReports *frmHalvernReports;
