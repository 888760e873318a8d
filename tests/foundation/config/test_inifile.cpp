/*
 * Checks IniFile, a case-insensitive reader and writer of sectioned name=value text. Each test
 * builds its content in one of two ways: as a file on disk through writeAll and load or the path
 * constructor, or in memory through setText. It then reads the content back through the typed
 * readers or the listing calls. Writing tests save and compare the exact bytes with readAll, which
 * fixes where new keys and sections land and shows that line ends, comments and untouched lines
 * survive. A missing file loads as empty, while a path that cannot be opened fails with a message.
 */
#include <QTest>

#include "foundation/config/inifile.h"

using hv::config::IniFile;

namespace {

// Returns an empty array when the file cannot be opened, so a byte comparison against it fails
// instead of the test stopping here.
QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY in a void helper only returns from the helper; the failure is still recorded, and the
// calling test goes on to its next check.
void writeAll(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

}  // namespace

class TestIniFile : public QObject {
  Q_OBJECT
 private slots:
  void readsTolerantly_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "DataProvider" << "ConnStr" << "Data Source=S;Initial Catalog=CFG";
    QTest::newRow("section and key in other case") << "DATAPROVIDER" << "connstr" << "Data Source=S;Initial Catalog=CFG";
    QTest::newRow("blanks around name and value") << "Paths" << "HelpPath" << "/srv/help";
    QTest::newRow("header with blanks") << "Server" << "ServerKey" << "K1";
    // LogPath lies under the lower-case [paths] header after [Server], so a later header of the
    // same name in other case continues the section.
    QTest::newRow("second block of a section") << "Paths" << "LogPath" << "/srv/log";
    // LibPath and libpath differ only in case, so they are one key and the earlier line wins: Lib,
    // not Other.
    QTest::newRow("first of two keys wins") << "Paths" << "LibPath" << "Lib";
    // Only the first = splits name from value, so A reads as b=c.
    QTest::newRow("value with equals sign") << "Odd" << "A" << "b=c";
    QTest::newRow("empty value") << "Odd" << "Empty" << "";
    QTest::newRow("commented key") << "Odd" << "Hidden" << "<none>";
    QTest::newRow("broken line is no key") << "Odd" << "broken line without equals" << "<none>";
    // Loose sits above the first header, so no section name, not even an empty one, reaches it.
    QTest::newRow("key before any section") << "" << "Loose" << "<none>";
    // The line "[unclosed" has no closing bracket, and After is still found under Odd, so that
    // line does not start a new section.
    QTest::newRow("after unclosed header") << "Odd" << "After" << "yes";
  }
  void readsTolerantly() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    // The content uses CRLF line ends and leads with marker bytes before Loose; blanks around a
    // name, a value and inside a header test the trimming.
    writeAll(path,
             "\xEF\xBB\xBF"
             "Loose=1\r\n"
             "[DataProvider]\r\n"
             "ConnStr=Data Source=S;Initial Catalog=CFG\r\n"
             "[Paths]\r\n"
             "  HelpPath  =  /srv/help  \r\n"
             "LibPath=Lib\r\n"
             "libpath=Other\r\n"
             "[ Server ]\r\n"
             "ServerKey=K1\r\n"
             "[paths]\r\n"
             "LogPath=/srv/log\r\n"
             "[Odd]\r\n"
             "A=b=c\r\n"
             "Empty=\r\n"
             "; Hidden=1\r\n"
             "broken line without equals\r\n"
             "[unclosed\r\n"
             "After=yes\r\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.readString(section, key, QStringLiteral("<none>")), expected);
  }

  // Listing keeps the spelling and order of first appearance: [a] adds z to the section first
  // spelled A, and its X matches x, so x is not listed twice.
  void listsSectionsAndKeys() {
    IniFile ini;
    ini.setText(QStringLiteral("[A]\nx=1\n[b]\ny=2\n[a]\nX=3\nz=4\n"));
    QCOMPARE(ini.sections(), QStringList({"A", "b"}));
    QCOMPARE(ini.keys(QStringLiteral("a")), QStringList({"x", "z"}));
    QVERIFY(ini.sectionExists(QStringLiteral("B")));
    QVERIFY(ini.valueExists(QStringLiteral("A"), QStringLiteral("Z")));
    QVERIFY(!ini.valueExists(QStringLiteral("b"), QStringLiteral("x")));
  }

