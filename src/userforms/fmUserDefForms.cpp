/*
 * Runs the floating designer window used to redesign a user-defined form in place: a narrow tool
 * window with a row of editing commands, a tabbed palette of component classes and a property
 * inspector. ShowUserDefFormDesigner creates the one window that the guarded pointer holds and
 * wires it to a TFormDesigner. It fills the palette from the field catalogue of the form's type
 * and records the design as last saved. Signals from the design surface (selection, keys,
 * placement) turn commands on or off and reset the palette, while the toolbar and pop-up actions
 * call back into the surface. eveSave binds data and lookup properties before storing the form,
 * and MayEndDesign compares against the saved stream before anyone leaves.
 */
#include "userforms/fmUserDefForms.h"

#include <QAction>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "platform/db/dataset.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/wayout.h"
#include "userforms/componentinspector.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/formclasses.h"
#include "userforms/formdesigner.h"
#include "userforms/userformview.h"

using hv::forms::StreamComponent;
using hv::forms::StreamValue;

// Asked by MayEndDesign only when the current design differs from the one last saved or loaded.
const char *const kSaveDesignQuestion = "Save changes to the form?";

namespace {

// Becomes null by itself once the window is destroyed, for instance by the deleteLater that
// follows the design surface's destruction, so UserDefFormDesigner never hands out a dangling
// window.
QPointer<TfrmUserDefForms> frmUserDefForms;

// Name of the dynamic property that holds each palette button's component class; the pointer
// button of every page holds an empty string.
const char kClassProperty[] = "hvPaletteClass";

// The catalogue's kind of each data control class.
int fieldTypeOf(const QString &cls) { return hv::forms::DataFieldKind(cls); }

// A palette button's caption: the class's own word, without the "T" and,
// on the Database page (where every class is a data control), without
// "DB", so that a page's buttons fit the window side by side. The hint
// names the class.
QString paletteCaption(const QString &cls) {
  // Built once; a class missing here falls back to its name without the first character, e.g.
  // "TLabel" gives "Label" and "TGroupBox" gives "GroupBox".
  static const QHash<QString, QString> captions{
      {QStringLiteral("TDBText"), QStringLiteral("Text")},         {QStringLiteral("TDBEdit"), QStringLiteral("Edit")},
      {QStringLiteral("TDBComboBox"), QStringLiteral("Combo")},    {QStringLiteral("TDBImage"), QStringLiteral("Image")},
      {QStringLiteral("TDBMemo"), QStringLiteral("Memo")},         {QStringLiteral("TDBRadioGroup"), QStringLiteral("Radio")},
      {QStringLiteral("TDBCheckBox"), QStringLiteral("Check")},    {QStringLiteral("TwwDBDateTimePicker"), QStringLiteral("Date")},
      {QStringLiteral("TwwDBLookupCombo"), QStringLiteral("Lookup")}};
  return captions.value(cls, cls.mid(1));
}

// A palette button as wide as its caption and a small margin, in the
// toolbar's smaller type, so that the Database page's ten buttons show
// whole side by side in the narrow window (the style's own tool buttons
// take twice the room).
class PaletteButton : public QToolButton {
 public:
  // Type at 85% of the widget's font but never under 7 points: a 9 pt font gives 7.65 pt, an 8 pt
  // font gives 7.0 pt rather than 6.8.
  explicit PaletteButton(QWidget *parent) : QToolButton(parent) {
    QFont f = font();
    f.setPointSizeF(qMax(7.0, f.pointSizeF() * 0.85));
    setFont(f);
  }
  // Width is the caption's advance plus 6 pixels; only the height comes from the style's own tool
  // button.
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text()) + 6, QToolButton::sizeHint().height()};
  }
  // Equal to the hint so the page layout cannot squeeze a button narrower than its caption.
  QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

