#include "userforms/fmClassificationInterview.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "assessments/assessmentrecord.h"
#include "assessments/common/assessmentcommon.h"
#include "booking_data/dmKarrow.h"
#include "foundation/jail/errorlog.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/typedinput.h"
#include "reports/dmSignatures.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmUserDefForms.h"
#include "userforms/formclasses.h"
#include "userforms/formdesigner.h"
#include "userforms/userformview.h"

namespace {

// The form type of the classification interview (cfg_userdef_formtype).
constexpr int kInterviewFormType = 1;

void reportError(const std::exception &e, const char *handler) {
  const QString text = hv::ui::exceptionText(e);
  WriteErrorLog(QStringLiteral("N/A"),
                text + QStringLiteral(" / procedure : TfrmClassificationInterview.") + QLatin1String(handler), 0);
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  // A refusal (the interview changed or deleted elsewhere) in its own words.
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmClassificationInterview.") + QLatin1String(handler));
}

}  // namespace

TfrmClassificationInterview::TfrmClassificationInterview(QWidget *parent)
    : QDialog(parent), view_(new hv::forms::UserFormView(this)) {
  setObjectName(QStringLiteral("frmClassificationInterview"));
  view_->setHandlerCall([this](const QString &h) { callHandler(h); });
}

TfrmClassificationInterview::~TfrmClassificationInterview() = default;

void TfrmClassificationInterview::callHandler(const QString &handler) {
  if (handler == QLatin1String("Exit1Click") || handler == QLatin1String("actExitExecute"))
    Exit1Click();
  else if (handler == QLatin1String("ClassificationInterviewForm1Click"))
    ClassificationInterviewForm1Click();
  else if (handler == QLatin1String("FormShow"))
    FormShow();
  // FormCreate and FormClose have nothing to do.
}

void TfrmClassificationInterview::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // Once the form is on the screen as the modal window: the designer shown
  // before that would stay blocked by a modal window under the form (the
  // records window it was opened from).
  QMetaObject::invokeMethod(this, &TfrmClassificationInterview::FormShow, Qt::QueuedConnection);
}

void TfrmClassificationInterview::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    if (xbEdit) close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TfrmClassificationInterview::closeEvent(QCloseEvent *e) {
  if (xbEdit && isVisible()) {
    if (TfrmUserDefForms *designer = UserDefFormDesigner(); designer && !designer->MayEndDesign()) {
      e->ignore();
      return;
    }
  }
  QDialog::closeEvent(e);
}

void TfrmClassificationInterview::setCanEdit(bool on, const QString &reason) {
  canEdit_ = on;
  if (!on && dsDataSource && !viewOnly_.holding()) viewOnly_.hold({dsDataSource}, reason);
}

void TfrmClassificationInterview::EditUnderItsLock(const char *handler) {
  if (xbEdit || !canEdit_ || !dsDataSource) return;
  if (!EditUnderLock(*dsDataSource, QLatin1String(hv::assessments::kInterviewGone), viewOnly_,
                     [handler](const std::exception &e) { reportError(e, handler); }) &&
      viewOnly_.holding())
    setCanEdit(false);
}

void TfrmClassificationInterview::FormShow() {
  try {
    if (dsEmpLookUpDataSet && dsEmpLookUpDataSet->active()) dsEmpLookUpDataSet->refresh();
    // Filled in under the row's lock from the start: a lock another
    // workstation holds (or a row it deleted) is told here once, and the
    // form then only shows the interview.
    EditUnderItsLock("FormShow");
    if (auto *rows = dynamic_cast<TNvMSQuery *>(dsDataSource); rows && !xbEdit && !rowGone_)
      rowGone_ = std::make_unique<TRowGoneHold>(*rows, viewOnly_, [this] {
        setCanEdit(false);
        view()->setReadOnly(true);
      });
    // A booking found released or deleted elsewhere while the interview is
    // open: it is only shown from then on.
    if (dsDataSource)
      viewOnly_.followBooking({dsDataSource}, [this] {
        setCanEdit(false);
        view()->setReadOnly(true);
      });
    if (xbEdit) {
      lookupColumns_.clear();
      lookupColumns_.push_back(std::make_unique<TNvUserFormLookupDisplay>(QStringLiteral("NAME"), QStringLiteral("NAME"), 40));
      lookupColumns_.push_back(
          std::make_unique<TNvUserFormLookupDisplay>(QStringLiteral("PERNO"), QStringLiteral("PER. NO."), 15));
      empLookup_ = std::make_unique<TNvUserFormLookup>(
          dsEmpLookUpDataSet, QStringLiteral("NAME"),
          std::vector<TNvUserFormLookupDisplay *>{lookupColumns_[0].get(), lookupColumns_[1].get()});
      ShowUserDefFormDesigner(cmpFormDesigner, this, kInterviewFormType, empLookup_.get(), dsDataSource);
    }
    view_->scrollBox()->verticalScrollBar()->setValue(0);
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &e) {
    reportError(e, "FormShow");
  }
}

