#pragma once
// The printable items of a band: texts (labels, data texts, memos, system
// variables, calculated variables), check boxes, images, lines and shapes,
// barcodes and sub-reports. Geometry is in millimetres from the band's top
// left corner. Every setter returns the item, so a layout reads
//   band.dbText("BOOKNO").at(30, 2, 40, 5).bold();
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace hv::report {

class Band;
class Group;
class Pipeline;
class Report;
class Section;
struct GenContext;
struct ItemOutput;

class Item {
 public:
  explicit Item(Band *band);
  virtual ~Item();
  Item(const Item &) = delete;
  Item &operator=(const Item &) = delete;

  Band &band() const { return *band_; }
  Report &report() const;
  const QString &name() const { return name_; }
  void setName(const QString &n) { name_ = n; }
  // The item's name for error messages (its kind when it has none).
  QString describe() const;

  const QRectF &geometry() const { return geometry_; }
  void setGeometry(const QRectF &mm) { geometry_ = mm; }
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // The pipeline data items read: their own, else their report's.
  Pipeline *pipeline() const;
  Pipeline *ownPipeline() const { return pipeline_; }
  void setPipeline(Pipeline *p) { pipeline_ = p; }

  // Engine interface.
  virtual const char *kind() const = 0;
  virtual void generate(GenContext &ctx, ItemOutput &out) = 0;
  // Items whose height follows the band's final height (frames, vertical
  // lines) are generated after the band has stretched.
  virtual bool followsBandHeight() const { return false; }

 private:
  Band *band_;
  QString name_;
  QRectF geometry_{0, 0, 40, 5};
  bool visible_ = true;
  Pipeline *pipeline_ = nullptr;
};

// Chainable setters shared by every item.
template <class T, class Base>
class Fluent : public Base {
 public:
  using Base::Base;
  T &at(double left, double top, double width, double height) {
    this->setGeometry(QRectF(left, top, width, height));
    return self();
  }
  T &named(const QString &n) {
    this->setName(n);
    return self();
  }
  T &visible(bool v) {
    this->setVisible(v);
    return self();
  }
  T &from(Pipeline *p) {
    this->setPipeline(p);
    return self();
  }

 protected:
  T &self() { return static_cast<T &>(*this); }
};

// What a text handler gets: the report, the item and the raw value the
// item prints (NULL for labels).
struct TextEvent {
  Report &report;
  const Item &item;
  QVariant value;
};
using TextHandler = std::function<void(const TextEvent &event, QString &text)>;

class TextItem : public Item {
 public:
  using Item::Item;

  // The font: the report's default font with this item's changes.
  QFont font() const;
  void setFont(const QFont &f);
  void setFontSize(double pt) { size_ = pt; }
  void setBold(bool b) { bold_ = b; }
  void setItalic(bool i) { italic_ = i; }
  void setUnderline(bool u) { underline_ = u; }
  QColor color() const { return color_; }
  void setColor(const QColor &c) { color_ = c; }
  QColor background() const { return background_; }
  void setBackground(const QColor &c) { background_ = c; }
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment a) { alignment_ = a; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w) { wordWrap_ = w; }
  // A stretching text wraps and grows to show all its lines; items below
  // it move down and the band grows.
  bool stretch() const { return stretch_; }
  void setStretch(bool s) {
    stretch_ = s;
    if (s) wordWrap_ = true;
  }
  const QString &displayFormat() const { return format_; }
  void setDisplayFormat(const QString &f) { format_ = f; }
  // The handler that may change the printed text. An error it raises is
  // passed to the report's error handler and the item prints the text it
  // had before the handler ran.
  const TextHandler &textHandler() const { return onGetText_; }
  void setTextHandler(TextHandler h) { onGetText_ = std::move(h); }

  // Width in millimetres of a text in the item's font (to place an item
  // right after a caption whose text is set at run time).
  double textWidth(const QString &text) const;

  void generate(GenContext &ctx, ItemOutput &out) override;

 protected:
  virtual QVariant rawValue(GenContext &) { return {}; }
  virtual QString text(GenContext &ctx, const QVariant &value) = 0;
  // Non-empty for page numbers: "%1" the page, "%2" the page count.
  virtual QString pageFormat() const { return {}; }
  // The printed text, handler applied.
  QString finalText(GenContext &ctx, QVariant *value = nullptr);
  void layout(GenContext &ctx, const QString &text, ItemOutput &out, const QString &pageFormat = {}, int deferred = 0);

 private:
  QString family_;
  double size_ = 0;
  int bold_ = -1, italic_ = -1, underline_ = -1;
  QColor color_ = Qt::black;
  QColor background_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
  bool wordWrap_ = false;
  bool stretch_ = false;
  QString format_;
  TextHandler onGetText_;
  // What layout() measured for the font it last printed in: the line
  // height and the wrapped lines of the paragraphs it met (records repeat
  // the same values), for that width.
  // What the item's font gives, measured once per font: the line height,
  // the metrics, and the texts already wrapped or fitted to its width.
  struct Measured {
    QFont font, unit;
    std::optional<QFontMetricsF> metrics;
    double lineHeight = 0;
    double wrapWidth = -1;
    QHash<QString, QStringList> wrapped;
    double fitWidth = -1;
    QHash<QString, QString> fitted;
  };
  Measured measured_;
  const Measured &measure(const QFont &f);
  QStringList wrapped(const QString &para, double widthUnits);
  QString fitted(const QString &line, double widthUnits);
};

