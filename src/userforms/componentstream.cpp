/*
 * Reads and writes the binary form stream: the "TPF0" signature, then one component record made of
 * an optional flag byte, a class name, a component name, properties ending at an empty name, and
 * child components ending at a zero byte. Reader walks the bytes with one position that every read
 * checks against the end; it throws FormStreamError for damage and FormStreamLimitError through
 * beyondLimit when size, nesting, component or list-item caps are passed. Writer appends the same
 * layout from a component tree. StreamValue and StreamComponent give typed access to values and
 * find properties and components in the tree the reader builds.
 */
#include "userforms/componentstream.h"

#include <QLocale>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>
#include <utility>

#include "platform/report/winansi.h"

namespace hv::forms {

namespace {

// Every stream starts with these four bytes; readComponentStreams expects them again before each
// further form.
constexpr char kSignature[] = "TPF0";
// Nesting deeper than this is no form a designer makes: a damaged stream.
constexpr int kMaxDepth = 64;

// The English locale gives grouped digits such as 1,000 in every message.
QString number(qint64 n) { return QLocale(QLocale::English).toString(n); }

[[noreturn]] void beyondLimit(const QString &what) {
  throw FormStreamLimitError(
      QStringLiteral("The stored form cannot be used: %1. Nothing of it was shown or saved.").arg(what), what);
}

class Reader {
 public:
  explicit Reader(const QByteArray &data) : d_(data) {
    // An oversized stream is a limit error raised before any byte is parsed, not a damage error.
    if (d_.size() > kMaxFormStreamBytes)
      beyondLimit(QStringLiteral("it takes %1 bytes, more than the %2 bytes (%3 MB) a form may take")
                      .arg(number(d_.size()), number(kMaxFormStreamBytes), number(kMaxFormStreamBytes / (1024 * 1024))));
  }

  bool atEnd() const { return pos_ >= d_.size(); }
  qsizetype pos() const { return pos_; }

  // Damage messages carry the offset where reading stopped, such as "it ends too early (at byte
  // 12)".
  [[noreturn]] void fail(const QString &what) const {
    throw FormStreamError(QStringLiteral("The stored form is damaged: %1 (at byte %2).").arg(what).arg(pos_),
                          QStringLiteral("it is damaged: %1 (at byte %2)").arg(what).arg(pos_));
  }
  void need(qsizetype n) const {
    // Every read goes through need: a negative count from a corrupt length, or one that runs past
    // the end, throws instead of reading beyond the array.
    if (n < 0 || pos_ + n > d_.size()) fail(QStringLiteral("it ends too early"));
  }
  std::uint8_t byte() {
    need(1);
    return std::uint8_t(d_[pos_++]);
  }
  std::uint8_t peek() const {
    need(1);
    return std::uint8_t(d_[pos_]);
  }
  QByteArray take(qsizetype n) {
    need(n);
    QByteArray out = d_.mid(pos_, n);
    pos_ += n;
    return out;
  }
  template <class T>
  T little() {
    need(qsizetype(sizeof(T)));
    // qFromLittleEndian reads from an unaligned position, and the value comes out right on either
    // host byte order.
    T v = qFromLittleEndian<T>(d_.constData() + pos_);
    pos_ += qsizetype(sizeof(T));
    return v;
  }
  // One length byte and then that many bytes, so 0 to 255 bytes; a zero length reads as the empty
  // name that ends property lists and sets.
  QByteArray shortString() { return take(byte()); }
  qsizetype length32() {
    const qint32 n = little<qint32>();
    // Lengths are signed 32-bit; a negative one is damage, not a huge count.
    if (n < 0) fail(QStringLiteral("a negative length"));
    return n;
  }

  void signature() {
    // Compared as four raw bytes, without the terminating zero of kSignature.
    if (pos_ + 4 > d_.size() || std::memcmp(d_.constData() + pos_, kSignature, 4) != 0)
      fail(QStringLiteral("it does not begin with the signature \"TPF0\""));
    pos_ += 4;
  }

