/*
 * Shows a stored component tree as live Qt widgets on a scrolling surface under a menu bar. load
 * validates the tree, builds a widget for each visual component (apply for looks, place for
 * geometry, bindData for the data set and lookup table), builds the main menu and chains the Tab
 * order. The tree stays the source of truth: setProperty, setBounds, addComponent, removeComponent
 * and reorder change the tree first and then the widgets, which are found by lowercased name in
 * widgets_. While in design mode, every control is enabled, visible, without focus and transparent
 * to the mouse, so a layer over the surface gets the input.
 */
#include "userforms/userformview.h"

#include <QEvent>
#include <QBuffer>
#include <QFrame>
#include <QImageReader>
#include <QPaintEvent>
#include <QImage>

#include <algorithm>
#include <limits>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbchoices.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/textlimit.h"
#include "userforms/formclasses.h"

namespace hv::forms {

namespace {

// Set on every widget that build creates, so the shown controls can be told apart from other
// children of the surface.
const char kNameProperty[] = "hvComponentName";

// Widgets are registered under the lowercased name, so lookups by name ignore case: "Edit1" and
// "EDIT1" find the same widget.
QString key(const QString &name) { return name.toLower(); }

// A panel: a raised or lowered frame with its caption in the middle.
class PanelWidget : public QFrame {
 public:
  using QFrame::QFrame;
  // Drawn over the frame by paintEvent; an empty caption draws nothing.
  QString caption;
  // Passed to drawText as its flags; apply leaves it centred.
  Qt::Alignment alignment = Qt::AlignCenter;

 protected:
  void paintEvent(QPaintEvent *e) override {
    QFrame::paintEvent(e);
    if (caption.isEmpty()) return;
    QPainter p(this);
    // Two pixels of inset on the left and right keep the text clear of the bevel.
    p.drawText(contentsRect().adjusted(2, 0, -2, 0), int(alignment), caption);
  }
};

// Draws a filled outline for the stored Shape identifier: ellipses and circles, rounded or square
// corners, else a plain rectangle.
class ShapeWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // Any identifier not tested in paintEvent is drawn as a rectangle.
  QString shape = QStringLiteral("stRectangle");
  QColor brush = Qt::white, pen = Qt::black;
  int penWidth = 1;
  // When set, only the outline is drawn and the parent shows through.
  bool clearBrush = false;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pen, penWidth));
    p.setBrush(clearBrush ? QBrush(Qt::NoBrush) : QBrush(brush));
    // Moved in by half the pen width so the stroke stays inside the widget. Example: 100x40 with
    // pen 1 gives a 98.5x38.5 rect starting at (0.5, 0.5).
    QRectF r = QRectF(rect()).adjusted(penWidth / 2.0, penWidth / 2.0, -penWidth / 2.0 - 0.5, -penWidth / 2.0 - 0.5);
    // The square kinds take the shorter side and stay centred: 98.5x38.5 becomes 38.5x38.5 about
    // the same centre.
    if (shape == QLatin1String("stSquare") || shape == QLatin1String("stRoundSquare") || shape == QLatin1String("stCircle")) {
      const qreal side = qMin(r.width(), r.height());
      r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The corner radius is a quarter of the shorter side, so a 40x20 round rectangle gets 5 pixel
    // corners.
    if (shape == QLatin1String("stEllipse") || shape == QLatin1String("stCircle"))
      p.drawEllipse(r);
    else if (shape.startsWith(QLatin1String("stRound")))
      p.drawRoundedRect(r, qMin(r.width(), r.height()) / 4, qMin(r.width(), r.height()) / 4);
    else
      p.drawRect(r);
  }
};

// Draws a two-tone groove or ridge: a box, one edge line, or nothing for a spacer.
class BevelWidget : public QWidget {
 public:
  using QWidget::QWidget;
  QString shape = QStringLiteral("bsBox");
  // Swaps which of the palette's light and dark colours comes first, turning a groove into a
  // ridge.
  bool raised = false;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    const QColor first = raised ? light : dark, second = raised ? dark : light;
    // Reduced by one so that right and bottom are the last pixels painted, not one past them.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // A line two pixels thick: the first colour on y and the second on the row below.
    auto hline = [&](int y) {
      p.setPen(first);
      p.drawLine(r.left(), y, r.right(), y);
      p.setPen(second);
      p.drawLine(r.left(), y + 1, r.right(), y + 1);
    };
    auto vline = [&](int x) {
      p.setPen(first);
      p.drawLine(x, r.top(), x, r.bottom());
      p.setPen(second);
      p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    };
    // The bottom and right lines start one pixel in, so the second row or column of the pair still
    // lies inside the widget.
    if (shape == QLatin1String("bsTopLine")) hline(0);
    else if (shape == QLatin1String("bsBottomLine")) hline(r.bottom() - 1);
    else if (shape == QLatin1String("bsLeftLine")) vline(0);
    else if (shape == QLatin1String("bsRightLine")) vline(r.right() - 1);
    else if (shape == QLatin1String("bsSpacer")) return;
    else {
      // Two rectangles offset by one pixel, the first colour outside and the second inside, make
      // the box look cut in or raised.
      p.setPen(first);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      p.setPen(second);
      p.drawRect(r.adjusted(1, 1, 0, 0));
    }
  }
};

// The designer's holder of a non-visual component: a small box naming it,
// seen only while the form is designed.
class HolderWidget : public QFrame {
 public:
  // A boxed, centred label; apply sets its text from the component's "Component" value, falling
  // back to the component's name.
  explicit HolderWidget(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    l->addWidget(label);
  }
  QLabel *label;
};