template <class T>
class TextFluent : public Fluent<T, TextItem> {
 public:
  using Fluent<T, TextItem>::Fluent;
  using TextItem::background;
  using TextItem::color;
  using TextItem::font;
  T &font(const QFont &f) {
    this->setFont(f);
    return this->self();
  }
  T &size(double pt) {
    this->setFontSize(pt);
    return this->self();
  }
  T &bold(bool b = true) {
    this->setBold(b);
    return this->self();
  }
  T &italic(bool i = true) {
    this->setItalic(i);
    return this->self();
  }
  T &underline(bool u = true) {
    this->setUnderline(u);
    return this->self();
  }
  T &color(const QColor &c) {
    this->setColor(c);
    return this->self();
  }
  T &background(const QColor &c) {
    this->setBackground(c);
    return this->self();
  }
  T &align(Qt::Alignment a) {
    this->setAlignment(a);
    return this->self();
  }
  T &wrap(bool w = true) {
    this->setWordWrap(w);
    return this->self();
  }
  T &stretching(bool s = true) {
    this->setStretch(s);
    return this->self();
  }
  T &format(const QString &f) {
    this->setDisplayFormat(f);
    return this->self();
  }
  T &onGetText(TextHandler h) {
    this->setTextHandler(std::move(h));
    return this->self();
  }
};

// Fixed text (also a memo of fixed text when it wraps).
class Label : public TextFluent<Label> {
 public:
  Label(Band *band, QString caption);
  const QString &caption() const { return caption_; }
  void setCaption(const QString &c) { caption_ = c; }
  Label &text(const QString &c) {
    caption_ = c;
    return *this;
  }
  const char *kind() const override { return "Label"; }

 protected:
  QString text(GenContext &, const QVariant &) override { return caption_; }

 private:
  QString caption_;
};

// A field of a pipeline (also a memo field when it wraps). Without a
// display format it prints the pipeline's own display text.
class DbText : public TextFluent<DbText> {
 public:
  DbText(Band *band, QString field);
  const QString &field() const { return field_; }
  void setField(const QString &f) { field_ = f; }
  const char *kind() const override { return "DbText"; }

 protected:
  QVariant rawValue(GenContext &ctx) override;
  QString text(GenContext &ctx, const QVariant &value) override;

 private:
  QString field_;
};

