// Rule lists with their error cursor, and the quoted timestamps of the
// movement reports' conditions.
#include <QTest>

#include "foundation/validation/jailpermissions.h"
#include "foundation/validation/validationtools.h"
#include "platform/sys/formatsettings.h"

Q_DECLARE_METATYPE(hv::db::Dialect)

namespace {
TValidationRule *rule(const QString &caption, TValidationStatus outcome, int *calls = nullptr) {
  return new TValidationRule(caption, caption + QStringLiteral(" message"), nullptr, [outcome, calls](TValidationRule *r) {
    if (calls) ++*calls;
    r->SetStatus(outcome);
  });
}
}  // namespace

class TestValidation : public QObject {
  Q_OBJECT
 private slots:
  void cursorBeforeValidate() {
    TValidationList list;
    list.Add(rule(QStringLiteral("A"), vsFailed));
    QVERIFY(!list.AllRulesPassed());
    QVERIFY(list.BeginningOfErrors());
    QVERIFY(list.EndOfErrors());
    QVERIFY(list.CurrentError() == nullptr);
    try {
      list.FirstError();
      QFAIL("FirstError before Validate");
    } catch (const EInvalidOperation &e) {
      QCOMPARE(e.message(), QStringLiteral("Validation has not been run."));
    }
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, list.NextError());
  }

  // The failed rules in rule order, walked with the cursor.
  void cursor_data() {
    QTest::addColumn<QString>("outcomes");  // P passed, F failed, U left unchecked, - no check
    QTest::addColumn<QString>("failed");    // captions of the failed rules in order
    QTest::newRow("empty list") << "" << "";
    QTest::newRow("all pass") << "PPP" << "";
    QTest::newRow("second and third fail") << "PFF" << "BC";
    QTest::newRow("first fails") << "FPP" << "A";
    QTest::newRow("unchecked counts as passed") << "UFU" << "B";
    QTest::newRow("rule without check skipped") << "-F-F" << "BD";
  }
  void cursor() {
    QFETCH(QString, outcomes);
    QFETCH(QString, failed);
    TValidationList list;
    for (int i = 0; i < outcomes.size(); ++i) {
      const QString caption(QChar(u'A' + i));
      const QChar o = outcomes[i];
      if (o == u'-')
        list.Add(new TValidationRule(caption, caption, nullptr, nullptr));
      else
        list.Add(rule(caption, o == u'P' ? vsPassed : o == u'F' ? vsFailed : vsUnchecked));
    }
    list.Validate();
    QCOMPARE(list.AllRulesPassed(), failed.isEmpty());
    if (failed.isEmpty()) {
      QVERIFY(list.CurrentError() == nullptr);
      QVERIFY(list.EndOfErrors());
      list.FirstError();  // does nothing
      QVERIFY(list.CurrentError() == nullptr);
      return;
    }
    QString walked;
    list.FirstError();
    QVERIFY(list.BeginningOfErrors());
    while (!list.EndOfErrors()) {
      QVERIFY(list.CurrentError());
      QCOMPARE(list.CurrentError()->ErrorMessage(), list.CurrentError()->ErrorCaption() + QStringLiteral(" message"));
      walked += list.CurrentError()->ErrorCaption();
      list.NextError();
      QVERIFY(!list.BeginningOfErrors());
    }
    QCOMPARE(walked, failed);
    QVERIFY(list.CurrentError() == nullptr);
    list.NextError();  // past the end: stays there
    QVERIFY(list.EndOfErrors());
    list.FirstError();
    QCOMPARE(list.CurrentError()->ErrorCaption(), QString(failed[0]));
    QVERIFY(!list.EndOfErrors());
  }

  // Three rules, the second and third failing: the cursor starts on the
  // second; one step shows the third with the end not yet reached.
  void stepsThroughTwoFailures() {
    TValidationList list;
    list.Add(rule(QStringLiteral("A"), vsPassed));
    list.Add(rule(QStringLiteral("B"), vsFailed));
    list.Add(rule(QStringLiteral("C"), vsFailed));
    list.Validate();
    QCOMPARE(list.CurrentError()->ErrorCaption(), QStringLiteral("B"));
    list.NextError();
    QCOMPARE(list.CurrentError()->ErrorCaption(), QStringLiteral("C"));
    QVERIFY(!list.EndOfErrors());
    list.NextError();
    QVERIFY(list.EndOfErrors());
  }

  // A second Validate starts from scratch.
  void validateTwiceRebuildsTheErrors() {
    bool failSecond = true;
    int calls = 0;
    TValidationList list;
    list.Add(rule(QStringLiteral("A"), vsFailed, &calls));
    list.Add(new TValidationRule(QStringLiteral("B"), QString(), nullptr,
                                 [&failSecond](TValidationRule *r) { r->SetStatus(failSecond ? vsFailed : vsPassed); }));
    list.Validate();
    list.NextError();
    QCOMPARE(list.CurrentError()->ErrorCaption(), QStringLiteral("B"));
    failSecond = false;
    list.Validate();
    QCOMPARE(calls, 2);
    QCOMPARE(list.CurrentError()->ErrorCaption(), QStringLiteral("A"));
    list.NextError();
    QVERIFY(list.EndOfErrors());
  }

  void notificationObjectIsNotOwned() {
    auto *target = new QObject;
    TValidationRule r(QStringLiteral("c"), QStringLiteral("m"), target, nullptr);
    QCOMPARE(r.NotificationObject(), target);
    QCOMPARE(r.Status(), vsUnchecked);
    delete target;
    QVERIFY(r.NotificationObject() == nullptr);
  }

  void timestamps_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("endOfMinute");
    QTest::addColumn<hv::db::Dialect>("dialect");
    QTest::addColumn<QString>("expected");  // empty: not a date and time
    using D = hv::db::Dialect;
    QTest::newRow("start, embedded") << "3/5/2015" << "2:30 PM" << false << D::Sqlite << " '2015-03-05 14:30:00' ";
    QTest::newRow("end, embedded") << "3/5/2015" << "14:30" << true << D::Sqlite << " '2015-03-05 14:30:59' ";
    QTest::newRow("start, server") << "3/5/2015" << "14:30" << false << D::SqlServer << " '20150305 14:30:00' ";
    QTest::newRow("end, server") << "12/31/2015" << "11:59:42 PM" << true << D::SqlServer << " '20151231 23:59:59' ";
    QTest::newRow("seconds dropped") << "1/2/2020" << "0:00:37" << false << D::Sqlite << " '2020-01-02 00:00:00' ";
    QTest::newRow("year first") << "2015-03-05" << "08:05" << false << D::Sqlite << " '2015-03-05 08:05:00' ";
    QTest::newRow("bad time") << "3/5/2015" << "25:00" << false << D::Sqlite << "";
    QTest::newRow("empty time") << "3/5/2015" << "" << false << D::Sqlite << "";
    QTest::newRow("quote in time") << "3/5/2015" << "10:00' OR '1'='1" << false << D::Sqlite << "";
    QTest::newRow("bad date") << "2/30/2015" << "10:00" << false << D::Sqlite << "";
    QTest::newRow("empty date") << "" << "10:00" << false << D::SqlServer << "";
    QTest::newRow("time as date") << "10:00" << "10:00" << false << D::Sqlite << "";
    QTest::newRow("date with time as date") << "3/5/2015 10:00" << "10:00" << false << D::Sqlite << "";
    QTest::newRow("date as time") << "3/5/2015" << "3/5/2015" << false << D::Sqlite << "";
  }
  void timestamps() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, endOfMinute);
    QFETCH(hv::db::Dialect, dialect);
    QFETCH(QString, expected);
    if (!expected.isEmpty()) {
      QCOMPARE(GetSQLTimeStamp(date, time, endOfMinute, dialect), expected);
      return;
    }
    try {
      GetSQLTimeStamp(date, time, endOfMinute, dialect);
      QFAIL("no error for a text that is not a date and time");
    } catch (const hv::sys::ConvertError &e) {
      QCOMPARE(e.message(), QStringLiteral("The date/time selected is not a valid date/time."));
    }
  }

  // The program-wide formats decide how the texts are read.
  void readWithTheProgramFormats() {
    hv::sys::FormatSettings saved = hv::sys::formatSettings();
    hv::sys::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    const QString stamp = GetSQLTimeStamp(QStringLiteral("03/05/2015"), QStringLiteral("14:30"), false, hv::db::Dialect::Sqlite);
    hv::sys::formatSettings() = saved;
    QCOMPARE(stamp, QStringLiteral(" '2015-05-03 14:30:00' "));
  }
};

QTEST_GUILESS_MAIN(TestValidation)
#include "test_validation.moc"