// Tries the right of the form, then its left; when neither fits, the form goes to the screen's
// left edge and the designer to its right edge. Example: screen x 0..1919, form frame right edge
// at 899, designer outer width 370: 900 + 370 <= 1920, so the designer sits at x = 900.
void PlaceDesignerBesideForm(QWidget *designer, QWidget *form) {
  // A form not yet on any screen is measured against the primary screen; with no screen at all
  // nothing moves.
  const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  QRect beside = form->frameGeometry();
  // The window with its frame: known once it is on the screen, else a
  // title bar and a border on each side.
  QSize frame = designer->frameGeometry().size() - designer->geometry().size();
  // An empty difference means the window has no frame yet, so the frame is estimated from the
  // style.
  if (frame.isEmpty()) {
    // At least 2 pixels of border, whatever the style reports.
    const int border = qMax(2, designer->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, designer));
    frame = QSize(2 * border, designer->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, designer) + 2 * border);
  }
  const QSize outer = designer->size() + frame;
  // Default: flush with the screen's right edge, kept when neither side fits or the form already
  // starts at the left edge.
  int x = avail.right() + 1 - outer.width();
  if (beside.right() + 1 + outer.width() <= avail.right() + 1) {
    x = beside.right() + 1;
  } else if (beside.left() - outer.width() >= avail.left()) {
    x = beside.left() - outer.width();
  } else if (beside.left() > avail.left()) {
    // No room beside the form: the designer at the screen's right edge,
    // the form at its left edge, so that the designer covers the least.
    form->move(avail.left(), beside.top());
    // Keeps the measured rectangle in step with the form just moved.
    beside.moveLeft(avail.left());
  }
  // The form's top, clamped so the designer's bottom stays on screen; the qMax keeps a designer
  // taller than the screen at the top. Example: screen y 0..1039, outer height 530, form top 600:
  // the limit is 510, so y = 510.
  const int y = qBound(avail.top(), beside.top(), qMax(avail.top(), avail.bottom() + 1 - outer.height()));
  // Never left of the screen's edge, even when the designer is wider than the space at the right.
  designer->move(qMax(avail.left(), x), y);
}

// Null when no designer window is open, which closeEvent of the interview treats as nothing to
// ask.
TfrmUserDefForms *UserDefFormDesigner() { return frmUserDefForms.data(); }

