#include "platform/ui/spell/livespell.h"

#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/spell/spellhighlighter.h"
#include "platform/ui/spell/texteditors.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace hv::ui {

namespace {

constexpr int kMenuSuggestions = 7;

}  // namespace

LiveSpell::LiveSpell(QObject *parent) : QObject(parent) {}

LiveSpell::~LiveSpell() { detach(); }

void LiveSpell::setEngine(std::shared_ptr<hv::sys::SpellEngine> engine) {
  engine_ = std::move(engine);
  QWidget *c = control_;
  if (c) attach(c);
}

void LiveSpell::detach() {
  if (control_) {
    control_->removeEventFilter(this);
    if (QWidget *vp = editorViewport(control_)) vp->removeEventFilter(this);
  }
  if (doc_) disconnect(doc_, nullptr, this, nullptr);
  delete highlighter_;
  highlighter_ = nullptr;
  control_ = nullptr;
  doc_ = nullptr;
}

void LiveSpell::attach(QWidget *control) {
  detach();
  QTextDocument *doc = editorDocument(control);
  if (!doc || !engine_ || !engine_->isValid()) return;
  control_ = control;
  doc_ = doc;
  highlighter_ = new SpellHighlighter(engine_, doc);
  highlighter_->rehighlight();  // at once, not on the next turn of the event loop
  connect(doc, &QTextDocument::contentsChange, this, &LiveSpell::onContentsChange);
  connect(control, &QObject::destroyed, this, [this] { detach(); });
  if (QWidget *vp = editorViewport(control)) vp->installEventFilter(this);
  control->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void LiveSpell::rehighlight() {
  if (highlighter_) highlighter_->rehighlight();
}

void LiveSpell::onContentsChange(int position, int removed, int added) {
  // A word ends when a separator is typed after it: apply the auto-correct list.
  if (correcting_ || added != 1 || removed != 0 || !doc_ || !engine_) return;
  const QChar typed = doc_->characterAt(position);
  if (typed.isLetterOrNumber() || typed == QLatin1Char('\'') || typed == QChar(0x2019)) return;
  const QTextBlock block = doc_->findBlock(position);
  const QString text = block.text();
  const int end = position - block.position();
  int start = end;
  while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('\''))) --start;
  if (start == end) return;
  const QString correction = engine_->autoCorrection(text.mid(start, end - start));
  if (correction.isEmpty()) return;
  correcting_ = true;
  QTextCursor c(doc_);
  c.joinPreviousEditBlock();
  c.setPosition(block.position() + start);
  c.setPosition(block.position() + end, QTextCursor::KeepAnchor);
  c.insertText(correction);
  c.endEditBlock();
  correcting_ = false;
}

QMenu *LiveSpell::createContextMenu(int pos, QWidget *parent) {
  QWidget *vp = editorViewport(control_);
  QPoint viewportPos;
  if (doc_) {
    QTextCursor c(doc_);
    c.setPosition(pos);
    viewportPos = editorCursorRect(control_, c).center();
  }
  QMenu *menu = editorStandardMenu(control_, viewportPos);
  menu->setParent(parent, menu->windowFlags());
  menu->setFont(QFont(QStringLiteral("Tahoma"), 8));
  if (!doc_ || !engine_ || !vp) return menu;
  const QTextBlock block = doc_->findBlock(pos);
  const int inBlock = pos - block.position();
  const QString text = block.text();
  for (const auto &w : engine_->misspelledWords(text)) {
    if (inBlock < w.start || inBlock > w.start + w.length) continue;
    const QString word = text.mid(w.start, w.length);
    const int start = block.position() + w.start;
    QAction *first = menu->actions().value(0);
    const bool readOnly = isEditorReadOnly(control_);
    const QStringList suggestions = engine_->suggestions(word);
    for (const QString &s : suggestions.mid(0, kMenuSuggestions)) {
      QAction *a = new QAction(s, menu);
      QFont f = menu->font();
      f.setBold(true);
      a->setFont(f);
      a->setEnabled(!readOnly);
      connect(a, &QAction::triggered, this, [this, start, word, s] {
        QTextCursor c(doc_);
        c.setPosition(start);
        c.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
        c.insertText(s);
        engine_->learnCorrection(word, s);
      });
      menu->insertAction(first, a);
    }
    if (suggestions.isEmpty()) {
      QAction *none = new QAction(tr("(no suggestions)"), menu);
      none->setEnabled(false);
      menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    QAction *ignore = new QAction(tr("Ignore All"), menu);
    connect(ignore, &QAction::triggered, this, [this, word] {
      engine_->ignoreAll(word);
      rehighlight();
    });
    menu->insertAction(first, ignore);
    QAction *add = new QAction(tr("Add to Dictionary"), menu);
    connect(add, &QAction::triggered, this, [this, word] {
      if (!engine_->addWord(word))
        QMessageBox::warning(control_, tr("Spelling"),
                             tr("The word could not be saved in your dictionary; it is accepted until the program ends."));
      rehighlight();
    });
    menu->insertAction(first, add);
    menu->insertSeparator(first);
    break;
  }
  QAction *check = new QAction(tr("Spelling..."), menu);
  connect(check, &QAction::triggered, this, [this] {
    checkSpelling(engine_, control_);
    rehighlight();
  });
  menu->addSeparator();
  menu->addAction(check);
  return menu;
}

bool LiveSpell::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ContextMenu && control_ && watched == editorViewport(control_)) {
    auto *e = static_cast<QContextMenuEvent *>(event);
    const QTextCursor c = editorCursorAt(control_, e->pos());
    QMenu *menu = createContextMenu(c.position(), control_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hv::ui
