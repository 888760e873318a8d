// The record view at a site: a booking opened and closed with every suite
// connection reaching SQL Server through the real FreeTDS ODBC driver
// (the TDS test server, tests/support/tds, at the site's connection
// strings): nothing refused by the server, no transaction left open, no
// record lock left behind.
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "platform/db/connection.h"
#include "platform/ui/messagebox.h"
#include "recordview_fixture.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

class TestRecordViewSqlServer : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  QString notServed;

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>(hv::test::TdsTestServer::serving(server, &notServed));
    HV_NEED_TDS_SERVER(*server);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
  }
  void cleanup() {
    s.reset();
    server.reset();
  }

  void openedAndClosed_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("current booking") << Mode::Current;
    QTest::newRow("released booking") << Mode::Released;
  }
  void openedAndClosed() {
    QFETCH(Mode, mode);
    QCOMPARE(s->dm().dbJAIL.dialect(), hv::db::Dialect::SqlServer);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), mode);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Inmate Record [Book No # %1 ]").arg(s->dm().xsKRNO));
    w->close();
    w.reset();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    // The booking was read through the server.
    QVERIFY(!server->requests().filter(QStringLiteral("KARROW"), Qt::CaseInsensitive).isEmpty());
    const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
  }
};

QTEST_MAIN(TestRecordViewSqlServer)
#include "test_recordviewsqlserver.moc"
