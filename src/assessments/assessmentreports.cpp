#include "assessments/assessmentreports.h"

#include <QFontMetricsF>

#include "assessments/reporthandlers.h"
#include "booking_data/dmKarrow.h"
#include "foundation/jail/errorlog.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dataset.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

using namespace hv::report;

namespace hv::assessments {

namespace {

constexpr double kWidth = 203.2;   // letter width less the margins
constexpr double kLine = 5.0;      // one line of questions
constexpr double kCharMm = 1.75;   // an average character at 8 pt
constexpr double kFontPt = 8;

double textWidth(const QString &s) { return 2 + s.size() * kCharMm; }


// Lays out one section's lines on a band, left to right, wrapping a line
// that does not fit; memos take a line of their own below their caption.
class SectionWriter {
 public:
  SectionWriter(Band &band, const TQuestionnaire &q, bool blank) : b_(band), q_(q), blank_(blank) {}

  void line(const TQuestionLine &items) {
    for (const TQuestionItem &i : items) item(i);
    newLine();
  }
  double height() const { return y_ + (x_ > 0 ? kLine : 0) + 1; }
  // The ESE answers as stored and an empty twin of each: a "Yes" to the
  // diploma question prints them empty, as the interview shows them.
  QList<QPair<CheckBox *, CheckBox *>> eseBoxes;

 private:
  void newLine() {
    if (x_ > 0) y_ += kLine;
    x_ = 0;
  }
  void reserve(double w) {
    if (x_ > 0 && x_ + w > kWidth) newLine();
  }
  bool filled(const TQuestionItem &i) const { return !blank_ || i.header; }

  void caption(const QString &text) {
    if (text.isEmpty()) return;
    const double w = textWidth(text);
    reserve(w);
    b_.label(text).at(x_, y_, w, kLine - 0.5).size(kFontPt).bold();
    x_ += w;
  }
  void box(const QString &text, const QString &column) {
    const double w = 5 + textWidth(text);
    reserve(w);
    CheckBox &c = blank_ ? b_.checkBox({}).checked(false) : b_.checkBox(column);
    c.caption(text).at(x_, y_, w, kLine - 0.5).size(kFontPt).named(QStringLiteral("ppDBCheckBox") + column);
    if (!blank_ && (column == QLatin1String(kEseYes) || column == QLatin1String(kEseNo))) {
      CheckBox &empty = b_.checkBox({}).checked(false);
      empty.caption(text).at(x_, y_, w, kLine - 0.5).size(kFontPt).named(QStringLiteral("ppEmptyCheckBox") + column);
      empty.setVisible(false);
      eseBoxes.append(qMakePair(&c, &empty));
    }
    x_ += w + 1;
  }
  void value(const TQuestionItem &i, const QString &format = {}) {
    const double w = qMax(18.0, qMin(kWidth, i.width * kCharMm + 2));
    reserve(textWidth(i.caption) + w);
    caption(i.caption);
    if (filled(i)) {
      DbText &t = b_.dbText(i.column).at(x_, y_, w, kLine - 0.5).size(kFontPt).named(QStringLiteral("ppDBText") + i.column);
      if (!format.isEmpty()) t.format(format);
    }
    b_.hLine(x_, y_ + kLine - 0.8, w, 0.1);
    x_ += w + 2;
  }
  void memo(const TQuestionItem &i) {
    newLine();
    caption(i.caption);
    newLine();
    if (filled(i))
      b_.dbMemo(i.column).at(4, y_, kWidth - 4, kLine - 0.5).size(kFontPt).named(QStringLiteral("ppDBMemo") + i.column);
    else
      b_.shape(ShapeKind::Rectangle).at(4, y_, kWidth - 4, 3 * kLine);
    y_ += blank_ ? 3 * kLine + 1 : kLine;
  }

  void item(const TQuestionItem &i) {
    switch (i.kind) {
      case TQuestionKind::Heading:
        newLine();
        b_.label(i.caption).at(0, y_, kWidth, kLine + 1).size(10).bold().align(Qt::AlignHCenter);
        b_.hLine(0, y_ + kLine + 1, kWidth, 0.3);
        y_ += kLine + 2;
        break;
      case TQuestionKind::Note:
        if (textWidth(i.caption) > kWidth - x_) {
          newLine();
          b_.memo(i.caption).at(0, y_, kWidth, kLine - 0.5).size(kFontPt);
          y_ += kLine;
        } else {
          caption(i.caption);
        }
        break;
      case TQuestionKind::Group: {
        const TAnswerGroup &g = GroupOfItem(q_, i);
        const QString question = i.caption.isEmpty() ? g.question : i.caption;
        double w = textWidth(question);
        for (const TAnswerOption &o : g.options) w += 6 + textWidth(o.caption);
        reserve(w);
        if (textWidth(question) > kWidth - x_) {
          newLine();
          b_.memo(question).at(0, y_, kWidth, kLine - 0.5).size(kFontPt).bold();
          y_ += kLine;
        } else {
          caption(question);
        }
        for (const TAnswerOption &o : g.options) box(o.caption, o.column);
        x_ += 3;
        break;
      }
      case TQuestionKind::Box: box(i.caption, i.column); break;
      case TQuestionKind::Text:
      case TQuestionKind::Employee: value(i); break;
      case TQuestionKind::Date: value(i, QStringLiteral("ddddd")); break;
      case TQuestionKind::Time: value(i, QStringLiteral("t")); break;
      case TQuestionKind::Memo:
      case TQuestionKind::MemoButton: {
        TQuestionItem m = i;
        if (i.kind == TQuestionKind::MemoButton) m.caption = i.extra + u':';
        memo(m);
        break;
      }
    }
  }

