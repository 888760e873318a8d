#pragma once
// Inside the report engine: how bands become laid-out pieces and pieces
// become pages. Not for layouts.
#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/report/document.h"

namespace hv::report {

class Band;
class Item;
class Pipeline;
class Report;
class Section;
class Variable;

// One item's output: primitives from the item's top left corner and the
// height it took (more than its own when it stretched).
struct ItemOutput {
  std::vector<Primitive> prims;
  double height = 0;
};

struct GenContext {
  explicit GenContext(Report &r) : report(r) {}
  Report &report;
  // Texts filled in when their scope ends (look-ahead variables).
  std::map<int, QString> deferredTexts;
  std::vector<std::pair<Variable *, int>> pendingLookAhead;
  int nextDeferred = 1;

  // Runs a handler; an error it raises goes to the report's error handler.
  bool guard(const QString &source, const std::function<void()> &fn);
};

// A laid-out print of a band (or part of one).
struct Leaf {
  double height = 0;
  std::vector<Primitive> prims;  // from the leaf's top left corner
  bool fullWidth = false;        // title and summary span the columns
  double printPosition = 0;      // first detail: lowest start on the page
  std::vector<std::pair<Variable *, QVariant>> shares;  // page and column totals
  std::vector<std::pair<Pipeline *, int>> cursor;       // records it was printed from
};

// A leaf, or a block of nodes (a group, a sub-report, a report).
struct Node {
  bool isBlock = false;
  Leaf leaf;
  std::vector<Node> kids;
  bool keepTogether = false;
  bool newPage = false;
  bool resetPageNumber = false;
  bool reprintHeader = false;
  int header = -1;  // index of the group header leaf among kids
  double height() const;
  const Leaf *firstLeaf() const;
  void shift(double dx);
};

class Generator {
 public:
  Generator(Report &report, GenContext &ctx);
  ~Generator();
  // The whole main section as one block.
  Node run();
  // One print of a band as leaves and sub-report blocks (page bands).
  std::vector<Node> bandNodes(Band &band, bool fullWidth);
  // Puts every pipeline back where it was before printing.
  void restorePipelines();

 private:
  Node runSection(Section &section, bool main, bool *printedRecords = nullptr);
  void emitBand(Band &band, std::vector<Node> &out, bool fullWidth);
  Leaf layoutItems(Band &band, const std::vector<Item *> &items, double originY, double designHeight);
  void remember(Pipeline *p);
  std::vector<std::pair<Pipeline *, int>> cursor() const;
  void finishLookAhead(const std::function<bool(Variable *)> &inScope);

  Report &report_;
  GenContext &ctx_;
  std::vector<Pipeline *> active_;  // pipelines being traversed, outermost first
  std::vector<std::pair<Pipeline *, int>> saved_;
  std::vector<Variable *> placementVars_;  // page and column variables
};

class Paginator {
 public:
  Paginator(Report &report, Generator &gen, Document &doc);
  void run(const Node &root);

 private:
  void placeNode(const Node &node);
  void placeLeaf(const Leaf &leaf);
  void put(const Leaf &leaf);
  void setMode(const Leaf &leaf);
  void advance(const Leaf *next);
  void newPage(const Leaf *next);
  void startPage(const Leaf *next);
  void endPage();
  void startColumn();
  void finishColumn();
  void leaveColumns();
  // Records filled left to right across the columns, row by row.
  bool acrossFirst() const;
  void placeAcross(const Leaf &leaf);
  void reprintHeaders();
  void placeFixed(Band &band, double y, double x, bool fullWidth);
  double remaining() const { return bodyBottom_ - y_; }
  bool atTop() const { return inColumns_ ? !placedInColumn_ : !placedOnPage_; }
  double freshHeight() const;
  double bandHeight(Band &band, int pageNo) const;
  void restoreCursor(const std::vector<std::pair<Pipeline *, int>> &cursor);
  void resetVars(bool page);

  Report &report_;
  Generator &gen_;
  Document &doc_;
  Page *page_ = nullptr;
  bool inColumns_ = false;
  int col_ = 0;
  double y_ = 0, areaTop_ = 0, colMaxY_ = 0, bodyBottom_ = 0;
  // Across-first columns: top and height of the row being filled.
  double rowTop_ = 0, rowHeight_ = 0;
  bool placedOnPage_ = false, placedInColumn_ = false;
  bool reprinting_ = false;
  std::vector<std::pair<Pipeline *, int>> lastCursor_;
  std::vector<Variable *> pageVars_, columnVars_;
  struct Active {
    const Node *block;
    bool headerPlaced;
  };
  std::vector<Active> stack_;
};

}  // namespace hv::report
