#include "record_details/cases/fmChargeSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "platform/ui/datagrid.h"
#include "record_details/cases/casesinternal.h"
#include "platform/ui/cursor.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"

TfrmChargeSelect::TfrmChargeSelect(QWidget *AOwner, const QString &sBookNo, const QString &sCaseNo)
    : TOrnThemeForm(AOwner) {
  setObjectName(QStringLiteral("frmChargeSelect"));
  setWindowTitle(QStringLiteral("Select Charges to print"));
  resize(900, 420);
  auto *v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Select the charges you wish to display on the report"), this));
  hv::db::DataSet &q = dtmKarrow->qrySelectedCharges;
  q.close();
  q.paramByName(QStringLiteral("BookNo")).value = sBookNo;
  q.paramByName(QStringLiteral("CaseNo")).value = sCaseNo;
  dbgCharges = new hv::ui::DataGrid(this);
  dbgCharges->setObjectName(QStringLiteral("dbgCharges"));
  // A check column shows the chosen charges; a click chooses one charge,
  // Ctrl+click adds or removes one, Shift+click a range.
  QList<hv::ui::DataColumn> columns = cases_detail::CaseChargeColumns();
  columns.prepend(hv::ui::DataColumn(QStringLiteral("Selected"), 3, QStringLiteral(" ")));
  dbgCharges->setColumns(columns);
  dbgCharges->setTitleLines(2);
  dbgCharges->setMultiSelect(true);
  dbgCharges->setMarkColumn(QStringLiteral("Selected"));
  dbgCharges->setClickReplacesMarks(true);
  dbgCharges->setMarkKeyField(QStringLiteral("UNIQUEKEY"));
  v->addWidget(dbgCharges, 1);
  auto *h = new QHBoxLayout;
  btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
  btnDeselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
  btnSubmit = new QPushButton(QStringLiteral("Submit"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton *b : {btnSelectAll, btnDeselectAll}) h->addWidget(b);
  h->addStretch(1);
  h->addWidget(btnSubmit);
  h->addWidget(btnCancel);
  v->addLayout(h);
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { dbgCharges->markAllRows(); });
  connect(btnDeselectAll, &QPushButton::clicked, this, [this] { dbgCharges->unmarkAllRows(); });
  hv::ui::setButtonClickHandler(btnSubmit, [this] {
    FChargeKeys = dbgCharges->markedValues(QStringLiteral("UNIQUEKEY"));
    done(hv::ui::mrOk);
  });
  hv::ui::setButtonClickHandler(btnCancel, [this] {
    FChargeKeys.clear();
    done(hv::ui::mrCancel);
  });
}

TfrmChargeSelect::~TfrmChargeSelect() = default;

void TfrmChargeSelect::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  hv::db::DataSet &q = dtmKarrow->qrySelectedCharges;
  if (q.active()) return;
  FChargeKeys.clear();
  q.open();
  dbgCharges->setDataSet(&q);
}

void TfrmChargeSelect::done(int r) {
  if (dbgCharges->dataSet()) dbgCharges->unmarkAllRows();
  dbgCharges->setDataSet(nullptr);
  dtmKarrow->qrySelectedCharges.close();
  TOrnThemeForm::done(r);
}