  // One more item of a list (a list's values, a set's names, a
  // collection's items).
  void listItem(int &inList) {
    // Two caps: inList counts one list's items, listItems_ every item of the stream, so many lists
    // that each stay under kMaxListItems still cannot add up past kMaxFormListItems.
    if (++inList > kMaxListItems)
      beyondLimit(QStringLiteral("a list of it holds more than %1 items, the most a list may hold").arg(number(kMaxListItems)));
    if (++listItems_ > kMaxFormListItems)
      beyondLimit(QStringLiteral("its lists hold more than %1 items together, the most a form may hold")
                      .arg(number(kMaxFormListItems)));
  }

  StreamValue value(int depth) {
    // depth grows with each nested list or collection, so a stream of endlessly nested lists ends
    // in a damage error instead of unbounded recursion.
    if (depth > kMaxDepth) fail(QStringLiteral("values nested too deep"));
    StreamValue v;
    const std::uint8_t t = byte();
    // A type byte above Double's value is rejected before it is cast to ValueType.
    if (t > std::uint8_t(ValueType::Double)) fail(QStringLiteral("unknown value type %1").arg(t));
    v.type = ValueType(t);
    switch (v.type) {
      case ValueType::Null:
      case ValueType::False:
      case ValueType::True:
      case ValueType::Nil:
        break;
      // Integers widen to qint64 with their sign, so an Int8 byte 0xFF reads as -1.
      case ValueType::Int8: v.integer = qint8(byte()); break;
      case ValueType::Int16: v.integer = little<qint16>(); break;
      case ValueType::Int32: v.integer = little<qint32>(); break;
      case ValueType::Int64:
      case ValueType::Currency: v.integer = little<qint64>(); break;
      // Extended, Single, Date and Double keep their raw 10, 4, 8 and 8 bytes; they are never
      // converted here.
      case ValueType::Extended: v.bytes = take(10); break;
      case ValueType::Single: v.bytes = take(4); break;
      case ValueType::Date:
      case ValueType::Double: v.bytes = take(8); break;
      case ValueType::String:
      case ValueType::Ident: v.bytes = shortString(); break;
      case ValueType::LString:
      case ValueType::UTF8String:
      case ValueType::Binary: v.bytes = take(length32()); break;
      case ValueType::WString: {
        const qsizetype chars = length32();
        // WString counts UTF-16 units; comparing with half the remaining bytes before doubling
        // fails early and keeps chars * 2 within the array. Example: 5 characters need 10 bytes.
        if (chars > (d_.size() - pos_) / 2) fail(QStringLiteral("it ends too early"));
        v.bytes = take(chars * 2);
        break;
      }
      case ValueType::Set: {
        int n = 0;
        for (;;) {
          QByteArray item = shortString();
          if (item.isEmpty()) break;
          listItem(n);
          v.setItems << item;
        }
        break;
      }
      case ValueType::List: {
        int n = 0;
        // A list ends at a zero byte that peek finds before each item; ++pos_ steps over it.
        while (peek() != 0) {
          listItem(n);
          v.list.push_back(value(depth + 1));
        }
        ++pos_;
        break;
      }
      case ValueType::Collection: {
        int n = 0;
        while (peek() != 0) {
          listItem(n);
          CollectionItem item;
          // An item may begin with an Int8, Int16 or Int32 index value; without one it begins
          // directly with the List type byte that opens its properties.
          const std::uint8_t n = peek();
          if (n == std::uint8_t(ValueType::Int8) || n == std::uint8_t(ValueType::Int16) ||
              n == std::uint8_t(ValueType::Int32)) {
            item.hasIndex = true;
            item.index.push_back(value(depth + 1));
          }
          if (byte() != std::uint8_t(ValueType::List)) fail(QStringLiteral("a collection item without its list mark"));
          item.properties = properties(depth + 1);
          v.items.push_back(std::move(item));
        }
        ++pos_;
        break;
      }
    }
    return v;
  }

  std::vector<StreamProperty> properties(int depth) {
    // A property list ends at an empty name; values are read at the caller's depth, so only lists
    // and collections deepen it.
    std::vector<StreamProperty> out;
    for (;;) {
      QByteArray name = shortString();
      if (name.isEmpty()) break;
      out.push_back({name, value(depth)});
    }
    return out;
  }

