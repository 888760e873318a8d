// The record window's controls: the inmate panel, the buttons, the fifteen
// tabs with their grids, fields and sub-pages, the actions and the menu.
#include "record_view/fmKRInmRecView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/reports/reportoutput.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/statuspanels.h"
#include "record_view/fmDetails.h"

using hv::ui::Action;
using hv::ui::ActionButton;
using hv::ui::DataColumn;
using hv::ui::DBCheckBox;
using hv::ui::DBEdit;
using hv::ui::DBLookupCombo;

// Set elsewhere to the record window; as a QPointer it turns null by itself once that window is
// destroyed, so readers must check it before use.
QPointer<TfrmKRInmRecView> frmKRInmRecView;

namespace {

// Builds the bold, red, 10-point flag labels of the inmate panel. Each starts hidden, so a flag
// takes no room in its column until something shows it. The object name comes from the caller, so
// the label can be found by name as well as through its member.
QLabel *warningLabel(const QString &text, QWidget *parent, const char *name) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(10);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: red;"));
  l->hide();
  return l;
}

// The work-release colour box shows the swatch alone: the item's text is
// the colour's number the booking keeps, which tells an officer nothing and
// showed cut to its first digits in the narrow box.
class ColourSwatchBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  // Paints the closed box with its text emptied: the style still draws the frame, the arrow and
  // the current item's icon, which is the colour swatch, but no label text, whatever the item's
  // text is.
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

// Makes a data-bound check box tied to the given dataset field. The caption, field and object name
// all come from the caller and are set as given.
DBCheckBox *check(const QString &caption, const char *field, const char *name, QWidget *parent) {
  auto *b = new DBCheckBox(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setDataField(QLatin1String(field));
  return b;
}

// Makes a data-bound edit for the field. It stays editable unless readOnly is passed. The record
// panel passes an empty name and renames the edit itself afterwards.
DBEdit *edit(const char *field, const char *name, QWidget *parent, bool readOnly = false) {
  auto *e = new DBEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setDataField(QLatin1String(field));
  if (readOnly) e->setEditorReadOnly(true);
  return e;
}

// Officer pick list used for the booking and release officers: the drop-down shows NAME (width 40)
// and PERNO (width 15), and it is keyed on NAME for the bound field.
DBLookupCombo *officerLookup(const char *field, const char *name, QWidget *parent) {
  auto *c = new DBLookupCombo(parent);
  c->setObjectName(QLatin1String(name));
  c->setDataField(QLatin1String(field));
  c->setLookupField(QStringLiteral("NAME"));
  c->setSelected({DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("Name")),
                  DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("Personnel No"))});
  return c;
}

// A grid whose columns size themselves to their contents. Used for the lists that have no record
// buttons under them.
hv::ui::DataGrid *plainGrid(QWidget *parent, const char *name) {
  auto *g = new hv::ui::DataGrid(parent);
  g->setObjectName(QLatin1String(name));
  g->setFitColumnsToContents(true);
  return g;
}

}  // namespace

// ---- The grid buttons ------------------------------------------------------------------

TfraRecViewButtons::TfraRecViewButtons(QWidget *parent) : QFrame(parent) {
  // Builds the button row under each tab grid: View, Add and Delete, each with a preferred size of
  // 115 by 25, then a free label, a stretch, and three bond-amount labels.
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(4, 2, 4, 2);
  bbViewRecord = new ActionButton(this);
  bbViewRecord->setObjectName(QStringLiteral("bbViewRecord"));
  bbAddRecord = new ActionButton(this);
  bbAddRecord->setObjectName(QStringLiteral("bbAddRecord"));
  bbDeleteRecord = new ActionButton(this);
  bbDeleteRecord->setObjectName(QStringLiteral("bbDeleteRecord"));
  // The loop order sets the left-to-right order View, Add, Delete.
  for (ActionButton *b : {bbViewRecord, bbAddRecord, bbDeleteRecord}) {
    b->setPreferredSize(QSize(115, 25));
    h->addWidget(b);
  }
  lblGeneric = new QLabel(this);
  h->addWidget(lblGeneric);
  h->addStretch(1);
  lblLEOBondAmount = new QLabel(this);
  lblLEOBondAmount->setObjectName(QStringLiteral("lblLEOBondAmount"));
  lblJudgeBondAmount = new QLabel(this);
  lblJudgeBondAmount->setObjectName(QStringLiteral("lblJudgeBondAmount"));
  lblBondsTotalAmount = new QLabel(this);
  lblBondsTotalAmount->setObjectName(QStringLiteral("lblBondsTotalAmount"));
  // The bond labels start hidden. Because they come after the stretch, they sit at the right end
  // of the row whenever they are shown.
  for (QLabel *l : {lblLEOBondAmount, lblJudgeBondAmount, lblBondsTotalAmount}) {
    l->hide();
    h->addWidget(l);
  }
}

// ---- The frame --------------------------------------------------------------------------

TfraKRInmRecView::TfraKRInmRecView(QWidget *parent) : QFrame(parent) {
  // The frame is a vertical splitter: the inmate group on top, and below it a row with the button
  // column and the tab control. Each build method creates the widget that is added right after it,
  // so a build call must stay ahead of its addWidget; otherwise a null pointer would be added.
  setObjectName(QStringLiteral("fraKRInmRecView1"));
  resize(1024, 740);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto *split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("SplitInmateDetails"));
  // Neither pane can be dragged down to zero height.
  split->setChildrenCollapsible(false);
  v->addWidget(split, 1);
  buildTop();
  split->addWidget(gbxInmRecInfo);
  auto *lower = new QWidget(split);
  auto *h = new QHBoxLayout(lower);
  h->setContentsMargins(2, 2, 2, 2);
  buildButtons();
  h->addWidget(pnlKRRecord2);
  buildTabs();
  h->addWidget(pgctrlInmateRecView, 1);
  split->addWidget(lower);
  // Extra height is split 18 to 82 between the inmate group and the lower row, so the tabs get
  // most of any resize.
  split->setStretchFactor(0, 18);
  split->setStretchFactor(1, 82);
  barKRMainMenu = new QStatusBar(this);
  barKRMainMenu->setObjectName(QStringLiteral("barKRMainMenu"));
  barKRMainMenu->setSizeGripEnabled(false);
  // Four status panels, left to right, with widths 170, 90, 340 and 120.
  for (int w : {170, 90, 340, 120}) hv::ui::addStatusPanel(barKRMainMenu, w);
  v->addWidget(barKRMainMenu);
}

TfraKRInmRecView::~TfraKRInmRecView() {
  // Closes the user-defined forms query on the way out. The check skips this when the jail
  // configuration module no longer exists.
  if (dtmJAILCFG) dtmJAILCFG->qryCfg_UserDef_Forms.close();
}

