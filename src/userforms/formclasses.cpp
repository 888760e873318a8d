/*
 * Holds the table of component classes a stored interview form may contain, with the properties
 * this program knows for each and their kinds; the table is built once, on the first call to
 * table(). ValidateInterviewForm walks a parsed component tree. checkComponent decides which
 * classes may stand where (the form itself, its direct children, deeper controls, menus), and
 * checkProperties checks event bindings and geometry ranges. Every refusal goes through refuse,
 * which throws UserFormRefused. Separate checks compare each data control's DataField with the
 * interview keys and with a field catalogue keyed by DataFieldKind. The picture helpers unwrap
 * stored Picture.Data to add up a form's picture pixels.
 */
#include "userforms/formclasses.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QtEndian>

namespace hv::forms {

namespace {

using K = PropertyKind;

// Left, Top and Tag: the whole list for non-visual components (kNonVisual) and the head of every
// control's list.
const QList<PropertyInfo> kPosition{{"Left", K::Integer}, {"Top", K::Integer}, {"Tag", K::Integer}};
// The lists are joined with +, so a class's ClassProperties keeps this order. FindClassProperty
// returns the first entry of a name, so a name listed twice for one class would hide its later
// entry.
const QList<PropertyInfo> kControl = kPosition + QList<PropertyInfo>{
    {"Width", K::Integer},        {"Height", K::Integer},       {"Visible", K::Boolean},
    {"Enabled", K::Boolean},      {"Hint", K::Text},            {"ShowHint", K::Boolean},
    {"ParentShowHint", K::Boolean}, {"Cursor", K::Ident},       {"Align", K::Ident},
    {"Anchors", K::Set},          {"HelpContext", K::Integer},  {"ExplicitLeft", K::Kept},
    {"ExplicitTop", K::Kept},     {"ExplicitWidth", K::Kept},   {"ExplicitHeight", K::Kept},
    {"Constraints.MaxHeight", K::Kept}, {"Constraints.MaxWidth", K::Kept}, {"Constraints.MinHeight", K::Kept},
    {"Constraints.MinWidth", K::Kept}, {"DesignSize", K::Kept}};
const QList<PropertyInfo> kFont{{"Color", K::Colour},           {"ParentColor", K::Boolean},
                                {"Font.Charset", K::Ident},     {"Font.Color", K::Colour},
                                {"Font.Height", K::Integer},    {"Font.Name", K::Text},
                                {"Font.Style", K::Set},         {"ParentFont", K::Boolean}};
const QList<PropertyInfo> kWin{{"TabOrder", K::Integer},         {"TabStop", K::Boolean},
                               {"ParentBackground", K::Boolean}, {"Ctl3D", K::Boolean},
                               {"ParentCtl3D", K::Boolean},      {"DoubleBuffered", K::Boolean}};
// Holding this list's DataSource entry is what makes a class a data control for
// HasDataSourceProperty and IsDataControlClass.
const QList<PropertyInfo> kData{{"DataField", K::Text}, {"DataSource", K::Component}, {"ReadOnly", K::Boolean}};
const QList<PropertyInfo> kLabel{{"Caption", K::Text},      {"Alignment", K::Ident},   {"AutoSize", K::Boolean},
                                 {"FocusControl", K::Component}, {"Layout", K::Ident}, {"ShowAccelChar", K::Boolean},
                                 {"Transparent", K::Boolean}, {"WordWrap", K::Boolean}};
// Without Width, classes built on this list are never visual for IsVisualClass.
const QList<PropertyInfo> kNonVisual = kPosition;

// Maps a class name to its known properties; a class missing here has no known properties.
struct ClassTable {
  QHash<QString, QList<PropertyInfo>> byClass;
};

// The function-local static is built on the first call, after which every call returns the same
// table.
const ClassTable &table() {
  static const ClassTable t = [] {
    ClassTable c;
    auto &m = c.byClass;
    m.insert(QStringLiteral("TLabel"), kControl + kFont + kLabel);
    m.insert(QStringLiteral("TGroupBox"), kControl + kFont + kWin + QList<PropertyInfo>{{"Caption", K::Text}});
    m.insert(QStringLiteral("TPanel"),
             kControl + kFont + kWin +
                 QList<PropertyInfo>{{"Caption", K::Text},       {"Alignment", K::Ident},   {"BevelInner", K::Ident},
                                     {"BevelOuter", K::Ident},   {"BevelWidth", K::Integer}, {"BorderWidth", K::Integer},
                                     {"BorderStyle", K::Ident},  {"FullRepaint", K::Boolean}, {"VerticalAlignment", K::Ident}});
    m.insert(QStringLiteral("TImage"),
             kControl + QList<PropertyInfo>{{"Picture.Data", K::Binary}, {"Stretch", K::Boolean}, {"Center", K::Boolean},
                                            {"Proportional", K::Boolean}, {"Transparent", K::Boolean}, {"AutoSize", K::Boolean},
                                            {"IncrementalDisplay", K::Boolean}});
    m.insert(QStringLiteral("TShape"),
             kControl + QList<PropertyInfo>{{"Shape", K::Ident},        {"Brush.Color", K::Colour}, {"Brush.Style", K::Ident},
                                            {"Pen.Color", K::Colour},   {"Pen.Mode", K::Ident},     {"Pen.Style", K::Ident},
                                            {"Pen.Width", K::Integer}});
    m.insert(QStringLiteral("TBevel"), kControl + QList<PropertyInfo>{{"Shape", K::Ident}, {"Style", K::Ident}});
    m.insert(QStringLiteral("TDBText"), kControl + kFont + kLabel + kData);
    m.insert(QStringLiteral("TDBEdit"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"MaxLength", K::Integer},  {"CharCase", K::Ident},   {"AutoSelect", K::Boolean},
                                     {"AutoSize", K::Boolean},   {"BorderStyle", K::Ident}, {"PasswordChar", K::Kept}});
    m.insert(QStringLiteral("TDBMemo"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"MaxLength", K::Integer}, {"ScrollBars", K::Ident},   {"WordWrap", K::Boolean},
                                     {"Alignment", K::Ident},   {"WantReturns", K::Boolean}, {"WantTabs", K::Boolean},
                                     {"AutoDisplay", K::Boolean}, {"BorderStyle", K::Ident}});
    m.insert(QStringLiteral("TDBImage"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"Stretch", K::Boolean},     {"Center", K::Boolean},     {"BorderStyle", K::Ident},
                                     {"AutoDisplay", K::Boolean}, {"QuickDraw", K::Boolean}, {"Proportional", K::Boolean}});
    m.insert(QStringLiteral("TDBComboBox"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"Items.Strings", K::Strings}, {"Style", K::Ident},      {"Sorted", K::Boolean},
                                     {"DropDownCount", K::Integer}, {"CharCase", K::Ident},   {"ItemHeight", K::Integer},
                                     {"MaxLength", K::Integer}});
    m.insert(QStringLiteral("TDBCheckBox"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"Caption", K::Text},     {"ValueChecked", K::Text}, {"ValueUnchecked", K::Text},
                                     {"Alignment", K::Ident},  {"AllowGrayed", K::Boolean}, {"State", K::Ident},
                                     {"WordWrap", K::Boolean}});
    m.insert(QStringLiteral("TDBRadioGroup"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"Caption", K::Text}, {"Items.Strings", K::Strings}, {"Values.Strings", K::Strings},
                                     {"Columns", K::Integer}});
    m.insert(QStringLiteral("TButton"),
             kControl + kFont + kWin +
                 QList<PropertyInfo>{{"Caption", K::Text},  {"Cancel", K::Boolean},     {"Default", K::Boolean},
                                     {"ModalResult", K::Integer}, {"WordWrap", K::Boolean}});
    // Has Width but no kControl, and IsVisualClass names it explicitly as not visual.
    m.insert(QStringLiteral("TComponentContainer"),
             kPosition + QList<PropertyInfo>{{"Width", K::Integer}, {"Height", K::Integer}, {"Component", K::Component}});
    m.insert(QStringLiteral("TMainMenu"),
             kNonVisual + QList<PropertyInfo>{{"AutoHotkeys", K::Ident}, {"AutoLineReduction", K::Ident},
                                              {"AutoMerge", K::Boolean}, {"OwnerDraw", K::Boolean}, {"BiDiMode", K::Ident}});
    m.insert(QStringLiteral("TwwDBDateTimePicker"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"DisplayFormat", K::Text},  {"DateFormat", K::Ident},     {"Epoch", K::Integer},
                                     {"ShowButton", K::Boolean}, {"UnboundDataType", K::Ident}, {"AutoFillDateAndTime", K::Boolean},
                                     {"AutoSize", K::Boolean},   {"BorderStyle", K::Ident},    {"Time", K::Kept},
                                     {"Date", K::Kept},          {"CalendarAttributes.Font.Charset", K::Kept},
                                     {"CalendarAttributes.Font.Color", K::Kept}, {"CalendarAttributes.Font.Height", K::Kept},
                                     {"CalendarAttributes.Font.Name", K::Kept}, {"CalendarAttributes.Font.Style", K::Kept},
                                     {"CalendarAttributes.PopupYearOptions.StartYear", K::Kept}});
    m.insert(QStringLiteral("TwwDBLookupCombo"),
             kControl + kFont + kWin + kData +
                 QList<PropertyInfo>{{"LookupTable", K::Component}, {"LookupField", K::Text},  {"Selected.Strings", K::Strings},
                                     {"Style", K::Ident},           {"DropDownCount", K::Integer}, {"AutoDropDown", K::Boolean},
                                     {"ShowButton", K::Boolean},    {"AllowClearKey", K::Boolean}, {"UseTFields", K::Boolean},
                                     {"Options", K::Set},           {"SeqSearchOptions", K::Set}, {"ShowMatchText", K::Boolean},
                                     {"CharCase", K::Ident},        {"AutoSize", K::Boolean},     {"BorderStyle", K::Ident}});
    m.insert(QStringLiteral("TNvMSTable"),
             kNonVisual + QList<PropertyInfo>{{"Database", K::Component}, {"Connection", K::Component}, {"TableName", K::Text},
                                              {"IndexName", K::Text},     {"IndexFieldNames", K::Text}, {"ReadOnly", K::Boolean},
                                              {"FetchAll", K::Boolean},   {"Filtered", K::Boolean},    {"Filter", K::Text}});
    // The interview form's own parts.
    m.insert(QStringLiteral("TScrollBox"),
             kControl + kFont + kWin +
                 QList<PropertyInfo>{{"AutoScroll", K::Boolean},  {"BorderStyle", K::Ident},  {"BevelInner", K::Ident},
                                     {"BevelOuter", K::Ident},    {"BevelKind", K::Ident},    {"HorzScrollBar.Range", K::Kept},
                                     {"HorzScrollBar.Visible", K::Kept}, {"HorzScrollBar.Position", K::Kept},
                                     {"VertScrollBar.Range", K::Kept}, {"VertScrollBar.Visible", K::Kept},
                                     {"VertScrollBar.Position", K::Kept}});
    m.insert(QStringLiteral("TDataSource"),
             kNonVisual + QList<PropertyInfo>{{"DataSet", K::Component}, {"AutoEdit", K::Boolean}, {"Enabled", K::Boolean}});
    m.insert(QStringLiteral("TFormDesigner"),
             kNonVisual + QList<PropertyInfo>{
                              {"Active", K::Boolean},          {"DesignControl", K::Component}, {"PopupMenu", K::Component},
                              {"LockedControls.Strings", K::Strings}, {"ProtectedControls.Strings", K::Strings},
                              {"TransparentControls.Strings", K::Strings}, {"LockedInverse", K::Boolean},
                              {"ProtectedInverse", K::Boolean}, {"TransparentInverse", K::Boolean},
                              {"ProtectMode", K::Ident},       {"SnapToGrid", K::Boolean},     {"DisplayGrid", K::Boolean},
                              {"GridColor", K::Colour},        {"GridStep", K::Integer},       {"GridStepX", K::Integer},
                              {"GridStepY", K::Integer},       {"ShowMoveSizeHint", K::Boolean}, {"ShowComponentHint", K::Boolean},
                              {"ShowNonVisual", K::Boolean},   {"ShowComponentCaptions", K::Boolean},
                              {"AxisDrag", K::Boolean},        {"AlignmentLines", K::Set},     {"MultiSelect", K::Boolean},
                              {"GrabSize", K::Integer},        {"KeySelect", K::Boolean},      {"KeyMove", K::Boolean}});
    // A menu item has no position properties: no Left, Top or geometry to range-check.
    m.insert(QStringLiteral("TMenuItem"),
             QList<PropertyInfo>{{"Caption", K::Text},   {"ShortCut", K::Integer},  {"Checked", K::Boolean},
                                 {"Enabled", K::Boolean}, {"Visible", K::Boolean},  {"Hint", K::Text},
                                 {"GroupIndex", K::Integer}, {"RadioItem", K::Boolean}, {"Default", K::Boolean},
                                 {"Tag", K::Integer},    {"ImageIndex", K::Integer}, {"AutoCheck", K::Boolean},
                                 {"AutoHotkeys", K::Ident}});
    // The form's own list is spelled out rather than built from kControl, so ClientWidth and
    // ClientHeight, which GeometryRange covers, are known only here.
    m.insert(QLatin1String(kInterviewClass),
             QList<PropertyInfo>{
                 {"Left", K::Integer},        {"Top", K::Integer},           {"Width", K::Integer},
                 {"Height", K::Integer},      {"Tag", K::Integer},           {"HorzScrollBar.Range", K::Kept},
                 {"HorzScrollBar.Visible", K::Kept}, {"VertScrollBar.Range", K::Kept}, {"VertScrollBar.Visible", K::Kept},
                 {"ActiveControl", K::Component}, {"Align", K::Ident},       {"AutoScroll", K::Boolean},
                 {"AutoSize", K::Boolean},    {"BorderIcons", K::Set},       {"BorderStyle", K::Ident},
                 {"BorderWidth", K::Integer}, {"Caption", K::Text},          {"ClientHeight", K::Integer},
                 {"ClientWidth", K::Integer}, {"Color", K::Colour},          {"Ctl3D", K::Boolean},
                 {"DefaultMonitor", K::Ident}, {"Enabled", K::Boolean},      {"Font.Charset", K::Ident},
                 {"Font.Color", K::Colour},   {"Font.Height", K::Integer},   {"Font.Name", K::Text},
                 {"Font.Style", K::Set},      {"FormStyle", K::Ident},       {"HelpFile", K::Text},
                 {"Icon.Data", K::Kept},      {"KeyPreview", K::Boolean},    {"Menu", K::Component},
                 {"OldCreateOrder", K::Boolean}, {"ParentFont", K::Boolean}, {"Position", K::Ident},
                 {"PixelsPerInch", K::Integer}, {"PrintScale", K::Ident},    {"Scaled", K::Boolean},
                 {"ShowHint", K::Boolean},    {"TextHeight", K::Integer},    {"Visible", K::Boolean},
                 {"WindowState", K::Ident},   {"DesignSize", K::Kept},       {"ExplicitWidth", K::Kept},
                 {"ExplicitHeight", K::Kept}});
    return c;
  }();
  return t;
}