  // readInteger accepts decimal, $ hex and 0x hex, so $1F gives 31 and 0x10 gives 16. Anything
  // else gives the default 77, including 99999999999, which is above 2147483647. In the boolean
  // column only 0 reads false; other numbers and non-numbers give true.
  void readsNumbers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("minus one") << "-1" << -1 << true;
    QTest::newRow("dollar hex") << "$1F" << 31 << true;
    QTest::newRow("0x hex") << "0x10" << 16 << true;
    QTest::newRow("trailing letters") << "12a" << 77 << true;
    QTest::newRow("word") << "True" << 77 << true;
    QTest::newRow("empty") << "" << 77 << true;
    QTest::newRow("too large") << "99999999999" << 77 << true;
  }
  void readsNumbers() {
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    IniFile ini;
    ini.setText(QStringLiteral("[S]\nK=") + value + u'\n');
    QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), 77), integer);
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), true), boolean);
    // A key that is absent returns the given default, 5.
    QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("missing"), 5), 5);
  }

  // The file has a comment line, blanks around = on Host, and a blank line that ends [Mail]; the
  // writes name sections and keys in other case.
  void writesKeepingTheRest() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ErrorReporting.ini"));
    writeAll(path,
             "; site settings\r\n[Mail]\r\nHost = mail.local\r\n\r\n[Web]\r\nURL=http://x\r\n[Other]\r\nKeep=1\r\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("MAIL"), QStringLiteral("host"), QStringLiteral("smtp.site"));
    ini.writeString(QStringLiteral("mail"), QStringLiteral("Port"), QStringLiteral("25"));
    ini.writeBool(QStringLiteral("New"), QStringLiteral("On"), true);
    ini.writeInteger(QStringLiteral("Web"), QStringLiteral("Tries"), 3);
    QVERIFY(ini.save());
    // A replaced line keeps the stored spelling Host but loses its blanks. A new key goes right
    // after its section's last key, ahead of the blank line. A new section is appended after one
    // blank line, and writeBool(true) stores 1.
    QCOMPARE(readAll(path), QByteArray("; site settings\r\n[Mail]\r\nHost=smtp.site\r\nPort=25\r\n\r\n[Web]\r\n"
                                       "URL=http://x\r\nTries=3\r\n[Other]\r\nKeep=1\r\n\r\n[New]\r\nOn=1\r\n"));
    IniFile again(path);
    QCOMPARE(again.readString(QStringLiteral("Mail"), QStringLiteral("Port")), QStringLiteral("25"));
    QCOMPARE(again.readBool(QStringLiteral("new"), QStringLiteral("on"), false), true);
  }

  // valueExists turning false shows that deleteKey removed x from both blocks, since [a] also held
  // x=4. eraseSection drops every block of the name, and text() returns CRLF ends for text set
  // with LF.
  void deletesKeysAndSections() {
    IniFile ini;
    ini.setText(QStringLiteral("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nx=4\n"));
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("X"));
    QVERIFY(!ini.valueExists(QStringLiteral("A"), QStringLiteral("x")));
    ini.eraseSection(QStringLiteral("A"));
    QCOMPARE(ini.text(), QStringLiteral("[B]\r\nz=3\r\n"));
  }

  // Line breaks in a written value become single spaces: both "\r\n" and "\n" turn into one blank,
  // so the value stays on its line and no Evil section appears.
  void valueCannotAddLines() {
    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\n[Evil]\nX=1"));
    QVERIFY(!ini.sectionExists(QStringLiteral("Evil")));
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("a [Evil] X=1"));
  }

  // The file has LF line ends and is not UTF-8. Reading gives the expected name, and saving keeps
  // both the 8-bit bytes and the LF ends, with the new key written the same way.
  void keepsEncodingAndLineEnds() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("latin.ini"));
    writeAll(path, "[S]\nName=Jos\xE9\n");
    IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("Name")), QStringLiteral("Jos\u00E9"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("x"));
    QVERIFY(ini.save());
    QCOMPARE(readAll(path), QByteArray("[S]\nName=Jos\xE9\nOther=x\n"));
    // A character the 8-bit file cannot hold is not lost.
    ini.writeString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("\u20AC"));
    QVERIFY(ini.save());
    // Reopening the saved file still reads the character outside the 8-bit range and the old name,
    // so the save chose a form that holds both.
    QCOMPARE(IniFile(path).readString(QStringLiteral("S"), QStringLiteral("Other")), QStringLiteral("\u20AC"));
    QCOMPARE(IniFile(path).readString(QStringLiteral("S"), QStringLiteral("Name")), QStringLiteral("Jos\u00E9"));
  }

  // Loading a folder fails with an error that begins with the quoted path, while loading a file
  // that does not exist succeeds and leaves no sections.
  void reportsUnreadableFile() {
    QTemporaryDir dir;
    IniFile ini;
    QString error;
    QVERIFY(!ini.load(dir.path(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot open file \"")), qPrintable(error));
    QVERIFY(ini.load(dir.filePath(QStringLiteral("missing.ini")), &error));
    QVERIFY(ini.sections().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
