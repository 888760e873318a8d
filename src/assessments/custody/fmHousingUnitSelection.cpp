#include "assessments/custody/fmHousingUnitSelection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "assessments/common/assessmentcommon.h"
#include "assessments/custody/dmCustodyAssessReport.h"
#include "booking_data/dmKarrow.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/modalresult.h"

QPointer<TfrmHousingUnitSelection> frmHousingUnitSelection;

namespace {
// Where a node keeps its housing record.
constexpr int kHousingRecordRole = Qt::UserRole + 1;

QString column(const hv::db::DataSet &rows, const char *name) {
  const hv::db::Field *f = rows.findField(QLatin1String(name));
  return f ? f->asString().trimmed() : QString();
}

QString nodeText(const char *level, const QString &value) {
  return QLatin1String(level) + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("Unassigned") : value);
}

// The housing record of a row down to a level: 0 dorm, 1 pod, 2 floor,
// 3 cell, 4 bed. Each part below the dorm is left out when empty; the
// node's own part ends the text.
QString housingRecord(const QString &facility, const hv::db::DataSet &rows, int level) {
  QString record = facility + u'*';
  const QString dorm = column(rows, "dormcode");
  if (level == 0) return record + dorm;
  if (!dorm.isEmpty()) record += dorm + u'*';
  const QString tower = column(rows, "tower");
  if (!tower.isEmpty()) record += tower + u'*';
  const QString parts[] = {column(rows, "POD"), column(rows, "FLOOR"), column(rows, "cellno"), column(rows, "beddesc")};
  for (int i = 0; i < level; ++i) {
    if (i == level - 1) return record + parts[i];
    if (!parts[i].isEmpty()) record += parts[i] + u'*';
  }
  return record;
}
}  // namespace

TfrmHousingUnitSelection::TfrmHousingUnitSelection(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmHousingUnitSelection"));
  setWindowTitle(QStringLiteral("Housing Unit Selection"));
  auto *layout = new QVBoxLayout(this);
  tvHousing = new QTreeWidget(this);
  tvHousing->setObjectName(QStringLiteral("tvHousing"));
  tvHousing->setHeaderHidden(true);
  layout->addWidget(tvHousing, 1);
  layout->addLayout(okCancelButtons(bbOK, bbCancel, [this] { OKClick(); }, [this] { CancelClick(); }));
  connect(tvHousing, &QTreeWidget::itemActivated, this, [this] { OKClick(); });
  resize(360, 480);
  FormCreate();
}

TfrmHousingUnitSelection::~TfrmHousingUnitSelection() = default;

QString TfrmHousingUnitSelection::HousingRecord(const QTreeWidgetItem *node) {
  return node ? node->data(0, kHousingRecordRole).toString() : QString();
}

void TfrmHousingUnitSelection::FormCreate() {
  try {
    if (!dtmKarrow) return;
    TdtmCustodyAssessReport &rep = CustodyAssessReport();
    rep.qryHousingUnit.close();
    rep.qryHousingUnit.paramByName(QStringLiteral("FACILITYID")).value = dtmKarrow->xsFacilityID;
    rep.qryHousingUnit.open();
    BuildTree(rep.qryHousingUnit, dtmKarrow->xsFacilityID);
    rep.qryHousingUnit.close();
  } catch (...) {
    hv::assessments::ReportHandlerError(QStringLiteral("TfrmHousingUnitSelection.FormCreate"));
  }
}

void TfrmHousingUnitSelection::BuildTree(hv::db::DataSet &rows, const QString &facility) {
  tvHousing->clear();
  if (rows.isEmpty()) return;
  auto add = [&](QTreeWidgetItem *parent, const QString &text, int level) {
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvHousing);
    node->setText(0, text);
    node->setData(0, kHousingRecordRole, housingRecord(facility, rows, level));
    return node;
  };
  QTreeWidgetItem *dormNode = nullptr, *podNode = nullptr, *floorNode = nullptr, *cellNode = nullptr;
  QString dorm, pod, floor, cell;
  bool first = true;
  for (rows.first(); !rows.eof(); rows.next()) {
    const QString rowDorm = column(rows, "dormcode"), rowPod = column(rows, "POD"), rowFloor = column(rows, "FLOOR"),
                  rowCell = column(rows, "cellno");
    if (first || rowDorm != dorm) {
      // A new dorm starts a new branch down to the cell.
      first = false;
      dorm = rowDorm;
      pod = rowPod;
      floor = rowFloor;
      cell = rowCell;
      dormNode = add(nullptr, nodeText("Dorm", dorm), 0);
      podNode = add(dormNode, nodeText("Pod", pod), 1);
      floorNode = add(podNode, nodeText("Floor", floor), 2);
      cellNode = add(floorNode, nodeText("Cell", cell), 3);
    } else {
      bool newPod = false, newFloor = false;
      if (rowPod != pod) {
        pod = rowPod;
        podNode = add(dormNode, nodeText("Pod", pod), 1);
        newPod = true;
      }
      if (rowFloor != floor || newPod) {
        floor = rowFloor;
        floorNode = add(podNode, nodeText("Floor", floor), 2);
        newFloor = true;
      }
      if (rowCell != cell || newFloor) {
        cell = rowCell;
        cellNode = add(floorNode, nodeText("Cell", cell), 3);
      }
    }
    add(cellNode, column(rows, "beddesc"), 4);
  }
  rows.first();
}

void TfrmHousingUnitSelection::OKClick() {
  if (dtmKarrow && tvHousing->currentItem()) dtmKarrow->xsHousingUnit = HousingRecord(tvHousing->currentItem());
  setModalResult(hv::ui::mrOk);
}

void TfrmHousingUnitSelection::CancelClick() {
  if (dtmKarrow) dtmKarrow->xsHousingUnit.clear();
  setModalResult(hv::ui::mrCancel);
}

void TfrmHousingUnitSelection::closeEvent(QCloseEvent *e) {
  // Not the Cancel button's way out: nothing is chosen, nothing emptied.
  QDialog::closeEvent(e);
}

int ShowHousingUnitSelection() {
  auto form = std::make_unique<TfrmHousingUnitSelection>();
  frmHousingUnitSelection = form.get();
  const int result = form->exec();
  frmHousingUnitSelection = nullptr;
  return result;
}
