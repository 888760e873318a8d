// The attachments frame on the demo suite, on a plain window set up as the
// record screens set it up: the list with its icons, the actions' states
// per delete right and editing, files added in one transaction with a file
// too large for the table refused, picture names, the clipboard, web
// links, Save As, Delete under its record lock, comments, a hidden frame,
// and the scanner's, the recorder's and a camera's results as new rows.
#include "devices/attachmentsframe/cameracapture.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "tds/tdstestserver.h"
#include "devices/capture/audiodevice.h"
#include "devices/capture/fmScanImage.h"
#include "devices/capture/fmSoundRcr.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/grid/nvgridsorter.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using hv::capture::AudioDevice;

namespace {

// The officer's key: every Host uses it as the user key unless a test passes another, and the rows
// the tests insert for "the officer's own" attachments carry it as AddedByFKey.
const QString kOfficer = QStringLiteral("9001");

// A microphone that delivers a 440 Hz tone when the test feeds it.
class ToneDevice : public AudioDevice {
 public:
  using AudioDevice::AudioDevice;
  // Recording and playing start at once and always succeed, so the recorder window runs without
  // sound hardware; the only sound it gets is what feed() emits.
  bool startRecording(QString *) override { return true; }
  void stopRecording() override {}
  bool startPlaying(const QByteArray &, QString *) override { return true; }
  void stopPlaying() override {}
  qint64 playedBytes() const override { return 0; }
  // Emits ms milliseconds of unsigned 8-bit mono samples at 22050 per second in one captured()
  // signal; for example, feed(1500) emits 1500 * 22050 / 1000 = 33075 bytes.
  void feed(qint64 ms) {
    QByteArray b;
    const qint64 n = ms * 22050 / 1000;
    // Each sample is 128 plus a rounded sine of amplitude 100, so its values stay between 28 and
    // 228 and fit an unsigned byte centred on 128.
    for (qint64 i = 0; i < n; ++i) b.append(char(quint8(128 + std::lround(100 * std::sin(2 * M_PI * 440 * i / 22050.0)))));
    emit captured(b);
  }
};

// SANE's test scanner only, through a configuration folder of the test's
// own (SANE reads SANE_CONFIG_DIR once per process).
void useSaneTestScanner() {
  // Static, so the folder and the environment variable are made once per process, and every later
  // call writes into that same folder.
  static QTemporaryDir dir;
  // The static initialiser runs qputenv only on the first call; the result is kept in a variable
  // only so that the call happens at initialisation.
  static const bool set = qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
  Q_UNUSED(set);
  // A failed open is not checked here; the scanner test would then find no device rather than stop
  // at this point.
  auto write = [](const QString &name, const QByteArray &text) {
    QFile f(QDir(dir.path()).filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
  };
  // Lists only the test backend, so SANE loads no other scanner driver from this configuration
  // folder.
  write(QStringLiteral("dll.conf"), "test\n");
  write(QStringLiteral("test.conf"),
        "number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\ntest-picture \"Color pattern\"\nbr_x 80.0\nbr_y 100.0\n");
}

// Answers the next input box (skipping `except`) with `text`, then runs `then`.
void answerInput(const QString &text, QWidget *except = nullptr, std::function<void()> then = {}) {
  // The handler runs the callback before it fills in the text and accepts, so `then` can still see
  // the dialog as it was shown; a failed QVERIFY2 returns from the handler before anything is
  // answered.
  hv::test::whenModal(
      [text, then](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        QVERIFY2(d, qPrintable(w->metaObject()->className()));
        if (then) then();
        d->setTextValue(text);
        d->accept();
      },
      except);
}

// Answers the next modal with a selection of several files: it opens the dialog on the first
// path's folder, so every path must lie in that same folder.
void chooseFiles(const QStringList &paths) {
  hv::test::whenModal([paths](QWidget *w) {
    auto *d = qobject_cast<QFileDialog *>(w);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("File to attach"));
    d->setDirectory(QFileInfo(paths.first()).path());
    QStringList names;
    // Each name is quoted and the names are joined by spaces, which is how the dialog's file name
    // field takes a multiple selection.
    for (const QString &p : paths) names << u'"' + QFileInfo(p).fileName() + u'"';
    // The lookup goes by Qt's own object name for the dialog's file name field, so it works only
    // on Qt's widget-based dialog, not on a native one.
    auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(names.join(u' '));
    static_cast<QDialog *>(d)->accept();
  });
}

// A file that cannot be read gives a fixed marker instead of an empty array, so a comparison with
// empty stored data fails rather than passing.
QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

// Each test builds its own Host on the jail connection of a temporary copy of the demo suite;
// init() empties otherBook before every test, while demoBook's three demo rows are only read,
// never changed.
class TestAttachmentsFrame : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  // Set as TMPDIR in initTestCase, so the suite and the frame put their temporary files under a
  // folder that is removed with this object.
  std::unique_ptr<QTemporaryDir> tmp;
  hv::db::Connection jail;
  QString demoBook;   // the booking with the demo attachments
  QString otherBook;  // a booking the tests add to
  // Holds the files the tests write and then attach; writeFile truncates, so a name that is used
  // again is rewritten from scratch.
  QTemporaryDir work;

  // A plain window holding the frame, set up in the record screens' order.
  struct Host {
    // A member rather than a pointer, so the window and the frame it owns are destroyed when the
    // Host goes out of scope at the end of each test.
    QWidget window;
    TfraAttachments *frame;
    Host(hv::db::Connection *c, const QString &book, TNvAccessLevel access = salFull, bool editing = true,
         const QString &officer = kOfficer) {
      auto *layout = new QVBoxLayout(&window);
      frame = new TfraAttachments(&window);
      layout->addWidget(frame);
      frame->SetConnection(c);
      frame->SetTableName(QStringLiteral("KRAttachments"));
      frame->SetAttachedToFKey(book);
      frame->SetUserFKey(officer);
      frame->SetAccessDelete(access);
      frame->SetEditingEnabled(editing);
      window.resize(900, 300);
      window.show();
    }
  };

