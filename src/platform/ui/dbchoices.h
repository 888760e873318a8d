#pragma once
// Data-aware text, combo box and radio group: a read-only text showing a
// field, a combo box whose text is the field's value (typed, or picked from
// its items), and a group of radio buttons of which the one whose value the
// field holds is checked. The binding works as for the other editors
// (platform/ui/dataeditors.h).
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

#include "platform/ui/dataeditors.h"

namespace hv::ui {

class DBText : public DataAware<QLabel> {
  Q_OBJECT
 public:
  explicit DBText(QWidget *parent = nullptr);

 private:
  void showValue();
};

class DBComboBox : public DataAware<QComboBox> {
  Q_OBJECT
 public:
  // A drop-down list takes only its items; a drop-down also takes typed text.
  enum class Style { DropDown, DropDownList };
  explicit DBComboBox(QWidget *parent = nullptr);
  void setItems(const QStringList &items);
  void setComboStyle(Style s);
  Style comboStyle() const { return style_; }

 protected:
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void showValue();
  // Typed text (free text: cut to the field's column as any editor's).
  void chosen(const QString &text);
  // Picked from the list (or typed and confirmed): an item is stored whole.
  void picked(const QString &text);
  Style style_ = Style::DropDown;
};

// Items are the captions; values (when given) are what the field stores for
// each item, else the caption itself.
class DBRadioGroup : public DataAware<QGroupBox> {
  Q_OBJECT
 public:
  explicit DBRadioGroup(QWidget *parent = nullptr);
  void setItems(const QStringList &captions);
  QStringList items() const { return items_; }
  void setValues(const QStringList &values);
  void setColumns(int columns);
  // The checked item, -1 when none.
  int itemIndex() const;
  QAbstractButton *button(int index) const;

 private:
  void rebuild();
  void showValue();
  void clicked(int index);
  QString valueOf(int index) const;
  QStringList items_, values_;
  int columns_ = 1;
  QButtonGroup *group_;
};

}  // namespace hv::ui
