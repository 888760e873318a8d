// The user-defined classification interview and its designer on the demo
// suite's designed form, through the real windows: an officer fills the
// form in over an assessment row; a site administrator redesigns it in
// edit mode with the designer window and saves it.
#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QPicture>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <optional>

#include <sys/resource.h>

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
using hv::forms::StreamValue;

namespace {

const QString kDemoForm = QStringLiteral("0ICoc7DhgrlnPf6u4Tjew1");
const QString kAssessment = QStringLiteral("0TestAssessmentRow0001");

QWidget *toolButton(TfrmUserDefForms *d, QAction *a) { return d->RzToolbar1->widgetForAction(a); }

hv::forms::StreamValue I(qint64 v) { return hv::forms::StreamValue::fromInteger(v); }
hv::forms::StreamValue B(bool v) { return hv::forms::StreamValue::fromBoolean(v); }

// A picture as a TImage stores it: its class name, then the PNG file.
hv::forms::StreamValue png(const QImage &image) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  QByteArray data;
  data.append(char(9));
  data.append("TPngImage");
  data.append(file);
  return hv::forms::StreamValue::fromBinary(data);
}
// An icon as a TImage stores it: its class name, then the icon file,
// whose one picture is a PNG file. The icon's directory says 256 x 256
// (0), as it may for any picture it holds.
hv::forms::StreamValue iconHoldingPng(const QImage &image) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  QByteArray icon;
  auto le16 = [&icon](int v) { icon.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  auto le32 = [&](qint64 v) {
    le16(int(v & 0xffff));
    le16(int((v >> 16) & 0xffff));
  };
  le16(0);  // reserved
  le16(1);  // an icon
  le16(1);  // one picture
  icon.append(char(0)).append(char(0)).append(char(0)).append(char(0));  // 256 x 256, no palette
  le16(1);   // planes
  le16(32);  // bits per pixel
  le32(file.size());
  le32(6 + 16);  // where the picture begins
  icon.append(file);
  QByteArray data;
  data.append(char(5));
  data.append("TIcon");
  data.append(icon);
  return hv::forms::StreamValue::fromBinary(data);
}

// A one-bit picture of that size, all red.
QImage monochrome(int width, int height) {
  QImage image(width, height, QImage::Format_Mono);
  image.setColorTable({qRgb(255, 255, 255), qRgb(200, 0, 0)});
  image.fill(1);
  return image;
}

// A picture of that size with transparency, all half-transparent red.
QImage translucent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(qRgba(200, 0, 0, 128));
  return image;
}