// Builds the top group: a grid of read-only record fields with their captions, and to its right a
// column of flag labels.
void TfraKRInmRecView::buildTop() {
  gbxInmRecInfo = new QGroupBox(QStringLiteral("Inmate"), this);
  gbxInmRecInfo->setObjectName(QStringLiteral("gbxInmRecInfo"));
  auto *h = new QHBoxLayout(gbxInmRecInfo);
  h->setContentsMargins(4, 4, 4, 4);
  // The record panel: every field read-only, with its caption.
  auto *panel = new QWidget(gbxInmRecInfo);
  panel->setObjectName(QStringLiteral("wwRecordViewPanel2"));
  // Each field gets a caption cell and an edit cell in this grid. Captions sit in the even columns
  // and edits in the odd ones.
  auto *g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(2);
  struct F {
    const char *field, *caption;
  };
  // Twenty-five fields, listed in reading order down each column of five: LNAME through DOB fill
  // the first column, AGE through HEIGHT the second, and so on.
  static const F fields[] = {
      {"LNAME", "Last"},          {"FNAME", "First"},         {"MNAME", "Middle"},        {"TITLE", "Title"},
      {"DOB", "DOB"},             {"AGE", "Age"},             {"RACE", "Race"},           {"SEX", "Sex"},
      {"HEIGHT", "Height"},       {"WEIGHT", "Weight"},       {"HAIR", "Hair"},           {"EYES", "Eyes"},
      {"SSN", "SSN"},             {"CELLNO", "Cell"},         {"BOOKDATE", "Book Date"},  {"BOOKTIME", "Book Time"},
      {"RELIGION", "Religion"},   {"CITIZENSHIP", "Citizen"}, {"CITY", "City"},           {"STATE", "State"},
      {"ZIP", "Zip"},             {"OBTS", "OBTS"},           {"InmateTimeServed", "Served"},
      {"InmateTimeWorked", "Worked"}, {"ConfinmentDays", "Days"}};
  int i = 0;
  for (const F &f : fields) {
    auto *cap = new QLabel(QLatin1String(f.caption), panel);
    // Each edit is renamed "rv" plus its field, for example "rvLNAME". It takes no focus, so
    // tabbing skips the panel. It is also kept in recordPanelEdits in table order.
    auto *e = edit(f.field, "", panel, true);
    e->setObjectName(QStringLiteral("rv") + QLatin1String(f.field));
    e->setFocusPolicy(Qt::NoFocus);
    recordPanelEdits.append(e);
    // The fields fill down first: row is i mod 5 and the column pair is i div 5. For example, i =
    // 8 (HEIGHT) gives row 3 with its caption in column 2 and its edit in column 3. The last
    // field, i = 24, lands in row 4, columns 8 and 9.
    const int row = i % 5, col = (i / 5) * 2;
    g->addWidget(cap, row, col);
    g->addWidget(e, row, col + 1);
    ++i;
  }
  h->addWidget(panel, 1);
  // The flag column: six hidden red flags and the Public Record label. That label is plain and
  // visible from the start. The closing stretch holds the column to the top of the group.
  auto *labels = new QVBoxLayout();
  lblEscapeRisk = warningLabel(QStringLiteral("Escape Risk"), gbxInmRecInfo, "lblEscapeRisk");
  lblSuicidalRisk = warningLabel(QStringLiteral("Suicidal Risk"), gbxInmRecInfo, "lblSuicidalRisk");
  lblViolent = warningLabel(QStringLiteral("Violent"), gbxInmRecInfo, "lblViolent");
  lblSexOffender = warningLabel(QStringLiteral("Sexual Offender"), gbxInmRecInfo, "lblSexOffender");
  lblSexualPredator = warningLabel(QStringLiteral("Sexual Predator"), gbxInmRecInfo, "lblSexualPredator");
  lblUniversalPrecautions = warningLabel(QStringLiteral("Univ. Precautions"), gbxInmRecInfo, "lblUniversalPrecautions");
  lblPublicRecord = new QLabel(QStringLiteral("Public Record"), gbxInmRecInfo);
  lblPublicRecord->setObjectName(QStringLiteral("lblPublicRecord"));
  lblPublicRecord->setToolTip(QStringLiteral("Double Click Set Record Public or Not Public"));
  for (QLabel *l : {lblEscapeRisk, lblSuicidalRisk, lblViolent, lblSexOffender, lblSexualPredator,
                    lblUniversalPrecautions, lblPublicRecord})
    labels->addWidget(l);
  labels->addStretch(1);
  h->addLayout(labels);
}

void TfraKRInmRecView::buildButtons() {
  // Builds the left column: the photo, the no-mugshot note, seven action buttons, and the Close
  // button at the bottom.
  pnlKRRecord2 = new QFrame(this);
  pnlKRRecord2->setObjectName(QStringLiteral("pnlKRRecord2"));
  auto *v = new QVBoxLayout(pnlKRRecord2);
  v->setContentsMargins(2, 2, 2, 2);
  // Close together, so that the window fits a screen of 768 lines.
  v->setSpacing(2);
  // The photo keeps its own place above the buttons.
  auto *photo = new QFrame(pnlKRRecord2);
  // The photo frame is fixed at 120 by 140, whatever the image's own size. The image inside is
  // bound to INMPICTURE.
  photo->setFixedSize(120, 140);
  auto *pv = new QVBoxLayout(photo);
  pv->setContentsMargins(0, 0, 0, 0);
  imgKRInmatePhoto = new hv::ui::DBImage(photo);
  imgKRInmatePhoto->setObjectName(QStringLiteral("imgKRInmatePhoto"));
  imgKRInmatePhoto->setDataField(QStringLiteral("INMPICTURE"));
  pv->addWidget(imgKRInmatePhoto);
  v->addWidget(photo, 0, Qt::AlignHCenter);
  // This note starts hidden and word-wraps to fit the narrow column.
  lblNoMugshot = new QLabel(QStringLiteral("NO MUGSHOT AVAILABLE"), pnlKRRecord2);
  lblNoMugshot->setObjectName(QStringLiteral("lblNoMugshot"));
  lblNoMugshot->setAlignment(Qt::AlignCenter);
  lblNoMugshot->setWordWrap(true);
  lblNoMugshot->hide();
  v->addWidget(lblNoMugshot);
  // Each button gets the name passed in and a preferred size of 120 by 28. It is appended to the
  // column, so the call order below is the top-to-bottom order.
  auto button = [this, v](const char *name) {
    auto *b = new ActionButton(pnlKRRecord2);
    b->setObjectName(QLatin1String(name));
    b->setPreferredSize(QSize(120, 28));
    v->addWidget(b);
    return b;
  };
  bbViewFromMNI = button("bbViewFromMNI");
  bbKRAddFromMNI = button("bbKRAddFromMNI");
  bbSaveSoFarInmateRecord = button("bbSaveSoFarInmateRecord");
  bbSaveAndExit = button("bbSaveAndExit");
  bbPrintInmateRecord = button("bbPrintInmateRecord");
  bbFingerprintInterface = button("bbFingerprintInterface");
  bbFingerprints = button("bbFingerprints");
  // The stretch pushes the Close button to the bottom of the column.
  v->addStretch(1);
  fraJailButton = new TfraJailButton(pnlKRRecord2);
  fraJailButton->setObjectName(QStringLiteral("fraJailButton"));
  fraJailButton->setButtonType(TButtonType::btClose);
  v->addWidget(fraJailButton);
}

// Puts a grid with its button row onto a page. If the page already has a vertical layout, both go
// under what is already there. The Visitors and Special Requirements pages rely on this to keep
// their warning or filter above the grid. The grid takes all spare height. The returned pair holds
// pointers; the page owns the widgets. The button row's name is the grid's name plus "Buttons".
TRecordTabGrid TfraKRInmRecView::makeGrid(QWidget *page, const QString &name) {
  TRecordTabGrid g;
  auto *v = qobject_cast<QVBoxLayout *>(page->layout());
  if (!v) {
    v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
  }
  g.grid = new TfraKRGenericGrid(page);
  g.grid->setObjectName(name);
  g.buttons = new TfraRecViewButtons(page);
  g.buttons->setObjectName(name + QStringLiteral("Buttons"));
  v->addWidget(g.grid, 1);
  v->addWidget(g.buttons);
  return g;
}

