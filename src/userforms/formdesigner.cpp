/*
 * Lays a widget over the form's surface that draws the grid and the selection handles and turns
 * mouse, key and context-menu input into designer actions; TFormDesigner keeps the selection, the
 * current control, the locked controls and the grid settings, and changes the form only through
 * the view's bounds, properties and add and remove calls. The grid and lock settings come from the
 * form's own designer component when the designer is built, and the locked list is written back
 * there. The surface exists only while the designer is active. A paste runs every check on every
 * clipboard component before any is added.
 */
#include "userforms/formdesigner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "userforms/formclasses.h"
#include "userforms/userformview.h"

namespace hv::forms {

namespace {

// The MIME type under which copy puts the concatenated component streams; paste ignores a
// clipboard without it.
const QString kClipboardFormat = QStringLiteral("application/x-halvern-form-components");
// Side in pixels of each square selection handle.
constexpr int kHandle = 5;

// The size a newly placed control of that class gets; a class not listed gets 65 x 21.
QSize defaultSize(const QString &cls) {
  static const QHash<QString, QSize> sizes{
      {QStringLiteral("TLabel"), {64, 16}},          {QStringLiteral("TGroupBox"), {185, 105}},
      {QStringLiteral("TPanel"), {185, 41}},          {QStringLiteral("TImage"), {105, 105}},
      {QStringLiteral("TShape"), {65, 65}},           {QStringLiteral("TBevel"), {50, 50}},
      {QStringLiteral("TDBText"), {65, 17}},          {QStringLiteral("TDBEdit"), {121, 21}},
      {QStringLiteral("TDBMemo"), {185, 89}},         {QStringLiteral("TDBImage"), {105, 105}},
      {QStringLiteral("TDBComboBox"), {145, 21}},     {QStringLiteral("TDBCheckBox"), {97, 17}},
      {QStringLiteral("TDBRadioGroup"), {185, 105}},  {QStringLiteral("TButton"), {75, 25}},
      {QStringLiteral("TwwDBDateTimePicker"), {121, 21}}, {QStringLiteral("TwwDBLookupCombo"), {121, 21}}};
  return sizes.value(cls, QSize(65, 21));
}

// The eight handles of a rectangle: corners and side middles, clockwise
// from the top left.
QVector<QRect> handles(const QRect &r) {
  // Each handle is centred on its point: with h 5 and h / 2 2, the point (10, 10) gives the
  // rectangle (8, 8, 5, 5). The index order is what handleAt, the cursor shapes and the sizing
  // code rely on.
  const int h = kHandle;
  const QVector<QPoint> pts{r.topLeft(),  QPoint(r.center().x(), r.top()),    r.topRight(),
                            QPoint(r.right(), r.center().y()), r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                            r.bottomLeft(), QPoint(r.left(), r.center().y())};
  QVector<QRect> out;
  for (const QPoint &p : pts) out << QRect(p.x() - h / 2, p.y() - h / 2, h, h);
  return out;
}

// Shorthand for an integer stream value.
StreamValue I(qint64 v) { return StreamValue::fromInteger(v); }

}  // namespace

// ---------------------------------------------------------------- surface

DesignSurface::DesignSurface(TFormDesigner *designer, QWidget *parent) : QWidget(parent), d_(designer) {
  // Strong focus lets the surface receive key presses, and mouse tracking lets the cursor change
  // over a handle with no button held; the filter on the parent keeps the surface covering it.
  setObjectName(QStringLiteral("DesignSurface"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setGeometry(parent->rect());
  parent->installEventFilter(this);
  raise();
  show();
}

bool DesignSurface::eventFilter(QObject *watched, QEvent *event) {
  // On a resize or a new child widget the surface covers the parent again and is raised, so a
  // newly added control does not sit above it and take the mouse.
  if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
    setGeometry(parentWidget()->rect());
    raise();
  }
  return QWidget::eventFilter(watched, event);
}

void DesignSurface::paintEvent(QPaintEvent *e) {
  QPainter p(this);
  p.setPen(Qt::black);
  // The grid of the part to paint only: the surface is as large as the
  // form, the part on the screen a window's worth.
  const int g = qMax(2, d_->gridStep);
  // Only points inside the exposed part are drawn; x0 and y0 round down onto the grid, e.g. a left
  // edge of 37 with step 8 starts at 32.
  const QRect area = e->rect() & rect();
  const int x0 = area.left() - area.left() % g, y0 = area.top() - area.top() % g;
  QPolygon row;
  for (int y = y0; y <= area.bottom(); y += g) {
    row.clear();
    for (int x = x0; x <= area.right(); x += g) row << QPoint(x, y);
    p.drawPoints(row);
  }
  // Handles are gray for a locked control, black for the current control when it is the only one
  // selected, dark gray otherwise.
  for (const QString &n : d_->selection()) {
    const QRect r = d_->rectOnSurface(n);
    const bool locked = d_->isLocked(n);
    const bool current = n.compare(d_->currentControl(), Qt::CaseInsensitive) == 0 && d_->selectedCount() == 1;
    p.setPen(Qt::black);
    p.setBrush(locked ? QColor(Qt::gray) : current ? QColor(Qt::black) : QColor(Qt::darkGray));
    for (const QRect &h : handles(r)) p.drawRect(h);
  }
  // The band is normalized because the drag may go up or left of its start.
  if (!band_.isNull()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(band_.normalized());
  }
}

int DesignSurface::handleAt(const QPoint &pt) const {
  // A handle can be grabbed only when exactly one unlocked control is selected; the hit area is
  // one pixel larger than the drawn handle on each side.
  if (d_->selectedCount() != 1 || d_->isLocked(d_->selected(0))) return -1;
  const QVector<QRect> hs = handles(d_->rectOnSurface(d_->selected(0)));
  for (int i = 0; i < hs.size(); ++i)
    if (hs[i].adjusted(-1, -1, 1, 1).contains(pt)) return i;
  return -1;
}

void DesignSurface::mousePressEvent(QMouseEvent *e) {
  setFocus();
  // Only the left button starts anything; cases are tried in this order: placing a chosen class, a
  // handle, empty space (band), Shift (toggle), then select and move.
  if (e->button() != Qt::LeftButton) return;
  start_ = e->position().toPoint();
  moved_ = false;
  if (!d_->placingClass().isEmpty()) {
    d_->placeAt(e->position().toPoint());
    drag_ = Drag::None;
    return;
  }
  handle_ = handleAt(e->position().toPoint());
  if (handle_ >= 0) {
    drag_ = Drag::Size;
    // Dragging works from the rectangle recorded at the press plus the total mouse offset, so
    // snapping never accumulates over many move events.
    startRects_ = {{d_->selected(0), d_->view()->bounds(d_->selected(0))}};
    return;
  }
  const QString hit = d_->controlAt(e->position().toPoint());
  if (hit.isEmpty()) {
    d_->clearSelection();
    drag_ = Drag::Band;
    band_ = QRect(start_, start_);
    update();
    return;
  }
  if (e->modifiers() & Qt::ShiftModifier) {
    d_->toggle(hit);
    drag_ = Drag::None;
    return;
  }
  // Pressing on a control that is already selected keeps the whole selection, so all of it moves,
  // and only makes that control current.
  if (!d_->selection().contains(hit, Qt::CaseInsensitive))
    d_->select({hit});
  else {
    d_->current_ = hit;
    d_->selectionChanged();
  }
  drag_ = Drag::Move;
  startRects_.clear();
  // A control inside a selected container gets no start rectangle of its own: it moves with its
  // container.
  for (const QString &n : d_->outermostSelection()) startRects_.insert(n, d_->view()->bounds(n));
}

void DesignSurface::mouseMoveEvent(QMouseEvent *e) {
  if (drag_ == Drag::None) {
    const int h = handleAt(e->position().toPoint());
    // Handles 0 and 4 get the falling diagonal cursor, 2 and 6 the rising one, 1 and 5 vertical, 3
    // and 7 horizontal, and anything else the arrow.
    setCursor(h == 0 || h == 4 ? Qt::SizeFDiagCursor
              : h == 2 || h == 6 ? Qt::SizeBDiagCursor
              : h == 1 || h == 5 ? Qt::SizeVerCursor
              : h == 3 || h == 7 ? Qt::SizeHorCursor
                                 : Qt::ArrowCursor);
    return;
  }
  const QPoint delta = e->position().toPoint() - start_;
  // Until the mouse has gone 2 pixels nothing moves, so a plain click neither shifts nor snaps a
  // control.
  if (!moved_ && delta.manhattanLength() < 2) return;
  moved_ = true;
  if (drag_ == Drag::Band) {
    band_ = QRect(start_, e->position().toPoint());
    update();
    return;
  }
  if (drag_ == Drag::Move) {
    for (auto it = startRects_.cbegin(); it != startRects_.cend(); ++it) {
      // A locked control is skipped, though it stays selected and keeps its start rectangle.
      if (d_->isLocked(it.key())) continue;
      QRect r = it.value();
      // Each position is snapped after adding the offset: x 13 moved by 6 gives 19, which snaps to
      // 16 on an 8 grid.
      r.moveTo(d_->snap(r.x() + delta.x()), d_->snap(r.y() + delta.y()));
      d_->view()->setBounds(it.key(), r);
    }
  } else if (drag_ == Drag::Size && !startRects_.isEmpty()) {
    QRect r = startRects_.cbegin().value();
    // rt and b are one past the right and bottom edges (left plus width), not QRect::right() and
    // bottom(), so width is simply rt - l.
    int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    // Only the edges the handle drags move, onto the grid.
    if (delta.x() != 0) {
      // Left edge moves for handles 0, 6 and 7, right edge for 2, 3 and 4; below, the top edge for
      // 0, 1 and 2 and the bottom for 4, 5 and 6.
      if (handle_ == 0 || handle_ == 6 || handle_ == 7) l = d_->snap(l + delta.x());
      if (handle_ == 2 || handle_ == 3 || handle_ == 4) rt = d_->snap(rt + delta.x());
    }
    if (delta.y() != 0) {
      if (handle_ == 0 || handle_ == 1 || handle_ == 2) t = d_->snap(t + delta.y());
      if (handle_ == 4 || handle_ == 5 || handle_ == 6) b = d_->snap(b + delta.y());
    }
    // Width and height never drop below 4 pixels, even when an edge is dragged past the opposite
    // one.
    d_->view()->setBounds(startRects_.cbegin().key(), QRect(l, t, qMax(4, rt - l), qMax(4, b - t)));
  }
  update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent *) {
  // A band that never moved selects nothing, so a click on empty space just leaves the selection
  // cleared; only controls on the form itself or in the scroll box are picked, never those inside
  // containers.
  if (drag_ == Drag::Band && moved_) {
    const QRect band = band_.normalized();
    QStringList hit;
    for (const QString &n : d_->view()->visualComponents())
      if (d_->view()->parentOf(n).isEmpty() || d_->view()->parentOf(n) == QLatin1String(kScrollBoxName))
        if (band.intersects(d_->rectOnSurface(n))) hit << n;
    d_->select(hit);
  }
  drag_ = Drag::None;
  band_ = QRect();
  update();
}

// Key presses are not handled here but passed on through the designer's keyDown signal.
void DesignSurface::keyPressEvent(QKeyEvent *e) { emit d_->keyDown(e); }

void DesignSurface::contextMenuEvent(QContextMenuEvent *e) {
  const QString hit = d_->controlAt(e->pos());
  // A right click on an unselected control selects it alone so the menu acts on it; on a selected
  // one the whole selection stays.
  if (!hit.isEmpty() && !d_->selection().contains(hit, Qt::CaseInsensitive)) d_->select({hit});
  if (d_->popupMenu()) d_->popupMenu()->exec(e->globalPos());
}

// ---------------------------------------------------------------- designer

TFormDesigner::TFormDesigner(UserFormView *view, QObject *owner) : QObject(owner), view_(view) {
  setObjectName(QLatin1String(kDesignerName));
  // Without a designer component on the form the members keep their initial values; with one,
  // snapping defaults to on and the grid step to 8, clamped to 2..64.
  if (const StreamComponent *c = view->node(QLatin1String(kDesignerName))) {
    if (const StreamValue *v = c->find("LockedControls.Strings")) locked_ = v->toStrings();
    snapToGrid = c->boolean("SnapToGrid", true);
    gridStep = int(qBound(qint64(2), c->integer("GridStep", 8), qint64(64)));
  }
  // After the form's components change, names that no longer exist leave the selection; a vanished
  // current control gives way to the first one left. Nothing is signalled when nothing was
  // dropped.
  connect(view, &UserFormView::componentsChanged, this, [this] {
    QStringList keep;
    for (const QString &n : selection_)
      if (view_->node(n)) keep << n;
    if (keep != selection_) {
      selection_ = keep;
      if (!view_->node(current_)) current_ = selection_.value(0);
      selectionChanged();
    }
  });
}

TFormDesigner::~TFormDesigner() { delete surface_; }

void TFormDesigner::setActive(bool on) {
  // Turning on builds a surface over the view's surface; turning off deletes it, which also ends
  // any drag in progress.
  if (on == active()) return;
  if (on)
    surface_ = new DesignSurface(this, view_->surface());
  else
    delete surface_;
}

QWidget *TFormDesigner::parentForm() const { return view_->formWidget(); }

int TFormDesigner::snap(int v) const {
  // Rounds to the nearest grid multiple: 13 with step 8 is 1.625 steps, rounded to 2, giving 16;
  // -5 gives -0.625, rounded to -1, giving -8.
  if (!snapToGrid || gridStep <= 1) return v;
  return int(qRound(double(v) / gridStep)) * gridStep;
}

QRect TFormDesigner::rectOnSurface(const QString &name) const {
  QWidget *w = view_->widgetOf(name);
  // The surface widget itself and names without a widget give an empty rectangle, which no point
  // hits.
  if (!w || w == view_->surface()) return {};
  return QRect(w->mapTo(view_->surface(), QPoint(0, 0)), w->size());
}

QString TFormDesigner::controlAt(const QPoint &pt) const {
  const QStringList all = view_->visualComponents();
  // Scanning from the end means a control later in visualComponents wins over an earlier one it
  // overlaps.
  for (auto it = all.crbegin(); it != all.crend(); ++it)
    if (rectOnSurface(*it).contains(pt)) return *it;
  return {};
}

void TFormDesigner::selectionChanged() {
  update();
  emit selectControl(current_);
}

void TFormDesigner::select(const QStringList &names) {
  selection_ = names;
  // The last name becomes current; an empty list clears the current control.
  current_ = names.isEmpty() ? QString() : names.back();
  selectionChanged();
}

void TFormDesigner::toggle(const QString &name) {
  // removeAll returns how many entries went; none means the name was not selected, so it is added.
  if (selection_.removeAll(name) == 0) selection_ << name;
  current_ = selection_.isEmpty() ? QString() : selection_.back();
  selectionChanged();
}

void TFormDesigner::clearSelection() { select({}); }

void TFormDesigner::selectAll() { select(view_->visualComponents()); }

void TFormDesigner::setLockedControls(const QStringList &names) {
  // Writing the list to the designer component keeps it with the stored form.
  locked_ = names;
  storeLocked();
  update();
}

bool TFormDesigner::isLocked(const QString &name) const { return locked_.contains(name, Qt::CaseInsensitive); }

void TFormDesigner::storeLocked() {
  // When the form has no designer component the list is kept only in memory.
  if (StreamComponent *c = view_->node(QLatin1String(kDesignerName)))
    c->set("LockedControls.Strings", StreamValue::fromStrings(locked_));
}

QStringList TFormDesigner::outermostSelection() const {
  QStringList out;
  for (const QString &n : selection_) {
    // A control whose container is selected too goes with its container.
    bool inSelected = false;
    // Walks up through every ancestor until parentOf gives an empty name; the selection's order is
    // kept.
    for (QString p = view_->parentOf(n); !p.isEmpty() && !inSelected; p = view_->parentOf(p))
      inSelected = selection_.contains(p, Qt::CaseInsensitive);
    if (!inSelected) out << n;
  }
  return out;
}

void TFormDesigner::alignToGrid() {
  // Moves positions onto the nearest grid multiple whether or not snapping is on; sizes and locked
  // controls are left alone, and a step below 1 counts as 1.
  for (const QString &n : outermostSelection()) {
    if (isLocked(n)) continue;
    QRect r = view_->bounds(n);
    const int step = qMax(1, gridStep);
    r.moveTo(int(qRound(double(r.x()) / step)) * step, int(qRound(double(r.y()) / step)) * step);
    view_->setBounds(n, r);
  }
  update();
}

void TFormDesigner::copy() {
  QByteArray data;
  for (const QString &n : outermostSelection())
    if (const StreamComponent *c = view_->node(n)) data += writeComponentStream(*c);
  // Nothing selected, or nothing found, leaves the clipboard as it was.
  if (data.isEmpty()) return;
  auto *mime = new QMimeData;
  mime->setData(kClipboardFormat, data);
  QApplication::clipboard()->setMimeData(mime);
}

void TFormDesigner::cut() {
  copy();
  while (!selection_.isEmpty()) deleteControl(selection_.front());
}

void TFormDesigner::paste() {
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  if (!mime || !mime->hasFormat(kClipboardFormat)) return;
  // Every check runs on every part before anything is added, so a refused paste adds nothing. The
  // picture budget counts the form's existing pictures plus every part's.
  try {
    std::vector<StreamComponent> parts = readComponentStreams(mime->data(kClipboardFormat));
    qint64 pictures = PicturePixels(view_->root());
    for (const StreamComponent &c : parts) {
      ValidatePastedComponent(c);
      CheckDataFields(c, catalogue_);
      checkPastedChoices(c);
      pictures += PicturePixels(c);
    }
    CheckPicturePixels(pictures);
    int adding = 0;
    for (const StreamComponent &c : parts) adding += CountComponents(c);
    // roomFor shows its own message when the components would not fit.
    if (!roomFor(adding)) return;
    // Into the selected container, else onto the form.
    const QString target =
        selection_.size() == 1 && view_->node(selection_.front()) &&
                IsContainerClass(view_->node(selection_.front())->classText())
            ? selection_.front()
            : QString();
    QStringList added;
    // The names the view returns for the added components become the selection.
    for (StreamComponent &c : parts) added << view_->addComponent(std::move(c), target);
    select(added);
  } catch (const UserFormRefused &e) {
    refusePaste(e.reason());
  } catch (const FormStreamError &e) {
    refusePaste(e.reason());
  } catch (const std::exception &e) {
    hv::ui::errorBox(hv::ui::exceptionText(e));
  }
}

void TFormDesigner::checkPastedChoices(const StreamComponent &c) const {
  // A radio group's or combo box's values are chosen whole on the form.
  if (const std::optional<TooLongChoice> tooLong = ChoiceTooLong(c, view_->dataSet()))
    throw UserFormRefused(QString(), QStringLiteral("%1 offers \"%2\", which has %3 characters, more than the %4 its "
                                                    "data field %5 holds")
                                         .arg(c.nameText(), tooLong->value)
                                         .arg(tooLong->value.size())
                                         .arg(tooLong->limit)
                                         .arg(tooLong->field));
  // Children are checked in turn, so a choice inside a pasted container is caught as well.
  for (const StreamComponent &child : c.children) checkPastedChoices(child);
}

void TFormDesigner::refusePaste(const QString &reason) {
  // Only the paste was refused: the form and the stored row are as they were.
  hv::ui::errorBox(QStringLiteral("The controls on the clipboard cannot be pasted: %1. Nothing was pasted.")
                       .arg(reason.isEmpty() ? QStringLiteral("they are not a form's controls") : reason));
}

bool TFormDesigner::roomFor(int components) const {
  // With a limit of 500 and 499 components on the form, adding 2 is refused; the limit is shown
  // with English digit grouping.
  if (CountComponents(view_->root()) + components <= kMaxFormComponents) return true;
  hv::ui::errorBox(QStringLiteral("A form holds at most %1 components; nothing was added.")
                       .arg(QLocale(QLocale::English).toString(kMaxFormComponents)));
  return false;
}

void TFormDesigner::deleteControl(const QString &name) {
  // A holder's component goes with it.
  if (const StreamComponent *c = view_->node(name); c && c->className == "TComponentContainer") {
    const QString held = c->text("Component");
    if (!held.isEmpty() && view_->node(held) && held != QLatin1String(kDesignerName) &&
        held != QLatin1String(kDataSourceName))
      view_->removeComponent(held);
  }
  selection_.removeAll(name);
  locked_.removeAll(name);
  // A deleted current control hands over to the last control still selected.
  if (current_ == name) current_ = selection_.isEmpty() ? QString() : selection_.back();
  view_->removeComponent(name);
  // Stored again because the name has just left the locked list.
  storeLocked();
  selectionChanged();
}

void TFormDesigner::bringToFront(const QString &name) { view_->reorder(name, true); }
void TFormDesigner::sendToBack(const QString &name) { view_->reorder(name, false); }

void TFormDesigner::align(HAlign h, VAlign v) {
  const QStringList outermost = outermostSelection();
  QStringList names;
  for (const QString &n : outermost)
    if (!isLocked(n)) names << n;
  if (names.isEmpty()) return;
  // The reference rectangle is that of the first outermost control even when it is locked; locked
  // controls are never moved, and rs runs parallel to names.
  const QRect first = view_->bounds(outermost.front());
  QList<QRect> rs;
  for (const QString &n : names) rs << view_->bounds(n);
  // Centring in the window uses the size of the first movable control's parent widget; with no
  // widget the area is empty.
  QWidget *container = view_->widgetOf(names.front()) ? view_->widgetOf(names.front())->parentWidget() : nullptr;
  const QSize area = container ? container->size() : QSize();
  // Keeps the first and last controls by centre and spaces the left or top edges of those between
  // evenly: edges 10 and 70 with four controls put the middle two at 30 and 50. Fewer than three
  // controls are left as they are.
  auto spread = [&](bool horizontal) {
    QList<int> order;
    for (int i = 0; i < rs.size(); ++i) order << i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return horizontal ? rs[a].center().x() < rs[b].center().x() : rs[a].center().y() < rs[b].center().y();
    });
    if (order.size() < 3) return;
    const int lo = horizontal ? rs[order.front()].left() : rs[order.front()].top();
    const int hi = horizontal ? rs[order.back()].left() : rs[order.back()].top();
    for (int k = 1; k + 1 < order.size(); ++k) {
      const int pos = lo + (hi - lo) * k / (int(order.size()) - 1);
      horizontal ? rs[order[k]].moveLeft(pos) : rs[order[k]].moveTop(pos);
    }
  };
  for (QRect &r : rs) {
    switch (h) {
      case HAlign::Lefts: r.moveLeft(first.left()); break;
      case HAlign::Centers: r.moveLeft(first.center().x() - r.width() / 2); break;
      case HAlign::Rights: r.moveLeft(first.left() + first.width() - r.width()); break;
      case HAlign::CenterInWindow: r.moveLeft((area.width() - r.width()) / 2); break;
      default: break;
    }
    switch (v) {
      case VAlign::Tops: r.moveTop(first.top()); break;
      case VAlign::Centers: r.moveTop(first.center().y() - r.height() / 2); break;
      case VAlign::Bottoms: r.moveTop(first.top() + first.height() - r.height()); break;
      case VAlign::CenterInWindow: r.moveTop((area.height() - r.height()) / 2); break;
      default: break;
    }
  }
  // Spacing runs after the per-rectangle switches, where the spacing choices fall to default and
  // change nothing.
  if (h == HAlign::SpaceEqually) spread(true);
  if (v == VAlign::SpaceEqually) spread(false);
  for (int i = 0; i < names.size(); ++i) view_->setBounds(names[i], rs[i]);
  update();
}