// Returns a null image whenever the picture may not be shown, so the caller never branches on the
// reason.
QImage pictureOf(const QByteArray &data) {
  // Decoded at the picture's own size, which the form's check counted
  // within what a form may hold: a picture whose size cannot be read
  // before it is decoded, or that decodes larger than it was counted (an
  // icon's PNG beyond what its directory says), is not shown. No image may
  // take more than a form's pictures together.
  const QSize counted = PictureSize(data);
  // Size is read from the stored data before anything is decoded; a size that cannot be read, or
  // that exceeds the pixel limit, stops here without allocating.
  if (!counted.isValid() || qint64(counted.width()) * counted.height() > kMaxFormPicturePixels) return {};
  // Only the image bytes inside the stored picture data are given to the reader.
  QByteArray image = PictureImageData(data);
  if (image.isEmpty()) return {};
  QBuffer buffer(&image);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // QImageReader counts its limit in megabytes; four bytes a pixel holds the largest picture
  // allowed as a 32-bit image.
  reader.setAllocationLimit(int(kMaxFormPicturePixels * 4 / (1024 * 1024)));
  QImage out = reader.read();
  // A decoded image larger in pixels than the size read before decoding is dropped, as is a failed
  // decode.
  if (out.isNull() || qint64(out.width()) * out.height() > qint64(counted.width()) * counted.height()) return {};
  // Kept in a form the screen paints without converting it each time.
  return out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// Built once on first use and shared by every caller; names not in it fall back in StoredColour.
const QHash<QString, QColor> &namedColours() {
  static const QHash<QString, QColor> m{
      {QStringLiteral("clBlack"), QColor(0, 0, 0)},        {QStringLiteral("clMaroon"), QColor(128, 0, 0)},
      {QStringLiteral("clGreen"), QColor(0, 128, 0)},      {QStringLiteral("clOlive"), QColor(128, 128, 0)},
      {QStringLiteral("clNavy"), QColor(0, 0, 128)},       {QStringLiteral("clPurple"), QColor(128, 0, 128)},
      {QStringLiteral("clTeal"), QColor(0, 128, 128)},     {QStringLiteral("clGray"), QColor(128, 128, 128)},
      {QStringLiteral("clSilver"), QColor(192, 192, 192)}, {QStringLiteral("clRed"), QColor(255, 0, 0)},
      {QStringLiteral("clLime"), QColor(0, 255, 0)},       {QStringLiteral("clYellow"), QColor(255, 255, 0)},
      {QStringLiteral("clBlue"), QColor(0, 0, 255)},       {QStringLiteral("clFuchsia"), QColor(255, 0, 255)},
      {QStringLiteral("clAqua"), QColor(0, 255, 255)},     {QStringLiteral("clWhite"), QColor(255, 255, 255)},
      {QStringLiteral("clBtnFace"), QColor(240, 240, 240)}, {QStringLiteral("clWindow"), QColor(255, 255, 255)},
      {QStringLiteral("clWindowText"), QColor(0, 0, 0)},   {QStringLiteral("clBtnText"), QColor(0, 0, 0)},
      {QStringLiteral("clHighlight"), QColor(0, 120, 215)}, {QStringLiteral("clInfoBk"), QColor(255, 255, 225)},
      {QStringLiteral("clCream"), QColor(255, 251, 240)},  {QStringLiteral("clSkyBlue"), QColor(166, 202, 240)},
      {QStringLiteral("clMoneyGreen"), QColor(192, 220, 192)}, {QStringLiteral("clGrayText"), QColor(109, 109, 109)}};
  return m;
}

// Shorthands for writing the default form's tree as nested calls; children default to none.
StreamComponent component(const char *cls, const char *name, std::vector<StreamProperty> props,
                          std::vector<StreamComponent> children = {}) {
  return MakeComponent(cls, name, std::move(props), std::move(children));
}

StreamValue I(qint64 v) { return StreamValue::fromInteger(v); }
StreamValue S(const char *v) { return StreamValue::fromText(QString::fromLatin1(v)); }
StreamValue Id(const char *v) { return StreamValue::fromIdent(QString::fromLatin1(v)); }
StreamValue B(bool v) { return StreamValue::fromBoolean(v); }

// Defaults match a component with neither value stored: left aligned, top laid out. An unknown
// identifier also gets left and top.
void alignmentOf(const StreamComponent &c, QLabel *l) {
  const QString a = c.text("Alignment", QStringLiteral("taLeftJustify"));
  Qt::Alignment h = a == QLatin1String("taCenter") ? Qt::AlignHCenter
                    : a == QLatin1String("taRightJustify") ? Qt::AlignRight
                                                           : Qt::AlignLeft;
  const QString lay = c.text("Layout", QStringLiteral("tlTop"));
  Qt::Alignment v = lay == QLatin1String("tlCenter") ? Qt::AlignVCenter
                    : lay == QLatin1String("tlBottom") ? Qt::AlignBottom
                                                      : Qt::AlignTop;
  l->setAlignment(h | v);
}

// Each line is split on tabs into a first part, an integer (0 when missing or not a number) and a
// third part. Example: "Name\t20\tTitle" gives ("Name", 20, "Title"); a line with an empty first
// part is skipped.
QList<hv::ui::DataColumn> selectedColumns(const QStringList &lines) {
  QList<hv::ui::DataColumn> out;
  for (const QString &line : lines) {
    const QStringList parts = line.split(u'\t');
    if (parts.value(0).isEmpty()) continue;
    out << hv::ui::DataColumn(parts.at(0), parts.value(1).toInt(), parts.value(2));
  }
  return out;
}

}  // namespace

// Replaces the picture and asks for a repaint; an empty image clears the control.
void FormPicture::setPicture(QImage image) {
  image_ = std::move(image);
  update();
}

