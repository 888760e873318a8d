#include "windowsweep_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/db/sqlcapturetap.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modalresult.h"

namespace sweep_test {

namespace {

QString plain(const QString &caption) { return QString(caption).remove(u'&').simplified(); }

bool isWayOutCaption(const QString &caption) {
  const QString c = plain(caption).toLower();
  return c == QLatin1String("close") || c == QLatin1String("cancel") || c == QLatin1String("exit") ||
         c == QLatin1String("ok") || c == QLatin1String("done") || c.startsWith(QLatin1String("save and exit")) ||
         c.startsWith(QLatin1String("save & exit")) || c == QLatin1String("exit without saving");
}

// Widgets of the platform's own make that are parts of other controls:
// a tab bar's scroll buttons, a combo box's list, a picker's calendar
// button, a scroll bar.
bool partOfAnotherControl(QWidget *b) {
  for (QWidget *p = b->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<QTabBar *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QScrollBar *>(p)) return true;
    if (p->inherits("hv::ui::DateTimePicker")) return true;
    if (p->isWindow()) break;
  }
  return false;
}

// The window `o` lives in is `w` itself (not a window inside it).
bool inWindow(QWidget *o, QWidget *w) { return o->window() == w; }

// The key of a caption's Alt key ("Save &And Exit": A), 0 when none.
int mnemonicKey(const QString &caption) {
  for (int i = 0; i + 1 < caption.size(); ++i)
    if (caption.at(i) == u'&') {
      if (caption.at(i + 1) == u'&') {
        ++i;
        continue;
      }
      const QChar c = caption.at(i + 1).toUpper();
      if (c >= u'A' && c <= u'Z') return Qt::Key_A + (c.unicode() - u'A');
      if (c >= u'0' && c <= u'9') return Qt::Key_0 + (c.unicode() - u'0');
    }
  return 0;
}

void collectMenu(QMenu *menu, QList<QPointer<QMenu>> chain, QList<Target> &out, QSet<QAction *> &seen) {
  if (!menu) return;
  chain << QPointer<QMenu>(menu);
  for (QAction *a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (QMenu *sub = a->menu()) {
      if (a->isEnabled()) collectMenu(sub, chain, out, seen);
      continue;
    }
    if (!a->isEnabled() || seen.contains(a)) continue;
    seen.insert(a);
    Target t;
    t.kind = Target::MenuItem;
    t.action = a;
    t.menus = chain;
    QStringList names;
    for (const auto &m : chain) names << plain(m->title());
    names.removeAll(QString());
    names << plain(a->text());
    t.name = QStringLiteral("menu ") + names.join(QStringLiteral(" / "));
    t.wayOut = isWayOutCaption(a->text());
    out << t;
  }
}

}  // namespace