TfrmUserDefForms::TfrmUserDefForms(QWidget *parent)
    : TOrnThemeForm(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmUserDefForms"));
  setWindowTitle(QStringLiteral("Ornwick Form Designer"));
  // Fixed size: the toolbar, the 57-pixel palette and the 413-pixel inspector are stacked in it
  // without room to grow.
  setFixedSize(360, 499);
  // DataSource is kept out of the inspector because placing a control and saving the form set it
  // themselves.
  FHiddenProps << QStringLiteral("DataSource");
  FHiddenProps.sort();

  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  RzToolbar1 = new QToolBar(this);
  RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
  RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // All eleven commands in one row of the narrow window.
  RzToolbar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } "
                                           "QToolButton { font-size: 7pt; padding: 1px 1px; margin: 0px; }"));
  auto tool = [this](const QString &text, const QString &hint, const QString &name, bool enabled) {
    QAction *a = RzToolbar1->addAction(text);
    a->setObjectName(name);
    // An empty hint falls back to the caption, so every command has a tooltip.
    a->setToolTip(hint.isEmpty() ? text : hint);
    a->setEnabled(enabled);
    return a;
  };
  actSave = tool(QStringLiteral("Save"), QString(), QStringLiteral("sbtSave"), true);
  // Cut, Copy, Del, Lock, Grid, Align and Size start disabled and follow the selection through
  // cmpFormDesignerSelectControl; Save, Paste, All and Tab stay enabled throughout.
  actCut = tool(QStringLiteral("Cut"), QStringLiteral("Cut (Shift+Del)"), QStringLiteral("sbtCut"), false);
  actCopy = tool(QStringLiteral("Copy"), QStringLiteral("Copy (Ctrl+Ins)"), QStringLiteral("sbtCopy"), false);
  actPaste = tool(QStringLiteral("Paste"), QStringLiteral("Paste (Shift+Ins)"), QStringLiteral("sbtPaste"), true);
  actDelete = tool(QStringLiteral("Del"), QStringLiteral("Delete (Del)"), QStringLiteral("sbtDelete"), false);
  actLock = tool(QStringLiteral("Lock"), QStringLiteral("Lock/Unlock"), QStringLiteral("sbtLock"), false);
  actLock->setCheckable(true);
  // Checked from the start, so a control locked with the toolbar before any selection is made is
  // added to the lock list.
  actLock->setChecked(true);
  actSelectAll = tool(QStringLiteral("All"), QStringLiteral("Select All"), QStringLiteral("sbtSelectAll"), true);
  actAlign = tool(QStringLiteral("Grid"), QStringLiteral("Align to grid"), QStringLiteral("sbtAlign"), false);
  actAlign1 = tool(QStringLiteral("Align"), QStringLiteral("Align"), QStringLiteral("sbtAlign1"), false);
  actSize1 = tool(QStringLiteral("Size"), QStringLiteral("Size"), QStringLiteral("sbtSize1"), false);
  actTabOrder = tool(QStringLiteral("Tab"), QStringLiteral("Tab order"), QStringLiteral("sbtTabOrder"), true);
  v->addWidget(RzToolbar1);

  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  pgcMain->setFixedHeight(57);
  v->addWidget(pgcMain);
  ComponentInspector = new hv::forms::TComponentInspector(this);
  ComponentInspector->setFixedHeight(413);
  v->addWidget(ComponentInspector);
  v->addStretch();

  pmnMain = new QMenu(this);
  pmnMain->setObjectName(QStringLiteral("pmnMain"));
  // The keys the items show are the design surface's (cmpFormDesignerKeyDown).
  auto item = [this](const QString &text, const QString &name, const QString &key = {}) {
    // The key after the tab is only shown in the item; the action itself gets no shortcut.
    QAction *a = pmnMain->addAction(key.isEmpty() ? text : text + u'\t' + key);
    a->setObjectName(name);
    return a;
  };
  mniAlignToGrid = item(QStringLiteral("Align to &Grid"), QStringLiteral("mniAlignToGrid"));
  mniBringToFront = item(QStringLiteral("Bring to &Front"), QStringLiteral("mniBringToFront"));
  mniSendToBack = item(QStringLiteral("Send to &Back"), QStringLiteral("mniSendToBack"));
  pmnMain->addSeparator();
  mniCut = item(QStringLiteral("Cu&t"), QStringLiteral("mniCut"), QStringLiteral("Shift+Del"));
  mniCopy = item(QStringLiteral("&Copy"), QStringLiteral("mniCopy"), QStringLiteral("Ctrl+Ins"));
  mniPaste = item(QStringLiteral("&Paste"), QStringLiteral("mniPaste"), QStringLiteral("Shift+Ins"));
  mniDelete = item(QStringLiteral("&Delete"), QStringLiteral("mniDelete"), QStringLiteral("Del"));
  mniSelectAll = item(QStringLiteral("Select &All"), QStringLiteral("mniSelectAll"));
  pmnMain->addSeparator();
  mniLock = item(QStringLiteral("&Lock"), QStringLiteral("mniLock"));
  mniLock->setCheckable(true);
  pmnMain->addSeparator();
  mniSave = item(QStringLiteral("&Save"), QStringLiteral("mniSave"), QStringLiteral("Alt+S"));
  // Only the selection-bound items start disabled; Bring to Front, Send to Back, Paste, Select All
  // and Save stay enabled.
  for (QAction *a : {mniAlignToGrid, mniLock, mniDelete, mniCopy, mniCut}) a->setEnabled(false);

  connect(actSave, &QAction::triggered, this, [this] { eveSave(); });
  connect(actCut, &QAction::triggered, this, [this] { eveCut(); });
  connect(actCopy, &QAction::triggered, this, [this] { eveCopy(); });
  connect(actPaste, &QAction::triggered, this, [this] { evePaste(); });
  connect(actDelete, &QAction::triggered, this, [this] { eveDelete(); });
  // The toolbar action is checkable, so Qt has already flipped its check when this runs; hence
  // false.
  connect(actLock, &QAction::triggered, this, [this] { eveLock(false); });
  connect(actSelectAll, &QAction::triggered, this, [this] { eveSelectAll(); });
  connect(actAlign, &QAction::triggered, this, [this] { eveAlign(); });
  connect(actAlign1, &QAction::triggered, this, [this] { sbtAlign1Click(); });
  connect(actSize1, &QAction::triggered, this, [this] { sbtSize1Click(); });
  connect(actTabOrder, &QAction::triggered, this, [this] { eveTabOrder(); });
  connect(mniAlignToGrid, &QAction::triggered, this, [this] { eveAlign(); });
  connect(mniBringToFront, &QAction::triggered, this, [this] { mniBringToFrontClick(); });
  connect(mniSendToBack, &QAction::triggered, this, [this] { mniSendToBackClick(); });
  connect(mniCut, &QAction::triggered, this, [this] { eveCut(); });
  connect(mniCopy, &QAction::triggered, this, [this] { eveCopy(); });
  connect(mniPaste, &QAction::triggered, this, [this] { evePaste(); });
  connect(mniDelete, &QAction::triggered, this, [this] { eveDelete(); });
  connect(mniSelectAll, &QAction::triggered, this, [this] { eveSelectAll(); });
  // The menu item's own check is not used: eveLock flips the toolbar action instead, which stays
  // the one state both read.
  connect(mniLock, &QAction::triggered, this, [this] { eveLock(true); });
  // The pop-up's Save saves as the toolbar's button does.
  connect(mniSave, &QAction::triggered, this, [this] { eveSave(); });
  // The menu's Lock shows the toolbar's state each time it opens.
  connect(pmnMain, &QMenu::aboutToShow, this, [this] { pmnMainPopup(); });

  ComponentInspector->onFilter = [this](const hv::forms::PropertyInfo &p) {
    // Hides the listed properties and every event property, whose name starts with "On".
    return !FHiddenProps.contains(QString::fromUtf8(p.name)) && !p.name.startsWith("On");
  };
  // Only DataField gets a button that offers a list of values.
  ComponentInspector->onGetButtonType = [](const QByteArray &property) { return property == "DataField"; };
  ComponentInspector->onGetValuesList = [this](const QByteArray &property, QStringList &values) {
    if (property != "DataField" || !cmpFormDesigner) return;
    const StreamComponent *c = cmpFormDesigner->view()->node(ComponentInspector->instance());
    if (!c) return;
    // The list offered is the catalogue's fields of the kind that suits the selected control's
    // class; another property, an unknown node or a class with no kind leaves `values` as it came.
    if (QStringList *list = listFor(c->classText())) values = *list;
  };
  ComponentInspector->onCheckValue = [this](const QString &name, const QByteArray &property, const StreamValue &value) {
    return ChoicesFit(name, property, value);
  };
}

