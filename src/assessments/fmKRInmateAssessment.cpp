/*
 * Builds and runs the housing/needs interview form and its PREA variant over the current row of
 * dtmKarrow->qryAsses. The constructor first lays out a menu and a scrolling page with one widget
 * per questionnaire line, each editor and answer box bound to that shared row. FormCreate then
 * either enables the page or holds the row view-only. On first show, FormShow puts the row into
 * edit under its record lock and applies the diploma/ESE display rule. Answer boxes report mouse
 * and key releases back to the form, which applies the group or diploma rules, and done() sends
 * every way of closing through MayCloseInterview.
 */
#include "assessments/fmKRInmateAssessment.h"

#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "assessments/assessmentreports.h"
#include "assessments/common/assessmentcommon.h"
#include "assessments/memodialog.h"
#include "booking_data/dmKarrow.h"
#include "foundation/jail/errorlog.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/dataset.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"
#include "reports/fmSignatureReporting.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::assessments;

namespace hv::assessments {

// The base handler runs first, so the callback sees the box after the click has toggled it and can
// read its new state through isChecked.
void TAnswerBox::mouseReleaseEvent(QMouseEvent *e) {
  DBCheckBox::mouseReleaseEvent(e);
  if (onMouseUp) onMouseUp(this);
}

// Key and repeat flag are read before the base handler runs; auto-repeated releases are dropped,
// so holding a key down reaches the form once, on the final real release.
void TAnswerBox::keyReleaseEvent(QKeyEvent *e) {
  const int key = e->key();
  const bool repeat = e->isAutoRepeat();
  DBCheckBox::keyReleaseEvent(e);
  if (onKeyUp && !repeat) onKeyUp(this, key);
}

}  // namespace hv::assessments

