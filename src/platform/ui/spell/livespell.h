#pragma once
// Live spell checking of one free-text control at a time (a QTextEdit or
// QPlainTextEdit): misspelled words are underlined while typing, words of
// the auto-correct list are corrected when the word ends, and the context
// menu of a misspelled word offers the suggestions, "Ignore All", "Add to
// Dictionary" and the full check. Attaching to another control moves the
// checking there.
#include "platform/sys/spellengine.h"
#include "platform/ui/spell/spellhighlighter.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <memory>

class QMenu;

namespace hv::ui {

class LiveSpell : public QObject {
  Q_OBJECT
 public:
  explicit LiveSpell(QObject *parent = nullptr);
  ~LiveSpell() override;

  void setEngine(std::shared_ptr<hv::sys::SpellEngine> engine);
  std::shared_ptr<hv::sys::SpellEngine> engine() const { return engine_; }

  // Starts checking `control` (and stops checking the previous one). A
  // control that is not a text editor only stops the previous checking.
  void attach(QWidget *control);
  void detach();
  QWidget *control() const { return control_; }
  SpellHighlighter *highlighter() const { return highlighter_; }

  // The context menu for the text position `pos` of the control: the
  // spelling entries for a misspelled word there, then the editor's own.
  QMenu *createContextMenu(int pos, QWidget *parent);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void onContentsChange(int position, int removed, int added);
  void rehighlight();

  std::shared_ptr<hv::sys::SpellEngine> engine_;
  QPointer<QWidget> control_;
  QPointer<QTextDocument> doc_;
  QPointer<SpellHighlighter> highlighter_;
  bool correcting_ = false;
};

}  // namespace hv::ui