void TfraKRInmRecView::buildTabs() {
  pgctrlInmateRecView = new QTabWidget(this);
  pgctrlInmateRecView->setObjectName(QStringLiteral("pgctrlInmateRecView"));
  // Adds a named page to the main tab control. Tabs appear in the order of the calls below,
  // fifteen in all.
  auto page = [this](const char *name, const QString &caption) {
    auto *w = new QWidget(pgctrlInmateRecView);
    w->setObjectName(QLatin1String(name));
    pgctrlInmateRecView->addTab(w, caption);
    return w;
  };
  tbsInfo = page("tbsInfo", QStringLiteral("Info"));
  tbsProperties = page("tbsProperties", QStringLiteral("Property"));
  tbsMedicalScreening = page("tbsMedicalScreening", QStringLiteral("Medical Screening"));
  tbsClassification = page("tbsClassification", QStringLiteral("Classification"));
  tbsVisitors = page("tbsVisitors", QStringLiteral("Visitors"));
  tbsCases = page("tbsCases", QStringLiteral("Cases"));
  tbsSentence = page("tbsSentence", QStringLiteral("Sentence"));
  tbsEvents = page("tbsEvents", QStringLiteral("Events"));
  tbsTrasportation = page("tbsTrasportation", QStringLiteral("Transportation"));
  tbsRelease = page("tbsRelease", QStringLiteral("Release"));
  tbsOfficerLogRelatedToInmate = page("tbsOfficerLogRelatedToInmate", QStringLiteral("Officer Log Releated To Inmate"));
  tbsAttachments = page("tbsAttachments", QStringLiteral("Attachments"));
  tbsAllVictims = page("tbsAllVictims", QStringLiteral("All Victims"));
  tbsSpecialRequirements = page("tbsSpecialRequirements", QStringLiteral("Special Requirements"));
  tsIncidents = page("tsIncidents", QStringLiteral("Incidents"));

  // The Info page holds the two groups that buildInfoTab parents to this page.
  auto *infoLayout = new QVBoxLayout(tbsInfo);
  infoLayout->setContentsMargins(2, 2, 2, 2);
  infoLayout->addWidget(buildInfoTab());

  // Property: inmate property and issued property.
  {
    auto *v = new QVBoxLayout(tbsProperties);
    v->setContentsMargins(2, 2, 2, 2);
    // Two sub-tabs, each with its own grid and button row.
    pgcProperty = new QTabWidget(tbsProperties);
    pgcProperty->setObjectName(QStringLiteral("pgcProperty"));
    auto *inmate = new QWidget(pgcProperty);
    auto *issued = new QWidget(pgcProperty);
    pgcProperty->addTab(inmate, QStringLiteral("Inmate Property"));
    pgcProperty->addTab(issued, QStringLiteral("Issued Property"));
    v->addWidget(pgcProperty);
    fraKRGenericGrid5 = makeGrid(inmate, QStringLiteral("fraKRGenericGrid5"));
    fraKRGenericGrid10 = makeGrid(issued, QStringLiteral("fraKRGenericGrid10"));
  }
  fraKRGenericGrid2 = makeGrid(tbsMedicalScreening, QStringLiteral("fraKRGenericGrid2"));
  // The no-access note goes in the layout that makeGrid made on the line above. It has to come
  // after that call, because the page has no layout before it. The note starts hidden, under the
  // grid and its buttons.
  lblNoAccessMedical = new QLabel(QStringLiteral("No Access To View Medical Screening"), tbsMedicalScreening);
  lblNoAccessMedical->setObjectName(QStringLiteral("lblNoAccessMedical"));
  lblNoAccessMedical->setAlignment(Qt::AlignCenter);
  lblNoAccessMedical->hide();
  tbsMedicalScreening->layout()->addWidget(lblNoAccessMedical);

  auto *classLayout = new QVBoxLayout(tbsClassification);
  classLayout->setContentsMargins(2, 2, 2, 2);
  classLayout->addWidget(buildClassificationTab());

  {
    auto *v = new QVBoxLayout(tbsVisitors);
    v->setContentsMargins(2, 2, 2, 2);
    // The visit warning starts hidden. It is added before makeGrid, so it stays above the visitors
    // grid.
    lblNotVisitAllowedWarning = new QLabel(
        QStringLiteral("No Visits Allowed (To Allow Visits Go To Classification Tab or Contact Your Sup..."), tbsVisitors);
    lblNotVisitAllowedWarning->setObjectName(QStringLiteral("lblNotVisitAllowedWarning"));
    lblNotVisitAllowedWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblNotVisitAllowedWarning->hide();
    v->addWidget(lblNotVisitAllowedWarning);
    fraKRGenericGrid6 = makeGrid(tbsVisitors, QStringLiteral("fraKRGenericGrid6"));
  }
  fraCasesGenericGrid = makeGrid(tbsCases, QStringLiteral("fraCasesGenericGrid"));
  // Only the cases grid carries a tooltip.
  fraCasesGenericGrid.grid->setToolTip(QStringLiteral("Rigth Click TO Open, Close Or Cancel A Case"));
  fraKRGenericGrid4 = makeGrid(tbsEvents, QStringLiteral("fraKRGenericGrid4"));
  fraKRGenericGrid1 = makeGrid(tbsTrasportation, QStringLiteral("fraKRGenericGrid1"));

  auto *releaseLayout = new QVBoxLayout(tbsRelease);
  releaseLayout->setContentsMargins(2, 2, 2, 2);
  releaseLayout->addWidget(buildReleaseTab());

  fraKRGenericGrid7 = makeGrid(tbsOfficerLogRelatedToInmate, QStringLiteral("fraKRGenericGrid7"));
  {
    auto *v = new QVBoxLayout(tbsAttachments);
    v->setContentsMargins(2, 2, 2, 2);
    // The attachments frame fills a host frame with no margins, which is the only widget on the
    // page.
    fraAttachmentsHost = new QFrame(tbsAttachments);
    fraAttachmentsHost->setObjectName(QStringLiteral("fraAttachmentsHost"));
    auto *av = new QVBoxLayout(fraAttachmentsHost);
    av->setContentsMargins(0, 0, 0, 0);
    fraAttachments1 = new TfraAttachments(fraAttachmentsHost);
    fraAttachments1->setObjectName(QStringLiteral("fraAttachments1"));
    av->addWidget(fraAttachments1);
    v->addWidget(fraAttachmentsHost);
    // The window's own Alt keys (Save So Far, Save And Exit, Options) stay
    // theirs: the frame's buttons underline other letters here.
    const std::pair<const char *, const char *> keys[] = {
        {"tbEditComments", "Edit Co&mments..."}, {"tbOpen", "O&pen"}, {"tbSaveAs", "Save As..."}};
    // Each named button is found among the frame's children, and any name not found is skipped. A
    // tool button with a default action shows that action's text, so the text is set on the
    // action. Setting it on the button alone would be overwritten when the action changes. "Save
    // As..." has no ampersand, so it gets no Alt key at all.
    for (const auto &[name, caption] : keys)
      if (auto *b = fraAttachments1->findChild<QAbstractButton *>(QLatin1String(name))) {
        auto *tool = qobject_cast<QToolButton *>(b);
        if (tool && tool->defaultAction()) {
          tool->defaultAction()->setText(QLatin1String(caption));
          tool->defaultAction()->setIconText(QLatin1String(caption));
        }
        else
          b->setText(QLatin1String(caption));
      }
  }
  fraKRGenericGrid8 = makeGrid(tbsAllVictims, QStringLiteral("fraKRGenericGrid8"));
  {
    // The special requirements listed: the active ones (today within their
    // dates) or the others.
    auto *v = new QVBoxLayout(tbsSpecialRequirements);
    // An untitled box above the grid holds the Active/Inactive choice.
    v->setContentsMargins(2, 2, 2, 2);
    auto *box = new QGroupBox(tbsSpecialRequirements);
    box->setObjectName(QStringLiteral("rgActiveSpecialRequirements"));
    auto *h = new QHBoxLayout(box);
    // The two radio buttons get ids 0 (Active) and 1 (Inactive). Being in one group, only one can
    // be checked. Active is checked at start.
    rgActiveSpecialRequirements = new QButtonGroup(box);
    const QString captions[] = {QStringLiteral("Active"), QStringLiteral("Inactive")};
    for (int i = 0; i < 2; ++i) {
      auto *r = new QRadioButton(captions[i], box);
      h->addWidget(r);
      rgActiveSpecialRequirements->addButton(r, i);
    }
    rgActiveSpecialRequirements->button(0)->setChecked(true);
    h->addStretch(1);
    v->addWidget(box);
  }
  // This grid goes below the choice box, because makeGrid reuses the page's layout.
  fraKRGenericGrid9 = makeGrid(tbsSpecialRequirements, QStringLiteral("fraKRGenericGrid9"));
  fraKRGenericGrid11 = makeGrid(tsIncidents, QStringLiteral("fraKRGenericGrid11"));
}