// The classes checkComponent admits anywhere below the form by class alone. TScrollBox,
// TDataSource and TFormDesigner are absent because they are admitted only as named direct children
// of the form. TNvMSTable is listed, but checkComponent tests it first, so its name and place rule
// always applies.
const QStringList kStreamClasses{
    QStringLiteral("TLabel"),        QStringLiteral("TGroupBox"),           QStringLiteral("TPanel"),
    QStringLiteral("TImage"),        QStringLiteral("TShape"),              QStringLiteral("TBevel"),
    QStringLiteral("TDBText"),       QStringLiteral("TDBEdit"),             QStringLiteral("TDBMemo"),
    QStringLiteral("TDBImage"),      QStringLiteral("TDBComboBox"),         QStringLiteral("TDBCheckBox"),
    QStringLiteral("TDBRadioGroup"), QStringLiteral("TButton"),             QStringLiteral("TComponentContainer"),
    QStringLiteral("TMainMenu"),     QStringLiteral("TwwDBDateTimePicker"), QStringLiteral("TwwDBLookupCombo"),
    QStringLiteral("TNvMSTable")};

// Set by RegisterStreamClasses and never cleared.
bool registered = false;

// The class alone for an unnamed component, else class and quoted name, e.g. TDBEdit "edtSurname".
QString describe(const StreamComponent &c) {
  return c.name.isEmpty() ? c.classText() : QStringLiteral("%1 \"%2\"").arg(c.classText(), c.nameText());
}