void TfrmClassificationInterview::Exit1Click() { close(); }

void TfrmClassificationInterview::done(int r) {
  if (!closing_ && dsDataSource) {
    // Whatever way the officer leaves (Exit, the close box), a date or a
    // choice he typed and did not leave is his answer as much as one he
    // left: it is taken first, or refused with its message, and then the
    // form stays.
    if (!hv::ui::handOverTypedInput(this)) return;
    closing_ = true;
    const bool leave = hv::assessments::MayCloseInterview(*dsDataSource, canEdit_,
                                                          [](const std::exception &e) { reportError(e, "FormClose"); });
    closing_ = false;
    if (!leave) return;
  }
  QDialog::done(r);
}

void TfrmClassificationInterview::ClassificationInterviewForm1Click() {
  if (xbEdit) return;
  try {
    // What the officer changed is stored first, the interview staying
    // locked through the print; an untouched interview is not written.
    if (dsDataSource) hv::assessments::StoreInterviewForPrint(*dsDataSource, canEdit_);
    hv::ui::ScreenCursorOverride hourglass;
    if (dsDataSource && dsDataSource->findField(QStringLiteral("BookNo")))
      Signatures().setAttachedToFKey(dsDataSource->fieldByName(QStringLiteral("BookNo")).asString());
    if (xscPrintInfo) {
      if (dsDataSource && dsDataSource->findField(QStringLiteral("UNIQUEKEY")) && !dsDataSource->isEmpty())
        xscPrintInfo->SetRptParmValue(dsDataSource->fieldByName(QStringLiteral("UNIQUEKEY")).asString());
      // The audit row says a report was printed: only when it ran.
      if (UserDefForms().PrintUserForm(*xscPrintInfo) && xTransLogCall) xTransLogCall();
    }
  } catch (const std::exception &e) {
    reportError(e, "ClassificationInterviewForm1Click");
  }
  // The officer goes on with the interview under its lock.
  EditUnderItsLock("ClassificationInterviewForm1Click");
}

void ShowClassificationInterview(bool editMode, hv::db::Field *formField, hv::db::DataSet *dataSet,
                                 std::function<void()> printAudit, TNvUserFormPrint *printInfo,
                                 hv::db::DataSet *employeeTable, const std::function<void()> &shown) {
  hv::forms::RegisterStreamClasses();
  auto *form = new TfrmClassificationInterview;
  auto cleanUp = [form] {
    FreeUserDefFormDesigner();
    delete form;
  };
  try {
    QByteArray stream;
    hv::forms::StreamComponent root = UserDefForms().LoadFormStream(stream, formField)
                                          ? hv::forms::readComponentStream(stream)
                                          : hv::forms::DefaultInterviewForm();
    // A control bound to the interview's keys is refused before anything
    // is shown or typed. One bound to a field the designer no longer
    // offers (the catalogue lost it) is shown bound to nothing, named once
    // as the form opens: the officer fills in the rest, the designer
    // binds it again or removes it.
    const hv::forms::FieldCatalogue catalogue = UserDefForms().FieldCatalogue(kInterviewFormType);
    hv::forms::CheckKeyFields(root);
    const QStringList unoffered = hv::forms::UnofferedDataFields(root, catalogue);
    form->view()->setFieldCatalogue(catalogue);
    // An officer without the right to change the booking's interviews
    // only views: the data controls take no input, the data set is held
    // view-only and closing writes nothing. Outside a booking (the
    // developer tool) the caller's data set decides.
    const bool canEdit = !dtmKarrow || hv::assessments::CanEditAssessment(*dtmKarrow);
    form->view()->setReadOnly(!canEdit);
    form->xbEdit = editMode;
    form->dsDataSource = dataSet;
    form->dsEmpLookUpDataSet = employeeTable;
    form->view()->setEmployeeTable(employeeTable);
    form->view()->setDataSet(dataSet);
    form->view()->load(std::move(root), editMode);
    form->cmpFormDesigner = new hv::forms::TFormDesigner(form->view(), form);
    form->cmpFormDesigner->setFieldCatalogue(catalogue);
    form->xscPrintInfo = printInfo;
    form->xTransLogCall = std::move(printAudit);
    form->setCanEdit(canEdit, dtmKarrow ? hv::assessments::AssessmentViewOnlyReason(*dtmKarrow) : QString());

    form->setVisible(false);
    if (!unoffered.isEmpty())
      hv::ui::warningBox(
          QStringLiteral("This form shows not all it holds: %1. %2")
              .arg(unoffered.join(QStringLiteral("; ")),
                   editMode ? QStringLiteral("Such a control is shown bound to nothing: bind it to a field the designer "
                                             "offers, or delete it, then save the form.")
                            : QStringLiteral("Such a control is shown empty and takes no input; the rest of the form "
                                             "is filled in as always. The form designer can mend the form.")));
    if (shown) shown();
    form->exec();
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}