// Builds the Info page: a Booking group and a Status group side by side, each taking half of the
// spare width.
QWidget *TfraKRInmRecView::buildInfoTab() {
  auto *w = new QWidget(tbsInfo);
  auto *h = new QHBoxLayout(w);
  grpBookingInfo1 = new QGroupBox(QStringLiteral("Booking"), w);
  grpBookingInfo1->setObjectName(QStringLiteral("grpBookingInfo1"));
  auto *f = new QFormLayout(grpBookingInfo1);
  // Book date and time are read-only here. The four officer fields below them are lookups.
  dbedtBookDate = edit("BOOKDATE", "dbedtBookDate", grpBookingInfo1, true);
  dbedtBookTime = edit("BOOKTIME", "dbedtBookTime", grpBookingInfo1, true);
  f->addRow(QStringLiteral("Book Date"), dbedtBookDate);
  f->addRow(QStringLiteral("Book Time"), dbedtBookTime);
  dbedtBookBy = officerLookup("BOOKBY", "dbedtBookBy", grpBookingInfo1);
  wwDBLkpSearchBy = officerLookup("SEARCHBY", "wwDBLkpSearchBy", grpBookingInfo1);
  wwDBLkpPhotoBy = officerLookup("PHOTOBY", "wwDBLkpPhotoBy", grpBookingInfo1);
  wwDBLkpFingerPrintsBy = officerLookup("PRINTBY", "wwDBLkpFingerPrintsBy", grpBookingInfo1);
  f->addRow(QStringLiteral("Booked By"), dbedtBookBy);
  f->addRow(QStringLiteral("Searched By"), wwDBLkpSearchBy);
  f->addRow(QStringLiteral("Photo By"), wwDBLkpPhotoBy);
  f->addRow(QStringLiteral("Prints By"), wwDBLkpFingerPrintsBy);
  // The mug-shot type list is not bound to a field. Each item keeps a one-letter code as its data,
  // for example "FULL BODY" carries "B".
  dlstMugType = new QComboBox(grpBookingInfo1);
  dlstMugType->setObjectName(QStringLiteral("dlstMugType"));
  for (const auto &[text, code] : {std::pair{"FRONTAL", "F"}, std::pair{"FULL BODY", "B"}, std::pair{"INJURY", "I"},
                                   std::pair{"PROFILE", "P"}, std::pair{"SCARS/MARKS/TATOOS", "S"}})
    dlstMugType->addItem(QLatin1String(text), QLatin1String(code));
  f->addRow(QStringLiteral("Mug Shot"), dlstMugType);
  // Created hidden inside the Booking group, with no row of its own in the form.
  pgrbarMug = new QLabel(grpBookingInfo1);
  pgrbarMug->hide();
  h->addWidget(grpBookingInfo1, 1);

  auto *status = new QGroupBox(QStringLiteral("Status"), w);
  auto *sf = new QFormLayout(status);
  auto *boxes = new QHBoxLayout();
  dbchlbxAdult = check(QStringLiteral("Adult"), "ADULT", "dbchlbxAdult", status);
  dbchkbxJuvenile = check(QStringLiteral("Juvenile"), "JUVENILE", "dbchkbxJuvenile", status);
  dbchkICE = check(QStringLiteral("ICE"), "INS", "dbchkICE", status);
  dckDOC = check(QStringLiteral("DOC"), "DOC", "dckDOC", status);
  DBChkbxFedInmate = check(QStringLiteral("Federal"), "FEDERAL", "DBChkbxFedInmate", status);
  // The casts give the braced list a single element type, so the loop can add all five boxes in
  // one row.
  for (QWidget *b : {static_cast<QWidget *>(dbchlbxAdult), static_cast<QWidget *>(dbchkbxJuvenile),
                     static_cast<QWidget *>(dbchkICE), static_cast<QWidget *>(dckDOC),
                     static_cast<QWidget *>(DBChkbxFedInmate)})
    boxes->addWidget(b);
  sf->addRow(boxes);
  auto *juris = new QHBoxLayout();
  // Jurisdiction is read-only, with a View button beside it.
  dbedtOtherJurisdiction = edit("JURISDICTION", "dbedtOtherJurisdiction", status, true);
  btnChangeJurisdiction = new QPushButton(QStringLiteral("View"), status);
  btnChangeJurisdiction->setObjectName(QStringLiteral("btnChangeJurisdiction"));
  juris->addWidget(dbedtOtherJurisdiction, 1);
  juris->addWidget(btnChangeJurisdiction);
  sf->addRow(QStringLiteral("Jurisdiction"), juris);
  auto *country = new QHBoxLayout();
  // The country drop-down shows the country name and its code, is keyed on COUNTRYCODE, and is
  // bound to INSCOUNTRYCODE. The Embassy button sits to its right.
  lkpINSCountryCode = new DBLookupCombo(status);
  lkpINSCountryCode->setObjectName(QStringLiteral("lkpINSCountryCode"));
  lkpINSCountryCode->setDataField(QStringLiteral("INSCOUNTRYCODE"));
  lkpINSCountryCode->setLookupField(QStringLiteral("COUNTRYCODE"));
  lkpINSCountryCode->setSelected({DataColumn(QStringLiteral("COUNTRY"), 30, QStringLiteral("Country")),
                                  DataColumn(QStringLiteral("COUNTRYCODE"), 6, QStringLiteral("Code"))});
  BitBtn3 = new QPushButton(QStringLiteral("Embassy"), status);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  country->addWidget(lkpINSCountryCode, 1);
  country->addWidget(BitBtn3);
  sf->addRow(QStringLiteral("Country"), country);
  // A row with an empty caption, so the description label lines up under the country field.
  lblICECountryDesc = new QLabel(status);
  lblICECountryDesc->setObjectName(QStringLiteral("lblICECountryDesc"));
  sf->addRow(QString(), lblICECountryDesc);
  dbedtICENumber = edit("INSNUMBER", "dbedtICENumber", status);
  sf->addRow(QStringLiteral("ICE Number"), dbedtICENumber);
  dbedtSID = edit("SID", "dbedtSID", status);
  sf->addRow(QStringLiteral("SID"), dbedtSID);
  // The DOC Number and Other ID captions are labels kept as members. The other captions here are
  // made inside the form layout and have no member.
  lblDOCNumber = new QLabel(QStringLiteral("DOC Number"), status);
  dbedtDOCNumber = edit("DOCNumber", "dbedtDOCNumber", status);
  sf->addRow(lblDOCNumber, dbedtDOCNumber);
  lblOther1 = new QLabel(QStringLiteral("Other ID"), status);
  dbedtOther1 = edit("OTHER", "dbedtOther1", status);
  sf->addRow(lblOther1, dbedtOther1);
  dbereligion = edit("RELIGION", "dbereligion", status);
  sf->addRow(QStringLiteral("Religion"), dbereligion);
  // A plain bound edit on MARITALSTATUS, not a lookup.
  lkpMaritalStatus = edit("MARITALSTATUS", "lkpMaritalStatus", status);
  sf->addRow(QStringLiteral("Marital Status"), lkpMaritalStatus);
  h->addWidget(status, 1);
  return w;
}

