// The stored form stream: streams built byte by byte from the format's
// description (signature "TPF0"; per component class and name as short
// strings, properties as name and type byte plus data up to an empty name,
// children up to a zero byte) are read into the expected components, and
// written back as the same bytes. Forms naming a class or handler an
// interview form does not have are refused with that name; a property this
// program does not know, on a class it knows, is kept as stored.
#include <QTest>

#include <functional>

#include "userforms/componentstream.h"
#include "userforms/formclasses.h"

using namespace hv::forms;

namespace {

// A hand-made stream.
struct Bytes {
  // The bytes built so far; every helper appends to it and returns the builder, so one stream is
  // written as a chain of calls.
  QByteArray d;
  // Each int is cut to one byte, so 0xFE appends the byte FE; type bytes and hand-made data are
  // written this way.
  Bytes &raw(std::initializer_list<int> bytes) {
    for (int b : bytes) d.append(char(b));
    return *this;
  }
  // The length takes one byte, so this helper only writes strings of up to 255 bytes; longer text
  // is written with raw() or le32() and a direct append.
  Bytes &str(const QByteArray &s) {  // a short string: its length, then its bytes
    d.append(char(s.size()));
    d.append(s);
    return *this;
  }
  // Least significant byte first: 300 gives 2C 01 00 00. A negative value is cast to unsigned
  // first, so -40000 gives its two's-complement bytes.
  Bytes &le32(qint32 v) {
    for (int i = 0; i < 4; ++i) d.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // The signature has no length byte in front of it, unlike str().
  Bytes &sig() {
    d.append("TPF0");
    return *this;
  }
  // A property starts with its name as a short string; the caller then appends the type byte and
  // the data.
  Bytes &prop(const QByteArray &name) { return str(name); }
  // A single zero byte. Where it stands decides what it closes: a property list, a children list,
  // a set, a list or a collection item.
  Bytes &end() { return raw({0}); }
};

// A root component with one TLabel child carrying one property, written
// by hand: the frame around each single-value case.
QByteArray labelWith(const std::function<void(Bytes &)> &property) {
  Bytes b;
  // The root's class, then its name, then an empty property list. Its children follow at once.
  b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();  // no properties
  b.str("TLabel").str("Label1");
  // The callback writes the label's only property: its name, its type byte and its data.
  property(b);
  b.end().end();  // label: end of properties, end of children
  b.end();        // root: end of children
  // A root holding exactly one TLabel with one property, which is what onlyValue() expects.
  return b.d;
}

// A form whose scroll box holds what `component` writes.
QByteArray child(const std::function<void(Bytes &)> &component) {
  Bytes b;
  b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
  // The scroll box has no properties; `component` must write a whole component, including its own
  // two closing zeros.
  b.str("TScrollBox").str("sbxClassificationForm").end();
  component(b);
  // Closes the scroll box's children, then the root's children.
  b.end().end();
  return b.d;
}

// The first property of the root's first child. at() throws if either list is empty.
const StreamValue &onlyValue(const StreamComponent &root) {
  return root.children.at(0).properties.at(0).value;
}

}  // namespace

class TestComponentStream : public QObject {
  Q_OBJECT

 private slots:
  // Each row holds a stream, the expected type byte as an int, and the decoded value. An invalid
  // QVariant means the value is checked only by the byte-for-byte write back.
  void valuesReadAndWrittenBack_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");  // integer, text, text list or set names