void TFormDesigner::size(SizeRule w, int width, SizeRule h, int height) {
  // Smallest and largest are taken over all outermost controls, locked ones included, though
  // locked ones are not resized.
  int minW = INT_MAX, maxW = 0, minH = INT_MAX, maxH = 0;
  const QStringList names = outermostSelection();
  for (const QString &n : names) {
    const QRect r = view_->bounds(n);
    minW = qMin(minW, r.width()), maxW = qMax(maxW, r.width());
    minH = qMin(minH, r.height()), maxH = qMax(maxH, r.height());
  }
  for (const QString &n : names) {
    if (isLocked(n)) continue;
    QRect r = view_->bounds(n);
    if (w == SizeRule::Shrink) r.setWidth(minW);
    if (w == SizeRule::Grow) r.setWidth(maxW);
    // A value of 0, the spin box's lowest, leaves that dimension unchanged.
    if (w == SizeRule::Value && width > 0) r.setWidth(width);
    if (h == SizeRule::Shrink) r.setHeight(minH);
    if (h == SizeRule::Grow) r.setHeight(maxH);
    if (h == SizeRule::Value && height > 0) r.setHeight(height);
    view_->setBounds(n, r);
  }
  update();
}

QStringList TFormDesigner::tabOrderControls() const {
  // Only controls in the same container as the current control take part, or those with an empty
  // parent when none is current; classes without a TabOrder property are left out.
  const QString container = current_.isEmpty() ? QString() : view_->parentOf(current_);
  QList<QPair<qint64, QString>> items;
  const QStringList all = view_->visualComponents();
  for (const QString &n : all) {
    if (view_->parentOf(n) != container) continue;
    const StreamComponent *c = view_->node(n);
    if (!c || !FindClassProperty(c->classText(), "TabOrder")) continue;
    // A control with no stored TabOrder sorts as 9999, after the numbered ones; the stable sort
    // keeps ties in visualComponents order.
    items << qMakePair(c->integer("TabOrder", 9999), n);
  }
  std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  QStringList out;
  for (const auto &i : items) out << i.second;
  return out;
}

