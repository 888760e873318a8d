#pragma once
// The interactive spell check of a text control: word by word, the user
// ignores the word (once or for the session), adds it to the dictionary,
// or changes it (here or everywhere in the text) to a suggestion or a
// word of their own.
#include "platform/sys/spellengine.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;

namespace hv::ui {

class SpellCheckDialog : public QDialog {
  Q_OBJECT
 public:
  // `control` is a QTextEdit or a QPlainTextEdit.
  SpellCheckDialog(std::shared_ptr<hv::sys::SpellEngine> engine, QWidget *control, QWidget *parent = nullptr);

  // Runs the check: shown only while a word is not in the dictionary; a
  // check that ends (at once, when no word is misspelled, or after the
  // last word) says so. Cancel ends it without a word.
  int exec() override;
  // Whether the end of the check is told (it is unless turned off).
  void setAnnounce(bool on) { announce_ = on; }

  // The word now shown ("" when the check is complete).
  QString currentWord() const { return word_; }
  bool isComplete() const { return word_.isEmpty(); }

  QLineEdit *changeToEdit() const { return changeTo_; }
  QListWidget *suggestionList() const { return suggestions_; }
  QPushButton *ignoreButton() const { return ignore_; }
  QPushButton *ignoreAllButton() const { return ignoreAll_; }
  QPushButton *addButton() const { return add_; }
  QPushButton *changeButton() const { return change_; }
  QPushButton *changeAllButton() const { return changeAll_; }
  QPushButton *closeButton() const { return close_; }

 private:
  void findNext(int from);
  void replaceRange(int start, int length, const QString &text);
  void onIgnore();
  void onIgnoreAll();
  void onAdd();
  void onChange();
  void onChangeAll();

  std::shared_ptr<hv::sys::SpellEngine> engine_;
  QPointer<QWidget> control_;
  QTextDocument *doc_ = nullptr;
  QString word_;
  int start_ = 0;
  bool announce_ = true;
  QLabel *context_ = nullptr;
  QLineEdit *changeTo_ = nullptr;
  QListWidget *suggestions_ = nullptr;
  QPushButton *ignore_ = nullptr, *ignoreAll_ = nullptr, *add_ = nullptr, *change_ = nullptr, *changeAll_ = nullptr,
              *close_ = nullptr;
};

// Runs the interactive check on `control`; with `announce`, a message says
// when the whole text has been checked. Returns true when the check ran to
// the end.
bool checkSpelling(std::shared_ptr<hv::sys::SpellEngine> engine, QWidget *control, bool announce = true);

}  // namespace hv::ui
