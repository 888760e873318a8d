/*
 * Exercises the choice dialogs built by ShowButtonChoiceDialog, ShowVerticalChoiceDialog and
 * ShowTimedMessage by showing each one and inspecting it while it is up. These routines block
 * until the dialog is answered, so each test first queues an inspector with whenShown and then
 * makes the call. The inspector runs inside the dialog's own event loop. It records captions,
 * geometry, focus and flags into the test's locals, then presses a button so the call returns. The
 * returned index and those locals are checked after the call; the timed message has no button to
 * press, so ShowWatcher records the windows shown through an application-wide event filter
 * instead.
 */
#include <QTest>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "foundation/dialogs/choicedialogs.h"
#include "support/screenfit.h"

namespace {

// Finds push buttons at any depth below the widget, in whatever order findChildren yields them;
// callers sort them by geometry or look them up by caption rather than by position in this list.
QList<QPushButton *> buttonsOf(QWidget *w) {
  QList<QPushButton *> r = w->findChildren<QPushButton *>();
  return r;
}

// Runs `inspect` on the dialog once it is shown, with a fallback that
// presses its last button so that a failing check never hangs the test.
void whenShown(QObject *guard, std::function<void(QDialog *)> inspect) {
  // A zero-delay timer fires only once an event loop runs, which here is the dialog's modal loop
  // started by the routine under test; passing guard as the context drops the timer if the test's
  // guard object is destroyed first.
  QTimer::singleShot(0, guard, [guard, inspect] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // If the timer fired before the dialog became the active modal widget, the check is queued
    // again, so it keeps polling pass by pass until a dialog appears.
    if (!dialog) {
      whenShown(guard, inspect);
      return;
    }
    inspect(dialog);
    // When inspect has already pressed a button the dialog is hidden and nothing more is clicked.
    // When a QCOMPARE inside inspect failed, it returned early, so the last button found is
    // pressed to end the modal loop and let the failure be reported.
    if (dialog->isVisible() && !buttonsOf(dialog).isEmpty()) buttonsOf(dialog).last()->click();
  });
}

// Sorts by top edge for a column or by left edge for a row; a row whose Yes, No and Cancel sit at
// x 300, 200 and 100 yields Cancel, No, Yes.
QStringList captionsSortedBy(QDialog *d, bool byTop) {
  QList<QPushButton *> b = buttonsOf(d);
  std::sort(b.begin(), b.end(), [byTop](QPushButton *x, QPushButton *y) {
    return byTop ? x->y() < y->y() : x->x() < y->x();
  });
  QStringList r;
  for (QPushButton *p : b) r << p->text();
  return r;
}

// Matches the caption exactly, including any '&' mnemonic marker, and returns nullptr when no
// button carries it.
QPushButton *buttonNamed(QDialog *d, const QString &caption) {
  for (QPushButton *b : buttonsOf(d))
    if (b->text() == caption) return b;
  return nullptr;
}

// Records what top-level windows show while a routine runs.
class ShowWatcher : public QObject {
 public:
  // A QPointer turns null once the window is deleted, which lets timedMessageClosesItself see that
  // the message window is gone after the call.
  QPointer<QWidget> window;
  QString title;
  QString text;
  int width = 0;
  bool stayOnTop = false;

 protected:
  // Installed on the application, so it sees Show events of every object. Only windows are
  // recorded, and a window shown later overwrites the fields of an earlier one.
  bool eventFilter(QObject *o, QEvent *e) override {
    auto *w = qobject_cast<QWidget *>(o);
    if (e->type() == QEvent::Show && w && w->isWindow()) {
      window = w;
      title = w->windowTitle();
      // Takes the first QLabel findChild returns; text keeps its previous value when the window
      // has no label.
      if (auto *label = w->findChild<QLabel *>()) text = label->text();
      width = w->width();
      stayOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
    // Returning false lets every event through unchanged.
    return false;
  }
};

}  // namespace

