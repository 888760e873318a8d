#include <QTest>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/ui/cursor.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "support/screenfit.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {
// Deletes a window as soon as a box is being shown: the window goes
// before the box's event loop has started.
class DeleteOnBoxShow : public QObject {
 public:
  explicit DeleteOnBoxShow(QPointer<QWidget> &window) : window_(window) { qApp->installEventFilter(this); }
  ~DeleteOnBoxShow() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show && qobject_cast<QMessageBox *>(o) && window_) delete window_;
    return false;
  }

 private:
  QPointer<QWidget> &window_;
};
}  // namespace

Q_DECLARE_METATYPE(hv::ui::MsgButtons)
Q_DECLARE_METATYPE(hv::ui::MsgButton)

class TestMessageBox : public QObject {
  Q_OBJECT
 private slots:
  // The real box: buttons in order, default and escape buttons, and the
  // result of the button the user presses.
  void realBox_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgButton>("defaultButton");
    QTest::addColumn<QString>("press");  // a caption, "Enter" or "Escape"
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("result");
    QTest::newRow("ok enter") << MsgButtons(mbOK) << mbNone << "Enter" << QStringList{"OK"} << int(mrOk);
    QTest::newRow("ok escape") << MsgButtons(mbOK) << mbNone << "Escape" << QStringList{"OK"} << int(mrOk);
    QTest::newRow("yes/no click no") << mbYesNo << mbNone << "&No" << QStringList{"&Yes", "&No"} << int(mrNo);
    QTest::newRow("yes/no enter") << mbYesNo << mbNone << "Enter" << QStringList{"&Yes", "&No"} << int(mrYes);
    QTest::newRow("yes/no escape") << mbYesNo << mbNone << "Escape" << QStringList{"&Yes", "&No"} << int(mrNo);
    QTest::newRow("yes/no/cancel default no")
        << mbYesNoCancel << mbNo << "Enter" << QStringList{"&Yes", "&No", "Cancel"} << int(mrNo);
    QTest::newRow("yes/no/cancel escape")
        << mbYesNoCancel << mbNone << "Escape" << QStringList{"&Yes", "&No", "Cancel"} << int(mrCancel);
    QTest::newRow("ok/cancel escape") << mbOKCancel << mbNone << "Escape" << QStringList{"OK", "Cancel"}
                                      << int(mrCancel);
    QTest::newRow("yes/no/all click all") << (MsgButtons(mbYes) | mbNo | mbAll) << mbNone << "&All"
                                          << QStringList{"&Yes", "&No", "&All"} << int(mrAll);
    QTest::newRow("abort/retry/ignore retry") << mbAbortRetryIgnore << mbNone << "&Retry"
                                              << QStringList{"&Abort", "&Retry", "&Ignore"} << int(mrRetry);
    QTest::newRow("abort/retry/ignore abort") << mbAbortRetryIgnore << mbNone << "&Abort"
                                              << QStringList{"&Abort", "&Retry", "&Ignore"} << int(mrAbort);
  }
  void realBox() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgButton, defaultButton);
    QFETCH(QString, press);
    QFETCH(QStringList, captions);
    QFETCH(int, result);

    MessageRequest req;
    req.kind = MsgKind::Confirmation;
    req.text = QStringLiteral("Are you sure you want to exit Halvern?");
    req.buttons = buttons;
    req.defaultButton = defaultButton;
    auto box = createMessageBox(req);
    QStringList shown;
    for (QAbstractButton *b : box->buttons()) shown << b->text();
    QCOMPARE(shown, captions);
    QCOMPARE(box->text(), req.text);
    QCOMPARE(box->windowTitle(), QStringLiteral("Confirm"));
    QCOMPARE(box->icon(), QMessageBox::Question);

    hv::test::whenModal([press](QWidget *w) {
      if (press == QLatin1String("Enter"))
        QTest::keyClick(w, Qt::Key_Return);
      else if (press == QLatin1String("Escape"))
        QTest::keyClick(w, Qt::Key_Escape);
      else if (QAbstractButton *b = hv::test::findButton(w, press))
        b->click();
    });
    box->exec();
    QCOMPARE(resultOfMessageBox(*box, req), result);
  }

  // A box with a long text stays within a 1024 x 768 screen (and within
  // the screen it is shown on), its whole text there to be read and its
  // buttons inside it: many lines, one long line, a word longer than the
  // screen (a path, a statement).
  void longTextFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    QStringList lines;
    for (int i = 1; i <= 90; ++i)
      lines << QStringLiteral("Line %1 of what another user changed: the cell, the bed and the booking.").arg(i);
    QTest::newRow("many lines") << lines.join(u'\n');
    QTest::newRow("one long line") << QStringLiteral("Link: Main Jail, Dorm W1, Cell 101, Bed 1 to: COLEMAN, CHARLES, MICHAEL? ")
                                          .repeated(40);
    QTest::newRow("one long word") << QStringLiteral("C:/Halvern/Attachments/").repeated(60);
  }
  void longTextFitsTheScreen() {
    QFETCH(QString, text);
    MessageRequest req;
    req.kind = MsgKind::Warning;
    req.text = text;
    req.buttons = mbYesNoCancel;
    QString beyond;
    QString problem;
    hv::test::whenModal([&](QWidget *w) {
      QApplication::processEvents();
      beyond = hv::test::shownBeyondScreen(w);
      for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible() && !w->rect().contains(QRect(b->mapTo(w, QPoint()), b->size())))
          problem += QStringLiteral("button %1 outside the box; ").arg(b->text());
      QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(messageDlg(req), int(mrCancel));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // On its screen, and no bigger than a 1024 x 768 screen.
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
  }

  void kinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << int(MsgKind::Warning) << "Warning" << int(QMessageBox::Warning);
    QTest::newRow("error") << int(MsgKind::Error) << "Error" << int(QMessageBox::Critical);
    QTest::newRow("information") << int(MsgKind::Information) << "Information" << int(QMessageBox::Information);
    QTest::newRow("confirmation") << int(MsgKind::Confirmation) << "Confirm" << int(QMessageBox::Question);
    QTest::newRow("plain") << int(MsgKind::Custom) << "Halvern" << int(QMessageBox::NoIcon);
  }
  void kinds() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QCoreApplication::setApplicationName(QStringLiteral("Halvern"));
    MessageRequest req;
    req.kind = MsgKind(kind);
    req.text = QStringLiteral("x");
    auto box = createMessageBox(req);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(box->textFormat(), Qt::PlainText);
  }

  // The responder answers in place of the user and sees every box.
  void responderAnswers() {
    ScopedMessageResponder answers({mrAll});
    const int r = messageDlg(QStringLiteral("Match not found for the search criteria."), MsgKind::Information,
                             MsgButtons(mbYes) | mbNo | mbAll);
    QCOMPARE(r, int(mrAll));
    warningBox(QStringLiteral("The status of a completed move cannot be changed."));
    QCOMPARE(answers.requests().size(), 2);
    QCOMPARE(answers.requests()[0].kind, MsgKind::Information);
    QCOMPARE(answers.requests()[0].orderedButtons(), (QList<MsgButton>{mbYes, mbNo, mbAll}));
    QCOMPARE(answers.requests()[1].kind, MsgKind::Warning);
    QCOMPARE(answers.texts()[1], QStringLiteral("The status of a completed move cannot be changed."));
    // Without queued answers the default button answers.
    QCOMPARE(messageDlg(QStringLiteral("?"), MsgKind::Confirmation, mbYesNo, mbNo), int(mrNo));
  }

  // A window's save that stores before the window closes: what the store
  // raises is told once, in one Warning with its text, and the answer
  // keeps the window open; a store that goes through, or none, tells
  // nothing.
  void storeOrTellTellsOnce_data() {
    QTest::addColumn<QString>("raised");  // empty: nothing
    QTest::addColumn<bool>("refusal");
    QTest::addColumn<bool>("given");      // a store given at all
    QTest::newRow("stored") << QString() << false << true;
    QTest::newRow("no store") << QString() << false << false;
    QTest::newRow("refused") << QStringLiteral("This booking no longer exists: another user has deleted it.") << true << true;
    QTest::newRow("failed") << QStringLiteral("The watch could not be stored.") << false << true;
  }
  void storeOrTellTellsOnce() {
    QFETCH(QString, raised);
    QFETCH(bool, refusal);
    QFETCH(bool, given);
    int runs = 0;
    std::function<void()> store;
    if (given)
      store = [&] {
        ++runs;
        if (raised.isEmpty()) return;
        if (refusal) throw hv::db::RowNotChangedError(raised);
        throw hv::db::DbError(raised);
      };
    ScopedMessageResponder boxes;
    QCOMPARE(storeOrTell(store), raised.isEmpty());
    QCOMPARE(runs, given ? 1 : 0);
    if (raised.isEmpty()) {
      QCOMPARE(boxes.texts(), QStringList());
      return;
    }
    QCOMPARE(boxes.texts(), QStringList{raised});
    QCOMPARE(boxes.requests().front().kind, MsgKind::Warning);
  }

  // The window a box belongs to goes while the box waits for its answer:
  // freed through deleteLater before the box (the start-up window that the
  // main window frees before sign-in: the box's own event loop deletes
  // it), or deleted while the box is up. The box stays, without the
  // window, until the officer answers it, and the answer counts.
  // Or it goes while the box is being shown, before the box's event loop
  // has started: the box is shown all the same, at once.
  void boxOutlivesItsWindow_data() {
    QTest::addColumn<bool>("deletedLater");
    QTest::addColumn<bool>("givenAsParent");  // else it is the active window
    QTest::addColumn<bool>("goneAsShown");
    QTest::newRow("active window freed later") << true << false << false;
    QTest::newRow("given window freed later") << true << true << false;
    QTest::newRow("given window deleted while the box waits") << false << true << false;
    QTest::newRow("active window gone as the box is shown") << false << false << true;
    QTest::newRow("given window gone as the box is shown") << false << true << true;
  }
  void boxOutlivesItsWindow() {
    QFETCH(bool, deletedLater);
    QFETCH(bool, givenAsParent);
    QFETCH(bool, goneAsShown);
    QPointer<QWidget> window = new QWidget;
    window->setWindowTitle(QStringLiteral("Initializing..."));
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (deletedLater) window->deleteLater();
    std::unique_ptr<DeleteOnBoxShow> goes;
    if (goneAsShown) goes = std::make_unique<DeleteOnBoxShow>(window);
    // A box that waits with nothing on screen is found, told, and shown,
    // so that the test ends.
    bool unseen = false;
    QTimer watch;
    watch.setInterval(1000);
    connect(&watch, &QTimer::timeout, this, [&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && !box->isVisible()) {
          unseen = true;
          box->show();
        }
    });
    watch.start();
    QStringList seen;  // what the officer finds each time a box is up
    QPointer<QWidget> answered;
    std::function<void(QWidget *)> act = [&](QWidget *w) {
      seen << QStringLiteral("%1 | window %2 | box visible %3")
                  .arg(qobject_cast<QMessageBox *>(w) ? qobject_cast<QMessageBox *>(w)->text() : QString(),
                       window ? QStringLiteral("there") : QStringLiteral("gone"))
                  .arg(int(w->isVisible()));
      if (window && !goneAsShown) {
        // Closed by the program while the officer reads the box.
        delete window;
        hv::test::whenModal(act);
        return;
      }
      answered = w;
      QTest::keyClick(w, Qt::Key_Return);
    };
    hv::test::whenModal(act);
    const QString text = QStringLiteral("Cannot open database \"EMPMAST.db\": the file is not a database of the suite. "
                                        "It was left as it is.");
    const int result = messageDlg(text, MsgKind::Error, mbOK, mbNone, givenAsParent ? window.data() : nullptr);
    QVERIFY(!window);
    QVERIFY2(!unseen, "the box waited with nothing on screen");
    QCOMPARE(result, int(mrOk));
    QStringList expected;
    if (!deletedLater && !goneAsShown) expected << text + QStringLiteral(" | window there | box visible 1");
    expected << text + QStringLiteral(" | window gone | box visible 1");
    QCOMPARE(seen, expected);
    // The box is gone with its answer.
    QVERIFY(!answered);
  }

  // A box is centred over the window that asked, or on the screen when no
  // window shows, as it is when the officer sees it: with its text
  // wrapped to its final width, a long message too.
  void boxCentredOverItsWindowOrTheScreen_data() {
    QTest::addColumn<bool>("withWindow");
    QTest::addColumn<QString>("text");
    const QString longText = QStringLiteral(
        "Program id \"EmpMast\": Cannot open database \"/var/lib/site/Nolvane.Cfg/EMPMAST.db\": the file is cut short; "
        "it is not a database of the suite. It was left as it is.");
    const QString shortText = QStringLiteral("Nolvane.ini not found.");
    QTest::newRow("long text, over the window") << true << longText;
    QTest::newRow("short text, over the window") << true << shortText;
    QTest::newRow("long text, no window") << false << longText;
    QTest::newRow("short text, no window") << false << shortText;
  }
  void boxCentredOverItsWindowOrTheScreen() {
    QFETCH(bool, withWindow);
    QFETCH(QString, text);
    std::unique_ptr<QWidget> window;
    if (withWindow) {
      window = std::make_unique<QWidget>();
      window->setWindowTitle(QStringLiteral("Initializing..."));
      window->setFixedSize(531, 310);
      window->move(40, 30);
      window->show();
      QApplication::setActiveWindow(window.get());
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
    } else {
      QApplication::setActiveWindow(nullptr);
    }
    QPoint centre, expected;
    hv::test::whenModal([&](QWidget *w) {
      centre = w->frameGeometry().center();
      expected = window ? window->frameGeometry().center() : w->screen()->availableGeometry().center();
      QTest::keyClick(w, Qt::Key_Return);
    });
    messageDlg(text, MsgKind::Error, mbOK, mbNone, window.get());
    QVERIFY(!expected.isNull());
    QVERIFY2((centre - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centred at %1,%2, not %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(expected.x())
                            .arg(expected.y())));
  }

  // The pointer is the normal one while a box waits, and the hourglass
  // comes back afterwards.
  void boxShowsNormalCursor() {
    BusyCursor busy;
    Qt::CursorShape during = Qt::WaitCursor;
    hv::test::whenModal([&during](QWidget *w) {
      during = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
      QTest::keyClick(w, Qt::Key_Return);
    });
    informationBox(QStringLiteral("You need to select a facility."));
    QCOMPARE(during, Qt::ArrowCursor);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