  StreamComponent component(int depth) {
    if (depth > kMaxDepth) fail(QStringLiteral("components nested too deep"));
    // Counted over the whole stream, children included.
    if (++components_ > kMaxFormComponents)
      beyondLimit(QStringLiteral("it holds more than %1 components, the most a form may hold").arg(number(kMaxFormComponents)));
    StreamComponent c;
    // A byte with all four high bits set is a flag byte; its low four bits are the flags, and with
    // 0x02 an integer child position follows.
    if ((peek() & 0xF0) == 0xF0) {
      c.hasFlags = true;
      c.flags = byte() & 0x0F;
      if (c.flags & 0x02) {
        StreamValue pos = value(depth);
        if (!pos.isInteger()) fail(QStringLiteral("a child position that is no integer"));
        c.childPos.push_back(pos);
      }
    }
    c.className = shortString();
    // The class name must not be empty; the component name may be.
    if (c.className.isEmpty()) fail(QStringLiteral("a component without a class name"));
    c.name = shortString();
    c.properties = properties(depth);
    while (peek() != 0) c.children.push_back(component(depth + 1));
    ++pos_;
    return c;
  }

 private:
  // A reference to the caller's array, so the Reader must not outlive the data it was given.
  const QByteArray &d_;
  qsizetype pos_ = 0;
  int components_ = 0;
  int listItems_ = 0;
};

class Writer {
 public:
  QByteArray out;

  void byte(std::uint8_t b) { out.append(char(b)); }
  template <class T>
  void little(T v) {
    char buf[sizeof(T)];
    qToLittleEndian<T>(v, buf);
    out.append(buf, qsizetype(sizeof(T)));
  }
  void shortString(const QByteArray &s) {
    // A name longer than 255 bytes does not fit its length byte and throws FormStreamError instead
    // of being cut.
    if (s.size() > 255) throw FormStreamError(QStringLiteral("The name \"%1\" is too long to store.").arg(QString::fromUtf8(s)));
    byte(std::uint8_t(s.size()));
    out.append(s);
  }
  void length32(qsizetype n) { little<qint32>(qint32(n)); }

  void value(const StreamValue &v) {
    byte(std::uint8_t(v.type));
    switch (v.type) {
      case ValueType::Null:
      case ValueType::False:
      case ValueType::True:
      case ValueType::Nil:
        break;
      // Each integer is written with the width its type names; fromInteger picks the smallest
      // width that holds the value, so 300 goes out as Int16.
      case ValueType::Int8: byte(std::uint8_t(qint8(v.integer))); break;
      case ValueType::Int16: little<qint16>(qint16(v.integer)); break;
      case ValueType::Int32: little<qint32>(qint32(v.integer)); break;
      case ValueType::Int64:
      case ValueType::Currency: little<qint64>(v.integer); break;
      case ValueType::Extended:
      case ValueType::Single:
      case ValueType::Date:
      // Float and date bytes go out exactly as they were read.
      case ValueType::Double: out.append(v.bytes); break;
      case ValueType::String:
      case ValueType::Ident: shortString(v.bytes); break;
      case ValueType::LString:
      case ValueType::UTF8String:
      case ValueType::Binary:
        length32(v.bytes.size());
        out.append(v.bytes);
        break;
      case ValueType::WString:
        // A WString stores its count of UTF-16 units, half its byte count.
        length32(v.bytes.size() / 2);
        out.append(v.bytes);
        break;
      case ValueType::Set:
        for (const QByteArray &s : v.setItems) shortString(s);
        byte(0);
        break;
      case ValueType::List:
        for (const StreamValue &x : v.list) value(x);
        byte(0);
        break;
      case ValueType::Collection:
        for (const CollectionItem &item : v.items) {
          // An index is written only for an item that had one; otherwise the item starts with the
          // List mark, as the reader expects.
          if (item.hasIndex && !item.index.empty()) value(item.index.front());
          byte(std::uint8_t(ValueType::List));
          properties(item.properties);
        }
        byte(0);
        break;
    }
  }

  void properties(const std::vector<StreamProperty> &props) {
    for (const StreamProperty &p : props) {
      shortString(p.name);
      value(p.value);
    }
    byte(0);
  }

