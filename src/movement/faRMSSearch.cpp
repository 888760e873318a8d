#include "movement/faRMSSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "movement/searchcontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"

namespace hv::movement {

TfraRMSSearch::TfraRMSSearch(QWidget *owner) : QWidget(owner) {
  setObjectName(QStringLiteral("fraRMSSearch"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  pcSearch = new QTabWidget(this);
  pcSearch->setObjectName(QStringLiteral("pcSearch"));
  layout->addWidget(pcSearch, 1);

  tsAdvancedSearch = new QWidget;
  tsAdvancedSearch->setObjectName(QStringLiteral("tsAdvancedSearch"));
  auto *advancedLayout = new QVBoxLayout(tsAdvancedSearch);
  mmSummary = new QPlainTextEdit(tsAdvancedSearch);
  mmSummary->setObjectName(QStringLiteral("mmSummary"));
  mmSummary->setReadOnly(true);
  mmSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setFixedPitch(true);
  mmSummary->setFont(courier);
  advancedLayout->addWidget(mmSummary);
  pcSearch->addTab(tsAdvancedSearch, QStringLiteral("Advanced (&9)"));

  // The side panel: the count and the three commands.
  auto *side = new QVBoxLayout;
  auto *countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(QStringLiteral("Count:"), this));
  lblResultCount = new QLabel(QStringLiteral("0"), this);
  lblResultCount->setObjectName(QStringLiteral("lblResultCount"));
  countRow->addWidget(lblResultCount, 1);
  side->addLayout(countRow);
  ckAdvancedSearchEnabled = new QCheckBox(QStringLiteral("Adv Search"), this);
  ckAdvancedSearchEnabled->setObjectName(QStringLiteral("ckAdvancedSearchEnabled"));
  ckAdvancedSearchEnabled->setToolTip(QStringLiteral("Advanced Search"));
  side->addWidget(ckAdvancedSearchEnabled);

  auto command = [&](hv::ui::Action *&action, QPushButton *&button, const char *name, const QString &caption,
                     const QString &buttonCaption, Qt::Key key, std::function<void()> run) {
    action = new hv::ui::Action(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setOnExecute(std::move(run));
    addAction(action);
    button = new QPushButton(buttonCaption, this);
    button->setObjectName(QStringLiteral("btn") + QLatin1String(name + 3));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, action, [action] { action->execute(); });
    connect(action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
    side->addWidget(button);
  };
  command(actApply, btnApply, "actApply", QStringLiteral("&Search"), QStringLiteral("Search (F8)"), Qt::Key_F8,
          [this] { actApplyExecute(); });
  command(actSave, btnSave, "actSave", QStringLiteral("Save Sea&rch"), QStringLiteral("Save Search (F9)"), Qt::Key_F9,
          [this] { actSaveExecute(); });
  command(actClearAll, btnClearAll, "actClearAll", QStringLiteral("&Clear"), QStringLiteral("Clear (F10)"),
          Qt::Key_F10, [this] { ClearAll(); });
  side->addStretch(1);
  layout->addLayout(side);

  connect(pcSearch, &QTabWidget::currentChanged, this, [this](int index) {
    if (!changingPage_) hv::ui::runGuarded([&] { PageChanged(index); });
  });
  connect(ckAdvancedSearchEnabled, &QCheckBox::clicked, this,
          [this](bool checked) { hv::ui::runGuarded([&] { SetAdvancedSearchEnabled(checked); }); });
  connect(qApp, &QApplication::focusChanged, this, &TfraRMSSearch::FocusChanged);

  // The Advanced page stays hidden until advanced mode is on.
  SetAdvancedSearchEnabled(false);
}

TfraRMSSearch::~TfraRMSSearch() { DetachControls(); }

void TfraRMSSearch::DetachControls() {
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject *child : findChildren<QObject *>()) {
    child->removeEventFilter(this);
    disconnect(child, nullptr, this, nullptr);
  }
}

hv::db::DataSet *TfraRMSSearch::DataSet() const { return filterList_.DataSet(); }
void TfraRMSSearch::SetDataSet(hv::db::DataSet *dataSet) {
  if (hv::db::DataSet *before = filterList_.DataSet()) disconnect(before, nullptr, this, nullptr);
  filterList_.SetDataSet(dataSet);
  if (!dataSet) return;
  // The count is that of the rows listed, whatever changed them: a search,
  // the list read again, a row found gone when it was to be changed.
  const auto recount = [this] { UpdateResultCountDisplay(false); };
  connect(dataSet, &hv::db::DataSet::rowsReset, this, recount);
  connect(dataSet, &hv::db::DataSet::rowRemoved, this, recount);
  connect(dataSet, &hv::db::DataSet::rowInserted, this, recount);
  connect(dataSet, &hv::db::DataSet::closed, this, recount);
}

int TfraRMSSearch::AdvancedPageIndex() const { return pcSearch->indexOf(tsAdvancedSearch); }

QWidget *TfraRMSSearch::AddSearchPage(const QString &caption) {
  auto *page = new QWidget;
  const QSignalBlocker block(pcSearch);
  pcSearch->insertTab(AdvancedPageIndex(), page, caption);
  return page;
}

void TfraRMSSearch::SetActivePage(int index) { pcSearch->setCurrentIndex(index); }

void TfraRMSSearch::PageChanged(int index) {
  if (index < 0) return;
  filterList_.UpdateAllFromControls();
  if (!advancedSearchEnabled_) {
    // Only the new page's filters count.
    filterList_.SetEnabled(false);
    filterList_.SetAllEnabledCheckBoxToDefault(true);
    filterList_.ResetAllValues({ftFilter});
  }
  if (!filterList_.GetGroupsEnabled({index})) filterList_.SetGroupsEnabledToDefault({index});
  filterList_.UpdateAllControls();
  if (index == AdvancedPageIndex()) RefreshSummary();
  FocusFirstControl(index);
}

void TfraRMSSearch::SetAdvancedSearchEnabled(bool enabled) {
  advancedSearchEnabled_ = enabled;
  {
    const QSignalBlocker block(ckAdvancedSearchEnabled);
    ckAdvancedSearchEnabled->setChecked(enabled);
  }
  if (!enabled) filterList_.ResetAllValues({ftFilter});
  // Hiding the Advanced page while it is active moves to another page,
  // which handles the change of page.
  pcSearch->setTabVisible(AdvancedPageIndex(), enabled);
  // Back in normal mode only the active page's filters may count: filters
  // other pages enabled would go on restricting the search unseen.
  if (!enabled && !changingPage_ && pcSearch->currentIndex() >= 0 && pcSearch->currentIndex() != AdvancedPageIndex())
    PageChanged(pcSearch->currentIndex());
  RefreshSummary();
}

void TfraRMSSearch::RefreshSummary() {
  const QString summary = filterList_.Summary();
  mmSummary->setPlainText(summary);
  mmSummary->setToolTip(SummaryToolTip(summary));
}

void TfraRMSSearch::FocusFirstControl(int pageIndex) {
  QWidget *page = pcSearch->widget(pageIndex);
  if (!page) return;
  // The page's first control in the window's tab order (the window may
  // have put the page's controls anywhere in its chain): the chain is
  // walked once round from the page control's tab bar.
  QWidget *start = pcSearch->tabBar();
  for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

bool TfraRMSSearch::IsFullTextSearchError(const hv::db::DbError &e) {
  const int code = e.nativeCode();
  return code == 7630 || code == 7632 || code == 7645;
}

void TfraRMSSearch::RunSearch() {
  filterList_.UpdateAllFromControls();
  if (advancedSearchEnabled_) {
    SetActivePage(AdvancedPageIndex());
    RefreshSummary();
    QCoreApplication::processEvents();
  }
  try {
    const hv::ui::BusyCursor busy;
    filterList_.ApplyFilter();
    filterList_.UpdateAllControls();
    filterList_.SetModified(false);
    lblResultCount->clear();
    UpdateResultCountDisplay(true);
  } catch (const hv::db::DbError &e) {
    if (!IsFullTextSearchError(e)) throw;
    hv::ui::errorBox(e.message() + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("See the application help for information about using complex full-text searches."));
    return;
  }
  SearchCompleted();
}

void TfraRMSSearch::actApplyExecute() {
  // An edit being typed in gives up its value when it loses the focus.
  btnApply->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  BeforeSearch();
  RunSearch();
}

void TfraRMSSearch::SearchCompleted() {
  if (OnSearchComplete) OnSearchComplete();
}

void TfraRMSSearch::UpdateResultCountDisplay(bool showWarning) {
  const hv::db::DataSet *ds = DataSet();
  const int count = ds && ds->active() ? ds->recordCount() : 0;
  const int limit = filterList_.ResultsLimit();
  const bool limited = limit > 0 && count >= limit;
  lblResultCount->setText(QString::number(count));
  QPalette p = lblResultCount->palette();
  p.setColor(QPalette::WindowText, limited ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  lblResultCount->setPalette(p);
  if (limited && showWarning)
    hv::ui::warningBox(QStringLiteral("Requested search was limited to the first ") + QString::number(limit) +
                       QStringLiteral(" matches.") + QStringLiteral("\r\n\t") +
                       QStringLiteral("     Please be more specific."));
}

void TfraRMSSearch::ClearSearchResults() {
  filterList_.OpenEmptyDataSet();
  UpdateResultCountDisplay(false);
}

void TfraRMSSearch::ClearAll() {
  filterList_.ResetAllValues({ftFilter});
  filterList_.SetAllEnabledCheckBoxToDefault(true);
  for (int i = 0; i < pcSearch->count(); ++i) filterList_.SetGroupsEnabledToDefault({i});
  filterList_.UpdateAllControls();
  RefreshSummary();
  FocusFirstControl(pcSearch->currentIndex());
}

void TfraRMSSearch::actSaveExecute() {
  if (advancedSearchEnabled_) {
    SetActivePage(AdvancedPageIndex());
    RefreshSummary();
  }
  const QString state = SearchString();
  if (OnSaveSearch) OnSaveSearch(state, summary_);
}

QString TfraRMSSearch::SearchString() {
  BeforeSearch();
  filterList_.UpdateAllFromControls();
  const int page = qMax(0, pcSearch->currentIndex());
  const QString state = searchStateText(page, advancedSearchEnabled_, filterList_.StateStr());
  summary_ = searchSummaryText(pcSearch->tabText(page), filterList_.Summary());
  return state;
}

void TfraRMSSearch::SetSearchString(const QString &value) {
  ClearAll();
  const SearchStateHeader header = searchStateHeader(value);
  int page = header.pageIndex;
  if (page >= pcSearch->count() || (page == AdvancedPageIndex() && !header.advancedSearch)) page = 0;
  changingPage_ = true;
  try {
    SetAdvancedSearchEnabled(header.advancedSearch);
    SetActivePage(page);
  } catch (...) {
    changingPage_ = false;
    throw;
  }
  changingPage_ = false;
  PageChanged(pcSearch->currentIndex());
  filterList_.SetAllEnabledCheckBoxToDefault(false);
  filterList_.SetStateStr(value);
  filterList_.UpdateAllControls();
  RefreshSummary();
  QCoreApplication::processEvents();
  RunSearch();
}

void TfraRMSSearch::keyPressEvent(QKeyEvent *event) {
  // The Search button is the default button while the frame has the focus.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    actApply->execute();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfraRMSSearch::FocusChanged(QWidget *, QWidget *now) {
  btnApply->setDefault(now && isAncestorOf(now));
}

// ---- controls ----

FilterCheckBox *TfraRMSSearch::CheckBoxControlOf(QCheckBox *box) {
  boxes_.push_back(std::make_unique<CheckBoxControl>(box));
  return boxes_.back().get();
}

FilterEdit *TfraRMSSearch::EditControlOf(QLineEdit *edit) {
  edits_.push_back(std::make_unique<LineEditControl>(edit));
  return edits_.back().get();
}

FilterEdit *TfraRMSSearch::ComboControlOf(hv::ui::DBLookupCombo *combo) {
  edits_.push_back(std::make_unique<LookupComboControl>(combo, [this, combo] { FillLookupCombo(combo); }));
  return edits_.back().get();
}

FilterDateTimePicker *TfraRMSSearch::PickerControlOf(hv::ui::DateTimePicker *picker) {
  pickers_.push_back(std::make_unique<PickerControl>(picker));
  return pickers_.back().get();
}

void TfraRMSSearch::ReadAndWriteControls() {
  filterList_.UpdateAllFromControls();
  filterList_.UpdateAllControls();
}

void TfraRMSSearch::ReadControlsOnLeave(QLineEdit *edit) {
  connect(edit, &QLineEdit::editingFinished, this,
          [this] { hv::ui::runGuarded([&] { filterList_.UpdateAllFromControls(); }); });
}

void TfraRMSSearch::ReadControlsOnCloseUp(hv::ui::DBLookupCombo *combo) {
  connect(combo, &hv::ui::DBLookupCombo::closeUp, this,
          [this] { hv::ui::runGuarded([&] { filterList_.UpdateAllFromControls(); }); });
}

void TfraRMSSearch::ReadAndWriteControlsOnClick(QCheckBox *box) {
  connect(box, &QCheckBox::clicked, this, [this] { hv::ui::runGuarded([&] { ReadAndWriteControls(); }); });
}

void TfraRMSSearch::ReadAndWriteControlsOnChange(hv::ui::DateTimePicker *picker) {
  connect(picker, &hv::ui::DateTimePicker::valueChanged, this,
          [this] { hv::ui::runGuarded([&] { ReadAndWriteControls(); }); });
}

}  // namespace hv::movement
