#pragma once
// A stored interview form made live: the component tree read from its
// stream is the form's definition, and every visual component gets a
// widget at its stored pixel position and size (labels, group boxes,
// panels, pictures, shapes, bevels and buttons as Qt widgets; data controls
// as the platform's data-aware editors bound to one dataset; the main menu
// as the window's menu bar). Changes the designer makes go into the tree
// and are shown again, so the tree is always what a save writes.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "userforms/componentstream.h"
#include "userforms/formclasses.h"

#include "platform/db/dataset.h"

class QMenuBar;
class QScrollArea;
class QVBoxLayout;

namespace hv::forms {

// The interview form as its class designs it: the form a site starts from
// when it has never designed one.
StreamComponent DefaultInterviewForm();

// A TImage: its picture decoded once at its own size and painted at the
// size the control shows (stretched, centred or at its size), only where
// the screen needs it; a picture never takes the control's size in memory.
class FormPicture : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void setPicture(QImage image);
  const QImage &picture() const { return image_; }
  void setStretch(bool on) { stretch_ = on; update(); }
  void setCenter(bool on) { center_ = on; update(); }
  void setProportional(bool on) { proportional_ = on; update(); }
  // Where the picture lies in the control.
  QRect pictureRect() const;

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  QImage image_;
  bool stretch_ = false, center_ = false, proportional_ = false;
};

class UserFormView : public QObject {
  Q_OBJECT
 public:
  // `form` is the window that shows the form; the view fills its layout.
  explicit UserFormView(QWidget *form);
  ~UserFormView() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  // Checks the tree (raising UserFormRefused) and builds the widgets.
  void load(StreamComponent root, bool designMode);
  bool designMode() const { return design_; }
  const StreamComponent &root() const { return root_; }

  // The dataset that data controls show and the employee table of lookups.
  void setDataSet(hv::db::DataSet *ds);
  hv::db::DataSet *dataSet() const { return data_; }
  void setEmployeeTable(hv::db::DataSet *ds);
  // Event bindings call this with the handler's name.
  void setHandlerCall(std::function<void(const QString &)> call) { handlerCall_ = std::move(call); }
  // Data controls take no input (an officer who may only view); set before load.
  void setReadOnly(bool on) { readOnly_ = on; }
  // The fields the form type's catalogue offers: a data control bound to
  // another is shown bound to nothing (no value, no input). Set before load.
  void setFieldCatalogue(const FieldCatalogue &catalogue) { catalogue_ = catalogue; }

  QWidget *formWidget() const { return form_; }
  QScrollArea *scrollBox() const { return scroll_; }
  // The widget the scroll box scrolls: controls of the form lie on it.
  QWidget *surface() const { return surface_; }
  QMenuBar *menuBar() const { return menuBar_; }

  StreamComponent *node(const QString &name);
  const StreamComponent *node(const QString &name) const;
  QWidget *widgetOf(const QString &name) const;
  // The designed component a widget shows (walking up from a child
  // widget), or "" for none.
  QString nameOf(const QWidget *w) const;
  // The component holding the named one ("" for the form itself).
  QString parentOf(const QString &name) const;
  // The widget children of the named container lie on.
  QWidget *containerWidget(const QString &name) const;
  // Visual components in the tree's order, containers before their
  // children (the form's own scroll box left out).
  QStringList visualComponents() const;
  QStringList componentsOfClass(const QString &className) const;

  // Sets a property and shows the component again.
  void setProperty(const QString &name, const QByteArray &property, const StreamValue &value);
  // Moves and sizes a visual component (stored pixels, kept within the
  // bounds a form may use); only what changes is stored, so a label that
  // sizes itself keeps its stored size when it is only moved.
  void setBounds(const QString &name, const QRect &r);
  // The stored position and size (the widget's where nothing is stored).
  QRect bounds(const QString &name) const;
  // Adds a component (with its children) under a container ("" or the
  // scroll box for the form's surface); names already used get new ones.
  // Returns the name it got.
  QString addComponent(StreamComponent c, const QString &parentName);
  void removeComponent(const QString &name);
  // Moves a component to the end (front) or start (back) of its siblings.
  void reorder(const QString &name, bool toFront);
  // A name not yet used: the class without its "T" and the first free number.
  QString uniqueName(const QString &className) const;
  QString containerOrSurface(const QString &name) const;
  void showAgain(const QString &name);

 signals:
  void componentsChanged();
  // A component was moved or sized.
  void boundsChanged(const QString &name);

 private:
  QWidget *build(StreamComponent &c, QWidget *parent);
  void buildMenu(StreamComponent &menu);
  void apply(StreamComponent &c, QWidget *w);
  void place(const StreamComponent &c, QWidget *w);
  void bindData(const StreamComponent &c, QWidget *w);
  void applyRoot();
  void forget(const StreamComponent &c);
  void fitSurface();
  // Chains the controls for the Tab key: each container's by TabOrder,
  // without those whose TabStop is off.
  void chainTabOrder();
  void collect(const StreamComponent &c, QStringList &out, bool visualOnly, const QString &cls) const;

  QWidget *form_;
  QVBoxLayout *layout_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *surface_ = nullptr;
  QMenuBar *menuBar_ = nullptr;
  StreamComponent root_;
  bool design_ = false;
  QHash<QString, QPointer<QWidget>> widgets_;  // by name, lower case
  QPointer<hv::db::DataSet> data_, employees_;
  std::function<void(const QString &)> handlerCall_;
  bool readOnly_ = false;
  std::optional<FieldCatalogue> catalogue_;
};

// A value a pick of a radio group or combo box would store that is longer
// than the column of the control's data field in `ds` (the first such),
// with the column's length; none when every value fits, or when the
// control is no such list or `ds` does not say.
struct TooLongChoice {
  QString value, field;
  int limit = 0;
};
std::optional<TooLongChoice> ChoiceTooLong(const StreamComponent &c, const hv::db::DataSet *ds);

// Colours by name ("clBtnFace") or number (0x00BBGGRR, system colours
// 0xFF0000nn), as stored.
QColor StoredColour(const StreamValue &v, const QColor &fallback);

}  // namespace hv::forms
