#pragma once
// A dataset's filter expression, evaluated on the rows it fetched: field
// names, numbers, 'texts', TRUE, FALSE and NULL compared with = <> < <= >
// >=, joined by AND, OR (AND binds first), NOT and parentheses. "X = NULL"
// holds when X is null and "X <> NULL" when it is not; any other
// comparison with a null is false. Names are matched without regard to
// case; texts are compared as they are.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace hv::db {

class FilterExpression {
 public:
  // Raises DbError on a malformed expression or (when evaluated) on an
  // unknown field. An empty expression lets every row through.
  explicit FilterExpression(const QString &text);
  ~FilterExpression();
  FilterExpression(FilterExpression &&) noexcept;
  FilterExpression &operator=(FilterExpression &&) noexcept;

  using ValueOf = std::function<QVariant(const QString &fieldName)>;
  bool matches(const ValueOf &valueOf) const;
  bool empty() const { return !root_; }

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace hv::db