void TFormDesigner::setTabOrder(const QStringList &namesInOrder) {
  // Numbers the controls 0, 1, 2 ... in the order given.
  for (int i = 0; i < namesInOrder.size(); ++i) view_->setProperty(namesInOrder[i], "TabOrder", I(i));
}

void TFormDesigner::alignDialog() {
  QDialog dlg(parentForm());
  dlg.setObjectName(QStringLiteral("AlignDialog"));
  dlg.setWindowTitle(QStringLiteral("Alignment"));
  auto *grid = new QGridLayout(&dlg);
  // Button ids follow these lists' order and are cast straight to HAlign and VAlign, so the order
  // has to match theirs.
  const QStringList hs{QStringLiteral("&No change"), QStringLiteral("&Left sides"), QStringLiteral("&Centers"),
                       QStringLiteral("&Right sides"), QStringLiteral("&Space equally"), QStringLiteral("C&enter in window")};
  const QStringList vs{QStringLiteral("No c&hange"), QStringLiteral("&Tops"), QStringLiteral("Cen&ters"),
                       QStringLiteral("&Bottoms"), QStringLiteral("Space e&qually"), QStringLiteral("Center &in window")};
  auto group = [&](const QString &title, const QStringList &items, int col) {
    auto *box = new QGroupBox(title, &dlg);
    auto *v = new QVBoxLayout(box);
    auto *bg = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
      auto *r = new QRadioButton(items[i], box);
      r->setChecked(i == 0);
      bg->addButton(r, i);
      v->addWidget(r);
    }
    grid->addWidget(box, 0, col);
    return bg;
  };
  QButtonGroup *hg = group(QStringLiteral("Horizontal"), hs, 0);
  QButtonGroup *vg = group(QStringLiteral("Vertical"), vs, 1);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  grid->addWidget(buttons, 1, 0, 1, 2);
  // Both groups start on their first button, so accepting without a choice passes id 0 for each.
  if (dlg.exec() == QDialog::Accepted) align(HAlign(hg->checkedId()), VAlign(vg->checkedId()));
}

