// The assessment records window opening the site's own interview form
// (the record view's "Classification Interview(s)" menu makes the chosen
// form current first), through its real buttons on a demo booking: Add
// opens the new interview in the form and closing stores what was typed;
// View opens the current interview, read-only for an officer who may only
// view; a stored form beyond what a form may hold, or with a control far
// outside the form, is refused with the reason and no window.
#include <QTest>

#include <QLabel>

#include "assessmenthub/fmAssesSelection.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "inmatedetails_fixture.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"
#include "userforms/componentstream.h"
#include "userforms/fmClassificationInterview.h"
#include "userforms/userformview.h"

using hv::forms::StreamComponent;
using hv::forms::StreamValue;
using hv::ui::ScopedMessageResponder;
using inmate_test::InmateSuite;

namespace {

const QString kDemoForm = QStringLiteral("0ICoc7DhgrlnPf6u4Tjew1");
const QString kOtherForm = QStringLiteral("HubTestForm00000000001");

StreamComponent control(const char *cls, const QByteArray &name, std::vector<hv::forms::StreamProperty> props) {
  StreamComponent c;
  c.className = cls;
  c.name = name;
  c.properties = std::move(props);
  return c;
}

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
  std::unique_ptr<TfrmAssesSelection> openHub() {
    dm().xbCustodyAssessment = false;
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    auto w = std::make_unique<TfrmAssesSelection>(false, false);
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
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    dm().xsInmateFullName = QStringLiteral("DOE, JOHN");
  }
  void cleanup() {
    if (dtmJAILCFG) dtmJAILCFG->qryCfg_UserDef_Forms.close();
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
    bool shown = false;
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
      form->close();
    }, w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(nokName(key), addEdit ? QStringLiteral("Brown") : QStringLiteral("Smith"));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("View Assessment Record")), 1);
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
      box.children.push_back(control("TLabel", "lblFar", {{"Left", StreamValue::fromInteger(100000000)},
                                                          {"Top", StreamValue::fromInteger(100000000)}}));
    }) << QStringLiteral("the Left of TLabel \"lblFar\" is 100000000, outside -32768 to 32767");
    QTest::newRow("over 3,000 components") << form([](StreamComponent &box) {
      for (int i = 0; i < 3000; ++i) box.children.push_back(control("TLabel", "L" + QByteArray::number(i), {}));
    }) << QStringLiteral("more than 3,000 components, the most a form may hold");
    QTest::newRow("a list of 2,001 items") << form([](StreamComponent &box) {
      QStringList items;
      for (int i = 0; i < 2001; ++i) items << QString::number(i);
      box.children.push_back(control("TDBRadioGroup", "rgrMany", {{"Items.Strings", StreamValue::fromStrings(items)}}));
    }) << QStringLiteral("more than 2,000 items, the most a list may hold");
    QTest::newRow("a stream of 9 MB") << form([](StreamComponent &box) {
      box.children.push_back(
          control("TImage", "imgLarge", {{"Picture.Data", StreamValue::fromBinary(QByteArray(9 * 1024 * 1024, 'x'))}}));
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
  }
};

QTEST_MAIN(TestHubUserForm)
#include "test_hubuserform.moc"