// The thrown message wraps the reason in a fixed sentence, and the bare reason is passed alongside
// it.
[[noreturn]] void refuse(const QString &what) {
  throw UserFormRefused(QStringLiteral("The stored form cannot be used: %1. Nothing of it was shown or saved.").arg(what),
                        what);
}

// An event is a name of three or more characters: "On" followed by an upper-case letter. "OnClick"
// qualifies; "Once" and "On" do not.
bool isEvent(const QByteArray &name) { return name.size() > 2 && name.startsWith("On") && QChar::fromLatin1(name.at(2)).isUpper(); }

// What a value stored with a type byte is, in words.
QString kindOfValue(const StreamValue &v) {
  // The text, integer and boolean predicates are asked first; the switch covers only the remaining
  // type bytes, and anything else reads as "no value".
  if (v.isText()) return QStringLiteral("a text");
  if (v.isInteger()) return QStringLiteral("a number");
  if (v.isBoolean()) return QStringLiteral("True or False");
  switch (v.type) {
    case ValueType::Extended:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Currency:
    case ValueType::Date: return QStringLiteral("a number");
    case ValueType::Binary: return QStringLiteral("binary data");
    case ValueType::Set: return QStringLiteral("a set");
    case ValueType::List: return QStringLiteral("a list");
    case ValueType::Collection: return QStringLiteral("a collection");
    default: return QStringLiteral("no value");
  }
}

