#pragma once
#include <functional>
// Base classes of the program's windows. Every window takes the desktop's
// font (the application font) at 8 or 9 points and follows it when the
// desktop changes it: the window font changes, controls that inherit it
// follow, and controls that carry their own font of the same face move by
// the same number of points (a 12-point caption on an 8-point window stays
// 4 points larger); controls with another face keep face and size.
//
// TOrnThemeForm is a dialog with the program's modal-result convention
// (exec() returns the ModalResult; closing the window gives mrCancel). Its
// ways out meet in one decision (platform/ui/wayout.h): Esc, the close box
// and Alt+F4 run the window's way out, which is its cancel button unless
// the window (or a frame it shows) sets another.
// TOrnMainThemeForm is the base of main windows, TOrnStartupForm of the
// windows shown before the main window (login, splash).
#include "platform/ui/formposition.h"
#include "platform/ui/modalresult.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QMainWindow>
#include <QPointer>

class QPushButton;

// The desktop's font for forms: the application font, its size held to
// 8..9 points.
QFont OrnSystemFont();
// Points of a font also when it is given in pixels.
qreal OrnFontPoints(const QFont &font);
// Hands a window-font change on to the controls below `parent` that carry
// their own font (see above). Child windows are left alone.
void OrnPropagateFontChange(QWidget *parent, const QFont &oldFont, const QFont &newFont);
// Sets `form`'s font to `newFont` and hands the change on.
void OrnChangeFormFont(QWidget *form, const QFont &newFont);

template <class Base>
class TOrnThemeBase : public Base {
 public:
  explicit TOrnThemeBase(QWidget *parent = nullptr, Qt::WindowFlags f = {}) : Base(parent, f) { ApplySystemFont(); }

  // Sets the form font to the desktop's font and hands the change on.
  void ApplySystemFont() { OrnChangeFormFont(this, OrnSystemFont()); }
  void PropagateFontChange(QWidget *parent, const QFont &oldFont, const QFont &newFont) {
    OrnPropagateFontChange(parent, oldFont, newFont);
  }

  void setFormPosition(hv::ui::FormPosition p) { position_ = p; }
  hv::ui::FormPosition formPosition() const { return position_; }

 protected:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::ApplicationFontChange) ApplySystemFont();
    return Base::event(e);
  }
  void showEvent(QShowEvent *e) override {
    if (!placed_ && this->isWindow()) {
      placed_ = true;
      hv::ui::placeWindow(this, position_);
    }
    Base::showEvent(e);
  }

 private:
  hv::ui::FormPosition position_ = hv::ui::FormPosition::ScreenCenter;
  bool placed_ = false;
};

class QHBoxLayout;

class TOrnThemeForm : public TOrnThemeBase<QDialog> {
  Q_OBJECT
 public:
  explicit TOrnThemeForm(QWidget *parent = nullptr, Qt::WindowFlags f = {});

  int ModalResult() const { return result(); }
  // Non-zero closes the form when it runs modally, with that result.
  void setModalResult(int mr);

  // The window's Cancel (or Close): Esc, the close box and Alt+F4 press
  // it while it is enabled and shown, so they decide as it does. While it
  // cannot be pressed, Esc does nothing and the close box leaves with
  // mrCancel. A way out set with hv::ui::setWayOut takes its place.
  void setCancelButton(QAbstractButton *b);
  QAbstractButton *cancelButton() const { return cancelButton_; }
  // The button Enter presses when the focus is on no other button.
  void setDefaultButton(QPushButton *b);
  // A window whose buttons Qt may not make default on their own (the
  // record view and the record windows): only a button its code named
  // default (setDefaultButton, or setDefault before it first shows) is.
  // Enter presses the button that has the focus, a list takes it for its
  // row (as its double click), else the named default, else nothing. A
  // tab clicked takes the focus itself (no field of its page is entered),
  // so that Enter after it presses no button that had the focus before.
  // Other dialogs keep Qt's default button.
  void setWithoutDefaultButton();

  void reject() override;  // leaving without a decision of its own: mrCancel
  // The window's own close(). Called by its way out while the close box's
  // close is running (Qt would ignore it there), it lets that close go on.
  bool close();

  // A right-aligned row of "&OK" (the default button, named bbOK) and
  // "&Cancel" (the cancel button, named bbCancel); a click on either runs
  // its handler.
  QHBoxLayout *okCancelButtons(QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk,
                               std::function<void()> onCancel);

 protected:
  void keyPressEvent(QKeyEvent *e) override;
  void showEvent(QShowEvent *e) override;
  // The close box and Alt+F4 (and close()): the window's way out.
  void closeEvent(QCloseEvent *e) override;

 private:
  QPointer<QAbstractButton> cancelButton_;
  bool wayOutOfClose_ = false;  // the close box's way out runs
  bool closeAsked_ = false;     // ... and asked to close
  bool withoutDefault_ = false;  // stands as a main window: no default button
};

class TOrnMainThemeForm : public TOrnThemeBase<QMainWindow> {
  Q_OBJECT
 public:
  // The first main window made becomes the application's main form.
  explicit TOrnMainThemeForm(QWidget *parent = nullptr, Qt::WindowFlags f = {});
};

class TOrnStartupForm : public TOrnThemeForm {
  Q_OBJECT
 public:
  // Shown before the main window is active, the form is a window of its
  // own (with its own task-bar entry), not a tool window of another.
  explicit TOrnStartupForm(QWidget *parent = nullptr, Qt::WindowFlags f = {});
};
