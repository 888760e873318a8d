#include <QTest>

#include <QDesktopServices>
#include <QTemporaryDir>

#include "foundation/help/htmlhelp.h"
#include "foundation/help/reportstore.h"
#include "foundation/jail/krlib.h"
#include "platform/ui/apphelp.h"
#include "platform/ui/messagebox.h"

using namespace hv::ui;

namespace {

// Records what the desktop is asked to open.
class Viewer : public QObject {
  Q_OBJECT
 public:
  QStringList opened;
 public slots:
  void open(const QUrl &url) { opened << url.toLocalFile(); }
};

// A help handler that takes the folder `share` for a network share.
class ShareHelp : public TNvHtmlHelp {
 public:
  explicit ShareHelp(QString share) : share_(std::move(share)) {}

 protected:
  bool IsOnNetworkDrive(const QString &path) const override { return path.startsWith(share_); }

 private:
  QString share_;
};

void writeFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

}  // namespace

class TestHtmlHelp : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    viewer = new Viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), viewer, "open");
    QVERIFY(share.isValid());
    shareDir = share.path() + QStringLiteral("/share");
    QDir().mkpath(shareDir);
    InstallHtmlHelp(std::make_unique<ShareHelp>(shareDir));
  }
  void cleanup() {
    UninstallHtmlHelp();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    delete viewer;
    for (const QString &f : QDir(GetTempDirectory(false)).entryList({"Bastrel_Move*"}, QDir::Files))
      QFile::remove(GetTempDirectory(true) + f);
  }

  // The Help command opens the help file of the configured folder with
  // the desktop's viewer; an empty folder opens nothing.
  void helpContents() {
    writeFile(share.path() + QStringLiteral("/Bastrel_Move.chm"), "help");
    ShowHelpContents(QString(), QStringLiteral("Bastrel_Move.chm"));
    QVERIFY(viewer->opened.isEmpty());
    ShowHelpContents(share.path() + u'/', QStringLiteral("Bastrel_Move.chm"));
    QCOMPARE(viewer->opened, QStringList{share.path() + QStringLiteral("/Bastrel_Move.chm")});
    QCOMPARE(applicationHelpFile(), share.path() + QStringLiteral("/Bastrel_Move.chm"));
  }

  // The help file's path from the configured folder, with or without its
  // trailing separator.
  void helpFilePath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("with its separator") << "/srv/suite/Help/" << "/srv/suite/Help/Bastrel_Move.chm";
    QTest::newRow("without it") << "/srv/suite/Help" << "/srv/suite/Help/Bastrel_Move.chm";
    QTest::newRow("a Windows-style separator") << "/srv/suite/Help\\" << "/srv/suite/Help\\Bastrel_Move.chm";
  }
  void helpFilePath() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    ScopedMessageResponder boxes;  // the file is not there
    ShowHelpContents(folder, QStringLiteral("Bastrel_Move.chm"));
    QCOMPARE(applicationHelpFile(), path);
    QVERIFY(boxes.texts().value(0).contains(QLatin1String("Bastrel_Move.chm' not found.")));
    QVERIFY(!boxes.texts().value(0).contains(QLatin1String("HelpBastrel")));
  }

  void missingFile() {
    ScopedMessageResponder boxes;
    ShowHelpContents(share.path() + QStringLiteral("/it's/"), QStringLiteral("Bastrel_Move.chm"));
    QVERIFY(viewer->opened.isEmpty());
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, MsgKind::Error);
    QCOMPARE(boxes.texts()[0],
             QStringLiteral("Help file '") + share.path() + QStringLiteral("/it''s/Bastrel_Move.chm' not found."));
  }

  // A compiled help file on a share is copied to the user's temporary
  // folder and shown from there; the copy serves again while it exists;
  // a copy deleted behind the program's back is made again; a name taken
  // by another file leads to the next numbered name; the copies go when
  // the handler goes.
  void networkCopies() {
    const QString source = shareDir + QStringLiteral("/Bastrel_Move.chm");
    writeFile(source, QByteArray(10000, 'h'));
    const QString temp = GetTempDirectory(true);
    QVERIFY(!temp.isEmpty());
    writeFile(temp + QStringLiteral("Bastrel_Move.chm"), "someone else's");

    ShowHelpContents(shareDir + u'/', QStringLiteral("Bastrel_Move.chm"));
    const QString copy = temp + QStringLiteral("Bastrel_Move0.CHM");
    QCOMPARE(viewer->opened, QStringList{copy});
    QCOMPARE(QFileInfo(copy).size(), 10000);

    ShowHelpContents(shareDir + u'/', QStringLiteral("Bastrel_Move.chm"));
    QCOMPARE(viewer->opened.size(), 2);
    QCOMPARE(viewer->opened[1], copy);
    QCOMPARE(NvHtmlHelp()->slTempFiles.size(), 1);

    QFile::remove(copy);
    ShowHelpContents(shareDir + u'/', QStringLiteral("Bastrel_Move.chm"));
    QCOMPARE(viewer->opened[2], copy);
    QCOMPARE(NvHtmlHelp()->slTempFiles.size(), 1);

    UninstallHtmlHelp();
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(temp + QStringLiteral("Bastrel_Move.chm")));
  }

  // Local files and other kinds of help files are opened where they are.
  void noCopy_data() {
    QTest::addColumn<bool>("onShare");
    QTest::addColumn<QString>("file");
    QTest::newRow("local chm") << false << "Bastrel_Move.chm";
    QTest::newRow("html on the share") << true << "Bastrel_Move.htm";
    QTest::newRow("winhelp file") << true << "Bastrel_Move.hlp";
  }
  void noCopy() {
    QFETCH(bool, onShare);
    QFETCH(QString, file);
    const QString folder = (onShare ? shareDir : share.path()) + u'/';
    writeFile(folder + file, "help");
    ShowHelpContents(folder, file);
    QCOMPARE(viewer->opened, QStringList{folder + file});
    QVERIFY(NvHtmlHelp()->slTempFiles.isEmpty());
  }

  // The temporary folder is the user's own.
  void tempFolder() {
    const QString dir = GetTempDirectory(false);
    QVERIFY(!dir.isEmpty());
    QVERIFY(!dir.endsWith(u'/'));
    QCOMPARE(GetTempDirectory(true), dir + u'/');
    const QFileInfo fi(dir);
    QVERIFY(fi.isDir() && !fi.isSymLink());
    QCOMPARE(fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
  }

  // Copies keep the date; sizes around the block size; failures.
  void copyKeepsDate_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("exactly one block") << 4096;
    QTest::newRow("block and a bit") << 4097;
    QTest::newRow("three blocks") << 3 * 4096;
  }
  void copyKeepsDate() {
    QFETCH(int, size);
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = char(i * 7);
    const QString src = share.filePath(QStringLiteral("src.bin")), dst = share.filePath(QStringLiteral("dst.bin"));
    QFile::remove(dst);
    writeFile(src, data);
    const QDateTime when(QDate(2019, 5, 1), QTime(10, 20, 30));
    {
      QFile f(src);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QCOMPARE(CopyFileKeepDate(src, dst), 0);
    QFile f(dst);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), data);
    QCOMPARE(QFileInfo(dst).lastModified(), when);
  }
  void copyFailures() {
    const QString dst = share.filePath(QStringLiteral("out.bin"));
    QCOMPARE(CopyFileKeepDate(share.filePath(QStringLiteral("none.bin")), dst), 1);
    QVERIFY(!QFileInfo::exists(dst));
    writeFile(share.filePath(QStringLiteral("in.bin")), "x");
    writeFile(dst, "already there");
    QCOMPARE(CopyFileKeepDate(share.filePath(QStringLiteral("in.bin")), dst), 2);
    QFile f(dst);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("already there"));
  }

  // The report settings store gives every default back and keeps nothing.
  void reportStoreKeepsNothing() {
    TppCustomIniNone store;
    QCOMPARE(TppCustomIniNone::ClassDescription(), QStringLiteral("None"));
    QCOMPARE(TppCustomIniNone::DefaultStorageName(), QString());
    store.WriteString(QStringLiteral("Preview"), QStringLiteral("Zoom"), QStringLiteral("200"));
    store.WriteInteger(QStringLiteral("Preview"), QStringLiteral("Width"), 900);
    QCOMPARE(store.ReadString(QStringLiteral("Preview"), QStringLiteral("Zoom"), QStringLiteral("100")),
             QStringLiteral("100"));
    QCOMPARE(store.ReadInteger(QStringLiteral("Preview"), QStringLiteral("Width"), 640), 640);
    QCOMPARE(store.ReadBool(QStringLiteral("Preview"), QStringLiteral("Max"), true), true);
    QCOMPARE(store.ReadDate(QStringLiteral("P"), QStringLiteral("D"), QDate(2020, 1, 1)), QDate(2020, 1, 1));
  }

 private:
  Viewer *viewer = nullptr;
  QTemporaryDir share;
  QString shareDir;
};

QTEST_MAIN(TestHtmlHelp)
#include "test_htmlhelp.moc"