// Only two rules apply here: an event must name a handler in PublishedHandlers, and an integer in
// a known geometry property must lie in its GeometryRange. No other known property's value is
// checked.
void checkProperties(const StreamComponent &c) {
  for (const StreamProperty &p : c.properties) {
    if (isEvent(p.name)) {
      // An event binds a handler by its name (an identifier): anything
      // else is not a binding the interview form can make.
      if (p.value.type != ValueType::Ident)
        refuse(QStringLiteral("the event %1 of %2 holds %3 where the name of a handler belongs (the value has the "
                              "wrong type)")
                   .arg(QString::fromUtf8(p.name), describe(c), kindOfValue(p.value)));
      // The handler name must match exactly, including case: "formshow" is refused, "FormShow"
      // accepted.
      if (!PublishedHandlers().contains(p.value.toText()))
        refuse(QStringLiteral("the event %1 of %2 is bound to \"%3\", which the interview form does not have")
                   .arg(QString::fromUtf8(p.name), describe(c), p.value.toText()));
      continue;
    }
    // A property this program does not know on a class it knows is kept as
    // stored and written back unchanged; nothing reads it.
    if (!FindClassProperty(c.classText(), p.name)) continue;
    // The range applies only to integer values, so a geometry property stored with a non-integer
    // type passes this check. ClientWidth on a TLabel is not in that class's list, so it was
    // skipped above even though GeometryRange covers the name.
    qint64 lo = 0, hi = 0;
    if (p.value.isInteger() && GeometryRange(p.name, &lo, &hi) && (p.value.integer < lo || p.value.integer > hi))
      refuse(QStringLiteral("the %1 of %2 is %3, outside %4 to %5")
                 .arg(QString::fromUtf8(p.name), describe(c))
                 .arg(p.value.integer)
                 .arg(lo)
                 .arg(hi));
  }
}

