/*
 * Exercises the jail library helpers: WHERE-clause rewriting, status bar panels, INI readers,
 * status colours for check boxes, digit and character checks, rounding and splitting of
 * day-fraction durations, day names and the error log. Times throughout are fractions of a day, so
 * seconds are divided by 86400 and minutes come from multiplying by 1440. Most tests are
 * data-driven, with a _data function supplying the rows.
 */
#include <QTest>

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "foundation/jail/durations.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jail/krlib.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statuspanels.h"

using namespace hv::ui;

class TestKrLib : public QObject {
  Q_OBJECT
 private slots:
  // AddWhereToSQL replaces only the top-level WHERE clause. The old clause is cut out, leaving a
  // double blank before the new WHERE, which goes before ORDER BY, GROUP BY, UNION or a final
  // semicolon. With nothing after it, " WHERE cond " is appended with a trailing blank.
  void addWhere_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("result");
    QTest::newRow("replaces before ORDER BY")
        << "SELECT * FROM KRMOVE WHERE A = 1 ORDER BY B" << "C = 2" << "SELECT * FROM KRMOVE  WHERE C = 2 ORDER BY B";
    QTest::newRow("replaces before GROUP BY") << "SELECT A, COUNT(*) FROM T WHERE A > 1 GROUP BY A" << "A < 5"
                                              << "SELECT A, COUNT(*) FROM T  WHERE A < 5 GROUP BY A";
    QTest::newRow("no WHERE: before GROUP BY") << "SELECT A FROM T GROUP BY A" << "A < 5"
                                               << "SELECT A FROM T  WHERE A < 5 GROUP BY A";
    QTest::newRow("nothing after: appended") << "SELECT * FROM T" << "A = 1" << "SELECT * FROM T WHERE A = 1 ";
    QTest::newRow("ending in ;: before it") << "SELECT * FROM T;" << "A = 1" << "SELECT * FROM T WHERE A = 1 ;";
    // A condition that already starts with WHERE, in any case, is used as it is, without a second
    // keyword.
    QTest::newRow("condition with WHERE") << "SELECT * FROM T WHERE X = 1" << "where A = 1"
                                          << "SELECT * FROM T where A = 1 ";
    // An empty condition only removes the old clause.
    QTest::newRow("empty condition removes") << "SELECT * FROM T WHERE A = 1 ORDER BY B" << ""
                                             << "SELECT * FROM T  ORDER BY B";
    // WHERE inside strings, comments, sub-queries or longer words is not taken for the clause.
    QTest::newRow("WHERE inside a string") << "SELECT 'WHERE' AS W FROM T ORDER BY W" << "A = 1"
                                           << "SELECT 'WHERE' AS W FROM T  WHERE A = 1 ORDER BY W";
    QTest::newRow("WHERE inside a comment") << "SELECT * FROM T -- no WHERE here\nORDER BY X" << "A = 1"
                                            << "SELECT * FROM T -- no WHERE here\n WHERE A = 1 ORDER BY X";
    QTest::newRow("WHERE in a sub-query")
        << "SELECT (SELECT MAX(D) FROM U WHERE U.ID = T.ID) AS M FROM T ORDER BY M" << "T.A = 1"
        << "SELECT (SELECT MAX(D) FROM U WHERE U.ID = T.ID) AS M FROM T  WHERE T.A = 1 ORDER BY M";
    // The whole clause is replaced, including a sub-query and its ORDER BY, up to the top-level
    // ORDER BY.
    QTest::newRow("sub-query in the WHERE part")
        << "SELECT * FROM T WHERE ID IN (SELECT ID FROM U WHERE X = 1 ORDER BY ID) ORDER BY A" << "B = 2"
        << "SELECT * FROM T  WHERE B = 2 ORDER BY A";
    QTest::newRow("WHERE inside a word") << "SELECT NOWHERE FROM T ORDER BY NOWHERE" << "A = 1"
                                         << "SELECT NOWHERE FROM T  WHERE A = 1 ORDER BY NOWHERE";
    QTest::newRow("condition naming WHERE in a string") << "SELECT * FROM T" << "PLACE = 'WHERE'"
                                                        << "SELECT * FROM T WHERE PLACE = 'WHERE' ";
    QTest::newRow("condition with a sub-query") << "SELECT * FROM T" << "ID IN (SELECT ID FROM U WHERE X = 1)"
                                                << "SELECT * FROM T WHERE ID IN (SELECT ID FROM U WHERE X = 1) ";
    // Only the first SELECT's WHERE is replaced; the WHERE after UNION stays.
    QTest::newRow("union kept") << "SELECT A FROM T WHERE A = 1 UNION SELECT A FROM U WHERE A = 2" << "A = 3"
                                << "SELECT A FROM T  WHERE A = 3 UNION SELECT A FROM U WHERE A = 2";
  }
  void addWhere() {
    QFETCH(QString, sql);
    QFETCH(QString, condition);
    QFETCH(QString, result);
    QCOMPARE(AddWhereToSQL(sql, condition), result);
  }

  // SetStatusBarInfo writes four labelled panels. Blanks around each value are trimmed inside the
  // brackets.
  void statusBar() {
    QStatusBar bar;
    for (int w : {150, 150, 340, 120}) addStatusPanel(&bar, w);
    SetStatusBarInfo(&bar, QStringLiteral(" jsmith "), QStringLiteral("FA"), QStringLiteral("Harlow County SO "),
                     QStringLiteral(HALVERN_VERSION));
    QCOMPARE(statusPanelText(&bar, 0), QStringLiteral("User Name: [jsmith]"));
    QCOMPARE(statusPanelText(&bar, 1), QStringLiteral("User Access Level: [FA]"));
    QCOMPARE(statusPanelText(&bar, 2), QStringLiteral("Agency: [Harlow County SO]"));
    QCOMPARE(statusPanelText(&bar, 3), QStringLiteral("Version: [" HALVERN_VERSION "]"));
    // In a bar with room for them the panels have their widths.
    bar.resize(1000, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(statusPanels(&bar)[2]->width(), 340);
    // A bar without panels gets them.
    QStatusBar empty;
    // An empty agency shows as "[]" rather than leaving the panel out.
    SetStatusBarInfo(&empty, QStringLiteral("a"), QStringLiteral("LA"), QString(), QString());
    QCOMPARE(statusPanelCount(&empty), 4);
    QCOMPARE(statusPanelText(&empty, 2), QStringLiteral("Agency: []"));
  }

  // The file uses CRLF lines and a comment line. Section and key lookups ignore case, so
  // SYSTEM/nvshortdateformat and GUI/gui match. Quotes around a value are removed. An empty value
  // returns empty rather than the default, while a missing key, section or file returns the
  // default.
  void iniReaders() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QFile f(folder + QStringLiteral("JAILCONFIG.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; jail settings\r\n[SYSTEM]\r\nNVShortDateFormat = mm/dd/yyyy\r\n[gui]\r\nShowWarningLabels=1\r\n"
            "Off=0\r\nWord=abc\r\nHex=0x1F\r\nQuoted=\"Shift Supervisor\"\r\nEmpty=\r\n");
    f.close();
    const QString file = QStringLiteral("JAILCONFIG.ini");
    QCOMPARE(ReadJailIniFileStr(folder, file, "SYSTEM", "nvshortdateformat", "x"), QStringLiteral("mm/dd/yyyy"));
    QCOMPARE(ReadJailIniFileStr(folder, file, "GUI", "Quoted", "x"), QStringLiteral("Shift Supervisor"));
    QCOMPARE(ReadJailIniFileStr(folder, file, "GUI", "Empty", "x"), QString());
    QCOMPARE(ReadJailIniFileStr(folder, file, "GUI", "Missing", "Not Applicable"), QStringLiteral("Not Applicable"));
    QCOMPARE(ReadJailIniFileStr(folder, "NONE.ini", "GUI", "Word", "dflt"), QStringLiteral("dflt"));
    // "1" reads as true and "0" as false, while a word falls back to the default, whichever
    // default is given.
    QCOMPARE(ReadJailIniFileBol(folder, file, "GUI", "ShowWarningLabels", false), true);
    QCOMPARE(ReadJailIniFileBol(folder, file, "GUI", "Off", true), false);
    QCOMPARE(ReadJailIniFileBol(folder, file, "GUI", "Word", true), true);
    QCOMPARE(ReadJailIniFileBol(folder, file, "GUI", "Word", false), false);
    // 0x1F is read as hex, giving 31; a word gives the default.
    QCOMPARE(ReadJailIniFileInt(folder, file, "GUI", "Hex", 0), 31);
    QCOMPARE(ReadJailIniFileInt(folder, file, "GUI", "Word", 7), 7);
    QCOMPARE(ReadJailIniFileInt(folder, file, "OTHER", "Hex", 7), 7);
  }

  // A file that cannot be read (here a socket, which cannot be opened
  // whatever the rights): an error box naming the reader, and the default.
  void iniUnreadable() {
    // A Unix socket is bound at the INI path, so the file exists but cannot be opened as a file.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("JAILCONFIG.ini")));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must fit with room for the terminating zero, which the zero-initialised addr
    // supplies.
    QVERIFY(size_t(path.size()) < sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ScopedMessageResponder boxes;
    // The reader returns its default of 5 and raises one error box.
    const int value = ReadJailIniFileInt(dir.path() + u'/', QStringLiteral("JAILCONFIG.ini"), "A", "B", 5);
    ::close(fd);
    QCOMPARE(value, 5);
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, MsgKind::Error);
    // The box text ends by naming the reader that failed.
    QVERIFY(boxes.texts()[0].endsWith(QLatin1String(" On: TfrmKRInmRecView.ReadJailIniFileInt()")));
  }

  // NORMAL gives the first colour when checked and the second when unchecked; REVERSE swaps them.
  void checkBoxColours_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("normal, checked") << "NORMAL" << true << QColor(Qt::red);
    QTest::newRow("normal, unchecked") << "NORMAL" << false << QColor(Qt::lightGray);
    QTest::newRow("reverse, checked") << "REVERSE" << true << QColor(Qt::lightGray);
    QTest::newRow("reverse, unchecked") << "REVERSE" << false << QColor(Qt::red);
  }
  void checkBoxColours() {
    QFETCH(QString, status);
    QFETCH(bool, checked);
    QFETCH(QColor, colour);
    QCheckBox box(QStringLiteral("Suicide"));
    box.setChecked(checked);
    SetControlsColorByStatus({&box}, Qt::red, Qt::lightGray, status);
    QCOMPARE(box.palette().color(QPalette::Window), colour);
    // The background fill must be on for the Window colour to be painted.
    QVERIFY(box.autoFillBackground());
  }

  // Empty text counts as all digits, and digits of another script are refused.
  void characters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digits");
    QTest::newRow("digits") << "0123456789" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("digits then letter") << "12a" << false;
    QTest::newRow("blank") << "1 2" << false;
    QTest::newRow("other digit set") << QString::fromUtf8("١٢") << false;
  }
  void characters() {
    QFETCH(QString, text);
    QFETCH(bool, digits);
    QCOMPARE(IsAllDigits(text), digits);
  }
  // CharAt counts from 1; a position past the end gives a null QChar.
  void charAtAndYesNo() {
    QCOMPARE(CharAt(QStringLiteral("A12"), 1), QChar(u'A'));
    QCOMPARE(CharAt(QStringLiteral("A12"), 3), QChar(u'2'));
    QCOMPARE(CharAt(QStringLiteral("A12"), 4), QChar());
    QCOMPARE(BoolToYesNo(true), QStringLiteral("YES"));
    QCOMPARE(BoolToYesNo(false), QStringLiteral("NO"));
  }

  // Half minutes round to the even minute: 30 s gives 0, 90 s gives 2 and 150 s gives 2, while 29
  // s and 31 s go to the nearer minute.
  void rounding_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::newRow("29 s") << 29.0 << 0;
    QTest::newRow("31 s") << 31.0 << 1;
    QTest::newRow("30 s to even 0") << 30.0 << 0;
    QTest::newRow("90 s to even 2") << 90.0 << 2;
    QTest::newRow("150 s to even 2") << 150.0 << 2;
  }
  void rounding() {
    QFETCH(double, seconds);
    QFETCH(int, minutes);
    QCOMPARE(qRound(RoundToWholeMinutes(seconds / 86400.0) * 1440.0), minutes);
  }

  void durations() {
    int d = -1, h = -1, m = -1;
    // 1 day 23:59:40 rounds the 40 seconds up to a minute, which carries into the hours and the
    // days: 2, 0, 0.
    SplitDaysHoursMinutes(1.0 + (23 * 3600 + 59 * 60 + 40) / 86400.0, d, h, m);
    QCOMPARE(QList<int>({d, h, m}), QList<int>({2, 0, 0}));
    SplitDaysHoursMinutes(3.0 + (5 * 3600 + 7 * 60 + 10) / 86400.0, d, h, m);
    QCOMPARE(QList<int>({d, h, m}), QList<int>({3, 5, 7}));
    // DecodeDuration keeps seconds and milliseconds instead of rounding: 6.5 s gives 6 and 500.
    const TDurationParts p = DecodeDuration(2.0 + (4 * 3600 + 5 * 60 + 6.5) / 86400.0);
    QCOMPARE(QList<int>({p.days, p.hours, p.minutes, p.seconds, p.milliseconds}), QList<int>({2, 4, 5, 6, 500}));
  }

  void dayNames_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("longName");
    QTest::addColumn<QString>("shortName");
    // The whole part of the value picks the day, from 0 for Sunday to 6 for Saturday; 7.5 gives
    // "Unknown", and -0.5 gives Sunday.
    QTest::newRow("Sunday") << 0.25 << "Sunday" << "Sun";
    QTest::newRow("Monday") << 1.75 << "Monday" << "Mon";
    QTest::newRow("Saturday") << 6.0 << "Saturday" << "Sat";
    QTest::newRow("7.5") << 7.5 << "Unknown" << "Unknown";
    QTest::newRow("negative") << -0.5 << "Sunday" << "Sun";
  }
  void dayNames() {
    QFETCH(double, value);
    QFETCH(QString, longName);
    QFETCH(QString, shortName);
    double t = -1;
    QCOMPARE(DayOfWeekName(value, true, t), longName);
    // t is the fraction left after dropping the whole part: 1.75 gives 0.75.
    QCOMPARE(t, value - std::trunc(value));
    QCOMPARE(DayOfWeekName(value, false, t), shortName);
  }
  // 1.75 is Monday plus 0.75 of a day, which is 18:00, shown as "Mon 6:00 PM".
  void dayTimeText() { QCOMPARE(DayTimeToText(1.75), QStringLiteral("Mon 6:00 PM")); }

  // The error log keeps what it is given, one line per record.
  void errorLog() {
    QTemporaryDir dir;
    // The log file sits in a subfolder that does not exist before the first write.
    const QString log = dir.filePath(QStringLiteral("logs/Halvern.log"));
    SetErrorLogFileName(log);
    WriteErrorLog(QStringLiteral("N/A"), QStringLiteral("Record locked\r\nby another user / Procedure : TfrmKRInmRecView.actViewCaseExecute"), 0);
    WriteErrorLog(QStringLiteral("B2024-0001"), QStringLiteral("second"), 7);
    // The file name is reset to empty before the log is read back.
    SetErrorLogFileName(QString());
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList first = lines[0].split(u'\t');
    QCOMPARE(first.size(), 5);
    QCOMPARE(first[2], QStringLiteral("N/A"));
    QCOMPARE(first[3], QStringLiteral("0"));
    // The CRLF inside the text becomes " / ", which keeps the record on one line. Each line has
    // five tab-separated fields: the third is the id, the fourth the number and the fifth the
    // text.
    QCOMPARE(first[4], QStringLiteral("Record locked / by another user / Procedure : TfrmKRInmRecView.actViewCaseExecute"));
    QVERIFY(lines[1].endsWith(QLatin1String("B2024-0001\t7\tsecond")));
  }
};

QTEST_MAIN(TestKrLib)
#include "test_krlib.moc"