// Vetoes an inspector edit that would give a choice list entry longer than its data field holds;
// returns true (accept) when no designer is attached or the named control is not found.
bool TfrmUserDefForms::ChoicesFit(const QString &name, const QByteArray &property, const StreamValue &value) {
  if (!cmpFormDesigner) return true;
  const StreamComponent *was = cmpFormDesigner->view()->node(name);
  if (!was) return true;
  // The change is tried on a copy, so a refused value never reaches the design.
  StreamComponent c = *was;
  if (value.type == hv::forms::ValueType::Null)
    c.remove(property);
  else
    c.set(property, value);
  const std::optional<hv::forms::TooLongChoice> tooLong = hv::forms::ChoiceTooLong(c, FDataSource);
  if (!tooLong) return true;
  // Names what was kept: "Items.Strings" gives "Its Items list was left as it was."
  const QString kept = property == "DataField"
                           ? QStringLiteral("Its data field was left as it was.")
                           : QStringLiteral("Its %1 list was left as it was.")
                                 .arg(QString::fromUtf8(property).remove(QStringLiteral(".Strings")));
  hv::ui::errorBox(QStringLiteral("%1 cannot offer \"%2\": it has %3 characters, more than the %4 its data field %5 "
                                  "holds, and chosen on the form it would be stored cut, as another value. %6")
                       .arg(c.nameText(), tooLong->value)
                       .arg(tooLong->value.size())
                       .arg(tooLong->limit)
                       .arg(tooLong->field, kept));
  return false;
}

TfrmUserDefForms::~TfrmUserDefForms() {
  // The pop-up menu is this window's child and goes with it, while the design surface may outlive
  // it.
  if (cmpFormDesigner) cmpFormDesigner->setPopupMenu(nullptr);
}

// Maps the catalogue's field kinds 1 to 8 to this window's lists; any other kind gives null.
QStringList *TfrmUserDefForms::fieldsOfType(int fieldType) {
  switch (fieldType) {
    case 1: return &FDBTextFields;
    case 2: return &FDBMemoFields;
    case 3: return &FDBCheckFields;
    case 4: return &FDBComboFields;
    case 5: return &FDBImageFields;
    case 6: return &FDBRadioFields;
    case 7: return &FDBDateTimeFields;
    case 8: return &FDBLookUpFields;
    default: return nullptr;
  }
}

