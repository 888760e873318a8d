// The user-defined classification interview and its designer on the demo
// suite's designed form, through the real windows: an officer fills the
// form in over an assessment row; a site administrator redesigns it in
// edit mode with the designer window and saves it.
#include <QTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbchoices.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/idlecheck.h"
#include "support/uitest.h"
#include "userforms/componentinspector.h"
#include "userforms/componentstream.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"
#include "userforms/fmUserDefForms.h"
#include "userforms/formclasses.h"
#include "userforms/formdesigner.h"
#include "userforms/userformview.h"
#include "userforms_fixture.h"

using hv::forms::StreamComponent;

namespace {

const QString kDemoForm = QStringLiteral("0ICoc7DhgrlnPf6u4Tjew1");
const QString kAssessment = QStringLiteral("0TestAssessmentRow0001");

QWidget *toolButton(TfrmUserDefForms *d, QAction *a) { return d->RzToolbar1->widgetForAction(a); }

// The middle of a component on the designer's surface.
QPoint middle(hv::forms::TFormDesigner *d, const QString &name) { return d->rectOnSurface(name).center(); }

}  // namespace

class TestInterviewForms : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  std::unique_ptr<TNvConfigInfo> config_;
  std::unique_ptr<TNvSQLDatabase> jail_, empmast_;
  std::unique_ptr<TNvMSQuery> forms_, asses_, employees_;

  hv::db::Field *demoFormField() {
    forms_->refresh();
    [&] { QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), kDemoForm)); }();
    return &forms_->fieldByName(QStringLiteral("FORM_DFM"));
  }
  QVariant column(const QString &name) {
    return userforms_test::JailValue(suite_, QStringLiteral("KRASSES"), name, kAssessment);
  }
  StreamComponent storedDemoForm() {
    return hv::forms::readComponentStream(
        userforms_test::JailValue(suite_, QStringLiteral("cfg_userdef_forms"), QStringLiteral("FORM_DFM"), kDemoForm)
            .toByteArray());
  }
  // Opens the demo form and runs `act` on it once it is up; `act` closes it.
  void interview(bool edit, const std::function<void(TfrmClassificationInterview *)> &act,
                 TNvUserFormPrint *print = nullptr, std::function<void()> audit = {}) {
    bool ran = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(w);
      QVERIFY(form);
      ran = true;
      act(form);
      if (form->isVisible()) form->close();
    });
    asses_->refresh();
    ShowClassificationInterview(edit, demoFormField(), asses_.get(), std::move(audit), print, employees_.get());
    QVERIFY(ran);
  }

 private slots:
  void initTestCase() {
    place_ = std::make_unique<hv::test::ProgramInSuite>(suite_);
    config_ = std::make_unique<TNvConfigInfo>();
    jail_ = std::make_unique<TNvSQLDatabase>();
    empmast_ = std::make_unique<TNvSQLDatabase>();
    SetupSuiteConnection(*jail_, QStringLiteral("dbJail"), config_.get(), QStringLiteral("JAIL"));
    SetupSuiteConnection(*empmast_, QStringLiteral("dbEmpMast"), config_.get(), QStringLiteral("EMPMAST"));
    jail_->execute(QStringLiteral("INSERT INTO KRASSES (BOOKNO, NOK_NAME, OCCUPAT, PAROLE, UNIQUEKEY) "
                                  "VALUES ('TST-0001', 'Smith', 'Welder', 0, :K)"),
                   {{QStringLiteral("K"), kAssessment}});
    forms_ = std::make_unique<TNvMSQuery>();
    forms_->setConnection(jail_.get());
    forms_->setSqlText(QStringLiteral("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE"));
    forms_->paramByName(QStringLiteral("FORM_TYPE")).value = 1;
    forms_->open();
    asses_ = std::make_unique<TNvMSQuery>();
    asses_->setConnection(jail_.get());
    asses_->setSqlText(QStringLiteral("SELECT * FROM KRAsses WHERE BookNo = :BookNo ORDER BY AssessDate"));
    asses_->paramByName(QStringLiteral("BookNo")).value = QStringLiteral("TST-0001");
    asses_->open();
    employees_ = std::make_unique<TNvMSQuery>();
    employees_->setConnection(empmast_.get());
    employees_->setSqlText(QStringLiteral("SELECT NAME, PERNO FROM EMPMAST ORDER BY NAME"));
  }
  void cleanupTestCase() {
    forms_.reset();
    asses_.reset();
    employees_.reset();
    delete dtmUserDefForms;
    jail_.reset();
    empmast_.reset();
    place_.reset();
  }

  void anOfficerFillsInTheDemoForm() {
    interview(false, [&](TfrmClassificationInterview *form) {
      QCOMPARE(form->windowTitle(), QStringLiteral("Inmate Assessment For - Housing/Needs/Worker"));
      auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
      QVERIFY(name);
      QCOMPARE(name->text(), QStringLiteral("Smith"));
      auto *lookup = form->findChild<hv::ui::DBLookupCombo *>(QStringLiteral("lkpInterviewedBy"));
      QVERIFY(lookup);
      QCOMPARE(lookup->lookupTable(), employees_.get());
      QVERIFY(employees_->active());
      QVERIFY(!form->findChild<QWidget *>(QStringLiteral("DesignSurface")));
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Jones"));
      auto *parole = form->findChild<hv::ui::DBCheckBox *>(QStringLiteral("chkParole"));
      QTest::mouseClick(parole, Qt::LeftButton, {}, QPoint(6, parole->height() / 2));
      // A radio group stores its item's value, a combo box its text.
      auto *work = form->findChild<hv::ui::DBRadioGroup *>(QStringLiteral("rgrWorkType"));
      QTest::mouseClick(work->button(1), Qt::LeftButton, {}, QPoint(6, work->button(1)->height() / 2));
      auto *language = form->findChild<hv::ui::DBComboBox *>(QStringLiteral("cbxLanguage"));
      language->setFocus();
      QTest::keyClicks(language->lineEdit(), QStringLiteral("Spanish"));
      QCOMPARE(form->findChild<hv::ui::DBText *>(QStringLiteral("txtOccupation"))->text(), QStringLiteral("Welder"));
      hv::test::saveScreenshot(form, QStringLiteral("userform-interview"));
      auto *close = form->findChild<QPushButton *>(QStringLiteral("btnClose"));
      QTest::mouseClick(close, Qt::LeftButton);
    });
    // Closing posted the row.
    QCOMPARE(column(QStringLiteral("NOK_NAME")).toString(), QStringLiteral("Jones"));
    QCOMPARE(column(QStringLiteral("PAROLE")).toBool(), true);
    QCOMPARE(column(QStringLiteral("WORKJAILROAD_TYPE")).toString(), QStringLiteral("LAUNDRY"));
    QCOMPARE(column(QStringLiteral("PrimaryLanguage")).toString(), QStringLiteral("Spanish"));
  }

  void aTickedAnswerClearsTheOtherAnswerOfItsQuestion() {
    jail_->execute(QStringLiteral("UPDATE KRASSES SET ARREST_BEFORE = 0, ARREST_BEFORENO = 1 WHERE UNIQUEKEY = :K"),
                   {{QStringLiteral("K"), kAssessment}});
    interview(false, [&](TfrmClassificationInterview *form) {
      auto *arrested = form->findChild<hv::ui::DBCheckBox *>(QStringLiteral("chkArrestBefore"));
      QVERIFY(arrested);
      QVERIFY(!arrested->isChecked());
      QTest::mouseClick(arrested, Qt::LeftButton, {}, QPoint(6, arrested->height() / 2));
      QVERIFY(arrested->isChecked());
      form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    });
    // "Yes" and "No" are two columns: ticking "Yes" clears "No".
    QCOMPARE(column(QStringLiteral("ARREST_BEFORE")).toBool(), true);
    QCOMPARE(column(QStringLiteral("ARREST_BEFORENO")).toBool(), false);
  }

  void storedFormsWithWhatAnInterviewLacksAreRefused() {
    // A form naming a class the interview does not have is not shown.
    hv::forms::StreamComponent bad = hv::forms::DefaultInterviewForm();
    hv::forms::StreamComponent evil;
    evil.className = "TShellExecutor";
    evil.name = "Run1";
    bad.findComponent(QStringLiteral("sbxClassificationForm"))->children.push_back(evil);
    jail_->execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                                  "(1, 'Tampered', :F, 'TamperedForm0000000001')"),
                   {{QStringLiteral("F"), hv::forms::writeComponentStream(bad)}});
    forms_->refresh();
    QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TamperedForm0000000001")));
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      shown = true;
      w->close();
    }, nullptr, 500);
    try {
      ShowClassificationInterview(false, &forms_->fieldByName(QStringLiteral("FORM_DFM")), asses_.get(), {}, nullptr,
                                  employees_.get());
      QFAIL("shown");
    } catch (const hv::forms::UserFormRefused &e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("TShellExecutor")), e.what());
    }
    hv::test::runEventLoop(600);
    QVERIFY(!shown);
    QVERIFY(!UserDefFormDesigner());
  }

  void printingWritesItsAuditRowOnlyWhenTheReportRan() {
    hv::ui::ScopedMessageResponder boxes;
    int audits = 0;
    TNvUserFormPrint print(UserFormReportFile(QStringLiteral("Short Classification Interview")), QStringLiteral("UKEY"), true,
                           QVariant(), false, QString(), QString());
    interview(false, [&](TfrmClassificationInterview *form) {
      form->findChild<QAction *>(QStringLiteral("ClassificationInterviewForm1"))->trigger();
    }, &print, [&] { ++audits; });
    // No report file beside the test program: the error, and no audit row.
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts()[0].startsWith(QStringLiteral("There was a problem running the requested report:")));
    QCOMPARE(audits, 0);
    QCOMPARE(print.RptParmValue().toString(), kAssessment);
  }

  void printInEditModeDoesNothing() {
    hv::ui::ScopedMessageResponder boxes;
    int audits = 0;
    TNvUserFormPrint print(UserFormReportFile(QStringLiteral("Short Classification Interview")), QStringLiteral("UKEY"), true,
                           QVariant(), false, QString(), QString());
    interview(true, [&](TfrmClassificationInterview *form) {
      form->findChild<QAction *>(QStringLiteral("ClassificationInterviewForm1"))->trigger();
    }, &print, [&] { ++audits; });
    QCOMPARE(boxes.requests().size(), 0);
    QCOMPARE(audits, 0);
  }

  // The form in design mode with its designer beside it, nobody touching
  // them: nothing sent to the databases, no cursor or style changed.
  void theDesignerIsQuietWhileIdle() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QVERIFY(d);
      const hv::test::IdleCounts designer = hv::test::countWhileIdle(d);
      QVERIFY2(designer.quiet(), qPrintable(QStringLiteral("designer: ") + designer.describe()));
      const hv::test::IdleCounts designed = hv::test::countWhileIdle(form);
      QVERIFY2(designed.quiet(), qPrintable(QStringLiteral("form in design mode: ") + designed.describe()));
    });
  }

  void theDesignerOpensOnceWithTheCatalogue() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QVERIFY(d);
      QVERIFY(d->isVisible());
      QCOMPARE(d->windowTitle(), QStringLiteral("Ornwick Form Designer"));
      QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
      QCOMPARE(d->size(), QSize(360, 499));
      ShowUserDefFormDesigner(form->cmpFormDesigner, form, 1, nullptr, nullptr);
      QCOMPARE(UserDefFormDesigner(), d);
      QCOMPARE(d->pgcMain->count(), 3);
      QCOMPARE(d->pgcMain->tabText(2), QStringLiteral("Database"));
      // No picture column in the catalogue: no picture control on the page.
      QVERIFY(d->paletteButton(QStringLiteral("TDBEdit")));
      QVERIFY(!d->paletteButton(QStringLiteral("TDBImage")));
      hv::test::saveScreenshot(d, QStringLiteral("userform-designer"));
      hv::test::saveScreenshot(form, QStringLiteral("userform-edit-mode"));
      if (!qEnvironmentVariableIsEmpty("HALVERN_SCREENSHOT_DIR")) {
        // The designer beside the form, as a site administrator sees them.
        form->move(10, 10);
        d->move(form->frameGeometry().right() + 12, 10);
        QTest::mouseClick(form->cmpFormDesigner->surface(), Qt::LeftButton, {},
                          middle(form->cmpFormDesigner, QStringLiteral("GroupBox1")));
        hv::test::runEventLoop(300);
        const QRect both = form->frameGeometry().united(d->frameGeometry()).adjusted(-4, -4, 4, 4);
        QGuiApplication::primaryScreen()
            ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
            .save(QDir(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR")).filePath(QStringLiteral("userform-designer-beside-form.png")));
      }
    });
    QVERIFY(!UserDefFormDesigner());
  }

  void aPlacedControlIsBoundAndOffersItsKindsColumns() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      QTest::mouseClick(d->paletteButton(QStringLiteral("TDBEdit")), Qt::LeftButton);
      QCOMPARE(d->ComponentClass, QStringLiteral("TDBEdit"));
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, QPoint(298, 451));
      const StreamComponent *placed = form->view()->node(QStringLiteral("DBEdit1"));
      QVERIFY(placed);
      QCOMPARE(placed->text("DataSource"), QStringLiteral("dsDataSource"));
      QCOMPARE(placed->integer("Left"), 296);  // on the grid
      QCOMPARE(placed->integer("Top"), 448);
      QVERIFY(d->ComponentClass.isEmpty());
      QVERIFY(d->pointerButton(2)->isChecked());
      QCOMPARE(designer->currentControl(), QStringLiteral("DBEdit1"));
      auto *field = qobject_cast<QComboBox *>(d->ComponentInspector->editorOf("DataField"));
      QVERIFY(field);
      QStringList items;
      for (int i = 0; i < field->count(); ++i) items << field->itemText(i);
      QCOMPARE(items, (QStringList{QString(), QStringLiteral("EMPLOYER"), QStringLiteral("GANGNAME"),
                                   QStringLiteral("NOK_NAME"), QStringLiteral("NOK_PHONE"), QStringLiteral("OCCUPAT")}));
      // Neither the data source nor event bindings are in the inspector.
      QCOMPARE(d->ComponentInspector->rowOf("DataSource"), -1);
      field->setCurrentIndex(field->findText(QStringLiteral("GANGNAME")));
      emit field->activated(field->currentIndex());
      QCOMPARE(form->view()->node(QStringLiteral("DBEdit1"))->text("DataField"), QStringLiteral("GANGNAME"));
    });
  }

  void lockedControlsStayOffTheGrid() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      view->setBounds(QStringLiteral("Label1"), QRect(13, 45, 80, 13));
      view->setBounds(QStringLiteral("Label3"), QRect(259, 45, 72, 13));
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("Label1")));
      QCOMPARE(designer->currentControl(), QStringLiteral("Label1"));
      QVERIFY(!d->actLock->isChecked());
      QTest::mouseClick(toolButton(d, d->actLock), Qt::LeftButton);
      QVERIFY(designer->isLocked(QStringLiteral("Label1")));
      QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::ShiftModifier, middle(designer, QStringLiteral("Label3")));
      QCOMPARE(designer->selectedCount(), 2);
      QTest::mouseClick(toolButton(d, d->actAlign), Qt::LeftButton);
      QCOMPARE(view->bounds(QStringLiteral("Label1")).topLeft(), QPoint(13, 45));
      QCOMPARE(view->bounds(QStringLiteral("Label3")).topLeft(), QPoint(256, 48));
      // Selecting the locked one again shows Lock down.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("Label3")));
      QVERIFY(!d->actLock->isChecked());
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("Label1")));
      QVERIFY(d->actLock->isChecked());
      // A drag does not move it.
      const QPoint from = middle(designer, QStringLiteral("Label1"));
      QTest::mousePress(designer->surface(), Qt::LeftButton, {}, from);
      QTest::mouseMove(designer->surface(), from + QPoint(40, 40));
      QTest::mouseRelease(designer->surface(), Qt::LeftButton, {}, from + QPoint(40, 40));
      QCOMPARE(view->bounds(QStringLiteral("Label1")).topLeft(), QPoint(13, 45));
    });
  }

  void deleteWithNothingSelectedDoesNothing() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      const int before = int(form->view()->visualComponents().size());
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, QPoint(600, 500));
      QCOMPARE(designer->selectedCount(), 0);
      QVERIFY(!d->actDelete->isEnabled());
      QTest::keyClick(designer->surface(), Qt::Key_Delete);
      QCOMPARE(int(form->view()->visualComponents().size()), before);
      // With a selection Delete removes it.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("Label7")));
      QTest::keyClick(designer->surface(), Qt::Key_Delete);
      QCOMPARE(int(form->view()->visualComponents().size()), before - 1);
      QVERIFY(!form->view()->node(QStringLiteral("Label7")));
    });
  }

  void lookupsAreBoundToTheEmployeeLookupOnSave() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      // The demo's combo (tag 1) saved with other settings gets them back.
      view->setProperty(QStringLiteral("lkpInterviewedBy"), "LookupField",
                        hv::forms::StreamValue::fromText(QStringLiteral("PERNO")));
      view->node(QStringLiteral("lkpInterviewedBy"))->remove("Selected.Strings");
      // A combo of another tag keeps its own.
      QTest::mouseClick(d->paletteButton(QStringLiteral("TwwDBLookupCombo")), Qt::LeftButton);
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, QPoint(300, 470));
      const QString other = designer->currentControl();
      QVERIFY(d->ComponentInspector->setValueText("Tag", QStringLiteral("2")));
      QVERIFY(d->ComponentInspector->setValueText("LookupField", QStringLiteral("CODE")));
      QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
      const StreamComponent saved = storedDemoForm();
      const StreamComponent *tagged = saved.findComponent(QStringLiteral("lkpInterviewedBy"));
      QCOMPARE(tagged->text("LookupTable"), QStringLiteral("dsEmpLookUpDataSet"));
      QCOMPARE(tagged->text("LookupField"), QStringLiteral("NAME"));
      QCOMPARE(tagged->find("Selected.Strings")->toStrings(),
               (QStringList{QStringLiteral("NAME\t40\tNAME\tT"), QStringLiteral("PERNO\t15\tPER. NO.\tT")}));
      const StreamComponent *own = saved.findComponent(other);
      QVERIFY(own);
      QCOMPARE(own->text("LookupField"), QStringLiteral("CODE"));
      QVERIFY(!own->find("LookupTable"));
      QCOMPARE(own->text("DataSource"), QStringLiteral("dsDataSource"));
      // Tidy up for the tests after this one.
      designer->select({other});
      QTest::mouseClick(toolButton(d, d->actDelete), Qt::LeftButton);
      QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
    });
  }

  void moveSizeCopyPasteSaveAndReopen() {
    StreamComponent designed;
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      const QRect before = view->bounds(QStringLiteral("cbxLanguage"));
      // Move by a drag: snapped to the grid.
      const QPoint from = middle(designer, QStringLiteral("cbxLanguage"));
      QTest::mousePress(designer->surface(), Qt::LeftButton, {}, from);
      QTest::mouseMove(designer->surface(), from + QPoint(10, 30));
      QTest::mouseRelease(designer->surface(), Qt::LeftButton, {}, from + QPoint(10, 30));
      QCOMPARE(view->bounds(QStringLiteral("cbxLanguage")).topLeft(), QPoint(120, 232));
      // Size by its bottom-right handle.
      const QPoint corner = designer->rectOnSurface(QStringLiteral("cbxLanguage")).bottomRight();
      QTest::mousePress(designer->surface(), Qt::LeftButton, {}, corner);
      QTest::mouseMove(designer->surface(), corner + QPoint(40, 0));
      QTest::mouseRelease(designer->surface(), Qt::LeftButton, {}, corner + QPoint(40, 0));
      // Its right edge onto the grid (265 + 40 = 305: 304), its height as it was.
      QCOMPARE(view->bounds(QStringLiteral("cbxLanguage")).size(), QSize(184, before.height()));
      // Copy and paste: a second combo with the same settings under a new name.
      QTest::keyClick(designer->surface(), Qt::Key_Insert, Qt::ControlModifier);
      QTest::keyClick(designer->surface(), Qt::Key_Insert, Qt::ShiftModifier);
      QCOMPARE(designer->currentControl(), QStringLiteral("DBComboBox1"));
      const StreamComponent *copy = view->node(QStringLiteral("DBComboBox1"));
      QVERIFY(copy);
      QCOMPARE(copy->text("DataField"), QStringLiteral("PrimaryLanguage"));
      QCOMPARE(copy->find("Items.Strings")->toStrings().size(), 4);
      view->setBounds(QStringLiteral("DBComboBox1"), QRect(120, 264, 185, 21));
      // Alt+S on the surface saves as the toolbar button does.
      QTest::keyClick(designer->surface(), Qt::Key_S, Qt::AltModifier);
      designed = view->root();
      Q_UNUSED(d);
    });
    const StreamComponent saved = storedDemoForm();
    QCOMPARE(saved, designed);
    // Opened again as an officer: the controls where they were put.
    interview(false, [&](TfrmClassificationInterview *form) {
      QCOMPARE(form->findChild<QWidget *>(QStringLiteral("cbxLanguage"))->geometry().topLeft(), QPoint(120, 232));
      QCOMPARE(form->findChild<QWidget *>(QStringLiteral("DBComboBox1"))->geometry(), QRect(120, 264, 185, 21));
    });
  }

  void theAlignAndTabOrderDialogs() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      // Two labels, the first one selected first: the others line up with it.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("Label1")));
      QTest::mouseClick(designer->surface(), Qt::LeftButton, Qt::ShiftModifier, middle(designer, QStringLiteral("Label7")));
      hv::test::whenModal([](QWidget *dlg) {
        QTest::mouseClick(hv::test::findButton(dlg, QStringLiteral("Right sides")), Qt::LeftButton);
        QTest::mouseClick(hv::test::findButton(dlg, QStringLiteral("OK")), Qt::LeftButton);
      }, form);
      QTest::mouseClick(toolButton(d, d->actAlign1), Qt::LeftButton);
      const QRect first = view->bounds(QStringLiteral("Label1")), second = view->bounds(QStringLiteral("Label7"));
      QCOMPARE(second.left() + second.width(), first.left() + first.width());
      QCOMPARE(second.top(), 204);  // vertically unchanged
      // Tab order of the group box's controls: the phone before the name.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("edtNokName")));
      hv::test::whenModal([](QWidget *dlg) {
        auto *list = dlg->findChild<QListWidget *>(QStringLiteral("lstTabOrder"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("edtNokName"));
        list->setCurrentRow(1);
        QTest::mouseClick(hv::test::findButton(dlg, QStringLiteral("Up")), Qt::LeftButton);
        QTest::mouseClick(hv::test::findButton(dlg, QStringLiteral("OK")), Qt::LeftButton);
      }, form);
      QTest::mouseClick(toolButton(d, d->actTabOrder), Qt::LeftButton);
      QCOMPARE(view->node(QStringLiteral("edtNokPhone"))->integer("TabOrder"), 0);
      QCOMPARE(view->node(QStringLiteral("edtNokName"))->integer("TabOrder"), 1);
    });
  }

  void anEmptyCatalogueGivesADatabasePageWithoutButtons() {
    hv::db::Connection cfg;
    cfg.setConnectionString(suite_.cfgConnectionString());
    cfg.execute(QStringLiteral("DELETE FROM cfg_userdef_formfields"));
    interview(true, [&](TfrmClassificationInterview *) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QWidget *page = d->pgcMain->widget(2);
      QCOMPARE(d->pgcMain->tabText(2), QStringLiteral("Database"));
      // Only the pointer.
      QCOMPARE(page->findChildren<QToolButton *>().size(), 1);
      QVERIFY(d->pointerButton(2));
    });
  }
};

QTEST_MAIN(TestInterviewForms)
#include "test_interviewforms.moc"
