#pragma once
// A look-up dialog kept by a data module: its caption, columns and look-up
// dataset are set once; Execute shows it modally over the dataset and, on
// OK, leaves the dataset on the chosen row.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

class QWidget;

namespace hv::ui {
class LookupDialog;
}

class TKarrowLookupDialog : public QObject {
  Q_OBJECT
 public:
  explicit TKarrowLookupDialog(QObject *owner = nullptr) : QObject(owner) {}

  QString Caption;
  hv::db::DataSet *LookupTable = nullptr;
  QList<hv::ui::DataColumn> Selected;  // the columns shown, in order
  int MaxHeight = 0;                   // 0: no limit
  bool UpperCaseSearch = false;        // typed search text in capitals
  bool ShowCancel = true;
  // Runs before the dialog shows (the dialog's own set-up).
  std::function<void(hv::ui::LookupDialog &)> OnInitDialog;

  // Opens the look-up dataset when it is closed and shows the dialog; true
  // when the officer chose a row with OK.
  bool Execute(QWidget *parent = nullptr);
};
