#include <QTest>

#include "platform/sys/spellengine.h"

using namespace hv::sys;

namespace {
const QString kAff = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString kDic = QStringLiteral("/usr/share/hunspell/en_US.dic");
}  // namespace

class TestSpellEngine : public QObject {
  Q_OBJECT

  QStringList misspelled(const SpellEngine &e, const QString &text) {
    QStringList out;
    for (const auto &w : e.misspelledWords(text)) out << text.mid(w.start, w.length);
    return out;
  }

 private slots:
  void misspelledWordsAreFound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one wrong word") << QStringLiteral("The inmate was transfered to cell 4B.") << QStringList{QStringLiteral("transfered")};
    QTest::newRow("capitalised word") << QStringLiteral("Recieved at 0800 hours.") << QStringList{QStringLiteral("Recieved")};
    QTest::newRow("all correct with apostrophe") << QStringLiteral("He said he'd go to court.") << QStringList{};
    QTest::newRow("abbreviations and addresses") << QStringLiteral("NCIC check, see www.exmaple.com or jdoe@exmaple.org")
                                                 << QStringList{};
    QTest::newRow("two wrong words") << QStringLiteral("Offcer wrote teh report") << QStringList{QStringLiteral("Offcer"), QStringLiteral("teh")};
  }
  void misspelledWordsAreFound() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    SpellEngine e(kAff, kDic);
    QVERIFY(e.isValid());
    QCOMPARE(misspelled(e, text), expected);
  }

  void optionsDecideWhatIsChecked() {
    SpellEngine e(kAff, kDic);
    SpellOptions o;
    o.ignoreUpperCase = false;
    e.setOptions(o);
    QCOMPARE(misspelled(e, QStringLiteral("XQZW report")), QStringList{QStringLiteral("XQZW")});
  }

  void suggestionsPutLearnedCorrectionsFirst() {
    QTemporaryDir dir;
    SpellEngine e(kAff, kDic);
    e.setUserDictionaries(dir.filePath(QStringLiteral("custom.dic")), dir.filePath(QStringLiteral("learning.dic")));
    QVERIFY(e.suggestions(QStringLiteral("transfered")).contains(QStringLiteral("transferred")));
    QVERIFY(e.learnCorrection(QStringLiteral("teh"), QStringLiteral("ten")));
    QCOMPARE(e.suggestions(QStringLiteral("teh")).value(0), QStringLiteral("ten"));
    QCOMPARE(e.suggestions(QStringLiteral("teh")).count(QStringLiteral("ten")), 1);
  }

  void userDictionariesPersistPerUser() {
    QTemporaryDir dir;
    const auto files = [&dir](const QString &user) {
      return QPair<QString, QString>(dir.filePath(user + QStringLiteral("/custom.dic")), dir.filePath(user + QStringLiteral("/learning.dic")));
    };
    {
      SpellEngine e(kAff, kDic);
      e.setUserDictionaries(files(QStringLiteral("jsmith")).first, files(QStringLiteral("jsmith")).second);
      QVERIFY(!e.isCorrect(QStringLiteral("Vandermolen")));
      QVERIFY(e.addWord(QStringLiteral("Vandermolen")));
      QVERIFY(e.learnCorrection(QStringLiteral("recieved"), QStringLiteral("received")));
      e.ignoreAll(QStringLiteral("Zorbex"));
      QVERIFY(e.isCorrect(QStringLiteral("Zorbex")));
    }
    SpellEngine again(kAff, kDic);
    again.setUserDictionaries(files(QStringLiteral("jsmith")).first, files(QStringLiteral("jsmith")).second);
    QVERIFY(again.isCorrect(QStringLiteral("Vandermolen")));
    QCOMPARE(again.suggestions(QStringLiteral("recieved")).value(0), QStringLiteral("received"));
    QVERIFY(!again.isCorrect(QStringLiteral("Zorbex")));  // ignoring lasts one session only

    SpellEngine other(kAff, kDic);
    other.setUserDictionaries(files(QStringLiteral("mjones")).first, files(QStringLiteral("mjones")).second);
    QVERIFY(!other.isCorrect(QStringLiteral("Vandermolen")));
  }

  void missingDictionaryDisablesChecking() {
    SpellEngine e(QStringLiteral("/nonexistent/en_US.aff"), QStringLiteral("/nonexistent/en_US.dic"));
    QVERIFY(!e.isValid());
    QVERIFY(e.misspelledWords(QStringLiteral("teh")).isEmpty());
  }

  void autoCorrectionList() {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Autocorrect.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("teh=the\nrecieve = receive\nbroken line\n");
    f.close();
    SpellEngine e(kAff, kDic);
    e.loadAutoCorrections(f.fileName());
    QCOMPARE(e.autoCorrection(QStringLiteral("teh")), QStringLiteral("the"));
    QCOMPARE(e.autoCorrection(QStringLiteral("recieve")), QStringLiteral("receive"));
    QVERIFY(e.autoCorrection(QStringLiteral("broken line")).isEmpty());
  }

  void userNamesAreMadeSafe_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expectedPrefix");
    QTest::newRow("plain") << QStringLiteral("jsmith") << QStringLiteral("jsmith");
    QTest::newRow("case does not matter") << QStringLiteral("JSmith") << QStringLiteral("jsmith");
    QTest::newRow("path climbing") << QStringLiteral("../../etc/passwd") << QStringLiteral("_._.._etc_passwd-");
    QTest::newRow("domain account") << QStringLiteral("COUNTY\\jsmith") << QStringLiteral("county_jsmith-");
    QTest::newRow("hidden name") << QStringLiteral(".profile") << QStringLiteral("_profile-");
    QTest::newRow("empty") << QString() << QStringLiteral("_-");
    QTest::newRow("accented") << QStringLiteral("José") << QStringLiteral("jos_-");
  }
  void userNamesAreMadeSafe() {
    QFETCH(QString, user);
    QFETCH(QString, expectedPrefix);
    const QString safe = safeFileName(user);
    QVERIFY2(safe.startsWith(expectedPrefix), qPrintable(safe));
    QVERIFY(!safe.contains(QLatin1Char('/')) && !safe.contains(QLatin1Char('\\')));
    QVERIFY(!safe.startsWith(QLatin1Char('.')));
    QVERIFY(safe.size() <= 73);
  }

  void differentUnsafeNamesStayApart() {
    QVERIFY(safeFileName(QStringLiteral("a/b")) != safeFileName(QStringLiteral("a_b")));
    QVERIFY(safeFileName(QStringLiteral("a/b")) != safeFileName(QStringLiteral("a\\b")));
    QCOMPARE(safeFileName(QStringLiteral("a/b")), safeFileName(QStringLiteral("a/b")));
  }
};

QTEST_GUILESS_MAIN(TestSpellEngine)
#include "test_spellengine.moc"
