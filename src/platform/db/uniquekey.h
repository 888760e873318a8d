#pragma once
// The suite's 22-character row keys: a GUID's 32 hexadecimal digits, taken
// three at a time from the right, each group written as two digits of the
// 64-character key alphabet.
#include <QString>

namespace hv::db {

// The key alphabet: digit value d is the character at position d.
inline constexpr char kUniqueKeyAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz{|";
inline constexpr int kUniqueKeyLength = 22;

// The key of a GUID text in any common form ("{...}", with or without
// hyphens, any case). Empty when the text does not hold exactly 32
// hexadecimal digits.
QString uniqueKeyFromGuidText(const QString &guidText);

// A new GUID in its standard text form: braces, hyphens, upper case.
QString newGuidText();

}  // namespace hv::db