// Stretching fills the control, or keeps the aspect when proportional too; without stretch,
// proportional only ever shrinks an image too big to fit. Example: 200x100 in a 100x100 control,
// proportional and centred, gives 100x50 at (0, 25).
QRect FormPicture::pictureRect() const {
  if (image_.isNull()) return {};
  QSize size = image_.size();
  if (stretch_) size = proportional_ ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
  else if (proportional_ && (size.width() > width() || size.height() > height()))
    size = size.scaled(this->size(), Qt::KeepAspectRatio);
  // Not centred: the picture starts at the top-left corner, even when it is smaller or larger than
  // the control.
  if (!center_) return QRect(QPoint(0, 0), size);
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void FormPicture::paintEvent(QPaintEvent *e) {
  if (image_.isNull()) return;
  const QRect target = pictureRect();
  const QRect part = target & e->rect();
  if (part.isEmpty()) return;
  // Only the part to paint, from the part of the picture it shows.
  const double sx = double(image_.width()) / target.width(), sy = double(image_.height()) / target.height();
  const QRectF source((part.x() - target.x()) * sx, (part.y() - target.y()) * sy, part.width() * sx, part.height() * sy);
  QPainter p(this);
  p.drawImage(QRectF(part), image_, source);
}

// Colours are stored either as an identifier looked up in the named table or as an integer with
// red in the low byte. Example: 0x0000FF is red and 0xFF0000 is blue.
QColor StoredColour(const StreamValue &v, const QColor &fallback) {
  if (v.type == ValueType::Ident) return namedColours().value(v.toText(), fallback);
  if (v.isInteger()) {
    const quint32 n = quint32(v.integer);
    if (n & 0xFF000000u) return fallback;  // a system colour
    // The bytes are read low to high as red, green, blue.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
  }
  return fallback;
}

// The tree a new interview form starts from: a scroll box holding a centred title, a data source,
// the designer component with its settings, a main menu with Print and Exit, and the employee
// lookup table, each named by the shared constants where the view looks for them.
StreamComponent DefaultInterviewForm() {
  StreamComponent printItem =
      component("TMenuItem", "P1", {{"Caption", S("Print")}},
                {component("TMenuItem", "ClassificationInterviewForm1",
                           {{"Caption", S("Classification Interview Form")},
                            {"OnClick", Id("ClassificationInterviewForm1Click")}})});
  StreamComponent exitItem = component("TMenuItem", "Exit1", {{"Caption", S("Exit")}, {"OnClick", Id("Exit1Click")}});
  StreamComponent title = component("TLabel", "Label2",
                                    {{"Left", I(0)}, {"Top", I(8)}, {"Width", I(788)}, {"Height", I(19)},
                                     {"Alignment", Id("taCenter")}, {"AutoSize", B(false)},
                                     {"Caption", S("CLASSIFICATION INTERVIEW")}, {"Font.Charset", Id("DEFAULT_CHARSET")},
                                     {"Font.Color", Id("clWindowText")}, {"Font.Height", I(-16)},
                                     {"Font.Name", S("Tahoma")}, {"Font.Style", StreamValue::fromSet({QStringLiteral("fsBold")})},
                                     {"ParentFont", B(false)}});
  // Its Align alClient and the form's client size make the scroll box fill the form below the
  // menu.
  StreamComponent scroll = component("TScrollBox", kScrollBoxName,
                                     {{"Left", I(0)}, {"Top", I(0)}, {"Width", I(792)}, {"Height", I(520)},
                                      {"Align", Id("alClient")}, {"TabOrder", I(0)}},
                                     {title});
  return component(
      kInterviewClass, "frmClassificationInterview",
      {{"Left", I(0)},
       {"Top", I(0)},
       {"Caption", S("Inmate Assessment For - Housing/Needs/Worker")},
       {"ClientHeight", I(540)},
       {"ClientWidth", I(792)},
       {"Color", Id("clWindow")},
       {"Font.Charset", Id("DEFAULT_CHARSET")},
       {"Font.Color", Id("clWindowText")},
       {"Font.Height", I(-11)},
       {"Font.Name", S("Tahoma")},
       {"Font.Style", StreamValue::fromSet({})},
       {"Menu", Id(kMainMenuName)},
       {"OldCreateOrder", B(false)},
       {"Position", Id("poScreenCenter")},
       {"OnClose", Id("FormClose")},
       {"OnCreate", Id("FormCreate")},
       {"OnShow", Id("FormShow")},
       {"PixelsPerInch", I(96)},
       {"TextHeight", I(13)}},
      {scroll,
       component("TDataSource", kDataSourceName, {{"Left", I(40)}, {"Top", I(40)}}),
       component("TFormDesigner", kDesignerName,
                 {{"LockedControls.Strings", StreamValue::fromStrings({QStringLiteral("Exit1"), QStringLiteral("MainMenu1"),
                                                                       QStringLiteral("P1")})},
                  {"ProtectedControls.Strings", StreamValue::fromStrings({QStringLiteral("Exit1"), QStringLiteral("MainMenu1"),
                                                                          QStringLiteral("P1")})},
                  {"TransparentControls.Strings", StreamValue::fromStrings({QStringLiteral("Exit1"), QStringLiteral("MainMenu1"),
                                                                            QStringLiteral("P1")})},
                  {"ProtectMode", Id("pmLockKeyboard")},
                  {"SnapToGrid", B(true)},
                  {"GridColor", Id("clBlack")},
                  {"ShowMoveSizeHint", B(false)},
                  {"ShowComponentHint", B(true)},
                  {"ShowNonVisual", B(false)},
                  {"AxisDrag", B(true)},
                  {"AlignmentLines", StreamValue::fromSet({QStringLiteral("alLeft"), QStringLiteral("alTop"),
                                                           QStringLiteral("alRight"), QStringLiteral("alBottom")})},
                  {"Left", I(72)},
                  {"Top", I(40)}}),
       component("TMainMenu", kMainMenuName, {{"Left", I(104)}, {"Top", I(40)}}, {printItem, exitItem}),
       component("TNvMSTable", kEmpLookupName, {{"Left", I(136)}, {"Top", I(40)}})});
}

// The form gets a layout with the menu bar on top and the scroll area below it; the surface is the
// widget every control is built onto.
UserFormView::UserFormView(QWidget *form) : QObject(form), form_(form) {
  layout_ = new QVBoxLayout(form);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  menuBar_ = new QMenuBar(form);
  menuBar_->setObjectName(QLatin1String(kMainMenuName));
  layout_->setMenuBar(menuBar_);
  scroll_ = new QScrollArea(form);
  scroll_->setObjectName(QLatin1String(kScrollBoxName));
  // The scroll area does not size the surface; fitSurface does, so controls beyond the view can be
  // scrolled to.
  scroll_->setWidgetResizable(false);
  layout_->addWidget(scroll_);
  surface_ = new QWidget;
  surface_->setObjectName(QStringLiteral("sbxClassificationFormSurface"));
  surface_->setAutoFillBackground(true);
  scroll_->setWidget(surface_);
  // The filter lets the surface grow whenever the visible area grows.
  scroll_->viewport()->installEventFilter(this);
}

bool UserFormView::eventFilter(QObject *watched, QEvent *event) {
  // Returns the base result, so the resize still reaches the viewport.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitSurface();
  return QObject::eventFilter(watched, event);
}

UserFormView::~UserFormView() = default;

void UserFormView::load(StreamComponent root, bool designMode) {
  // The new tree is checked before any shown widget is removed.
  ValidateInterviewForm(root);
  // Whatever was shown goes.
  for (QWidget *w : surface_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w->property(kNameProperty).isValid()) delete w;
  widgets_.clear();
  menuBar_->clear();
  root_ = std::move(root);
  design_ = designMode;
  applyRoot();
  for (StreamComponent &c : root_.children) {
    // The scroll box component is the surface itself: its name maps to the surface and its
    // children are built straight onto it.
    if (c.className == "TScrollBox") {
      widgets_.insert(key(c.nameText()), surface_);
      for (StreamComponent &child : c.children) build(child, surface_);
    } else if (c.className == "TMainMenu") {
      buildMenu(c);
    } else {
      // Other top-level components are passed to build as well; non-visual ones get no widget and
      // live only in the tree.
      build(c, surface_);
    }
  }
  // The surface is sized before the Tab chain is set and before listeners are told that the
  // components changed.
  fitSurface();
  chainTabOrder();
  emit componentsChanged();
}

void UserFormView::chainTabOrder() {
  // While designed, no control takes the focus.
  if (design_) return;
  // What the Tab key stops at for one control: the control itself (with
  // its focus proxy: a date picker's edit), or the focusable widgets a
  // control without focus holds (a radio group's buttons).
  auto stops = [](QWidget *w) {
    // A widget with a focus proxy or Tab focus is one stop; otherwise each focusable descendant
    // without a proxy is one, in the order findChildren lists them.
    if (w->focusProxy() || (w->focusPolicy() & Qt::TabFocus)) return QList<QWidget *>{w};
    QList<QWidget *> out;
    for (QWidget *x : w->findChildren<QWidget *>())
      if (!x->focusProxy() && (x->focusPolicy() & Qt::TabFocus)) out << x;
    return out;
  };
  // Clears only the Tab bit on the widget and each proxy down its chain, so click and wheel focus
  // stay.
  auto leaveOut = [](QWidget *w) {
    for (QWidget *x = w; x; x = x->focusProxy()) x->setFocusPolicy(Qt::FocusPolicy(x->focusPolicy() & ~Qt::TabFocus));
  };
  QList<QWidget *> chain;
  std::function<void(const StreamComponent &)> walk = [&](const StreamComponent &container) {
    // A container's controls by their TabOrder; a control without one
    // after those with one, in the order they are stored.
    std::vector<const StreamComponent *> order;
    for (const StreamComponent &child : container.children) order.push_back(&child);
    // A stable sort with a missing TabOrder counted as the largest value. Example: A (TabOrder 2),
    // B (none), C (0) come out as C, A, B, and two without one keep their stored order.
    std::stable_sort(order.begin(), order.end(), [](const StreamComponent *a, const StreamComponent *b) {
      return a->integer("TabOrder", std::numeric_limits<qint64>::max()) <
             b->integer("TabOrder", std::numeric_limits<qint64>::max());
    });
    for (const StreamComponent *c : order) {
      const QString cls = c->classText();
      // A container that has a widget is walked in place of being a stop, so its controls join the
      // chain where the container sorts.
      if (c->className == "TScrollBox" || (IsContainerClass(cls) && widgetOf(c->nameText()))) {
        walk(*c);
        continue;
      }
      QWidget *w = widgetOf(c->nameText());
      // The menu bar and the surface are registered in widgets_ but are never Tab stops.
      if (!w || w == menuBar_ || w == surface_) continue;
      // A radio group always joins the chain, whatever its TabStop says.
      if (c->boolean("TabStop", DefaultBoolean(cls, "TabStop")) || cls == QLatin1String("TDBRadioGroup"))
        chain += stops(w);
      else
        leaveOut(w);  // passed over by the Tab key; a click still gives it the focus
    }
  };
  walk(root_);
  // Linked pairwise in the order collected, so the last stop of one container runs straight into
  // the next.
  for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void UserFormView::applyRoot() {
  form_->setWindowTitle(root_.text("Caption"));
  // ClientWidth is preferred, then Width, then 792 (ClientHeight, Height and 540 likewise).
  const int w = int(root_.integer("ClientWidth", root_.integer("Width", 792)));
  const int h = int(root_.integer("ClientHeight", root_.integer("Height", 540)));
  // A form designed larger than the screen fits it; the scroll box keeps
  // the rest within reach.
  hv::ui::resizeWithinScreen(form_, QSize(w, h + menuBar_->sizeHint().height()));
  QPalette pal = surface_->palette();
  // Only a stored Color changes the surface; otherwise the palette's window colour stays.
  if (const StreamValue *c = root_.find("Color")) pal.setColor(QPalette::Window, StoredColour(*c, pal.color(QPalette::Window)));
  surface_->setPalette(pal);
  QFont f = form_->font();
  if (const StreamValue *v = root_.find("Font.Name")) f.setFamily(v->toText());
  // Only a negative height sets the font size, as its magnitude in pixels: -11 gives 11 px. A
  // positive or zero height keeps the form's size.
  if (const StreamValue *v = root_.find("Font.Height"); v && v->integer < 0) f.setPixelSize(int(-v->integer));
  surface_->setFont(f);
}

void UserFormView::buildMenu(StreamComponent &menu) {
  // The menu component maps to the menu bar itself, so widgetOf finds it by name.
  widgets_.insert(key(menu.nameText()), menuBar_);
  std::function<void(StreamComponent &, QMenu *)> add = [&](StreamComponent &item, QMenu *into) {
    const QString caption = item.text("Caption");
    // A caption of "-" is a separator inside a menu; at the top level it adds nothing.
    if (caption == QLatin1String("-")) {
      if (into) into->addSeparator();
      return;
    }
    // An item with children becomes a submenu, whatever its own OnClick holds.
    if (!item.children.empty()) {
      QMenu *sub = into ? into->addMenu(caption) : menuBar_->addMenu(caption);
      sub->setObjectName(item.nameText());
      sub->menuAction()->setObjectName(item.nameText());
      // Hiding the submenu's action hides the submenu with its items.
      sub->menuAction()->setVisible(item.boolean("Visible", true));
      for (StreamComponent &child : item.children) add(child, sub);
      return;
    }
    QAction *a = into ? into->addAction(caption) : menuBar_->addAction(caption);
    a->setObjectName(item.nameText());
    a->setEnabled(item.boolean("Enabled", true));
    a->setVisible(item.boolean("Visible", true));
    const QString handler = item.text("OnClick");
    if (!handler.isEmpty())
      connect(a, &QAction::triggered, this, [this, handler] {
        // The handler name is given to the callback when the item is chosen, so a callback set
        // after load is still used; with none set, the click does nothing.
        if (handlerCall_) handlerCall_(handler);
      });
  };
  for (StreamComponent &item : menu.children) add(item, nullptr);
}

// Returns the new widget, or null for a class with no widget; its children are built inside it the
// same way.
QWidget *UserFormView::build(StreamComponent &c, QWidget *parent) {
  const QString cls = c.classText();
  QWidget *w = nullptr;
  if (cls == QLatin1String("TLabel")) w = new QLabel(parent);
  else if (cls == QLatin1String("TDBText")) w = new hv::ui::DBText(parent);
  else if (cls == QLatin1String("TGroupBox")) w = new QGroupBox(parent);
  else if (cls == QLatin1String("TPanel")) w = new PanelWidget(parent);
  else if (cls == QLatin1String("TImage")) w = new FormPicture(parent);
  else if (cls == QLatin1String("TShape")) w = new ShapeWidget(parent);
  else if (cls == QLatin1String("TBevel")) w = new BevelWidget(parent);
  else if (cls == QLatin1String("TButton")) w = new QPushButton(parent);
  else if (cls == QLatin1String("TDBEdit")) w = new hv::ui::DBEdit(parent);
  else if (cls == QLatin1String("TDBMemo")) w = new hv::ui::DBMemo(parent);
  else if (cls == QLatin1String("TDBImage")) w = new hv::ui::DBImage(parent);
  else if (cls == QLatin1String("TDBComboBox")) w = new hv::ui::DBComboBox(parent);
  else if (cls == QLatin1String("TDBCheckBox")) w = new hv::ui::DBCheckBox(parent);
  else if (cls == QLatin1String("TDBRadioGroup")) w = new hv::ui::DBRadioGroup(parent);
  else if (cls == QLatin1String("TwwDBDateTimePicker")) {
    const QString fmt = c.text("DisplayFormat");
    // Any 'h' or a lowercase 't' means a time; an empty format, a 'd' or any 'y' means a date.
    // Examples: "mm/dd/yyyy hh:nn" gives DateTime, "hh:nn" gives Time and "" gives Date.
    const bool hasTime = fmt.contains(u'h', Qt::CaseInsensitive) || fmt.contains(u't');
    const bool hasDate = fmt.isEmpty() || fmt.contains(u'd') || fmt.contains(u'y', Qt::CaseInsensitive);
    w = new hv::ui::DBDateTimePicker(hasTime && hasDate ? hv::ui::PickerKind::DateTime
                                     : hasTime         ? hv::ui::PickerKind::Time
                                                       : hv::ui::PickerKind::Date,
                                     parent);
  } else if (cls == QLatin1String("TwwDBLookupCombo")) w = new hv::ui::DBLookupCombo(parent);
  else if (cls == QLatin1String("TComponentContainer")) w = new HolderWidget(parent);
  if (!w) return nullptr;  // non-visual: kept in the tree only
  // Tagged and registered before apply and bindData, so both can already find the widget by name.
  w->setObjectName(c.nameText());
  w->setProperty(kNameProperty, c.nameText());
  widgets_.insert(key(c.nameText()), w);
  apply(c, w);
  bindData(c, w);
  // Children are built after the parent has its geometry, so their Left and Top are within the
  // parent.
  for (StreamComponent &child : c.children) build(child, w);
  return w;
}

// Makes the widget match its component; safe to call again after a property change, as showAgain
// does.
void UserFormView::apply(StreamComponent &c, QWidget *w) {
  const QString cls = c.classText();
  place(c, w);
  // While designed, every control is enabled and shown, holders too, so each can be seen and
  // picked.
  w->setEnabled(design_ || c.boolean("Enabled", true));
  // Holders of non-visual components never show at run time.
  w->setVisible(design_ || (c.boolean("Visible", true) && cls != QLatin1String("TComponentContainer")));
  w->setToolTip(c.text("Hint"));
  if (c.find("Font.Name") || c.find("Font.Height") || c.find("Font.Style") || c.find("Font.Color")) {
    QFont f = w->font();
    if (const StreamValue *v = c.find("Font.Name")) f.setFamily(v->toText());
    // The size is the height's magnitude whatever its sign; zero keeps the inherited size.
    if (const StreamValue *v = c.find("Font.Height"); v && v->integer != 0) f.setPixelSize(int(qAbs(v->integer)));
    if (const StreamValue *v = c.find("Font.Style")) {
      const QStringList s = v->setNames();
      f.setBold(s.contains(QStringLiteral("fsBold")));
      f.setItalic(s.contains(QStringLiteral("fsItalic")));
      f.setUnderline(s.contains(QStringLiteral("fsUnderline")));
      f.setStrikeOut(s.contains(QStringLiteral("fsStrikeOut")));
    }
    w->setFont(f);
    if (const StreamValue *v = c.find("Font.Color")) {
      QPalette p = w->palette();
      p.setColor(QPalette::WindowText, StoredColour(*v, p.color(QPalette::WindowText)));
      p.setColor(QPalette::Text, StoredColour(*v, p.color(QPalette::Text)));
      w->setPalette(p);
    }
  }
  // ParentColor keeps the inherited palette even when a Color is stored.
  if (const StreamValue *v = c.find("Color"); v && !c.boolean("ParentColor", false)) {
    QPalette p = w->palette();
    const QColor col = StoredColour(*v, p.color(QPalette::Window));
    p.setColor(QPalette::Window, col);
    // Set as Base too, so edit-like controls fill with the colour rather than the style's white.
    p.setColor(QPalette::Base, col);
    w->setPalette(p);
    // Only these three classes switch filling, and Transparent turns it off so the parent shows
    // through.
    if (cls == QLatin1String("TLabel") || cls == QLatin1String("TPanel") || cls == QLatin1String("TDBText"))
      w->setAutoFillBackground(!c.boolean("Transparent", false));
  }
  const QString caption = c.text("Caption");
  // Only TLabel takes the caption as its text here; other label-based controls keep theirs and get
  // only alignment and wrapping.
  if (auto *l = qobject_cast<QLabel *>(w); l && cls != QLatin1String("TImage") && cls != QLatin1String("TDBImage")) {
    if (cls == QLatin1String("TLabel")) l->setText(caption);
    alignmentOf(c, l);
    l->setWordWrap(c.boolean("WordWrap", false));
    // Placed again because alignment, wrapping and text change the size hint that place uses for
    // an auto-sized label.
    place(c, w);
  }
  if (cls == QLatin1String("TImage")) {
    auto *p = static_cast<FormPicture *>(w);
    const StreamValue *v = c.find("Picture.Data");
    // A missing or refused picture leaves the control empty.
    p->setPicture(v ? pictureOf(v->bytes) : QImage());
    p->setStretch(c.boolean("Stretch", false));
    p->setCenter(c.boolean("Center", false));
    p->setProportional(c.boolean("Proportional", false));
  } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
    g->setTitle(caption);
    // A radio group is taken here as a group box: it gets the caption as title and then its items,
    // values and column count.
    if (cls == QLatin1String("TDBRadioGroup")) {
      auto *r = static_cast<hv::ui::DBRadioGroup *>(w);
      if (const StreamValue *v = c.find("Items.Strings")) r->setItems(v->toStrings());
      if (const StreamValue *v = c.find("Values.Strings")) r->setValues(v->toStrings());
      r->setColumns(int(c.integer("Columns", 1)));
    }
  } else if (cls == QLatin1String("TPanel")) {
    auto *p = static_cast<PanelWidget *>(w);
    p->caption = caption;
    const QString outer = c.text("BevelOuter", QStringLiteral("bvRaised"));
    p->setFrameShape(outer == QLatin1String("bvNone") ? QFrame::NoFrame : QFrame::Panel);
    p->setFrameShadow(outer == QLatin1String("bvLowered") ? QFrame::Sunken : QFrame::Raised);
    p->setAutoFillBackground(true);
    p->update();
  } else if (cls == QLatin1String("TShape")) {
    auto *s = static_cast<ShapeWidget *>(w);
    s->shape = c.text("Shape", QStringLiteral("stRectangle"));
    if (const StreamValue *v = c.find("Brush.Color")) s->brush = StoredColour(*v, Qt::white);
    if (const StreamValue *v = c.find("Pen.Color")) s->pen = StoredColour(*v, Qt::black);
    s->penWidth = int(qMax<qint64>(1, c.integer("Pen.Width", 1)));
    s->clearBrush = c.text("Brush.Style") == QLatin1String("bsClear");
    s->update();
  } else if (cls == QLatin1String("TBevel")) {
    auto *b = static_cast<BevelWidget *>(w);
    b->shape = c.text("Shape", QStringLiteral("bsBox"));
    b->raised = c.text("Style") == QLatin1String("bsRaised");
    b->update();
  } else if (auto *b = qobject_cast<QPushButton *>(w)) {
    b->setText(caption);
    b->setDefault(c.boolean("Default", false));
    const QString handler = c.text("OnClick");
    // Earlier connections to this view are dropped, so applying again leaves one handler, not a
    // stack of them.
    b->disconnect(this);
    if (!handler.isEmpty())
      connect(b, &QPushButton::clicked, this, [this, handler] {
        // Checked when clicked, so a button does nothing while the form is designed.
        if (!design_ && handlerCall_) handlerCall_(handler);
      });
  } else if (auto *x = qobject_cast<hv::ui::DBCheckBox *>(w)) {
    x->setText(caption);
    x->setValueChecked(c.text("ValueChecked", QStringLiteral("True")));
    x->setValueUnchecked(c.text("ValueUnchecked", QStringLiteral("False")));
  } else if (auto *cb = qobject_cast<hv::ui::DBComboBox *>(w)) {
    if (const StreamValue *v = c.find("Items.Strings")) cb->setItems(v->toStrings());
    cb->setComboStyle(c.text("Style") == QLatin1String("csDropDownList") ? hv::ui::DBComboBox::Style::DropDownList
                                                                         : hv::ui::DBComboBox::Style::DropDown);
  } else if (auto *e = qobject_cast<hv::ui::DBEdit *>(w)) {
    // Only a positive MaxLength is set; zero or less keeps the editor's own limit.
    if (c.integer("MaxLength", 0) > 0) e->setMaxLength(int(c.integer("MaxLength", 0)));
  } else if (cls == QLatin1String("TComponentContainer")) {
    static_cast<HolderWidget *>(w)->label->setText(c.text("Component", c.nameText()));
  }
  if (design_) {
    // While designed, the surface over the form takes every mouse event.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    w->setFocusPolicy(Qt::NoFocus);
  }
}

void UserFormView::place(const StreamComponent &c, QWidget *w) {
  const QSize hint = w->sizeHint();
  // A missing Width or Height falls back to the size hint, but never less than 16.
  w->setGeometry(int(c.integer("Left", 0)), int(c.integer("Top", 0)), int(c.integer("Width", qMax(hint.width(), 16))),
                 int(c.integer("Height", qMax(hint.height(), 16))));
  // A label that sizes itself to its caption gets the room this font
  // needs on the screen; its stored size stays as it is.
  auto *l = qobject_cast<QLabel *>(w);
  // Grows only, never shrinks. Example: Width 40 stored and a caption needing 65 shows 65 wide
  // while Width stays 40.
  if (l && c.className == "TLabel" && c.boolean("AutoSize", true) && !l->wordWrap())
    l->resize(qMax(l->width(), l->sizeHint().width()), qMax(l->height(), l->sizeHint().height()));
}

void UserFormView::bindData(const StreamComponent &c, QWidget *w) {
  // A field the catalogue no longer offers is not bound: the control shows
  // nothing and, on the form, takes nothing.
  const bool offered = !catalogue_ || !IsDataControlClass(c.classText()) ||
                       OfferedDataField(*catalogue_, c.classText(), c.text("DataField"));
  const QString field = offered ? c.text("DataField") : QString();
  // While designed, the control stays enabled so it can still be picked.
  if (!offered && !design_) w->setEnabled(false);
  auto bind = [&](auto *editor) {
    editor->setDataSet(data_);
    editor->setDataField(field);
    // The editor is read-only while designed, when the whole view is read-only, or when the
    // component says so.
    editor->setEditorReadOnly(design_ || readOnly_ || c.boolean("ReadOnly", false));
  };
  if (auto *x = qobject_cast<hv::ui::DBLookupCombo *>(w)) {
    // The interview form's employee table stands behind every lookup of
    // the form: tag 1 always, others when they were saved with it.
    const bool employees = !design_ && (c.integer("Tag", 0) == 1 ||
                                        c.text("LookupTable") == QLatin1String(kEmpLookupName));
    // Cleared first, so a combo that no longer qualifies drops a table set earlier.
    x->setLookupTable(nullptr);
    if (employees && employees_) {
      x->setLookupTable(employees_);
      // The shared table is opened on the first lookup that needs it.
      if (!employees_->active()) employees_->open();
    }
    x->setLookupField(c.text("LookupField"));
    if (const StreamValue *v = c.find("Selected.Strings")) x->setSelected(selectedColumns(v->toStrings()));
    bind(x);
  } else if (auto *x = qobject_cast<hv::ui::DBEdit *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBMemo *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBCheckBox *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBDateTimePicker *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBImage *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBText *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBComboBox *>(w)) bind(x);
  else if (auto *x = qobject_cast<hv::ui::DBRadioGroup *>(w)) bind(x);
}

// Returns the first stored choice longer than its field, checking radio groups and combo boxes
// only against an active data set.
std::optional<TooLongChoice> ChoiceTooLong(const StreamComponent &c, const hv::db::DataSet *ds) {
  const QString cls = c.classText();
  const bool radio = cls == QLatin1String("TDBRadioGroup");
  if ((!radio && cls != QLatin1String("TDBComboBox")) || !ds || !ds->active()) return std::nullopt;
  const QString field = c.text("DataField").trimmed();
  const int limit = field.isEmpty() ? 0 : hv::ui::textLimit(ds->findField(field));
  // No field, an unknown field or a limit of zero or less means no limit, and nothing is refused.
  if (limit <= 0) return std::nullopt;
  // What a pick stores: a radio button's value, else its caption; a combo
  // box's item.
  const QStringList items = c.find("Items.Strings") ? c.find("Items.Strings")->toStrings() : QStringList();
  const QStringList values = radio && c.find("Values.Strings") ? c.find("Values.Strings")->toStrings() : QStringList();
  for (int i = 0; i < items.size(); ++i) {
    // A radio button's non-empty value is what is stored, else its caption. Example: limit 1 with
    // items "Yes", "No" and values "Y", "N" passes; without values, "Yes" is too long and is
    // returned with the field and 1.
    const QString stored = i < values.size() && !values.at(i).isEmpty() ? values.at(i) : items.at(i);
    if (stored.size() > limit) return TooLongChoice{stored, field, limit};
  }
  return std::nullopt;
}

void UserFormView::setDataSet(hv::db::DataSet *ds) {
  // Every visual control is bound again to the new data set, including one that is null.
  data_ = ds;
  for (const QString &n : visualComponents())
    if (StreamComponent *c = node(n)) bindData(*c, widgetOf(n));
}

void UserFormView::setEmployeeTable(hv::db::DataSet *ds) {
  // Only the lookup combos depend on the employee table, so only they are bound again.
  employees_ = ds;
  for (const QString &n : componentsOfClass(QStringLiteral("TwwDBLookupCombo")))
    if (StreamComponent *c = node(n)) bindData(*c, widgetOf(n));
}

StreamComponent *UserFormView::node(const QString &name) {
  // An empty name means the form's own component, the root.
  return name.isEmpty() ? &root_ : root_.findComponent(name);
}

const StreamComponent *UserFormView::node(const QString &name) const {
  return name.isEmpty() ? &root_ : root_.findComponent(name);
}

// Null for a name that was never registered or was forgotten.
QWidget *UserFormView::widgetOf(const QString &name) const { return widgets_.value(key(name)).data(); }

QString UserFormView::nameOf(const QWidget *w) const {
  // Walks up from a widget to the nearest one build created, stopping at the surface, so a click
  // on a radio button inside a group yields the group's name.
  for (; w && w != surface_; w = w->parentWidget())
    if (w->property(kNameProperty).isValid()) return w->property(kNameProperty).toString();
  return {};
}

QString UserFormView::parentOf(const QString &name) const {
  StreamComponent *p = const_cast<StreamComponent &>(root_).findParentOf(name);
  // Empty both for an unknown name and for a component at the top level of the form.
  return !p || p == &root_ ? QString() : p->nameText();
}

QWidget *UserFormView::containerWidget(const QString &name) const {
  // Falls back to the surface for an empty name, an unknown one, a non-container, or a container
  // without a widget.
  if (name.isEmpty()) return surface_;
  const StreamComponent *c = node(name);
  if (!c || !IsContainerClass(c->classText())) return surface_;
  QWidget *w = widgetOf(name);
  return w ? w : surface_;
}

QString UserFormView::containerOrSurface(const QString &name) const {
  const StreamComponent *c = node(name);
  // Only a real container other than the scroll box and the form is kept; anything else means the
  // scroll box, so new components go onto the surface.
  if (c && IsContainerClass(c->classText()) && c->className != "TScrollBox" && c != &root_) return name;
  return QLatin1String(kScrollBoxName);
}

// Depth first, parent before children. The scroll box and the main menu map to the surface and
// menu bar, so they are left out of visual lists.
void UserFormView::collect(const StreamComponent &c, QStringList &out, bool visualOnly, const QString &cls) const {
  for (const StreamComponent &child : c.children) {
    const bool visual = widgetOf(child.nameText()) && child.className != "TScrollBox" && child.className != "TMainMenu";
    if ((!visualOnly || visual) && (cls.isEmpty() || child.classText() == cls)) out << child.nameText();
    collect(child, out, visualOnly, cls);
  }
}

QStringList UserFormView::visualComponents() const {
  QStringList out;
  collect(root_, out, true, QString());
  return out;
}

QStringList UserFormView::componentsOfClass(const QString &className) const {
  QStringList out;
  collect(root_, out, false, className);
  return out;
}

void UserFormView::setProperty(const QString &name, const QByteArray &property, const StreamValue &value) {
  // An unknown name changes nothing; a known one is set in the tree and then shown again.
  StreamComponent *c = node(name);
  if (!c) return;
  c->set(property, value);
  showAgain(name);
}

void UserFormView::showAgain(const QString &name) {
  StreamComponent *c = node(name);
  if (!c) return;
  // The form's own properties only touch the window, the surface's palette and font.
  if (c == &root_) {
    applyRoot();
    return;
  }
  // The surface and menu bar are shared widgets and are not reapplied as controls.
  if (QWidget *w = widgetOf(name); w && w != surface_ && w != menuBar_) {
    apply(*c, w);
    bindData(*c, w);
  }
  fitSurface();
}

void UserFormView::setBounds(const QString &name, const QRect &wanted) {
  StreamComponent *c = node(name);
  QWidget *w = widgetOf(name);
  if (!c || c == &root_ || !w || w == surface_ || w == menuBar_) return;
  const QRect was = bounds(name);
  // Position and size are clamped to the allowed range; size is never negative.
  const int x = qBound(kMinPosition, wanted.x(), kMaxPosition), y = qBound(kMinPosition, wanted.y(), kMaxPosition);
  const int width = qBound(0, wanted.width(), kMaxExtent), height = qBound(0, wanted.height(), kMaxExtent);
  // Only what differs from the current bounds is written, so a value not stored and unchanged
  // stays unstored.
  if (x != was.x()) c->set("Left", StreamValue::fromInteger(x));
  if (y != was.y()) c->set("Top", StreamValue::fromInteger(y));
  if (width != was.width()) c->set("Width", StreamValue::fromInteger(width));
  if (height != was.height()) c->set("Height", StreamValue::fromInteger(height));
  // Geometry comes from the tree, so a label growing to fit its caption still applies.
  place(*c, w);
  fitSurface();
  emit boundsChanged(name);
}

QRect UserFormView::bounds(const QString &name) const {
  const StreamComponent *c = node(name);
  QWidget *w = widgetOf(name);
  if (!c || c == &root_ || !w || w == surface_ || w == menuBar_) return {};
  const QRect g = w->geometry();
  // Stored values win; a missing one is taken from the widget's geometry.
  return QRect(int(c->integer("Left", g.x())), int(c->integer("Top", g.y())), int(c->integer("Width", g.width())),
               int(c->integer("Height", g.height())));
}

QString UserFormView::uniqueName(const QString &className) const {
  // A leading T is dropped and the first free number from 1 appended. Example: "TDBEdit" gives
  // "DBEdit1", or "DBEdit2" when "DBEdit1" is taken.
  const QString base = className.startsWith(u'T') ? className.mid(1) : className;
  for (int i = 1;; ++i) {
    const QString n = base + QString::number(i);
    if (!root_.findComponent(n)) return n;
  }
}

QString UserFormView::addComponent(StreamComponent c, const QString &parentName) {
  // New names for every component whose name is taken.
  std::function<void(StreamComponent &)> rename = [&](StreamComponent &x) {
    // Checked against the form's tree before the new component is added; an empty name also gets a
    // fresh one.
    if (x.name.isEmpty() || root_.findComponent(x.nameText())) x.name = uniqueName(x.classText()).toUtf8();
    for (StreamComponent &child : x.children) rename(child);
  };
  rename(c);
  // An unknown or non-container parent means the scroll box; a missing scroll box falls back to
  // the form.
  StreamComponent *parent = node(containerOrSurface(parentName));
  if (!parent) parent = &root_;
  parent->children.push_back(std::move(c));
  StreamComponent &added = parent->children.back();
  // Children of the scroll box or the form are built on the surface, others inside their
  // container's widget.
  QWidget *into = parent->className == "TScrollBox" || parent == &root_ ? surface_ : widgetOf(parent->nameText());
  build(added, into ? into : surface_);
  fitSurface();
  emit componentsChanged();
  // The name after renaming, which may differ from the one passed in.
  return added.nameText();
}

void UserFormView::forget(const StreamComponent &c) {
  // Each name in the subtree is dropped from the map, so no stale lookup reaches a deleted widget.
  widgets_.remove(key(c.nameText()));
  for (const StreamComponent &child : c.children) forget(child);
}

void UserFormView::removeComponent(const QString &name) {
  StreamComponent *parent = root_.findParentOf(name);
  if (!parent) return;
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
    // Matched without regard to case, as the widget map is; only the first match is removed.
    if (it->nameText().compare(name, Qt::CaseInsensitive) != 0) continue;
    QWidget *w = widgetOf(name);
    forget(*it);
    parent->children.erase(it);
    // Deleting the widget also deletes the widgets of its children; the surface and menu bar are
    // never deleted.
    if (w && w != surface_ && w != menuBar_) delete w;
    break;
  }
  // Sent whenever the name had a parent, even when no child matched.
  emit componentsChanged();
}