QString writtenTable(const QString &sql) {
  static const QRegularExpression write(
      QStringLiteral(R"(\b(?:INSERT\s+INTO|INSERT|UPDATE|DELETE\s+FROM|DELETE|MERGE\s+INTO|MERGE|INTO)\s+((?:\[[^\]]*\]|[\w#@$.]+)(?:\s*\.\s*(?:\[[^\]]*\]|[\w#@$]+))*))"),
      QRegularExpression::CaseInsensitiveOption);
  // SELECT ... INTO x writes x; INSERT/UPDATE/DELETE/MERGE write their
  // table. A text that reads only names no such table.
  static const QRegularExpression verb(QStringLiteral(R"(^\s*(?:WITH\b.*?\)\s*)?(INSERT|UPDATE|DELETE|MERGE)\b)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression selectInto(QStringLiteral(R"(^\s*SELECT\b[^;]*?\bINTO\s+([\w#\[\].]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
  for (const QString &part : sql.split(u';', Qt::SkipEmptyParts)) {
    if (const auto m = verb.match(part); m.hasMatch()) {
      const auto w = write.match(part, m.capturedStart(1));
      if (w.hasMatch()) return w.captured(1);
      return m.captured(1);
    }
    if (const auto m = selectInto.match(part); m.hasMatch()) return m.captured(1);
  }
  return QString();
}

WindowSweep::WindowSweep(Answer answer, int maxDepth) : answer_(answer), maxDepth_(maxDepth) {
  previousResponder_ = hv::ui::setMessageResponder([this](const hv::ui::MessageRequest &r) {
    boxes_ << r;
    return reply(r);
  });
}

WindowSweep::~WindowSweep() { hv::ui::setMessageResponder(std::move(previousResponder_)); }

int WindowSweep::reply(const hv::ui::MessageRequest &r) {
  using namespace hv::ui;
  if (answer_ == Answer::Yes) {
    if (r.buttons & mbYes) return mrYes;
    if (r.buttons & mbOK) return mrOk;
    return modalResultOf(r.effectiveDefault());
  }
  if (r.buttons & mbNo) return mrNo;
  if (r.buttons & mbCancel) return mrCancel;
  return modalResultOf(r.effectiveDefault());
}

QList<Target> WindowSweep::targets(QWidget *w, QWidget *within) {
  QWidget *root = within ? within : w;
  QList<Target> out;
  QSet<QAction *> seenActions;
  // Buttons.
  for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
    if (!inWindow(b, w) || !b->isVisible() || !b->isEnabled() || partOfAnotherControl(b)) continue;
    Target t;
    t.widget = b;
    const bool box = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    t.kind = box ? Target::CheckBox : Target::Button;
    QString caption = plain(b->text());
    if (caption.isEmpty()) caption = b->toolTip().isEmpty() ? b->objectName() : plain(b->toolTip());
    t.name = (box ? QStringLiteral("box ") : QStringLiteral("button ")) + caption;
    t.wayOut = !box && isWayOutCaption(b->text());
    out << t;
  }
  // Grids: check cells of the first rows and a double click on the first.
  for (QAbstractItemView *g : root->findChildren<QAbstractItemView *>()) {
    if (!inWindow(g, w) || !g->isVisible() || !g->isEnabled() || !g->model() || partOfAnotherControl(g) ||
        qobject_cast<QHeaderView *>(g))
      continue;
    QAbstractItemModel *m = g->model();
    const QString gridName = g->objectName().isEmpty() ? QString::fromLatin1(g->metaObject()->className()) : g->objectName();
    const int rows = qMin(m->rowCount(), 2);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < m->columnCount(); ++c) {
        const QModelIndex i = m->index(r, c);
        if (!(m->flags(i) & Qt::ItemIsUserCheckable) && !m->data(i, Qt::CheckStateRole).isValid()) continue;
        if (g->visualRect(i).isEmpty()) continue;
        Target t;
        t.kind = Target::CheckCell;
        t.widget = g;
        t.row = r;
        t.column = c;
        t.name = QStringLiteral("check cell %1 [%2, %3]")
                     .arg(gridName, QString::number(r), m->headerData(c, Qt::Horizontal).toString().simplified());
        out << t;
      }
    if (m->rowCount() > 0) {
      Target t;
      t.kind = Target::DoubleClick;
      t.widget = g;
      t.row = 0;
      t.column = 0;
      t.name = QStringLiteral("double click %1").arg(gridName);
      out << t;
    }
  }
  if (within) return out;
  // Menus: the menu bar's, then the window's other menus (pop-ups).
  QSet<QMenu *> inBar;
  for (QMenuBar *bar : w->findChildren<QMenuBar *>()) {
    if (!inWindow(bar, w) || !bar->isVisible()) continue;
    for (QAction *a : bar->actions())
      if (QMenu *m = a->menu(); m && a->isVisible() && a->isEnabled()) {
        collectMenu(m, {}, out, seenActions);
        inBar.insert(m);
      }
  }
  for (QMenu *m : w->findChildren<QMenu *>()) {
    if (inBar.contains(m) || !m->menuAction()) continue;
    bool sub = false;
    for (QObject *o : m->menuAction()->associatedObjects())
      sub = sub || qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o);
    if (!sub) collectMenu(m, {}, out, seenActions);
  }
  // Shortcuts of the window's actions.
  for (QAction *a : w->findChildren<QAction *>()) {
    if (a->shortcut().isEmpty() || !a->isEnabled() || a->menu()) continue;
    Target t;
    t.kind = Target::Shortcut;
    t.action = a;
    t.name = QStringLiteral("key %1 (%2)").arg(a->shortcut().toString(), plain(a->text()));
    t.wayOut = isWayOutCaption(a->text());
    out << t;
  }
  return out;
}

void WindowSweep::fire(QWidget *w, const Target &t) {
  hv::ui::Action::updateAll();
  switch (t.kind) {
    case Target::Button:
    case Target::CheckBox: {
      auto *b = qobject_cast<QAbstractButton *>(t.widget.data());
      if (!b || !b->isVisible() || !b->isEnabled()) return;
      if (preferKeyboard && t.kind == Target::Button) {
        int key = mnemonicKey(b->text());
        QAction *act = nullptr;
        if (auto *ab = qobject_cast<hv::ui::ActionButton *>(b)) act = ab->action();
        if (act && !act->shortcut().isEmpty()) {
          w->activateWindow();
          QWidget *to = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
          QTest::keySequence(to, act->shortcut());
          return;
        }
        if (key) {
          w->activateWindow();
          QWidget *to = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
          QTest::keyClick(to, Qt::Key(key), Qt::AltModifier);
          return;
        }
      }
      if (t.kind == Target::CheckBox)
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
      else
        QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    case Target::MenuItem: {
      QAction *a = t.action;
      if (!a || t.menus.isEmpty() || !t.menus.first()) return;
      QMenu *top = t.menus.first();
      QMenuBar *bar = nullptr;
      for (QObject *o : top->menuAction()->associatedObjects())
        if (auto *mb = qobject_cast<QMenuBar *>(o)) bar = mb;
      if (bar && bar->isVisible()) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      } else {
        top->popup(w->mapToGlobal(w->rect().center()));
      }
      QApplication::processEvents();
      for (int i = 1; i < t.menus.size(); ++i) {
        QMenu *parent = t.menus.at(i - 1), *sub = t.menus.at(i);
        if (!parent || !sub || !parent->isVisible()) break;
        // A sub-menu opens as the officer's Right arrow opens it.
        parent->setActiveAction(sub->menuAction());
        QTest::keyClick(parent, Qt::Key_Right);
        QApplication::processEvents();
      }
      QMenu *last = t.menus.last();
      if (last && last->isVisible() && !last->actionGeometry(a).isEmpty()) {
        QTest::mouseClick(last, Qt::LeftButton, {}, last->actionGeometry(a).center());
      } else {
        // The menu did not come up as an officer's click brings it up.
        notDriven_.insert(QStringLiteral("%1: its menu did not open; the item was set off directly").arg(t.name));
        for (const auto &m : t.menus)
          if (m) m->close();
        a->trigger();
      }
      return;
    }
    case Target::Shortcut: {
      if (!t.action || !t.action->isEnabled()) return;
      w->activateWindow();
      QWidget *to = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
      QTest::keySequence(to, t.action->shortcut());
      return;
    }
    case Target::CheckCell: {
      auto *g = qobject_cast<QAbstractItemView *>(t.widget.data());
      if (!g || !g->isVisible() || !g->model() || t.row >= g->model()->rowCount()) return;
      const QRect r = g->visualRect(g->model()->index(t.row, t.column));
      if (r.isEmpty()) return;
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
      QApplication::processEvents();
      if (g->isVisible()) QTest::keyClick(g->viewport(), Qt::Key_Space);
      return;
    }
    case Target::DoubleClick: {
      auto *g = qobject_cast<QAbstractItemView *>(t.widget.data());
      if (!g || !g->isVisible() || !g->model() || g->model()->rowCount() == 0) return;
      const QRect r = g->visualRect(g->model()->index(0, 0));
      if (r.isEmpty()) return;
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
      return;
    }
  }
}

void WindowSweep::run(QWidget *w, const Target &t, const QString &path, int depth) {
  if (beforeTarget) beforeTarget(w, t, depth);
  const int sentFrom = sent_.size(), boxesFrom = boxes_.size();
  QElapsedTimer clock;
  clock.start();
  ++actions_;
  // A window the target opens modally is handled from the loop it runs.
  QTimer watch;
  watch.setInterval(10);
  QPointer<QWidget> base(w);
  const QString inner = path + QStringLiteral(" : ") + t.name;
  running_ << inner;
  // A menu that stays up a while (a tool button's, a pop-up the target
  // ran with a loop of its own) is closed: nothing chooses from it.
  auto popupTicks = std::make_shared<QHash<QWidget *, int>>();
  QObject::connect(&watch, &QTimer::timeout, [this, base, inner, depth, popupTicks] {
    if (QWidget *p = QApplication::activePopupWidget()) {
      if (++(*popupTicks)[p] > 30) {
        notDriven_.insert(QStringLiteral("%1: a menu it opened was closed unchosen").arg(inner));
        p->close();
      }
      return;
    }
    QWidget *m = QApplication::activeModalWidget();
    if (!m || m == base || !m->isVisible() || handling_.contains(m)) return;
    handleWindow(m, inner, depth + 1);
  });
  watch.start();
  const QSet<QWidget *> before = [] {
    const auto l = QApplication::topLevelWidgets();
    return QSet<QWidget *>(l.begin(), l.end());
  }();
  fire(w, t);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  watch.stop();
  if (QWidget *p = QApplication::activePopupWidget()) p->close();
  // A window shown without a modal loop of its own.
  for (QWidget *top : QApplication::topLevelWidgets())
    if (!before.contains(top) && top->isVisible() && !qobject_cast<QMenu *>(top) && !handling_.contains(top) &&
        top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
      handleWindow(top, inner, depth + 1);
  hv::ui::Action::updateAll();
  running_.removeLast();
  Outcome o;
  o.path = path;
  o.target = t.name;
  for (int i = sentFrom; i < sent_.size(); ++i) {
    if (sent_.at(i).by == inner) o.sent << sent_.at(i).sql;
    o.sentAll << sent_.at(i).sql;
  }
  o.boxes = boxes_.mid(boxesFrom);
  o.windowStayed = base && base->isVisible();
  if (qEnvironmentVariableIsSet("HALVERN_SWEEP_VERBOSE")) {
    qInfo("sweep: %s : %s (%lld sent, %lld boxes, %lld ms)", qPrintable(path), qPrintable(t.name), qint64(o.sentAll.size()),
          qint64(o.boxes.size()), qint64(clock.elapsed()));
    for (const auto &b : boxes_.mid(boxesFrom))
      qInfo("sweep:   box \"%s\"", qPrintable(QString(b.text).replace(u'\r', u' ').replace(u'\n', u' ').left(200)));
  }
  if (afterTarget) afterTarget(w, t, o, depth);
}

void WindowSweep::handleWindow(QWidget *m, const QString &path, int depth) {
  handling_.insert(m);
  const QString key = QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" \"") + m->windowTitle() + u'"';
  QPointer<QWidget> alive(m);
  if (qobject_cast<QFileDialog *>(m) || qobject_cast<QPrintDialog *>(m) || qobject_cast<QFontDialog *>(m) ||
      qobject_cast<QColorDialog *>(m)) {
    notDriven_.insert(key + QStringLiteral(": a file, print, font or colour dialog is cancelled (no choice is made headless)"));
    static_cast<QDialog *>(m)->reject();
  } else if (auto *input = qobject_cast<QInputDialog *>(m)) {
    if (answer_ == Answer::Yes)
      input->accept();
    else
      input->reject();
  } else if (auto *box = qobject_cast<QMessageBox *>(m)) {
    // A box not asked through the program's message routine.
    notDriven_.insert(key + QStringLiteral(": a message box shown past the program's message routine"));
    QAbstractButton *b = box->button(answer_ == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    if (!b) b = box->escapeButton();
    if (!b) b = box->defaultButton();
    if (b)
      b->click();
    else
      box->reject();
  } else if (depth <= maxDepth_ && !visited_.contains(key)) {
    visited_.insert(key);
    sweepWindow(m, path + QStringLiteral(" > ") + key, depth, {});
    if (alive && alive->isVisible()) leave(m, key);
  } else {
    leave(m, key);
  }
  if (alive && alive->isVisible()) {
    if (auto *d = qobject_cast<QDialog *>(alive.data()))
      d->QDialog::done(hv::ui::mrCancel);
    else
      alive->hide();
  }
  handling_.remove(m);
}

void WindowSweep::leave(QWidget *m, const QString &key) {
  QPointer<QWidget> alive(m);
  // Each time by a way out not taken yet; the close box when all were.
  const QList<Target> all = targets(m);
  const Target *way = nullptr;
  for (const Target &t : all)
    if (t.wayOut && !waysOutTaken_[key].contains(t.name)) {
      way = &t;
      break;
    }
  if (way) {
    waysOutTaken_[key].insert(way->name);
    run(m, *way, key, 0);
  } else {
    m->close();
    QApplication::processEvents();
  }
}

void WindowSweep::sweepWindow(QWidget *w, const QString &path, int depth, const std::function<bool(const Target &)> &take) {
  QPointer<QWidget> window(w);
  QSet<QString> done;
  QList<Target> waysOut;
  const auto runAll = [&](QWidget *within) {
    hv::ui::Action::updateAll();
    for (const Target &t : targets(w, within)) {
      if (!window || !window->isVisible()) return;
      const QString id = t.name + QString::number(quintptr(t.widget.data()) ^ quintptr(t.action.data()), 16);
      if (done.contains(id)) continue;
      done.insert(id);
      if (take && !take(t)) continue;
      if (t.wayOut) {
        waysOut << t;
        continue;
      }
      // The target may have gone with what an earlier one did.
      if ((t.widget.isNull() && t.kind != Target::MenuItem && t.kind != Target::Shortcut) ||
          (t.action.isNull() && (t.kind == Target::MenuItem || t.kind == Target::Shortcut)))
        continue;
      if (t.widget && (!t.widget->isVisible() || !t.widget->isEnabled())) continue;
      if (t.action) {
        hv::ui::Action::updateAll();
        if (!t.action || !t.action->isEnabled()) continue;
      }
      run(w, t, path, depth);
    }
  };
  runAll(nullptr);
  // Each page of each tab control, as the officer turns to it.
  QSet<QPair<QTabWidget *, int>> turned;
  for (bool more = true; more && window && window->isVisible();) {
    more = false;
    for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
      if (!window || !window->isVisible()) break;
      if (!inWindow(tabs, w) || !tabs->isVisible()) continue;
      for (int i = 0; i < tabs->count(); ++i) {
        if (turned.contains({tabs, i}) || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
        if (depth == 0 && takePage && !takePage(tabs->widget(i))) continue;
        turned.insert({tabs, i});
        more = true;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
        if (!window || !window->isVisible()) break;
        if (tabs->currentIndex() == i) runAll(tabs->widget(i));
        if (!window || !window->isVisible() || !tabs) break;
      }
    }
  }
  // The ways out last: a window opened by the sweep is left by the one its
  // opener chooses; the top window takes them all.
  if (depth == 0)
    for (const Target &t : waysOut) {
      if (!window || !window->isVisible()) break;
      run(w, t, path, depth);
    }
}

void WindowSweep::sweep(QWidget *w, const QString &name, const std::function<bool(const Target &)> &take) {
  hv::db::SqlCaptureTap tap([this](const QString &sql) { sent_ << Sent{running_.value(running_.size() - 1), sql}; });
  visited_.insert(QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + u'"');
  handling_.insert(w);
  sweepWindow(w, name, 0, take);
  handling_.remove(w);
}

}  // namespace sweep_test