// Builds the Classification sub-tabs: Housing, Specials, Keep From List, Keep From Comments and
// Skills.
QWidget *TfraKRInmRecView::buildClassificationTab() {
  pgcClassification = new QTabWidget(tbsClassification);
  pgcClassification->setObjectName(QStringLiteral("pgcClassification"));
  tsHousing = new QWidget(pgcClassification);
  tsSpecials = new QWidget(pgcClassification);
  tsKeepFromList = new QWidget(pgcClassification);
  tsKeepFromComments = new QWidget(pgcClassification);
  tsSkills = new QWidget(pgcClassification);
  // The Housing page scrolls rather than squeeze its groups on a short
  // screen.
  auto *housingScroll = new QScrollArea(pgcClassification);
  // The Housing tab's page widget is this scroll area, not tsHousing. Code that finds the Housing
  // tab by widget has to use the scroll area.
  housingScroll->setObjectName(QStringLiteral("sbHousing"));
  housingScroll->setFrameShape(QFrame::NoFrame);
  // With a resizable widget, tsHousing fills the area's width. Scroll bars appear only when the
  // area is smaller than tsHousing's minimum size.
  housingScroll->setWidgetResizable(true);
  housingScroll->setWidget(tsHousing);
  pgcClassification->addTab(housingScroll, QStringLiteral("Housing"));
  pgcClassification->addTab(tsSpecials, QStringLiteral("Specials"));
  pgcClassification->addTab(tsKeepFromList, QStringLiteral("Keep From List"));
  pgcClassification->addTab(tsKeepFromComments, QStringLiteral("Keep From Comments"));
  pgcClassification->addTab(tsSkills, QStringLiteral("Skills"));

  // Housing: custody, custody level, class code, status, work release,
  // inmate worker, last reclassification, and the watches.
  {
    // The Housing groups go on one grid; their placement is set at the end of this block.
    auto *g = new QGridLayout(tsHousing);
    grpbxCustody = new QGroupBox(QStringLiteral("Custody"), tsHousing);
    grpbxCustody->setObjectName(QStringLiteral("grpbxCustody"));
    auto *cv = new QVBoxLayout(grpbxCustody);
    dbChkbxSepecialSegre = check(QStringLiteral("Special"), "SPECIALSEGREGATION", "dbChkbxSepecialSegre", grpbxCustody);
    DBCHKbxGeneralPopu = check(QStringLiteral("General"), "GENERALPOPULATION", "DBCHKbxGeneralPopu", grpbxCustody);
    cv->addWidget(dbChkbxSepecialSegre);
    cv->addWidget(DBCHKbxGeneralPopu);
    grpbxSecurity = new QGroupBox(QStringLiteral("Custody Level"), tsHousing);
    grpbxSecurity->setObjectName(QStringLiteral("grpbxSecurity"));
    auto *sv = new QVBoxLayout(grpbxSecurity);
    dbChkBxHIGHOBSERVATION = check(QStringLiteral("Maximum"), "HIGHOBSERVATION", "dbChkBxHIGHOBSERVATION", grpbxSecurity);
    dbChkBxCloseObserv = check(QStringLiteral("Medium"), "CLOSEOBSERVATION", "dbChkBxCloseObserv", grpbxSecurity);
    dbChkBxLOWOBSERVATION = check(QStringLiteral("Minimum"), "LOWOBSERVATION", "dbChkBxLOWOBSERVATION", grpbxSecurity);
    sv->addWidget(dbChkBxHIGHOBSERVATION);
    sv->addWidget(dbChkBxCloseObserv);
    sv->addWidget(dbChkBxLOWOBSERVATION);
    grpbxClassCode = new QGroupBox(QStringLiteral("Classification Code"), tsHousing);
    grpbxClassCode->setObjectName(QStringLiteral("grpbxClassCode"));
    auto *cc = new QVBoxLayout(grpbxClassCode);
    wwDBLookupComboDlg1 = new DBLookupCombo(grpbxClassCode);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->setDataField(QStringLiteral("CLASSCODE"));
    wwDBLookupComboDlg1->setLookupField(QStringLiteral("CLASSCODE"));
    wwDBLookupComboDlg1->setSelected({DataColumn(QStringLiteral("CLASSDESC"), 25, QStringLiteral("Classification")),
                                      DataColumn(QStringLiteral("CLASSCODE"), 6, QStringLiteral("Code"))});
    cc->addWidget(wwDBLookupComboDlg1);
    grpInmateStatus = new QGroupBox(QStringLiteral("Inmate Status"), tsHousing);
    grpInmateStatus->setObjectName(QStringLiteral("grpInmateStatus"));
    auto *is = new QVBoxLayout(grpInmateStatus);
    lkplstInmateStatus = new DBLookupCombo(grpInmateStatus);
    lkplstInmateStatus->setObjectName(QStringLiteral("lkplstInmateStatus"));
    lkplstInmateStatus->setDataField(QStringLiteral("INMATESTATUS"));
    lkplstInmateStatus->setLookupField(QStringLiteral("INMATESTATUS"));
    lkplstInmateStatus->setSelected({DataColumn(QStringLiteral("INMATESTATUSDESC"), 25, QStringLiteral("Status")),
                                     DataColumn(QStringLiteral("INMATESTATUS"), 4, QStringLiteral("Code"))});
    is->addWidget(lkplstInmateStatus);
    auto *work = new QGroupBox(QStringLiteral("Work"), tsHousing);
    auto *wv = new QVBoxLayout(work);
    dcbxWorkRelease = check(QStringLiteral("Work Release?"), "WORKRELEASE", "dcbxWorkRelease", work);
    wv->addWidget(dcbxWorkRelease);
    gbxWorkReleaseType = new QGroupBox(QStringLiteral("Work Release Type"), work);
    gbxWorkReleaseType->setObjectName(QStringLiteral("gbxWorkReleaseType"));
    // The type and, beside it, the colour it shows in.
    auto *wt = new QHBoxLayout(gbxWorkReleaseType);
    dlstWorkRelease = new DBLookupCombo(gbxWorkReleaseType);
    dlstWorkRelease->setObjectName(QStringLiteral("dlstWorkRelease"));
    dlstWorkRelease->setDataField(QStringLiteral("WORKRELTYPE"));
    dlstWorkRelease->setLookupField(QStringLiteral("WORKRELTYPE"));
    // The swatch only shows: it takes no focus, opens no context menu, and lets mouse events pass
    // through, so an officer cannot open or change it.
    dlstWorkRelColors = new ColourSwatchBox(gbxWorkReleaseType);
    dlstWorkRelColors->setObjectName(QStringLiteral("dlstWorkRelColors"));
    dlstWorkRelColors->setFocusPolicy(Qt::NoFocus);
    dlstWorkRelColors->setContextMenuPolicy(Qt::PreventContextMenu);
    dlstWorkRelColors->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The box is sized to one character plus its icon, and its width is capped at that hint so the
    // layout cannot widen it.
    dlstWorkRelColors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dlstWorkRelColors->setMinimumContentsLength(1);
    dlstWorkRelColors->setMaximumWidth(dlstWorkRelColors->minimumSizeHint().width());
    // The type list takes the spare width of the row, and the swatch keeps its fixed narrow width.
    wt->addWidget(dlstWorkRelease, 1);
    wt->addWidget(dlstWorkRelColors);
    wv->addWidget(gbxWorkReleaseType);
    // The inmate-worker box, then a group with the worker status lookup and its three checks.
    chkbxTrusty = check(QStringLiteral("Inmate Worker"), "TRUSTY", "chkbxTrusty", work);
    wv->addWidget(chkbxTrusty);
    grpbxTrusty = new QGroupBox(QStringLiteral("Inmate Worker"), work);
    grpbxTrusty->setObjectName(QStringLiteral("grpbxTrusty"));
    auto *tv = new QVBoxLayout(grpbxTrusty);
    dblstTrustyCodes = new DBLookupCombo(grpbxTrusty);
    dblstTrustyCodes->setObjectName(QStringLiteral("dblstTrustyCodes"));
    dblstTrustyCodes->setDataField(QStringLiteral("TRUSTYSTATUS"));
    dblstTrustyCodes->setLookupField(QStringLiteral("TRUSTYSTATUS"));
    tv->addWidget(dblstTrustyCodes);
    chkbxTrusteeCleared = check(QStringLiteral("Inmate Worker Cleared"), "ClearForWorkProgram", "chkbxTrusteeCleared", grpbxTrusty);
    chkbxOfficerRequired = check(QStringLiteral("Officer Required"), "OfficerRequired", "chkbxOfficerRequired", grpbxTrusty);
    chkbxRestricted = check(QStringLiteral("Restricted"), "Restricted", "chkbxRestricted", grpbxTrusty);
    tv->addWidget(chkbxTrusteeCleared);
    tv->addWidget(chkbxOfficerRequired);
    tv->addWidget(chkbxRestricted);
    wv->addWidget(grpbxTrusty);
    // The last reclass date is an editable bound edit.
    grpLastReclass = new QGroupBox(QStringLiteral("Last Reclass"), tsHousing);
    grpLastReclass->setObjectName(QStringLiteral("grpLastReclass"));
    auto *lr = new QVBoxLayout(grpLastReclass);
    dedLastReclassDate = edit("LASTRECLASSDATE", "dedLastReclassDate", grpLastReclass);
    lr->addWidget(dedLastReclassDate);
    tsWatchLog = new QGroupBox(QStringLiteral("Watches"), tsHousing);
    tsWatchLog->setObjectName(QStringLiteral("tsWatchLog"));
    auto *wl = new QVBoxLayout(tsWatchLog);
    grdWatchLog = plainGrid(tsWatchLog, "grdWatchLog");
    wl->addWidget(grdWatchLog);
    // The small groups side by side at the top, the watches below them
    // taking the rest of the height, the work group down the right side
    // beside them and the reserved cell and housing recommendation below.
    g->addWidget(grpbxCustody, 0, 0, 2, 1, Qt::AlignTop);
    // Custody and Custody Level each span rows 0 and 1. Class Code is in row 0 and Inmate Status
    // in row 1 of column 2. Last Reclass is in column 3. Watches span all four columns of row 2.
    // The work group spans rows 0 to 4 in column 4. Row 2 and column 2 take the spare height and
    // width.
    g->addWidget(grpbxSecurity, 0, 1, 2, 1, Qt::AlignTop);
    g->addWidget(grpbxClassCode, 0, 2);
    g->addWidget(grpInmateStatus, 1, 2);
    g->addWidget(grpLastReclass, 0, 3, Qt::AlignTop);
    g->addWidget(tsWatchLog, 2, 0, 1, 4);
    g->addWidget(work, 0, 4, 5, 1, Qt::AlignTop);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
  }
  // Specials: the special-status boxes and the visitation restrictions.
  {
    // Specials: the status boxes in a grid, then the visitation group.
    auto *v = new QVBoxLayout(tsSpecials);
    grpbxSpecial = new QGroupBox(QStringLiteral("Specials"), tsSpecials);
    grpbxSpecial->setObjectName(QStringLiteral("grpbxSpecial"));
    auto *g = new QGridLayout(grpbxSpecial);
    struct S {
      const char *caption, *field, *name;
    };
    // Eleven boxes, placed four to a row by i div 4 and i mod 4. For example, i = 9 (Known
    // Management Problems) lands in row 2, column 1.
    static const S specials[] = {{"High Profile", "HIGHPROF", "dbchkHighProfile"},
                                 {"Isolation", "ISOLATION", "dbchkIsolation"},
                                 {"Suicide", "SUICIDEW", "dbchkSuicide"},
                                 {"Escape Risk", "ESCAPERISK", "dbChkEscaperisk"},
                                 {"Sex Offender", "SEXOFFENDER", "dbchkbxSexOffender"},
                                 {"Violent", "VIOLENT", "dbchkbxViolent"},
                                 {"Sex Predator", "SexualPredator", "dbchkbxSexPredator"},
                                 {"Sex Offense", "SexualOffense", "dbchkSexOffense"},
                                 {"Known Gang Affiliation", "KNOWN_GANG_AFF", "dbchkGang"},
                                 {"Known Management Problems", "KNOWN_MANAGEMENT_PROB", "dbchkManagement"},
                                 {"Physical Vulnerability", "PHYSICAL_VULNERABILITY", "dbchkVulnerability"}};
    int i = 0;
    for (const S &s : specials) {
      DBCheckBox *b = check(QLatin1String(s.caption), s.field, s.name, grpbxSpecial);
      specialBoxes.append(b);
      g->addWidget(b, i / 4, i % 4);
      ++i;
    }
    // These members point into the list by position: index 2 is Suicide and index 6 is Sex
    // Predator. Reordering the table changes which box each member refers to. The other boxes can
    // be reached only through specialBoxes.
    dbchkSuicide = specialBoxes[2];
    dbChkEscaperisk = specialBoxes[3];
    dbchkbxSexOffender = specialBoxes[4];
    dbchkbxViolent = specialBoxes[5];
    dbchkbxSexPredator = specialBoxes[6];
    v->addWidget(grpbxSpecial);
    gbVisitation = new QGroupBox(QStringLiteral("Visitation"), tsSpecials);
    gbVisitation->setObjectName(QStringLiteral("gbVisitation"));
    auto *vv = new QVBoxLayout(gbVisitation);
    // The visitation group takes the page's spare height, under the specials.
    lblVisitationStatus = new QLabel(gbVisitation);
    lblVisitationStatus->setObjectName(QStringLiteral("lblVisitationStatus"));
    vv->addWidget(lblVisitationStatus);
    grdVisitRestriction = plainGrid(gbVisitation, "grdVisitRestriction");
    vv->addWidget(grdVisitRestriction);
    v->addWidget(gbVisitation, 1);
  }
  // Keep-from list, deleted keep-from entries and comments.
  {
    // Keep From List: the current and deleted keep-from grids, each one a page of its own.
    auto *v = new QVBoxLayout(tsKeepFromList);
    pgcKeepFrom = new QTabWidget(tsKeepFromList);
    pgcKeepFrom->setObjectName(QStringLiteral("pgcKeepFrom"));
    grdKeepFrom = plainGrid(pgcKeepFrom, "grdKeepFrom");
    grdDeletedKeepFrom = plainGrid(pgcKeepFrom, "grdDeletedKeepFrom");
    pgcKeepFrom->addTab(grdKeepFrom, QStringLiteral("Keep From List"));
    pgcKeepFrom->addTab(grdDeletedKeepFrom, QStringLiteral("Deleted Keep From"));
    v->addWidget(pgcKeepFrom);
    auto *c = new QVBoxLayout(tsKeepFromComments);
    grpbxKeepFrom = new QGroupBox(QStringLiteral("Keep From Comments"), tsKeepFromComments);
    grpbxKeepFrom->setObjectName(QStringLiteral("grpbxKeepFrom"));
    auto *kv = new QVBoxLayout(grpbxKeepFrom);
    // The keep-from check is bound to KPFROM and the memo to KPFROMCOMMENTS. The spell-check
    // button takes Alt+K.
    dbchkEnableKpFrm = check(QStringLiteral("Keep From"), "KPFROM", "dbchkbxEnableKpFrm", grpbxKeepFrom);
    kv->addWidget(dbchkEnableKpFrm);
    dbmmKeepFrom = new hv::ui::DBMemo(grpbxKeepFrom);
    dbmmKeepFrom->setObjectName(QStringLiteral("dbmmKeepFrom"));
    dbmmKeepFrom->setDataField(QStringLiteral("KPFROMCOMMENTS"));
    dbmmKeepFrom->setClearSelectionOnChange(true);
    kv->addWidget(dbmmKeepFrom, 1);
    btnSpellCheckKeepFrom = new QPushButton(QStringLiteral("Spell Chec&k"), grpbxKeepFrom);
    btnSpellCheckKeepFrom->setObjectName(QStringLiteral("btnSpellCheckKeepFrom"));
    kv->addWidget(btnSpellCheckKeepFrom, 0, Qt::AlignRight);
    c->addWidget(grpbxKeepFrom);
  }
  // Skills: the inmate's and the available ones.
  {
    // Skills: the inmate's skills on the left, the available skills on the right, and the two move
    // buttons centred between them.
    auto *h = new QHBoxLayout(tsSkills);
    grdInmateSkills = plainGrid(tsSkills, "grdInmateSkills");
    grdAvailableSkills = plainGrid(tsSkills, "grdAvailableSkills");
    // Several skills are moved at once once the grid marks rows.
    grdInmateSkills->setMultiSelect(true);
    // Both grids allow more than one row to be selected.
    grdAvailableSkills->setMultiSelect(true);
    auto *mid = new QVBoxLayout();
    // "<--" moves toward the inmate's grid on the left, and "-->" moves away from it.
    btnAddSkillToInmate = new QPushButton(QStringLiteral("<--"), tsSkills);
    btnAddSkillToInmate->setObjectName(QStringLiteral("btnAddSkillToInmate"));
    btnRemoveSkillFromInmate = new QPushButton(QStringLiteral("-->"), tsSkills);
    btnRemoveSkillFromInmate->setObjectName(QStringLiteral("btnRemoveSkillFromInmate"));
    mid->addStretch(1);
    mid->addWidget(btnAddSkillToInmate);
    mid->addWidget(btnRemoveSkillFromInmate);
    mid->addStretch(1);
    h->addWidget(grdInmateSkills, 1);
    h->addLayout(mid);
    h->addWidget(grdAvailableSkills, 1);
  }
  return pgcClassification;
}

