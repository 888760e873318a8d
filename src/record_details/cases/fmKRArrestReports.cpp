#include "record_details/cases/fmKRArrestReports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/progressbar.h"
#include "record_details/cases/casesinternal.h"
#include "record_details/dmJailArrest.h"

using namespace cases_detail;
using hv::db::DataSet;

namespace {

// The report's own columns: the jail database's date functions do not
// exist in the arrest database.
const QString kNewestFirst = QStringLiteral("Arr.ARR_DATE DESC, Arr.ARR_TIME DESC");
const QString kOldestFirst = QStringLiteral("Arr.ARR_DATE, Arr.ARR_TIME");

QString hiddenReportFilter() {
  QString no = text(dm().qryCases, "ARRESTNO");
  return QStringLiteral("ARRESTNO <> '") + no.replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

TfrmKRArrestReports::TfrmKRArrestReports(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmKRArrestReports"));
  setWindowTitle(QStringLiteral("Arrest Reports"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  // On a small screen the window gives way to the screen's available area.
  resize(hv::ui::sizeWithinScreen(this, QSize(1024, 768)));
  TdtmJailArrest &a = *dtmJailArrest;
  auto *v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Arrest And Warrants:"), this));
  dbgArrests = new hv::ui::DataGrid(this);
  dbgArrests->setObjectName(QStringLiteral("dbgArrests"));
  dbgArrests->setColumns({{QStringLiteral("ARRESTNO"), 16, QStringLiteral("Arrest No")},
                          {QStringLiteral("OFFENSENO"), 14, QStringLiteral("Offense No")},
                          {QStringLiteral("ARR_DATE"), 11, QStringLiteral("Arrest Date")},
                          {QStringLiteral("ARR_TIME"), 8, QStringLiteral("ArrestTime")},
                          {QStringLiteral("ArrTypeLongLookup"), 20, QStringLiteral("Arrest Type")},
                          {QStringLiteral("WarStatusLookup"), 16, QStringLiteral("Warrant Status")},
                          {QStringLiteral("COURTCASE"), 16, QStringLiteral("Court Case #")}});
  dbgArrests->setTitleButtons(true);
  // An unfinished report is drawn silver; its current row a darker silver
  // in the grid's plain text colour, so that it reads clearly and still
  // stands out from the other rows (the selection's white text is lost on
  // silver).
  dbgArrests->onCalcCellColors = [](hv::ui::DataGrid &grid, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (!text(dtmJailArrest->qryArrest, "FINISHED").trimmed().isEmpty()) return;
    style.background = cell.highlight ? clSilver.darker(130) : clSilver;
    if (cell.highlight) style.foreground = grid.palette().color(QPalette::Active, QPalette::Text);
  };
  dbgArrests->onTitleButtonClick = [this](hv::ui::DataGrid &, const QString &name) {
    hv::ui::runGuarded([&] { SortBy(name); });
  };
  connect(dbgArrests, &hv::ui::DataGrid::rowActivated, this,
          [this] { hv::ui::runGuarded([this] { BitBtnImportArrestChargesClick(); }); });
  v->addWidget(dbgArrests, 2);
  chkShowImported = new QCheckBox(QStringLiteral("Show Imported Records"), this);
  chkShowImported->setObjectName(QStringLiteral("chkShowImported"));
  connect(chkShowImported, &QCheckBox::clicked, this,
          [this](bool on) { hv::ui::runGuarded([&] { ShowImportedRecords(on); }); });
  v->addWidget(chkShowImported);
  auto *h = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Selected Arrest Charges:"), this));
  dbgCharges = new hv::ui::DataGrid(this);
  dbgCharges->setObjectName(QStringLiteral("dbgCharges"));
  dbgCharges->setColumns({{QStringLiteral("FSN"), 14, QStringLiteral("Charge #")},
                          {QStringLiteral("FCICCODEV"), 10, QStringLiteral("Charge Code")},
                          {QStringLiteral("FSDESC"), 40, QStringLiteral("Charge Description")}});
  dbgCharges->setMultiSelect(true);
  // The charges are imported (and numbered) in the order they were marked.
  dbgCharges->onMultiSelectRecord = [this](hv::ui::DataGrid &, int, bool selecting, bool &) {
    const QString key = text(dtmJailArrest->qryArr_Afss, "UNIQUEKEY");
    FMarkOrder.removeAll(key);
    if (selecting) FMarkOrder.append(key);
  };
  left->addWidget(dbgCharges, 1);
  h->addLayout(left, 3);
  auto *right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Selected Arrest Victims:"), this));
  dbgVictims = new hv::ui::DataGrid(this);
  dbgVictims->setObjectName(QStringLiteral("dbgVictims"));
  dbgVictims->setColumns({{QStringLiteral("ECSOID"), 14, QStringLiteral("MNI No")},
                          {QStringLiteral("LNAME"), 16, QStringLiteral("Last Name")},
                          {QStringLiteral("FNAME"), 14, QStringLiteral("First Name")},
                          {QStringLiteral("MNAME"), 12, QStringLiteral("Middle Name")}});
  dbgVictims->setMaskHandler([](const hv::db::Field &) -> std::optional<QString> {
    if (dm().xsKRViewJuvenileInfoAccessLevel == QLatin1String("XX") &&
        flag(dtmJailArrest->qryArr_Per_Victims, "IsJuvenile"))
      return QStringLiteral("[JUVENILE]");
    return std::nullopt;
  });
  right->addWidget(dbgVictims, 1);
  h->addLayout(right, 2);
  v->addLayout(h, 2);
  auto *buttons = new QHBoxLayout;
  BitBtnImportArrestCharges = new QPushButton(QStringLiteral("&Import Arrest Charges"), this);
  BitBtnImportArrestCharges->setObjectName(QStringLiteral("BitBtnImportArrestCharges"));
  btnSelectAllCharges = new QPushButton(QStringLiteral("&Select ALL Charges"), this);
  btnSelectAllCharges->setObjectName(QStringLiteral("btnSelectAllCharges"));
  btnSelectAllCharges->setToolTip(
      QStringLiteral("Click to select all charges or use [ SHIFT + CLICK ] to select charges"));
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // The captions stand clear of their buttons' edges.
  for (QPushButton *b : {BitBtnImportArrestCharges, btnSelectAllCharges, btnClose})
    b->setMinimumWidth(hv::ui::captionClearWidth(b, {b->text()}));
  buttons->addWidget(BitBtnImportArrestCharges);
  buttons->addWidget(btnSelectAllCharges);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  v->addLayout(buttons);
  hv::ui::setButtonClickHandler(BitBtnImportArrestCharges, [this] { BitBtnImportArrestChargesClick(); });
  hv::ui::setButtonClickHandler(btnSelectAllCharges, [this] { SelectAllCharges(); });
  hv::ui::setButtonClickHandler(btnClose, [this] { done(hv::ui::mrAbort); });

  // The report already imported into this case is hidden.
  DataSet &reports = a.qryArrest;
  FHiddenFilter = hiddenReportFilter();
  reports.setFilter(FHiddenFilter);
  reports.setFiltered(true);
  RefreshQueryAndRelocate(&reports, true);
  if (!reports.isEmpty()) {
    reports.next();
    reports.first();
    a.qryArrestAfterScroll(reports);
  }
  if (!a.tblCfgArrType.active()) a.tblCfgArrType.open();
  for (DataSet *ds : {static_cast<DataSet *>(&a.qryArr_Afss), static_cast<DataSet *>(&a.qryArr_Per_Victims)})
    if (ds->active()) ds->refresh();
  dbgArrests->setDataSet(&reports);
  ShowListsOfTheReport();
  connect(&reports, &DataSet::rowsReset, this, [this] { ShowListsOfTheReport(); });
}

void TfrmKRArrestReports::ShowListsOfTheReport() {
  // With no report in the list (the case's own one hidden), the charges
  // and victims grids are empty rather than those of the report shown
  // before.
  TdtmJailArrest &a = *dtmJailArrest;
  const bool shown = hasRow(a.qryArrest);
  DataSet *charges = shown ? &a.qryArr_Afss : nullptr, *victims = shown ? &a.qryArr_Per_Victims : nullptr;
  if (dbgCharges->dataSet() != charges) dbgCharges->setDataSet(charges);
  if (dbgVictims->dataSet() != victims) dbgVictims->setDataSet(victims);
}

TfrmKRArrestReports::~TfrmKRArrestReports() = default;

void TfrmKRArrestReports::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (!FOrder.isEmpty()) return;
  FOrder = kNewestFirst;
  SetOrderByIfChanged(&dtmJailArrest->qryArrest, FOrder);
}

void TfrmKRArrestReports::SortBy(const QString &field) {
  const QString asc = field + QStringLiteral(" ASC");
  FOrder = FOrder == asc ? field + QStringLiteral(" DESC") : asc;
  SetOrderByIfChanged(&dtmJailArrest->qryArrest, FOrder);
}

void TfrmKRArrestReports::ShowImportedRecords(bool show) {
  DataSet &reports = dtmJailArrest->qryArrest;
  reports.setFilter(show ? QString() : FHiddenFilter);
  reports.setFiltered(!show);
}

void TfrmKRArrestReports::SelectAllCharges() {
  if (!hasRow(dtmJailArrest->qryArr_Afss)) {
    hv::ui::informationBox(QStringLiteral("No charges to select from."));
    return;
  }
  dbgCharges->markAllRows();
}

bool TfrmKRArrestReports::BitBtnImportArrestChargesClick() {
  TdtmKarrow &d = dm();
  TdtmJailArrest &a = *dtmJailArrest;
  DataSet &report = a.qryArrest;
  // With no report shown (the case's own one hidden) there is nothing to
  // import, whatever the charges list still holds.
  if (!hasRow(report) || !hasRow(a.qryArr_Afss)) {
    hv::ui::informationBox(QStringLiteral("No Charges to import available on selected Arrest report.\r\n\nPlease select "
                                          "another report from top grid."));
    return false;
  }
  QList<int> chosen = dbgCharges->selectedRows();
  {
    // Marked one by one: in that order; marked all at once: in list order.
    DataSet &charges = a.qryArr_Afss;
    QHash<int, int> rank;
    for (int row : chosen) {
      DataSet::DisplayRow shown(charges, row);
      const int at = FMarkOrder.indexOf(text(charges, "UNIQUEKEY"));
      rank.insert(row, at < 0 ? int(FMarkOrder.size()) + row : at);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&](int x, int y) { return rank.value(x) < rank.value(y); });
  }
  if (chosen.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("You must select an Arrest Charge or click Cancel to \r\nreturn to the "
                                          "Charges list."));
    return false;
  }
  if (const QString notReady = ReportNotReadyText(report); !notReady.isEmpty()) {
    hv::ui::informationBox(notReady);
    return false;
  }
  const QString arrestNo = text(report, "ARRESTNO");
  if (text(d.qryCases, "ARRESTNO").trimmed() != arrestNo.trimmed()) {
    if (const QString elsewhere = ImportedIntoAnotherCaseRefusal(d, arrestNo, false); !elsewhere.isEmpty()) {
      hv::ui::warningBox(elsewhere);
      return false;
    }
  }
  // A bond past what a case or a charge holds: refused before anything is
  // written.
  if (const QString refusal = ImportedBondRefusal(d, chosen); !refusal.isEmpty()) {
    hv::ui::informationBox(refusal);
    return false;
  }
  auto progress = std::make_unique<TfrmJail_Progress>();
  frmJail_Progress = progress.get();
  try {
    progress->lblProcess->setText(QStringLiteral("Importing Charges Please Wait..."));
    progress->prgJAIL->setMaximum(100);
    progress->prgJAIL->setValue(0);
    progress->prgJAIL->setStep(10);
    progress->show();
    DataSet &b = bookingRow();
    const QString book = hasRow(b) ? text(b, "BOOKNO") : d.xsKRNO, person = hasRow(b) ? text(b, "ECSOID") : d.xsKRMNINO;
    // The import's start and end rows are stored with the import itself:
    // an import that stored nothing (refused, or rolled back) leaves
    // neither.
    const auto importRow = [&](const QString &note) {
      return [&d, book, person, note] {
        d.WriteKarrowTransLogIn(d.dbJAIL, book, person, QString(), note, QStringLiteral("KRCase,KRCharge,KRVictims"),
                                etImport);
      };
    };
    const bool imported = d.ImportArrestCharges(chosen, importRow(QStringLiteral("Import Arrest Reports - Start")),
                                                importRow(QStringLiteral("Import Arrest Reports - End")));
    dbgCharges->unmarkAllRows();
    FMarkOrder.clear();
    if (progress) progress->prgJAIL->stepIt();
    frmJail_Progress = nullptr;
    progress.reset();
    done(hv::ui::mrAbort);
    return imported;
  } catch (const std::exception &e) {
    frmJail_Progress = nullptr;
    progress.reset();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRArrestReports.BitBtnImportArrestChargesClick"));
    return false;
  }
}

void TfrmKRArrestReports::done(int r) {
  TdtmJailArrest &a = *dtmJailArrest;
  if (a.tblCfgArrType.active()) a.tblCfgArrType.close();
  dbgArrests->setDataSet(nullptr);
  dbgCharges->setDataSet(nullptr);
  dbgVictims->setDataSet(nullptr);
  a.qryArrest.setFilter(QString());
  a.qryArrest.setFiltered(true);
  SetOrderByIfChanged(&a.qryArrest, kOldestFirst);
  TOrnThemeForm::done(r);
}

int ViewArrestReportsList() {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmKRArrestReports.ViewArrestReportsList"), [] {
    if (!dtmJailArrest) return int(hv::ui::mrAbort);
    TfrmKRArrestReports form;
    return form.exec();
  });
}
