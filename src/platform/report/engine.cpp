#include <algorithm>

#include "platform/report/engine_p.h"
#include "platform/report/format.h"
#include "platform/report/layout.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

namespace hv::report {

namespace {
constexpr double kEps = 0.001;

void collectVariables(Band &band, std::vector<Variable *> &out) {
  for (const auto &item : band.items()) {
    if (auto *v = dynamic_cast<Variable *>(item.get())) out.push_back(v);
  }
}

// The variables of the main section's and the page and column bands.
std::vector<Variable *> reportVariables(Report &report) {
  std::vector<Band *> all = report.body().bands();
  for (Band *b : {&report.pageHeader(), &report.pageFooter(), &report.columnHeader(), &report.columnFooter()})
    all.push_back(b);
  std::vector<Variable *> vars;
  for (Band *b : all) collectVariables(*b, vars);
  return vars;
}

bool isPlacementVar(const Variable *v) { return v->resetScope() == Reset::Page || v->resetScope() == Reset::Column; }

void translate(std::vector<Primitive> &prims, double dx, double dy) {
  for (Primitive &p : prims) p.rect.translate(dx, dy);
}
}  // namespace

bool GenContext::guard(const QString &source, const std::function<void()> &fn) {
  try {
    fn();
    return true;
  } catch (const std::exception &e) {
    report.reportError(source, QString::fromUtf8(e.what()));
  } catch (...) {
    report.reportError(source, QStringLiteral("Unknown error"));
  }
  return false;
}

// ---------------------------------------------------------------- Node

double Node::height() const {
  if (!isBlock) return leaf.height;
  double h = 0;
  for (const Node &k : kids) h += k.height();
  return h;
}

const Leaf *Node::firstLeaf() const {
  if (!isBlock) return &leaf;
  for (const Node &k : kids) {
    if (const Leaf *l = k.firstLeaf()) return l;
  }
  return nullptr;
}

void Node::shift(double dx) {
  if (!isBlock) {
    translate(leaf.prims, dx, 0);
    return;
  }
  for (Node &k : kids) k.shift(dx);
}

// ---------------------------------------------------------------- Generator

Generator::Generator(Report &report, GenContext &ctx) : report_(report), ctx_(ctx) {
  for (Variable *v : reportVariables(report)) {
    if (isPlacementVar(v)) placementVars_.push_back(v);
  }
}

Generator::~Generator() = default;

void Generator::remember(Pipeline *p) {
  if (!p) return;
  for (const auto &s : saved_) {
    if (s.first == p) return;
  }
  saved_.emplace_back(p, p->bookmark());
}

void Generator::restorePipelines() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second >= 0) it->first->gotoBookmark(it->second);
  }
}

std::vector<std::pair<Pipeline *, int>> Generator::cursor() const {
  std::vector<std::pair<Pipeline *, int>> c;
  for (Pipeline *p : active_) c.emplace_back(p, p->bookmark());
  return c;
}

Node Generator::run() { return runSection(report_.body(), true); }