QStringList *TfrmUserDefForms::listFor(const QString &cls) { return fieldsOfType(fieldTypeOf(cls)); }

QStringList TfrmUserDefForms::fieldList(int fieldType) const {
  // The const_cast only reuses the lookup; the list is copied, and an unknown kind gives an empty
  // list.
  const QStringList *list = const_cast<TfrmUserDefForms *>(this)->fieldsOfType(fieldType);
  return list ? *list : QStringList();
}

// Connects the surface's selection, key and placement signals; when the surface is destroyed this
// window deletes itself later.
void TfrmUserDefForms::SetDesignerControl(hv::forms::TFormDesigner *designer) {
  cmpFormDesigner = designer;
  connect(designer, &hv::forms::TFormDesigner::selectControl, this, &TfrmUserDefForms::cmpFormDesignerSelectControl);
  connect(designer, &hv::forms::TFormDesigner::keyDown, this, &TfrmUserDefForms::cmpFormDesignerKeyDown);
  connect(designer, &hv::forms::TFormDesigner::placeComponent, this, &TfrmUserDefForms::cmpFormDesignerPlaceComponent);
  connect(designer, &QObject::destroyed, this, &QObject::deleteLater);
  ComponentInspector->setView(designer->view());
  designer->update();
  designer->setActive(true);
  designer->setPopupMenu(pmnMain);
}

void TfrmUserDefForms::SetWinControlRoot(QWidget *control) {
  designControl_ = control;
  // A new root clears the inspector, so it shows no control of the old one.
  ComponentInspector->setInstance(QString());
}

QWidget *TfrmUserDefForms::GetWinControlRoot() const { return designControl_; }

// Each page holds a pointer button (empty class) first, then one button per class, in an exclusive
// group; the group's index in pageGroups_ matches the tab's index.
void TfrmUserDefForms::addPage(const QString &title, const QStringList &classes) {
  auto *page = new QWidget(pgcMain);
  page->setObjectName(QStringLiteral("ts") + title);
  auto *h = new QHBoxLayout(page);
  h->setContentsMargins(2, 2, 2, 2);
  h->setSpacing(1);
  auto *group = new QButtonGroup(page);
  group->setExclusive(true);
  auto button = [&](const QString &cls) {
    auto *b = new PaletteButton(page);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setText(cls.isEmpty() ? QStringLiteral("\u2196") : paletteCaption(cls));
    b->setToolTip(cls.isEmpty() ? QStringLiteral("Pointer") : cls);
    b->setObjectName(cls.isEmpty() ? QStringLiteral("btnPointer") + title : QStringLiteral("btn") + cls);
    b->setProperty(kClassProperty, cls);
    group->addButton(b);
    h->addWidget(b);
    // The class is captured by value, since the loop's string goes away.
    connect(b, &QToolButton::clicked, this, [this, cls] { sbtPaletteButtonClick(cls); });
    return b;
  };
  // A new page starts with its pointer chosen, so no class is armed for placing.
  button(QString())->setChecked(true);
  for (const QString &cls : classes) button(cls);
  h->addStretch();
  pgcMain->addTab(page, title);
  pageGroups_ << group;
}

QToolButton *TfrmUserDefForms::paletteButton(const QString &className) const {
  for (QToolButton *b : pgcMain->findChildren<QToolButton *>())
    if (b->property(kClassProperty).toString() == className && !className.isEmpty()) return b;
  return nullptr;
}

QToolButton *TfrmUserDefForms::pointerButton(int page) const {
  // A page index outside the tabs gives null.
  if (page < 0 || page >= pageGroups_.size()) return nullptr;
  for (QAbstractButton *b : pageGroups_[page]->buttons())
    if (b->property(kClassProperty).toString().isEmpty()) return static_cast<QToolButton *>(b);
  return nullptr;
}

// Puts every page back to its pointer, forgets the chosen class and stops any placement the
// surface was waiting for.
void TfrmUserDefForms::resetPalette() {
  for (int i = 0; i < pageGroups_.size(); ++i)
    if (QToolButton *b = pointerButton(i)) b->setChecked(true);
  ComponentClass.clear();
  if (cmpFormDesigner) cmpFormDesigner->cancelPlacing();
}