// Root is the stored form itself, FormChild a direct child of it, Control anything deeper, and
// Menu anything under a main menu or menu item.
enum class Place { Root, FormChild, Control, Menu };

// Checks the component's class against its place and checks its properties, then recurses into its
// children with the place they get. The first failure throws, so later siblings are never visited.
void checkComponent(const StreamComponent &c, Place place, int depth) {
  const QString cls = c.classText();
  const QString name = c.nameText();
  bool allowed = false;
  switch (place) {
    // The top of a stored form must be the interview class itself.
    case Place::Root: allowed = cls == QLatin1String(kInterviewClass); break;
    case Place::Menu: allowed = cls == QLatin1String("TMenuItem"); break;
    case Place::FormChild:
    case Place::Control:
      // The four parts the interview form supplies itself are allowed only as direct children of
      // the form, each under its one fixed name. For example, a TScrollBox named kScrollBoxName is
      // admitted on the form but refused inside a TPanel.
      if (cls == QLatin1String("TNvMSTable"))
        allowed = place == Place::FormChild && name == QLatin1String(kEmpLookupName);
      else if (cls == QLatin1String("TScrollBox"))
        allowed = place == Place::FormChild && name == QLatin1String(kScrollBoxName);
      else if (cls == QLatin1String("TDataSource"))
        allowed = place == Place::FormChild && name == QLatin1String(kDataSourceName);
      else if (cls == QLatin1String("TFormDesigner"))
        allowed = place == Place::FormChild && name == QLatin1String(kDesignerName);
      else
        allowed = kStreamClasses.contains(cls);
      break;
  }
  if (!allowed) refuse(QStringLiteral("the class %1 (component \"%2\") is not allowed there").arg(cls, name));
  checkProperties(c);
  // Children of TMainMenu and TMenuItem are menu items, whatever the parent's own place. The
  // form's children are form children, and everything else is a control. A non-container with
  // children is refused, except the two menu classes, which are tested first.
  Place childPlace = Place::Control;
  if (cls == QLatin1String("TMainMenu") || cls == QLatin1String("TMenuItem"))
    childPlace = Place::Menu;
  else if (place == Place::Root)
    childPlace = Place::FormChild;
  else if (!IsContainerClass(cls) && !c.children.empty())
    refuse(QStringLiteral("%1 cannot hold other components").arg(describe(c)));
  // The test follows the component's own checks and comes before its children, so a component at
  // depth 33 is refused even when it has no children. The form is depth 0, so depth 32 is the
  // deepest allowed.
  if (depth > 32) refuse(QStringLiteral("components are nested too deep"));
  for (const StreamComponent &child : c.children) checkComponent(child, childPlace, depth + 1);
}

}  // namespace

const QStringList &StreamClasses() { return kStreamClasses; }

// Forces the class table to be built now rather than on its first lookup, and records that this
// happened.
void RegisterStreamClasses() {
  (void)table();
  registered = true;
}

bool StreamClassesRegistered() { return registered; }

