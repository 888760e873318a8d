#pragma once
// Small text routines shared by every module: trimming and cutting, splitting
// and joining delimited texts, the person-name format of reports, labels and
// forms, the age of a person and the file-name check.
#include <QDateTime>
#include <QString>
#include <QStringList>

// Leading, then trailing blanks and control characters removed.
QString TrimText(const QString &Text);
// Text repeated Count times; empty for a Count of 0 or less.
QString RepeatText(const QString &Text, int Count);
// The first Count characters.
QString LeftText(const QString &Text, int Count);
// Count blanks, at least one.
QString Spaces(int Count);
QString UpperText(const QString &Text);

// How SplitText changes the case of each item.
enum SplitCaseMode { scmKeep = 0, scmUpper = 1, scmLower = 2 };
// Cuts Text at every character of Delimiters into List (cleared first) and
// returns the number of items: two delimiters in a row give an empty item,
// a delimiter at the very end none after it. Each item is trimmed when Trim
// is set and upper- or lower-cased after CaseMode.
int SplitText(const QString &Text, const QString &Delimiters, QStringList &List, bool Trim, int CaseMode);
QString JoinText(const QStringList &List, const QString &Separator);
// Every occurrence of each character of Characters removed (letters
// compared without regard to case).
QString RemoveCharacters(const QString &Text, const QString &Characters);

// The characters a file name cannot contain, in the order the message
// lists them.
QString InvalidFileNameCharacters();
// True, after telling the user in an error box which characters are not
// allowed, when Name contains any of InvalidFileNameCharacters().
bool FileNameHasInvalidChars(const QString &Name);

// "Last Title, First Middle" from the trimmed parts (", " even when the first
// name is empty; the title only when there is one). Width 0 (or less): the
// result trimmed; above 0: padded with blanks or cut to exactly Width.
QString FormatPersonName(const QString &FirstName, const QString &MiddleName, const QString &LastName,
                         const QString &Title, int Width = 0);

// Whole years from BirthDate to AsOfDate, both read with the program's date
// and time formats; 0 when AsOfDate is earlier. hv::sys::ConvertError for a
// text that is no date.
int CalculateAge(const QString &BirthDate, const QString &AsOfDate);
int CalculateAge(const QDateTime &BirthDate, const QDateTime &AsOfDate);