  void component(const StreamComponent &c) {
    if (c.hasFlags) {
      // Flag byte: the four high bits set and the flags in the low four; the child position
      // follows only with flag 0x02 and a position held.
      byte(std::uint8_t(0xF0 | (c.flags & 0x0F)));
      if ((c.flags & 0x02) && !c.childPos.empty()) value(c.childPos.front());
    }
    shortString(c.className);
    shortString(c.name);
    properties(c.properties);
    for (const StreamComponent &child : c.children) component(child);
    byte(0);
  }
};

}  // namespace

bool CollectionItem::operator==(const CollectionItem &o) const {
  return hasIndex == o.hasIndex && index == o.index && properties == o.properties;
}

bool StreamValue::operator==(const StreamValue &o) const {
  // Field by field, so two values are equal only with the same type; sameMeaning is the looser
  // comparison.
  return type == o.type && integer == o.integer && bytes == o.bytes && setItems == o.setItems && list == o.list &&
         items == o.items;
}

bool StreamValue::isInteger() const {
  // Currency also keeps its value in integer but does not count as an integer here.
  return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 || type == ValueType::Int64;
}

bool StreamValue::isText() const {
  return type == ValueType::String || type == ValueType::LString || type == ValueType::WString ||
         type == ValueType::UTF8String;
}

// Any non-integer gives 0, not an error.
qint64 StreamValue::toInteger() const { return isInteger() ? integer : 0; }

QString StreamValue::toText() const {
  switch (type) {
    case ValueType::String:
    // String and LString hold Windows-1252 bytes, Ident and UTF8String UTF-8, and WString two
    // bytes per UTF-16 unit.
    case ValueType::LString: return hv::report::fromWindows1252(bytes);
    case ValueType::Ident:
    case ValueType::UTF8String: return QString::fromUtf8(bytes);
    case ValueType::WString:
      return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    default: return QString();
  }
}

QStringList StreamValue::toStrings() const {
  QStringList out;
  for (const StreamValue &v : list) out << v.toText();
  return out;
}

QStringList StreamValue::setNames() const {
  QStringList out;
  for (const QByteArray &s : setItems) out << QString::fromUtf8(s);
  return out;
}

// Example: 100 gives Int8, 1000 Int16, 100000 Int32 and 5000000000 Int64.
StreamValue StreamValue::fromInteger(qint64 v) {
  StreamValue out;
  out.integer = v;
  if (v >= -128 && v <= 127)
    out.type = ValueType::Int8;
  else if (v >= -32768 && v <= 32767)
    out.type = ValueType::Int16;
  else if (v >= INT32_MIN && v <= INT32_MAX)
    out.type = ValueType::Int32;
  else
    out.type = ValueType::Int64;
  return out;
}

StreamValue StreamValue::fromText(const QString &v) {
  StreamValue out;
  bool fits = false;
  // Text that Windows-1252 can hold is stored as String up to 255 bytes and as LString beyond; any
  // other character makes it a WString of little-endian UTF-16 bytes, swapped on big-endian hosts.
  // Example: "Café" fits in four bytes as a String.
  out.bytes = hv::report::toWindows1252(v, &fits);
  if (fits) {
    out.type = out.bytes.size() <= 255 ? ValueType::String : ValueType::LString;
  } else {
    out.type = ValueType::WString;
    out.bytes = QByteArray(reinterpret_cast<const char *>(v.utf16()), v.size() * 2);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
      for (qsizetype i = 0; i + 1 < out.bytes.size(); i += 2) std::swap(out.bytes[i], out.bytes[i + 1]);
  }
  return out;
}

StreamValue StreamValue::fromIdent(const QString &v) {
  StreamValue out;
  out.type = ValueType::Ident;
  out.bytes = v.toUtf8();
  return out;
}

StreamValue StreamValue::fromBoolean(bool v) {
  StreamValue out;
  out.type = v ? ValueType::True : ValueType::False;
  return out;
}

StreamValue StreamValue::fromStrings(const QStringList &lines) {
  StreamValue out;
  out.type = ValueType::List;
  for (const QString &s : lines) out.list.push_back(fromText(s));
  return out;
}

StreamValue StreamValue::fromSet(const QStringList &names) {
  StreamValue out;
  out.type = ValueType::Set;
  for (const QString &s : names) out.setItems << s.toUtf8();
  return out;
}

StreamValue StreamValue::fromBinary(const QByteArray &data) {
  StreamValue out;
  out.type = ValueType::Binary;
  out.bytes = data;
  return out;
}

// Compares by meaning: 5 as Int8 equals 5 as Int32, a String and a WString with the same text are
// equal, and lists are compared item by item; any other pair needs exact equality.
bool StreamValue::sameMeaning(const StreamValue &o) const {
  if (isInteger() && o.isInteger()) return integer == o.integer;
  if (isText() && o.isText()) return toText() == o.toText();
  if (type == ValueType::List && o.type == ValueType::List) {
    if (list.size() != o.list.size()) return false;
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i].sameMeaning(o.list[i])) return false;
    return true;
  }
  return *this == o;
}

