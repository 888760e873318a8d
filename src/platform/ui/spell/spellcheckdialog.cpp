#include "platform/ui/spell/spellcheckdialog.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/spell/texteditors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hv::ui {

namespace {
constexpr int kContextChars = 40;
}

SpellCheckDialog::SpellCheckDialog(std::shared_ptr<hv::sys::SpellEngine> engine, QWidget *control, QWidget *parent)
    : QDialog(parent), engine_(std::move(engine)), control_(control), doc_(editorDocument(control)) {
  setObjectName(QStringLiteral("SpellCheckDialog"));
  setWindowTitle(tr("Spelling"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  context_ = new QLabel(this);
  context_->setObjectName(QStringLiteral("context"));
  context_->setWordWrap(true);
  context_->setTextFormat(Qt::RichText);
  context_->setMinimumWidth(320);
  changeTo_ = new QLineEdit(this);
  changeTo_->setObjectName(QStringLiteral("changeTo"));
  suggestions_ = new QListWidget(this);
  suggestions_->setObjectName(QStringLiteral("suggestions"));
  connect(suggestions_, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
  connect(suggestions_, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::onChange);

  const auto button = [this](const QString &text, const char *name) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  ignore_ = button(tr("&Ignore"), "ignore");
  ignoreAll_ = button(tr("I&gnore All"), "ignoreAll");
  add_ = button(tr("&Add"), "add");
  change_ = button(tr("&Change"), "change");
  changeAll_ = button(tr("Change A&ll"), "changeAll");
  close_ = button(tr("Cancel"), "close");
  change_->setDefault(true);
  connect(ignore_, &QPushButton::clicked, this, &SpellCheckDialog::onIgnore);
  connect(ignoreAll_, &QPushButton::clicked, this, &SpellCheckDialog::onIgnoreAll);
  connect(add_, &QPushButton::clicked, this, &SpellCheckDialog::onAdd);
  connect(change_, &QPushButton::clicked, this, &SpellCheckDialog::onChange);
  connect(changeAll_, &QPushButton::clicked, this, &SpellCheckDialog::onChangeAll);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0);
  grid->addWidget(context_, 1, 0);
  grid->addWidget(new QLabel(tr("Change to:"), this), 2, 0);
  grid->addWidget(changeTo_, 3, 0);
  grid->addWidget(new QLabel(tr("Suggestions:"), this), 4, 0);
  grid->addWidget(suggestions_, 5, 0, 3, 1);
  grid->addWidget(ignore_, 1, 1);
  grid->addWidget(ignoreAll_, 2, 1);
  grid->addWidget(add_, 3, 1);
  grid->addWidget(change_, 5, 1);
  grid->addWidget(changeAll_, 6, 1);
  grid->addWidget(close_, 7, 1, Qt::AlignBottom);

  const bool readOnly = isEditorReadOnly(control);
  change_->setEnabled(!readOnly);
  changeAll_->setEnabled(!readOnly);
  findNext(0);
}

void SpellCheckDialog::findNext(int from) {
  word_.clear();
  if (doc_ && engine_ && engine_->isValid()) {
    for (QTextBlock b = doc_->findBlock(from); b.isValid(); b = b.next()) {
      const QString text = b.text();
      for (const auto &w : engine_->misspelledWords(text)) {
        if (b.position() + w.start < from) continue;
        word_ = text.mid(w.start, w.length);
        start_ = b.position() + w.start;
        const int before = qMax(0, w.start - kContextChars);
        context_->setText(text.mid(before, w.start - before).toHtmlEscaped() + QStringLiteral("<b><font color=\"red\">") +
                          word_.toHtmlEscaped() + QStringLiteral("</font></b>") +
                          text.mid(w.start + w.length, kContextChars).toHtmlEscaped());
        suggestions_->clear();
        suggestions_->addItems(engine_->suggestions(word_));
        if (suggestions_->count() > 0)
          suggestions_->setCurrentRow(0);
        else
          changeTo_->setText(word_);
        QTextCursor c(doc_);
        c.setPosition(start_);
        c.setPosition(start_ + w.length, QTextCursor::KeepAnchor);
        setEditorCursor(control_, c);
        return;
      }
    }
  }
  accept();
}

void SpellCheckDialog::replaceRange(int start, int length, const QString &text) {
  QTextCursor c(doc_);
  c.setPosition(start);
  c.setPosition(start + length, QTextCursor::KeepAnchor);
  c.insertText(text);
}

void SpellCheckDialog::onIgnore() { findNext(start_ + int(word_.size())); }

void SpellCheckDialog::onIgnoreAll() {
  engine_->ignoreAll(word_);
  findNext(start_ + int(word_.size()));
}

void SpellCheckDialog::onAdd() {
  if (!engine_->addWord(word_))
    QMessageBox::warning(this, windowTitle(), tr("The word could not be saved in your dictionary; it is accepted until the program ends."));
  findNext(start_ + int(word_.size()));
}

void SpellCheckDialog::onChange() {
  if (word_.isEmpty() || !change_->isEnabled()) return;
  const QString to = changeTo_->text();
  if (to != word_) engine_->learnCorrection(word_, to);
  replaceRange(start_, int(word_.size()), to);
  findNext(start_ + int(to.size()));
}

void SpellCheckDialog::onChangeAll() {
  if (word_.isEmpty() || !changeAll_->isEnabled()) return;
  const QString from = word_, to = changeTo_->text();
  if (to != from) engine_->learnCorrection(from, to);
  const int resumeAt = start_ + int(to.size());
  // Every later occurrence of the same whole word, this one included.
  QTextCursor c(doc_);
  c.beginEditBlock();
  int pos = start_;
  for (;;) {
    const QTextCursor found =
        doc_->find(from, pos, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    if (found.isNull()) break;
    QTextCursor r(found);
    r.insertText(to);
    pos = r.position();
  }
  c.endEditBlock();
  findNext(resumeAt);
}

int SpellCheckDialog::exec() {
  // A text without a misspelled word shows no empty dialog.
  const int result = isComplete() ? int(QDialog::Accepted) : QDialog::exec();
  if (result == QDialog::Accepted && announce_) informationBox(tr("The spelling check is complete."));
  return result;
}

bool checkSpelling(std::shared_ptr<hv::sys::SpellEngine> engine, QWidget *control, bool announce) {
  if (!engine || !engine->isValid() || !editorDocument(control)) return false;
  SpellCheckDialog dlg(engine, control, control ? control->window() : nullptr);
  dlg.setAnnounce(announce);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace hv::ui
