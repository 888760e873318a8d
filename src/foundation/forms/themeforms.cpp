#include "foundation/forms/themeforms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "platform/ui/action.h"
#include "platform/ui/typedinput.h"
#include "platform/ui/wayout.h"

namespace {

// Controls below `parent` (not below child windows) that carry their own
// font, in tree order.
void collectOwnFonts(QWidget *parent, QList<QPair<QPointer<QWidget>, QFont>> &out) {
  const auto children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget *c : children) {
    if (c->isWindow()) continue;
    if (c->testAttribute(Qt::WA_SetFont)) out.append({c, c->font()});
    collectOwnFonts(c, out);
  }
}

bool sameFace(const QFont &a, const QFont &b) { return a.family().compare(b.family(), Qt::CaseInsensitive) == 0; }

// The font with face and size stated (not inherited).
QFont pinned(QFont f, const QString &family, qreal points) {
  f.setFamily(family);
  f.setPointSizeF(points);
  return f;
}

}  // namespace

QFont OrnSystemFont() {
  QFont f = QApplication::font();
  const qreal pt = OrnFontPoints(f);
  f.setPointSizeF(qBound<qreal>(8.0, pt, 9.0));
  return f;
}

qreal OrnFontPoints(const QFont &font) {
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return QFontInfo(font).pointSizeF();
}

void OrnPropagateFontChange(QWidget *parent, const QFont &oldFont, const QFont &newFont) {
  const qreal delta = OrnFontPoints(newFont) - OrnFontPoints(oldFont);
  QList<QPair<QPointer<QWidget>, QFont>> own;
  collectOwnFonts(parent, own);
  for (const auto &[w, f] : own) {
    if (!w || !sameFace(f, oldFont)) continue;
    w->setFont(pinned(f, newFont.family(), qMax<qreal>(1.0, OrnFontPoints(f) + delta)));
  }
}

void OrnChangeFormFont(QWidget *form, const QFont &newFont) {
  const QFont oldFont = form->font();
  // Controls with their own font keep it while the form's font changes;
  // then the ones of the form's face move with it.
  QList<QPair<QPointer<QWidget>, QFont>> own;
  collectOwnFonts(form, own);
  form->setFont(newFont);
  for (const auto &[w, f] : own)
    if (w) w->setFont(pinned(f, f.family(), OrnFontPoints(f)));
  OrnPropagateFontChange(form, oldFont, newFont);
}

TOrnThemeForm::TOrnThemeForm(QWidget *parent, Qt::WindowFlags f) : TOrnThemeBase<QDialog>(parent, f) {
  setSizeGripEnabled(false);
  hv::ui::handOverTypedInputOnClose(this);
}

void TOrnThemeForm::setModalResult(int mr) {
  setResult(mr);
  if (mr != hv::ui::mrNone && isModal()) done(mr);
}

namespace {

// The mark of a button the window's code made its default (by
// setDefaultButton, or setDefault before the window first showed), as
// against one Qt made default on its own.
const char *const kNamedDefault = "hvNamedDefault";

// A window without a default button of Qt's choosing: no button of it
// may become default on its own (as the window shows, or by taking the
// focus); the buttons its code named default stay so.
void keepOnlyNamedDefaults(QWidget *form) {
  const auto buttons = form->findChildren<QPushButton *>();
  for (QPushButton *b : buttons)
    if (b->window() == form && !b->property(kNamedDefault).toBool()) {
      b->setAutoDefault(false);
      b->setDefault(false);
    }
}

}  // namespace

void TOrnThemeForm::setDefaultButton(QPushButton *b) {
  const auto buttons = findChildren<QPushButton *>();
  for (QPushButton *p : buttons) {
    p->setDefault(p == b);
    p->setProperty(kNamedDefault, p == b);
  }
}

void TOrnThemeForm::setWithoutDefaultButton() { withoutDefault_ = true; }

