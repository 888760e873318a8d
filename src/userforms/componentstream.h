#pragma once
// The binary component stream of form definitions, as the suite's programs
// store designed forms: the signature "TPF0", then the root component; per
// component an optional flags prefix, its class name and its name (short
// strings), its properties (name, typed value) up to an empty name, and its
// children up to an empty class name.
//
// The reader keeps every value with the type byte it was stored with, so a
// stream read and written back without changes is the same bytes. A value
// set through the setters is written in the smallest form the suite's
// writer uses (integers in 1, 2, 4 or 8 bytes; texts as short or long
// strings in code page 1252, wide strings when a character has no place in
// that code page).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace hv::forms {

class FormStreamError : public std::runtime_error {
 public:
  // `reason`: what is wrong, in words that fit after "cannot be used: "
  // whatever is being read (a stored form, the designer's clipboard).
  explicit FormStreamError(const QString &message, const QString &reason = QString())
      : std::runtime_error(message.toStdString()), reason_(reason) {}
  const QString &reason() const { return reason_; }

 private:
  QString reason_;
};

// What a stored form may hold, checked while it is read (a form beyond them
// is refused before anything of it is built): each is many times what a
// designed interview holds, and keeps a damaged or hostile row from taking
// the program's memory or its stack when the form is shown.
inline constexpr qsizetype kMaxFormStreamBytes = 8 * 1024 * 1024;
inline constexpr int kMaxFormComponents = 3000;
inline constexpr int kMaxListItems = 2000;        // one list (items of a combo box or radio group, ...)
inline constexpr int kMaxFormListItems = 20000;   // every list of the form together

// A form beyond one of those limits; the text says which.
class FormStreamLimitError : public FormStreamError {
 public:
  using FormStreamError::FormStreamError;
};

enum class ValueType : std::uint8_t {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WString = 18,
  Int64 = 19,
  UTF8String = 20,
  Double = 21,
};

struct StreamProperty;
struct StreamValue;

// One item of a collection: its optional order index, then its properties.
struct CollectionItem {
  bool hasIndex = false;
  std::vector<StreamValue> index;  // one integer value when hasIndex
  std::vector<StreamProperty> properties;
  bool operator==(const CollectionItem &) const;
};

struct StreamValue {
  ValueType type = ValueType::Null;
  qint64 integer = 0;   // Int8 .. Int64, Currency (scaled by 10000)
  QByteArray bytes;     // texts as stored (WString: UTF-16LE), identifiers, binary data, floats
  QList<QByteArray> setItems;
  std::vector<StreamValue> list;
  std::vector<CollectionItem> items;

  bool isInteger() const;
  bool isText() const;  // String, LString, WString, UTF8String
  bool isBoolean() const { return type == ValueType::False || type == ValueType::True; }
  qint64 toInteger() const;  // 0 for other types
  // Texts and identifiers; other types give "". Short and long strings are
  // in code page 1252, as the suite's Windows programs write them.
  QString toText() const;
  bool toBoolean() const { return type == ValueType::True; }
  // A list of texts (TStrings' "Strings"): the texts of its items.
  QStringList toStrings() const;
  QStringList setNames() const;

  static StreamValue fromInteger(qint64 v);
  static StreamValue fromText(const QString &v);
  static StreamValue fromIdent(const QString &v);
  static StreamValue fromBoolean(bool v);
  static StreamValue fromStrings(const QStringList &lines);
  static StreamValue fromSet(const QStringList &names);
  static StreamValue fromBinary(const QByteArray &data);

  // The same meaning: integers of any width with one value, texts of any
  // kind with one text.
  bool sameMeaning(const StreamValue &other) const;
  bool operator==(const StreamValue &) const;
};

struct StreamProperty {
  QByteArray name;
  StreamValue value;
  bool operator==(const StreamProperty &) const = default;
};

struct StreamComponent {
  bool hasFlags = false;
  std::uint8_t flags = 0;           // inherited 1, child position 2, inline 4
  std::vector<StreamValue> childPos;  // one integer value when flags has 2
  QByteArray className;
  QByteArray name;
  std::vector<StreamProperty> properties;
  std::vector<StreamComponent> children;

  QString classText() const { return QString::fromUtf8(className); }
  QString nameText() const { return QString::fromUtf8(name); }
  const StreamValue *find(const QByteArray &property) const;
  StreamValue *find(const QByteArray &property);
  qint64 integer(const QByteArray &property, qint64 fallback = 0) const;
  QString text(const QByteArray &property, const QString &fallback = QString()) const;
  bool boolean(const QByteArray &property, bool fallback) const;
  // Sets a property: a stored one keeps its place, and its stored form when
  // the meaning does not change; a new one is added at the end.
  void set(const QByteArray &property, const StreamValue &value);
  bool remove(const QByteArray &property);

  // The component named so in this tree (this one included), or null.
  StreamComponent *findComponent(const QString &componentName);
  const StreamComponent *findComponent(const QString &componentName) const;
  // The component whose children hold the named one, or null.
  StreamComponent *findParentOf(const QString &componentName);
  bool operator==(const StreamComponent &) const = default;
};

// The component and everything it holds.
int CountComponents(const StreamComponent &c);
// A component of that class and name with those properties and children.
StreamComponent MakeComponent(const char *className, const QByteArray &name, std::vector<StreamProperty> properties,
                              std::vector<StreamComponent> children = {});

// Reads a whole stream; raises FormStreamError naming what is wrong (a
// missing signature, a cut-off stream, an unknown value type, bytes after
// the root), FormStreamLimitError naming the limit a form goes beyond.
StreamComponent readComponentStream(const QByteArray &data);
// Reads components one after another, each with its signature (as the
// designer puts them on the clipboard).
std::vector<StreamComponent> readComponentStreams(const QByteArray &data);
QByteArray writeComponentStream(const StreamComponent &root);

}  // namespace hv::forms
