#include "platform/ui/spell/spellhighlighter.h"

namespace hv::ui {

SpellHighlighter::SpellHighlighter(std::shared_ptr<hv::sys::SpellEngine> engine, QTextDocument *document)
    : QSyntaxHighlighter(document), engine_(std::move(engine)) {}

QTextCharFormat SpellHighlighter::misspelledFormat() {
  QTextCharFormat f;
  f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  f.setUnderlineColor(Qt::red);
  return f;
}

void SpellHighlighter::highlightBlock(const QString &text) {
  if (!engine_ || !engine_->isValid()) return;
  const QTextCharFormat bad = misspelledFormat();
  for (const auto &w : engine_->misspelledWords(text)) setFormat(w.start, w.length, bad);
}

}  // namespace hv::ui
