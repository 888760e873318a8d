// The check that a window's keys have one owner each: the owners it finds
// (actions, menu-bar titles, buttons, labels with a buddy, tabs, shortcut
// objects) and when two of them clash.
#include <QTest>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/action.h"
#include "platform/ui/shortcutcheck.h"

using hv::ui::ambiguousShortcuts;

class TestShortcutCheck : public QObject {
  Q_OBJECT

  // A window with a menu bar and a panel, shown.
  struct Window {
    QMainWindow w;
    QWidget *panel = new QWidget;
    QVBoxLayout *layout = new QVBoxLayout(panel);
    Window() {
      w.setCentralWidget(panel);
      w.show();
    }
  };

 private slots:
  void oneOwnerEachIsFine() {
    Window win;
    win.w.menuBar()->addMenu(QStringLiteral("&Help"));
    auto *find = new hv::ui::Action(QStringLiteral("&Find"), &win.w);
    find->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    win.w.addAction(find);
    // The button showing the action leaves Alt+F to the action's shortcut.
    win.layout->addWidget(new hv::ui::ActionButton(find, win.panel));
    win.layout->addWidget(new QPushButton(QStringLiteral("E&xit"), win.panel));
    for (QWidget *c : win.panel->findChildren<QWidget *>()) c->show();
    QApplication::processEvents();
    QVERIFY2(ambiguousShortcuts(&win.w).isEmpty(), qPrintable(ambiguousShortcuts(&win.w).join(u'\n')));
    QCOMPARE(hv::ui::ownersOf(&win.w, QKeySequence(Qt::ALT | Qt::Key_F)).size(), 1);
    QCOMPARE(hv::ui::ownersOf(&win.w, QKeySequence(Qt::ALT | Qt::Key_H)).size(), 1);
    QCOMPARE(hv::ui::ownersOf(&win.w, QKeySequence(Qt::ALT | Qt::Key_X)).size(), 1);
  }

