// Shared settings on a demo suite: typed getters with their defaults,
// setters that insert or update the one row of a group and key, failures
// reported with the default given, and the booking options.
#include <QTest>

#include "foundation/settings/dmsharedini.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

using hv::test::TempSuite;

class TestSharedIni : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  std::unique_ptr<TdtmSharedINI> module_;

  hv::db::Connection &cfg() {
    static hv::db::Connection c;
    c.setConnectionString(suite_->cfgConnectionString());
    return c;
  }
  void store(const QString &group, const QString &key, const QVariant &value) {
    cfg().execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = :g AND VariableId = :k"),
                  {{QStringLiteral("g"), group}, {QStringLiteral("k"), key}});
    cfg().execute(QStringLiteral("INSERT INTO SharedINI VALUES (:g, :k, :v, :u)"),
                  {{QStringLiteral("g"), group}, {QStringLiteral("k"), key}, {QStringLiteral("v"), value},
                   {QStringLiteral("u"), QStringLiteral("T%1").arg(qHash(group + key), 21, 10, QChar(u'0'))}});
  }
  hv::db::ResultSet rows(const QString &group, const QString &key) {
    return cfg().select(QStringLiteral("SELECT VariableValue, UniqueKey FROM SharedINI WHERE VariableGroup = :g AND VariableId = :k"),
                        {{QStringLiteral("g"), group}, {QStringLiteral("k"), key}});
  }

 private slots:
  void initTestCase() {
    suite_ = std::make_unique<TempSuite>();
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    module_ = std::make_unique<TdtmSharedINI>();
    QCOMPARE(dtmSharedINI, module_.get());
    QCOMPARE(module_->dbCFG.ProgramName(), QStringLiteral("CFG"));
  }
  void cleanupTestCase() {
    module_.reset();
    QVERIFY(dtmSharedINI == nullptr);
    place_.reset();
  }

  void getters_data() {
    QTest::addColumn<QVariant>("stored");  // invalid: no row
    QTest::addColumn<QString>("text");     // GetStringValue with default "dflt"
    QTest::addColumn<bool>("boolTrueDefault");
    QTest::addColumn<bool>("boolFalseDefault");
    QTest::addColumn<int>("integer");  // default 42
    QTest::newRow("no row") << QVariant() << "dflt" << true << false << 42;
    QTest::newRow("empty value") << QVariant(QString()) << "" << true << false << 42;
    QTest::newRow("null value") << QVariant(QMetaType(QMetaType::QString)) << "" << true << false << 42;
    QTest::newRow("TRUE") << QVariant("TRUE") << "TRUE" << true << true << 42;
    QTest::newRow("true") << QVariant("true") << "true" << true << true << 42;
    QTest::newRow("False") << QVariant("False") << "False" << false << false << 42;
    QTest::newRow("1") << QVariant("1") << "1" << true << true << 1;
    QTest::newRow("0") << QVariant("0") << "0" << false << false << 0;
    QTest::newRow("blank 1") << QVariant(" 1") << " 1" << true << false << 1;
    QTest::newRow("-1") << QVariant("-1") << "-1" << true << false << -1;
    QTest::newRow("12a") << QVariant("12a") << "12a" << true << false << 42;
    QTest::newRow("Y") << QVariant("Y") << "Y" << true << false << 42;
    QTest::newRow("250") << QVariant("250") << "250" << true << false << 250;
  }
  void getters() {
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    QFETCH(bool, boolTrueDefault);
    QFETCH(bool, boolFalseDefault);
    QFETCH(int, integer);
    const QString group = QStringLiteral("TestGroup"), key = QString::fromLatin1(QTest::currentDataTag());
    if (stored.isValid()) store(group, key, stored);
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(module_->GetStringValue(group, key, QStringLiteral("dflt")), text);
    QCOMPARE(module_->GetBooleanValue(group, key, true), boolTrueDefault);
    QCOMPARE(module_->GetBooleanValue(group, key, false), boolFalseDefault);
    QCOMPARE(module_->GetIntegerValue(group, key, 42), integer);
    QCOMPARE(module_->CheckIfExist(group, key), stored.isValid());
    // Groups and keys are found without regard to case.
    QCOMPARE(module_->GetStringValue(group.toUpper(), key.toLower(), QStringLiteral("dflt")), text);
    QVERIFY(boxes.requests().isEmpty());
  }

  void settersInsertOnceThenUpdate_data() {
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("string") << "string" << "alpha" << "beta";
    QTest::newRow("integer") << "integer" << "7" << "-3";
    QTest::newRow("boolean") << "boolean" << "TRUE" << "FALSE";
    QTest::newRow("boolean as number") << "boolean int" << "1" << "0";
  }
  void settersInsertOnceThenUpdate() {
    QFETCH(QString, setter);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString group = QStringLiteral("Writes"), key = QStringLiteral("Key ") + setter;
    auto write = [&](const QString &value, const QString &keyAs) {
      if (setter == QLatin1String("string")) module_->WriteStringValue(group, keyAs, value);
      if (setter == QLatin1String("integer")) module_->WriteIntegerValue(group, keyAs, value.toInt());
      if (setter == QLatin1String("boolean")) module_->WriteBooleanValue(group, keyAs, value == QLatin1String("TRUE"));
      if (setter == QLatin1String("boolean int")) module_->WriteBooleanValue(group, keyAs, value.toInt());
    };
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(rows(group, key).rows.empty());
    write(first, key);
    hv::db::ResultSet r = rows(group, key);
    QCOMPARE(int(r.rows.size()), 1);
    QCOMPARE(r.rows.front().value(0).toString(), first);
    const QString uniqueKey = r.rows.front().value(1).toString();
    QCOMPARE(uniqueKey.size(), 22);
    // The same key in other case is the same setting.
    write(second, key.toUpper());
    r = rows(group, key);
    QCOMPARE(int(r.rows.size()), 1);
    QCOMPARE(r.rows.front().value(0).toString(), second);
    QCOMPARE(r.rows.front().value(1).toString(), uniqueKey);
    QVERIFY(boxes.requests().isEmpty());
  }

  // The table keeps one row per group and key.
  void oneRowPerGroupAndKey() {
    store(QStringLiteral("Unique"), QStringLiteral("K"), QStringLiteral("1"));
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError,
                             cfg().execute(QStringLiteral("INSERT INTO SharedINI VALUES ('UNIQUE', 'k', '2', 'another-key-0000000001')")));
  }

  // A failed read gives the caller's default and is reported.
  void failedReadGivesTheDefault() {
    const QStringList sql = module_->qryGetVariableValue.sql();
    module_->qryGetVariableValue.setSqlText(QStringLiteral("SELECT VariableValue FROM NoSuchTable WHERE VariableGroup = "
                                                           ":VariableGroup AND VariableId = :VariableId"));
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(module_->GetStringValue(QStringLiteral("Booking"), QStringLiteral("X"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
    QCOMPARE(module_->GetIntegerValue(QStringLiteral("Booking"), QStringLiteral("X"), 9), 9);
    QCOMPARE(module_->GetBooleanValue(QStringLiteral("Booking"), QStringLiteral("X"), true), true);
    module_->qryGetVariableValue.setSql(sql);
    QCOMPARE(boxes.requests().size(), 3);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
    QVERIFY(boxes.texts().front().endsWith(QLatin1String(" / Procedure : TdtmSharedINI.GetStringValue")));
  }

  // A failed existence check stops the write and says so; the setting is
  // neither updated nor inserted behind the officer's back.
  void failedCheckStopsTheWrite() {
    store(QStringLiteral("Checked"), QStringLiteral("Key"), QStringLiteral("old"));
    const QStringList sql = module_->qryCountVariableId.sql();
    module_->qryCountVariableId.setSqlText(QStringLiteral("Select Count(NoSuchColumn) as VariableCount from SharedINI where "
                                                          "VariableGroup = :VariableGroup and VariableId = :VariableId"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(module_->CheckIfExist(QStringLiteral("Checked"), QStringLiteral("Key")));
    module_->WriteStringValue(QStringLiteral("Checked"), QStringLiteral("Key"), QStringLiteral("new"));
    module_->WriteStringValue(QStringLiteral("Checked"), QStringLiteral("Missing"), QStringLiteral("new"));
    module_->qryCountVariableId.setSql(sql);
    QCOMPARE(boxes.texts().size(), 3);
    QVERIFY(boxes.texts().at(0).endsWith(QLatin1String(" / Procedure : TdtmSharedINI.CheckIfExist")));
    QVERIFY(boxes.texts().at(1).endsWith(QLatin1String(" / Procedure : TdtmSharedINI.WriteVariableValue")));
    QCOMPARE(rows(QStringLiteral("Checked"), QStringLiteral("Key")).rows.front().value(0).toString(), QStringLiteral("old"));
    QVERIFY(rows(QStringLiteral("Checked"), QStringLiteral("Missing")).rows.empty());
  }

  // An update that finds the row gone inserts it.
  void rowRemovedMeanwhileIsInserted() {
    const QStringList sql = module_->qryCountVariableId.sql();
    module_->qryCountVariableId.setSqlText(QStringLiteral("Select 1 as VariableCount where :VariableGroup = :VariableGroup "
                                                          "and :VariableId = :VariableId"));
    hv::ui::ScopedMessageResponder boxes;
    module_->WriteStringValue(QStringLiteral("Gone"), QStringLiteral("Key"), QStringLiteral("kept"));
    module_->qryCountVariableId.setSql(sql);
    QVERIFY(boxes.requests().isEmpty());
    QCOMPARE(rows(QStringLiteral("Gone"), QStringLiteral("Key")).rows.front().value(0).toString(), QStringLiteral("kept"));
  }

  void bookingOptions_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("defaultValue");
    QTest::newRow("skills") << "BringSkillsForward" << "BringInmateSkillsFowardOnFutureIncarceration" << true;
    QTest::newRow("seal") << "AllowSealCase" << "Seal Cases" << false;
    QTest::newRow("counts") << "ChargeCountsAreMandatory" << "ChargeCountsMandatory" << true;
    QTest::newRow("status") << "InmateStatusIsRequired" << "InmateStatusMandatory" << true;
    QTest::newRow("keep from") << "KeepFromDeleteCommentMandatory" << "KeepFromDeletedCommentsMandatory" << true;
    QTest::newRow("jurisdiction") << "JurisdictionIsRequired" << "InmateJurisdictionMandatory" << true;
    QTest::newRow("sex offender") << "SexOffenderRegistration" << "SexualPredatorOrOffenderRegisterRequire" << true;
    QTest::newRow("obts") << "VerifyObts" << "VerifyOBTSPriorToRelease" << true;
    QTest::newRow("visit") << "AllowVisitDefault" << "DefaultInmateAllowVisit" << true;
    QTest::newRow("case level") << "CaseLevelMandatory" << "CaseLevelMandatory" << false;
  }
  void bookingOptions() {
    QFETCH(QString, option);
    QFETCH(QString, key);
    QFETCH(bool, defaultValue);
    using B = BookingIniProvider;
    const std::map<QString, std::pair<std::function<bool()>, std::function<void(bool)>>> options = {
        {QStringLiteral("BringSkillsForward"), {B::GetBringSkillsForward, B::SetBringSkillsForward}},
        {QStringLiteral("AllowSealCase"), {B::GetAllowSealCase, B::SetAllowSealCase}},
        {QStringLiteral("ChargeCountsAreMandatory"), {B::GetChargeCountsAreMandatory, B::SetChargeCountsAreMandatory}},
        {QStringLiteral("InmateStatusIsRequired"), {B::GetInmateStatusIsRequired, B::SetInmateStatusIsRequired}},
        {QStringLiteral("KeepFromDeleteCommentMandatory"),
         {B::GetKeepFromDeleteCommentMandatory, B::SetKeepFromDeleteCommentMandatory}},
        {QStringLiteral("JurisdictionIsRequired"), {B::GetJurisdictionIsRequired, B::SetJurisdicitonIsRequired}},
        {QStringLiteral("SexOffenderRegistration"), {B::GetSexOffenderRegistration, B::SetSexOffenderRegistration}},
        {QStringLiteral("VerifyObts"), {B::GetVerifyObts, B::SetVerifyObts}},
        {QStringLiteral("AllowVisitDefault"), {[] { return B::GetAllowVisitDefault(true); }, B::SetAllowVisitDefault}},
        {QStringLiteral("CaseLevelMandatory"), {[] { return B::GetCaseLevelMandatory(false); }, B::SetCaseLevelMandatory}},
    };
    const auto &[get, set] = options.at(option);
    cfg().execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'Booking' AND VariableId = :k"),
                  {{QStringLiteral("k"), key}});
    QCOMPARE(get(), defaultValue);
    set(!defaultValue);
    QCOMPARE(rows(QStringLiteral("Booking"), key).rows.front().value(0).toString(),
             !defaultValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    QCOMPARE(get(), !defaultValue);
    // Without the module: the default, and writing does nothing.
    TdtmSharedINI *saved = dtmSharedINI;
    dtmSharedINI = nullptr;
    QCOMPARE(get(), defaultValue);
    set(defaultValue);
    dtmSharedINI = saved;
    QCOMPARE(get(), !defaultValue);
  }

  void releasePrintAndMinimumForAdp() {
    QCOMPARE(BookingIniProvider::GetReleasePrintOption(), rpAsk);  // demo suite: "2"
    BookingIniProvider::SetReleasePrintOption(rpNever);
    QCOMPARE(rows(QStringLiteral("Booking"), QStringLiteral("PrintReleaseSheet")).rows.front().value(0).toString(),
             QStringLiteral("1"));
    QCOMPARE(BookingIniProvider::GetReleasePrintOption(), rpNever);
    store(QStringLiteral("Booking"), QStringLiteral("PrintReleaseSheet"), QStringLiteral("7"));
    QCOMPARE(BookingIniProvider::GetReleasePrintOption(), rpAlways);
    QCOMPARE(BookingIniProvider::GetMinimumForAdp(30), 30);
    BookingIniProvider::SetMinimumForAdp(45);
    QCOMPARE(BookingIniProvider::GetMinimumForAdp(30), 45);
  }
};

QTEST_MAIN(TestSharedIni)
#include "test_sharedini.moc"
