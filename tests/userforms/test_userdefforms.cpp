// The stored forms' data module on the demo suite: the employee lookup's
// column lines, the field catalogue, the print request's refusals and the
// row a save writes into.
#include <QTest>

#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/serverdouble.h"
#include "support/suite_fixture.h"
#include "tds/tdstestserver.h"
#include "userforms/componentstream.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/userformview.h"
#include "userforms_fixture.h"

namespace {

const QString kDemoForm = QStringLiteral("0ICoc7DhgrlnPf6u4Tjew1");
const QString kNewForm = QStringLiteral("2nEwFormNeverDesigned1");
const QString kSiteForm = QStringLiteral("SiteServerForm00000001");
const QString kChangedMeanwhile = QStringLiteral(
    "This form has been changed by another user since you opened it. Your design was not saved; close the designer "
    "and open the form again.");

// The demo's interview form with one label where a designer put it.
hv::forms::StreamComponent FormWithLabelAt(int left, int top) {
  hv::forms::StreamComponent form = hv::forms::DefaultInterviewForm();
  hv::forms::StreamComponent *label = form.findComponent(QStringLiteral("Label2"));
  label->set("Left", hv::forms::StreamValue::fromInteger(left));
  label->set("Top", hv::forms::StreamValue::fromInteger(top));
  return form;
}

// A site's SQL Server holding one stored form: a double of the server's
// side. It answers every read of cfg_userdef_forms with the form's row
// (FORM_DFM an image column) and keeps what it is sent to run.
class FormServer : public hv::test::ServerDouble {
 public:
  struct Sent {
    QString sql;
    QVariantMap params;
  };
  QList<Sent> sent;
  QByteArray stored;

  hv::db::ResultSet select(const QString &sql, const hv::db::ParamValues &) override {
    hv::db::ResultSet rs;
    if (!sql.contains(QLatin1String("cfg_userdef_forms"), Qt::CaseInsensitive)) return rs;
    const QList<QPair<const char *, const char *>> columns{
        {"UNIQUEKEY", "varchar(22)"}, {"FORM_TYPE", "int"}, {"FORM_NAME", "varchar(50)"}, {"FORM_DFM", "image"}};
    for (const auto &[name, type] : columns)
      rs.columns.push_back(hv::db::ResultColumn{QLatin1String(name), QLatin1String(type), QStringLiteral("cfg_userdef_forms"),
                                                QLatin1String(name)});
    rs.rows.push_back({kSiteForm, 1, QStringLiteral("Site Interview"), stored});
    return rs;
  }
  int execute(const QString &sql, const hv::db::ParamValues &params) override {
    QVariantMap p;
    for (const auto &[name, value] : params) p.insert(name, value);
    sent << Sent{sql, p};
    if (sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)) {
      for (const QVariant &v : p)
        if (v.typeId() == QMetaType::QByteArray) stored = v.toByteArray();
      return 1;
    }
    return 0;
  }
};

class FormServerConnection : public hv::db::Connection {
 public:
  explicit FormServerConnection(FormServer *server) : server_(server) {
    setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL"));
  }

 protected:
  void doConnect() override { setBackend(std::unique_ptr<hv::db::Backend>(server_)); }

 private:
  FormServer *server_;
};

// A site's stored form on its SQL Server, in the form list and loaded as
// the designer loads it.
struct SiteFormOpened {
  FormServer *server = new FormServer;  // the connection's once connected
  FormServerConnection connection{server};
  TNvMSQuery forms;
  QByteArray stream;

  explicit SiteFormOpened(const QByteArray &stored) {
    server->stored = stored;
    forms.setConnection(&connection);
    forms.setSqlText(QStringLiteral("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE"));
    forms.paramByName(QStringLiteral("FORM_TYPE")).value = 1;
  }
  ~SiteFormOpened() { forms.close(); }
  bool load() {
    forms.open();
    return UserDefForms().LoadFormStream(stream, &forms.fieldByName(QStringLiteral("FORM_DFM")));
  }
};

}  // namespace