void TFormDesigner::sizeDialog() {
  QDialog dlg(parentForm());
  dlg.setObjectName(QStringLiteral("SizeDialog"));
  dlg.setWindowTitle(QStringLiteral("Size"));
  auto *grid = new QGridLayout(&dlg);
  auto group = [&](const QString &title, int col, QSpinBox *&spin) {
    auto *box = new QGroupBox(title, &dlg);
    auto *v = new QVBoxLayout(box);
    auto *bg = new QButtonGroup(box);
    // Ids 0 to 3 are cast to SizeRule; the fourth choice takes the spin box's value, 0..4000.
    const QStringList items{QStringLiteral("No change"), QStringLiteral("Shrink to smallest"),
                            QStringLiteral("Grow to largest"), title + QStringLiteral(":")};
    for (int i = 0; i < items.size(); ++i) {
      auto *r = new QRadioButton(items[i], box);
      r->setChecked(i == 0);
      bg->addButton(r, i);
      v->addWidget(r);
    }
    spin = new QSpinBox(box);
    spin->setRange(0, 4000);
    v->addWidget(spin);
    grid->addWidget(box, 0, col);
    return bg;
  };
  QSpinBox *ws = nullptr, *hsb = nullptr;
  QButtonGroup *wg = group(QStringLiteral("Width"), 0, ws);
  QButtonGroup *hg = group(QStringLiteral("Height"), 1, hsb);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  grid->addWidget(buttons, 1, 0, 1, 2);
  if (dlg.exec() == QDialog::Accepted) size(SizeRule(wg->checkedId()), ws->value(), SizeRule(hg->checkedId()), hsb->value());
}

