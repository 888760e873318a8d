#pragma once
// The property inspector of the form designer: one row per property the
// inspected component's class keeps (its name first, read-only), the value
// beside it as stored. A value typed and confirmed (Enter or leaving the
// box) is written into the form at once; a value of the wrong kind is
// refused with a message and the stored one shown again. The owner decides
// which properties are shown, which get a drop-down list and its values.
// A Boolean the stored form does not name shows the class's default; a
// position or size outside what a form may use is refused, naming the
// control; a move or size on the design surface shows in the rows at once.
// An Image's picture is loaded from a file (Load...) or cleared.
#include <QTableWidget>

#include <functional>

#include "userforms/formclasses.h"

namespace hv::forms {

class UserFormView;

class TComponentInspector : public QTableWidget {
  Q_OBJECT
 public:
  explicit TComponentInspector(QWidget *parent = nullptr);

  void setView(UserFormView *view);
  // The inspected component ("" for the form itself).
  void setInstance(const QString &name);
  QString instance() const { return instance_; }
  void refresh();
  // The property of a row ("Name" for the first).
  QByteArray propertyAt(int row) const;
  int rowOf(const QByteArray &property) const;
  // The editor of a property's value (a line edit, a combo box or a button).
  QWidget *editorOf(const QByteArray &property) const;

  std::function<bool(const PropertyInfo &)> onFilter;                       // true: shown
  std::function<bool(const QByteArray &)> onGetButtonType;                  // true: a drop-down list
  std::function<void(const QByteArray &, QStringList &)> onGetValuesList;  // the list's values
  // Whether a value may be set (component, property, value); a refusal is
  // told by the check, and the value is left as it was.
  std::function<bool(const QString &, const QByteArray &, const StreamValue &)> onCheckValue;

  // Writes a value given as text, as typed in its box; false when refused.
  bool setValueText(const QByteArray &property, const QString &text);
  static QString valueText(const StreamValue *v);
  // What a property's row shows: its stored value, or for a Boolean the
  // class's default where nothing is stored.
  static QString shownText(const StreamComponent &c, const PropertyInfo &p);

 signals:
  void modified(const QString &component, const QByteArray &property);

 private:
  // A component moved or sized: its rows show where it is now.
  void showBounds(const QString &name);
  // The property's row shows what is stored now.
  void showStored(const QByteArray &property);
  // A picture chosen in a file dialog becomes the property's value, within
  // what a form's pictures may hold; a box says why a file is not taken.
  void loadPicture(const QByteArray &property);
  UserFormView *view_ = nullptr;
  QString instance_;
  QList<PropertyInfo> rows_;
};

}  // namespace hv::forms
