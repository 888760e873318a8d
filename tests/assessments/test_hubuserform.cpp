// The assessment records window opening the site's own interview form
// (the record view's "Classification Interview(s)" menu makes the chosen
// form current first), through its real buttons on a demo booking: Add
// opens the new interview in the form and closing stores what was typed;
// View opens the current interview, read-only for an officer who may only
// view; a stored form beyond what a form may hold, or with a control far
// outside the form, is refused with the reason and no window. An officer
// holding the jail configuration right designs the site's form from here.
#include <QTest>

#include <QBuffer>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

#include "assessmenthub/fmAssesSelection.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "inmatedetails_fixture.h"
#include "interviewclose_fixture.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "support/failingwrites.h"
#include "support/otherworkstation.h"
#include "support/uitest.h"
#include "userforms/componentstream.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"
#include "userforms/fmUserDefForms.h"
#include "userforms/formdesigner.h"
#include "userforms/userformview.h"

using hv::forms::StreamComponent;
using hv::forms::StreamValue;
using hv::ui::ScopedMessageResponder;
using inmate_test::InmateSuite;

namespace {

const QString kDemoForm = QStringLiteral("0ICoc7DhgrlnPf6u4Tjew1");
const QString kOtherForm = QStringLiteral("HubTestForm00000000001");


}  // namespace