void TFormDesigner::tabOrderDialog() {
  QDialog dlg(parentForm());
  dlg.setObjectName(QStringLiteral("TabOrderDialog"));
  dlg.setWindowTitle(QStringLiteral("Edit Tab Order"));
  auto *h = new QHBoxLayout(&dlg);
  auto *list = new QListWidget(&dlg);
  list->setObjectName(QStringLiteral("lstTabOrder"));
  list->addItems(tabOrderControls());
  h->addWidget(list);
  auto *v = new QVBoxLayout;
  auto *up = new QPushButton(QStringLiteral("Up"), &dlg);
  auto *down = new QPushButton(QStringLiteral("Down"), &dlg);
  auto move = [list](int by) {
    const int row = list->currentRow();
    // A move with no current row or past either end of the list does nothing.
    if (row < 0 || row + by < 0 || row + by >= list->count()) return;
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(row + by, item);
    list->setCurrentRow(row + by);
  };
  connect(up, &QPushButton::clicked, list, [move] { move(-1); });
  connect(down, &QPushButton::clicked, list, [move] { move(1); });
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dlg);
  connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  v->addWidget(up);
  v->addWidget(down);
  v->addStretch();
  v->addWidget(buttons);
  h->addLayout(v);
  // Cancelling leaves every TabOrder as it was.
  if (dlg.exec() != QDialog::Accepted) return;
  QStringList order;
  for (int i = 0; i < list->count(); ++i) order << list->item(i)->text();
  setTabOrder(order);
}

