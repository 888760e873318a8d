#pragma once
// The run-time form designer over a live user-defined form: while active, a
// design surface lies over the form's controls and takes the mouse and the
// keyboard. A click selects a control (Shift adds or removes it), a drag
// moves the selection on the grid, the handles of a single selected control
// size it, a drag on free space selects what the band touches. Locked
// controls are selected but neither moved nor sized. A component class
// picked for placing is placed at the next click, in the group box or panel
// under it or on the form. Cut, copy and paste use the clipboard in the
// component-stream format of stored forms.
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "userforms/formclasses.h"

class QMenu;
class QKeyEvent;

namespace hv::forms {

class UserFormView;
class TFormDesigner;

// The designer's layer over the form's surface.
class DesignSurface : public QWidget {
  Q_OBJECT
 public:
  DesignSurface(TFormDesigner *designer, QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  enum class Drag { None, Move, Size, Band };
  int handleAt(const QPoint &p) const;
  TFormDesigner *d_;
  Drag drag_ = Drag::None;
  QPoint start_;
  QRect band_;
  int handle_ = -1;
  QHash<QString, QRect> startRects_;
  bool moved_ = false;
};

class TFormDesigner : public QObject {
  Q_OBJECT
 public:
  TFormDesigner(UserFormView *view, QObject *owner);
  ~TFormDesigner() override;

  UserFormView *view() const { return view_; }
  // Design mode over the form's surface.
  void setActive(bool on);
  bool active() const { return surface_ != nullptr; }
  DesignSurface *surface() const { return surface_; }
  QWidget *parentForm() const;
  void setPopupMenu(QMenu *menu) { popup_ = menu; }
  QMenu *popupMenu() const { return popup_; }

  bool snapToGrid = true;
  int gridStep = 8;
  // The data fields the form's type offers: a pasted control bound to
  // anything else is refused as the form's loading refuses it.
  void setFieldCatalogue(const FieldCatalogue &catalogue) { catalogue_ = catalogue; }

  // Selection.
  int selectedCount() const { return int(selection_.size()); }
  QString selected(int i) const { return selection_.value(i); }
  QStringList selection() const { return selection_; }
  // The selection without the controls whose group box or panel is
  // selected too: what moves, aligns, sizes and is copied (a container's
  // controls go with it).
  QStringList outermostSelection() const;
  // The control last selected; "" when none.
  QString currentControl() const { return current_; }
  void select(const QStringList &names);
  void toggle(const QString &name);
  void clearSelection();
  void selectAll();

  // Locked controls, by name; kept in the stored designer component.
  QStringList lockedControls() const { return locked_; }
  void setLockedControls(const QStringList &names);
  bool isLocked(const QString &name) const;

  // Editing.
  void alignToGrid();
  void copy();
  void cut();
  void paste();
  void deleteControl(const QString &name);
  void bringToFront(const QString &name);
  void sendToBack(const QString &name);
  void alignDialog();
  void sizeDialog();
  void tabOrderDialog();
  // What the dialogs apply (tests and the dialogs share them).
  enum class HAlign { None, Lefts, Centers, Rights, SpaceEqually, CenterInWindow };
  enum class VAlign { None, Tops, Centers, Bottoms, SpaceEqually, CenterInWindow };
  void align(HAlign h, VAlign v);
  enum class SizeRule { None, Shrink, Grow, Value };
  void size(SizeRule w, int width, SizeRule h, int height);
  void setTabOrder(const QStringList &namesInOrder);
  // The windowed controls of the current control's container, by tab order.
  QStringList tabOrderControls() const;

  // Placing.
  void placeNext(const QString &className);
  void cancelPlacing();
  QString placingClass() const { return placing_; }
  QString placeAt(const QPoint &surfacePoint);

  // Repaints the surface.
  void update();
  // The control at a point of the surface ("" for none).
  QString controlAt(const QPoint &surfacePoint) const;
  QRect rectOnSurface(const QString &name) const;
  int snap(int v) const;

 signals:
  void selectControl(const QString &name);
  void keyDown(QKeyEvent *e);
  void placeComponent(const QString &name);

 private:
  friend class DesignSurface;
  void storeLocked();
  void selectionChanged();
  // Whether the form may take that many more components (a box says why not).
  bool roomFor(int components) const;
  // Tells why a paste was refused (nothing was pasted).
  static void refusePaste(const QString &reason);
  // Raises UserFormRefused for a pasted radio group or combo box with a
  // value longer than its data field's column.
  void checkPastedChoices(const StreamComponent &c) const;
  UserFormView *view_;
  QPointer<DesignSurface> surface_;
  QPointer<QMenu> popup_;
  QStringList selection_, locked_;
  QString current_, placing_;
  FieldCatalogue catalogue_;
};

}  // namespace hv::forms