// The most memory the test program has held so far, in bytes.
qint64 peakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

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

  QString formKey_ = kDemoForm;  // the stored form interview() opens
  hv::db::Field *demoFormField() {
    forms_->refresh();
    [&] { QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), formKey_)); }();
    return &forms_->fieldByName(QStringLiteral("FORM_DFM"));
  }
  QByteArray storedBytes(const QString &key) {
    return userforms_test::JailValue(suite_, QStringLiteral("cfg_userdef_forms"), QStringLiteral("FORM_DFM"), key)
        .toByteArray();
  }
  // A stored form of its own: the demo form as stored, with a label whose
  // caption the suite's Windows programs wrote in code page 1252.
  void storeOwnForm(const QString &key, const QByteArray &caption) {
    StreamComponent root = storedDemoForm();
    StreamComponent label;
    label.className = "TLabel";
    label.name = "lblQuoted";
    hv::forms::StreamValue text;
    text.type = hv::forms::ValueType::String;
    text.bytes = caption;
    label.properties = {{"Left", hv::forms::StreamValue::fromInteger(400)},
                        {"Top", hv::forms::StreamValue::fromInteger(48)},
                        {"Width", hv::forms::StreamValue::fromInteger(120)},
                        {"Height", hv::forms::StreamValue::fromInteger(13)},
                        {"Caption", text},
                        // Properties this program does not know: kept as stored.
                        {"Font.Pitch", hv::forms::StreamValue::fromIdent(QStringLiteral("fpVariable"))},
                        {"StyleElements", hv::forms::StreamValue::fromSet({QStringLiteral("seFont")})}};
    root.findComponent(QStringLiteral("sbxClassificationForm"))->children.push_back(label);
    storeForm(key, root);
  }
  // Stores `root` as an interview form named and keyed `key`.
  void storeForm(const QString &key, const StreamComponent &root) {
    jail_->execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                                  "(1, :K, :F, :K)"),
                   {{QStringLiteral("F"), hv::forms::writeComponentStream(root)}, {QStringLiteral("K"), key}});
  }
  // A real drag on the design surface, from one point to another.
  static void drag(hv::forms::TFormDesigner *designer, const QPoint &from, const QPoint &to) {
    QTest::mousePress(designer->surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(designer->surface(), from + (to - from) / 2);
    QTest::mouseMove(designer->surface(), to);
    QTest::mouseRelease(designer->surface(), Qt::LeftButton, {}, to);
  }
  static QString shown(TfrmUserDefForms *d, const QByteArray &property) {
    QWidget *e = d->ComponentInspector->editorOf(property);
    if (auto *line = qobject_cast<QLineEdit *>(e)) return line->text();
    if (auto *box = qobject_cast<QComboBox *>(e)) return box->currentText();
    return QStringLiteral("(no editor)");
  }
  QVariant column(const QString &name) {
    return userforms_test::JailValue(suite_, QStringLiteral("KRASSES"), name, kAssessment);
  }
  StreamComponent storedDemoForm() { return hv::forms::readComponentStream(storedBytes(kDemoForm)); }
  // Stores `root` under `key` and opens it as interview() does.
  void openOwnForm(const QString &key, const StreamComponent &root, bool edit,
                   const std::function<void(TfrmClassificationInterview *)> &act) {
    jail_->execute(QStringLiteral("DELETE FROM cfg_userdef_forms WHERE UNIQUEKEY = :K"), {{QStringLiteral("K"), key}});
    storeForm(key, root);
    formKey_ = key;
    interview(edit, act);
    formKey_ = kDemoForm;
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
      if (form->isVisible()) {
        // A design left unsaved is left so.
        hv::ui::ScopedMessageResponder leave({hv::ui::mrNo});
        form->close();
      }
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

  // The site's form has no rules of its own: a ticked box stores that
  // column and leaves every other column as it was.
  void aTickedBoxStoresOnlyItsColumn() {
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
    QCOMPARE(column(QStringLiteral("ARREST_BEFORE")).toBool(), true);
    QCOMPARE(column(QStringLiteral("ARREST_BEFORENO")).toBool(), true);
    jail_->execute(QStringLiteral("UPDATE KRASSES SET ARREST_BEFORE = 0, ARREST_BEFORENO = 0 WHERE UNIQUEKEY = :K"),
                   {{QStringLiteral("K"), kAssessment}});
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
        // The designer beside the form, where it opened, as a site
        // administrator sees them.
        QTest::mouseClick(form->cmpFormDesigner->surface(), Qt::LeftButton, {},
                          middle(form->cmpFormDesigner, QStringLiteral("GroupBox1")));
        hv::test::runEventLoop(300);
        const QRect both = form->frameGeometry()
                               .united(d->frameGeometry())
                               .adjusted(-4, -4, 4, 4)
                               .intersected(QGuiApplication::primaryScreen()->geometry());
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

  // Every way out of the design (the form's Exit, its close box and Esc,
  // the designer's close box and Esc) meets one decision: unchanged, it
  // leaves without a word; changed, it asks "Save changes to the form?":
  // Yes saves and leaves, No leaves the stored form as it was, Cancel
  // stays with the design.
  void everyWayOutOfTheDesignAsks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");  // 0: nothing changed
    const QStringList ways{QStringLiteral("Exit"), QStringLiteral("close box"), QStringLiteral("Esc on the surface"),
                           QStringLiteral("Esc on the form"), QStringLiteral("designer's close box"),
                           QStringLiteral("designer's Esc")};
    for (const QString &way : ways) {
      QTest::newRow(qPrintable(way + QStringLiteral(", unchanged"))) << way << 0;
      QTest::newRow(qPrintable(way + QStringLiteral(", Yes"))) << way << int(hv::ui::mrYes);
      QTest::newRow(qPrintable(way + QStringLiteral(", No"))) << way << int(hv::ui::mrNo);
      QTest::newRow(qPrintable(way + QStringLiteral(", Cancel"))) << way << int(hv::ui::mrCancel);
    }
  }
  void everyWayOutOfTheDesignAsks() {
    QFETCH(QString, way);
    QFETCH(int, answer);
    const QString key = QStringLiteral("WayOutOfTheDesign00001");
    const StreamComponent original = storedDemoForm();
    StreamComponent designed;
    openOwnForm(key, original, true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QVERIFY(d);
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      if (answer != 0) {
        // The title dragged 16 pixels down.
        const QPoint at = middle(designer, QStringLiteral("Label2"));
        drag(designer, at, at + QPoint(0, 16));
        QCOMPARE(form->view()->node(QStringLiteral("Label2"))->integer("Top"),
                 original.findComponent(QStringLiteral("Label2"))->integer("Top") + 16);
      }
      designed = form->view()->root();
      hv::ui::ScopedMessageResponder boxes(answer != 0 ? QList<int>{answer} : QList<int>{});
      if (way == QLatin1String("Exit"))
        form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
      else if (way == QLatin1String("close box"))
        form->close();
      else if (way == QLatin1String("Esc on the surface"))
        QTest::keyClick(designer->surface(), Qt::Key_Escape);
      else if (way == QLatin1String("Esc on the form"))
        QTest::keyClick(form, Qt::Key_Escape);
      else if (way == QLatin1String("designer's close box"))
        d->close();
      else
        QTest::keyClick(d, Qt::Key_Escape);
      if (answer == 0) {
        QCOMPARE(boxes.requests().size(), 0);
      } else {
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Save changes to the form?")});
        QCOMPARE(boxes.requests()[0].buttons, hv::ui::mbYesNoCancel);
      }
      const bool stays = answer == hv::ui::mrCancel;
      QCOMPARE(form->isVisible(), stays);
      if (stays) {
        // Still designing, the change still there.
        QCOMPARE(UserDefFormDesigner(), d);
        QVERIFY(d->isVisible());
        QCOMPARE(form->view()->root(), designed);
      }
    });
    QVERIFY(!UserDefFormDesigner());
    const StreamComponent stored = hv::forms::readComponentStream(storedBytes(key));
    if (answer == hv::ui::mrYes)
      QCOMPARE(stored, designed);
    else
      QCOMPARE(stored, original);
  }

  // Another administrator saved the form after this design was opened: the
  // save is refused with a warning, nothing is written, and the designer
  // stays open with this design (to copy from); leaving asks, and No
  // leaves the other's form stored.
  void aSaveOverAnotherAdministratorsSaveIsRefused() {
    const QString key = QStringLiteral("TwoAdministratorsForm1");
    const StreamComponent original = storedDemoForm();
    StreamComponent byA = original;
    byA.findComponent(QStringLiteral("Label2"))->set("Left", hv::forms::StreamValue::fromInteger(96));
    const QByteArray bytesByA = hv::forms::writeComponentStream(byA);
    StreamComponent designed;
    openOwnForm(key, original, true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      const QPoint at = middle(designer, QStringLiteral("Label2"));
      drag(designer, at, at + QPoint(0, 16));
      designed = form->view()->root();
      // A's program saves meanwhile.
      hv::db::Connection other;
      other.setConnectionString(suite_.jailConnectionString());
      other.execute(QStringLiteral("UPDATE cfg_userdef_forms SET FORM_DFM = :F WHERE UNIQUEKEY = :K"),
                    {{QStringLiteral("F"), bytesByA}, {QStringLiteral("K"), key}});
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("This form has been changed by another user since you opened it. Your design "
                                            "was not saved; close the designer and open the form again.")});
        QCOMPARE(boxes.requests()[0].kind, hv::ui::MsgKind::Warning);
      }
      QCOMPARE(storedBytes(key), bytesByA);
      QVERIFY(form->isVisible());
      QCOMPARE(UserDefFormDesigner(), d);
      QCOMPARE(form->view()->node(QStringLiteral("Label2"))->integer("Top"),
               designed.findComponent(QStringLiteral("Label2"))->integer("Top"));
      // Yes on leaving tries the save again: refused again, the design stays.
      {
        hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
        form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts()[0], QStringLiteral("Save changes to the form?"));
        QVERIFY(boxes.texts()[1].startsWith(QStringLiteral("This form has been changed by another user")));
        QVERIFY(form->isVisible());
      }
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
      form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
      QVERIFY(!form->isVisible());
    });
    QCOMPARE(storedBytes(key), bytesByA);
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

  // A label the suite's Windows programs stored in code page 1252 shows its
  // quotes and dash; the form opened in the designer, a label dragged away
  // and back, a Boolean chosen as it was shown, and saved: the same bytes.
  void anUnchangedFormSavedThroughTheDesignerIsTheSameBytes() {
    const QString key = QStringLiteral("QuotedForm000000000001");
    storeOwnForm(key, QByteArray("Inmate\x92s \x93name\x94 \x96 all"));
    const QByteArray before = storedBytes(key);
    formKey_ = key;
    interview(false, [&](TfrmClassificationInterview *form) {
      auto *quoted = form->findChild<QLabel *>(QStringLiteral("lblQuoted"));
      QVERIFY(quoted);
      QCOMPARE(quoted->text(), QStringLiteral("Inmate\u2019s \u201Cname\u201D \u2013 all"));
    });
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      // Label1 sizes itself: on the screen it takes what the font needs,
      // its stored size stays 80 x 13.
      const QPoint at = middle(designer, QStringLiteral("Label1"));
      drag(designer, at, at + QPoint(16, 16));
      QCOMPARE(form->view()->node(QStringLiteral("Label1"))->integer("Left"), 32);
      QCOMPARE(form->view()->node(QStringLiteral("Label1"))->integer("Height"), 13);
      drag(designer, at + QPoint(16, 16), at);
      QCOMPARE(form->view()->bounds(QStringLiteral("Label1")), QRect(16, 48, 80, 13));
      // Visible is not stored: it shows True, and True chosen again stores nothing.
      auto *visible = qobject_cast<QComboBox *>(d->ComponentInspector->editorOf("Visible"));
      QVERIFY(visible);
      QCOMPARE(visible->currentText(), QStringLiteral("True"));
      emit visible->activated(visible->currentIndex());
      // The quoted caption's box left as it was.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("lblQuoted")));
      auto *caption = qobject_cast<QLineEdit *>(d->ComponentInspector->editorOf("Caption"));
      QVERIFY(caption);
      QCOMPARE(caption->text(), QStringLiteral("Inmate\u2019s \u201Cname\u201D \u2013 all"));
      caption->setFocus();
      QTest::keyClick(caption, Qt::Key_Return);
      QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
    });
    formKey_ = kDemoForm;
    QCOMPARE(storedBytes(key), before);
  }

  // After a drag or a size on the surface the inspector shows where the
  // control is now; a position beyond what a form can show is refused with
  // a message naming the control, and nothing changes.
  void theInspectorFollowsTheSurfaceAndRefusesPositionsBeyondTheForm_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("left 50,000,000") << QByteArray("Left") << QStringLiteral("50000000")
                                     << QStringLiteral("the Left of Label3 lies between -32768 and 32767");
    QTest::newRow("top -40,000") << QByteArray("Top") << QStringLiteral("-40000")
                                 << QStringLiteral("the Top of Label3 lies between -32768 and 32767");
    QTest::newRow("width 100,000") << QByteArray("Width") << QStringLiteral("100000")
                                   << QStringLiteral("the Width of Label3 lies between 0 and 32767");
    QTest::newRow("height -1") << QByteArray("Height") << QStringLiteral("-1")
                               << QStringLiteral("the Height of Label3 lies between 0 and 32767");
  }
  void theInspectorFollowsTheSurfaceAndRefusesPositionsBeyondTheForm() {
    QFETCH(QByteArray, property);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      const QPoint at = middle(designer, QStringLiteral("Label3"));
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, at);
      QCOMPARE(shown(d, "Left"), QStringLiteral("256"));
      QCOMPARE(shown(d, "Top"), QStringLiteral("48"));
      drag(designer, at, at + QPoint(40, 24));
      QCOMPARE(shown(d, "Left"), QStringLiteral("296"));
      QCOMPARE(shown(d, "Top"), QStringLiteral("72"));
      QCOMPARE(shown(d, "Height"), QStringLiteral("13"));
      // Sized by its right handle.
      const QRect r = designer->rectOnSurface(QStringLiteral("Label3"));
      const QPoint handle(r.right(), r.center().y());
      drag(designer, handle, handle + QPoint(32, 0));
      const QRect sized = view->bounds(QStringLiteral("Label3"));
      QCOMPARE(shown(d, "Width"), QString::number(sized.width()));
      QVERIFY(sized.width() > 72);
      const StreamComponent before = view->root();
      hv::ui::ScopedMessageResponder boxes;
      auto *edit = qobject_cast<QLineEdit *>(d->ComponentInspector->editorOf(property));
      QVERIFY(edit);
      const QString was = edit->text();
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts()[0].contains(message), qPrintable(boxes.texts()[0]));
      QCOMPARE(edit->text(), was);
      QVERIFY(view->root() == before);
      QCOMPARE(view->bounds(QStringLiteral("Label3")), sized);
    });
  }

  // Boolean properties show their values, stored or the class's default.
  void booleanPropertiesShowTheirValues_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("Visible, not stored") << QStringLiteral("Label1") << QByteArray("Visible") << QStringLiteral("True");
    QTest::newRow("Enabled, not stored") << QStringLiteral("Label1") << QByteArray("Enabled") << QStringLiteral("True");
    QTest::newRow("ShowHint, not stored") << QStringLiteral("Label1") << QByteArray("ShowHint") << QStringLiteral("False");
    QTest::newRow("AutoSize of a label") << QStringLiteral("Label1") << QByteArray("AutoSize") << QStringLiteral("True");
    QTest::newRow("AutoSize stored False") << QStringLiteral("Label2") << QByteArray("AutoSize") << QStringLiteral("False");
    QTest::newRow("ParentFont stored False") << QStringLiteral("Label2") << QByteArray("ParentFont") << QStringLiteral("False");
    QTest::newRow("TabStop of an edit") << QStringLiteral("edtNokName") << QByteArray("TabStop") << QStringLiteral("True");
  }
  void booleanPropertiesShowTheirValues() {
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QString, value);
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QTest::mouseClick(form->cmpFormDesigner->surface(), Qt::LeftButton, {}, middle(form->cmpFormDesigner, control));
      QCOMPARE(form->cmpFormDesigner->currentControl(), control);
      QCOMPARE(shown(d, property), value);
    });
  }

  // Every palette button shows its whole caption inside its page, also
  // with a catalogue that offers every kind of data control.
  void thePaletteButtonsShowTheirCaptions() {
    hv::db::Connection cfg;
    cfg.setConnectionString(suite_.cfgConnectionString());
    cfg.execute(QStringLiteral("INSERT INTO cfg_userdef_formfields (userdef_formtype_fkey, sel_fieldname, sel_fieldtype, "
                               "uniquekey) VALUES ('1fTyPeClassInterview01', 'PHOTO', 5, 'PaletteTestPicture0001')"));
    interview(true, [&](TfrmClassificationInterview *) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QApplication::processEvents();
      QStringList database;
      for (int page = 0; page < d->pgcMain->count(); ++page) {
        d->pgcMain->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget *w = d->pgcMain->widget(page);
        for (QToolButton *b : w->findChildren<QToolButton *>()) {
          // The caption with room on either side, the button inside its page.
          QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 4 <= b->width(), qPrintable(b->objectName()));
          QVERIFY2(w->rect().contains(b->geometry()), qPrintable(b->objectName()));
          if (page == 2) database << b->text();
        }
      }
      d->pgcMain->setCurrentIndex(0);
      QCOMPARE(database, (QStringList{QStringLiteral("\u2196"), QStringLiteral("Text"), QStringLiteral("Edit"),
                                      QStringLiteral("Combo"), QStringLiteral("Image"), QStringLiteral("Memo"),
                                      QStringLiteral("Radio"),
                                      QStringLiteral("Check"), QStringLiteral("Date"), QStringLiteral("Lookup")}));
      QCOMPARE(d->paletteButton(QStringLiteral("TwwDBLookupCombo"))->toolTip(), QStringLiteral("TwwDBLookupCombo"));
      d->pgcMain->setCurrentIndex(2);
      hv::test::saveScreenshot(d, QStringLiteral("userform-designer-database"));
      d->pgcMain->setCurrentIndex(0);
    });
    cfg.execute(QStringLiteral("DELETE FROM cfg_userdef_formfields WHERE uniquekey = 'PaletteTestPicture0001'"));
  }

  // The design surface is as large as the form; only the part asked for
  // is painted, also with a control at the far corner.
  void onlyTheVisibleGridIsPainted() {
    const QString key = QStringLiteral("FarCornerForm000000001");
    StreamComponent root = storedDemoForm();
    StreamComponent far;
    far.className = "TLabel";
    far.name = "lblFar";
    far.properties = {{"Left", hv::forms::StreamValue::fromInteger(32000)},
                      {"Top", hv::forms::StreamValue::fromInteger(32000)},
                      {"Caption", hv::forms::StreamValue::fromText(QStringLiteral("far"))}};
    root.findComponent(QStringLiteral("sbxClassificationForm"))->children.push_back(far);
    storeForm(key, root);
    formKey_ = key;
    interview(true, [&](TfrmClassificationInterview *form) {
      QWidget *surface = form->cmpFormDesigner->surface();
      QVERIFY(surface->width() > 32000);
      QVERIFY(surface->height() > 32000);
      QPicture picture;
      const QRect part(160, 80, 200, 120);
      surface->render(&picture, QPoint(), QRegion(part), QWidget::DrawChildren);
      // The grid's points of that part and nothing else.
      QVERIFY(!picture.boundingRect().isEmpty());
      QVERIFY2(picture.boundingRect().width() <= part.width() && picture.boundingRect().height() <= part.height(),
               qPrintable(QStringLiteral("%1,%2 %3x%4").arg(picture.boundingRect().x()).arg(picture.boundingRect().y())
                              .arg(picture.boundingRect().width()).arg(picture.boundingRect().height())));
    });
    formKey_ = kDemoForm;
  }

  // A form at every limit at once (3,000 components, lists of 2,000 items
  // making 20,000 together) opens and shows all of it.
  void aFormAtTheLimitsOpens() {
    const QString key = QStringLiteral("AtTheLimitsForm0000001");
    StreamComponent root = storedDemoForm();
    StreamComponent *box = root.findComponent(QStringLiteral("sbxClassificationForm"));
    QStringList items;
    for (int i = 0; i < 2000; ++i) items << QString::number(i);
    int listItems = 0;
    std::function<void(const hv::forms::StreamValue &)> countLists = [&](const hv::forms::StreamValue &v) {
      listItems += int(v.list.size() + v.setItems.size() + v.items.size());
      for (const hv::forms::StreamValue &x : v.list) countLists(x);
    };
    std::function<void(const StreamComponent &)> walk = [&](const StreamComponent &c) {
      for (const hv::forms::StreamProperty &p : c.properties) countLists(p.value);
      for (const StreamComponent &child : c.children) walk(child);
    };
    walk(root);
    for (int g = 0; listItems + 2000 <= hv::forms::kMaxFormListItems; ++g) {
      StreamComponent radio;
      radio.className = "TDBRadioGroup";
      radio.name = "rgrLimit" + QByteArray::number(g);
      radio.properties = {{"Left", hv::forms::StreamValue::fromInteger(8)},
                          {"Top", hv::forms::StreamValue::fromInteger(600 + 40 * g)},
                          {"Items.Strings", hv::forms::StreamValue::fromStrings(items)}};
      box->children.push_back(radio);
      listItems += 2000;
    }
    for (int i = 0; hv::forms::CountComponents(root) < hv::forms::kMaxFormComponents; ++i) {
      StreamComponent label;
      label.className = "TLabel";
      label.name = "lblLimit" + QByteArray::number(i);
      label.properties = {{"Left", hv::forms::StreamValue::fromInteger(8 + 40 * (i % 20))},
                          {"Top", hv::forms::StreamValue::fromInteger(1200 + 16 * (i / 20))},
                          {"Caption", hv::forms::StreamValue::fromText(QString::number(i))}};
      box->children.push_back(label);
    }
    QCOMPARE(hv::forms::CountComponents(root), hv::forms::kMaxFormComponents);
    storeForm(key, root);
    formKey_ = key;
    interview(false, [&](TfrmClassificationInterview *form) {
      QVERIFY(form->findChild<QLabel *>(QStringLiteral("lblLimit0")));
      auto *radio = form->findChild<hv::ui::DBRadioGroup *>(QStringLiteral("rgrLimit0"));
      QVERIFY(radio);
      QVERIFY(radio->button(1999));
      form->view()->scrollBox()->ensureWidgetVisible(form->findChild<QLabel *>(QStringLiteral("lblLimit100")));
      QVERIFY(QTest::qWaitForWindowExposed(form));
      QApplication::processEvents();
    });
    formKey_ = kDemoForm;
  }

  // The Tab key follows each container's designed TabOrder (not the order
  // the controls are stored in) and passes over a control whose TabStop
  // is off, which a click still reaches.
  void tabFollowsTheDesignedTabOrder() {
    auto edit = [](const QByteArray &name, int top, int tabOrder, std::optional<bool> tabStop = {}) {
      std::vector<hv::forms::StreamProperty> p{{"Left", I(8)}, {"Top", I(top)}, {"Width", I(121)}, {"Height", I(21)},
                                               {"TabOrder", I(tabOrder)}, {"DataField", hv::forms::StreamValue::fromText(QStringLiteral("NOK_NAME"))}};
      if (tabStop) p.push_back({"TabStop", B(*tabStop)});
      return hv::forms::MakeComponent("TDBEdit", name, p);
    };
    StreamComponent root = hv::forms::DefaultInterviewForm();
    StreamComponent *box = root.findComponent(QStringLiteral("sbxClassificationForm"));
    box->children.push_back(edit("edtA", 40, 0));
    box->children.push_back(edit("edtB", 70, 2));
    box->children.push_back(edit("edtC", 100, 1));
    // A group box after B: its own controls by their own order.
    box->children.push_back(hv::forms::MakeComponent("TGroupBox", "gbxD",
                                    {{"Left", I(200)}, {"Top", I(40)}, {"Width", I(200)}, {"Height", I(100)}, {"TabOrder", I(3)}},
                                    {edit("edtF", 20, 1), edit("edtE", 50, 0)}));
    box->children.push_back(edit("edtG", 130, 4, false));
    box->children.push_back(edit("edtH", 160, 5));
    openOwnForm(QStringLiteral("TabOrderForm0000000001"), root, false, [&](TfrmClassificationInterview *form) {
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      form->findChild<QWidget *>(QStringLiteral("edtA"))->setFocus();
      QStringList reached{form->view()->nameOf(QApplication::focusWidget())};
      for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << form->view()->nameOf(QApplication::focusWidget());
      }
      QCOMPARE(reached, (QStringList{QStringLiteral("edtA"), QStringLiteral("edtC"), QStringLiteral("edtB"),
                                     QStringLiteral("edtE"), QStringLiteral("edtF"), QStringLiteral("edtH")}));
      auto *g = form->findChild<QWidget *>(QStringLiteral("edtG"));
      QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(10, 10));
      QCOMPARE(QApplication::focusWidget(), g);
    });
  }

  // A form designed larger than the screen opens within it; the scroll box
  // reaches the rest.
  void aFormLargerThanTheScreenFitsIt() {
    StreamComponent root = hv::forms::DefaultInterviewForm();
    root.set("ClientWidth", I(1200));
    root.set("ClientHeight", I(1400));
    root.findComponent(QStringLiteral("sbxClassificationForm"))
        ->children.push_back(hv::forms::MakeComponent("TLabel", "lblBottom", {{"Left", I(8)}, {"Top", I(1370)},
                                                            {"Caption", hv::forms::StreamValue::fromText(QStringLiteral("last"))}}));
    openOwnForm(QStringLiteral("TallForm00000000000001"), root, false, [&](TfrmClassificationInterview *form) {
      const QRect avail = form->screen()->availableGeometry();
      QVERIFY2(avail.contains(form->frameGeometry()),
               qPrintable(QStringLiteral("%1,%2 %3x%4").arg(form->frameGeometry().x()).arg(form->frameGeometry().y())
                              .arg(form->frameGeometry().width()).arg(form->frameGeometry().height())));
      QScrollArea *scroll = form->view()->scrollBox();
      QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
      auto *last = form->findChild<QLabel *>(QStringLiteral("lblBottom"));
      scroll->ensureWidgetVisible(last);
      QVERIFY(!last->visibleRegion().isEmpty());
    });
  }

  // The designer window floats beside the form it designs: right of it,
  // else left of it, else (no room on either side) at the screen's right
  // edge, the form then at the left edge; never over the middle of the
  // form.
  void theDesignerFloatsBesideTheForm_data() {
    QTest::addColumn<int>("formLeft");   // from the left of the screen's area; -1: its right edge
    QTest::addColumn<int>("formWidth");  // -8: the area's width less 8
    QTest::addColumn<QString>("where");
    QTest::newRow("room on the right") << 0 << 300 << QStringLiteral("right");
    QTest::newRow("room on the left only") << -1 << 300 << QStringLiteral("left");
    QTest::newRow("no room beside it") << 4 << -8 << QStringLiteral("edge");
  }
  void theDesignerFloatsBesideTheForm() {
    QFETCH(int, formLeft);
    QFETCH(int, formWidth);
    QFETCH(QString, where);
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QVERIFY(d);
      // As opened: not over the middle of the form.
      QVERIFY2(!d->frameGeometry().contains(form->frameGeometry().center()),
               qPrintable(QStringLiteral("form %1,%2 %3x%4 designer %5,%6")
                              .arg(form->frameGeometry().x()).arg(form->frameGeometry().y())
                              .arg(form->frameGeometry().width()).arg(form->frameGeometry().height())
                              .arg(d->frameGeometry().x()).arg(d->frameGeometry().y())));
      const QRect avail = form->screen()->availableGeometry();
      const int width = formWidth < 0 ? avail.width() + formWidth : formWidth;
      const int left = formLeft < 0 ? avail.right() + 1 - width : avail.left() + formLeft;
      // The form's frame there.
      const QSize frame = form->frameGeometry().size() - form->size();
      form->resize(width - frame.width(), 400);
      form->move(left, avail.top());
      PlaceDesignerBesideForm(d, form);
      const QRect f = form->frameGeometry(), g = d->frameGeometry();
      if (where == QLatin1String("right")) QCOMPARE(g.left(), f.right() + 1);
      if (where == QLatin1String("left")) QCOMPARE(g.right(), f.left() - 1);
      if (where == QLatin1String("edge")) {
        QCOMPARE(g.right(), avail.right());
        QCOMPARE(f.left(), avail.left());
      }
      QVERIFY(avail.contains(g));
      QCOMPARE(g.top(), f.top());
    });
  }

  // After Select All the controls inside a group box go with it: a drag,
  // an alignment or a size applies to the group box and leaves its
  // controls where they are inside it.
  void selectAllMovesAGroupBoxsControlsWithItOnce_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("drag") << QStringLiteral("drag");
    QTest::newRow("align left sides") << QStringLiteral("align");
    QTest::newRow("grow to largest") << QStringLiteral("size");
  }
  void selectAllMovesAGroupBoxsControlsWithItOnce() {
    QFETCH(QString, command);
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      QCOMPARE(view->parentOf(QStringLiteral("edtNokName")), QStringLiteral("GroupBox1"));
      const QRect inside = view->bounds(QStringLiteral("edtNokName"));
      const QRect group = view->bounds(QStringLiteral("GroupBox1"));
      QTest::mouseClick(toolButton(d, d->actSelectAll), Qt::LeftButton);
      QVERIFY(designer->selection().contains(QStringLiteral("edtNokName")));
      if (command == QLatin1String("drag")) {
        const QPoint at = middle(designer, QStringLiteral("Label1"));
        drag(designer, at, at + QPoint(16, 16));
        QCOMPARE(view->bounds(QStringLiteral("GroupBox1")).topLeft(),
                 QPoint(designer->snap(group.x() + 16), designer->snap(group.y() + 16)));
      } else {
        hv::test::whenModal([&](QWidget *dlg) {
          QTest::mouseClick(hv::test::findButton(dlg, command == QLatin1String("align") ? QStringLiteral("Left sides")
                                                                                           : QStringLiteral("Grow to largest")),
                            Qt::LeftButton);
          QTest::mouseClick(hv::test::findButton(dlg, QStringLiteral("OK")), Qt::LeftButton);
        }, form);
        QTest::mouseClick(toolButton(d, command == QLatin1String("align") ? d->actAlign1 : d->actSize1), Qt::LeftButton);
        QVERIFY(view->bounds(QStringLiteral("GroupBox1")) != group);
      }
      QCOMPARE(view->bounds(QStringLiteral("edtNokName")), inside);
    });
  }

  // Pictures are decoded at their own size and painted at their control's
  // visible size; a form whose pictures hold more pixels than a form may
  // is refused naming the limit, before anything is decoded.
  void picturesStayWithinTheirLimit_data() {
    QTest::addColumn<QList<QSize>>("pictures");
    QTest::addColumn<bool>("stretched");  // each over a control of 32,767 x 32,767
    QTest::addColumn<QString>("refused");
    QTest::newRow("2 x 2 stretched over 32,767 x 32,767") << QList<QSize>{{2, 2}} << true << QString();
    QTest::newRow("pictures at the limit together") << QList<QSize>{{4096, 2048}, {4096, 2048}} << false << QString();
    // Decoded with its transparency: 64 MB, the most one picture takes.
    QTest::newRow("one translucent picture at the limit") << QList<QSize>{{4096, 4096}} << false << QString();
    QTest::newRow("one column past the limit")
        << QList<QSize>{{4096, 2048}, {4097, 2048}} << false
        << QStringLiteral("its pictures hold 16,779,264 pixels, more than the 16,777,216 (4,096 x 4,096)");
    QTest::newRow("thirty one-bit 5,600 x 5,600") << QList<QSize>(30, QSize(5600, 5600)) << false
                                                  << QStringLiteral("its pictures hold 940,800,000 pixels");
  }
  void picturesStayWithinTheirLimit() {
    QFETCH(QList<QSize>, pictures);
    QFETCH(bool, stretched);
    QFETCH(QString, refused);
    StreamComponent root = hv::forms::DefaultInterviewForm();
    StreamComponent *box = root.findComponent(QStringLiteral("sbxClassificationForm"));
    QByteArray stream;
    for (int i = 0; i < pictures.size(); ++i) {
      const int side = stretched ? 32767 : 100;
      box->children.push_back(hv::forms::MakeComponent("TImage", "imgPicture" + QByteArray::number(i),
                                      {{"Left", I(8 + 4 * i)}, {"Top", I(40)}, {"Width", I(side)}, {"Height", I(side)},
                                       {"Stretch", B(stretched)},
                                       {"Picture.Data", png(QTest::currentDataTag() == QByteArray("one translucent picture at the limit")
                                                                ? translucent(pictures[i].width(), pictures[i].height())
                                                                : monochrome(pictures[i].width(), pictures[i].height()))}}));
    }
    const QString key = QStringLiteral("PictureForm00000000001");
    jail_->execute(QStringLiteral("DELETE FROM cfg_userdef_forms WHERE UNIQUEKEY = :K"), {{QStringLiteral("K"), key}});
    storeForm(key, root);
    formKey_ = key;
    const qint64 before = peakMemory();
    if (!refused.isEmpty()) {
      try {
        ShowClassificationInterview(false, demoFormField(), asses_.get(), {}, nullptr, employees_.get());
        QFAIL("shown");
      } catch (const hv::forms::UserFormRefused &e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.startsWith(QStringLiteral("The stored form cannot be used: ")), e.what());
        QVERIFY2(text.contains(refused), e.what());
      }
    } else {
      interview(false, [&](TfrmClassificationInterview *form) {
        qint64 decoded = 0;
        for (int i = 0; i < pictures.size(); ++i) {
          auto *p = form->findChild<hv::forms::FormPicture *>(QStringLiteral("imgPicture%1").arg(i));
          QVERIFY(p);
          QCOMPARE(p->picture().size(), pictures[i]);
          decoded += p->picture().sizeInBytes();
        }
        QVERIFY(decoded <= hv::forms::kMaxFormPicturePixels * 4);
        // Painted where the screen shows it.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage shown = form->grab().toImage();
        QVERIFY(!shown.isNull());
        if (stretched) {
          auto *p = form->findChild<hv::forms::FormPicture *>(QStringLiteral("imgPicture0"));
          QCOMPARE(p->pictureRect(), QRect(0, 0, 32767, 32767));
          const QPoint inside = p->mapTo(form, QPoint(20, 20));
          QCOMPARE(shown.pixel(inside), qRgb(200, 0, 0));
        }
      });
    }
    formKey_ = kDemoForm;
    // The program never held the pictures at their controls' size: at most
    // what the form's pictures decode to, and the screen's copy of the form.
    const qint64 grown = peakMemory() - before;
    QVERIFY2(grown < 200LL * 1024 * 1024, qPrintable(QString::number(grown)));
  }

  // An icon's directory says at most 256 x 256, but a PNG file inside it
  // decodes at its own size: the form counts the icon at that size, and a
  // picture that decodes larger than it was counted is not shown.
  void anIconIsCountedAtThePicturesOwnSize_data() {
    QTest::addColumn<QList<QSize>>("pictures");  // the PNG inside each icon
    QTest::addColumn<QString>("refused");
    QTest::newRow("an icon holding a 64 x 48 picture") << QList<QSize>{{64, 48}} << QString();
    // Larger than its directory says: shown only if counted at its own size.
    QTest::newRow("an icon holding a 1,000 x 600 picture") << QList<QSize>{{1000, 600}} << QString();
    QTest::newRow("two icons holding 3,000 x 3,000 pictures")
        << QList<QSize>(2, QSize(3000, 3000))
        << QStringLiteral("its pictures hold 18,000,000 pixels, more than the 16,777,216 (4,096 x 4,096)");
  }
  void anIconIsCountedAtThePicturesOwnSize() {
    QFETCH(QList<QSize>, pictures);
    QFETCH(QString, refused);
    StreamComponent root = hv::forms::DefaultInterviewForm();
    StreamComponent *box = root.findComponent(QStringLiteral("sbxClassificationForm"));
    for (int i = 0; i < pictures.size(); ++i)
      box->children.push_back(hv::forms::MakeComponent(
          "TImage", "imgIcon" + QByteArray::number(i),
          {{"Left", I(8 + 4 * i)}, {"Top", I(40)}, {"Width", I(100)}, {"Height", I(100)},
           {"Picture.Data", iconHoldingPng(monochrome(pictures[i].width(), pictures[i].height()))}}));
    const QString key = QStringLiteral("IconPictureForm0000001");
    if (!refused.isEmpty()) {
      jail_->execute(QStringLiteral("DELETE FROM cfg_userdef_forms WHERE UNIQUEKEY = :K"), {{QStringLiteral("K"), key}});
      storeForm(key, root);
      formKey_ = key;
      const qint64 before = peakMemory();
      // A form let through is closed at once and fails the row.
      bool shown = false;
      hv::test::whenModal([&](QWidget *w) {
        shown = true;
        w->close();
      }, nullptr, 500);
      try {
        ShowClassificationInterview(false, demoFormField(), asses_.get(), {}, nullptr, employees_.get());
        formKey_ = kDemoForm;
        hv::test::runEventLoop(600);
        QFAIL("shown");
      } catch (const hv::forms::UserFormRefused &e) {
        formKey_ = kDemoForm;
        QVERIFY2(QString::fromUtf8(e.what()).contains(refused), e.what());
      }
      hv::test::runEventLoop(600);
      QVERIFY(!shown);
      // Nothing of the pictures was decoded.
      QVERIFY2(peakMemory() - before < 20LL * 1024 * 1024, qPrintable(QString::number(peakMemory() - before)));
      return;
    }
    openOwnForm(key, root, false, [&](TfrmClassificationInterview *form) {
      auto *p = form->findChild<hv::forms::FormPicture *>(QStringLiteral("imgIcon0"));
      QVERIFY(p);
      QCOMPARE(p->picture().size(), pictures[0]);
    });
  }

  // The designer gives an Image its picture: Load... in the inspector's
  // Picture.Data row opens a file dialog; the picture chosen is stored in
  // the form as an Image stores it (its class name, then the file) and
  // shown at once; Clear takes it away. A file that holds no picture, or a
  // picture past what the form's pictures may hold together, is refused
  // with a box and the Image keeps what it had.
  void anImageTakesItsPictureFromAFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("stored");  // the start of Picture.Data; empty: refused
    QTest::addColumn<QString>("says");
    QTest::newRow("PNG") << QStringLiteral("logo.png") << QByteArray("\x09TPngImage\x89PNG") << QString();
    QTest::newRow("JPEG") << QStringLiteral("logo.jpg") << QByteArray("\x0aTJPEGImage") << QString();
    QTest::newRow("bitmap") << QStringLiteral("logo.bmp") << QByteArray("\x07TBitmap") << QString();
    QTest::newRow("a text file") << QStringLiteral("notes.png") << QByteArray()
                                 << QStringLiteral("holds no PNG, JPEG, bitmap or icon picture. The Image was left as it was.");
    QTest::newRow("past the form's pictures") << QStringLiteral("large.png") << QByteArray()
                                              << QStringLiteral("(5,000 x 4,000) was not loaded: the form's pictures would "
                                                                "hold 20,000,000 pixels, more than the 16,777,216");
  }
  void anImageTakesItsPictureFromAFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, stored);
    QFETCH(QString, says);
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (file == QLatin1String("notes.png")) {
        f.write("Not a picture.\n");
      } else {
        const QImage picture = file == QLatin1String("large.png") ? monochrome(5000, 4000) : monochrome(40, 30);
        QVERIFY(picture.save(&f, file.endsWith(QLatin1String(".jpg")) ? "JPEG" : file.endsWith(QLatin1String(".bmp")) ? "BMP" : "PNG"));
      }
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();
    StreamComponent root = hv::forms::DefaultInterviewForm();
    root.findComponent(QStringLiteral("sbxClassificationForm"))
        ->children.push_back(hv::forms::MakeComponent("TImage", "imgLogo",
                                                      {{"Left", I(8)}, {"Top", I(40)}, {"Width", I(100)}, {"Height", I(100)}}));
    const QString key = QStringLiteral("LogoPictureForm0000001");
    openOwnForm(key, root, true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("imgLogo")));
      QCOMPARE(designer->currentControl(), QStringLiteral("imgLogo"));
      QWidget *row = d->ComponentInspector->editorOf("Picture.Data");
      QVERIFY(row);
      auto *load = row->findChild<QPushButton *>(QStringLiteral("btnLoad"));
      auto *clear = row->findChild<QPushButton *>(QStringLiteral("btnClear"));
      QVERIFY(load && clear);
      QVERIFY(!clear->isEnabled());
      bool asked = false;
      hv::test::whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY2(dialog, w->metaObject()->className());
        asked = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Load Picture"));
        dialog->setDirectory(folder.path());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        static_cast<QDialog *>(dialog)->accept();
      }, form);
      hv::ui::ScopedMessageResponder boxes;
      QTest::mouseClick(load, Qt::LeftButton);
      QVERIFY(asked);
      auto *picture = form->findChild<hv::forms::FormPicture *>(QStringLiteral("imgLogo"));
      QVERIFY(picture);
      const StreamValue *value = form->view()->node(QStringLiteral("imgLogo"))->find("Picture.Data");
      if (stored.isEmpty()) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts()[0].contains(says), qPrintable(boxes.texts()[0]));
        QVERIFY(!value);
        QVERIFY(picture->picture().isNull());
        QVERIFY(!clear->isEnabled());
        return;
      }
      QCOMPARE(boxes.texts(), QStringList());
      QVERIFY(value);
      QVERIFY2(value->bytes.startsWith(stored), value->bytes.left(24).toHex().constData());
      QVERIFY(value->bytes.endsWith(fileBytes));
      QCOMPARE(picture->picture().size(), QSize(40, 30));
      QVERIFY(clear->isEnabled());
      // Saved with the form, and shown from it when it opens again.
      QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
      QCOMPARE(boxes.texts(), QStringList());
      const StreamComponent saved = hv::forms::readComponentStream(storedBytes(key));
      QCOMPARE(saved.findComponent(QStringLiteral("imgLogo"))->find("Picture.Data")->bytes, value->bytes);
      QCOMPARE(hv::forms::PictureSize(value->bytes), QSize(40, 30));
      // Clear takes it away.
      QTest::mouseClick(clear, Qt::LeftButton);
      QVERIFY(!form->view()->node(QStringLiteral("imgLogo"))->find("Picture.Data"));
      QVERIFY(picture->picture().isNull());
      QVERIFY(!clear->isEnabled());
    });
  }

  // The designer's paste keeps a form's pictures within the limit: a copy
  // of a picture of 4,096 x 3,000 fits once, not twice.
  void pastingPicturesPastTheLimitIsRefused() {
    StreamComponent root = hv::forms::DefaultInterviewForm();
    root.findComponent(QStringLiteral("sbxClassificationForm"))
        ->children.push_back(hv::forms::MakeComponent(
            "TImage", "imgLogo",
            {{"Left", I(8)}, {"Top", I(40)}, {"Width", I(100)}, {"Height", I(100)}, {"Picture.Data", png(monochrome(4096, 3000))}}));
    openOwnForm(QStringLiteral("PastePictureForm000001"), root, true, [&](TfrmClassificationInterview *form) {
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("imgLogo")));
      QCOMPARE(designer->currentControl(), QStringLiteral("imgLogo"));
      const int before = int(form->view()->visualComponents().size());
      hv::ui::ScopedMessageResponder boxes;
      QTest::keyClick(designer->surface(), Qt::Key_Insert, Qt::ControlModifier);
      QTest::keyClick(designer->surface(), Qt::Key_Insert, Qt::ShiftModifier);
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts()[0].contains(QStringLiteral("its pictures hold 24,576,000 pixels, more than the 16,777,216")),
               qPrintable(boxes.texts()[0]));
      QCOMPARE(int(form->view()->visualComponents().size()), before);
    });
  }

  // A radio group's or combo box's value is stored whole or not at all. A
  // form stored with a value longer than its column (30 characters for the
  // work type, 50 for the language): the pick is refused in one box naming
  // the column's length, nothing is stored, and the control shows what is
  // stored; a value that fits is stored whole.
  void aChosenValueLongerThanItsColumnIsNotStoredCut_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("radio group") << QStringLiteral("rgrWorkType") << QStringLiteral("WORKJAILROAD_TYPE") << 30;
    QTest::newRow("combo box") << QStringLiteral("cbxLanguage") << QStringLiteral("PrimaryLanguage") << 50;
  }
  void aChosenValueLongerThanItsColumnIsNotStoredCut() {
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(int, length);
    const bool radio = control == QStringLiteral("rgrWorkType");
    // Two values alike in their first `length` characters, and one that fits.
    const QString stem = QStringLiteral("Kitchen night shift, east wing, ground floor, serving line ").left(length);
    const QStringList items{QStringLiteral("Laundry"), stem + QStringLiteral(" C"), stem + QStringLiteral(" D")};
    StreamComponent root = storedDemoForm();
    StreamComponent *c = root.findComponent(control);
    QVERIFY(c);
    c->set("Items.Strings", StreamValue::fromStrings(items));
    c->remove("Values.Strings");
    jail_->execute(QStringLiteral("UPDATE KRASSES SET %1 = NULL WHERE UNIQUEKEY = :K").arg(field),
                   {{QStringLiteral("K"), kAssessment}});
    hv::ui::ScopedMessageResponder boxes;
    openOwnForm(QStringLiteral("LongChoicesForm0000001"), root, false, [&](TfrmClassificationInterview *form) {
      auto pick = [&](int index) {
        if (radio) {
          auto *group = form->findChild<hv::ui::DBRadioGroup *>(control);
          QTest::mouseClick(group->button(index), Qt::LeftButton, {}, QPoint(6, group->button(index)->height() / 2));
        } else {
          auto *combo = form->findChild<hv::ui::DBComboBox *>(control);
          combo->setFocus();
          // The officer steps through the list with the arrow keys.
          while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
        }
      };
      auto shownValue = [&] {
        if (radio) {
          auto *group = form->findChild<hv::ui::DBRadioGroup *>(control);
          return group->itemIndex() < 0 ? QString() : items.at(group->itemIndex());
        }
        return form->findChild<hv::ui::DBComboBox *>(control)->currentText();
      };
      pick(1);
      QCOMPARE(boxes.texts().size(), 1);
      QCOMPARE(boxes.texts().at(0),
               QStringLiteral("\"%1\" cannot be chosen: it has %2 characters, more than the %3 the field %4 holds. "
                              "Nothing was stored.")
                   .arg(items.at(1))
                   .arg(items.at(1).size())
                   .arg(length)
                   .arg(field));
      QCOMPARE(shownValue(), QString());
      QVERIFY(asses_->fieldByName(field).isNull());
      if (radio) {
        pick(2);
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(shownValue(), QString());
        pick(0);
      } else {
        // Back to the first item, which fits.
        QTest::keyClick(form->findChild<hv::ui::DBComboBox *>(control), Qt::Key_Up);
      }
      QCOMPARE(shownValue(), QStringLiteral("Laundry"));
      form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    });
    QCOMPARE(boxes.texts().size(), radio ? 2 : 1);
    QCOMPARE(column(field).toString(), QStringLiteral("Laundry"));
    jail_->execute(QStringLiteral("UPDATE KRASSES SET %1 = NULL WHERE UNIQUEKEY = :K").arg(field),
                   {{QStringLiteral("K"), kAssessment}});
  }

  // The designer's list editor takes no value longer than the column of
  // the control's data field, nor a data field too short for its values:
  // one box naming the column's length, the control as it was.
  void theDesignerRefusesChoicesLongerThanTheirColumn() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      hv::forms::UserFormView *view = form->view();
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("rgrWorkType")));
      QCOMPARE(designer->currentControl(), QStringLiteral("rgrWorkType"));
      const StreamComponent before = *view->node(QStringLiteral("rgrWorkType"));
      // The list editor of a property (the inspector's button and its
      // dialog), given `lines`.
      auto editList = [&](const QByteArray &property, const QString &lines) {
        hv::test::whenModal([&](QWidget *w) {
          auto *dialog = qobject_cast<QInputDialog *>(w);
          QVERIFY(dialog);
          dialog->setTextValue(lines);
          dialog->accept();
        });
        auto *button = qobject_cast<QPushButton *>(d->ComponentInspector->editorOf(property));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
      };
      const QString tooLong = QStringLiteral("Kitchen night shift, east wing, crew D");
      hv::ui::ScopedMessageResponder boxes;
      // A radio button stores its value.
      editList("Values.Strings", QStringLiteral("KITCHEN\nLAUNDRY\n") + tooLong);
      QCOMPARE(boxes.texts().size(), 1);
      QCOMPARE(boxes.texts().at(0),
               QStringLiteral("rgrWorkType cannot offer \"%1\": it has 38 characters, more than the 30 its data field "
                              "WORKJAILROAD_TYPE holds, and chosen on the form it would be stored cut, as another value. "
                              "Its Values list was left as it was.")
                   .arg(tooLong));
      QVERIFY(*view->node(QStringLiteral("rgrWorkType")) == before);
      // A caption beside a value is not stored: it may be longer.
      editList("Items.Strings", QStringLiteral("Kitchen\nLaundry\n") + tooLong);
      QCOMPARE(boxes.texts().size(), 1);
      QCOMPARE(view->node(QStringLiteral("rgrWorkType"))->find("Items.Strings")->toStrings(),
               (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Laundry"), tooLong}));
      // The language box's items fit its 50 characters, not the religion's 15.
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("cbxLanguage")));
      QCOMPARE(designer->currentControl(), QStringLiteral("cbxLanguage"));
      editList("Items.Strings", QStringLiteral("English\nHaitian Creole and French"));
      QCOMPARE(boxes.texts().size(), 1);
      auto *field = qobject_cast<QComboBox *>(d->ComponentInspector->editorOf("DataField"));
      QVERIFY(field);
      field->setCurrentIndex(field->findText(QStringLiteral("RELEGION")));
      emit field->activated(field->currentIndex());
      QCOMPARE(boxes.texts().size(), 2);
      QVERIFY2(boxes.texts().at(1).startsWith(QStringLiteral("cbxLanguage cannot offer \"Haitian Creole and French\": it "
                                                            "has 25 characters, more than the 15 its data field RELEGION "
                                                            "holds")),
               qPrintable(boxes.texts().at(1)));
      QCOMPARE(view->node(QStringLiteral("cbxLanguage"))->text("DataField"), QStringLiteral("PrimaryLanguage"));
    });
  }

  // The designer's refusal is a box above the designer window, which
  // stays on top of the form: its whole text and its OK button in sight.
  void theDesignerRefusalIsShownAboveTheDesigner() {
    interview(true, [&](TfrmClassificationInterview *form) {
      TfrmUserDefForms *d = UserDefFormDesigner();
      QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("rgrWorkType")));
      QCOMPARE(designer->currentControl(), QStringLiteral("rgrWorkType"));
      QString text;
      bool onTop = false, shown = false;
      hv::test::whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        dialog->setTextValue(QStringLiteral("KITCHEN\nKitchen night shift, east wing, crew D"));
        hv::test::whenModal([&](QWidget *box) {
          auto *m = qobject_cast<QMessageBox *>(box);
          QVERIFY(m);
          shown = true;
          text = m->text();
          onTop = m->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
          QVERIFY(!m->buttons().isEmpty());
          QTest::mouseClick(m->buttons().front(), Qt::LeftButton);
        }, dialog);
        dialog->accept();
      });
      auto *button = qobject_cast<QPushButton *>(d->ComponentInspector->editorOf("Values.Strings"));
      QVERIFY(button);
      QTest::mouseClick(button, Qt::LeftButton);
      QVERIFY(shown);
      QVERIFY2(text.startsWith(QStringLiteral("rgrWorkType cannot offer")), qPrintable(text));
      QVERIFY(onTop);
    });
  }

  // A stored form whose catalogue has lost a field opens: the officer
  // fills in the rest, the control bound to the lost field shows nothing
  // and takes nothing, one box names it; the designer opens the form too,
  // where the control can be deleted and the form saved.
  void aFormWhoseCatalogueLostAFieldStillOpens() {
    hv::db::Connection cfg;
    cfg.setConnectionString(suite_.cfgConnectionString());
    cfg.execute(QStringLiteral("DELETE FROM cfg_userdef_formfields WHERE sel_fieldname = 'PrimaryLanguage'"));
    const auto restore = qScopeGuard([&] {
      cfg.execute(QStringLiteral("INSERT INTO cfg_userdef_formfields (userdef_formtype_fkey, sel_fieldname, sel_fieldtype, "
                                 "uniquekey) VALUES ('1fTyPeClassInterview01', 'PrimaryLanguage', 4, "
                                 "'1uDfFld0PRIMARYLANG011')"));
    });
    jail_->execute(QStringLiteral("UPDATE KRASSES SET PrimaryLanguage = 'French', NOK_NAME = 'Smith' WHERE UNIQUEKEY = :K"),
                   {{QStringLiteral("K"), kAssessment}});
    const QString key = QStringLiteral("LostFieldForm000000001");
    const QString named = QStringLiteral("TDBComboBox \"cbxLanguage\" is bound to the data field PrimaryLanguage, which "
                                         "the form designer does not offer for it");
    // The demo form with one control bound to the language (earlier tests
    // may have stored copies of it).
    StreamComponent root = storedDemoForm();
    std::function<void(StreamComponent &)> onlyOne = [&](StreamComponent &c) {
      std::erase_if(c.children, [](const StreamComponent &child) {
        return child.nameText() != QStringLiteral("cbxLanguage") &&
               child.text("DataField").compare(QStringLiteral("PrimaryLanguage"), Qt::CaseInsensitive) == 0;
      });
      for (StreamComponent &child : c.children) onlyOne(child);
    };
    onlyOne(root);
    {
      hv::ui::ScopedMessageResponder boxes;
      openOwnForm(key, root, false, [&](TfrmClassificationInterview *form) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().at(0).contains(named), qPrintable(boxes.texts().at(0)));
        auto *language = form->findChild<hv::ui::DBComboBox *>(QStringLiteral("cbxLanguage"));
        QVERIFY(language);
        QVERIFY(language->isVisible());
        QCOMPARE(language->currentText(), QString());
        QVERIFY(!language->isEnabled());
        auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
        QCOMPARE(name->text(), QStringLiteral("Smith"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Jones"));
        form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
      });
      QCOMPARE(boxes.texts().size(), 1);
    }
    QCOMPARE(column(QStringLiteral("NOK_NAME")).toString(), QStringLiteral("Jones"));
    QCOMPARE(column(QStringLiteral("PrimaryLanguage")).toString(), QStringLiteral("French"));
    // The designer opens it; the control is deleted and the form saved.
    formKey_ = key;
    {
      hv::ui::ScopedMessageResponder boxes;
      interview(true, [&](TfrmClassificationInterview *form) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().at(0).contains(named), qPrintable(boxes.texts().at(0)));
        TfrmUserDefForms *d = UserDefFormDesigner();
        QVERIFY(d);
        hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
        QTest::mouseClick(designer->surface(), Qt::LeftButton, {}, middle(designer, QStringLiteral("cbxLanguage")));
        QCOMPARE(designer->currentControl(), QStringLiteral("cbxLanguage"));
        QTest::keyClick(designer->surface(), Qt::Key_Delete);
        QVERIFY(!form->view()->node(QStringLiteral("cbxLanguage")));
        QTest::mouseClick(toolButton(d, d->actSave), Qt::LeftButton);
        QCOMPARE(boxes.texts().size(), 1);
      });
    }
    // Reopened, nothing is missing.
    {
      hv::ui::ScopedMessageResponder boxes;
      interview(false, [&](TfrmClassificationInterview *form) {
        QVERIFY(!form->findChild<hv::ui::DBComboBox *>(QStringLiteral("cbxLanguage")));
        form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
      });
      QCOMPARE(boxes.texts().join(u'|'), QString());
    }
    formKey_ = kDemoForm;
    jail_->execute(QStringLiteral("UPDATE KRASSES SET PrimaryLanguage = NULL, NOK_NAME = 'Smith' WHERE UNIQUEKEY = :K"),
                   {{QStringLiteral("K"), kAssessment}});
  }

  // A paste refused says the paste was refused, not that the stored form
  // cannot be used: the form and its stored row are as they were.
  void aRefusedPasteSaysOnlyThePasteWasRefused_data() {
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QString>("reason");
    const auto edit = hv::forms::MakeComponent(
        "TDBEdit", "edtAddress",
        {{"Left", I(8)}, {"Top", I(300)}, {"DataSource", StreamValue::fromIdent(QStringLiteral("dsDataSource"))},
         {"DataField", StreamValue::fromText(QStringLiteral("NOK_ADDRESS"))}});
    QTest::newRow("a control bound to a field the designer does not offer")
        << hv::forms::writeComponentStream(edit)
        << QStringLiteral("TDBEdit \"edtAddress\" is bound to the data field NOK_ADDRESS, which the form designer does "
                          "not offer for it");
    QTest::newRow("a radio group whose value is longer than its column")
        << hv::forms::writeComponentStream(hv::forms::MakeComponent(
               "TDBRadioGroup", "rgrOther",
               {{"Left", I(8)}, {"Top", I(300)}, {"DataSource", StreamValue::fromIdent(QStringLiteral("dsDataSource"))},
                {"DataField", StreamValue::fromText(QStringLiteral("WORKJAILROAD_TYPE"))},
                {"Items.Strings", StreamValue::fromStrings({QStringLiteral("Laundry"),
                                                            QStringLiteral("Kitchen night shift, east wing, crew D")})}}))
        << QStringLiteral("rgrOther offers \"Kitchen night shift, east wing, crew D\", which has 38 characters, more than "
                          "the 30 its data field WORKJAILROAD_TYPE holds");
    QTest::newRow("a main menu") << hv::forms::writeComponentStream(hv::forms::MakeComponent("TMainMenu", "mnuOther", {}))
                                 << QStringLiteral("the class TMainMenu (component \"mnuOther\") cannot be pasted");
    QTest::newRow("damaged") << QByteArray("TPF0\x07TDBEdit\x09", 14) << QStringLiteral("it is damaged: ");
  }
  void aRefusedPasteSaysOnlyThePasteWasRefused() {
    QFETCH(QByteArray, clipboard);
    QFETCH(QString, reason);
    const QByteArray stored = storedBytes(kDemoForm);
    interview(true, [&](TfrmClassificationInterview *form) {
      hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
      const QByteArray before = hv::forms::writeComponentStream(form->view()->root());
      auto *mime = new QMimeData;
      mime->setData(QStringLiteral("application/x-halvern-form-components"), clipboard);
      QApplication::clipboard()->setMimeData(mime);
      hv::ui::ScopedMessageResponder boxes;
      QTest::keyClick(designer->surface(), Qt::Key_Insert, Qt::ShiftModifier);
      QCOMPARE(boxes.texts().size(), 1);
      const QString text = boxes.texts().at(0);
      QVERIFY2(text.startsWith(QStringLiteral("The controls on the clipboard cannot be pasted: ") + reason), qPrintable(text));
      QVERIFY2(text.endsWith(QStringLiteral(". Nothing was pasted.")), qPrintable(text));
      QCOMPARE(hv::forms::writeComponentStream(form->view()->root()), before);
    });
    QCOMPARE(storedBytes(kDemoForm), stored);
  }

  void anEmptyCatalogueGivesADatabasePageWithoutButtons() {
    hv::db::Connection cfg;
    cfg.setConnectionString(suite_.cfgConnectionString());
    cfg.execute(QStringLiteral("DELETE FROM cfg_userdef_formfields"));
    // A form without data controls (one bound to a field the catalogue no
    // longer offers is refused as it opens).
    openOwnForm(QStringLiteral("NoDataControlsForm0001"), hv::forms::DefaultInterviewForm(), true,
                [&](TfrmClassificationInterview *) {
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