const StreamValue *StreamComponent::find(const QByteArray &property) const {
  for (const StreamProperty &p : properties)
    if (p.name == property) return &p.value;
  return nullptr;
}

StreamValue *StreamComponent::find(const QByteArray &property) {
  for (StreamProperty &p : properties)
    if (p.name == property) return &p.value;
  return nullptr;
}

qint64 StreamComponent::integer(const QByteArray &property, qint64 fallback) const {
  const StreamValue *v = find(property);
  return v && v->isInteger() ? v->integer : fallback;
}

QString StreamComponent::text(const QByteArray &property, const QString &fallback) const {
  const StreamValue *v = find(property);
  return v && (v->isText() || v->type == ValueType::Ident) ? v->toText() : fallback;
}

bool StreamComponent::boolean(const QByteArray &property, bool fallback) const {
  const StreamValue *v = find(property);
  return v && v->isBoolean() ? v->toBoolean() : fallback;
}

void StreamComponent::set(const QByteArray &property, const StreamValue &value) {
  if (StreamValue *v = find(property)) {
    // A value with the same meaning leaves the stored one as it is, so setting 5 over an Int16 5
    // keeps its type; a new property is appended at the end.
    if (!v->sameMeaning(value)) *v = value;
    return;
  }
  properties.push_back({property, value});
}

bool StreamComponent::remove(const QByteArray &property) {
  // Removes only the first property of that name; true when one was removed.
  for (auto it = properties.begin(); it != properties.end(); ++it)
    if (it->name == property) {
      properties.erase(it);
      return true;
    }
  return false;
}

StreamComponent *StreamComponent::findComponent(const QString &componentName) {
  return const_cast<StreamComponent *>(std::as_const(*this).findComponent(componentName));
}

const StreamComponent *StreamComponent::findComponent(const QString &componentName) const {
  // Depth-first with the component itself first, names compared ignoring case; the first match
  // wins.
  if (nameText().compare(componentName, Qt::CaseInsensitive) == 0) return this;
  for (const StreamComponent &c : children)
    if (const StreamComponent *f = c.findComponent(componentName)) return f;
  return nullptr;
}

StreamComponent *StreamComponent::findParentOf(const QString &componentName) {
  for (StreamComponent &c : children) {
    // Returns the direct parent of the first child that matches; the component it is called on is
    // never itself the match, since only children are compared.
    if (c.nameText().compare(componentName, Qt::CaseInsensitive) == 0) return this;
    if (StreamComponent *f = c.findParentOf(componentName)) return f;
  }
  return nullptr;
}

StreamComponent MakeComponent(const char *className, const QByteArray &name, std::vector<StreamProperty> properties,
                              std::vector<StreamComponent> children) {
  StreamComponent c;
  c.className = className;
  c.name = name;
  c.properties = std::move(properties);
  c.children = std::move(children);
  return c;
}

int CountComponents(const StreamComponent &c) {
  int n = 1;
  for (const StreamComponent &child : c.children) n += CountComponents(child);
  return n;
}

StreamComponent readComponentStream(const QByteArray &data) {
  Reader r(data);
  r.signature();
  StreamComponent root = r.component(0);
  // Bytes after the root are damage here; readComponentStreams instead reads further
  // signature-and-form pairs until the end.
  if (!r.atEnd()) r.fail(QStringLiteral("bytes follow the form"));
  return root;
}

std::vector<StreamComponent> readComponentStreams(const QByteArray &data) {
  Reader r(data);
  std::vector<StreamComponent> out;
  // An empty array gives an empty vector; one Reader keeps its component and list-item counts
  // across all the forms, so the caps apply to them together.
  while (!r.atEnd()) {
    r.signature();
    out.push_back(r.component(0));
  }
  return out;
}

QByteArray writeComponentStream(const StreamComponent &root) {
  Writer w;
  w.out.append(kSignature, 4);
  w.component(root);
  return w.out;
}

}  // namespace hv::forms