  Band &b_;
  const TQuestionnaire &q_;
  bool blank_;
  double x_ = 0, y_ = 1;
};

void build(Report &r, const TQuestionnaire &q, DataSetPipeline &pipeline, TSignatureDataSet *signature, bool blank,
           const QString &className) {
  r.setDocumentTitle(q.heading);
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 12.7);
  r.setTwoPass(true);
  r.setPipeline(&pipeline);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), int(kFontPt)));

  Band &t = r.title();
  t.setHeight(20);
  t.label(q.heading).named(QStringLiteral("pplblHeading")).at(0, 1, kWidth, 7).size(13).bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("ppDBText162")).at(0, 8, kWidth, 6).size(11).bold().align(Qt::AlignHCenter)
      .onGetText(GuardedText(className, "ppDBText162GetText", [](const TextEvent &, QString &s) {
        s = GetAgencyInfo(QStringLiteral("NAME")).trimmed();
      }));
  t.label(QString()).named(QStringLiteral("ppVariable1")).at(0, 14, kWidth, 5).size(10).align(Qt::AlignHCenter)
      .onGetText(GuardedText(className, "ppVariable1GetText", [&pipeline](const TextEvent &, QString &s) {
        s = FormatPersonName(pipeline.displayText(QStringLiteral("FNAME")), pipeline.displayText(QStringLiteral("MNAME")),
                             pipeline.displayText(QStringLiteral("LNAME")), QString());
      }));

  // One group per section, in the questionnaire's order.
  QList<TQuestionLine> section;
  Group *last = nullptr;
  auto flush = [&] {
    if (section.isEmpty()) return;
    Group &g = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
    SectionWriter w(g.header(), q, blank);
    for (const TQuestionLine &l : section) w.line(l);
    g.header().setHeight(w.height());
    if (!w.eseBoxes.isEmpty())
      g.header().onBeforePrint([boxes = w.eseBoxes, &pipeline](Band &) {
        const bool diploma = pipeline.value(QLatin1String(kDiplomaYes)).toBool();
        for (const auto &[stored, empty] : boxes) {
          stored->setVisible(!diploma);
          empty->setVisible(diploma);
        }
      });
    last = &g;
    section.clear();
  };
  for (const TQuestionLine &l : q.lines) {
    if (!l.isEmpty() && l.first().kind == TQuestionKind::Heading) flush();
    section << l;
  }
  flush();
  r.detail().setHeight(0);
  if (last && signature && !blank) {
    Band &f = last->footer();
    f.setHeight(22);
    f.label(QStringLiteral("Inmate Signature:")).at(0, 12, 30, 5).bold();
    f.dbImage(QStringLiteral("SIGNATUREIMAGE"), signature).named(QStringLiteral("ppInmateSignature")).at(32, 1, 70, 15);
    f.hLine(32, 17, 70);
  }

  // The blank PREA sheet has no footer.
  if (blank && q.name == QLatin1String("PREA")) return;
  Band &footer = r.pageFooter();
  footer.setHeight(8);
  footer.hLine(0, 0.5, kWidth);
  footer.systemVar(SystemVar::PageSetDesc).at(0, 2, 40, 5);
  footer.label(QStringLiteral("Printed On:")).at(60, 2, 20, 5);
  footer.systemVar(SystemVar::PrintDateTime).format(QStringLiteral("ddddd t")).at(81, 2, 45, 5);
  footer.label(QStringLiteral("User Name:")).at(130, 2, 20, 5);
  footer.label(QString()).named(QStringLiteral("ppVariable10")).at(151, 2, 52, 5)
      .onGetText(GuardedText(className, "ppVariable10GetText", [](const TextEvent &, QString &s) {
        s = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
      }));
}

}  // namespace

TAssessmentReports::TAssessmentReports(const TQuestionnaire &q, hv::db::DataSet *row, const QString &suffix,
                                       const QString &className)
    : ppAsses(QStringLiteral("ppAsses"), row), dsInmateSig(QStringLiteral("dsInmateSig"), 1),
      rptInmateEval(QStringLiteral("rptInmateEval") + suffix), rptAssessBlank(QStringLiteral("rptAssessBlank") + suffix) {
  ppAsses.setRange(Range::CurrentRecord);
  build(rptInmateEval, q, ppAsses, &dsInmateSig, false, className);
  build(rptAssessBlank, q, ppAsses, nullptr, true, className);
}

TAssessmentReports::~TAssessmentReports() = default;

QString TAssessmentReports::InmateNameText(const hv::db::DataSet &row) {
  return FormatPersonName(row.fieldByName(QStringLiteral("FNAME")).asString(),
                          row.fieldByName(QStringLiteral("MNAME")).asString(),
                          row.fieldByName(QStringLiteral("LNAME")).asString(), QString());
}

}  // namespace hv::assessments