class TestHubUserForm : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  QString bookNo;

  TdtmKarrow &dm() { return s->karrow(); }
  int interviews() { return s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B"), {{"B", bookNo}}); }
  QString nokName(const QString &key) {
    return s->scalar(QStringLiteral("SELECT NOK_NAME FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}}).toString();
  }
  void rights(bool addEdit) {
    for (QString *r : {&dm().xsViewAssessmentAccess, &dm().xsKRAccessLevel, &dm().xsKRCLASSIAccessLevel})
      *r = QStringLiteral("FA");
    dm().xsAddEditAssessmentAccess = addEdit ? QStringLiteral("FA") : QStringLiteral("XX");
  }
  // The stored form made current, as the record view's menu item does.
  void chooseForm(const QString &key) {
    hv::db::DataSet &forms = dtmJAILCFG->qryCfg_UserDef_Forms;
    forms.close();
    SetParamsAndOpen(&forms, QStringLiteral("FORM_TYPE"), 1);
    QVERIFY(forms.locate(QStringLiteral("UNIQUEKEY"), key));
  }
  std::unique_ptr<TfrmAssesSelection> openHub(bool siteForm = true, bool custody = false) {
    dm().xbCustodyAssessment = custody;
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    if (custody) SetParamsAndOpen(&dm().qryKRCUSTODYASSESS, QStringLiteral("BookNo"), bookNo);
    auto w = std::make_unique<TfrmAssesSelection>(!siteForm, false);
    dm().xbCustodyAssessment = false;
    w->show();
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    return w;
  }
  QString addInterview(const QString &nok) {
    const QString key = QStringLiteral("HubTestInterview%1").arg(interviews(), 6, 10, QLatin1Char('0'));
    s->exec(QStringLiteral("INSERT INTO KRASSES (BOOKNO, ECSOID, NOK_NAME, UNIQUEKEY) VALUES (:B, :E, :N, :K)"),
            {{"B", bookNo}, {"E", dm().xsKRMNINO}, {"N", nok}, {"K", key}});
    return key;
  }
  void storeForm(const QByteArray &stream) {
    s->exec(QStringLiteral("DELETE FROM cfg_userdef_forms WHERE UNIQUEKEY = :K"), {{"K", kOtherForm}});
    s->exec(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                           "(1, 'Hub Test', :F, :K)"),
            {{"F", stream}, {"K", kOtherForm}});
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    dm().xsInmateFullName = QStringLiteral("DOE, JOHN");
  }
  void cleanup() {
    if (dtmJAILCFG) dtmJAILCFG->qryCfg_UserDef_Forms.close();
    // Its connections are the suite's that goes now.
    delete dtmUserDefForms;
    s.reset();
  }

  void addOpensTheNewInterviewInTheSiteForm() {
    rights(true);
    chooseForm(kDemoForm);
    auto w = openHub();
    const int before = interviews();
    bool shown = false;
    hv::test::whenModal([&](QWidget *win) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(win);
      QVERIFY(form);
      shown = true;
      QCOMPARE(form->windowTitle(), QStringLiteral("Inmate Assessment For - Housing/Needs/Worker"));
      QVERIFY(form->findChild<QLabel *>(QStringLiteral("Label2")));
      auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
      QVERIFY(name);
      QCOMPARE(name->text(), QString());
      name->setFocus();
      QTest::keyClicks(name, QStringLiteral("Jones"));
      form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    }, w.get());
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(interviews(), before + 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B AND NOK_NAME = 'Jones'"),
                      {{"B", bookNo}}),
             1);
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Add Assessment Record")), 1);
  }

  // View opens the current interview in the site's form: an officer who
  // may only view types nothing into it, and its "Interviewed by" list
  // neither drops nor takes a name.
  void viewOpensTheCurrentInterview_data() {
    QTest::addColumn<bool>("addEdit");
    QTest::newRow("an officer who may edit") << true;
    QTest::newRow("an officer who may only view") << false;
  }
  void viewOpensTheCurrentInterview() {
    QFETCH(bool, addEdit);
    rights(addEdit);
    const QString key = addInterview(QStringLiteral("Smith"));
    chooseForm(kDemoForm);
    auto w = openHub();
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
    QVERIFY(w->btnView->isEnabled());
    bool shown = false, dropped = false;
    QString pickedBy;
    hv::test::whenModal([&](QWidget *win) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(win);
      QVERIFY(form);
      shown = true;
      auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
      QVERIFY(name);
      QCOMPARE(name->text(), QStringLiteral("Smith"));
      QCOMPARE(name->editorReadOnly(), !addEdit);
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Brown"));
      // The "Interviewed by" list drops and takes a name only for an
      // officer who may edit.
      auto *by = form->findChild<hv::ui::DBLookupCombo *>();
      QVERIFY(by);
      by->showPopup();
      dropped = by->listView()->isVisible();
      by->hidePopup();
      by->setFocus();
      QTest::keyClick(by, Qt::Key_Down);
      QVERIFY(by->link().field());
      pickedBy = by->link().field()->asString();
      form->close();
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(dropped, addEdit);
    QCOMPARE(!pickedBy.isEmpty(), addEdit);
    QCOMPARE(nokName(key), addEdit ? QStringLiteral("Brown") : QStringLiteral("Smith"));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("View Assessment Record")), 1);
  }

  // An interview another workstation holds: the refusal is told once, and
  // the form's data controls then look read-only exactly as they take no
  // input (the window's colour behind their values), whatever is typed.
  void heldElsewhereLooksReadOnly_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("next of kin") << "edtNokName";
    QTest::newRow("Interviewed by") << "lookup";
  }
  void heldElsewhereLooksReadOnly() {
    QFETCH(QString, control);
    rights(true);
    const QString key = addInterview(QStringLiteral("Smith"));
    chooseForm(kDemoForm);
    hv::test::OtherWorkstation other(s->suite().jailConnectionString(),
                                     QStringLiteral("KRASSES"), key);
    QVERIFY(other.edit());
    auto w = openHub();
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
    ScopedMessageResponder boxes;
    bool shown = false;
    QColor behind, face;
    QString typedShown;
    hv::test::whenModal([&](QWidget *win) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(win);
      QVERIFY(form);
      shown = true;
      // The refusal is told once the form is up.
      QTRY_COMPARE(boxes.texts().size(), 1);
      QWidget *c = control == QLatin1String("lookup")
                       ? static_cast<QWidget *>(form->findChild<hv::ui::DBLookupCombo *>())
                       : static_cast<QWidget *>(form->findChild<hv::ui::DBEdit *>(control));
      QVERIFY(c);
      face = form->palette().color(QPalette::Window);
      behind = c->palette().color(QPalette::Base);
      if (auto *name = qobject_cast<hv::ui::DBEdit *>(c)) {
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Brown"));
        typedShown = name->text();
      }
      form->close();
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("The requested lock could not be granted.")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(behind, face);
    if (control != QLatin1String("lookup")) QCOMPARE(typedShown, QStringLiteral("Smith"));
    other.cancel();
    QCOMPARE(nokName(key), QStringLiteral("Smith"));
  }

  // The site's form, left by Exit or the close box while the disk is full:
  // the save's message once, then the question; No keeps the form open
  // with the typed name and the row's lock, and once the disk takes writes
  // the same way out stores it; Yes closes without saving and lets the
  // lock go.
  void failedSaveOnClosingKeepsTheSiteForm_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("discard");
    for (const char *way : {"exit", "close box"})
      for (bool discard : {false, true})
        QTest::addRow("%s, %s", way, discard ? "close without saving" : "stay") << QString::fromLatin1(way) << discard;
  }
  // Print stores what the officer typed first, and the interview never
  // leaves its lock: while the print's window is up (here the error of the
  // form's report file, which is not installed) another workstation cannot
  // take it, and afterwards the row is in edit again, locked by this
  // workstation, until the form closes.
  void printKeepsTheSiteFormLocked() {
    rights(true);
    const QString key = addInterview(QStringLiteral("Smith"));
    chooseForm(kDemoForm);
    auto w = openHub();
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
    auto locks = [&] {
      return s->count(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                      {{"n", QStringLiteral("##LOCK-%KRASSES.") + key}});
    };
    bool shown = false, editingAfter = false, otherCouldEdit = true;
    int locksAfter = -1, locksWhileOpen = -1;
    QString storedAfter, storedWhileOpen;
    hv::test::whenModal([&](QWidget *win) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(win);
      QVERIFY(form);
      shown = true;
      QApplication::processEvents();
      auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
      QAction *print = form->findChild<QAction *>(QStringLiteral("ClassificationInterviewForm1"));
      QVERIFY(name && print);
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Brown"));
      ScopedMessageResponder reportMissing;
      hv::ui::MessageResponder answer;
      answer = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &req) {
        locksWhileOpen = locks();
        storedWhileOpen = nokName(key);
        hv::test::OtherWorkstation other(s->jail().connectionString(), QStringLiteral("KRASSES"), key);
        otherCouldEdit = other.couldEdit();
        return answer(req);
      });
      print->trigger();
      hv::ui::setMessageResponder(answer);
      storedAfter = nokName(key);
      editingAfter = dm().qryAsses.state() == hv::db::DataSetState::Edit;
      locksAfter = locks();
      form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(storedWhileOpen, QStringLiteral("Brown"));
    QCOMPARE(locksWhileOpen, 1);
    QVERIFY(!otherCouldEdit);
    QCOMPARE(storedAfter, QStringLiteral("Brown"));
    QVERIFY(editingAfter);
    QCOMPARE(locksAfter, 1);
    QCOMPARE(locks(), 0);
  }

  void failedSaveOnClosingKeepsTheSiteForm() {
    QFETCH(QString, way);
    QFETCH(bool, discard);
    rights(true);
    const QString key = addInterview(QStringLiteral("Smith"));
    chooseForm(kDemoForm);
    auto w = openHub();
    TNvMSQuery &row = dm().qryAsses;
    QVERIFY(row.locate(QStringLiteral("UNIQUEKEY"), key));
    auto locks = [&] {
      return s->count(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                      {{"n", QStringLiteral("##LOCK-%KRASSES.") + key}});
    };
    bool shown = false;
    assessments_test::FullDiskLeave result;
    hv::test::whenModal([&](QWidget *win) {
      auto *form = qobject_cast<TfrmClassificationInterview *>(win);
      QVERIFY(form);
      shown = true;
      const auto leave = qScopeGuard([form] {
        if (form->isVisible()) {
          dtmKarrow->qryAsses.cancel();
          form->done(0);
        }
      });
      auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
      QVERIFY(name);
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Brown"));
      QCOMPARE(row.state(), hv::db::DataSetState::Edit);
      QCOMPARE(locks(), 1);
      auto leaveBy = [&] {
        if (way == QLatin1String("exit"))
          form->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
        else
          form->close();
      };
      result = assessments_test::leaveOnAFullDisk(form, discard, leaveBy, [&] {
        QCOMPARE(row.state(), hv::db::DataSetState::Edit);
        QCOMPARE(name->text(), QStringLiteral("Brown"));
        QCOMPARE(locks(), 1);
        QCOMPARE(nokName(key), QStringLiteral("Smith"));
      });
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(shown);
    assessments_test::checkFullDiskLeave(result, QStringLiteral("TfrmClassificationInterview.FormClose"), discard);
    QCOMPARE(nokName(key), discard ? QStringLiteral("Smith") : QStringLiteral("Brown"));
    QCOMPARE(row.state(), hv::db::DataSetState::Browse);
    QCOMPARE(locks(), 0);
  }

  void storedFormsBeyondWhatAFormHoldsAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("reason");
    auto form = [](const std::function<void(StreamComponent &)> &add) {
      StreamComponent root = hv::forms::DefaultInterviewForm();
      add(*root.findComponent(QStringLiteral("sbxClassificationForm")));
      return hv::forms::writeComponentStream(root);
    };
    QTest::newRow("a control at 100,000,000") << form([](StreamComponent &box) {
      box.children.push_back(hv::forms::MakeComponent("TLabel", "lblFar", {{"Left", StreamValue::fromInteger(100000000)},
                                                          {"Top", StreamValue::fromInteger(100000000)}}));
    }) << QStringLiteral("the Left of TLabel \"lblFar\" is 100000000, outside -32768 to 32767");
    QTest::newRow("over 3,000 components") << form([](StreamComponent &box) {
      for (int i = 0; i < 3000; ++i) box.children.push_back(hv::forms::MakeComponent("TLabel", "L" + QByteArray::number(i), {}));
    }) << QStringLiteral("more than 3,000 components, the most a form may hold");
    QTest::newRow("a list of 2,001 items") << form([](StreamComponent &box) {
      QStringList items;
      for (int i = 0; i < 2001; ++i) items << QString::number(i);
      box.children.push_back(hv::forms::MakeComponent("TDBRadioGroup", "rgrMany", {{"Items.Strings", StreamValue::fromStrings(items)}}));
    }) << QStringLiteral("more than 2,000 items, the most a list may hold");
    QTest::newRow("thirty one-bit pictures of 5,600 x 5,600") << form([](StreamComponent &box) {
      QImage picture(5600, 5600, QImage::Format_Mono);
      picture.fill(0);
      QByteArray file;
      QBuffer buffer(&file);
      buffer.open(QIODevice::WriteOnly);
      picture.save(&buffer, "PNG");
      const QByteArray data = QByteArray(1, char(9)) + "TPngImage" + file;
      for (int i = 0; i < 30; ++i)
        box.children.push_back(hv::forms::MakeComponent("TImage", "img" + QByteArray::number(i),
                                       {{"Width", StreamValue::fromInteger(100)}, {"Height", StreamValue::fromInteger(100)},
                                        {"Picture.Data", StreamValue::fromBinary(data)}}));
    }) << QStringLiteral("its pictures hold 940,800,000 pixels, more than the 16,777,216 (4,096 x 4,096) a form's "
                         "pictures may hold together");
    // A control bound to the interview's keys would move the interview to
    // another booking or person, or rewrite its key; one bound to a field
    // the designer does not offer its kind writes what no form may. The
    // keys are named first.
    auto bound = [&form](std::vector<std::pair<QByteArray, QByteArray>> controls) {
      return form([controls](StreamComponent &box) {
        int top = 40;
        for (const auto &[cls, field] : controls)
          box.children.push_back(hv::forms::MakeComponent(
              cls, "ctl" + field, {{"Left", StreamValue::fromInteger(8)}, {"Top", StreamValue::fromInteger(top += 30)},
                                   {"DataSource", StreamValue::fromIdent(QStringLiteral("dsDataSource"))},
                                   {"DataField", StreamValue::fromText(QString::fromLatin1(field))}}));
      });
    };
    QTest::newRow("an edit bound to the booking") << bound({{"TDBEdit", "BOOKNO"}})
                                                  << QStringLiteral("TDBEdit \"ctlBOOKNO\" is bound to BOOKNO, a key of the "
                                                                    "interview that no form may change");
    QTest::newRow("a combo box bound to the person") << bound({{"TDBComboBox", "ecsoid"}})
                                                     << QStringLiteral("TDBComboBox \"ctlecsoid\" is bound to ecsoid, a key");
    QTest::newRow("a date bound to the interview's key") << bound({{"TwwDBDateTimePicker", "UNIQUEKEY"}})
                                                         << QStringLiteral("is bound to UNIQUEKEY, a key");
    QTest::newRow("a field not offered, then a key")
        << bound({{"TDBEdit", "NOK_ADDRESS"}, {"TDBText", "BOOKNO"}})
        << QStringLiteral("TDBText \"ctlBOOKNO\" is bound to BOOKNO, a key");
    QTest::newRow("a stream of 9 MB") << form([](StreamComponent &box) {
      box.children.push_back(
          hv::forms::MakeComponent("TImage", "imgLarge", {{"Picture.Data", StreamValue::fromBinary(QByteArray(9 * 1024 * 1024, 'x'))}}));
    }) << QStringLiteral("more than the 8,388,608 bytes (8 MB) a form may take");
  }
  void storedFormsBeyondWhatAFormHoldsAreRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, reason);
    rights(true);
    const QString key = addInterview(QStringLiteral("Smith"));
    storeForm(stream);
    chooseForm(kOtherForm);
    auto w = openHub();
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
    bool shown = false;
    hv::test::whenModal([&](QWidget *win) {
      shown = true;
      win->close();
    }, w.get(), 500);
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    hv::test::runEventLoop(600);
    QVERIFY(!shown);
    QCOMPARE(boxes.texts().size(), 1);
    const QString text = boxes.texts()[0];
    QVERIFY2(text.startsWith(QStringLiteral("The stored form cannot be used: ")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" / procedure: TfrmAssesSelection.actViewRecordExecute")), qPrintable(text));
    QCOMPARE(nokName(key), QStringLiteral("Smith"));
    // Nothing was shown: no view row.
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("View Assessment Record")), 0);
  }

  // A control bound to a field the designer does not offer (the site's
  // catalogue lost it, or never offered it for the control's kind) is
  // shown bound to nothing: the form opens, one box names the control and
  // the field, and the control writes nothing.
  void aFieldNotOfferedIsShownBoundToNothing_data() {
    QTest::addColumn<QByteArray>("cls");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("a field not offered") << QByteArray("TDBEdit") << QByteArray("NOK_ADDRESS")
                                         << QStringLiteral("TDBEdit \"ctlNOK_ADDRESS\" is bound to the data field NOK_ADDRESS, "
                                                           "which the form designer does not offer for it");
    QTest::newRow("a field offered for another kind") << QByteArray("TDBCheckBox") << QByteArray("NOK_NAME")
                                                      << QStringLiteral("TDBCheckBox \"ctlNOK_NAME\" is bound to the data "
                                                                        "field NOK_NAME, which the form designer does not "
                                                                        "offer for it");
  }
  void aFieldNotOfferedIsShownBoundToNothing() {
    QFETCH(QByteArray, cls);
    QFETCH(QByteArray, field);
    QFETCH(QString, named);
    rights(true);
    const QString key = addInterview(QStringLiteral("Smith"));
    StreamComponent root = hv::forms::DefaultInterviewForm();
    root.findComponent(QStringLiteral("sbxClassificationForm"))
        ->children.push_back(hv::forms::MakeComponent(
            cls, "ctl" + field,
            {{"Left", StreamValue::fromInteger(8)}, {"Top", StreamValue::fromInteger(70)},
             {"Width", StreamValue::fromInteger(120)}, {"Height", StreamValue::fromInteger(21)},
             {"DataSource", StreamValue::fromIdent(QStringLiteral("dsDataSource"))},
             {"DataField", StreamValue::fromText(QString::fromLatin1(field))}}));
    storeForm(hv::forms::writeComponentStream(root));
    chooseForm(kOtherForm);
    auto w = openHub();
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
    bool shown = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *win) {
      shown = true;
      QWidget *control = win->findChild<QWidget *>(QString::fromLatin1("ctl" + field));
      QVERIFY(control);
      QVERIFY(control->isVisible());
      QVERIFY(!control->isEnabled());
      if (auto *edit = qobject_cast<hv::ui::DBEdit *>(control)) {
        QCOMPARE(edit->text(), QString());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Elm Street"));
      } else if (auto *box = qobject_cast<hv::ui::DBCheckBox *>(control)) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      }
      win->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    hv::test::runEventLoop(200);
    QVERIFY(shown);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().at(0).contains(named), qPrintable(boxes.texts().at(0)));
    QCOMPARE(nokName(key), QStringLiteral("Smith"));
    QVERIFY(s->scalar(QStringLiteral("SELECT NOK_ADDRESS FROM KRASSES WHERE UNIQUEKEY = :k"), {{"k", key}}).isNull());
  }

  // "Design Form" opens the site's form in its edit mode with the designer
  // beside it; the designer's Save stores the design in the site's form
  // row. The booking's interview is not touched.
  void anAdministratorDesignsTheSiteFormWhereItIsOpened() {
    rights(true);
    dm().xsJailCFGAccessLevel = QStringLiteral("FA");
    const QString key = addInterview(QStringLiteral("Smith"));
    storeForm(hv::forms::writeComponentStream(hv::forms::DefaultInterviewForm()));
    chooseForm(kOtherForm);
    dm().xbCustodyAssessment = false;
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    bool shown = false;
    // The records window runs modally, as the record view opens it.
    hv::test::whenModal([&](QWidget *win) {
      auto *hub = qobject_cast<TfrmAssesSelection *>(win);
      QVERIFY(hub);
      hv::ui::Action::updateAll();
      QVERIFY(hub->btnDesignForm);
      QVERIFY(hub->btnDesignForm->isVisible());
      QVERIFY(hub->btnDesignForm->isEnabled());
      hv::test::whenModal([&](QWidget *inner) {
        auto *form = qobject_cast<TfrmClassificationInterview *>(inner);
        QVERIFY(form);
        shown = true;
        QVERIFY(form->xbEdit);
        TfrmUserDefForms *d = UserDefFormDesigner();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // The title dragged 16 pixels down, then saved.
        hv::forms::TFormDesigner *designer = form->cmpFormDesigner;
        const QPoint at = designer->rectOnSurface(QStringLiteral("Label2")).center();
        QTest::mousePress(designer->surface(), Qt::LeftButton, {}, at);
        QTest::mouseMove(designer->surface(), at + QPoint(0, 8));
        QTest::mouseMove(designer->surface(), at + QPoint(0, 16));
        QTest::mouseRelease(designer->surface(), Qt::LeftButton, {}, at + QPoint(0, 16));
        // A click as the window system gives it: the designer is not
        // blocked by the records window under the form.
        QWidget *save = d->RzToolbar1->widgetForAction(d->actSave);
        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, save->mapTo(d, save->rect().center()));
        form->close();
      }, hub);
      QTest::mouseClick(hub->btnDesignForm, Qt::LeftButton);
      hub->close();
    });
    TfrmAssesSelection::ShowAssessmentSelection(false, false);
    QVERIFY(shown);
    QVERIFY(!UserDefFormDesigner());
    const StreamComponent saved = hv::forms::readComponentStream(
        s->scalar(QStringLiteral("SELECT FORM_DFM FROM cfg_userdef_forms WHERE UNIQUEKEY = :K"), {{"K", kOtherForm}})
            .toByteArray());
    QCOMPARE(saved.findComponent(QStringLiteral("Label2"))->integer("Top"), 24);
    QCOMPARE(nokName(key), QStringLiteral("Smith"));
  }

  // Only on the site's own form, and only for the jail configuration right.
  void designFormNeedsTheSiteFormAndTheConfigurationRight_data() {
    QTest::addColumn<QString>("configurationRight");
    QTest::addColumn<bool>("siteForm");
    QTest::addColumn<bool>("custody");
    QTest::addColumn<bool>("offered");
    QTest::newRow("the right, the site's form") << QStringLiteral("FA") << true << false << true;
    QTest::newRow("limited access") << QStringLiteral("LA") << true << false << false;
    QTest::newRow("no access") << QStringLiteral("XX") << true << false << false;
    QTest::newRow("nobody filled the right") << QString() << true << false << false;
    QTest::newRow("the fixed questionnaire") << QStringLiteral("FA") << false << false << false;
    QTest::newRow("custody classifications") << QStringLiteral("FA") << true << true << false;
  }
  void designFormNeedsTheSiteFormAndTheConfigurationRight() {
    QFETCH(QString, configurationRight);
    QFETCH(bool, siteForm);
    QFETCH(bool, custody);
    QFETCH(bool, offered);
    rights(true);
    dm().xsJailCFGAccessLevel = configurationRight;
    chooseForm(kDemoForm);
    auto w = openHub(siteForm, custody);
    QCOMPARE(w->btnDesignForm != nullptr, offered);
    QCOMPARE(hv::test::findButton(w.get(), QStringLiteral("Design Form")) != nullptr, offered);
    if (offered) QVERIFY(w->btnDesignForm->isVisible());
  }
};

QTEST_MAIN(TestHubUserForm)
#include "test_hubuserform.moc"
