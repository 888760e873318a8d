// The consulate notification dialog: the entry's text, each button writing
// the log entry and its link to the booking under one new number, nothing
// written by showing the dialog or by closing it by its frame, an inmate
// without a cell.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_view/fmINSCountrySelection.h"
#include "recordview_fixture.h"
#include "support/uitest.h"

using recordview_test::Mode;

// Test functions for the consulate notification dialog; init builds a fresh RecordViewSuite and
// opens booking DEMO_FA, and cleanup tears both down, so no test sees another's rows.
class TestConsulate : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  // The record view on the booking; cleanup destroys it before the suite that opened it.
  std::unique_ptr<TfrmKRInmRecView> w;
  // Booking number read from the data module after opening; buttons() expects the new link row to
  // carry it.
  QString book;

  // Counts every row of the table, not only this booking's, so tests compare counts before and
  // after.
  int rows(const char *table) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
  }
  // Moves the shared country-code dataset to the given code, opening it first if closed; the tests
  // then build the dialog expecting that country's details. A failed QVERIFY here returns only
  // from this helper.
  void country(const QString &code) {
    hv::db::DataSet &c = dtmJAILCFG->tblINSCountryCodes;
    if (!c.active()) c.open();
    QVERIFY(c.locate(QStringLiteral("COUNTRYCODE"), code));
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    // Clears GT's middle name and address parts so noMiddleNameNoCity sees those fields empty.
    s->execute(QStringLiteral("UPDATE CFGINSCOUNTRYCODE SET MiddleName = NULL, City = NULL, State = NULL, Zipcode = NULL "
                              "WHERE COUNTRYCODE = 'GT'"));
    // Answers any message box raised while the view opens, until the end of this block.
    hv::ui::ScopedMessageResponder boxes;
    w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    book = s->dm().xsKRNO;
  }
  void cleanup() {
    if (w) w->hide();
    w.reset();
    s.reset();
  }

  void entryText_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("Consulate Notification \r\n\r\n");
    QTest::addRow("Mexico, successful")
        << "MX" << true
        << head + "Country: MEXICO         Country Code: MX\r\n\r\nELENA M ORTIZ\r\n1 Consulate Plaza\r\nCOLUMBUS, OH 43215\r\n"
                  "(614)555-0140\r\n(614)555-0141\r\nconsulmex@example.org\r\n\r\nNotification was Successful\r\n";
    // The unsuccessful line has a space before its CRLF; the successful one does not.
    QTest::addRow("Mexico, unsuccessful")
        << "MX" << false
        << head + "Country: MEXICO         Country Code: MX\r\n\r\nELENA M ORTIZ\r\n1 Consulate Plaza\r\nCOLUMBUS, OH 43215\r\n"
                  "(614)555-0140\r\n(614)555-0141\r\nconsulmex@example.org\r\n\r\nNotification was Unsuccessful \r\n";
  }
  void entryText() {
    QFETCH(QString, code);
    QFETCH(bool, success);
    QFETCH(QString, text);
    country(code);
    TfrmINSCountrySelection d;
    QCOMPARE(d.MakeLogEntry(success), text);
  }

  void noMiddleNameNoCity() {
    country(QStringLiteral("GT"));
    TfrmINSCountrySelection d;
    // Splitting on CRLF puts the heading at 0, the country at 2, the name at 4, the street at 5
    // and the city line at 6; value() yields an empty string for a missing line instead of
    // failing.
    const QStringList lines = d.MakeLogEntry(true).split(QStringLiteral("\r\n"));
    const QString first = s->scalar(QStringLiteral("SELECT FirstName FROM CFGINSCOUNTRYCODE WHERE COUNTRYCODE = 'GT'")).toString().trimmed();
    const QString last = s->scalar(QStringLiteral("SELECT LastName FROM CFGINSCOUNTRYCODE WHERE COUNTRYCODE = 'GT'")).toString().trimmed();
    // With no middle name, the two separators meet: first name, two spaces, last name.
    QCOMPARE(lines.value(4), first + QStringLiteral("  ") + last);
    // City, state and zip all empty leave only the comma and two spaces.
    QCOMPARE(lines.value(6), QStringLiteral(",  "));
  }

  void buttons_data() {
    QTest::addColumn<bool>("success");
    QTest::addRow("Successful") << true;
    QTest::addRow("Unsuccessful") << false;
  }
  void buttons() {
    QFETCH(bool, success);
    country(QStringLiteral("MX"));
    const int logs = rows("KRLOG"), links = rows("JL_KR_XREF");
    // -1 shows the dialog callback never ran.
    int logsShown = -1, linksShown = -1;
    // Runs when the dialog opens modally, so the counts taken here show what merely showing it
    // wrote.
    hv::test::whenModal([&](QWidget *dialog) {
      auto *d = static_cast<TfrmINSCountrySelection *>(dialog);
      logsShown = rows("KRLOG");
      linksShown = rows("JL_KR_XREF");
      QCOMPARE(d->windowTitle(), QStringLiteral("Consulate Notification Information"));
      QCOMPARE(d->countryFields.value(11)->text(), QStringLiteral("(614)555-0140"));
      QVERIFY(d->chkNotification->isChecked());
      (success ? d->btnSuccesful : d->btnUnsuccessful)->click();
    });
    hv::ui::ScopedMessageResponder boxes;
    // Either button closes the dialog with mrOk.
    QCOMPARE(ShowINSCountrySelection(w.get()), int(hv::ui::mrOk));
    // Neither button may raise a message box.
    QCOMPARE(boxes.texts(), QStringList());
    // Showing wrote nothing; the button wrote both rows.
    QCOMPARE(logsShown, logs);
    QCOMPARE(linksShown, links);
    QCOMPARE(rows("KRLOG"), logs + 1);
    QCOMPARE(rows("JL_KR_XREF"), links + 1);
    // Joins each CONS log row to its link through the shared log number; exactly one pair must
    // result.
    const auto row = s->karrow().jail().select(
        QStringLiteral("SELECT L.JAILLOGNO, L.LOGCODE, L.CODEDESC, L.LOGENTRY, L.USERNAME, X.BOOKNO, X.MNINO FROM KRLOG L "
                       "JOIN JL_KR_XREF X ON X.JAILOGNO = L.JAILLOGNO WHERE L.LOGCODE = 'CONS'"));
    QCOMPARE(int(row.rows.size()), 1);
    const QVariantList &r = row.rows.front();
    QCOMPARE(r.value(1).toString(), QStringLiteral("CONS"));
    QCOMPARE(r.value(2).toString(), QStringLiteral("Consulate notification"));
    QVERIFY(r.value(3).toString().endsWith(success ? QStringLiteral("Notification was Successful\r\n")
                                                   : QStringLiteral("Notification was Unsuccessful \r\n")));
    // The user name is the login the view was opened with in init.
    QCOMPARE(r.value(4).toString(), QStringLiteral("DEMO_FA"));
    QCOMPARE(r.value(5).toString(), book);
    QCOMPARE(r.value(6).toString(), s->dm().xsKRMNINO);
  }

  void closedByItsFrameWritesNothing() {
    country(QStringLiteral("MX"));
    const int logs = rows("KRLOG"), links = rows("JL_KR_XREF");
    hv::test::whenModal([&](QWidget *dialog) {
      QVERIFY(s->dm().qryOfficerLog.state() == hv::db::DataSetState::Insert);
      dialog->close();
    });
    hv::ui::ScopedMessageResponder boxes;
    // Closing by the frame yields mrCancel and writes no row to either table.
    QCOMPARE(ShowINSCountrySelection(w.get()), int(hv::ui::mrCancel));
    QCOMPARE(rows("KRLOG"), logs);
    QCOMPARE(rows("JL_KR_XREF"), links);
    QVERIFY(s->dm().qryOfficerLog.state() != hv::db::DataSetState::Insert);
  }

  void inmateWithoutACellHasNoDorm() {
    // Removes the booking's cell, then refreshes the booking dataset so the view reads the change.
    s->execute(QStringLiteral("UPDATE KARROW SET CELLKEY = NULL WHERE BOOKNO = :b"), {{"b", book}});
    s->dm().tblKarrow.refresh();
    country(QStringLiteral("MX"));
    // The "unset" marker tells a callback that never ran apart from a dorm code read as empty.
    QString dorm = QStringLiteral("unset");
    hv::test::whenModal([&](QWidget *dialog) {
      // The dorm code is read from the pending log row before the button saves it.
      dorm = s->dm().qryOfficerLog.fieldByName(QStringLiteral("DOORMSCODE")).asString();
      static_cast<TfrmINSCountrySelection *>(dialog)->btnSuccesful->click();
    });
    hv::ui::ScopedMessageResponder boxes;
    ShowINSCountrySelection(w.get());
    QCOMPARE(dorm, QString());
  }
};

QTEST_MAIN(TestConsulate)
#include "test_consulate.moc"
