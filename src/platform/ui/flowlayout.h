#pragma once
// A layout that places its items left to right and starts a new row when
// the next item would pass the right edge, so that a line of fields
// narrows with its window instead of running past it. Each item keeps its
// preferred size (its minimum when it is wider than the row); the height
// follows the width (heightForWidth).
#include <QLayout>
#include <QList>

namespace hv::ui {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 3);
  ~FlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

 private:
  int arrange(const QRect &rect, bool apply) const;
  QList<QLayoutItem *> items_;
  int hSpacing_, vSpacing_;
};

}  // namespace hv::ui