// Rich text that wraps and stretches: a field (`dbRichText`) or a fixed
// text (`richText`) holding RTF, HTML or plain text (see richtext.h), laid
// out with its bold, italic and underlined runs and its paragraphs'
// alignment in the item's font. A text handler gets the raw value and may
// put another text in its place.
class RichText : public TextFluent<RichText> {
 public:
  RichText(Band *band, QString field, QString fixedText);
  const QString &field() const { return field_; }
  void setField(const QString &f) { field_ = f; }
  const QString &fixedText() const { return text_; }
  void setFixedText(const QString &t) { text_ = t; }
  // Distance of tab stops (rich-edit controls use half an inch).
  RichText &tabStops(double mm) {
    tabMm_ = mm;
    return *this;
  }
  const char *kind() const override { return "RichText"; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 protected:
  QVariant rawValue(GenContext &ctx) override;
  QString text(GenContext &ctx, const QVariant &value) override;

 private:
  QString field_;
  QString text_;
  double tabMm_ = 12.7;
};

// Print date and time, page numbers. Dates and times use the program's
// short formats unless a display format is given; the page texts may be
// given a format with "%1" (page) and "%2" (page count).
class SystemVar : public TextFluent<SystemVar> {
 public:
  enum Kind { PrintDate, PrintTime, PrintDateTime, PageNumber, PageCount, PageSetDesc, PageNumberDesc };
  SystemVar(Band *band, Kind kind);
  Kind variable() const { return var_; }
  const char *kind() const override { return "SystemVar"; }

 protected:
  QVariant rawValue(GenContext &ctx) override;
  QString text(GenContext &ctx, const QVariant &value) override;
  QString pageFormat() const override;

 private:
  Kind var_;
};

// When a variable starts again from its initial value.
enum class Reset {
  Never,   // once for each run of its report (or sub-report)
  Group,   // at each new group of resetGroup()
  Page,    // at each page
  Column,  // at each column
};

// A calculated value. onCalc is called once for each record the report
// traverses and updates the value; the item prints the value it holds
// when its band prints. Page and column variables must add up (counts and
// sums): the engine adds each record's share when the record's band is
// placed on a page. A look-ahead variable prints the value it has at the
// end of its reset scope (a group header showing the group's total).
class Variable : public TextFluent<Variable> {
 public:
  using CalcHandler = std::function<void(QVariant &value)>;
  explicit Variable(Band *band);

  Variable &onCalc(CalcHandler h) {
    onCalc_ = std::move(h);
    return *this;
  }
  Variable &resetOn(Reset r) {
    reset_ = r;
    return *this;
  }
  Variable &resetOnGroup(Group &g) {
    reset_ = Reset::Group;
    group_ = &g;
    return *this;
  }
  Variable &lookAhead(bool l = true) {
    lookAhead_ = l;
    return *this;
  }
  Variable &initial(const QVariant &v) {
    initial_ = v;
    value_ = v;
    return *this;
  }

  Reset resetScope() const { return reset_; }
  Group *resetGroup() const { return group_; }
  bool isLookAhead() const { return lookAhead_; }
  const CalcHandler &calcHandler() const { return onCalc_; }
  QVariant value() const { return value_; }
  void setValue(const QVariant &v) { value_ = v; }
  void reset() { value_ = initial_; }
  // Adds a share of a page or column total.
  void add(const QVariant &share);
  // The printed text of the current value (handler applied).
  QString currentText(GenContext &ctx);