// An unknown class gets the one shared empty list, so every FindClassProperty on it returns null.
const QList<PropertyInfo> &ClassProperties(const QString &className) {
  static const QList<PropertyInfo> none;
  auto it = table().byClass.constFind(className);
  return it == table().byClass.cend() ? none : *it;
}

// Matches the property name byte for byte, case-sensitively; the pointer is into the static table
// and stays valid.
const PropertyInfo *FindClassProperty(const QString &className, const QByteArray &property) {
  for (const PropertyInfo &p : ClassProperties(className))
    if (p.name == property) return &p;
  return nullptr;
}

// The data controls are the nine classes that take kData: TDBText, TDBEdit, TDBMemo, TDBImage,
// TDBComboBox, TDBCheckBox, TDBRadioGroup, TwwDBDateTimePicker and TwwDBLookupCombo. These are the
// same nine that DataFieldKind gives a non-zero kind.
bool IsDataControlClass(const QString &className) { return HasDataSourceProperty(className); }

bool HasDataSourceProperty(const QString &className) {
  return FindClassProperty(className, "DataSource") != nullptr;
}

// Of the tabled classes, only TwwDBLookupCombo lists LookupTable.
bool HasLookupTableProperty(const QString &className) { return FindClassProperty(className, "LookupTable") != nullptr; }

// Any class with a Width entry except TComponentContainer counts as visual; that includes the
// scroll box and the interview form itself.
bool IsVisualClass(const QString &className) {
  return FindClassProperty(className, "Width") != nullptr && className != QLatin1String("TComponentContainer");
}

// The only classes checkComponent lets hold controls; the menu classes hold menu items by a
// separate rule.
bool IsContainerClass(const QString &className) {
  return className == QLatin1String("TGroupBox") || className == QLatin1String("TPanel") ||
         className == QLatin1String("TScrollBox") || className == QLatin1String(kInterviewClass);
}

// Left and Top use the position bounds, while the four extents run from 0 to kMaxExtent. Any other
// name returns false and leaves min and max untouched.
bool GeometryRange(const QByteArray &property, qint64 *min, qint64 *max) {
  if (property == "Left" || property == "Top") {
    *min = kMinPosition;
    *max = kMaxPosition;
    return true;
  }
  if (property == "Width" || property == "Height" || property == "ClientWidth" || property == "ClientHeight") {
    *min = 0;
    *max = kMaxExtent;
    return true;
  }
  return false;
}

// The order of the tests matters. The form's Visible and ParentFont are false here before the
// general list below, which makes both true for every other class.
bool DefaultBoolean(const QString &cls, const QByteArray &property) {
  if (cls == QLatin1String(kInterviewClass)) {
    // A form is created hidden and keeps its own font.
    if (property == "Visible" || property == "ParentFont") return false;
  }
  // Only the label classes default to ParentColor; for example, TLabel gives true and TDBEdit
  // gives false.
  if (property == "ParentColor") return cls == QLatin1String("TLabel") || cls == QLatin1String("TDBText");
  if (property == "AutoSize")
    return cls == QLatin1String("TLabel") || cls == QLatin1String("TDBEdit") ||
           cls == QLatin1String("TwwDBDateTimePicker") || cls == QLatin1String("TwwDBLookupCombo");
  // WordWrap defaults on only for TDBMemo, so a TLabel or TDBCheckBox gives false.
  if (property == "WordWrap") return cls == QLatin1String("TDBMemo");
  if (property == "TabStop")
    return cls == QLatin1String("TDBEdit") || cls == QLatin1String("TDBMemo") || cls == QLatin1String("TDBComboBox") ||
           cls == QLatin1String("TDBCheckBox") || cls == QLatin1String("TDBImage") || cls == QLatin1String("TButton") ||
           cls == QLatin1String("TwwDBDateTimePicker") || cls == QLatin1String("TwwDBLookupCombo");
  static const QList<QByteArray> trueByDefault{
      "Visible",     "Enabled",   "ParentShowHint", "ParentFont",  "Ctl3D",     "ParentCtl3D",  "ParentBackground",
      "ShowAccelChar", "AutoSelect", "WantReturns",  "AutoDisplay", "QuickDraw", "FullRepaint",  "ShowButton",
      "UseTFields",  "AutoScroll", "Scaled",        "AutoEdit",    "SnapToGrid", "DisplayGrid", "MultiSelect"};
  // A boolean named in none of the tests above defaults to false; ReadOnly is one example.
  return trueByDefault.contains(property);
}

