#pragma once
// The spell-checking data module: live spell checking of one free-text
// control at a time, with each user's own configuration, custom dictionary
// and learning dictionary kept in a folder of that user under the suite
// configuration folder ("Spelling/<user>/").
#include "platform/sys/spellengine.h"
#include "platform/ui/spell/livespell.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TdtmSpellCheck : public QObject {
  Q_OBJECT
 public:
  // AConfigFolder: the folder of Nolvane.ini.
  // The first one made is the global dtmSpellCheck until it is freed.
  explicit TdtmSpellCheck(const QString &AConfigFolder, QObject *AOwner = nullptr);
  ~TdtmSpellCheck() override;

  // Puts live spell checking on Control for UserName (a later call moves it
  // to another control). Without a main dictionary it does nothing. The
  // user's dictionary is built once, when first needed: as the control is
  // first painted (just after, the window already shown), or at once when
  // the officer clicks or types in it first, or a whole check asks for it.
  void InitializeSpellChecker(const QString &UserName, QWidget *Control);

  hv::ui::LiveSpell *AddictAutoLiveSpell() const { return FLiveSpell; }
  // The user's dictionary, built now if it is waiting to be (null without
  // a main dictionary).
  std::shared_ptr<hv::sys::SpellEngine> Engine();
  // Whether a control waits for its user's dictionary to be built.
  bool DictionaryWaiting() const { return !FWaitingControl.isNull(); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 public:
  QString ConfigFolder() const { return FConfigFolder; }

  // The user's folder and files.
  QString UserFolder(const QString &UserName) const;
  QString ConfigFile(const QString &UserName) const;
  QString CustomDictionaryFile(const QString &UserName) const;
  QString LearningDictionaryFile(const QString &UserName) const;
  // The main dictionary: "en_US.aff"/"en_US.dic" of the configuration
  // folder, else the system's; empty when neither exists.
  QString MainAffixFile() const;
  QString MainWordFile() const;

 private:
  // Builds the waiting user's dictionary and puts live checking on the
  // waiting control.
  void BuildWaiting();
  void StopWaiting();
  bool BuildEngine(const QString &UserName);

  QString FConfigFolder;
  QString FUserKey;
  QString FWaitingUser;
  QPointer<QWidget> FWaitingControl;
  bool FBuildQueued = false;
  std::shared_ptr<hv::sys::SpellEngine> FEngine;
  hv::ui::LiveSpell *FLiveSpell;
};

// Created at start-up, after the shared settings.
extern TdtmSpellCheck *dtmSpellCheck;

// The whole check of a comment, as a Spell Check button runs it: with no
// text, `emptyMessage`; on an editor the officer may change, the spelling
// window over the whole text, or "The spelling check is complete." when
// no word is misspelled. Nothing without a main dictionary.
void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent,
                        const QString &emptyMessage = QStringLiteral("There are no comments to spell check."));
