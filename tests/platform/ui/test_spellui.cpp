/*
 * Tests spell checking of text editors: underlining as text is shown and typed, the context menu's
 * suggestions and Add to Dictionary, auto-correction while typing, and the step-by-step check
 * dialog. LiveSpell is given an engine and attached to one editor, and its highlighting is read
 * back from the editor's block layout. SpellCheckDialog takes an engine and an editor and stops on
 * the first misspelled word as soon as it is built, so buttons can be clicked without exec. Each
 * engine keeps its user dictionaries in a temporary directory, so words added or learned stay
 * inside that directory.
 */
#include <QTest>

#include "platform/ui/messagebox.h"
#include "platform/ui/spell/livespell.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/spell/spellhighlighter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "support/uitest.h"

using namespace hv::ui;

namespace {

// Loads the system en_US Hunspell files and points the custom and learning dictionaries into
// `dir`, so a test that reads custom.dic sees only its own additions.
std::shared_ptr<hv::sys::SpellEngine> newEngine(const QTemporaryDir &dir) {
  auto e = std::make_shared<hv::sys::SpellEngine>(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                                  QStringLiteral("/usr/share/hunspell/en_US.dic"));
  e->setUserDictionaries(dir.filePath(QStringLiteral("custom.dic")), dir.filePath(QStringLiteral("learning.dic")));
  return e;
}

// The underlined (misspelled) words of the first block, as the editor draws them.
QStringList underlined(QTextDocument *doc) {
  QStringList out;
  const QTextBlock b = doc->firstBlock();
  // The layout's format ranges are where the spell underline is applied; only the first block is
  // read, so the texts checked with this helper are single lines.
  for (const QTextLayout::FormatRange &r : b.layout()->formats())
    if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) out << b.text().mid(r.start, r.length);
  return out;
}

}  // namespace