  void clashesAreNamed_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("named");
    QTest::newRow("menu-bar title") << "menu" << "menu-bar title \"&File\"";
    QTest::newRow("button") << "button" << "button \"&Fetch\"";
    QTest::newRow("label with a buddy") << "label" << "label \"&First Name\"";
    QTest::newRow("tab") << "tab" << "tab \"&Front\"";
    QTest::newRow("shortcut object") << "shortcut" << "shortcut (";
  }
  void clashesAreNamed() {
    QFETCH(QString, second);
    QFETCH(QString, named);
    Window win;
    auto *find = new QAction(QStringLiteral("&Find"), &win.w);
    find->setObjectName(QStringLiteral("actFind"));
    find->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    win.w.addAction(find);
    if (second == QLatin1String("menu")) {
      win.w.menuBar()->addMenu(QStringLiteral("&File"));
    } else if (second == QLatin1String("button")) {
      win.layout->addWidget(new QPushButton(QStringLiteral("&Fetch"), win.panel));
    } else if (second == QLatin1String("label")) {
      auto *edit = new QLineEdit(win.panel);
      auto *label = new QLabel(QStringLiteral("&First Name"), win.panel);
      label->setBuddy(edit);
      win.layout->addWidget(label);
      win.layout->addWidget(edit);
    } else if (second == QLatin1String("tab")) {
      auto *tabs = new QTabWidget(win.panel);
      tabs->addTab(new QWidget, QStringLiteral("&Front"));
      win.layout->addWidget(tabs);
    } else {
      new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), win.panel);
    }
    for (QWidget *c : win.panel->findChildren<QWidget *>()) c->show();
    QApplication::processEvents();
    const QStringList lines = ambiguousShortcuts(&win.w);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Alt+F: ")), qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(QStringLiteral("action \"&Find\" (actFind)")), qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(named), qPrintable(lines.front()));
  }

  // A caption's underlined key whose button no longer answers it (the key
  // given to another command) promises the officer a key that runs
  // something else: the check names it, and a button told its key belongs
  // elsewhere shows its caption without the underline.
  void anUnderlineWithoutItsKeyIsASecondOwner() {
    Window win;
    auto *save = new QAction(QStringLiteral("Save And Exit"), &win.w);
    save->setObjectName(QStringLiteral("actSaveAndExit"));
    save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    win.w.addAction(save);
    auto *plain = new QPushButton(QStringLiteral("&Edit Record"), win.panel);
    plain->setShortcut(QKeySequence());
    win.layout->addWidget(plain);
    plain->show();
    QApplication::processEvents();
    const QStringList lines = ambiguousShortcuts(&win.w);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Alt+E: ")), qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(QStringLiteral("button \"&Edit Record\"")), qPrintable(lines.front()));
    plain->hide();

    auto *edit = new hv::ui::Action(QStringLiteral("&Edit Watch"), &win.w);
    auto *b = new hv::ui::ActionButton(edit, win.panel);
    win.layout->addWidget(b);
    b->show();
    QCOMPARE(ambiguousShortcuts(&win.w).size(), 1);
    b->setCaptionKeyOwnedElsewhere(true, false);
    QCOMPARE(b->text(), QStringLiteral("Edit Watch"));
    QVERIFY2(ambiguousShortcuts(&win.w).isEmpty(), qPrintable(ambiguousShortcuts(&win.w).join(u'\n')));
    // Its own again, the key and the underline come back; "&&" stays.
    b->setCaptionKeyOwnedElsewhere(false);
    QCOMPARE(b->text(), QStringLiteral("&Edit Watch"));
    QCOMPARE(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
    edit->setText(QStringLiteral("&Edit Watch && Log"));
    b->setCaptionKeyOwnedElsewhere(true, false);
    QCOMPARE(b->text(), QStringLiteral("Edit Watch && Log"));
    // Where the key runs the same thing elsewhere (File > Exit beside
    // Exit), the underline stays and is no second owner.
    auto *exit = new hv::ui::Action(QStringLiteral("E&xit"), &win.w);
    auto *fileExit = new QAction(QStringLiteral("Exit"), &win.w);
    fileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    win.w.addAction(fileExit);
    auto *e = new hv::ui::ActionButton(exit, win.panel);
    win.layout->addWidget(e);
    e->show();
    e->setCaptionKeyOwnedElsewhere(true);
    QCOMPARE(e->text(), QStringLiteral("E&xit"));
    QVERIFY2(ambiguousShortcuts(&win.w).isEmpty(), qPrintable(ambiguousShortcuts(&win.w).join(u'\n')));
  }

  // Owners the window does not show own nothing now; owners whose keys act
  // in separate parts of the window do not clash.
  void hiddenAndSeparateOwners() {
    Window win;
    auto *a = new QPushButton(QStringLiteral("&Apply"), win.panel);
    auto *b = new QPushButton(QStringLiteral("&Add"), win.panel);
    win.layout->addWidget(a);
    win.layout->addWidget(b);
    a->show();
    b->hide();
    QVERIFY(ambiguousShortcuts(&win.w).isEmpty());
    b->show();
    QCOMPARE(ambiguousShortcuts(&win.w).size(), 1);
    b->hide();

    auto *left = new QWidget(win.panel), *right = new QWidget(win.panel);
    win.layout->addWidget(left);
    win.layout->addWidget(right);
    left->show();
    right->show();
    for (QWidget *part : {left, right}) {
      auto *act = new QAction(QStringLiteral("Go"), part);
      act->setShortcut(QKeySequence(Qt::Key_F5));
      act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      part->addAction(act);
    }
    QVERIFY2(ambiguousShortcuts(&win.w).isEmpty(), qPrintable(ambiguousShortcuts(&win.w).join(u'\n')));
    // A window-wide owner of the same key clashes with both.
    auto *all = new QAction(QStringLiteral("Refresh"), &win.w);
    all->setShortcut(QKeySequence(Qt::Key_F5));
    win.w.addAction(all);
    QCOMPARE(ambiguousShortcuts(&win.w).size(), 1);
  }
};

QTEST_MAIN(TestShortcutCheck)
#include "test_shortcutcheck.moc"