  // Gives the first column of the first row, or a null QVariant when the query returns nothing;
  // callers then get 0 from toInt() and an empty array from toByteArray().
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {}) {
    return hv::test::ownSql([&] {
      const auto rs = jail.select(sql, params);
      return rs.rows.empty() ? QVariant() : rs.rows.at(0).at(0);
    });
  }
  // Counts what is in the table, not what the frame shows; tests compare this with RecordCount()
  // to tell stored rows from listed ones.
  int rowsOf(const QString &book) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRAttachments WHERE AttachedToFKey = :b"), {{QStringLiteral("b"), book}}).toInt();
  }
  // Gives the stored bytes of the attachment with this file name on this booking, or an empty
  // array if there is none.
  QByteArray stored(const QString &book, const QString &fileName) {
    return scalar(QStringLiteral("SELECT Attachment FROM KRAttachments WHERE AttachedToFKey = :b AND FileName = :f"),
                  {{QStringLiteral("b"), book}, {QStringLiteral("f"), fileName}})
        .toByteArray();
  }
  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = work.filePath(name);
    QFile f(path);
    // A file that cannot be written stops the whole run at once, since every test that follows
    // would fail on a missing file anyway.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
  }
  // The names come back in this fixed order, not in the order the actions were enabled, so the
  // lists in actionStates_data must keep the same order.
  static QStringList enabledActions(TfraAttachments &f) {
    QStringList on;
    const QList<QPair<QString, QAction *>> all{{QStringLiteral("Add"), f.actAdd},
                                                {QStringLiteral("Open"), f.actOpen},
                                                {QStringLiteral("SaveAs"), f.actSaveAs},
                                                {QStringLiteral("Delete"), f.actDelete},
                                                {QStringLiteral("EditComments"), f.actEditComments},
                                                {QStringLiteral("Refresh"), f.actRefresh}};
    for (const auto &[name, a] : all)
      if (a->isEnabled()) on << name;
    return on;
  }

  // Made fresh in init() and reset in cleanup(), so each test function gets exactly one default
  // responder that cannot outlive it.
  std::unique_ptr<hv::ui::ScopedMessageResponder> transferTimes;

 private slots:
  void initTestCase() {
    // TMPDIR is set before TempSuite is built, so anything the suite writes to the temporary
    // folder lands under tmp.
    tmp = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", tmp->path().toLocal8Bit());
    suite = std::make_unique<hv::test::TempSuite>();
    jail.setConnectionString(suite->jailConnectionString());
    // The demo booking is found through its demo picture rather than by a fixed key; the check
    // that follows stops the run if the demo data lacks that picture.
    demoBook = scalar(QStringLiteral("SELECT AttachedToFKey FROM KRAttachments WHERE FileName = 'Property photo.jpg'")).toString();
    QVERIFY(!demoBook.isEmpty());
    // The first booking by number that is not the demo one; init() deletes its attachments before
    // each test, so it starts every test with no rows.
    otherBook = scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE BOOKNO <> :b ORDER BY BOOKNO"), {{QStringLiteral("b"), demoBook}})
                    .toString();
    QVERIFY(!otherBook.isEmpty());
  }

  void init() {
    hv::test::ownSql([&] {
      // Runs before each test, so rows left by an earlier test, failed or not, never change
      // another test's counts.
      jail.execute(QStringLiteral("DELETE FROM KRAttachments WHERE AttachedToFKey = :b"), {{QStringLiteral("b"), otherBook}});
    });
    // Every transfer shows its time in a box: answered here unless a test
    // answers its own.
    transferTimes = std::make_unique<hv::ui::ScopedMessageResponder>();
  }
  void cleanup() { transferTimes.reset(); }

  // The demo booking's attachments, by file name, each with its type's icon.
  void listsTheDemoAttachments() {
    // demoBook is read here and never changed by any test, so its three demo rows are a fixed
    // starting point.
    Host h(&jail, demoBook);
    TfraAttachments &f = *h.frame;
    QCOMPARE(f.RecordCount(), 3);
    hv::ui::DataGrid *g = f.wdgrAttachments;
    QStringList names;
    // Column 0 holds the icon, so the file names are read from column 1 and the titles from column
    // 1 onwards.
    for (int r = 0; r < g->model()->rowCount(); ++r) names << g->model()->index(r, 1).data().toString();
    QCOMPARE(names, (QStringList{QStringLiteral("inmate-handbook.url"), QStringLiteral("Property photo.jpg"),
                                 QStringLiteral("Property receipt.txt")}));
    QStringList titles;
    for (int c = 1; c < g->model()->columnCount(); ++c) titles << g->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("Date Added"),
                                  QStringLiteral("Comments")}));
    // Row 2 is Property receipt.txt in the file name order above, and column 4 is Comments.
    QCOMPARE(g->model()->index(2, 4).data().toString(), QStringLiteral("Signed property receipt"));
    QCOMPARE(f.GridSorter()->SortFieldName(), QStringLiteral("FileName"));
    // A click on the icon column's title sorts by file name, descending
    // on the second click; only that title shows the arrow then.
    g->onTitleButtonClick(*g, QStringLiteral("UniqueKey"));
    g->onTitleButtonClick(*g, QStringLiteral("UniqueKey"));
    QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("Property receipt.txt"));
    QCOMPARE(g->onCalcTitleImage(*g, QStringLiteral("UniqueKey")), int(TNvGridSorter::SORT_DESCENDING));
    QCOMPARE(g->onCalcTitleImage(*g, QStringLiteral("FileName")), -1);
    // A Comments sort followed by a FileName sort leaves the list in file name order again for the
    // checks after it.
    g->onTitleButtonClick(*g, QStringLiteral("Comments"));
    // Comments (a text column) sort by their first 50 characters.
    QCOMPARE(f.GridSorter()->SortExpression(), QStringLiteral("CAST(COMMENTS AS VARCHAR(50)),FILENAME,DATEADDED,UNIQUEKEY"));
    // Sorting only reorders the list; the count must stay 3 after the sort expression changes.
    QCOMPARE(f.RecordCount(), 3);
    g->onTitleButtonClick(*g, QStringLiteral("FileName"));
    // A picture, a text and a link each get their own kind of icon.
    TdtmAttachments *dm = f.dtmAttachments();
    // Only compares icon indexes, so the test holds whatever icon index each type gets, as long as
    // a picture and a text file differ.
    QVERIFY(dm->IconIndexOf(QStringLiteral("Property photo.jpg")) != dm->IconIndexOf(QStringLiteral("Property receipt.txt")));
    // The add menu: the camera is absent until a camera window is there.
    QStringList items;
    // Only the visible items are collected, since the camera item is in the menu but hidden while
    // no camera capture is registered.
    for (QAction *a : f.pmAddSourceMenu->actions())
      if (a->isVisible()) items << a->text();
    QCOMPARE(items, (QStringList{QStringLiteral("&Add From &File..."), QStringLiteral("Add Image From &Scanner..."),
                                 QStringLiteral("Add Image From &Clipboard..."), QStringLiteral("Add &URL..."),
                                 QStringLiteral("Add Audio File From Recorder...")}));
    QCOMPARE(f.tbAdd->text(), QStringLiteral("&Add..."));
    QCOMPARE(f.tbAdd->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!f.tbAdd->icon().isNull());
    // Any pair of controls in the window that share an access key fails the test, and the message
    // lists them.
    QVERIFY2(hv::ui::ambiguousShortcuts(&h.window).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&h.window).join(u'\n')));
    g->setFocus();
    hv::test::saveScreenshot(&h.window, QStringLiteral("attachments-frame"));
  }

  void actionStates_data() {
    QTest::addColumn<int>("access");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("officer");
    QTest::addColumn<QStringList>("enabled");
    const QStringList all{QStringLiteral("Add"), QStringLiteral("Open"), QStringLiteral("SaveAs"), QStringLiteral("Delete"),
                          QStringLiteral("EditComments"), QStringLiteral("Refresh")};
    QStringList noDelete = all;
    noDelete.removeAll(QStringLiteral("Delete"));
    // 7777 differs from kOfficer, so with full rights Delete stays on even though another officer
    // is the user.
    QTest::newRow("salFull") << int(salFull) << true << QStringLiteral("7777") << all;
    // Depends on which officer added the current demo row; with kOfficer as user the row counts as
    // the officer's own.
    QTest::newRow("salLimited, own attachment") << int(salLimited) << true << kOfficer << all;
    QTest::newRow("salLimited, another's attachment") << int(salLimited) << true << QStringLiteral("7777") << noDelete;
    QTest::newRow("salNone") << int(salNone) << true << kOfficer << noDelete;
    // With editing off, only the actions that read, save a copy or reload stay on, whatever the
    // delete right is.
    QTest::newRow("EditingEnabled False")
        << int(salFull) << false << kOfficer
        << QStringList{QStringLiteral("Open"), QStringLiteral("SaveAs"), QStringLiteral("Refresh")};
  }
  void actionStates() {
    QFETCH(int, access);
    QFETCH(bool, editing);
    QFETCH(QString, officer);
    QFETCH(QStringList, enabled);
    Host h(&jail, demoBook, TNvAccessLevel(access), editing, officer);
    QCOMPARE(enabledActions(*h.frame), enabled);
    // The add menu follows Add, the grid menu the tool bar.
    for (QAction *a : h.frame->pmAddSourceMenu->actions())
      if (a->isVisible()) QCOMPARE(a->isEnabled(), enabled.contains(QStringLiteral("Add")));
    // The item is found by position: the third action of the grid menu is compared with Delete.
    QCOMPARE(h.frame->pmGridMenu->actions().at(2)->isEnabled(), enabled.contains(QStringLiteral("Delete")));
    // Keys do nothing where adding is off.
    if (!editing) {
      hv::ui::ScopedMessageResponder boxes;
      // With an empty clipboard, Ctrl+V would give the "No bitmap images" box if adding were on;
      // no box at all shows that the key did nothing.
      QApplication::clipboard()->clear();
      QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(boxes.texts(), QStringList());
    }
  }

  // With salLimited, Delete follows the row: on for the officer's own
  // attachments only.
  void limitedDeleteFollowsTheRow() {
    hv::test::ownSql([&] {
      // Two rows on otherBook: a.txt added by 7777 and b.txt added by the officer. The list sorts
      // by file name by default, so a.txt is row 0 and b.txt row 1.
      jail.execute(QStringLiteral("INSERT INTO KRAttachments (UniqueKey, AttachedToFKey, AddedByFKey, DateAdded, FileName, Attachment) "
                                  "VALUES ('LIMITEDDELETE00000001', :b, '7777', '2024-01-01 00:00:00', 'a.txt', X'41'), "
                                  "('LIMITEDDELETE00000002', :b, :o, '2024-01-01 00:00:00', 'b.txt', X'42')"),
                   {{QStringLiteral("b"), otherBook}, {QStringLiteral("o"), kOfficer}});
    });
    Host h(&jail, otherBook, salLimited);
    hv::ui::DataGrid *g = h.frame->wdgrAttachments;
    g->setCurrentIndex(g->model()->index(0, 1));
    QVERIFY(!h.frame->actDelete->isEnabled());
    g->setCurrentIndex(g->model()->index(1, 1));
    QVERIFY(h.frame->actDelete->isEnabled());
  }

  void noOwnerNoActions() {
    // An empty booking key leaves every action off, Refresh included.
    Host h(&jail, QString());
    QCOMPARE(enabledActions(*h.frame), QStringList());
  }

  // The largest value each backend's attachment table holds.
  void sizeCheck_data() {
    QTest::addColumn<int>("dialect");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    const int server = int(hv::db::Dialect::SqlServer), sqlite = int(hv::db::Dialect::Sqlite);
    // 2,147,483,647 is the largest value of a signed 32-bit integer; one byte more is refused.
    QTest::newRow("SQL Server 2,147,483,647") << server << qint64(2147483647) << true;
    QTest::newRow("SQL Server 2,147,483,648") << server << qint64(2147483648LL) << false;
    QTest::newRow("SQL Server 0") << server << qint64(0) << true;
    // SQLite's limit of 1,000,000,000 bytes holds for the whole row.
    QTest::newRow("SQLite 1,000,000,000 less 64 KiB") << sqlite << qint64(1000000000 - 65536) << true;
    QTest::newRow("SQLite 1,000,000,000 less 64 KiB, plus one") << sqlite << qint64(1000000000 - 65536 + 1) << false;
    QTest::newRow("SQLite 1,000,000,000") << sqlite << qint64(1000000000) << false;
    QTest::newRow("SQLite 2,147,483,648") << sqlite << qint64(2147483648LL) << false;
  }
  void sizeCheck() {
    QFETCH(int, dialect);
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    // The check expects SQLite built with a value limit of 1,000,000,000 bytes; with any other
    // build the rows below do not hold.
    QCOMPARE(hv::attachments::SqliteValueLimit(), qint64(1000000000));  // Debian's build
    QCOMPARE(size <= hv::attachments::LargestStorableAttachment(hv::db::Dialect(dialect)), accepted);
    // Only the SQLite rows go on to the frame, since the jail connection is the embedded SQLite
    // suite.
    if (hv::db::Dialect(dialect) != hv::db::Dialect::Sqlite) return;
    // The frame on the embedded suite tells the officer.
    Host h(&jail, otherBook);
    hv::ui::ScopedMessageResponder boxes;
    // The path is only named in the message and never opened, so it does not have to exist.
    QCOMPARE(h.frame->CheckAttachmentSize(QStringLiteral("/x/big.bin"), size), accepted);
    QCOMPARE(boxes.texts(), accepted ? QStringList() : QStringList{QStringLiteral("[/x/big.bin] is too large to be added as an attachment.")});
  }

  // Three files, the second too large for the table: the first and the
  // third are attached, the second is named in a message.
  void threeFilesSecondTooLarge() {
    const QString first = writeFile(QStringLiteral("first.txt"), "first file\r\n");
    const QString second = work.filePath(QStringLiteral("second.bin"));
    {
      QFile big(second);
      QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // 2,147,483,648 bytes is above both the SQL Server and the SQLite limit, so this file is
      // refused on either backend.
      QVERIFY(big.resize(2147483648LL));  // sparse: no disk space taken
    }
    // 600,003 bytes, large enough that a truncated copy would show up in the byte comparison
    // below.
    const QString third = writeFile(QStringLiteral("third.bin"), QByteArray(600000, 'x') + "end");
    Host h(&jail, otherBook);
    hv::ui::ScopedMessageResponder boxes;
    int inserts = 0;
    // Assigns through the reference that OnAttachmentBeforeInsert() returns; it is called once per
    // row actually inserted, so the refused file is never counted.
    h.frame->OnAttachmentBeforeInsert() = [&](hv::db::DataSet &) { ++inserts; };
    chooseFiles({first, second, third});
    QVERIFY(h.frame->actAddFromFile->execute());
    // The refusal, and the time each stored file took.
    const QStringList shown = boxes.texts();
    // Three boxes: one refusal and one time box for each of the two stored files.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.filter(QStringLiteral("Total Time in milliseconds: ")).size(), 2);
    QVERIFY(shown.contains(QStringLiteral("[%1] is too large to be added as an attachment.").arg(second)));
    QCOMPARE(inserts, 2);
    QCOMPARE(rowsOf(otherBook), 2);
    QCOMPARE(stored(otherBook, QStringLiteral("first.txt")), QByteArray("first file\r\n"));
    QCOMPARE(stored(otherBook, QStringLiteral("third.bin")), fileBytes(third));
    QCOMPARE(h.frame->RecordCount(), 2);
    // Removed at once rather than left in the temporary folder until the run ends.
    QFile::remove(second);
  }

  // The files go in one transaction: a failure on the last leaves none.
  void filesGoInOneTransaction() {
    const QString a = writeFile(QStringLiteral("a.txt"), "a");
    const QString b = writeFile(QStringLiteral("b.txt"), "b");
    Host h(&jail, otherBook);
    int inserts = 0;
    h.frame->OnAttachmentBeforeInsert() = [&](hv::db::DataSet &) {
      // Throws on the second insert, after the first row is already in, so the test can see
      // whether that first row is rolled back.
      if (++inserts == 2) throw hv::db::DbError(QStringLiteral("The disk is full."));
    };
    chooseFiles({a, b});
    bool failed = false;
    try {
      // Called directly instead of through execute() so that the exception reaches the try block
      // here.
      h.frame->actAddFromFileExecute();
    } catch (const hv::db::DbError &e) {
      failed = e.message() == QStringLiteral("The disk is full.");
    }
    QVERIFY(failed);
    // The list, the table and the connection are all checked: no row stored, none listed, and no
    // transaction left open.
    QCOMPARE(rowsOf(otherBook), 0);
    QCOMPARE(h.frame->RecordCount(), 0);
    QVERIFY(!jail.inTransaction());
  }

  // A picture name with a colon is asked again; "x.png" is stored as x.jpg;
  // the clipboard's picture is stored as a JPEG.
  void clipboardPictureNamedAgainAndStoredAsJpeg() {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QApplication::clipboard()->setImage(picture);
    Host h(&jail, otherBook);
    hv::ui::ScopedMessageResponder boxes;
    QStringList prompts;
    // The first prompt gets an invalid name; before accepting it, the handler queues the answer
    // for the prompt that follows and skips this dialog so it is not answered twice.
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<QInputDialog *>(w);
      QVERIFY(d);
      prompts << d->windowTitle() + u'|' + d->labelText() + u'|' + d->textValue();
      d->setTextValue(QStringLiteral("a:b"));
      answerInput(QStringLiteral("x.png"), d, [&] {
        // Runs when the second prompt is already the active modal, before its text is replaced, so
        // it records what that prompt offers at first.
        auto *again = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        prompts << again->textValue();
      });
      d->accept();
    });
    QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_V, Qt::ControlModifier);
    // The first prompt offers ClipboardImage.jpg; the second offers back the rejected "a:b" so the
    // officer can correct it.
    QCOMPARE(prompts, (QStringList{QStringLiteral("Filename|Enter a filename for the clipboard image attachment.|ClipboardImage.jpg"),
                                   QStringLiteral("a:b")}));
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("A filename cannot contain any of the following characters")));
    QCOMPARE(rowsOf(otherBook), 1);
    // Typed as x.png, stored as x.jpg: the extension follows the JPEG encoding, not what was
    // typed.
    const QByteArray jpeg = stored(otherBook, QStringLiteral("x.jpg"));
    // FF D8 FF are the first bytes of every JPEG file.
    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
    const QImage back = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(back.size(), picture.size());
    // JPEG is lossy, so the blue channel is only required to be within 12 of the 200 it was filled
    // with.
    QVERIFY(qAbs(QColor(back.pixel(10, 10)).blue() - 200) < 12);
  }

  void emptyClipboardGivesItsMessage() {
    QApplication::clipboard()->clear();
    Host h(&jail, otherBook);
    hv::ui::ScopedMessageResponder boxes;
    // Run through the action rather than Ctrl+V, so the message comes from the action itself.
    h.frame->actAddImageFromClipboard->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No bitmap images are in the clipboard.")});
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Information);
    QCOMPARE(rowsOf(otherBook), 0);
  }

  // Insert (with any shift key) asks for files; the add button's menu
  // runs its items by a click.
  void keysAndAddMenu_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Insert") << int(Qt::NoModifier);
    QTest::newRow("Shift+Insert") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Insert") << int(Qt::ControlModifier);
  }
  void keysAndAddMenu() {
    QFETCH(int, modifiers);
    Host h(&jail, otherBook);
    QString asked;
    hv::test::whenModal([&](QWidget *w) {
      asked = w->windowTitle();
      static_cast<QDialog *>(w)->reject();
    });
    // The key goes to the open button, not to the grid, so Insert is handled by the frame as a
    // whole.
    QTest::keyClick(h.frame->tbOpen, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(asked, QStringLiteral("File to attach"));
    QCOMPARE(rowsOf(otherBook), 0);

    QTest::mouseClick(h.frame->tbAdd, Qt::LeftButton);
    QMenu *menu = h.frame->pmAddSourceMenu;
    QTRY_VERIFY(menu->isVisible());
    // The menu drops down from the bottom-left corner of the add button.
    QCOMPARE(menu->pos(), h.frame->tbAdd->mapToGlobal(QPoint(0, h.frame->tbAdd->height())));
    // Queued before the click, since the URL prompt opens while the click is being handled.
    answerInput(QStringLiteral("https://www.example.org/court/docket"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(h.frame->actAddURL).center());
    // QTRY_COMPARE because the menu item runs after the click returns, through the event loop.
    QTRY_COMPARE(rowsOf(otherBook), 1);
    // The file name comes from the link's last path segment plus .url, and the body is an internet
    // shortcut with CRLF line ends.
    QCOMPARE(stored(otherBook, QStringLiteral("docket.url")), QByteArray("[InternetShortcut]\r\nURL=https://www.example.org/court/docket"));
  }

  // A web link: stored as an internet shortcut, opened with the desktop.
  void linkIsAddedAndOpened() {
    Host h(&jail, otherBook);
    QList<QUrl> opened;
    // Replaces the frame's call to the desktop, so the link is recorded instead of opened in a
    // browser.
    h.frame->dtmAttachments()->ShellOpen = [&](const QUrl &u) {
      opened << u;
      return true;
    };
    QString asked;
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<QInputDialog *>(w);
      QVERIFY(d);
      asked = d->windowTitle() + u'|' + d->labelText();
      d->setTextValue(QStringLiteral("https://www.example.org/policies/visiting-rules"));
      d->accept();
    });
    QVERIFY(h.frame->actAddURL->execute());
    QCOMPARE(asked, QStringLiteral("URL|Enter URL"));
    QCOMPARE(stored(otherBook, QStringLiteral("visiting-rules.url")),
             QByteArray("[InternetShortcut]\r\nURL=https://www.example.org/policies/visiting-rules"));
    // The link's address is also kept as the row's comments.
    QCOMPARE(h.frame->dtmAttachments()->CurrentAttachment().Comments, QStringLiteral("https://www.example.org/policies/visiting-rules"));
    // Return on the grid opens the current row, which right after adding is the new link.
    QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_Return);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/policies/visiting-rules"))});

    // A link that cannot be opened is shown as an error.
    h.frame->dtmAttachments()->ShellOpen = [](const QUrl &) { return false; };
    hv::ui::ScopedMessageResponder boxes;
    h.frame->actOpen->execute();
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Error);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("Error opening URL \"https://www.example.org/policies/visiting-rules\"")));
  }

  // At a site, the connection lost as the link's COMMIT was on the way
  // (the server stored it, its answer never came): the officer is told
  // that it may have been saved, not that nothing was; the list is read
  // again on the new session and shows the stored link, current; the
  // link is stored once.
  void linkWhoseCommitAnswerWasLost() {
    // The test server serves the folder that holds the suite's JAIL database, so the rows it
    // stores are the ones scalar() reads through jail.
    hv::test::TdsTestServer server(QFileInfo(suite->databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(server);
    hv::db::Connection onServer;
    onServer.setConnectionString(server.connectionString(QStringLiteral("JAIL")));
    Host h(&onServer, otherBook);
    QCOMPARE(h.frame->dtmAttachments()->qryAttachmentList->recordCount(), 0);
    // Only the next COMMIT answer is dropped; the server still stores the change, which is why
    // exactly one row is expected below.
    server.loseAnswerToNextCommit();
    hv::ui::ScopedMessageResponder boxes;
    answerInput(QStringLiteral("https://www.example.org/policies/visiting-rules"));
    h.frame->actAddURL->execute();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().startsWith(QStringLiteral(
                 "The connection to the database JAIL was lost as the change was being saved: it may have been saved. "
                 "What is stored now is shown again: check it before you change anything again.\r\n\r\n")),
             qPrintable(boxes.texts().first()));
    // The message must not claim that nothing was saved, since the row did reach the table.
    QVERIFY2(!boxes.texts().first().contains(QLatin1String("nothing was saved")), qPrintable(boxes.texts().first()));
    QCOMPARE(rowsOf(otherBook), 1);
    // The frame's list is read again and shows the stored link, so the officer sees it before
    // changing anything else.
    QCOMPARE(h.frame->dtmAttachments()->qryAttachmentList->recordCount(), 1);
    QCOMPARE(h.frame->dtmAttachments()->CurrentAttachment().FileName, QStringLiteral("visiting-rules.url"));
    QVERIFY2(server.log().join(u'\n').contains(QLatin1String("answer lost")), qPrintable(server.log().join(u'\n')));
  }

  void saveAsWritesTheFile() {
    // 700,004 bytes, large enough that a partial write would show in the comparison.
    const QByteArray bytes = QByteArray(700000, 'q') + "tail";
    const QString source = writeFile(QStringLiteral("report.pdf"), bytes);
    Host h(&jail, otherBook);
    chooseFiles({source});
    QVERIFY(h.frame->actAddFromFile->execute());
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("copy.pdf"));
    QString startName;
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<QFileDialog *>(w);
      QVERIFY(d);
      QCOMPARE(d->windowTitle(), QStringLiteral("Save file as"));
      auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      // Read before it is replaced, to check that the dialog starts with the stored file name.
      startName = edit->text();
      d->setDirectory(out.path());
      edit->setText(QStringLiteral("copy.pdf"));
      static_cast<QDialog *>(d)->accept();
    });
    QVERIFY(h.frame->actSaveAs->execute());
    QCOMPARE(startName, QStringLiteral("report.pdf"));
    QCOMPARE(fileBytes(target), bytes);
    // The progress panel must be hidden again once the copy is written.
    QVERIFY(!h.frame->pnlProgress->isVisible());
  }

  // The file dialogs are gone once closed (a dialog kept goes on watching
  // the folders it showed, with nobody at the screen); the next one opens
  // in the folder the last one was left in.
  void fileDialogsGoOnceClosed() {
    const QString source = writeFile(QStringLiteral("kept.txt"), "kept");
    Host h(&jail, otherBook);
    // Counts the file dialogs still alive plus the file system models left as children of the
    // application; both must be zero once a dialog has closed.
    const auto dialogsLeft = [] {
      int n = 0;
      for (QWidget *w : QApplication::allWidgets()) n += qobject_cast<QFileDialog *>(w) != nullptr;
      return n + int(qApp->findChildren<QFileSystemModel *>().size());
    };
    chooseFiles({source});
    QVERIFY(h.frame->actAddFromFile->execute());
    // Lets queued events run before counting, so a dialog that goes only after returning to the
    // event loop is not counted as left.
    hv::test::runEventLoop(50);
    QCOMPARE(dialogsLeft(), 0);
    QString folder;
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<QFileDialog *>(w);
      QVERIFY(d);
      folder = d->directory().absolutePath();
      static_cast<QDialog *>(d)->reject();
    });
    // Rejecting the dialog still makes execute() return true; only the folder it opened in is
    // checked.
    QVERIFY(h.frame->actAddFromFile->execute());
    QCOMPARE(folder, QFileInfo(source).absolutePath());
    // The Save As dialog is rejected at once; the test only needs it to open and close.
    hv::test::whenModal([&](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QVERIFY(h.frame->actSaveAs->execute());
    hv::test::runEventLoop(50);
    QCOMPARE(dialogsLeft(), 0);
  }

  // Delete asks first, and is refused while another holds the row.
  void deleteAsksAndHonoursTheLock() {
    const QString a = writeFile(QStringLiteral("gone.txt"), "gone");
    Host h(&jail, otherBook);
    chooseFiles({a});
    QVERIFY(h.frame->actAddFromFile->execute());
    // Taken right after the add, while the new row is current, so the other connection can find
    // the same row.
    const QString key = h.frame->dtmAttachments()->CurrentAttachment().UniqueKey;

    {  // No: nothing happens.
      // The responder answers No, so the confirmation is the only box and the row stays.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
      QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_Delete);
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Delete attachment?")});
      QCOMPARE(rowsOf(otherBook), 1);
    }
    {  // Another workstation holds the row.
      hv::db::Connection other;
      other.setConnectionString(suite->jailConnectionString());
      TNvMSQuery elsewhere;
      elsewhere.setConnection(&other);
      // The key is put into the text, since it comes from the frame's own new row.
      elsewhere.setSqlText(QStringLiteral("SELECT UniqueKey, Comments FROM KRAttachments WHERE UniqueKey = '%1'").arg(key));
      elsewhere.open();
      // edit() on the other connection holds the row, so the frame's delete must fail with a lock
      // error.
      elsewhere.edit();
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      // Answered Yes, so the lock error comes from the delete itself and not from the question.
      QVERIFY_THROWS_EXCEPTION(ENvDBLockError, h.frame->actDeleteExecute());
      QCOMPARE(rowsOf(otherBook), 1);
      // Its comments cannot be edited meanwhile either; no window opens.
      QVERIFY_THROWS_EXCEPTION(ENvDBLockError, h.frame->actEditCommentsExecute());
      // After the refused edit the list must be back in Browse, not left in edit mode.
      QCOMPARE(h.frame->dtmAttachments()->qryAttachmentList->state(), hv::db::DataSetState::Browse);
      // Releases the other connection's hold on the row before the delete that follows.
      elsewhere.cancel();
    }
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_Delete);
    QCOMPARE(rowsOf(otherBook), 0);
    QCOMPARE(h.frame->RecordCount(), 0);
    // With no rows left, the actions that need a current row are off.
    QVERIFY(!h.frame->actDelete->isEnabled());
    QVERIFY(!h.frame->actOpen->isEnabled());
  }

  // A delete refused because another workstation changed the row since
  // the list read it: the list then shows the row as stored.
  void refusedDeleteShowsTheRowAsStored() {
    const QString a = writeFile(QStringLiteral("receipt.txt"), "receipt");
    Host h(&jail, otherBook);
    chooseFiles({a});
    QVERIFY(h.frame->actAddFromFile->execute());
    const QString key = h.frame->dtmAttachments()->CurrentAttachment().UniqueKey;
    // Changes the row behind the list's back, after the list has read it, as another workstation
    // would.
    hv::test::ownSql([&] {
      jail.execute(QStringLiteral("UPDATE KRAttachments SET Comments = :c WHERE UniqueKey = :k"),
                   {{QStringLiteral("c"), QStringLiteral("Signed receipt - WS2")}, {QStringLiteral("k"), key}});
    });
    {
      // Yes answers the confirmation and OK the box saying the row was changed by another user.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_Delete);
      QCOMPARE(boxes.texts().size(), 2);
      QCOMPARE(boxes.texts().at(0), QStringLiteral("Delete attachment?"));
      QVERIFY2(boxes.texts().at(1).contains(QStringLiteral("changed by another user")), qPrintable(boxes.texts().at(1)));
    }
    QCOMPARE(rowsOf(otherBook), 1);
    QCOMPARE(h.frame->RecordCount(), 1);
    // Column 4 now shows the comments as stored, so the list was read again after the refusal.
    QCOMPARE(h.frame->wdgrAttachments->model()->index(0, 4).data().toString(), QStringLiteral("Signed receipt - WS2"));
    // Deleted now, on the values shown.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    // The second delete works on the values just read, so it is not refused.
    QTest::keyClick(h.frame->wdgrAttachments, Qt::Key_Delete);
    QCOMPARE(rowsOf(otherBook), 0);
  }

  void commentsAreEdited() {
    const QString a = writeFile(QStringLiteral("note.txt"), "note");
    Host h(&jail, otherBook);
    chooseFiles({a});
    QVERIFY(h.frame->actAddFromFile->execute());
    auto answer = [](const QString &text, bool ok) {
      hv::test::whenModal([text, ok](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Comments"));
        auto *memo = w->findChild<QPlainTextEdit *>();
        QVERIFY(memo);
        memo->setPlainText(text);
        auto *d = qobject_cast<QDialog *>(w);
        ok ? d->accept() : d->reject();
      });
    };
    // Accepted: the text, newline included, must be stored as typed.
    answer(QStringLiteral("Given back to the inmate's attorney\non 12/01."), true);
    QVERIFY(h.frame->actEditComments->execute());
    const QString sql = QStringLiteral("SELECT Comments FROM KRAttachments WHERE AttachedToFKey = :b");
    QCOMPARE(scalar(sql, {{QStringLiteral("b"), otherBook}}).toString(), QStringLiteral("Given back to the inmate's attorney\non 12/01."));
    QCOMPARE(h.frame->wdgrAttachments->model()->index(0, 4).data().toString().left(10), QStringLiteral("Given back"));
    // Rejected: the stored comments stay as they were and the list leaves edit mode.
    answer(QStringLiteral("changed my mind"), false);
    QVERIFY(h.frame->actEditComments->execute());
    QCOMPARE(scalar(sql, {{QStringLiteral("b"), otherBook}}).toString(), QStringLiteral("Given back to the inmate's attorney\non 12/01."));
    QCOMPARE(h.frame->dtmAttachments()->qryAttachmentList->state(), hv::db::DataSetState::Browse);
  }

  // Comments another workstation changed meanwhile: the officer is told
  // once, the list shows the comments as stored, and the window opens
  // again with what he typed, to be stored over them or given up.
  void refusedCommentsAreKeptForAnotherTry_data() {
    // The data rows give three cases: changed while the window is open and then stored again,
    // changed while open and then given up, and changed before it opened.
    QTest::addColumn<bool>("whileOpen");  // changed while the window is open, else before it opened
    QTest::addColumn<bool>("again");      // OK pressed again, else Cancel
    for (bool again : {true, false})
      QTest::addRow("while open, %s", again ? "stored again" : "given up") << true << again;
    QTest::addRow("before") << false << true;
  }
  void refusedCommentsAreKeptForAnotherTry() {
    QFETCH(bool, whileOpen);
    QFETCH(bool, again);
    const QString a = writeFile(QStringLiteral("receipt.txt"), "receipt");
    Host h(&jail, otherBook);
    chooseFiles({a});
    QVERIFY(h.frame->actAddFromFile->execute());
    const QString key = h.frame->dtmAttachments()->CurrentAttachment().UniqueKey;
    const QString theirs = QStringLiteral("Signed receipt - WS2");
    const QString typed = QStringLiteral("Copy given to the attorney");
    auto changeElsewhere = [&] {
      hv::test::ownSql([&] {
        jail.execute(QStringLiteral("UPDATE KRAttachments SET Comments = :c WHERE UniqueKey = :k"),
                     {{QStringLiteral("c"), theirs}, {QStringLiteral("k"), key}});
      });
    };
    // In the "before" case the row changes ahead of the window, so the window opens on the stored
    // comments and no refusal follows.
    if (!whileOpen) changeElsewhere();
    QStringList openedWith, listShowed;
    // A std::function so the handler can queue itself again for the second window, which opens
    // after the first save is refused.
    std::function<void(QWidget *)> answer = [&](QWidget *w) {
      auto *memo = w->findChild<QPlainTextEdit *>();
      QVERIFY(memo);
      openedWith << memo->toPlainText();
      // Records what the list shows when each window opens; for the second window it must be the
      // other workstation's comments.
      listShowed << h.frame->wdgrAttachments->model()->index(0, 4).data().toString();
      auto *d = qobject_cast<QDialog *>(w);
      if (openedWith.size() == 1) {
        memo->setPlainText(typed);
        if (whileOpen) {
          changeElsewhere();
          // The change and the queued second answer both happen before accept(), so the save of
          // the first window is the one refused.
          hv::test::whenModal(answer);
        }
        d->accept();
      } else {
        // The second window stores the typed text again or gives it up, as the data row says.
        again ? d->accept() : d->reject();
      }
    };
    hv::test::whenModal(answer);
    // Two OKs are queued, though in the while-open cases only one box is expected.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrOk, hv::ui::mrOk});
    h.frame->actEditComments->execute();
    const QString sql = QStringLiteral("SELECT Comments FROM KRAttachments WHERE UniqueKey = :k");
    const QString stored = scalar(sql, {{QStringLiteral("k"), key}}).toString();
    if (whileOpen) {
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts().at(0).contains(QStringLiteral("changed by another user")), qPrintable(boxes.texts().at(0)));
      // The second window: what he typed, the list behind it as stored.
      QCOMPARE(openedWith, (QStringList{QString(), typed}));
      QCOMPARE(listShowed.value(1), theirs);
      QCOMPARE(stored, again ? typed : theirs);
    } else {
      // The window opened on the comments as stored; nothing was refused.
      QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'/')));
      QCOMPARE(openedWith, QStringList{theirs});
      QCOMPARE(stored, typed);
    }
    // In every case the list ends up showing what is stored, not what was typed.
    QCOMPARE(h.frame->wdgrAttachments->model()->index(0, 4).data().toString(), stored);
    QCOMPARE(h.frame->dtmAttachments()->qryAttachmentList->state(), hv::db::DataSetState::Browse);
  }

  // A frame on a page that is not shown ignores Refresh.
  void hiddenFrameIgnoresRefresh() {
    QTabWidget tabs;
    auto *first = new QWidget;
    auto *page = new QWidget;
    tabs.addTab(first, QStringLiteral("Booking"));
    tabs.addTab(page, QStringLiteral("Attachments"));
    // The frame is not given delete rights or an editing flag; this test needs only its list.
    auto *frame = new TfraAttachments(page);
    (new QVBoxLayout(page))->addWidget(frame);
    frame->SetConnection(&jail);
    frame->SetTableName(QStringLiteral("KRAttachments"));
    frame->SetAttachedToFKey(otherBook);
    frame->SetUserFKey(kOfficer);
    tabs.show();
    // Nothing stored for otherBook yet, so the list starts empty.
    QCOMPARE(frame->RecordCount(), 0);
    hv::test::ownSql([&] {
      // Inserted directly, so only a refresh can bring the row into the frame's list.
      jail.execute(QStringLiteral("INSERT INTO KRAttachments (UniqueKey, AttachedToFKey, AddedByFKey, DateAdded, FileName, Attachment) "
                                  "VALUES ('HIDDENREFRESH00000001', :b, '9001', '2024-01-01 00:00:00', 'signed.pdf', X'25')"),
                   {{QStringLiteral("b"), otherBook}});
    });
    frame->actRefreshExecute();
    // The page is not current, so the refresh does nothing and the count stays 0.
    QCOMPARE(frame->RecordCount(), 0);
    tabs.setCurrentIndex(1);
    // Once the page is shown, the same refresh reads the inserted row.
    frame->actRefreshExecute();
    QCOMPARE(frame->RecordCount(), 1);
  }

  // The scanner's page becomes a JPEG attachment under the name given.
  void scannedPageBecomesARow() {
    // Looks for scanimage on PATH to tell whether SANE is there, and skips the test if it is not.
    if (QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
      QSKIP("SANE's test backend is not installed (Debian package sane-utils)");
    useSaneTestScanner();
    Host h(&jail, otherBook);
    QSize scanned;
    hv::test::whenModal([&](QWidget *w) {
      auto *scanner = qobject_cast<TfrmScanImage *>(w);
      QVERIFY(scanner);
      // Queued before the scan is triggered and skipping the scanner window, so it answers the
      // settings dialog that the scan action opens.
      hv::test::whenModal(
          [](QWidget *settings) {
            QAbstractButton *scan = hv::test::findButton(settings, QStringLiteral("Scan"));
            QVERIFY(scan);
            QTest::mouseClick(scan, Qt::LeftButton);
          },
          scanner);
      scanner->actScanImage->trigger();
      // The size of the scanned picture is kept to compare with the stored JPEG.
      scanned = scanner->GetPicture().size();
      // The name prompt opens on Save; the scanner window itself is skipped.
      answerInput(QStringLiteral("Booking form"), scanner);
      QTest::mouseClick(scanner->btnSaveImage, Qt::LeftButton);
    });
    QVERIFY(h.frame->actAddImageFromScanner->execute());
    QVERIFY(scanned.isValid());
    const QImage back = QImage::fromData(stored(otherBook, QStringLiteral("Booking form.jpg")), "JPEG");
    QCOMPARE(back.size(), scanned);
    QCOMPARE(h.frame->dtmAttachments()->CurrentAttachment().FileName, QStringLiteral("Booking form.jpg"));
  }

  // The recording becomes a row with the recorder's comments.
  void recordingBecomesARow() {
    // Swaps in a factory that makes ToneDevice, so the recorder's Device() can be cast to
    // ToneDevice below.
    const auto previous = hv::capture::setAudioDeviceFactory([](QObject *parent) { return new ToneDevice(parent); });
    // The scope guard restores the previous factory even when a check fails and returns early.
    auto restore = qScopeGuard([&] { hv::capture::setAudioDeviceFactory(previous); });
    Host h(&jail, otherBook);
    QByteArray recorded;
    hv::test::whenModal([&](QWidget *w) {
      auto *recorder = qobject_cast<TfrmSoundRcr *>(w);
      QVERIFY(recorder);
      QTest::mouseClick(recorder->btnRecord, Qt::LeftButton);
      // Feeds 1500 ms, that is 33075 samples, between Record and Stop.
      static_cast<ToneDevice *>(recorder->Device())->feed(1500);
      QTest::mouseClick(recorder->btnStop, Qt::LeftButton);
      recorder->edFilename->setText(QStringLiteral("Interview"));
      recorder->mmComments->setPlainText(QStringLiteral("Interview after the cell search."));
      QTest::mouseClick(recorder->btnSave, Qt::LeftButton);
      recorded = fileBytes(recorder->Filename());
    });
    QVERIFY(h.frame->actSound->execute());
    // The file must hold more bytes than the bound, which 33075 samples clear.
    QVERIFY(recorded.size() > 58 + 22050);
    QCOMPARE(stored(otherBook, QStringLiteral("Interview.wav")), recorded);
    QCOMPARE(scalar(QStringLiteral("SELECT Comments FROM KRAttachments WHERE AttachedToFKey = :b"), {{QStringLiteral("b"), otherBook}})
                 .toString(),
             QStringLiteral("Interview after the cell search."));
    QCOMPARE(h.frame->dtmAttachments()->CurrentAttachment().FileName, QStringLiteral("Interview.wav"));
  }

  // A camera window plugged in through its registration: the item shows,
  // and its picture becomes a row.
  void cameraPictureBecomesARow() {
    QImage frame(32, 24, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "JPEG");
    // The capture hands back the JPEG made above; registering it makes the camera item show in the
    // add menu.
    const auto previous = hv::attachments::setCameraCapture([jpeg](QWidget *) { return jpeg; });
    auto restore = qScopeGuard([&] { hv::attachments::setCameraCapture(previous); });
    Host h(&jail, otherBook);
    bool popped = false;
    // Records that the hook runs before the add menu pops up.
    h.frame->OnBeforeAddPopup = [&](TfraAttachments &) { popped = true; };
    h.frame->actAdd->execute();
    QVERIFY(popped);
    QVERIFY(h.frame->pmAddSourceMenu->isVisible());
    QVERIFY(h.frame->actPicture->isVisible());
    QVERIFY2(hv::ui::ambiguousShortcuts(h.frame->pmAddSourceMenu).isEmpty(),
             qPrintable(hv::ui::ambiguousShortcuts(h.frame->pmAddSourceMenu).join(u'\n')));
    // The menu is closed before the picture action runs on its own.
    h.frame->pmAddSourceMenu->hide();
    answerInput(QStringLiteral("Tattoo left arm"));
    QVERIFY(h.frame->actPicture->execute());
    // The stored bytes must be exactly the capture's bytes.
    QCOMPARE(stored(otherBook, QStringLiteral("Tattoo left arm.jpg")), jpeg);
  }
};

// The include of the moc file that follows is needed because the test class with Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestAttachmentsFrame)
#include "test_attachmentsframe.moc"