// `dir_` lives as long as the test object, so the tests that use it share one set of user
// dictionaries; tests that add or learn words make their own directory instead.
class TestSpellUi : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  void liveCheckingUnderlinesMisspelledWords() {
    LiveSpell live;
    live.setEngine(newEngine(dir_));
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Inmate was transfered to the infirmary"));
    live.attach(&edit);
    QCOMPARE(underlined(edit.document()), QStringList{QStringLiteral("transfered")});
    QCOMPARE(SpellHighlighter::misspelledFormat().underlineColor(), QColor(Qt::red));
    // Typing goes on being checked.
    QTextCursor c(edit.document());
    // Inserting through a cursor stands for typing; the second comparison expects the new word to
    // be underlined without any further call to `live`.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" yesterdy"));
    QCOMPARE(underlined(edit.document()), (QStringList{QStringLiteral("transfered"), QStringLiteral("yesterdy")}));
  }

  void checkingMovesToTheNextControl() {
    LiveSpell live;
    live.setEngine(newEngine(dir_));
    QTextEdit first, second;
    first.setPlainText(QStringLiteral("teh first"));
    second.setPlainText(QStringLiteral("teh second"));
    live.attach(&first);
    QCOMPARE(underlined(first.document()), QStringList{QStringLiteral("teh")});
    live.attach(&second);
    QCOMPARE(live.control(), &second);
    QCOMPARE(underlined(second.document()), QStringList{QStringLiteral("teh")});
    // Attaching to a second editor is expected to take the underlines off the first, so only one
    // control is checked at a time.
    QVERIFY(underlined(first.document()).isEmpty());
  }

  void contextMenuOffersSuggestionsAndLearns() {
    QTemporaryDir dir;
    auto engine = newEngine(dir);
    LiveSpell live;
    live.setEngine(engine);
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Moved to cel block"));
    live.attach(&edit);
    // Position 10 falls inside "cel", which spans 9 to 11 in "Moved to cel block", so the menu is
    // built for that word.
    std::unique_ptr<QMenu> menu(live.createContextMenu(10, &edit));
    const QList<QAction *> actions = menu->actions();
    QVERIFY(!actions.isEmpty());
    QAction *cell = nullptr;
    for (QAction *a : actions)
      if (a->text() == QLatin1String("cell")) cell = a;
    QVERIFY(cell);
    QVERIFY(std::any_of(actions.begin(), actions.end(), [](QAction *a) { return a->text() == QLatin1String("Add to Dictionary"); }));
    QVERIFY(std::any_of(actions.begin(), actions.end(), [](QAction *a) { return a->text() == QLatin1String("Spelling..."); }));
    cell->trigger();
    QCOMPARE(edit.toPlainText(), QStringLiteral("Moved to cell block"));
    // Choosing a suggestion is expected to be remembered, putting "cell" first for "cel"
    // afterwards.
    QCOMPARE(engine->suggestions(QStringLiteral("cel")).value(0), QStringLiteral("cell"));
  }

  void addToDictionaryFromTheMenu() {
    QTemporaryDir dir;
    auto engine = newEngine(dir);
    LiveSpell live;
    live.setEngine(engine);
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Deputy Vandermolen"));
    live.attach(&edit);
    std::unique_ptr<QMenu> menu(live.createContextMenu(10, &edit));
    for (QAction *a : menu->actions())
      if (a->text() == QLatin1String("Add to Dictionary")) a->trigger();
    QVERIFY(underlined(edit.document()).isEmpty());
    QFile f(dir.filePath(QStringLiteral("custom.dic")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is trimmed so that a trailing line break does not fail the comparison.
    QCOMPARE(f.readAll().trimmed(), QByteArray("Vandermolen"));
  }

  void autoCorrectWhileTyping() {
    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("Autocorrect.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("teh=the\n");
    list.close();
    auto engine = newEngine(dir);
    engine->loadAutoCorrections(list.fileName());
    LiveSpell live;
    live.setEngine(engine);
    QPlainTextEdit edit;
    live.attach(&edit);
    edit.show();
    // Only whole words in the list are replaced: "teh" becomes "the" but "tehx" stays as typed.
    // The widget is shown first so that it takes the key events.
    QTest::keyClicks(&edit, QStringLiteral("teh cell tehx."));
    QCOMPARE(edit.toPlainText(), QStringLiteral("the cell tehx."));
  }

  void interactiveCheck() {
    QTemporaryDir dir;
    auto engine = newEngine(dir);
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Teh inmate was transfered, then transfered back.\nDeputy Vandermolen and Zorbex signed. Zorbex left."));
    SpellCheckDialog dlg(engine, &edit);
    QCOMPARE(dlg.currentWord(), QStringLiteral("Teh"));
    QVERIFY(dlg.suggestionList()->count() > 0);
    // The change-to box starts with the first suggestion; the next line types over it to check
    // that a word of the user's own is used.
    QCOMPARE(dlg.changeToEdit()->text(), dlg.suggestionList()->item(0)->text());  // the first suggestion is offered
    dlg.changeToEdit()->setText(QStringLiteral("The"));  // a word of the user's own
    QTest::mouseClick(dlg.changeButton(), Qt::LeftButton);
    QCOMPARE(dlg.currentWord(), QStringLiteral("transfered"));
    dlg.changeToEdit()->setText(QStringLiteral("transferred"));
    // Change All replaces both occurrences of "transfered", so the next stop is on the second line
    // rather than the second "transfered".
    QTest::mouseClick(dlg.changeAllButton(), Qt::LeftButton);
    QCOMPARE(dlg.currentWord(), QStringLiteral("Vandermolen"));
    QTest::mouseClick(dlg.addButton(), Qt::LeftButton);
    QCOMPARE(dlg.currentWord(), QStringLiteral("Zorbex"));
    // Ignore All also skips the second "Zorbex", which leaves no word and ends the check as
    // Accepted.
    QTest::mouseClick(dlg.ignoreAllButton(), Qt::LeftButton);
    QVERIFY(dlg.isComplete());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(edit.toPlainText(),
             QStringLiteral("The inmate was transferred, then transferred back.\nDeputy Vandermolen and Zorbex signed. Zorbex left."));
    QVERIFY(engine->isCorrect(QStringLiteral("Vandermolen")));
    // The replacement given with Change All is expected to become the first suggestion for the
    // misspelled word.
    QCOMPARE(engine->suggestions(QStringLiteral("transfered")).value(0), QStringLiteral("transferred"));
  }

  // A check shows its dialog only while there is a word to show; its end
  // is told, at once when no word is misspelled; Cancel tells nothing.
  void endOfTheCheckIsTold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("press");  // in the dialog, when it shows
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("boxes");
    const QStringList complete{QStringLiteral("The spelling check is complete.")};
    // Text with nothing misspelled, or no text at all, ends the check without showing the dialog
    // but still reports completion; Cancel (the "close" row) gives Rejected and no box.
    QTest::newRow("no misspelled word") << "The inmate was transferred." << "" << false << int(QDialog::Accepted) << complete;
    QTest::newRow("empty text") << "" << "" << false << int(QDialog::Accepted) << complete;
    QTest::newRow("last word ignored") << "The inmate was transfered." << "ignore" << true << int(QDialog::Accepted)
                                       << complete;
    QTest::newRow("cancelled") << "The inmate was transfered." << "close" << true << int(QDialog::Rejected)
                               << QStringList{};
  }
  void endOfTheCheckIsTold() {
    QFETCH(QString, text);
    QFETCH(QString, press);
    QFETCH(bool, shown);
    QFETCH(int, result);
    QFETCH(QStringList, boxes);
    QTemporaryDir dir;
    QPlainTextEdit edit;
    edit.setPlainText(text);
    // Collects the texts of the message boxes shown during the test; they are compared against
    // `boxes` at the end.
    ScopedMessageResponder told;
    bool seen = false;
    hv::test::whenModal([&](QWidget *w) {
      seen = true;
      // An empty `press` means the row never expects the dialog to be shown; "close" is used only
      // so that the lookup has a name.
      auto *b = w->findChild<QPushButton *>(press.isEmpty() ? QStringLiteral("close") : press);
      QVERIFY(b);
      QTest::mouseClick(b, Qt::LeftButton);
    }, nullptr, 300);
    SpellCheckDialog dlg(newEngine(dir), &edit);
    QCOMPARE(dlg.exec(), result);
    // Runs the remaining events after exec returns, before `seen` and the collected boxes are
    // compared.
    hv::test::runEventLoop(350);
    QCOMPARE(seen, shown);
    QCOMPARE(told.texts(), boxes);
  }

  void ignoreOnceStopsAtTheNextOccurrence() {
    QTemporaryDir dir;
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Zorbex and Zorbex"));
    SpellCheckDialog dlg(newEngine(dir), &edit);
    QTest::mouseClick(dlg.ignoreButton(), Qt::LeftButton);
    QCOMPARE(dlg.currentWord(), QStringLiteral("Zorbex"));
    // In "Zorbex and Zorbex" the second word begins at 11 (6 letters, then " and "), so a single
    // Ignore stops on the next occurrence instead of skipping it.
    QCOMPARE(edit.textCursor().selectionStart(), 11);
    QTest::mouseClick(dlg.ignoreButton(), Qt::LeftButton);
    QVERIFY(dlg.isComplete());
  }

  void readOnlyTextIsNotChanged() {
    QTemporaryDir dir;
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("teh"));
    edit.setReadOnly(true);
    SpellCheckDialog dlg(newEngine(dir), &edit);
    // A read-only editor can still be checked, but both buttons that would write to it are
    // disabled.
    QVERIFY(!dlg.changeButton()->isEnabled());
    QVERIFY(!dlg.changeAllButton()->isEnabled());
  }
};

QTEST_MAIN(TestSpellUi)
#include "test_spellui.moc"