namespace {

// The questionnaire column stored as the "column" property in buildLine; empty for a widget that
// never got one.
QString columnOf(const QWidget *w) { return w->property("column").toString(); }

// Used so edit() is called only on a row that is not already being edited or inserted.
bool editingOrInserting(const DataSet &ds) {
  return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

}  // namespace

// The housing questionnaire, with errors reported under the class name "TfrmKRInmateAssessment".
TfrmKRInmateAssessment::TfrmKRInmateAssessment(QWidget *parent)
    : TfrmKRInmateAssessment(HousingQuestionnaire(), QStringLiteral("TfrmKRInmateAssessment"), parent) {}

// reports_ must exist before FormCreate, which registers its inmate-signature dataset. An
// exception from FormCreate is logged and shown, but construction still completes, so the form
// opens anyway. A questionnaire named "PREA" adds "_PREA" to the object name and passes "PREA" to
// the reports.
TfrmKRInmateAssessment::TfrmKRInmateAssessment(const TQuestionnaire &q, const QString &className, QWidget *parent)
    : TOrnThemeForm(parent), q_(q), className_(className) {
  setObjectName(QStringLiteral("frmKRInmateAssessment") + (q.name == QLatin1String("PREA") ? QStringLiteral("_PREA") : QString()));
  reports_ = std::make_unique<TAssessmentReports>(q, &row(), q.name == QLatin1String("PREA") ? QStringLiteral("PREA") : QString(),
                                                  className);
  build();
  try {
    FormCreate();
  } catch (const std::exception &e) {
    warn(e, "FormCreate");
  }
}

TfrmKRInmateAssessment::~TfrmKRInmateAssessment() = default;

// Every editor and box writes straight into this one dataset of the booking data module; the form
// keeps no copy of the answers.
DataSet &TfrmKRInmateAssessment::row() const { return dtmKarrow->qryAsses; }

// Both the booking's rights and the absence of a view-only hold are required, so a refused lock
// keeps the form read-only for the rest of its life.
bool TfrmKRInmateAssessment::CanEdit() const { return CanEditAssessment(*dtmKarrow) && !viewOnly_.holding(); }

// The page is disabled only when the lock attempt failed and left a view-only hold behind; a
// failure with no hold leaves the page's enabled state alone.
void TfrmKRInmateAssessment::EditUnderItsLock(const char *handler) {
  if (!CanEdit()) return;
  if (!EditUnderLock(dtmKarrow->qryAsses, QLatin1String(kInterviewGone), viewOnly_,
                     [this, handler](const std::exception &e) { warn(e, handler); }) &&
      viewOnly_.holding())
    pnlQuestions->setEnabled(false);
}

// The log line and the message box both name "ClassName.handler". The cursor is reset first so a
// busy cursor does not stay over the message box.
void TfrmKRInmateAssessment::warn(const std::exception &e, const char *handler) {
  const QString text = hv::ui::exceptionText(e);
  const QString where = className_ + u'.' + QLatin1String(handler);
  WriteErrorLog(QStringLiteral("N/A"), text + QStringLiteral(" / procedure : ") + where, 0);
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  // A refusal (the interview changed or deleted elsewhere) in its own words.
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: ") + where);
}

// The scroll area takes all height below the menu bar (stretch 1). Inside it come the heading, the
// agency edit, one widget per questionnaire line, and a final stretch that keeps the lines at the
// top.
void TfrmKRInmateAssessment::build() {
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  mnuPrint = MainMenu->addMenu(QStringLiteral("&Print"));
  mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
  mnuPrintAsseesRpt = mnuPrint->addAction(QStringLiteral("&Inmate Assessment Report"));
  mnuPrintAsseesRpt->setObjectName(QStringLiteral("mnuPrintAsseesRpt"));
  BlankInmateAssessmentReport1 = mnuPrint->addAction(QStringLiteral("&Blank Inmate Assessment Report"));
  BlankInmateAssessmentReport1->setObjectName(QStringLiteral("BlankInmateAssessmentReport1"));
  actExit = MainMenu->addAction(QStringLiteral("E&xit"));
  actExit->setObjectName(QStringLiteral("actExit"));
  // Kept for the print right only; no menu item uses it.
  actPrint = new QAction(QStringLiteral("Print"), this);
  actPrint->setObjectName(QStringLiteral("actPrint"));
  connect(mnuPrintAsseesRpt, &QAction::triggered, this, &TfrmKRInmateAssessment::mnuPrintAsseesRptClick);
  connect(BlankInmateAssessmentReport1, &QAction::triggered, this,
          &TfrmKRInmateAssessment::BlankInmateAssessmentReport1Click);
  connect(actExit, &QAction::triggered, this, &TfrmKRInmateAssessment::actExitExecute);
  // actPrint's enabled state is refreshed from the print right each time the Print menu is about
  // to open.
  connect(mnuPrint, &QMenu::aboutToShow, this, &TfrmKRInmateAssessment::actPrintUpdate);
  v->setMenuBar(MainMenu);

  sbxAssesmentReport = new QScrollArea(this);
  sbxAssesmentReport->setObjectName(QStringLiteral("sbxAssesmentReport"));
  sbxAssesmentReport->setWidgetResizable(true);
  v->addWidget(sbxAssesmentReport, 1);
  pnlQuestions = new QWidget;
  pnlQuestions->setObjectName(QStringLiteral("pnlQuestions"));
  pnlQuestions->setEnabled(false);  // until the add/edit right is known
  auto *page = new QVBoxLayout(pnlQuestions);
  page->setSpacing(3);
  auto *heading = new QLabel(q_.heading, pnlQuestions);
  heading->setObjectName(QStringLiteral("lblHeading"));
  QFont hf = heading->font();
  hf.setBold(true);
  hf.setPointSizeF(hf.pointSizeF() + 4);
  heading->setFont(hf);
  heading->setAlignment(Qt::AlignHCenter);
  page->addWidget(heading);
  auto *agency = new hv::ui::DBEdit(pnlQuestions);
  agency->setObjectName(QStringLiteral("dbedtAGENCY"));
  agency->setDataSet(&row());
  agency->setDataField(QStringLiteral("AGENCY"));
  agency->setAlignment(Qt::AlignHCenter);
  agency->setMaxLength(45);
  editors_.insert(QStringLiteral("AGENCY"), agency);
  page->addWidget(agency);
  for (const TQuestionLine &line : q_.lines) page->addWidget(buildLine(line, pnlQuestions));
  page->addStretch(1);
  sbxAssesmentReport->setWidget(pnlQuestions);
}

// Returns one widget per questionnaire line. Editors go into editors_ and group option boxes into
// boxes_, keyed by the upper-cased column, which is why AnswerBox and Editor ignore case.
QWidget *TfrmKRInmateAssessment::buildLine(const TQuestionLine &line, QWidget *page) {
  auto *w = new QWidget(page);
  // A line of several questions flows onto further rows where the page is
  // too narrow for it, each question (its caption with its answers) kept
  // whole; a heading or a line with a memo stays one row.
  bool flows = line.size() > 1, fills = false;
  for (const TQuestionItem &i : line) {
    if (i.kind == TQuestionKind::Memo || i.kind == TQuestionKind::Heading) flows = false;
    // A memo or a long note takes the width of the page.
    if (i.kind == TQuestionKind::Memo || (i.kind == TQuestionKind::Note && i.caption.size() > 90)) fills = true;
  }
  // In flow mode each question gets its own cell widget, and rowOf re-points h at that cell's row.
  // label(), bind and the switch below therefore always add to the current question's cell, while
  // the flow layout wraps whole cells.
  hv::ui::FlowLayout *flow = flows ? new hv::ui::FlowLayout(w, 12, 3) : nullptr;
  QHBoxLayout *h = nullptr;
  auto rowOf = [&h](QWidget *parent) {
    h = new QHBoxLayout(parent);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
  };
  if (!flow) rowOf(w);
  const QFontMetrics fm(font());
  // Empty captions add nothing. A caption over 90 characters word-wraps and gets stretch 1, so it
  // takes up the spare width instead of widening the window.
  auto label = [&](const QString &text, bool bold = false) {
    if (text.isEmpty()) return;
    auto *l = new QLabel(text, w);
    l->setWordWrap(text.size() > 90);
    if (bold) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    h->addWidget(l, text.size() > 90 ? 1 : 0);
  };
  auto bind = [&](auto *editor, const QString &column) {
    editor->setObjectName(QStringLiteral("dbedt") + column);
    editor->setProperty("column", column);
    editor->setDataSet(&row());
    editor->setDataField(column);
    editors_.insert(column.toUpper(), editor);
  };
  for (const TQuestionItem &i : line) {
    if (flow) {
      auto *cell = new QWidget(w);
      rowOf(cell);
      flow->addWidget(cell);
    }
    switch (i.kind) {
      case TQuestionKind::Heading: {
        auto *l = new QLabel(i.caption, w);
        l->setObjectName(QStringLiteral("lblSection"));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 2);
        l->setFont(f);
        l->setContentsMargins(0, 8, 0, 2);
        h->addWidget(l);
        break;
      }
      case TQuestionKind::Note: label(i.caption); break;
      case TQuestionKind::Group: {
        // The bold caption falls back to the group's question text. Each option box calls back
        // into boxMouseUp and boxKeyUp, and 12 pixels of spacing separate the group from the next
        // item.
        const TAnswerGroup &g = GroupOfItem(q_, i);
        label(i.caption.isEmpty() ? g.question : i.caption, true);
        for (const TAnswerOption &o : g.options) {
          auto *box = new TAnswerBox(o.caption, w);
          box->setObjectName(QStringLiteral("dbcx") + o.column);
          box->setProperty("column", o.column);
          box->setDataSet(&row());
          box->setDataField(o.column);
          box->onMouseUp = [this](TAnswerBox *b) { boxMouseUp(b); };
          box->onKeyUp = [this](TAnswerBox *b, int key) { boxKeyUp(b, key); };
          boxes_.insert(o.column.toUpper(), box);
          h->addWidget(box);
        }
        h->addSpacing(12);
        break;
      }
      case TQuestionKind::Box: {
        auto *box = new hv::ui::DBCheckBox(i.caption, w);
        box->setObjectName(QStringLiteral("dbcx") + i.column);
        box->setProperty("column", i.column);
        box->setDataSet(&row());
        box->setDataField(i.column);
        editors_.insert(i.column.toUpper(), box);
        h->addWidget(box);
        break;
      }
      case TQuestionKind::Text: {
        label(i.caption);
        auto *e = new hv::ui::DBEdit(w);
        bind(e, i.column);
        // The length limit is at least 1 even for a width of 0. The visible width is clamped to
        // 3–45 characters of 'N' plus 12 px: width 10 gives the advance of ten N's, and width 80
        // gives forty-five.
        e->setMaxLength(qMax(1, i.width));
        // Wide enough for a full field of capitals (booking numbers, names).
        e->setFixedWidth(fm.horizontalAdvance(QString(qBound(3, i.width, 45), u'N')) + 12);
        h->addWidget(e);
        break;
      }
      case TQuestionKind::Date:
      case TQuestionKind::Time: {
        label(i.caption);
        auto *p = new hv::ui::DBDateTimePicker(
            i.kind == TQuestionKind::Date ? hv::ui::PickerKind::Date : hv::ui::PickerKind::Time, w);
        bind(p, i.column);
        h->addWidget(p);
        break;
      }
      case TQuestionKind::Memo: {
        auto *col = new QVBoxLayout;
        auto *l = new QLabel(i.caption, w);
        col->addWidget(l);
        auto *m = new hv::ui::DBMemo(w);
        bind(m, i.column);
        m->setTabChangesFocus(true);
        // Three text lines tall plus 10 px of frame; Tab moves focus instead of inserting a tab.
        m->setFixedHeight(fm.lineSpacing() * 3 + 10);
        col->addWidget(m);
        h->addLayout(col, 1);
        break;
      }
      case TQuestionKind::MemoButton: {
        auto *b = new QPushButton(i.caption, w);
        b->setObjectName(QStringLiteral("btn") + i.column);
        b->setProperty("column", i.column);
        // column and caption are copied because the lambda outlives the loop variable. The memo
        // dialog is read-only whenever CanEdit is false at the moment of the click, so a lock lost
        // later also takes effect here.
        const QString column = i.column, caption = i.extra;
        // Each memo button reports its errors under its own handler's name.
        static const QHash<QString, const char *> handlers{{QStringLiteral("MEDSTAKEN_LIST"), "btnCurrentMedicationClick"},
                                                           {QStringLiteral("HEADINJURY_EXPLAIN"), "btnHeadInjuryClick"},
                                                           {QStringLiteral("PHYSICALIMPAIRED_LIST"),
                                                            "btnPhysicalImpairmentsClick"}};
        // Columns not in the table report their errors as "btnExplainClick".
        const char *handler = handlers.value(column.toUpper(), "btnExplainClick");
        connect(b, &QPushButton::clicked, this, [this, column, caption, handler] {
          try {
            ShowMemoDialog(caption, &row(), column, !CanEdit(), this);
          } catch (const std::exception &e) {
            warn(e, handler);
          }
        });
        h->addWidget(b);
        break;
      }
      case TQuestionKind::Employee: {
        label(i.caption);
        dbedtInterviewedBy = new hv::ui::DBLookupCombo(w);
        bind(dbedtInterviewedBy, i.column);
        dbedtInterviewedBy->setObjectName(QStringLiteral("dbedtInterviewedBy"));
        dbedtInterviewedBy->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
        // Without dtmMastCfg the combo has no lookup table, and picks never find an employee.
        if (dtmMastCfg) {
          dbedtInterviewedBy->setLookupTable(&dtmMastCfg->tblEmpMast);
          dbedtInterviewedBy->setLookupField(QStringLiteral("NAME"));
          dbedtInterviewedBy->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("NAME")),
                                           hv::ui::DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("PER. NO."))});
        }
        dbedtInterviewedBy->setMinimumWidth(fm.averageCharWidth() * 28);
        // Only a real pick from the list (picked true) stores the officer id; closing the list
        // without a pick changes nothing.
        connect(dbedtInterviewedBy, &hv::ui::DBLookupCombo::closeUp, this,
                [this](bool picked) {
                  if (picked) dbedtInterviewedByCloseUp();
                });
        h->addWidget(dbedtInterviewedBy);
        break;
      }
    }
  }
  // In single-row mode a trailing stretch keeps the items packed to the left, unless a memo or
  // long note already fills the width.
  if (!flow && !fills) h->addStretch(1);
  return w;
}