void UserFormView::reorder(const QString &name, bool toFront) {
  StreamComponent *parent = root_.findParentOf(name);
  if (!parent) return;
  auto it = std::find_if(parent->children.begin(), parent->children.end(),
                         [&](const StreamComponent &c) { return c.nameText().compare(name, Qt::CaseInsensitive) == 0; });
  if (it == parent->children.end()) return;
  StreamComponent moved = std::move(*it);
  parent->children.erase(it);
  // Last in the stored order is in front: it is built last and raised, while the first child sits
  // at the back.
  if (toFront)
    parent->children.push_back(std::move(moved));
  else
    parent->children.insert(parent->children.begin(), std::move(moved));
  if (QWidget *w = widgetOf(name)) toFront ? w->raise() : w->lower();
}

void UserFormView::fitSurface() {
  // Starts from a 1x1 rectangle at the origin so an empty form still has a size.
  QRect all(0, 0, 1, 1);
  for (QWidget *w : surface_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w->property(kNameProperty).isValid()) all |= w->geometry();
  const QSize view = scroll_->viewport()->size();
  // At least the visible area, and at least to the right and bottom edge of any control. Example:
  // a control at (700, 500) sized 120x30 needs 820x530.
  surface_->resize(qMax(all.right() + 1, view.width()), qMax(all.bottom() + 1, view.height()));
}

}  // namespace hv::forms