void TfrmUserDefForms::FormShow() {
  // The palette is built once; a second call finds the tabs and returns.
  if (pgcMain->count() > 0) return;
  TdtmUserDefForms &dm = UserDefForms();
  // The catalogue of the designed form's type.
  dm.OpenFieldCatalogue(FFormType);
  // Each of the eight kinds has a list, so the pointer from fieldsOfType is never null here; each
  // list is sorted for the DataField choices.
  for (int t : {1, 4, 5, 2, 6, 3, 7, 8}) {
    QStringList *list = fieldsOfType(t);
    dm.GetFieldNamesByType(*list, t);
    list->sort();
  }
  addPage(QStringLiteral("Standard"), {QStringLiteral("TLabel"), QStringLiteral("TGroupBox"), QStringLiteral("TPanel")});
  addPage(QStringLiteral("Additional"), {QStringLiteral("TImage"), QStringLiteral("TShape"), QStringLiteral("TBevel")});
  QStringList db;
  // A data control class is offered only when the catalogue has at least one field of its kind;
  // TDBText and TDBEdit both use the text fields.
  if (!FDBTextFields.isEmpty()) db << QStringLiteral("TDBText") << QStringLiteral("TDBEdit");
  if (!FDBComboFields.isEmpty()) db << QStringLiteral("TDBComboBox");
  if (!FDBImageFields.isEmpty()) db << QStringLiteral("TDBImage");
  if (!FDBMemoFields.isEmpty()) db << QStringLiteral("TDBMemo");
  if (!FDBRadioFields.isEmpty()) db << QStringLiteral("TDBRadioGroup");
  if (!FDBCheckFields.isEmpty()) db << QStringLiteral("TDBCheckBox");
  if (!FDBDateTimeFields.isEmpty()) db << QStringLiteral("TwwDBDateTimePicker");
  if (!FDBLookUpFields.isEmpty()) db << QStringLiteral("TwwDBLookupCombo");
  // With an empty catalogue the Database page holds only its pointer.
  addPage(QStringLiteral("Database"), db);
}

void TfrmUserDefForms::sbtPaletteButtonClick(const QString &className) {
  ComponentClass = className;
  if (!cmpFormDesigner) return;
  // The pointer (empty class) stops placing; any other class arms the surface to place one on the
  // next click.
  if (className.isEmpty())
    cmpFormDesigner->cancelPlacing();
  else
    cmpFormDesigner->placeNext(className);
}

void TfrmUserDefForms::cmpFormDesignerPlaceComponent(const QString &name) {
  // After one control is placed the palette returns to the pointer, so the next click selects
  // rather than places again.
  resetPalette();
  if (!cmpFormDesigner) return;
  hv::forms::UserFormView *view = cmpFormDesigner->view();
  // A newly placed data control is bound to the form's shared data source name straight away.
  if (const StreamComponent *c = view->node(name); c && hv::forms::HasDataSourceProperty(c->classText()))
    view->setProperty(name, "DataSource", StreamValue::fromIdent(QLatin1String(hv::forms::kDataSourceName)));
}

void TfrmUserDefForms::cmpFormDesignerSelectControl(const QString &name) {
  if (!cmpFormDesigner) return;
  // An empty name means nothing is selected: the selection-bound commands are turned off and the
  // lock check keeps its state.
  const bool current = !name.isEmpty();
  if (current) actLock->setChecked(cmpFormDesigner->isLocked(name));
  // Refresh rather than reset when the same control is reported again, so changed values show.
  if (ComponentInspector->instance() != name) ComponentInspector->setInstance(name);
  else ComponentInspector->refresh();
  for (QAction *a : {actLock, actAlign, actAlign1, actSize1, actDelete, actCopy, actCut, mniLock, mniAlignToGrid,
                     mniDelete, mniCopy, mniCut})
    a->setEnabled(current);
}

void TfrmUserDefForms::cmpFormDesignerKeyDown(QKeyEvent *e) {
  // Only Shift, Ctrl and Alt count; keypad and other modifiers are masked away before matching.
  const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (e->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) evePaste();
  else if (e->key() == Qt::Key_Insert && mods == Qt::ControlModifier) eveCopy();
  else if (e->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) eveCut();
  else if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier) eveDelete();
  else if (e->key() == Qt::Key_S && mods == Qt::AltModifier) eveSave();
  // Esc on the surface leaves the design as the form's Exit does.
  else if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    if (QWidget *form = cmpFormDesigner ? cmpFormDesigner->parentForm() : nullptr) form->close();
  }
}