// With the edit right, the page is enabled and a new row is initialized; without it, the row is
// held view-only with the reason. The Print menu and its menu-bar action both follow the print
// right. The employee table is refreshed or opened so the interviewer list is current.
void TfrmKRInmateAssessment::FormCreate() {
  TdtmKarrow &dm = *dtmKarrow;
  // Stored signatures of this booking appear in the printed interview.
  Signatures().AddSignatureDataSets({&reports_->dsInmateSig});
  if (CanEditAssessment(dm)) {
    pnlQuestions->setEnabled(true);
    InitializeAssesmentReport();
  } else {
    viewOnly_.hold({&row()}, AssessmentViewOnlyReason(dm));
  }
  // A booking found released or deleted elsewhere while the interview is
  // open: its answers are only shown from then on.
  viewOnly_.followBooking({&row()}, [this] { pnlQuestions->setEnabled(false); });
  mnuPrint->setEnabled(CanPrintAssessment(dm));
  mnuPrint->menuAction()->setEnabled(CanPrintAssessment(dm));
  setWindowTitle(AssessmentCaption(dm.xsInmateFullName, dm.xsKRNO));
  // The designed size, within the screen's available area.
  resize(hv::ui::sizeWithinScreen(this, QSize(q_.name == QLatin1String("PREA") ? 880 : 800, 768)));
  if (dtmMastCfg) {
    if (dtmMastCfg->tblEmpMast.active())
      dtmMastCfg->tblEmpMast.refresh();
    else
      dtmMastCfg->tblEmpMast.open();
  }
}