  const char *kind() const override { return "Variable"; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 protected:
  QVariant rawValue(GenContext &) override { return value_; }
  QString text(GenContext &ctx, const QVariant &value) override;

 private:
  CalcHandler onCalc_;
  Reset reset_ = Reset::Never;
  Group *group_ = nullptr;
  bool lookAhead_ = false;
  QVariant initial_;
  QVariant value_;
};

// Adds two values: whole numbers stay whole, NULL counts as nothing.
QVariant addValues(const QVariant &a, const QVariant &b);

// A check box, bound to a field (ticked when the value is true) or fixed;
// its caption prints at its right.
class CheckBox : public TextFluent<CheckBox> {
 public:
  CheckBox(Band *band, QString field);
  CheckBox &caption(const QString &c) {
    caption_ = c;
    return *this;
  }
  // An unbound box: always ticked or always empty.
  CheckBox &checked(bool c) {
    field_.clear();
    fixed_ = c;
    return *this;
  }
  CheckBox &boxSize(double mm) {
    box_ = mm;
    return *this;
  }
  const QString &field() const { return field_; }
  const char *kind() const override { return "CheckBox"; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 protected:
  QVariant rawValue(GenContext &ctx) override;
  QString text(GenContext &, const QVariant &) override { return caption_; }

 private:
  QString field_;
  QString caption_;
  bool fixed_ = false;
  double box_ = 3.5;
};

enum class ImageFit {
  Stretch,     // fills the item, proportions ignored
  KeepAspect,  // as large as fits, proportions kept, centred
  Natural,     // the picture's own size, centred and cut to the item
};

// A picture: fixed, or from a blob field of a pipeline, read by the
// picture-blob reader (icons, bitmaps, metafiles, JPEG images). A value of another
// kind prints nothing; one its kind's reader cannot read is the item's error.
class Image : public Fluent<Image, Item> {
 public:
  explicit Image(Band *band);
  Image &picture(const QImage &img) {
    image_ = img;
    field_.clear();
    return *this;
  }
  Image &field(const QString &f) {
    field_ = f;
    return *this;
  }
  Image &fit(ImageFit f) {
    fit_ = f;
    return *this;
  }
  // A thin frame around the item.
  Image &frame(bool f = true) {
    frame_ = f;
    return *this;
  }
  const char *kind() const override { return "Image"; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 private:
  QImage image_;
  QString field_;
  ImageFit fit_ = ImageFit::KeepAspect;
  bool frame_ = false;
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse, HLine, VLine, Line };

// Lines and shapes. A horizontal line runs along the top of its item, a
// vertical one along its left edge, Line from the top left to the bottom
// right corner.
class Shape : public Fluent<Shape, Item> {
 public:
  Shape(Band *band, ShapeKind kind);
  Shape &pen(const QColor &c, double widthMm = 0.2, Qt::PenStyle style = Qt::SolidLine) {
    penColor_ = c;
    penWidth_ = widthMm;
    penStyle_ = style;
    return *this;
  }
  Shape &fill(const QColor &c) {
    brush_ = c;
    return *this;
  }
  // Hatching and other patterns of the fill (solid by default).
  Shape &fillStyle(Qt::BrushStyle style) {
    brushStyle_ = style;
    return *this;
  }
  Shape &radius(double mm) {
    radius_ = mm;
    return *this;
  }
  // The shape reaches down to the bottom of the stretched band.
  Shape &stretchWithBand(bool s = true) {
    stretchWithBand_ = s;
    return *this;
  }
  ShapeKind shape() const { return kind_; }
  void setFillColor(const QColor &c) { brush_ = c; }
  void setPenColor(const QColor &c) { penColor_ = c; }
  const char *kind() const override { return "Shape"; }
  bool followsBandHeight() const override { return stretchWithBand_; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 private:
  ShapeKind kind_;
  QColor penColor_ = Qt::black;
  double penWidth_ = 0.2;
  Qt::PenStyle penStyle_ = Qt::SolidLine;
  QColor brush_;
  Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
  double radius_ = 2;
  bool stretchWithBand_ = false;
};

// A Code 128 barcode of a field or a fixed text, optionally with the text
// printed below the bars.
class Barcode : public Fluent<Barcode, Item> {
 public:
  Barcode(Band *band, QString field);
  Barcode &text(const QString &t) {
    text_ = t;
    field_.clear();
    return *this;
  }
  Barcode &showText(bool s = true, double pointSize = 8) {
    showText_ = s;
    textSize_ = pointSize;
    return *this;
  }
  const char *kind() const override { return "Barcode"; }
  void generate(GenContext &ctx, ItemOutput &out) override;

 private:
  QString field_;
  QString text_;
  bool showText_ = false;
  double textSize_ = 8;
};

// A report inside a band: its own pipeline (usually a detail of the
// band's pipeline), title, groups, detail and summary. Its output follows
// the part of the band above it, indented by its left edge, and may run
// over several pages; the part of the band below it follows its output.
class SubReport : public Fluent<SubReport, Item> {
 public:
  explicit SubReport(Band *band);
  ~SubReport() override;
  Section &section() { return *section_; }
  // Whether title and summary print when the pipeline has no records.
  SubReport &printWhenEmpty(bool p = true) {
    printWhenEmpty_ = p;
    return *this;
  }
  SubReport &keepTogether(bool k = true) {
    keepTogether_ = k;
    return *this;
  }
  bool printsWhenEmpty() const { return printWhenEmpty_; }
  bool keepsTogether() const { return keepTogether_; }
  const char *kind() const override { return "SubReport"; }
  void generate(GenContext &, ItemOutput &) override {}

 private:
  std::unique_ptr<Section> section_;
  bool printWhenEmpty_ = false;
  bool keepTogether_ = false;
};

}  // namespace hv::report