// The next left press on the surface places a control of this class instead of selecting.
void TFormDesigner::placeNext(const QString &className) { placing_ = className; }

void TFormDesigner::cancelPlacing() { placing_.clear(); }

QString TFormDesigner::placeAt(const QPoint &pt) {
  const QString cls = placing_;
  // Placing ends here whatever happens, so a refusal for lack of room also cancels it.
  placing_.clear();
  if (cls.isEmpty() || !roomFor(1)) return {};
  // The innermost group box or panel under the point holds it.
  QString container;
  const QStringList all = view_->visualComponents();
  // From the end of the list, so the first container found under the point is taken as the
  // innermost.
  for (auto it = all.crbegin(); it != all.crend(); ++it) {
    const StreamComponent *c = view_->node(*it);
    if (c && IsContainerClass(c->classText()) && rectOnSurface(*it).contains(pt)) {
      container = *it;
      break;
    }
  }
  QPoint at = pt;
  // The new control's Left and Top are relative to its container and snapped to the grid.
  if (!container.isEmpty()) at -= rectOnSurface(container).topLeft();
  StreamComponent c;
  c.className = cls.toUtf8();
  const QSize sz = defaultSize(cls);
  c.properties = {{"Left", I(snap(at.x()))}, {"Top", I(snap(at.y()))}, {"Width", I(sz.width())}, {"Height", I(sz.height())}};
  if (cls == QLatin1String("TLabel") || cls == QLatin1String("TGroupBox") || cls == QLatin1String("TPanel") ||
      cls == QLatin1String("TButton") || cls == QLatin1String("TDBCheckBox") || cls == QLatin1String("TDBRadioGroup"))
    c.properties.push_back({"Caption", StreamValue::fromText(view_->uniqueName(cls))});
  if (FindClassProperty(cls, "TabOrder")) {
    int next = 0;
    for (const QString &n : view_->visualComponents())
      if (view_->parentOf(n) == container)
        if (const StreamComponent *s = view_->node(n); s && s->find("TabOrder")) next = qMax<int>(next, int(s->integer("TabOrder")) + 1);
    c.properties.push_back({"TabOrder", I(next)});
  }
  const QString name = view_->addComponent(std::move(c), container);
  // Only a placed control that kept a Caption gets its final name as the caption.
  if (StreamComponent *placed = view_->node(name); placed && placed->find("Caption"))
    view_->setProperty(name, "Caption", StreamValue::fromText(name));
  emit placeComponent(name);
  select({name});
  return name;
}

void TFormDesigner::update() {
  if (surface_) {
    // Raising again keeps the surface above any control added since it was last raised.
    surface_->raise();
    surface_->update();
  }
}

}  // namespace hv::forms