// Fills a new row from the module's xsKRNO and xsKRMNINO.
void TfrmKRInmateAssessment::InitializeAssesmentReport() {
  InitializeNewAssessment(row(), dtmKarrow->xsKRNO, dtmKarrow->xsKRMNINO);
}

// shown_ limits the resize and FormShow to the first show. Without it, a later show event (for
// example, restoring the window) would take the lock again.
void TfrmKRInmateAssessment::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // With its frame now known, the window fits the screen with it.
  resize(hv::ui::sizeWithinScreen(this, size()));
  try {
    FormShow();
  } catch (const std::exception &ex) {
    warn(ex, "FormShow");
  }
}

void TfrmKRInmateAssessment::FormShow() {
  // Every open starts at the top of the questions.
  sbxAssesmentReport->verticalScrollBar()->setValue(0);
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  // Edited under its lock from the start: a lock another workstation
  // holds is told here once, and the page only shows the interview.
  EditUnderItsLock("FormShow");
  // A saved "Yes" to the diploma/GED question: the ESE question does not
  // apply. Shown so, without changing the row.
  if (EseLockedByDiploma(row())) setEseEnabled(false);
}

// On disable, the box is unbound before it is unticked, so the untick does not write to the row.
// On enable, only boxes that were unbound are rebound, after a stored tick is cleared so the row
// matches the empty box the officer saw. Columns with no box in this questionnaire are skipped.
void TfrmKRInmateAssessment::setEseEnabled(bool on) {
  for (const char *c : {kEseYes, kEseNo}) {
    TAnswerBox *box = AnswerBox(QLatin1String(c));
    if (!box) continue;
    if (on) {
      box->setEnabled(true);
      if (!box->link().dataSet()) {
        // The box was shown empty while the diploma's "Yes" held it: the
        // row takes what the officer saw, not an answer stored before.
        if (IsTicked(row(), QLatin1String(c))) ClearColumns(row(), {QLatin1String(c)});
        box->setDataSet(&row());
      }
    } else {
      box->setDataSet(nullptr);
      box->setChecked(false);
      box->setEnabled(false);
    }
  }
}