class TestUserDefForms : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  std::unique_ptr<TNvConfigInfo> config_;
  std::unique_ptr<TNvSQLDatabase> jail_;
  std::unique_ptr<TNvMSQuery> forms_;

  QByteArray storedForm(const QString &key) {
    return userforms_test::JailValue(suite_, QStringLiteral("cfg_userdef_forms"), QStringLiteral("FORM_DFM"), key).toByteArray();
  }

 private slots:
  void initTestCase() {
    place_ = std::make_unique<hv::test::ProgramInSuite>(suite_);
    config_ = std::make_unique<TNvConfigInfo>();
    jail_ = std::make_unique<TNvSQLDatabase>();
    SetupSuiteConnection(*jail_, QStringLiteral("dbJail"), config_.get(), QStringLiteral("JAIL"));
    hv::db::Connection c;
    c.setConnectionString(suite_.jailConnectionString());
    c.execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) "
                             "VALUES (1, 'Never Designed', NULL, :K)"),
              {{QStringLiteral("K"), kNewForm}});
    forms_ = std::make_unique<TNvMSQuery>();
    forms_->setConnection(jail_.get());
    forms_->setSqlText(QStringLiteral("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE"));
    forms_->paramByName(QStringLiteral("FORM_TYPE")).value = 1;
    forms_->open();
  }
  void cleanupTestCase() {
    forms_.reset();
    delete dtmUserDefForms;
    jail_.reset();
    place_.reset();
  }

  void lookupColumnsFormatted() {
    TNvUserFormLookupDisplay name(QStringLiteral("NAME"), QStringLiteral("NAME"), 40);
    TNvUserFormLookupDisplay perNo(QStringLiteral("PERNO"), QStringLiteral("PER. NO."), 15);
    TNvUserFormLookup lookup(nullptr, QStringLiteral("NAME"), {&name, &perNo});
    QCOMPARE(lookup.FormatLookupDisplayed(), QStringLiteral("NAME\t40\tNAME\tT\r\nPERNO\t15\tPER. NO.\tT\r\n"));
    QCOMPARE(lookup.LookupFieldName(), QStringLiteral("NAME"));
    QCOMPARE(lookup.GetDisplayLine(1), &perNo);
    QCOMPARE(lookup.GetDisplayLine(2), nullptr);
  }

  void settingAColumnPastTheEndLeavesAGap() {
    TNvUserFormLookupDisplay a(QStringLiteral("A"), QStringLiteral("A"), 1), b(QStringLiteral("B"), QStringLiteral("B"), 2),
        f(QStringLiteral("F"), QStringLiteral("F"), 6);
    TNvUserFormLookup lookup(nullptr, QStringLiteral("A"), {&a, &b});
    lookup.SetDisplayLine(5, &f);
    QCOMPARE(lookup.Count(), 6);
    for (int i = 2; i <= 4; ++i) QCOMPARE(lookup.GetDisplayLine(i), nullptr);
    QCOMPARE(lookup.GetDisplayLine(5), &f);
    QCOMPARE(lookup.GetDisplayLine(6), nullptr);
    QCOMPARE(lookup.FormatLookupDisplayed(), QStringLiteral("A\t1\tA\tT\r\nB\t2\tB\tT\r\nF\t6\tF\tT\r\n"));
  }

  void catalogueByKind_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("names");
    // The demo catalogue's columns of each kind, by name.
    QTest::newRow("text") << 1
                          << QStringList{QStringLiteral("EMPLOYER"), QStringLiteral("GANGNAME"), QStringLiteral("NOK_NAME"),
                                         QStringLiteral("NOK_PHONE"), QStringLiteral("OCCUPAT")};
    QTest::newRow("check box") << 3
                               << QStringList{QStringLiteral("ARREST_BEFORE"), QStringLiteral("PAROLE"),
                                              QStringLiteral("PROBATION")};
    QTest::newRow("lookup") << 8 << QStringList{QStringLiteral("INTERVIEWEDBY")};
    QTest::newRow("picture: none") << 5 << QStringList();
    QTest::newRow("unknown kind") << 42 << QStringList();
  }
  void catalogueByKind() {
    QFETCH(int, type);
    QFETCH(QStringList, names);
    UserDefForms().OpenFieldCatalogue(1);
    QStringList list{QStringLiteral("kept")};
    QCOMPARE(UserDefForms().GetFieldNamesByType(list, type), int(names.size()));
    QCOMPARE(list, QStringList{QStringLiteral("kept")} + names);
  }

  void aMissingReportFileIsShown() {
    hv::ui::ScopedMessageResponder boxes;
    TNvUserFormPrint request(UserFormReportFile(QStringLiteral("No Such Form")), QStringLiteral("UKEY"), true,
                             QStringLiteral("0SomeAssessmentKey0001"), false, QString(), QString());
    QVERIFY(!UserDefForms().PrintUserForm(request));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, hv::ui::MsgKind::Error);
    QVERIFY2(boxes.texts()[0].startsWith(QStringLiteral("There was a problem running the requested report:\r\n")),
             qPrintable(boxes.texts()[0]));
    QVERIFY2(boxes.texts()[0].contains(QStringLiteral("REPORTS/No Such Form.rpt")), qPrintable(boxes.texts()[0]));
  }

  void aFormNameWithAPathIsRefused_data() {
    QTest::addColumn<QString>("formName");
    QTest::newRow("climbing out") << QStringLiteral("..\\..\\Windows\\evil");
    QTest::newRow("slashes") << QStringLiteral("../../tmp/evil");
    QTest::newRow("a drive") << QStringLiteral("C:\\evil");
  }
  void aFormNameWithAPathIsRefused() {
    QFETCH(QString, formName);
    hv::ui::ScopedMessageResponder boxes;
    TNvUserFormPrint request(UserFormReportFile(formName), QStringLiteral("UKEY"), true, QStringLiteral("k"), false,
                             QString(), QString());
    QVERIFY(!UserDefForms().PrintUserForm(request));
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY2(boxes.texts()[0].contains(QStringLiteral("must not hold a path")), qPrintable(boxes.texts()[0]));
  }

  void aNeverDesignedFormSavesIntoItsOwnRow() {
    const QByteArray demoBefore = storedForm(kDemoForm);
    QVERIFY(demoBefore.startsWith("TPF0"));
    QByteArray stream;
    QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), kDemoForm));
    QVERIFY(UserDefForms().LoadFormStream(stream, &forms_->fieldByName(QStringLiteral("FORM_DFM"))));
    QCOMPARE(stream, demoBefore);
    QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), kNewForm));
    stream.clear();
    QVERIFY(!UserDefForms().LoadFormStream(stream, &forms_->fieldByName(QStringLiteral("FORM_DFM"))));
    QVERIFY(stream.isEmpty());
    // The list moves on before the save: the save still finds its row.
    QVERIFY(forms_->locate(QStringLiteral("UNIQUEKEY"), kDemoForm));
    const hv::forms::StreamComponent form = hv::forms::DefaultInterviewForm();
    QVERIFY(UserDefForms().SaveForm(1, form));
    QCOMPARE(storedForm(kDemoForm), demoBefore);
    QCOMPARE(hv::forms::readComponentStream(storedForm(kNewForm)), form);
  }

  // A site on SQL Server: the designer's save writes the form into its row
  // by its key, under the row's lock, as the server's update.
  void theSaveWritesTheSitesFormOnSqlServer() {
    SiteFormOpened site(hv::forms::writeComponentStream(hv::forms::DefaultInterviewForm()));
    QVERIFY(site.load());
    FormServer *server = site.server;
    hv::forms::StreamComponent form = hv::forms::readComponentStream(site.stream);
    form.findComponent(QStringLiteral("Label2"))->set("Top", hv::forms::StreamValue::fromInteger(24));
    QVERIFY(UserDefForms().SaveForm(1, form));
    QCOMPARE(hv::forms::readComponentStream(server->stored), form);
    QStringList statements;
    for (const FormServer::Sent &s : server->sent) statements << s.sql;
    const QString all = statements.join(u'\n');
    QVERIFY2(all.contains(QLatin1String("[tempdb].[dbo].[##LOCK-")), qPrintable(all));
    bool byKey = false;
    for (const FormServer::Sent &s : server->sent)
      if (s.sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) && s.params.values().contains(kSiteForm)) byKey = true;
    QVERIFY2(byKey, qPrintable(all));
  }

  // Two administrators design the same form: A saves first; B, who opened
  // it before A's save, is told and writes nothing. Saved again from a
  // fresh opening, B's design goes in.
  void aFormChangedSinceItWasOpenedIsNotOverwritten_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded suite") << false;
    // Both programs through the FreeTDS driver to the TDS test server
    // (tests/support/tds), as at a site.
    QTest::newRow("SQL Server") << true;
  }
  void aFormChangedSinceItWasOpenedIsNotOverwritten() {
    QFETCH(bool, sqlServer);
    const QString key = sqlServer ? QStringLiteral("TwoDesignersOnServer01") : QStringLiteral("TwoDesignersForm000001");
    std::unique_ptr<hv::test::TdsTestServer> server;
    QString connectionString = suite_.jailConnectionString();
    if (sqlServer) {
      server = std::make_unique<hv::test::TdsTestServer>(QFileInfo(suite_.databaseFile(QStringLiteral("JAIL"))).absolutePath());
      HV_NEED_TDS_SERVER(*server);
      server->declareColumn(QStringLiteral("cfg_userdef_forms"), QStringLiteral("FORM_DFM"), QStringLiteral("image"));
      connectionString = server->connectionString(QStringLiteral("JAIL"));
    }
    hv::db::Connection mine, other;  // B's program and A's
    mine.setConnectionString(connectionString);
    other.setConnectionString(connectionString);
    TNvMSQuery forms;
    forms.setConnection(&mine);
    forms.setSqlText(QStringLiteral("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE"));
    forms.paramByName(QStringLiteral("FORM_TYPE")).value = 1;
    other.execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) "
                                 "VALUES (1, 'Two Designers', :F, :K)"),
                  {{QStringLiteral("F"), hv::forms::writeComponentStream(FormWithLabelAt(8, 8))}, {QStringLiteral("K"), key}});
    forms.open();
    QVERIFY(forms.locate(QStringLiteral("UNIQUEKEY"), key));
    QByteArray stream;
    QVERIFY(UserDefForms().LoadFormStream(stream, &forms.fieldByName(QStringLiteral("FORM_DFM"))));
    const QByteArray byA = hv::forms::writeComponentStream(FormWithLabelAt(96, 8));
    other.execute(QStringLiteral("UPDATE cfg_userdef_forms SET FORM_DFM = :F WHERE UNIQUEKEY = :K"),
                  {{QStringLiteral("F"), byA}, {QStringLiteral("K"), key}});
    {
      hv::ui::ScopedMessageResponder boxes;
      QVERIFY(!UserDefForms().SaveForm(1, FormWithLabelAt(448, 496)));
      QCOMPARE(boxes.texts(), QStringList{kChangedMeanwhile});
      QCOMPARE(boxes.requests()[0].kind, hv::ui::MsgKind::Warning);
    }
    QCOMPARE(storedForm(key), byA);
    // The row is left as it was found: not in edit, not locked.
    QCOMPARE(forms.state(), hv::db::DataSetState::Browse);
    QVERIFY(forms.HeldLockName().isEmpty());
    // Opened again, the form saves, and saves again.
    forms.refresh();
    QVERIFY(forms.locate(QStringLiteral("UNIQUEKEY"), key));
    QVERIFY(UserDefForms().LoadFormStream(stream, &forms.fieldByName(QStringLiteral("FORM_DFM"))));
    QCOMPARE(stream, byA);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(UserDefForms().SaveForm(1, FormWithLabelAt(448, 496)));
    QVERIFY(UserDefForms().SaveForm(1, FormWithLabelAt(448, 504)));
    QCOMPARE(boxes.requests().size(), 0);
    QCOMPARE(hv::forms::readComponentStream(storedForm(key)), FormWithLabelAt(448, 504));
    forms.close();
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      // B's refused save and his two saves each under the row's lock; the
      // updates are A's and B's two saves: none from the refused one.
      QCOMPARE(server->requests().filter(QStringLiteral("CREATE TABLE [tempdb].[dbo].[##LOCK-")).size(), 3);
      QCOMPARE(server->requests().filter(QRegularExpression(QStringLiteral("^(BATCH|RPC).*UPDATE .*cfg_userdef_forms"),
                                                            QRegularExpression::CaseInsensitiveOption)).size(), 3);
    }
  }

  // The same on a site's SQL Server: under the row's lock the stored form
  // is read again; changed meanwhile, no UPDATE is sent and the lock goes.
  void aFormChangedMeanwhileIsNotOverwrittenOnSqlServer() {
    SiteFormOpened site(hv::forms::writeComponentStream(FormWithLabelAt(8, 8)));
    QVERIFY(site.load());
    FormServer *server = site.server;
    const QByteArray byA = hv::forms::writeComponentStream(FormWithLabelAt(96, 8));
    server->stored = byA;
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!UserDefForms().SaveForm(1, FormWithLabelAt(448, 496)));
    QCOMPARE(boxes.texts(), QStringList{kChangedMeanwhile});
    QCOMPARE(server->stored, byA);
    QStringList statements;
    for (const FormServer::Sent &s : server->sent) statements << s.sql;
    const QString all = statements.join(u'\n');
    QVERIFY2(!all.contains(QLatin1String("UPDATE"), Qt::CaseInsensitive), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("CREATE TABLE [tempdb].[dbo].[##LOCK-")), qPrintable(all));
    QVERIFY2(statements.last().startsWith(QLatin1String("DROP TABLE [tempdb].[dbo].[##LOCK-")), qPrintable(all));
  }

  void aSaveErrorIsReportedAndAnswersFalse() {
    hv::ui::ScopedMessageResponder boxes;
    TdtmUserDefForms module;
    QVERIFY(!module.SaveForm(1, hv::forms::DefaultInterviewForm()));
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts()[0].endsWith(QStringLiteral(" On TdtmUserDefForms.SaveForm")));
  }
};

QTEST_MAIN(TestUserDefForms)
#include "test_userdefforms.moc"