void Generator::finishLookAhead(const std::function<bool(Variable *)> &inScope) {
  auto &pending = ctx_.pendingLookAhead;
  for (auto it = pending.begin(); it != pending.end();) {
    if (inScope(it->first)) {
      ctx_.deferredTexts[it->second] = it->first->currentText(ctx_);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
}

Node Generator::runSection(Section &s, bool main, bool *printedRecords) {
  Node block;
  block.isBlock = true;
  std::vector<Variable *> vars;
  for (Band *b : s.bands()) collectVariables(*b, vars);
  vars.erase(std::remove_if(vars.begin(), vars.end(), isPlacementVar), vars.end());
  for (Variable *v : vars) v->reset();
  auto ownVar = [&vars](Variable *v) { return std::find(vars.begin(), vars.end(), v) != vars.end(); };

  emitBand(s.title(), block.kids, main);

  const int groupCount = s.groupCount();
  std::vector<Node> open;  // blocks of the open groups, outermost first
  auto openGroups = [&](int from) {
    for (int g = from; g < groupCount; ++g) {
      Group &grp = s.group(g);
      for (Variable *v : vars) {
        if (v->resetScope() == Reset::Group && v->resetGroup() == &grp) v->reset();
      }
      Node gb;
      gb.isBlock = true;
      gb.keepTogether = grp.keepTogether();
      gb.newPage = grp.newPage();
      gb.resetPageNumber = grp.resetPageNumber();
      gb.reprintHeader = grp.reprintHeader();
      emitBand(grp.header(), gb.kids, false);
      if (!gb.kids.empty()) gb.header = 0;
      open.push_back(std::move(gb));
    }
  };
  auto closeGroups = [&](int downTo) {
    while (int(open.size()) > downTo) {
      const int g = int(open.size()) - 1;
      Group &grp = s.group(g);
      emitBand(grp.footer(), open.back().kids, false);
      finishLookAhead([&](Variable *v) { return v->resetScope() == Reset::Group && v->resetGroup() == &grp; });
      Node done = std::move(open.back());
      open.pop_back();
      (open.empty() ? block.kids : open.back().kids).push_back(std::move(done));
    }
  };
  auto visit = [&] {
    for (Variable *v : vars) {
      if (v->calcHandler()) ctx_.guard(v->describe(), [&] {
          QVariant value = v->value();
          v->calcHandler()(value);
          v->setValue(value);
        });
    }
    std::vector<std::pair<Variable *, QVariant>> shares;
    if (main) {
      for (Variable *v : placementVars_) {
        if (!v->calcHandler()) continue;
        QVariant share;
        if (ctx_.guard(v->describe(), [&] { v->calcHandler()(share); })) shares.emplace_back(v, share);
      }
    }
    std::vector<Node> &target = open.empty() ? block.kids : open.back().kids;
    const size_t before = target.size();
    for (int i = 0; i < s.detail().bandsPerRecord(); ++i) emitBand(s.detail(), target, false);
    if (target.size() == before && !shares.empty()) {
      Node carrier;
      carrier.leaf.cursor = cursor();
      target.push_back(std::move(carrier));
    }
    if (target.size() > before) {
      Node &first = target[before];
      if (!first.isBlock) first.leaf.shares = std::move(shares);
      else if (!shares.empty()) {
        Node carrier;
        carrier.leaf.cursor = cursor();
        carrier.leaf.shares = std::move(shares);
        target.insert(target.begin() + long(before), std::move(carrier));
      }
    }
  };

  bool any = false;
  Pipeline *p = s.pipeline();
  if (!p) {
    openGroups(0);
    visit();
    closeGroups(0);
    any = true;
  } else {
    remember(p);
    active_.push_back(p);
    auto breakValues = [&] {
      QVariantList values;
      for (int g = 0; g < groupCount; ++g) values << s.group(g).breakValue();
      return values;
    };
    auto firstChange = [&](const QVariantList &a, const QVariantList &b) {
      for (int g = 0; g < groupCount; ++g) {
        if (!sameValue(a[g], b[g])) return g;
      }
      return groupCount;
    };
    if (p->range() == Range::CurrentRecord) {
      if (p->hasCurrentRecord() && p->matchesMaster()) {
        any = true;
        openGroups(0);
        visit();
        closeGroups(0);
      }
    } else if (p->active()) {
      auto skip = [&] {
        while (!p->eof() && !p->matchesMaster()) p->next();
      };
      p->first();
      skip();
      int openFrom = 0;
      while (!p->eof()) {
        any = true;
        const QVariantList values = breakValues();
        openGroups(openFrom);
        visit();
        const int here = p->bookmark();
        p->next();
        skip();
        if (p->eof()) {
          p->gotoBookmark(here);
          closeGroups(0);
          break;
        }
        openFrom = firstChange(values, breakValues());
        if (openFrom < groupCount) {
          const int there = p->bookmark();
          p->gotoBookmark(here);
          closeGroups(openFrom);
          p->gotoBookmark(there);
        }
      }
    }
    active_.pop_back();
  }

  emitBand(s.summary(), block.kids, main);
  finishLookAhead(ownVar);
  if (printedRecords) *printedRecords = any;
  return block;
}

std::vector<Node> Generator::bandNodes(Band &band, bool fullWidth) {
  std::vector<Node> out;
  emitBand(band, out, fullWidth);
  return out;
}

void Generator::emitBand(Band &band, std::vector<Node> &out, bool fullWidth) {
  if (!band.isVisible()) return;
  if (band.beforePrintHandler()) ctx_.guard(QStringLiteral("BeforePrint"), [&] { band.beforePrintHandler()(band); });
  if (!band.isVisible()) return;

  std::vector<Item *> items;
  std::vector<SubReport *> subs;
  for (const auto &item : band.items()) {
    if (!item->isVisible()) continue;
    if (auto *sub = dynamic_cast<SubReport *>(item.get())) subs.push_back(sub);
    else items.push_back(item.get());
  }
  std::sort(subs.begin(), subs.end(),
            [](const SubReport *a, const SubReport *b) { return a->geometry().top() < b->geometry().top(); });

  const bool isDetail = band.kind() == BandKind::Detail;
  auto pushLeaf = [&](Leaf leaf) {
    if (leaf.height <= kEps && leaf.prims.empty()) return;
    leaf.fullWidth = fullWidth;
    leaf.cursor = cursor();
    Node n;
    n.leaf = std::move(leaf);
    out.push_back(std::move(n));
  };

  double segStart = 0;
  for (SubReport *sub : subs) {
    const QRectF g = sub->geometry();
    std::vector<Item *> seg;
    for (Item *i : items) {
      const double top = i->geometry().top();
      if (top >= segStart - kEps && top < g.bottom() - kEps) seg.push_back(i);
    }
    pushLeaf(layoutItems(band, seg, segStart, qMax(0.0, g.top() - segStart)));
    Section &sec = sub->section();
    if (!sec.pipeline() && sub->ownPipeline()) sec.setPipeline(sub->ownPipeline());
    bool printed = false;
    Node block = runSection(sec, false, &printed);
    if ((printed || sub->printsWhenEmpty()) && !block.kids.empty()) {
      block.keepTogether = sub->keepsTogether();
      block.shift(g.left());
      if (fullWidth) {
        std::function<void(Node &)> mark = [&](Node &n) {
          n.leaf.fullWidth = true;
          for (Node &k : n.kids) mark(k);
        };
        mark(block);
      }
      out.push_back(std::move(block));
    }
    segStart = g.bottom();
  }
  std::vector<Item *> rest;
  for (Item *i : items) {
    if (i->geometry().top() >= segStart - kEps) rest.push_back(i);
  }
  Leaf last = layoutItems(band, rest, segStart, qMax(0.0, band.height() - segStart));
  if (isDetail) last.height += band.bottomOffset();
  if (subs.empty() || last.height > kEps || !last.prims.empty()) pushLeaf(std::move(last));
}

Leaf Generator::layoutItems(Band &band, const std::vector<Item *> &itemsIn, double originY, double designHeight) {
  struct Placed {
    Item *item;
    ItemOutput out;
    double shift = 0;
    double growth = 0;
  };
  std::vector<Item *> items = itemsIn;
  std::stable_sort(items.begin(), items.end(),
                   [](const Item *a, const Item *b) { return a->geometry().top() < b->geometry().top(); });
  std::vector<Placed> placed;
  placed.reserve(items.size());
  for (Item *item : items) {
    Placed p{item, {}, 0, 0};
    if (!item->followsBandHeight()) {
      p.out.height = item->geometry().height();
      ctx_.guard(item->describe(), [&] { item->generate(ctx_, p.out); });
      p.growth = qMax(0.0, p.out.height - item->geometry().height());
    }
    placed.push_back(std::move(p));
  }
  // Items below a stretched item move down by its growth (and by what moved
  // that item).
  double extra = 0;
  for (size_t j = 0; j < placed.size(); ++j) {
    const double top = placed[j].item->geometry().top();
    for (size_t i = 0; i < j; ++i) {
      const double bottom = placed[i].item->geometry().bottom();
      if (bottom <= top + kEps && placed[i].item->geometry().height() > kEps)
        placed[j].shift = qMax(placed[j].shift, placed[i].shift + placed[i].growth);
    }
    extra = qMax(extra, placed[j].shift + placed[j].growth);
  }
  Leaf leaf;
  size_t primCount = 0;
  for (const Placed &p : placed) primCount += p.out.prims.size();
  leaf.prims.reserve(primCount);
  leaf.height = designHeight + extra;
  for (const Placed &p : placed) {
    if (p.item->followsBandHeight()) continue;
    leaf.height = qMax(leaf.height, p.item->geometry().top() - originY + p.shift + p.out.height);
  }
  for (Placed &p : placed) {
    const QRectF g = p.item->geometry();
    const double top = g.top() - originY + p.shift;
    if (p.item->followsBandHeight()) {
      p.out.height = qMax(0.0, leaf.height - top);
      ctx_.guard(p.item->describe(), [&] { p.item->generate(ctx_, p.out); });
    }
    translate(p.out.prims, g.left(), top);
    for (Primitive &prim : p.out.prims) leaf.prims.push_back(std::move(prim));
  }
  if (band.kind() == BandKind::Detail && band.printPosition() > 0) leaf.printPosition = band.printPosition();
  return leaf;
}

// ---------------------------------------------------------------- Paginator

Paginator::Paginator(Report &report, Generator &gen, Document &doc) : report_(report), gen_(gen), doc_(doc) {
  for (Variable *v : reportVariables(report)) {
    if (v->resetScope() == Reset::Page) pageVars_.push_back(v);
    if (v->resetScope() == Reset::Column) columnVars_.push_back(v);
  }
}

double Paginator::bandHeight(Band &band, int pageNo) const {
  if (!band.isVisible()) return 0;
  if (pageNo == 1 && !band.printOnFirstPage()) return 0;
  return band.height();
}

double Paginator::freshHeight() const {
  const PageSetup &ps = report_.page();
  const int next = doc_.pageCount() + 1;
  return ps.paperSize().height() - ps.marginBottom() - bandHeight(report_.pageFooter(), next) -
         bandHeight(report_.columnFooter(), next) - ps.marginTop() - bandHeight(report_.pageHeader(), next) -
         bandHeight(report_.columnHeader(), next);
}

void Paginator::restoreCursor(const std::vector<std::pair<Pipeline *, int>> &cursor) {
  for (const auto &c : cursor) {
    if (c.second >= 0) c.first->gotoBookmark(c.second);
  }
}

void Paginator::resetVars(bool page) {
  for (Variable *v : page ? pageVars_ : columnVars_) v->reset();
}

void Paginator::placeFixed(Band &band, double y, double x, bool fullWidth) {
  std::vector<Node> nodes = gen_.bandNodes(band, fullWidth);
  // The band's print is made for this page alone: its primitives move.
  std::function<void(Node &)> drop = [&](Node &n) {
    if (n.isBlock) {
      for (Node &k : n.kids) drop(k);
      return;
    }
    for (Primitive &p : n.leaf.prims) {
      p.rect.translate(x, y);
      page_->items.push_back(std::move(p));
    }
    y += n.leaf.height;
  };
  for (Node &n : nodes) drop(n);
}

void Paginator::startPage(const Leaf *next) {
  // Pages of a report hold about as many items as the page before.
  const size_t expected = doc_.pages.empty() ? 0 : doc_.pages.back().items.size();
  doc_.pages.emplace_back();
  page_ = &doc_.pages.back();
  page_->items.reserve(expected);
  const int pageNo = doc_.pageCount();
  report_.setPageState(pageNo);
  const PageSetup &ps = report_.page();
  if (next) lastCursor_ = next->cursor;
  restoreCursor(lastCursor_);
  resetVars(true);
  bodyBottom_ = ps.paperSize().height() - ps.marginBottom() - bandHeight(report_.pageFooter(), pageNo) -
                bandHeight(report_.columnFooter(), pageNo);
  y_ = ps.marginTop();
  const double headerH = bandHeight(report_.pageHeader(), pageNo);
  if (headerH > 0) {
    placeFixed(report_.pageHeader(), y_, ps.marginLeft(), true);
    y_ += headerH;
  }
  inColumns_ = false;
  col_ = 0;
  areaTop_ = colMaxY_ = y_;
  placedOnPage_ = placedInColumn_ = false;
}

void Paginator::endPage() {
  if (!page_) return;
  if (inColumns_) finishColumn();
  inColumns_ = false;
  const PageSetup &ps = report_.page();
  restoreCursor(lastCursor_);
  if (bandHeight(report_.pageFooter(), doc_.pageCount()) > 0) {
    placeFixed(report_.pageFooter(), ps.paperSize().height() - ps.marginBottom() - report_.pageFooter().height(),
               ps.marginLeft(), true);
  }
  for (Band *b : report_.pageStyleBands(doc_.pageCount())) placeFixed(*b, ps.marginTop(), ps.marginLeft(), true);
}

void Paginator::startColumn() {
  y_ = areaTop_;
  resetVars(false);
  placedInColumn_ = false;
  Band &ch = report_.columnHeader();
  if (ch.isVisible() && ch.height() > 0) {
    placeFixed(ch, y_, report_.page().columnLeft(col_), false);
    y_ += ch.height();
  }
}

void Paginator::finishColumn() {
  Band &cf = report_.columnFooter();
  const bool footer = cf.isVisible() && cf.height() > 0;
  if (acrossFirst()) {
    // The row being filled ends the column area; every column gets its footer.
    colMaxY_ = qMax(colMaxY_, rowTop_ + rowHeight_);
    if (footer)
      for (int c = 0; c < report_.page().columns(); ++c)
        placeFixed(cf, bodyBottom_, report_.page().columnLeft(c), false);
    return;
  }
  colMaxY_ = qMax(colMaxY_, y_);
  if (footer) placeFixed(cf, bodyBottom_, report_.page().columnLeft(col_), false);
}

bool Paginator::acrossFirst() const {
  return report_.page().columns() > 1 && report_.page().columnOrder() == ColumnOrder::AcrossFirst;
}

void Paginator::placeAcross(const Leaf &leaf) {
  y_ = rowTop_;
  if (leaf.height > remaining() + kEps && !atTop()) {
    newPage(&leaf);
    y_ = rowTop_;
  }
  put(leaf);
  rowHeight_ = qMax(rowHeight_, leaf.height);
  if (++col_ >= report_.page().columns()) {
    col_ = 0;
    rowTop_ += rowHeight_;
    rowHeight_ = 0;
  }
  y_ = rowTop_;
}

void Paginator::leaveColumns() {
  if (!inColumns_) return;
  finishColumn();
  inColumns_ = false;
  y_ = colMaxY_;
}

void Paginator::setMode(const Leaf &leaf) {
  if (leaf.fullWidth) {
    leaveColumns();
  } else if (!inColumns_) {
    inColumns_ = true;
    col_ = 0;
    areaTop_ = y_;
    if (acrossFirst()) {
      // Column headers side by side, then rows of records below them.
      resetVars(false);
      Band &ch = report_.columnHeader();
      if (ch.isVisible() && ch.height() > 0) {
        for (int c = 0; c < report_.page().columns(); ++c) placeFixed(ch, y_, report_.page().columnLeft(c), false);
        y_ += ch.height();
      }
      rowTop_ = y_;
      rowHeight_ = 0;
    } else {
      startColumn();
    }
    placedInColumn_ = false;
  }
}

void Paginator::newPage(const Leaf *next) {
  endPage();
  startPage(next);
  if (next) setMode(*next);
  reprintHeaders();
}

void Paginator::advance(const Leaf *next) {
  if (inColumns_ && !acrossFirst() && col_ + 1 < report_.page().columns() && !(next && next->fullWidth)) {
    finishColumn();
    ++col_;
    startColumn();
    reprintHeaders();
    return;
  }
  newPage(next);
}

void Paginator::reprintHeaders() {
  if (reprinting_) return;
  reprinting_ = true;
  for (const Active &a : stack_) {
    if (a.block->reprintHeader && a.headerPlaced && a.block->header >= 0)
      placeLeaf(a.block->kids[size_t(a.block->header)].leaf);
  }
  reprinting_ = false;
}

void Paginator::put(const Leaf &leaf) {
  const PageSetup &ps = report_.page();
  const double x = leaf.fullWidth || !inColumns_ ? ps.marginLeft() : ps.columnLeft(col_);
  for (Primitive p : leaf.prims) {
    p.rect.translate(x, y_);
    page_->items.push_back(std::move(p));
  }
  y_ += leaf.height;
  if (leaf.height > kEps || !leaf.prims.empty()) placedOnPage_ = placedInColumn_ = true;
  if (!leaf.cursor.empty()) lastCursor_ = leaf.cursor;
  for (const auto &share : leaf.shares) share.first->add(share.second);
}

void Paginator::placeLeaf(const Leaf &leafIn) {
  setMode(leafIn);
  if (inColumns_ && acrossFirst()) {
    placeAcross(leafIn);
    return;
  }
  if (leafIn.printPosition > 0 && doc_.pageCount() == 1 && col_ == 0 && !placedInColumn_ && y_ < leafIn.printPosition)
    y_ = leafIn.printPosition;
  if (leafIn.height <= remaining() + kEps) {
    put(leafIn);
    return;
  }
  if (!atTop() && leafIn.height <= freshHeight() + kEps) {
    advance(&leafIn);
    if (leafIn.height <= remaining() + kEps) {
      put(leafIn);
      return;
    }
  }
  // Taller than a page: cut between lines of text where possible.
  Leaf rest = leafIn;
  int guard = 0;
  while (rest.height > remaining() + kEps && ++guard < 10000) {
    const double avail = remaining();
    double cut = 0;
    std::vector<double> edges;
    for (const Primitive &p : rest.prims) edges.push_back(p.rect.top()), edges.push_back(p.rect.bottom());
    for (double c : edges) {
      if (c <= kEps || c > avail + kEps || c <= cut) continue;
      bool clean = true;
      for (const Primitive &p : rest.prims) {
        if (p.rect.top() < c - kEps && p.rect.bottom() > c + kEps) {
          clean = false;
          break;
        }
      }
      if (clean) cut = c;
    }
    if (cut <= kEps) {
      if (atTop()) break;  // nothing fits even on an empty page: print it whole
      advance(&rest);
      continue;
    }
    Leaf part = rest;
    part.prims.clear();
    part.height = cut;
    Leaf remainder = rest;
    remainder.prims.clear();
    remainder.shares.clear();
    remainder.height = rest.height - cut;
    for (const Primitive &p : rest.prims) {
      if (p.rect.top() < cut - kEps) {
        part.prims.push_back(p);
      } else {
        Primitive q = p;
        q.rect.translate(0, -cut);
        remainder.prims.push_back(q);
      }
    }
    put(part);
    rest = std::move(remainder);
    advance(&rest);
  }
  put(rest);
}

namespace {
// What must follow a group header on its page: the next block whole when
// it is kept together and fits a page, else that block's own header with
// what must follow it, else the first line.
double leadingHeight(const Node &n, double fresh) {
  if (!n.isBlock) return n.leaf.height;
  if (n.keepTogether && n.height() <= fresh + kEps) return n.height();
  if (n.kids.empty()) return 0;
  if (n.header == 0 && n.kids.size() > 1) return n.kids[0].height() + leadingHeight(n.kids[1], fresh);
  return leadingHeight(n.kids[0], fresh);
}
}  // namespace

void Paginator::placeNode(const Node &node) {
  if (!node.isBlock) {
    placeLeaf(node.leaf);
    return;
  }
  const Leaf *first = node.firstLeaf();
  if (!first) return;
  setMode(*first);
  if (node.newPage && placedOnPage_) newPage(first);
  if (node.resetPageNumber) {
    const int start = doc_.pageCount() - 1;
    if (doc_.pageSetStarts.empty() || doc_.pageSetStarts.back() != start) doc_.pageSetStarts.push_back(start);
  }
  const double h = node.height();
  if (node.keepTogether && h > remaining() + kEps && !atTop() && h <= freshHeight() + kEps) advance(first);
  stack_.push_back({&node, false});
  for (size_t i = 0; i < node.kids.size(); ++i) {
    if (int(i) == node.header && i + 1 < node.kids.size()) {
      // A group header does not stay alone at the bottom of a page.
      const Leaf *next = node.kids[i + 1].firstLeaf();
      const double header = node.kids[i].height();
      double need = header + leadingHeight(node.kids[i + 1], freshHeight());
      if (need > freshHeight() + kEps) need = header + (next ? next->height : 0);
      setMode(*node.kids[i].firstLeaf());
      if (need > remaining() + kEps && !atTop() && need <= freshHeight() + kEps) advance(node.kids[i].firstLeaf());
    }
    placeNode(node.kids[i]);
    if (int(i) == node.header) stack_.back().headerPlaced = true;
  }
  stack_.pop_back();
}

void Paginator::run(const Node &root) {
  startPage(root.firstLeaf());
  placeNode(root);
  endPage();
}

}  // namespace hv::report
