#include <QTest>

#include "foundation/spelling/spellcheck.h"

#include <QPlainTextEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

bool hasUnderline(QTextDocument *doc) {
  for (const QTextLayout::FormatRange &r : doc->firstBlock().layout()->formats())
    if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) return true;
  return false;
}

}  // namespace

class TestSpellCheck : public QObject {
  Q_OBJECT

 private slots:
  void checkingIsPutOnTheControl() {
    QTemporaryDir cfg;
    TdtmSpellCheck dtm(cfg.path());
    QPlainTextEdit notes;
    notes.setPlainText(QStringLiteral("Inmate refused his medicaton"));
    dtm.InitializeSpellChecker(QStringLiteral("JSMITH"), &notes);
    notes.show();
    QTRY_COMPARE(dtm.AddictAutoLiveSpell()->control(), &notes);
    QVERIFY(hasUnderline(notes.document()));
    // The user's folder holds the configuration, written with its defaults.
    QVERIFY(QFileInfo(dtm.UserFolder(QStringLiteral("JSMITH"))).isDir());
    QCOMPARE(QFileInfo(dtm.UserFolder(QStringLiteral("JSMITH"))).absolutePath(), QDir(cfg.path()).filePath(QStringLiteral("Spelling")));
    QSettings user(dtm.ConfigFile(QStringLiteral("JSMITH")), QSettings::IniFormat);
    QCOMPARE(user.value(QStringLiteral("Options/IgnoreUpperCase")).toBool(), true);

    // A later call moves the checking to another control.
    QTextEdit narrative;
    narrative.setPlainText(QStringLiteral("Deputy arived late"));
    dtm.InitializeSpellChecker(QStringLiteral("JSMITH"), &narrative);
    // The same officer's dictionary is there: the checking moves at once.
    QCOMPARE(dtm.AddictAutoLiveSpell()->control(), &narrative);
    QVERIFY(hasUnderline(narrative.document()));
    QVERIFY(!hasUnderline(notes.document()));
  }

  // The dictionary is not built as checking is put on a control: it is
  // built once the control has been painted (the window already on the
  // screen), or at once when the officer first clicks or types in it, or
  // a whole check asks for it; no misspelling goes unmarked.
  void dictionaryBuiltWhenFirstNeeded_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("painted") << "painted";
    QTest::newRow("clicked") << "clicked";
    QTest::newRow("typed") << "typed";
    QTest::newRow("whole check") << "whole check";
  }
  void dictionaryBuiltWhenFirstNeeded() {
    QFETCH(QString, first);
    QTemporaryDir cfg;
    TdtmSpellCheck dtm(cfg.path());
    QPlainTextEdit notes;
    notes.setPlainText(QStringLiteral("Inmate refused his medicaton"));
    dtm.InitializeSpellChecker(QStringLiteral("JSMITH"), &notes);
    QVERIFY(dtm.DictionaryWaiting());
    QVERIFY(!dtm.AddictAutoLiveSpell()->engine());
    QVERIFY(!hasUnderline(notes.document()));
    if (first == QLatin1String("painted")) {
      notes.show();
      QVERIFY(QTest::qWaitForWindowExposed(&notes));
      QTRY_VERIFY(!dtm.DictionaryWaiting());
    } else if (first == QLatin1String("clicked")) {
      QTest::mouseClick(notes.viewport(), Qt::LeftButton);
      QVERIFY(!dtm.DictionaryWaiting());
    } else if (first == QLatin1String("typed")) {
      QTest::keyClick(&notes, Qt::Key_End, Qt::ControlModifier);
      QVERIFY(!dtm.DictionaryWaiting());
      QTest::keyClicks(&notes, QStringLiteral(" and recieved no"));
      QCOMPARE(dtm.AddictAutoLiveSpell()->engine()->misspelledWords(notes.toPlainText()).size(), 2);
    } else {
      QVERIFY(dtm.Engine());
      QVERIFY(!dtm.DictionaryWaiting());
    }
    QCOMPARE(dtm.AddictAutoLiveSpell()->control(), &notes);
    QVERIFY(hasUnderline(notes.document()));
  }

  void eachUserHasOwnDictionaries() {
    QTemporaryDir cfg;
    QPlainTextEdit edit;
    {
      TdtmSpellCheck dtm(cfg.path());
      dtm.InitializeSpellChecker(QStringLiteral("jsmith"), &edit);
      QVERIFY(dtm.Engine()->addWord(QStringLiteral("Vandermolen")));
      QVERIFY(dtm.Engine()->learnCorrection(QStringLiteral("arived"), QStringLiteral("arrived")));
      QVERIFY(QFileInfo::exists(dtm.CustomDictionaryFile(QStringLiteral("jsmith"))));
      QVERIFY(QFileInfo::exists(dtm.LearningDictionaryFile(QStringLiteral("jsmith"))));
      dtm.InitializeSpellChecker(QStringLiteral("mjones"), &edit);
      QVERIFY(!dtm.Engine()->isCorrect(QStringLiteral("Vandermolen")));
    }
    TdtmSpellCheck later(cfg.path());
    later.InitializeSpellChecker(QStringLiteral("JSMITH"), &edit);  // the same officer, typed in capitals
    QVERIFY(later.Engine()->isCorrect(QStringLiteral("Vandermolen")));
    QCOMPARE(later.Engine()->suggestions(QStringLiteral("arived")).value(0), QStringLiteral("arrived"));
  }

  void unsafeUserNamesStayInTheSpellingFolder_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("climbing") << QStringLiteral("../../Nolvane");
    QTest::newRow("absolute") << QStringLiteral("/etc/cron.d/x");
    QTest::newRow("domain account") << QStringLiteral("COUNTY\\jsmith");
    QTest::newRow("empty") << QString();
  }
  void unsafeUserNamesStayInTheSpellingFolder() {
    QFETCH(QString, user);
    QTemporaryDir cfg;
    TdtmSpellCheck dtm(cfg.path());
    QPlainTextEdit edit;
    dtm.InitializeSpellChecker(user, &edit);
    QVERIFY(dtm.Engine()->addWord(QStringLiteral("Zorbex")));
    const QString folder = QFileInfo(dtm.UserFolder(user)).canonicalFilePath();
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(QDir(cfg.path()).filePath(QStringLiteral("Spelling"))).canonicalFilePath());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("custom.dic"))));
  }

  void dictionaryOfTheConfigurationFolderComesFirst() {
    QTemporaryDir cfg;
    TdtmSpellCheck dtm(cfg.path());
    QCOMPARE(dtm.MainWordFile(), QStringLiteral("/usr/share/hunspell/en_US.dic"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.aff"), QDir(cfg.path()).filePath(QStringLiteral("en_US.aff"))));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/hunspell/en_US.dic"), QDir(cfg.path()).filePath(QStringLiteral("EN_US.DIC"))));
    QCOMPARE(dtm.MainAffixFile(), QDir(cfg.path()).filePath(QStringLiteral("en_US.aff")));
    QCOMPARE(dtm.MainWordFile(), QDir(cfg.path()).filePath(QStringLiteral("EN_US.DIC")));
  }

  void siteAutoCorrectListApplies() {
    QTemporaryDir cfg;
    QFile list(QDir(cfg.path()).filePath(QStringLiteral("Autocorrect.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("teh=the\n");
    list.close();
    TdtmSpellCheck dtm(cfg.path());
    QPlainTextEdit edit;
    dtm.InitializeSpellChecker(QStringLiteral("jsmith"), &edit);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("teh inmate"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("the inmate"));
  }
};

QTEST_MAIN(TestSpellCheck)
#include "test_spellcheck.moc"