// With Yes ticked, the diploma answer is recorded, the No box is unticked and the ESE boxes are
// disabled. With Yes unticked, the ESE boxes become available again.
void TfrmKRInmateAssessment::diplomaYes(bool cleared) {
  if (cleared) {
    DiplomaAnswered(row());
    if (TAnswerBox *no = AnswerBox(QLatin1String(kDiplomaNo))) no->setChecked(false);
    setEseEnabled(false);
  } else {
    setEseEnabled(true);
  }
}

// Diploma Yes passes its new state to diplomaYes. Diploma No acts only when ticked: it clears Yes
// and re-enables ESE. Any other ticked box applies its group's exclusive-answer rule, and
// unticking an ordinary box does nothing more.
void TfrmKRInmateAssessment::boxMouseUp(TAnswerBox *box) {
  try {
    const QString column = columnOf(box);
    if (column == QLatin1String(kDiplomaYes)) {
      diplomaYes(box->isChecked());
    } else if (column == QLatin1String(kDiplomaNo)) {
      if (!box->isChecked()) return;
      ClearColumns(row(), {QLatin1String(kDiplomaYes)});
      setEseEnabled(true);
    } else if (box->isChecked()) {
      if (const TAnswerGroup *g = GroupOfColumn(*q_.groups, column)) ExclusiveAnswer(row(), *g, column);
    }
  } catch (const std::exception &e) {
    warn(e, "dbcxMouseUp");
  }
}