// Adds each selected control to the lock list, or removes it, as the toolbar's Lock check says; a
// name already present is not added twice.
void TfrmUserDefForms::eveLock(bool fromMenu) {
  if (!cmpFormDesigner) return;
  if (fromMenu) actLock->setChecked(!actLock->isChecked());
  QStringList locked = cmpFormDesigner->lockedControls();
  for (const QString &n : cmpFormDesigner->selection()) {
    if (actLock->isChecked()) {
      if (!locked.contains(n, Qt::CaseInsensitive)) locked << n;
    } else {
      locked.removeAll(n);
    }
  }
  cmpFormDesigner->setLockedControls(locked);
}

void TfrmUserDefForms::pmnMainPopup() { mniLock->setChecked(actLock->isChecked()); }

void TfrmUserDefForms::eveAlign() {
  if (cmpFormDesigner) cmpFormDesigner->alignToGrid();
}

void TfrmUserDefForms::eveDelete() {
  // Checking the command's state makes the Del key do nothing when nothing is selected; the first
  // selected control is deleted until the selection is empty.
  if (!cmpFormDesigner || !actDelete->isEnabled()) return;
  while (cmpFormDesigner->selectedCount() > 0) cmpFormDesigner->deleteControl(cmpFormDesigner->selected(0));
}

void TfrmUserDefForms::eveCut() {
  if (cmpFormDesigner && actCut->isEnabled()) cmpFormDesigner->cut();
}

void TfrmUserDefForms::eveCopy() {
  if (cmpFormDesigner && actCopy->isEnabled()) cmpFormDesigner->copy();
}

void TfrmUserDefForms::evePaste() {
  if (cmpFormDesigner && actPaste->isEnabled()) cmpFormDesigner->paste();
}

void TfrmUserDefForms::eveSelectAll() {
  if (cmpFormDesigner) cmpFormDesigner->selectAll();
}

void TfrmUserDefForms::eveTabOrder() {
  if (cmpFormDesigner) cmpFormDesigner->tabOrderDialog();
}

void TfrmUserDefForms::sbtAlign1Click() {
  if (cmpFormDesigner) cmpFormDesigner->alignDialog();
}

void TfrmUserDefForms::sbtSize1Click() {
  if (cmpFormDesigner) cmpFormDesigner->sizeDialog();
}

void TfrmUserDefForms::mniBringToFrontClick() {
  if (!cmpFormDesigner) return;
  const QStringList sel = cmpFormDesigner->selection();
  // Walking the selection backwards handles the first selected control last, so it ends up
  // frontmost.
  for (auto it = sel.crbegin(); it != sel.crend(); ++it) cmpFormDesigner->bringToFront(*it);
  cmpFormDesigner->update();
}

void TfrmUserDefForms::mniSendToBackClick() {
  if (!cmpFormDesigner) return;
  const QStringList sel = cmpFormDesigner->selection();
  // Likewise backwards, so the first selected control ends up rearmost.
  for (auto it = sel.crbegin(); it != sel.crend(); ++it) cmpFormDesigner->sendToBack(*it);
  cmpFormDesigner->update();
}

// Stores the design under the form type; returns false without a surface or when the store fails,
// and MayEndDesign passes that on so the form stays open.
bool TfrmUserDefForms::eveSave() {
  if (!cmpFormDesigner) return false;
  resetPalette();
  hv::forms::UserFormView *view = cmpFormDesigner->view();
  const StreamComponent &root = view->root();
  // A std::function rather than a bare lambda so it can call itself for nested children,
  // collecting names depth-first.
  std::function<void(const StreamComponent &, QStringList &)> names = [&](const StreamComponent &c, QStringList &out) {
    for (const StreamComponent &child : c.children) {
      out << child.nameText();
      names(child, out);
    }
  };
  QStringList all;
  names(root, all);
  for (const QString &n : all) {
    // Each control is looked up again by name, and one no longer found is skipped.
    const StreamComponent *c = view->node(n);
    if (!c) continue;
    const QString cls = c->classText();
    if (hv::forms::HasDataSourceProperty(cls))
      view->setProperty(n, "DataSource", StreamValue::fromIdent(QLatin1String(hv::forms::kDataSourceName)));
    // A lookup control with Tag 1 is bound to the employee lookup, its field and its displayed
    // columns, when one was given.
    if (hv::forms::HasLookupTableProperty(cls) && c->integer("Tag", 0) == 1 && FEmpMastLookUp) {
      view->setProperty(n, "LookupTable", StreamValue::fromIdent(QLatin1String(hv::forms::kEmpLookupName)));
      view->setProperty(n, "LookupField", StreamValue::fromText(FEmpMastLookUp->LookupFieldName()));
      // The displayed columns come as one text of CRLF-separated lines; empty lines are dropped.
      view->setProperty(n, "Selected.Strings",
                        StreamValue::fromStrings(FEmpMastLookUp->FormatLookupDisplayed().split(
                            QStringLiteral("\r\n"), Qt::SkipEmptyParts)));
    }
  }
  if (!UserDefForms().SaveForm(FFormType, view->root())) return false;
  // The stored design becomes the new baseline, so leaving right after asks nothing.
  FSavedDesign = hv::forms::writeComponentStream(view->root());
  return true;
}