// The kind numbers key the field catalogue in OfferedDataField. TDBText and TDBEdit share kind 1,
// so they are offered the same fields; any other class gets 0.
int DataFieldKind(const QString &className) {
  static const QHash<QString, int> kinds{
      {QStringLiteral("TDBText"), 1},       {QStringLiteral("TDBEdit"), 1},
      {QStringLiteral("TDBMemo"), 2},       {QStringLiteral("TDBCheckBox"), 3},
      {QStringLiteral("TDBComboBox"), 4},   {QStringLiteral("TDBImage"), 5},
      {QStringLiteral("TDBRadioGroup"), 6}, {QStringLiteral("TwwDBDateTimePicker"), 7},
      {QStringLiteral("TwwDBLookupCombo"), 8}};
  return kinds.value(className, 0);
}

// Compared after trimming and without regard to case in CheckKeyFields.
const QStringList &InterviewKeyFields() {
  static const QStringList keys{QStringLiteral("BOOKNO"), QStringLiteral("ECSOID"), QStringLiteral("UNIQUEKEY")};
  return keys;
}

namespace {

QString notOffered(const StreamComponent &c, const QString &field) {
  return QStringLiteral("%1 is bound to the data field %2, which the form designer does not offer for it")
      .arg(describe(c), field);
}

// Every control bound to a field outside the catalogue.
void unoffered(const StreamComponent &c, const FieldCatalogue &catalogue, QStringList &out) {
  // A DataField on a class that is not a data control is ignored here.
  if (const StreamValue *v = c.find("DataField"); v && IsDataControlClass(c.classText())) {
    const QString field = v->toText().trimmed();
    if (!OfferedDataField(catalogue, c.classText(), field)) out << notOffered(c, field);
  }
  for (const StreamComponent &child : c.children) unoffered(child, catalogue, out);
}

}  // namespace

// Throws at the first data control whose trimmed DataField is a key in any case; " bookno " is
// refused like "BOOKNO".
void CheckKeyFields(const StreamComponent &c) {
  if (const StreamValue *v = c.find("DataField"); v && IsDataControlClass(c.classText())) {
    const QString field = v->toText().trimmed();
    if (InterviewKeyFields().contains(field, Qt::CaseInsensitive))
      refuse(QStringLiteral("%1 is bound to %2, a key of the interview that no form may change").arg(describe(c), field));
  }
  for (const StreamComponent &child : c.children) CheckKeyFields(child);
}

// An empty or all-blank field is always offered, since it leaves the control unbound. Otherwise
// the trimmed name must appear, ignoring case, among the catalogue's fields for the class's kind.
bool OfferedDataField(const FieldCatalogue &catalogue, const QString &className, const QString &field) {
  const QString f = field.trimmed();
  return f.isEmpty() || catalogue.value(DataFieldKind(className)).contains(f, Qt::CaseInsensitive);
}

QStringList UnofferedDataFields(const StreamComponent &c, const FieldCatalogue &catalogue) {
  QStringList out;
  unoffered(c, catalogue, out);
  return out;
}

// The first control bound to a key (keys first), then the first bound to a
// field outside the catalogue.
void CheckDataFields(const StreamComponent &c, const FieldCatalogue &catalogue) {
  CheckKeyFields(c);
  const QStringList outside = UnofferedDataFields(c, catalogue);
  if (!outside.isEmpty()) refuse(outside.front());
}

const QStringList &PublishedHandlers() {
  static const QStringList handlers{QStringLiteral("FormClose"),   QStringLiteral("FormCreate"),
                                    QStringLiteral("FormShow"),    QStringLiteral("Exit1Click"),
                                    QStringLiteral("actExitExecute"), QStringLiteral("ClassificationInterviewForm1Click")};
  return handlers;
}

// The stored layout is one byte n, then n bytes of class name, then for some classes a 4-byte
// little-endian length, then the image file. For example, "\x07TBitmap" skips 8 bytes. The next
// four bytes are dropped only when they equal the number of bytes after them. An n beyond the data
// yields an empty result.
QByteArray PictureImageData(const QByteArray &data) {
  if (data.isEmpty()) return {};
  const int n = quint8(data.at(0));
  QByteArray rest = data.mid(1 + n);
  if (rest.size() >= 4) {
    const quint32 len = qFromLittleEndian<quint32>(rest.constData());
    if (len == quint32(rest.size() - 4)) rest = rest.mid(4);
  }
  return rest;
}