class TestChoiceDialogs : public QObject {
  Q_OBJECT
 private slots:
  // Each row presses one caption and expects its 1-based position in the list passed to the
  // routine.
  void buttonRowFromRightToLeft_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << "Yes" << 1;
    QTest::newRow("No") << "No" << 2;
    QTest::newRow("Cancel") << "Cancel" << 3;
  }
  void buttonRowFromRightToLeft() {
    QFETCH(QString, pressed);
    QFETCH(int, result);
    QObject guard;
    QStringList leftToRight;
    whenShown(&guard, [&](QDialog *d) {
      leftToRight = captionsSortedBy(d, false);
      buttonNamed(d, pressed)->click();
    });
    QCOMPARE(ShowButtonChoiceDialog(QStringLiteral("Save"), QStringLiteral("Save the changes?"), 0,
                                    {"Yes", "No", "Cancel"}),
             result);
    // Buttons passed as Yes, No, Cancel must appear left to right as Cancel, No, Yes, so the first
    // button is the rightmost.
    QCOMPARE(leftToRight, QStringList({"Cancel", "No", "Yes"}));
  }

  // Checks the row geometry: every button has the first one's width and a height of 25, and they
  // are laid out from the right edge with 10 px gaps, 35 px above the bottom.
  void buttonRowLayout() {
    QObject guard;
    whenShown(&guard, [](QDialog *d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Transfer"));
      QVERIFY(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      QVERIFY(!d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
      const QList<QPushButton *> b = buttonsOf(d);
      const int bw = b.first()->width();
      for (int k = 1; k <= b.size(); ++k) {
        QPushButton *button = buttonNamed(d, QStringList({"Move", "Keep", "Ask later"})[k - 1]);
        QCOMPARE(button->width(), bw);
        QCOMPARE(button->height(), 25);
        // With bw 75 in a 265 px dialog, Move sits at x 180, Keep at 95 and Ask later at 10.
        QCOMPARE(button->x(), d->width() - k * (bw + 10));
        QCOMPARE(button->y(), d->height() - 35);
      }
      auto *label = d->findChild<QLabel *>();
      QCOMPARE(label->text(), QStringLiteral("Move the inmate?"));
      QVERIFY(label->wordWrap());
      QCOMPARE(label->pos(), QPoint(10, 10));
      const int h = d->fontMetrics().height();
      QCOMPARE(label->height(), 3 * h);
      // Three text lines for the label plus four more lines plus 22 px; with a 16 px line height
      // that is 48 + 64 + 22 = 134.
      QCOMPARE(d->height(), 3 * h + 4 * h + 22);
      // A short text shrinks the form to the button row.
      QCOMPARE(d->width(), 3 * bw + 4 * 10);
    });
    ShowButtonChoiceDialog(QStringLiteral("Transfer"), QStringLiteral("Move the inmate?"), 0,
                           {"Move", "Keep", "Ask later"});
  }

  // The text is long enough that the form is held at 450 px and the label grows downward instead.
  void longTextWraps() {
    const QString text = QString(QStringLiteral("The inmate has an open keep-from with another inmate of this cell. ")).repeated(8);
    QObject guard;
    whenShown(&guard, [&](QDialog *d) {
      QCOMPARE(d->width(), 450);
      const QFontMetrics fm = d->fontMetrics();
      const int h = fm.height();
      auto *label = d->findChild<QLabel *>();
      // The integer division counts the wrapped lines: an advance of 3000 px gives 3000 / 450 = 6,
      // plus 3, so a 9-line label.
      QCOMPARE(label->height(), h * (fm.horizontalAdvance(text) / 450 + 3));
      QCOMPARE(d->height(), label->height() + 4 * h + 22);
    });
    ShowButtonChoiceDialog(QStringLiteral("Cell"), text, 0, {"OK"});
  }

  // A choice whose buttons or text would make it wider or taller than a
  // 1024 x 768 screen stays within it (and within the screen it is shown
  // on): the buttons wrap to rows of their own, from the bottom right, each
  // whole inside the window and none over another or over the text, and a
  // text longer than the window can hold is scrolled.
  void choiceFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    const QString name = QStringLiteral("COLEMAN, CHARLES, MICHAEL");
    QTest::newRow("long button captions")
        << QStringLiteral("Link: Main Jail, Dorm D, Cell 101, Bed 1 to: %1?").arg(name)
        << QStringList{QStringLiteral(" Cancel Link && E&xit Cell Assigment"), QStringLiteral(" Cancel Link && &Resume "),
                       QStringLiteral(" &Assign Cell to Inmate ") + name};
    QTest::newRow("long text") << QStringLiteral("The inmate has an open keep-from with another inmate of this cell. ").repeated(200)
                               << QStringList{QStringLiteral("Yes"), QStringLiteral("No")};
  }
  void choiceFitsTheScreen() {
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QObject guard;
    QString beyond;
    QStringList problems, order;
    whenShown(&guard, [&](QDialog *d) {
      // Lets pending layout and move events settle before positions and sizes are measured.
      QApplication::processEvents();
      beyond = hv::test::shownBeyondScreen(d);
      auto *label = d->findChild<QLabel *>();
      // When the label sits directly on the dialog its own rectangle is the text area. Otherwise
      // the label's whole parent widget counts, mapped into dialog coordinates from its top-left
      // corner.
      const QRect textArea(label->parentWidget()->mapTo(d, label->parentWidget() == d ? label->pos() : QPoint()),
                           label->parentWidget() == d ? label->size() : label->parentWidget()->size());
      QList<QRect> placed;
      for (const QString &caption : buttons) {
        QPushButton *b = buttonNamed(d, caption);
        const QRect r(b->pos(), b->size());
        if (!d->rect().contains(r)) problems << caption + QStringLiteral(" outside");
        if (r.intersects(textArea)) problems << caption + QStringLiteral(" over the text");
        for (const QRect &o : placed)
          if (o.intersects(r)) problems << caption + QStringLiteral(" over another button");
        // Removes every '&' so mnemonic markers do not count toward the width the caption needs.
        if (b->width() < b->fontMetrics().horizontalAdvance(QString(caption).remove(u'&'))) problems << caption + QStringLiteral(" cut");
        placed << r;
      }
      // The first button stays the one at the bottom right.
      QPushButton *first = buttonNamed(d, buttons.first());
      // Any button lower than the first one, or on the same line and further right, breaks the
      // rule that the first button is at the bottom right.
      for (QPushButton *b : buttonsOf(d))
        if (b != first && (b->y() > first->y() || (b->y() == first->y() && b->x() > first->x())))
          problems << QStringLiteral("%1 after the first").arg(b->text());
      const QWidget *textBox = label->parentWidget() == d ? static_cast<QWidget *>(label) : label->parentWidget();
      // Only a label placed directly on the dialog can be cut; one whose height is smaller than
      // heightForWidth at its width hides lines.
      if (label->parentWidget() == d && label->heightForWidth(label->width()) > label->height())
        problems << QStringLiteral("text cut");
      Q_UNUSED(textBox);
    });
    // The inspector presses nothing, so the fallback in whenShown clicks the last button found,
    // and the expected result is the index of the last caption.
    QCOMPARE(ShowButtonChoiceDialog(QStringLiteral("Karrow Cell Assigment"), text, 0, buttons), int(buttons.size()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    // On its screen, and no bigger than a 1024 x 768 screen.
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
  }

  // Escape is pressed first and must leave the dialog open. Return then goes to the focus widget,
  // which must be the first button, so the result is 1.
  void enterPressesTheFirstButtonAndEscapeDoesNothing() {
    QObject guard;
    bool stillOpen = false;
    whenShown(&guard, [&](QDialog *d) {
      QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
      stillOpen = d->isVisible();
      QCOMPARE(d->focusWidget(), buttonNamed(d, QStringLiteral("Yes")));
      QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(ShowButtonChoiceDialog(QStringLiteral("Q"), QStringLiteral("Sure?"), 0, {"Yes", "No"}), 1);
    QVERIFY(stillOpen);
  }

  // A close request must be refused while buttons exist; pressing No afterwards returns 2.
  void closingTheWindowIsRefused() {
    QObject guard;
    bool stillOpen = false;
    whenShown(&guard, [&](QDialog *d) {
      d->close();
      stillOpen = d->isVisible();
      buttonNamed(d, QStringLiteral("No"))->click();
    });
    QCOMPARE(ShowButtonChoiceDialog(QStringLiteral("Q"), QStringLiteral("Sure?"), 0, {"Yes", "No"}), 2);
    QVERIFY(stillOpen);
  }

  // With an empty button list, Escape is the only way out and the result is 0; the fallback finds
  // no button to press.
  void withoutButtonsTheWindowCloses() {
    QObject guard;
    whenShown(&guard, [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(ShowButtonChoiceDialog(QStringLiteral("Q"), QStringLiteral("Nothing to choose."), 0, {}), 0);
  }

  void buttonColumn_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("result");
    QTest::newRow("first") << "Next larger window" << 1;
    QTest::newRow("second") << "All movements" << 2;
    QTest::newRow("third") << "Nothing" << 3;
  }
  // Checks the column geometry: the label at (10, 22), and buttons of equal width centred
  // horizontally, 35 px apart, starting 22 px below the label's height.
  void buttonColumn() {
    QFETCH(QString, pressed);
    QFETCH(int, result);
    QObject guard;
    QStringList topToBottom;
    whenShown(&guard, [&](QDialog *d) {
      topToBottom = captionsSortedBy(d, true);
      const QList<QPushButton *> b = buttonsOf(d);
      const int bw = b.first()->width();
      auto *label = d->findChild<QLabel *>();
      QCOMPARE(label->pos(), QPoint(10, 22));
      for (int k = 1; k <= b.size(); ++k) {
        QPushButton *button = buttonNamed(d, topToBottom[k - 1]);
        QCOMPARE(button->width(), bw);
        QCOMPARE(button->x(), (d->width() - bw) / 2);
        // A 48 px label puts the three buttons at y 70, 105 and 140.
        QCOMPARE(button->y(), label->height() + 22 + (k - 1) * 35);
      }
      QCOMPARE(d->focusWidget(), buttonNamed(d, topToBottom.first()));
      buttonNamed(d, pressed)->click();
    });
    QCOMPARE(ShowVerticalChoiceDialog(QStringLiteral("Search"), QStringLiteral("Nothing found in the last day."),
                                      {"Next larger window", "All movements", "Nothing"}),
             result);
    QCOMPARE(topToBottom, QStringList({"Next larger window", "All movements", "Nothing"}));
  }

  // The keypad Enter key on the focused first button also chooses it.
  void buttonColumnEnter() {
    QObject guard;
    whenShown(&guard, [](QDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Enter); });
    QCOMPARE(ShowVerticalChoiceDialog(QStringLiteral("Q"), QStringLiteral("Which?"), {"One", "Two"}), 1);
  }

  // With 1 as the last argument, the call must block for at least 1000 ms. It must show a 450 px
  // stay-on-top window with the given title and label text, and that window must be deleted by the
  // time the call returns.
  void timedMessageClosesItself() {
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    QElapsedTimer clock;
    clock.start();
    ShowTimedMessage(QStringLiteral("Login"), QStringLiteral("Invalid user name or password."), 0, 1);
    const qint64 elapsed = clock.elapsed();
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.title, QStringLiteral("Login"));
    QCOMPARE(watcher.text, QStringLiteral("Invalid user name or password."));
    QCOMPARE(watcher.width, 450);
    QVERIFY(watcher.stayOnTop);
    QVERIFY(elapsed >= 1000);
    QVERIFY(watcher.window.isNull());
  }

  // While it waits, the message is painted (its text drawn where its label
  // is) and the program's events run: a timer of the program fires, and
  // the window seen from it is the message.
  void timedMessagePaintsAndRunsEvents() {
    QObject guard;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, &guard, [&] { ++ticks; });
    // A 50 ms program timer that must tick at least twice during the one-second wait, which proves
    // the program's events keep running while the message is up.
    ticking.start(50);
    QString seenTitle;
    bool labelPainted = false;
    // At 300 ms, while the message is still up, grabs the message window and counts the pixels
    // inside its label that differ from the window's background colour.
    QTimer::singleShot(300, &guard, [&] {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != QLatin1String("Invalid Login Attempt")) continue;
        seenTitle = w->windowTitle();
        auto *label = w->findChild<QLabel *>();
        if (!label) return;
        const QImage shot = w->grab().toImage();
        // The intersection keeps every pixel() call inside the grabbed image.
        const QRect area = label->geometry() & shot.rect();
        const QRgb background = w->palette().color(w->backgroundRole()).rgb();
        int drawn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
          for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) != background) ++drawn;
        // Glyphs of the text: more than a stray pixel, less than a filled box.
        labelPainted = drawn > 20 && drawn < area.width() * area.height() / 2;
      }
    });
    ShowTimedMessage(QStringLiteral("Invalid Login Attempt"), QStringLiteral("Invalid user name or password."), 0, 1);
    ticking.stop();
    QCOMPARE(seenTitle, QStringLiteral("Invalid Login Attempt"));
    QVERIFY(labelPainted);
    QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
  }
};

// QTEST_MAIN creates a QApplication, which the widgets under test need.
QTEST_MAIN(TestChoiceDialogs)
#include "test_choicedialogs.moc"
