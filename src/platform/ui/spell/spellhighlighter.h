#pragma once
// Live spell checking of a text document: misspelled words are underlined
// with a red wavy line as they are typed.
#include "platform/sys/spellengine.h"

#include <QSyntaxHighlighter>

#include <memory>

namespace hv::ui {

class SpellHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  SpellHighlighter(std::shared_ptr<hv::sys::SpellEngine> engine, QTextDocument *document);

  // The format of a misspelled word.
  static QTextCharFormat misspelledFormat();

 protected:
  void highlightBlock(const QString &text) override;

 private:
  std::shared_ptr<hv::sys::SpellEngine> engine_;
};

}  // namespace hv::ui