void TOrnThemeForm::showEvent(QShowEvent *e) {
  if (withoutDefault_) {
    // Qt makes a dialog's first button that may be default its default as
    // it shows, and a button that takes the focus the default from then
    // on: none of this window's may be but the one its code named.
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
      if (b->window() == this && b->isDefault()) b->setProperty(kNamedDefault, true);
    keepOnlyNamedDefaults(this);
    // And those a hosted frame makes as the window shows.
    QTimer::singleShot(0, this, [this] { keepOnlyNamedDefaults(this); });
    const auto tabs = findChildren<QTabBar *>();
    for (QTabBar *t : tabs)
      if (t->window() == this && t->focusPolicy() == Qt::TabFocus) t->setFocusPolicy(Qt::StrongFocus);
  }
  TOrnThemeBase<QDialog>::showEvent(e);
}

void TOrnThemeForm::setCancelButton(QAbstractButton *b) {
  cancelButton_ = b;
  if (!b) return;
  hv::ui::setWayOut(this, [this] {
    // A close asked by the cancel button's own command: it has decided.
    if (auto *b = qobject_cast<hv::ui::ActionButton *>(cancelButton_.data())) {
      auto *act = qobject_cast<hv::ui::Action *>(b->action());
      if (act && act->executing()) {
        closeAsked_ = wayOutOfClose_;
        return;
      }
    }
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
      cancelButton_->click();
    else if (wayOutOfClose_)
      reject();
  });
}

void TOrnThemeForm::reject() { done(hv::ui::mrCancel); }

bool TOrnThemeForm::close() {
  if (wayOutOfClose_) {
    closeAsked_ = true;
    return true;
  }
  return QDialog::close();
}

void TOrnThemeForm::closeEvent(QCloseEvent *e) {
  // The way out decides, and leaves itself when the officer may leave (a
  // reject() or done() from inside it leaves at once; a close() lets this
  // close go on).
  QPointer<TOrnThemeForm> self(this);
  wayOutOfClose_ = true;
  closeAsked_ = false;
  bool decided = false;
  try {
    decided = hv::ui::runWayOut(this);
  } catch (...) {
    if (self) wayOutOfClose_ = false;
    throw;
  }
  if (!self) return;
  wayOutOfClose_ = false;
  if (decided && !closeAsked_) {
    e->ignore();
    return;
  }
  closeAsked_ = false;
  QDialog::closeEvent(e);
}

QHBoxLayout *TOrnThemeForm::okCancelButtons(QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk,
                                            std::function<void()> onCancel) {
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("bbOK"));
  cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("bbCancel"));
  row->addWidget(ok);
  row->addWidget(cancel);
  setDefaultButton(ok);
  setCancelButton(cancel);
  connect(ok, &QPushButton::clicked, this, std::move(onOk));
  connect(cancel, &QPushButton::clicked, this, std::move(onCancel));
  return row;
}

void TOrnThemeForm::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    hv::ui::runWayOut(this);
    e->accept();
    return;
  }
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                     (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier);
  if (enter && withoutDefault_) {
    // Enter no control took: the button that has the focus (no button of
    // this window takes Enter itself), else the default button its code
    // named, else nothing.
    auto *b = qobject_cast<QPushButton *>(focusWidget());
    if (!b || b->window() != this) {
      b = nullptr;
      const auto buttons = findChildren<QPushButton *>();
      for (QPushButton *p : buttons)
        if (p->window() == this && p->isDefault() && p->property(kNamedDefault).toBool()) b = p;
    }
    if (b && b->isVisible() && b->isEnabled()) b->click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

TOrnMainThemeForm::TOrnMainThemeForm(QWidget *parent, Qt::WindowFlags f) : TOrnThemeBase<QMainWindow>(parent, f) {
  if (!hv::ui::mainForm()) hv::ui::setMainForm(this);
}

TOrnStartupForm::TOrnStartupForm(QWidget *parent, Qt::WindowFlags f) : TOrnThemeForm(parent, f) {
  const QWidget *main = hv::ui::mainForm();
  if (!main || !main->isActiveWindow()) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}