bool TfrmUserDefForms::DesignChanged() const {
  // Compares the serialised design with the baseline; without a surface nothing counts as changed.
  return cmpFormDesigner && hv::forms::writeComponentStream(cmpFormDesigner->view()->root()) != FSavedDesign;
}

// True when the design may end: unchanged, saved successfully (Yes) or dropped (No); Cancel,
// closing the question or a failed save keeps the design open.
bool TfrmUserDefForms::MayEndDesign() {
  if (!DesignChanged()) return true;
  hv::ui::MessageRequest question;
  question.kind = hv::ui::MsgKind::Confirmation;
  question.text = QLatin1String(kSaveDesignQuestion);
  question.buttons = hv::ui::mbYesNoCancel;
  question.defaultButton = hv::ui::mbYes;
  // Over the designer, which stays on top of the form.
  switch (hv::ui::messageDlg(question, this)) {
    case hv::ui::mrYes: return eveSave();
    case hv::ui::mrNo: return true;
    default: return false;
  }
}

void ShowUserDefFormDesigner(hv::forms::TFormDesigner *designer, QWidget *control, int formType,
                             TNvUserFormLookup *lookup, hv::db::DataSet *dataSource) {
  // Does nothing while a designer window already exists, or without a surface.
  if (frmUserDefForms || !designer) return;
  try {
    hv::forms::RegisterStreamClasses();
    // Owned by the form being designed, so it goes when that form does.
    frmUserDefForms = new TfrmUserDefForms(designer->parentForm());
    frmUserDefForms->SetDesignerControl(designer);
    frmUserDefForms->SetWinControlRoot(control);
    frmUserDefForms->FDataSource = dataSource;
    frmUserDefForms->FEmpMastLookUp = lookup;
    // Set before FormShow, which opens the catalogue of this form type.
    frmUserDefForms->FFormType = formType;
    frmUserDefForms->SetEnableDBComponents(dataSource != nullptr);
    frmUserDefForms->FormShow();
    // The baseline is taken after setup, so an untouched design asks nothing on the way out.
    frmUserDefForms->FSavedDesign = hv::forms::writeComponentStream(designer->view()->root());
    // The designer's close box and Esc leave the design as the form's Exit
    // does: the form's closing decides.
    hv::ui::setWayOut(frmUserDefForms, [designer = QPointer<hv::forms::TFormDesigner>(designer)] {
      // The surface is held weakly: once it is gone, the close box does nothing.
      if (QWidget *form = designer ? designer->parentForm() : nullptr) form->close();
    });
    // Beside the form it designs, not over it.
    frmUserDefForms->setFormPosition(hv::ui::FormPosition::Designed);
    // Placed before it is shown, when its frame is still estimated from the style.
    PlaceDesignerBesideForm(frmUserDefForms, designer->parentForm());
    frmUserDefForms->show();
  } catch (const std::exception &e) {
    // On failure the error is shown and the half-built window is deleted.
    hv::ui::showMessage(hv::ui::exceptionText(e));
    FreeUserDefFormDesigner();
  }
}

void FreeUserDefFormDesigner() {
  // Deleting a null pointer is a no-op, so this is fine with no window open.
  delete frmUserDefForms.data();
  frmUserDefForms = nullptr;
}