    // Type 2 takes one data byte: 0x0A is 10.
    QTest::newRow("int8") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0A}); }) << 2 << QVariant(10);
    // The single byte is signed: 0xFE reads as -2, not 254.
    QTest::newRow("int8 negative") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0xFE}); }) << 2 << QVariant(-2);
    // Little-endian: 2C 01 is 0x012C, which is 300.
    QTest::newRow("int16") << labelWith([](Bytes &b) { b.prop("Width").raw({0x03, 0x2C, 0x01}); }) << 3 << QVariant(300);
    // A0 86 01 00 is 0x000186A0, which is 100,000.
    QTest::newRow("int32") << labelWith([](Bytes &b) { b.prop("Tag").raw({0x04, 0xA0, 0x86, 0x01, 0x00}); }) << 4
                           << QVariant(100000);
    // Eight little-endian bytes make 0x02540BE400, which is 10,000,000,000; that needs more than
    // 32 bits.
    QTest::newRow("int64") << labelWith([](Bytes &b) {
      b.prop("Tag").raw({0x13, 0x00, 0xE4, 0x0B, 0x54, 0x02, 0x00, 0x00, 0x00});
    }) << 19 << QVariant(qint64(10000000000LL));
    // Type 6, then a short string of 5 bytes.
    QTest::newRow("short string") << labelWith([](Bytes &b) { b.prop("Caption").raw({0x06}).str("Name:"); }) << 6
                                  << QVariant(QStringLiteral("Name:"));
    // 300 bytes cannot fit a one-byte length, so this text is stored as type 12 with a four-byte
    // length.
    const QByteArray longText(300, 'x');
    QTest::newRow("long string") << labelWith([&](Bytes &b) {
      b.prop("Caption").raw({0x0C}).le32(300);
      b.d.append(longText);
    }) << 12 << QVariant(QString::fromLatin1(longText));
    // Here the count is in characters: 3 UTF-16 units, 6 bytes. The pair E9 00 is é.
    QTest::newRow("wide string") << labelWith([](Bytes &b) {
      b.prop("Caption").raw({0x12}).le32(3).raw({'N', 0, 0xE9, 0, 'e', 0});
    }) << 18 << QVariant(QStringLiteral("N\u00e9e"));
    // Here the count is in bytes: 'A', C3 B1 (ñ) and 'o' are 4 bytes that decode to 3 characters.
    QTest::newRow("utf-8 string") << labelWith([](Bytes &b) {
      b.prop("Caption").raw({0x14}).le32(4).raw({'A', 0xC3, 0xB1, 'o'});
    }) << 20 << QVariant(QStringLiteral("A\u00f1o"));
    // An identifier is stored as a short string after type 7 and is read back through toText().
    QTest::newRow("identifier") << labelWith([](Bytes &b) { b.prop("Font.Color").raw({0x07}).str("clRed"); }) << 7
                                << QVariant(QStringLiteral("clRed"));
    // Both Booleans have a type byte and no data, so only the type and the write back are checked.
    QTest::newRow("false") << labelWith([](Bytes &b) { b.prop("AutoSize").raw({0x08}); }) << 8 << QVariant();
    QTest::newRow("true") << labelWith([](Bytes &b) { b.prop("WordWrap").raw({0x09}); }) << 9 << QVariant();
    // The set's names are short strings, ended by an empty name (a zero byte); setNames() keeps
    // their order.
    QTest::newRow("set") << labelWith([](Bytes &b) { b.prop("Font.Style").raw({0x0B}).str("fsBold").str("fsItalic").end(); })
                         << 11 << QVariant(QStringList{QStringLiteral("fsBold"), QStringLiteral("fsItalic")});
    // An empty set is the type byte followed directly by the terminator.
    QTest::newRow("empty set") << labelWith([](Bytes &b) { b.prop("Font.Style").raw({0x0B}).end(); }) << 11
                               << QVariant(QStringList());
    // Each list element is a whole value with its own type byte (06 plus a short string); a zero
    // ends the list.
    QTest::newRow("list of strings") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x01, 0x06}).str("a").raw({0x06}).str("bc").end();
    }) << 1 << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("bc")});
    // The four-byte length, not a terminator, bounds the data, so the 00 inside is kept as data.
    QTest::newRow("binary") << labelWith([](Bytes &b) { b.prop("Hint").raw({0x0A}).le32(3).raw({0x00, 0xFF, 0x10}); })
                            << 10 << QVariant();
    // Ten data bytes follow the type byte; they are checked only by the type and the write back.
    QTest::newRow("extended") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    }) << 5 << QVariant();
    // Eight data bytes follow the type byte; they are checked the same way.
    QTest::newRow("double") << labelWith([](Bytes &b) { b.prop("Hint").raw({0x15, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); })
                            << 21 << QVariant();
    // One list mixes the four kinds named in the row, each with its own type byte and fixed-size
    // data, and ends with a zero; only the write back checks them.
    QTest::newRow("single, currency, date, nil") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x01, 0x0F, 0, 0, 0x80, 0x3F, 0x10, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0x40, 0xE5,
                          0x40, 0x0D, 0x00});
    }) << 1 << QVariant();
    // Each item starts either with 01 (no index) or with an index value followed by 01. Then come
    // its properties up to a zero. A final zero closes the collection.
    QTest::newRow("collection with and without index") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x0E});
      b.raw({0x01}).str("Width").raw({0x02, 0x28}).end();              // item without index
      b.raw({0x02, 0x05, 0x01}).str("Title").raw({0x06}).str("T").end();  // item with index 5
      b.end();
    }) << 14 << QVariant();
  }

  // Reads the stream, checks the one-label shape, checks the value according to what `expected`
  // holds, then requires writing to give back exactly the same bytes.
  void valuesReadAndWrittenBack() {
    QFETCH(QByteArray, stream);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    const StreamComponent root = readComponentStream(stream);
    QCOMPARE(root.className, QByteArray("TfrmClassificationInterview"));
    QCOMPARE(root.children.size(), size_t(1));
    QCOMPARE(root.children[0].className, QByteArray("TLabel"));
    QCOMPARE(root.children[0].name, QByteArray("Label1"));
    const StreamValue &v = onlyValue(root);
    QCOMPARE(int(v.type), type);
    // The QVariant's type chooses the check. A set and a list both arrive as QStringList, so the
    // stored type decides between setNames() and toStrings().
    if (expected.typeId() == QMetaType::Int || expected.typeId() == QMetaType::LongLong)
      QCOMPARE(v.toInteger(), expected.toLongLong());
    else if (expected.typeId() == QMetaType::QString)
      QCOMPARE(v.toText(), expected.toString());
    else if (expected.typeId() == QMetaType::QStringList)
      QCOMPARE(v.type == ValueType::Set ? v.setNames() : v.toStrings(), expected.toStringList());
    // The write back must keep every width chosen when reading. For example, an int16 holding a
    // small number stays int16.
    QCOMPARE(writeComponentStream(root), stream);
  }

  // Checks the parts that valuesReadAndWrittenBack only round-trips: the collection items and the
  // binary bytes.
  void partsOfValuesAsStored() {
    const StreamComponent root = readComponentStream(labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x0E});
      b.raw({0x01}).str("Width").raw({0x02, 0x28}).end();
      b.raw({0x02, 0x05, 0x01}).str("Title").raw({0x06}).str("T").end();
      b.end();
    }));
    const StreamValue &c = onlyValue(root);
    QCOMPARE(c.items.size(), size_t(2));
    QVERIFY(!c.items[0].hasIndex);
    QCOMPARE(c.items[0].properties.at(0).name, QByteArray("Width"));
    // 0x28 read as int8 is 40.
    QCOMPARE(c.items[0].properties.at(0).value.toInteger(), 40);
    QVERIFY(c.items[1].hasIndex);
    // The index is held as a list of values; its first entry is the int8 5.
    QCOMPARE(c.items[1].index.at(0).toInteger(), 5);
    QCOMPARE(c.items[1].properties.at(0).value.toText(), QStringLiteral("T"));
    const StreamComponent bin = readComponentStream(labelWith([](Bytes &b) { b.prop("Hint").raw({0x0A}).le32(2).raw({7, 9}); }));
    // The two data bytes are kept exactly as stored.
    QCOMPARE(onlyValue(bin).bytes, QByteArray("\x07\x09", 2));
  }

  void nestedChildrenFlagsAndEvents() {
    Bytes b;
    b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview");
    b.prop("Caption").raw({0x06}).str("Form");
    b.prop("OnShow").raw({0x07}).str("FormShow");
    b.end();
    // The scroll box's property list closes with end(), and its children follow directly: first
    // the group box, inside which the button is nested.
    b.str("TScrollBox").str("sbxClassificationForm").prop("Left").raw({0x02, 0x00}).end();
    b.str("TGroupBox").str("GroupBox1").prop("Caption").raw({0x06}).str("G").end();
    // A child written with its position among its siblings (flags 2).
    b.raw({0xF2, 0x02, 0x01}).str("TButton").str("Button1").prop("OnClick").raw({0x07}).str("Exit1Click").end().end();
    b.end();  // group box children
    b.end();  // scroll box children
    b.end();  // root children
    StreamComponent root = readComponentStream(b.d);
    // findComponent searches the whole tree, so the button is found two levels down.
    const StreamComponent *button = root.findComponent(QStringLiteral("Button1"));
    QVERIFY(button);
    QVERIFY(button->hasFlags);
    // The F2 byte in front of the button's class carries flags 2, and the int8 value after it (02
    // 01) is the child position 1.
    QCOMPARE(int(button->flags), 2);
    QCOMPARE(button->childPos.at(0).toInteger(), 1);
    QCOMPARE(button->text("OnClick"), QStringLiteral("Exit1Click"));
    // The button's direct parent, the group box, is returned, not the scroll box above it.
    QCOMPARE(root.findParentOf(QStringLiteral("Button1"))->name, QByteArray("GroupBox1"));
    QCOMPARE(root.text("OnShow"), QStringLiteral("FormShow"));
    // Writing keeps the flags prefix and the nesting byte for byte.
    QCOMPARE(writeComponentStream(root), b.d);
    // OnShow FormShow and OnClick Exit1Click are handlers the interview has, so validation returns
    // without throwing.
    ValidateInterviewForm(root);  // every part of it is allowed
  }

  void changedValuesTakeTheSmallestForm() {
    // 10 is stored as int16 (03 0A 00) even though int8 would hold it.
    StreamComponent root = readComponentStream(labelWith([](Bytes &b) { b.prop("Left").raw({0x03, 0x0A, 0x00}); }));
    // The same value keeps the stored (wider) form; another one is written small.
    root.children[0].set("Left", StreamValue::fromInteger(10));
    // Setting the value it already has keeps the stored int16 bytes.
    QCOMPARE(writeComponentStream(root),
             labelWith([](Bytes &b) { b.prop("Left").raw({0x03, 0x0A, 0x00}); }));
    // A different value is written in the smallest form: int8 02 0C.
    root.children[0].set("Left", StreamValue::fromInteger(12));
    QCOMPARE(writeComponentStream(root), labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0C}); }));
    // A text the code page holds is a short string in it; one it cannot
    // hold is a wide string.
    root.children[0].set("Caption", StreamValue::fromText(QStringLiteral("\u00c9t\u00e9 \u2019")));
    // Left stays where it was and the new Caption is appended after it. The 5 bytes are the text
    // in code page 1252, where the right quote is 0x92.
    QCOMPARE(writeComponentStream(root), labelWith([](Bytes &b) {
      b.prop("Left").raw({0x02, 0x0C});
      b.prop("Caption").raw({0x06, 5, 0xC9, 't', 0xE9, ' ', 0x92});
    }));
    // Ω has no code page 1252 byte, so it becomes a wide string: one UTF-16 unit, A9 03,
    // little-endian.
    root.children[0].set("Caption", StreamValue::fromText(QStringLiteral("\u03a9")));
    QCOMPARE(writeComponentStream(root), labelWith([](Bytes &b) {
      b.prop("Left").raw({0x02, 0x0C});
      b.prop("Caption").raw({0x12}).le32(1).raw({0xA9, 0x03});
    }));
  }

  // Short and long strings hold code page 1252, as the suite's Windows
  // programs write them: the quotes and dashes of 0x80 - 0x9F read as those
  // characters, every byte comes back as it was, and the same text set
  // anew is written as the same bytes.
  void windows1252Texts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Quote and dash bytes from 0x80 to 0x9F, mixed with é from the upper half.
    QTest::newRow("quotes and dash") << QByteArray("Inmate\x92s \x93name\x94 \x96 caf\xE9")
                                     << QStringLiteral("Inmate\u2019s \u201Cname\u201D \u2013 caf\u00E9");
    // 0x80 - 0x9F as the code page reads them; the five it leaves empty
    // read as the control character of the same number.
    QByteArray all;
    for (int b = 0x80; b <= 0x9F; ++b) all.append(char(b));
    const char16_t expected[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // All 32 code units of the table become one string, in byte order.
    QTest::newRow("every byte 0x80 - 0x9F") << all << QString::fromUtf16(expected, 32);
    QByteArray latin;
    // From 0xA0 on, every byte reads as the code point of the same number; the two loops build the
    // bytes and the expected text in step.
    for (int b = 0xA0; b <= 0xFF; ++b) latin.append(char(b));
    QString latinText;
    for (int b = 0xA0; b <= 0xFF; ++b) latinText += QChar(char16_t(b));
    QTest::newRow("0xA0 - 0xFF") << latin << latinText;
  }
  void windows1252Texts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each row is tried once as a short string and once as a long one. The long one has 300 'x'
    // added, so its length needs the four-byte form.
    for (const bool isLong : {false, true}) {
      const QByteArray stored = isLong ? bytes + QByteArray(300, 'x') : bytes;
      const QByteArray stream = labelWith([&](Bytes &b) {
        // The short form's length goes through raw() as one byte; the rows here are at most 96
        // bytes.
        if (isLong)
          b.prop("Caption").raw({0x0C}).le32(qint32(stored.size()));
        else
          b.prop("Caption").raw({0x06, int(stored.size())});
        b.d.append(stored);
      });
      StreamComponent root = readComponentStream(stream);
      const QString expected = isLong ? text + QString(300, u'x') : text;
      // The decoded text must match, the padding included.
      QCOMPARE(onlyValue(root).toText(), expected);
      // Reading and writing without changes gives the same bytes.
      QCOMPARE(writeComponentStream(root), stream);
      // Set anew (as the inspector does): the same bytes.
      root.children[0].properties.clear();
      root.children[0].set("Caption", StreamValue::fromText(expected));
      QCOMPARE(writeComponentStream(root), stream);
    }
  }

  // A stream beyond what a form may hold is refused while it is read, the
  // message naming the limit; one at the limit is read.
  void formsBeyondTheLimitsAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    // Builds the root and the scroll box, then `count` labels with no properties and no children.
    auto labels = [](int count) {
      Bytes b;
      b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
      b.str("TScrollBox").str("sbxClassificationForm").end();
      for (int i = 0; i < count; ++i) b.str("TLabel").str("L" + QByteArray::number(i)).end().end();
      b.end().end();
      return b.d;
    };
    // One TDBComboBox per entry of `lists`, each entry giving how many items that combo box's
    // Items.Strings list holds.
    auto items = [](QList<int> lists) {
      Bytes b;
      b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
      b.str("TScrollBox").str("sbxClassificationForm").end();
      for (int l = 0; l < lists.size(); ++l) {
        b.str("TDBComboBox").str("C" + QByteArray::number(l)).prop("Items.Strings").raw({0x01});
        // 06 01 'a' is one short-string item, "a".
        for (int i = 0; i < lists[l]; ++i) b.raw({0x06, 1, 'a'});
        // Closes the list, the combo box's properties and its children.
        b.end().end().end();
      }
      b.end().end();
      return b.d;
    };
    // The root and the scroll box are two of the components.
    QTest::newRow("components at the limit") << labels(2998) << QString();
    QTest::newRow("one component more") << labels(2999) << QStringLiteral("more than 3,000 components");
    QTest::newRow("a list at the limit") << items({2000}) << QString();
    QTest::newRow("a list one item longer") << items({2001}) << QStringLiteral("more than 2,000 items, the most a list");
    // Ten lists of 2,000 make 20,000 together; the next row adds one list of 1 item, making
    // 20,001.
    QTest::newRow("lists together at the limit") << items(QList<int>(10, 2000)) << QString();
    QTest::newRow("lists together one item more") << items(QList<int>(10, 2000) << 1)
                                                  << QStringLiteral("more than 20,000 items together");
    // The binary value says 8,388,608 bytes, and that many zeros are inserted before the last
    // three closing bytes, so the whole stream is larger than 8,388,608 bytes.
    QByteArray big = labelWith([](Bytes &b) { b.prop("Hint").raw({0x0A}).le32(8 * 1024 * 1024); });
    big.insert(big.size() - 3, QByteArray(8 * 1024 * 1024, '\0'));
    QTest::newRow("a stream over 8 MB") << big << QStringLiteral("more than the 8,388,608 bytes (8 MB)");
  }
  // An empty message marks a stream at the limit: it must be read and validated without throwing.
  void formsBeyondTheLimitsAreRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, message);
    if (message.isEmpty()) {
      ValidateInterviewForm(readComponentStream(stream));
      return;
    }
    try {
      readComponentStream(stream);
      QFAIL("read");
    } catch (const FormStreamLimitError &e) {
      const QString text = QString::fromUtf8(e.what());
      // Every limit message starts with this prefix before naming the limit.
      QVERIFY2(text.startsWith(QStringLiteral("The stored form cannot be used: ")), e.what());
      QVERIFY2(text.contains(message), e.what());
    }
  }

  void damagedStreamsAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    // The explicit length keeps the embedded zero bytes. The first four bytes differ from "TPF0".
    QTest::newRow("no signature") << QByteArray("TPF1\x06TLabel\x00\x00\x00", 13) << QStringLiteral("signature");
    // Signature (4) plus the root's class (1 + 27) take 32 bytes, so cutting at 30 ends the stream
    // inside the class name.
    QTest::newRow("cut off") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0A}); }).left(30)
                             << QStringLiteral("ends too early");
    // 0x40 is 64, the number the message names.
    QTest::newRow("unknown value type") << labelWith([](Bytes &b) { b.prop("Left").raw({0x40}); })
                                        << QStringLiteral("unknown value type 64");
    // One byte after the root's closing zero.
    QTest::newRow("bytes after the form") << labelWith([](Bytes &) {}) + QByteArray("x") << QStringLiteral("bytes follow");
    // With no bytes at all, the signature check is the first to fail.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("signature");
  }
  void damagedStreamsAreRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, message);
    try {
      readComponentStream(stream);
      QFAIL("read");
    } catch (const FormStreamError &e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
    }
  }

  // Each row reads without an error; only ValidateInterviewForm refuses it, naming the value in
  // `named`.
  void formsWithWhatAnInterviewLacksAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("named");
    QTest::newRow("unlisted class") << child([](Bytes &b) { b.str("TShellExecutor").str("Run1").end().end(); })
                                    << QStringLiteral("TShellExecutor");
    QTest::newRow("unknown handler")
        << child([](Bytes &b) { b.str("TButton").str("Button1").prop("OnClick").raw({0x07}).str("DeleteAll").end().end(); })
        << QStringLiteral("DeleteAll");
    // A handler stored as a short string (type 6) instead of an identifier is refused.
    QTest::newRow("an event stored as a text")
        << child([](Bytes &b) { b.str("TButton").str("Button1").prop("OnClick").raw({0x06}).str("Exit1Click").end().end(); })
        << QStringLiteral("the event OnClick of TButton \"Button1\" holds a text where the name of a handler belongs "
                          "(the value has the wrong type)");
    // A handler stored as int8 7 is refused as a number.
    QTest::newRow("an event stored as a number")
        << child([](Bytes &b) { b.str("TDBEdit").str("edtName").prop("OnChange").raw({0x02, 0x07}).end().end(); })
        << QStringLiteral("the event OnChange of TDBEdit \"edtName\" holds a number");
    QTest::newRow("an unknown event")
        << child([](Bytes &b) { b.str("TLabel").str("Label1").prop("OnMouseEnter").raw({0x07}).str("WipeRecords").end().end(); })
        << QStringLiteral("the event OnMouseEnter of TLabel \"Label1\" is bound to \"WipeRecords\"");
    // A table on the scroll box is refused by its class.
    QTest::newRow("table on the surface")
        << child([](Bytes &b) { b.str("TNvMSTable").str("dsEmpLookUpDataSet").end().end(); }) << QStringLiteral("TNvMSTable");
    // A table directly on the root but under another name is refused by that name;
    // dsEmpLookUpDataSet is allowed in theEmployeeTableOfTheFormIsAllowed.
    Bytes other;
    other.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
    other.str("TNvMSTable").str("tblInmates").prop("TableName").raw({0x06}).str("KRMAIN").end().end();
    other.end();
    QTest::newRow("another table") << other.d << QStringLiteral("tblInmates");
    // A root of any other class is refused by that class.
    Bytes root;
    root.sig().str("TForm").str("Form1").end().end();
    QTest::newRow("another root class") << root.d << QStringLiteral("TForm");
    // Positions and sizes beyond what a form can show, naming the control.
    QTest::newRow("left of 100,000,000")
        << child([](Bytes &b) { b.str("TLabel").str("Label9").prop("Left").raw({0x04}).le32(100000000).end().end(); })
        << QStringLiteral("the Left of TLabel \"Label9\" is 100000000, outside -32768 to 32767");
    QTest::newRow("top below -32768")
        << child([](Bytes &b) { b.str("TDBEdit").str("edtName").prop("Top").raw({0x04}).le32(-40000).end().end(); })
        << QStringLiteral("the Top of TDBEdit \"edtName\" is -40000");
    // 0xFF read as int8 is -1, below the 0 a width may be.
    QTest::newRow("negative width")
        << child([](Bytes &b) { b.str("TPanel").str("Panel1").prop("Width").raw({0x02, 0xFF}).end().end(); })
        << QStringLiteral("the Width of TPanel \"Panel1\" is -1, outside 0 to 32767");
    QTest::newRow("height of 40,000")
        << child([](Bytes &b) { b.str("TShape").str("Shape1").prop("Height").raw({0x04}).le32(40000).end().end(); })
        << QStringLiteral("the Height of TShape \"Shape1\" is 40000");
    Bytes wide;
    // A property of the root form itself is checked against the same kind of range.
    wide.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").prop("ClientWidth").raw({0x04}).le32(100000000).end();
    wide.end();
    QTest::newRow("a form 100,000,000 wide") << wide.d
                                             << QStringLiteral("the ClientWidth of TfrmClassificationInterview \"frmClassificationInterview\"");
  }
  // Reading must succeed, so the refusal comes from validation alone.
  void formsWithWhatAnInterviewLacksAreRefused() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, named);
    const StreamComponent root = readComponentStream(stream);
    try {
      ValidateInterviewForm(root);
      QFAIL("accepted");
    } catch (const UserFormRefused &e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(named), e.what());
    }
  }

  // A property this program does not know, on a class it knows, is kept
  // as stored: the form is used and written back as the same bytes.
  void unknownPropertiesOfKnownClassesAreKept_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("a text") << child([](Bytes &b) {
      b.str("TLabel").str("Label1").prop("CommandLine").raw({0x06}).str("x").end().end();
    });
    QTest::newRow("an identifier") << child([](Bytes &b) {
      b.str("TLabel").str("Label1").prop("Font.Pitch").raw({0x07}).str("fpVariable").end().end();
    });
    QTest::newRow("a set") << child([](Bytes &b) {
      // The set is ended by raw({0}), the same byte end() writes.
      b.str("TDBEdit").str("edtName").prop("StyleElements").raw({0x0B}).str("seFont").str("seClient").raw({0}).end().end();
    });
    QTest::newRow("a number and binary data") << child([](Bytes &b) {
      b.str("TButton").str("Button1").prop("ImageIndex").raw({0x02, 0x03}).prop("Glyph.Data").raw({0x0A}).le32(3)
          .raw({1, 2, 3}).end().end();
    });
    QTest::newRow("another component and a nested number") << child([](Bytes &b) {
      // The identifier names a component that is not on the form; it is still kept as stored.
      b.str("TPanel").str("Panel1").prop("Touch.GestureManager").raw({0x07}).str("GestureManager1")
          .prop("Padding.Left").raw({0x02, 0x04}).end().end();
    });
    Bytes root;
    // A Boolean true on the root: type 9 with no data.
    root.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").prop("GlassFrame.Enabled").raw({0x09})
        .end();
    root.end();
    QTest::newRow("on the form") << root.d;
  }
  void unknownPropertiesOfKnownClassesAreKept() {
    QFETCH(QByteArray, stream);
    const StreamComponent root = readComponentStream(stream);
    // Validation must accept the form, and the write back must give the same bytes.
    ValidateInterviewForm(root);
    QCOMPARE(writeComponentStream(root), stream);
  }

  void theEmployeeTableOfTheFormIsAllowed() {
    Bytes b;
    b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
    // The employee table under this name, on the root, is accepted.
    b.str("TNvMSTable").str("dsEmpLookUpDataSet").prop("TableName").raw({0x06}).str("EMPMAST").end().end();
    b.end();
    ValidateInterviewForm(readComponentStream(b.d));
  }
};

// The application-less main: no QApplication is created, so these tests run without any windows.
QTEST_APPLESS_MAIN(TestComponentStream)
#include "test_componentstream.moc"