namespace {

// The size of the largest picture an icon or cursor file holds. Its
// directory says at most 256 x 256 (0 standing for 256), but a picture kept
// in it as a PNG file decodes at the PNG's own size, whatever the directory
// says: that size is read from the PNG's header. Invalid when the file's
// directory is not whole.
QSize iconPictureSize(const QByteArray &image) {
  const auto *d = reinterpret_cast<const uchar *>(image.constData());
  const qint64 size = image.size();
  if (size < 6) return {};
  const int count = qFromLittleEndian<quint16>(d + 4);
  // A count of zero, or fewer bytes than the directory needs, gives an invalid size.
  if (count == 0 || size < 6 + 16LL * count) return {};
  static const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
  QSize largest;
  qint64 most = -1;
  for (int i = 0; i < count; ++i) {
    const uchar *entry = d + 6 + 16 * i;
    QSize picture(entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256);
    const qint64 offset = qFromLittleEndian<quint32>(entry + 12);
    // Requires the 8-byte PNG signature and enough bytes for the IHDR width and height at 16 and
    // 20 past the offset. A smaller or out-of-range offset keeps the directory's size.
    if (offset + 24 <= size && image.mid(offset, 8) == kPng) {
      // The PNG's first chunk (IHDR) gives its width and height.
      const quint32 w = qFromBigEndian<quint32>(d + offset + 16), h = qFromBigEndian<quint32>(d + offset + 20);
      // The dimensions are capped at 2^30, so each fits an int and their product fits the qint64
      // below.
      picture = QSize(int(qMin<quint32>(w, 1u << 30)), int(qMin<quint32>(h, 1u << 30)));
    }
    const qint64 pixels = qint64(picture.width()) * picture.height();
    if (pixels > most) {
      most = pixels;
      largest = picture;
    }
  }
  return largest;
}

}  // namespace

// The wrapper is removed first and the format sniffed from the image bytes. Icons and cursors are
// measured from their directory; for any other format, QImageReader's size is used, which can be
// invalid when the format is not recognised.
QSize PictureSize(const QByteArray &pictureData) {
  QByteArray image = PictureImageData(pictureData);
  if (image.isEmpty()) return {};
  QBuffer buffer(&image);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format == "ico" || format == "cur") return iconPictureSize(image);
  return reader.size();
}

// Builds the same wrapper PictureImageData unwraps: a length byte, the class name, a 4-byte
// little-endian file length for JPEG and BMP only, then the file. A format other than PNG, JPEG,
// BMP or ICO yields an empty result.
QByteArray PictureDataOfFile(const QByteArray &file) {
  QByteArray bytes = file;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader(&buffer).format();
  QByteArray className;
  bool withLength = false;
  if (format == "png") className = "TPngImage";
  else if (format == "jpeg" || format == "jpg") className = "TJPEGImage", withLength = true;
  else if (format == "bmp") className = "TBitmap", withLength = true;
  else if (format == "ico") className = "TIcon";
  else return {};
  QByteArray data;
  // The class names are short literals, so their length fits the single leading byte.
  data.append(char(className.size()));
  data.append(className);
  if (withLength) {
    char length[4];
    qToLittleEndian<quint32>(quint32(file.size()), length);
    data.append(length, 4);
  }
  data.append(file);
  return data;
}

// Adds up width times height of every TImage picture in the subtree. A picture whose size cannot
// be read adds nothing, and other classes, such as TDBImage, add nothing either.
qint64 PicturePixels(const StreamComponent &c) {
  qint64 pixels = 0;
  if (c.className == "TImage")
    if (const StreamValue *v = c.find("Picture.Data"); v && v->type == ValueType::Binary) {
      const QSize size = PictureSize(v->bytes);
      if (size.isValid()) pixels += qint64(size.width()) * size.height();
    }
  for (const StreamComponent &child : c.children) pixels += PicturePixels(child);
  return pixels;
}

void CheckPicturePixels(qint64 pixels) {
  // A total equal to the limit is accepted.
  if (pixels <= kMaxFormPicturePixels) return;
  // English grouping gives numbers like "20,000,000" in the message, whatever the user's locale.
  const QLocale en(QLocale::English);
  refuse(QStringLiteral("its pictures hold %1 pixels, more than the %2 (4,096 x 4,096) a form's pictures may hold "
                        "together")
             .arg(en.toString(pixels), en.toString(kMaxFormPicturePixels)));
}

// Checks classes, places and properties before the pictures. The data-field bindings are checked
// separately, by CheckDataFields.
void ValidateInterviewForm(const StreamComponent &root) {
  checkComponent(root, Place::Root, 0);
  CheckPicturePixels(PicturePixels(root));
}

// Tables and main menus are refused outright. The rest is checked as a control, which also refuses
// the four fixed-name form parts, since they are allowed only as form children. Pictures and data
// fields are not checked here.
void ValidatePastedComponent(const StreamComponent &component) {
  if (component.classText() == QLatin1String("TNvMSTable") || component.classText() == QLatin1String("TMainMenu"))
    refuse(QStringLiteral("the class %1 (component \"%2\") cannot be pasted").arg(component.classText(), component.nameText()));
  checkComponent(component, Place::Control, 0);
}

}  // namespace hv::forms