QWidget *TfraKRInmRecView::buildReleaseTab() {
  // Builds the Release sub-tabs: Release Info, Release Comments and CIC Wanted Persons.
  pgcRelease = new QTabWidget(tbsRelease);
  pgcRelease->setObjectName(QStringLiteral("pgcRelease"));
  tsReleaseInfo = new QWidget(pgcRelease);
  tsReleaseComments = new QWidget(pgcRelease);
  tsCicWanted = new QWidget(pgcRelease);
  pgcRelease->addTab(tsReleaseInfo, QStringLiteral("Release Info"));
  pgcRelease->addTab(tsReleaseComments, QStringLiteral("Release Comments"));
  pgcRelease->addTab(tsCicWanted, QStringLiteral("CIC Wanted Persons"));
  {
    auto *v = new QVBoxLayout(tsReleaseInfo);
    // A framed, centred label across the top of the release page.
    pnlReleaseFlag = new QLabel(tsReleaseInfo);
    pnlReleaseFlag->setObjectName(QStringLiteral("pnlReleaseFlag"));
    pnlReleaseFlag->setAlignment(Qt::AlignCenter);
    pnlReleaseFlag->setFrameShape(QFrame::Panel);
    v->addWidget(pnlReleaseFlag);
    grpKRReleaseInfo = new QGroupBox(QStringLiteral("Release Information"), tsReleaseInfo);
    grpKRReleaseInfo->setObjectName(QStringLiteral("grpKRReleaseInfo"));
    auto *g = new QGridLayout(grpKRReleaseInfo);
    g->setVerticalSpacing(2);
    int row = 0;
    // Adds one release reason row: a check box in column 0, then the edits in columns 1, 2 and so
    // on. Each new edit is stored through the matching member pointer. The field and name lists
    // are walked in step with the edits, so all three lists must be the same length. The row count
    // goes up by one per call.
    auto reason = [&](const char *caption, const char *field, const char *name, std::initializer_list<DBEdit **> edits,
                      std::initializer_list<const char *> editFields, std::initializer_list<const char *> editNames) {
      DBCheckBox *b = check(QLatin1String(caption), field, name, grpKRReleaseInfo);
      g->addWidget(b, row, 0);
      int col = 1;
      auto f = editFields.begin();
      auto n = editNames.begin();
      for (DBEdit **e : edits) {
        *e = edit(*f++, *n++, grpKRReleaseInfo);
        g->addWidget(*e, row, col++);
      }
      ++row;
      return b;
    };
    // The eleven calls fill rows 0 to 10 in call order. Furlough is the widest row, with its check
    // box and three edits reaching column 3.
    DBChkbxExtraditionTo = reason("Extradited To:", "RELEXT", "DBChkbxExtraditionTo", {&dedExtraditionTo}, {"RELEXTTO"}, {"dedExtraditionTo"});
    DBChkbxCourtOrder = reason("Court Order", "RELCOURTORDER", "DBChkbxCourtOrder", {&dedCourtOrder}, {"RELCOURTAUTH"}, {"dedCourtOrder"});
    DBchbxRORJOR = reason("ROR/PTR/OTHER", "RELROR", "DBchbxRORJOR", {&dedRORJOR}, {"RELRORPER"}, {"dedRORJOR"});
    dbchkbxRelEscape = reason("Escape", "RELESCAPE", "dbchkbxRelEscape", {}, {}, {});
    DBChkbxFurlought = reason("Furlough Person", "RELFUR", "DBChkbxFurlought",
                              {&dedFurlought, &dedFurloughtDate, &dedFurloughtTime},
                              {"RELFURPER", "RELFURRETD", "RELFURRETT"}, {"dedFurlought", "dedFurloughtDate", "dedFurloughtTime"});
    dbchkbxTimeServed = reason("Time Served", "RELTIMESERVED", "dbchkbxTimeServed", {}, {}, {});
    DBChkbxTrasferred = reason("Transferred", "RELTXR", "DBChkbxTrasferred", {&dedTrasferred}, {"RELTXRTO"}, {"dedTrasferred"});
    dbchkbxRelOther = reason("Other", "RELOTH", "dbchkbxRelOther", {}, {}, {});
    dbchkCareCenter = reason("Care Center", "RELCARECENTER", "dbchkCareCenter", {&dedCareCenter}, {"RELCARECENTERDESC"}, {"dedCareCenter"});
    dbchkDemandAgncy = reason("Demanding Agency", "RELDEMANDAGENCY", "dbchkDemandAgncy", {&dedDemandingAgency},
                              {"RELDEMANDAGNCYDESC"}, {"dedDemandingAgency"});
    dbxBondOutPayment = reason("Bond Out Payment", "BONDOUT", "dbxBondOutPayment", {&dedBondOutAmount, &dedPowerNo},
                               {"BONDOUTAMOUNT", "POWERNO"}, {"dedBondOutAmount", "dedPowerNo"});
    auto *right = new QFormLayout();
    // Set here: a form nested in the grid asks the grid for its spacing,
    // and the grid, whose rows and columns are spaced differently, has no
    // one spacing to give: the officer combo then covered the end of
    // "Releasing Officer".
    right->setHorizontalSpacing(6);
    // The holds and the releasing and supervising officers go in a form to the right of the
    // reasons.
    dbxHoldExt = check(QStringLiteral("Hold For Extradition On Release"), "HOLDEXT", "dbxHoldExt", grpKRReleaseInfo);
    dbxDoNotRel = check(QStringLiteral("Do Not Release"), "DONOTREL", "dbxDoNotRel", grpKRReleaseInfo);
    dbxHoldImate = check(QStringLiteral("Hold"), "HOLD", "dbxHoldImate", grpKRReleaseInfo);
    right->addRow(dbxHoldExt);
    right->addRow(dbxDoNotRel);
    right->addRow(dbxHoldImate);
    dlstOfficerName = officerLookup("RELOFFNAME", "dlstOfficerName", grpKRReleaseInfo);
    // The officer and supervisor numbers are read-only. The release date and time can be edited.
    dedOfficernum = edit("RELOFFNO", "dedOfficernum", grpKRReleaseInfo, true);
    dlstSupervisorName = officerLookup("RELSUPNAME", "dlstSupervisorName", grpKRReleaseInfo);
    DBEdit1 = edit("RELSUPNO", "DBEdit1", grpKRReleaseInfo, true);
    dedDateOfRelease = edit("RELDATE", "dedDateOfRelease", grpKRReleaseInfo);
    edTimeOfRelease = edit("RELTIME", "edTimeOfRelease", grpKRReleaseInfo);
    // Shown as a short time ("7:00 AM"), whatever the dataset's own text.
    edTimeOfRelease->setDisplayText(
        [](const hv::db::Field &f) { return hv::sys::formatDateTime(QStringLiteral("t"), f.asDateTime()); });
    right->addRow(QStringLiteral("Releasing Officer"), dlstOfficerName);
    right->addRow(QStringLiteral("Officer No"), dedOfficernum);
    right->addRow(QStringLiteral("Supervisor"), dlstSupervisorName);
    right->addRow(QStringLiteral("Supervisor No"), DBEdit1);
    right->addRow(QStringLiteral("Release Date"), dedDateOfRelease);
    right->addRow(QStringLiteral("Release Time"), edTimeOfRelease);
    // After the eleven reason rows, row is 11, so the form spans rows 0 to 10 in column 4, just
    // right of Furlough's last edit. Column 4 takes the group's spare width.
    g->addLayout(right, 0, 4, row, 1);
    g->setColumnStretch(4, 1);
    v->addWidget(grpKRReleaseInfo, 1);
    // The Release Inmate button is right-aligned under the release group.
    bbReleaseInmate = new QPushButton(QStringLiteral("Release Inmate"), tsReleaseInfo);
    bbReleaseInmate->setObjectName(QStringLiteral("bbReleaseInmate"));
    v->addWidget(bbReleaseInmate, 0, Qt::AlignRight);
  }
  {
    auto *v = new QVBoxLayout(tsReleaseComments);
    grpbxReaseComments = new QGroupBox(QStringLiteral("Release Comments"), tsReleaseComments);
    grpbxReaseComments->setObjectName(QStringLiteral("grpbxReaseComments"));
    auto *cv = new QVBoxLayout(grpbxReaseComments);
    // The release comment memo is bound to RELCOMMENT and clears its selection on change. Its
    // spell-check button also uses Alt+K.
    dbmmReleaseComments = new hv::ui::DBMemo(grpbxReaseComments);
    dbmmReleaseComments->setObjectName(QStringLiteral("dbmmReleaseComments"));
    dbmmReleaseComments->setDataField(QStringLiteral("RELCOMMENT"));
    dbmmReleaseComments->setClearSelectionOnChange(true);
    cv->addWidget(dbmmReleaseComments, 1);
    btnSpellCheckRelease = new QPushButton(QStringLiteral("Spell Chec&k"), grpbxReaseComments);
    btnSpellCheckRelease->setObjectName(QStringLiteral("btnSpellCheckRelease"));
    cv->addWidget(btnSpellCheckRelease, 0, Qt::AlignRight);
    v->addWidget(grpbxReaseComments);
  }
  {
    auto *v = new QVBoxLayout(tsCicWanted);
    auto *h = new QHBoxLayout();
    btnCicWanted = new QPushButton(QStringLiteral("Query Wanted Persons"), tsCicWanted);
    btnCicWanted->setObjectName(QStringLiteral("btnCicWanted"));
    // The query button starts disabled.
    btnCicWanted->setEnabled(false);
    lblLastRefreshed = new QLabel(tsCicWanted);
    lblLastRefreshed->setObjectName(QStringLiteral("lblLastRefreshed"));
    h->addWidget(btnCicWanted);
    h->addWidget(lblLastRefreshed);
    h->addStretch(1);
    v->addLayout(h);
    lblCicMessage = new QLabel(tsCicWanted);
    lblCicMessage->setObjectName(QStringLiteral("lblCicMessage"));
    lblCicMessage->setWordWrap(true);
    v->addWidget(lblCicMessage);
    // The replies grid takes the page height left under the button row and the message.
    grdCicReplies = plainGrid(tsCicWanted, "grdCicReplies");
    v->addWidget(grdCicReplies, 1);
  }
  return pgcRelease;
}

// Reopens both skill lists for the current inmate. Without the data module, nothing happens.
void TfraKRInmRecView::LoadInmateSkills() {
  if (!dtmKarrow) return;
  TdtmKarrow &dm = *dtmKarrow;
  // The casts give the braced list one element type. Both queries get the same InmateID, taken
  // from the module's current record key.
  for (hv::db::DataSet *q : {static_cast<hv::db::DataSet *>(&dm.qryInmateSkills),
                             static_cast<hv::db::DataSet *>(&dm.qryInmateAvailibleSkills)}) {
    // Each query is closed before its parameter is set, so open runs again with the new key rather
    // than leaving the old rows in place.
    q->close();
    q->paramByName(QStringLiteral("InmateID")).value = dm.xsInmateRecordUniqueKey;
    q->open();
  }
}
