#pragma once
// Arm-band (wristband) identification labels on label sheets: one label
// per booking row, printed as many times as asked, down the columns of the
// sheet, optionally starting lower on a partly used sheet. The caller
// configures the page from a label printer's configuration row, points
// ppKarrow at the bookings to print and calls PrintReport.
#include <QObject>

#include <memory>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QWidget;

class TdtmInmateIDLabelsForDeskJet : public QObject {
  Q_OBJECT
 public:
  explicit TdtmInmateIDLabelsForDeskJet(QObject *owner = nullptr);
  ~TdtmInmateIDLabelsForDeskJet() override;

  // Labels to print for each booking row; labels left blank before the
  // first; labels that fit one column (learned from the first column of
  // the last print); labels to skip + labels to print.
  int iNumLabels = 0;
  int iLabelsToSkip = 0;
  int iTotalBandsPerColumn = 0;
  int iFirstRecordBands = 0;

  hv::report::DataSetPipeline ppKarrow{QStringLiteral("ppKarrow")};
  hv::report::Report rptIDLabels{QStringLiteral("rptIDLabels")};

  // Prints when the paper is taller than the detail band's print position
  // (True); otherwise prints nothing, says why (information box) and
  // returns False. Errors reach the caller.
  bool PrintReport(QWidget *parent = nullptr);

  // The layout's own page and label size, in millimetres.
  static constexpr double LabelHeight = 25.4;
  static constexpr double ColumnWidth = 69.85;

 private:
  void buildLayout();
  void reportRuleError(const QString &rule, const QString &message);
};

extern TdtmInmateIDLabelsForDeskJet *dtmInmateIDLabelsForDeskJet;
