#pragma once
// Spelling of free text: a main dictionary (Hunspell's affix and word
// files), a custom dictionary of words the user added and a learning
// dictionary of the corrections the user chose, both kept in files of the
// user's own; words ignored for the rest of the session; an auto-correct
// list applied while typing.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace hv::sys {

struct SpellOptions {
  bool ignoreUpperCase = true;          // "NCIC", "DOB"
  bool ignoreWordsWithNumbers = true;   // "4B", "I95"
  bool ignoreInternetAddresses = true;  // web and e-mail addresses
};

class SpellEngine {
 public:
  // A word of a text: its position and length.
  struct Word {
    int start = 0;
    int length = 0;
  };

  // Opens the main dictionary; isValid() tells whether it could be read.
  SpellEngine(const QString &affixFile, const QString &wordFile);
  ~SpellEngine();
  SpellEngine(const SpellEngine &) = delete;
  SpellEngine &operator=(const SpellEngine &) = delete;

  bool isValid() const;

  // The user's own dictionaries; their words are loaded at once. A file
  // that does not exist yet is created on the first word written to it.
  void setUserDictionaries(const QString &customDictionary, const QString &learningDictionary);
  QString customDictionary() const;
  QString learningDictionary() const;
  void setOptions(const SpellOptions &o);
  SpellOptions options() const;
  // Auto-correct list: "wrong=right" lines of a text file (missing file: none).
  void loadAutoCorrections(const QString &file);

  bool isCorrect(const QString &word) const;
  // Learned corrections first, then the dictionary's suggestions.
  QStringList suggestions(const QString &word) const;
  QString autoCorrection(const QString &word) const;

  // Ignored until the program ends.
  void ignoreAll(const QString &word);
  // Added to the custom dictionary; false when the file could not be
  // written (the word is accepted for this session all the same).
  bool addWord(const QString &word);
  // The user chose `right` for `wrong`: offered first from now on.
  bool learnCorrection(const QString &wrong, const QString &right);

  // The words of `text` that spell checking looks at (the options decide
  // which are skipped), and those of them that are misspelled.
  QList<Word> checkedWords(const QString &text) const;
  QList<Word> misspelledWords(const QString &text) const;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

// A text that can safely be part of a file name: letters, digits, '.', '-'
// and '_' are kept (lower case), anything else becomes '_'; a name that had
// to be changed gets a short code of the original so that two different
// names never share a file. Never empty, never "." or "..".
QString safeFileName(const QString &name);

}  // namespace hv::sys