// Only a released Space goes through the rules below; any other key returns early. Space is
// handled without reading the box's state.
void TfrmKRInmateAssessment::boxKeyUp(TAnswerBox *box, int key) {
  try {
    const QString column = columnOf(box);
    if (key != Qt::Key_Space) {
      if (column == QLatin1String(kDiplomaYes)) setEseEnabled(true);
      return;
    }
    if (column == QLatin1String(kDiplomaYes)) {
      diplomaYes(true);
    } else if (column == QLatin1String(kDiplomaNo)) {
      ClearColumns(row(), {QLatin1String(kDiplomaYes)});
      setEseEnabled(true);
    } else if (const TAnswerGroup *g = GroupOfColumn(*q_.groups, column)) {
      ExclusiveAnswer(row(), *g, column);
    }
  } catch (const std::exception &e) {
    warn(e, "dbcxKeyUp");
  }
}

// The row goes into edit if needed, and INTERVIEWEDBY_OFFICERID gets PERNO from the employee
// table's current record. The column is set to null when the combo is empty, the table is closed
// or there is no lookup row.
void TfrmKRInmateAssessment::dbedtInterviewedByCloseUp() {
  try {
    DataSet &r = row();
    if (!CanEdit()) return;
    if (!editingOrInserting(r)) r.edit();
    QString perNo;
    if (!dbedtInterviewedBy->currentText().isEmpty() && dtmMastCfg && dtmMastCfg->tblEmpMast.active() &&
        dbedtInterviewedBy->lookupRow() >= 0)
      perNo = dtmMastCfg->tblEmpMast.fieldByName(QStringLiteral("PERNO")).asString();
    r.fieldByName(QStringLiteral("INTERVIEWEDBY_OFFICERID")).setValue(perNo.isEmpty() ? QVariant() : QVariant(perNo));
  } catch (const std::exception &e) {
    warn(e, "dbedtInterviewedByCloseUp");
  }
}

// The busy cursor lasts the whole print. The signature step gets report key "13" and the row's
// BOOKNO. printed stays true unless the step runs the print callback, in which case it takes
// report->print's result.
void TfrmKRInmateAssessment::mnuPrintAsseesRptClick() {
  hv::ui::BusyCursor busy;
  try {
    // What the officer typed is stored first; the interview stays locked
    // through the print, and the print's row says only that it printed.
    StoreInterviewForPrint(row(), CanEdit());
    hv::report::Report *report = &reports_->rptInmateEval;
    PrintThenAudit(
        [this, report] {
          bool printed = true;
          PrintWithSignatureStep(QStringLiteral("13"), row().fieldByName(QStringLiteral("BOOKNO")).asString(), report,
                                 [this, report, &printed] { printed = report->print(this); });
          return printed;
        },
        [this] { WriteAssessmentPrintAudit(*dtmKarrow, row(), QStringLiteral("Print Inmate Assessment Report")); });
    // The officer goes on with the interview (an interview another
    // workstation deleted meanwhile is told here).
    EditUnderItsLock("mnuPrintAsseesRptClick");
  } catch (const std::exception &e) {
    warn(e, "mnuPrintAsseesRptClick");
  }
}

// The blank sheet is printed and audited the same way, but no answers are stored and the lock is
// not taken again.
void TfrmKRInmateAssessment::BlankInmateAssessmentReport1Click() {
  hv::ui::BusyCursor busy;
  try {
    PrintThenAudit(reports_->rptAssessBlank, this, [this] {
      WriteAssessmentPrintAudit(*dtmKarrow, row(), QStringLiteral("Print Blank Inmate Assessment Report"));
    });
  } catch (const std::exception &e) {
    warn(e, "BlankInmateAssessmentReport1Click");
  }
}

void TfrmKRInmateAssessment::actExitExecute() { close(); }

// actPrint has no menu item; only its enabled state, the print right, is kept up to date.
void TfrmKRInmateAssessment::actPrintUpdate() { actPrint->setEnabled(CanPrintAssessment(*dtmKarrow)); }

// closing_ is set before asking, so a nested done() while MayCloseInterview runs goes straight to
// the base class. It is reset only when the close is refused, so the next attempt asks again.
void TfrmKRInmateAssessment::done(int r) {
  if (!closing_) {
    closing_ = true;
    // Exit, the close box and Alt+F4 alike: a save that fails keeps the
    // form open with the officer's answers and the row's lock, unless the
    // officer chooses to close without saving.
    if (!MayCloseInterview(row(), CanEdit(),
                           [this](const std::exception &e) { warn(e, "FormClose"); })) {
      closing_ = false;
      return;
    }
  }
  TOrnThemeForm::done(r);
}

// The form lives on the stack and is freed on return. An exception thrown out of construction or
// exec is shown and returns 3; errors inside handlers are already caught by warn.
int TfrmKRInmateAssessment::ViewInmateAssessment() {
  try {
    TfrmKRInmateAssessment form;
    return form.exec();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmateAssessment.ViewInmateAssessment"));
    return 3;
  }
}

// Same form with the PREA questionnaire; its class name appears in error reports and its object
// name ends in "_PREA".
TfrmKRInmateAssessment_PREA::TfrmKRInmateAssessment_PREA(QWidget *parent)
    : TfrmKRInmateAssessment(PreaQuestionnaire(), QStringLiteral("TfrmKRInmateAssessment_PREA"), parent) {}

int TfrmKRInmateAssessment_PREA::ViewInmateAssessment() {
  try {
    TfrmKRInmateAssessment_PREA form;
    return form.exec();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(e) +
                       QStringLiteral(" / procedure: TfrmKRInmateAssessment_PREA.ViewInmateAssessment"));
    return 3;
  }
}
