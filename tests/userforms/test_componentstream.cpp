// The stored form stream: streams built byte by byte from the format's
// description (signature "TPF0"; per component class and name as short
// strings, properties as name and type byte plus data up to an empty name,
// children up to a zero byte) are read into the expected components, and
// written back as the same bytes. Forms naming a class, property or
// handler an interview form does not have are refused with that name.
#include <QTest>

#include <functional>

#include "userforms/componentstream.h"
#include "userforms/formclasses.h"

using namespace hv::forms;

namespace {

// A hand-made stream.
struct Bytes {
  QByteArray d;
  Bytes &raw(std::initializer_list<int> bytes) {
    for (int b : bytes) d.append(char(b));
    return *this;
  }
  Bytes &str(const QByteArray &s) {  // a short string: its length, then its bytes
    d.append(char(s.size()));
    d.append(s);
    return *this;
  }
  Bytes &le32(qint32 v) {
    for (int i = 0; i < 4; ++i) d.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes &sig() {
    d.append("TPF0");
    return *this;
  }
  Bytes &prop(const QByteArray &name) { return str(name); }
  Bytes &end() { return raw({0}); }
};

// A root component with one TLabel child carrying one property, written
// by hand: the frame around each single-value case.
QByteArray labelWith(const std::function<void(Bytes &)> &property) {
  Bytes b;
  b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();  // no properties
  b.str("TLabel").str("Label1");
  property(b);
  b.end().end();  // label: end of properties, end of children
  b.end();        // root: end of children
  return b.d;
}

const StreamValue &onlyValue(const StreamComponent &root) {
  return root.children.at(0).properties.at(0).value;
}

}  // namespace

class TestComponentStream : public QObject {
  Q_OBJECT

 private slots:
  void valuesReadAndWrittenBack_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");  // integer, text, text list or set names

    QTest::newRow("int8") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0A}); }) << 2 << QVariant(10);
    QTest::newRow("int8 negative") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0xFE}); }) << 2 << QVariant(-2);
    QTest::newRow("int16") << labelWith([](Bytes &b) { b.prop("Width").raw({0x03, 0x2C, 0x01}); }) << 3 << QVariant(300);
    QTest::newRow("int32") << labelWith([](Bytes &b) { b.prop("Tag").raw({0x04, 0xA0, 0x86, 0x01, 0x00}); }) << 4
                           << QVariant(100000);
    QTest::newRow("int64") << labelWith([](Bytes &b) {
      b.prop("Tag").raw({0x13, 0x00, 0xE4, 0x0B, 0x54, 0x02, 0x00, 0x00, 0x00});
    }) << 19 << QVariant(qint64(10000000000LL));
    QTest::newRow("short string") << labelWith([](Bytes &b) { b.prop("Caption").raw({0x06}).str("Name:"); }) << 6
                                  << QVariant(QStringLiteral("Name:"));
    const QByteArray longText(300, 'x');
    QTest::newRow("long string") << labelWith([&](Bytes &b) {
      b.prop("Caption").raw({0x0C}).le32(300);
      b.d.append(longText);
    }) << 12 << QVariant(QString::fromLatin1(longText));
    QTest::newRow("wide string") << labelWith([](Bytes &b) {
      b.prop("Caption").raw({0x12}).le32(3).raw({'N', 0, 0xE9, 0, 'e', 0});
    }) << 18 << QVariant(QStringLiteral("N\u00e9e"));
    QTest::newRow("utf-8 string") << labelWith([](Bytes &b) {
      b.prop("Caption").raw({0x14}).le32(4).raw({'A', 0xC3, 0xB1, 'o'});
    }) << 20 << QVariant(QStringLiteral("A\u00f1o"));
    QTest::newRow("identifier") << labelWith([](Bytes &b) { b.prop("Font.Color").raw({0x07}).str("clRed"); }) << 7
                                << QVariant(QStringLiteral("clRed"));
    QTest::newRow("false") << labelWith([](Bytes &b) { b.prop("AutoSize").raw({0x08}); }) << 8 << QVariant();
    QTest::newRow("true") << labelWith([](Bytes &b) { b.prop("WordWrap").raw({0x09}); }) << 9 << QVariant();
    QTest::newRow("set") << labelWith([](Bytes &b) { b.prop("Font.Style").raw({0x0B}).str("fsBold").str("fsItalic").end(); })
                         << 11 << QVariant(QStringList{QStringLiteral("fsBold"), QStringLiteral("fsItalic")});
    QTest::newRow("empty set") << labelWith([](Bytes &b) { b.prop("Font.Style").raw({0x0B}).end(); }) << 11
                               << QVariant(QStringList());
    QTest::newRow("list of strings") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x01, 0x06}).str("a").raw({0x06}).str("bc").end();
    }) << 1 << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("bc")});
    QTest::newRow("binary") << labelWith([](Bytes &b) { b.prop("Hint").raw({0x0A}).le32(3).raw({0x00, 0xFF, 0x10}); })
                            << 10 << QVariant();
    QTest::newRow("extended") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    }) << 5 << QVariant();
    QTest::newRow("double") << labelWith([](Bytes &b) { b.prop("Hint").raw({0x15, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); })
                            << 21 << QVariant();
    QTest::newRow("single, currency, date, nil") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x01, 0x0F, 0, 0, 0x80, 0x3F, 0x10, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0x40, 0xE5,
                          0x40, 0x0D, 0x00});
    }) << 1 << QVariant();
    QTest::newRow("collection with and without index") << labelWith([](Bytes &b) {
      b.prop("Hint").raw({0x0E});
      b.raw({0x01}).str("Width").raw({0x02, 0x28}).end();              // item without index
      b.raw({0x02, 0x05, 0x01}).str("Title").raw({0x06}).str("T").end();  // item with index 5
      b.end();
    }) << 14 << QVariant();
  }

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
    if (expected.typeId() == QMetaType::Int || expected.typeId() == QMetaType::LongLong)
      QCOMPARE(v.toInteger(), expected.toLongLong());
    else if (expected.typeId() == QMetaType::QString)
      QCOMPARE(v.toText(), expected.toString());
    else if (expected.typeId() == QMetaType::QStringList)
      QCOMPARE(v.type == ValueType::Set ? v.setNames() : v.toStrings(), expected.toStringList());
    QCOMPARE(writeComponentStream(root), stream);
  }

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
    QCOMPARE(c.items[0].properties.at(0).value.toInteger(), 40);
    QVERIFY(c.items[1].hasIndex);
    QCOMPARE(c.items[1].index.at(0).toInteger(), 5);
    QCOMPARE(c.items[1].properties.at(0).value.toText(), QStringLiteral("T"));
    const StreamComponent bin = readComponentStream(labelWith([](Bytes &b) { b.prop("Hint").raw({0x0A}).le32(2).raw({7, 9}); }));
    QCOMPARE(onlyValue(bin).bytes, QByteArray("\x07\x09", 2));
  }

  void nestedChildrenFlagsAndEvents() {
    Bytes b;
    b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview");
    b.prop("Caption").raw({0x06}).str("Form");
    b.prop("OnShow").raw({0x07}).str("FormShow");
    b.end();
    b.str("TScrollBox").str("sbxClassificationForm").prop("Left").raw({0x02, 0x00}).end();
    b.str("TGroupBox").str("GroupBox1").prop("Caption").raw({0x06}).str("G").end();
    // A child written with its position among its siblings (flags 2).
    b.raw({0xF2, 0x02, 0x01}).str("TButton").str("Button1").prop("OnClick").raw({0x07}).str("Exit1Click").end().end();
    b.end();  // group box children
    b.end();  // scroll box children
    b.end();  // root children
    StreamComponent root = readComponentStream(b.d);
    const StreamComponent *button = root.findComponent(QStringLiteral("Button1"));
    QVERIFY(button);
    QVERIFY(button->hasFlags);
    QCOMPARE(int(button->flags), 2);
    QCOMPARE(button->childPos.at(0).toInteger(), 1);
    QCOMPARE(button->text("OnClick"), QStringLiteral("Exit1Click"));
    QCOMPARE(root.findParentOf(QStringLiteral("Button1"))->name, QByteArray("GroupBox1"));
    QCOMPARE(root.text("OnShow"), QStringLiteral("FormShow"));
    QCOMPARE(writeComponentStream(root), b.d);
    ValidateInterviewForm(root);  // every part of it is allowed
  }

  void changedValuesTakeTheSmallestForm() {
    StreamComponent root = readComponentStream(labelWith([](Bytes &b) { b.prop("Left").raw({0x03, 0x0A, 0x00}); }));
    // The same value keeps the stored (wider) form; another one is written small.
    root.children[0].set("Left", StreamValue::fromInteger(10));
    QCOMPARE(writeComponentStream(root),
             labelWith([](Bytes &b) { b.prop("Left").raw({0x03, 0x0A, 0x00}); }));
    root.children[0].set("Left", StreamValue::fromInteger(12));
    QCOMPARE(writeComponentStream(root), labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0C}); }));
    root.children[0].set("Caption", StreamValue::fromText(QStringLiteral("\u00c9t\u00e9")));
    QCOMPARE(writeComponentStream(root), labelWith([](Bytes &b) {
      b.prop("Left").raw({0x02, 0x0C});
      b.prop("Caption").raw({0x12}).le32(3).raw({0xC9, 0, 't', 0, 0xE9, 0});
    }));
  }

  void damagedStreamsAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    QTest::newRow("no signature") << QByteArray("TPF1\x06TLabel\x00\x00\x00", 13) << QStringLiteral("signature");
    QTest::newRow("cut off") << labelWith([](Bytes &b) { b.prop("Left").raw({0x02, 0x0A}); }).left(30)
                             << QStringLiteral("ends too early");
    QTest::newRow("unknown value type") << labelWith([](Bytes &b) { b.prop("Left").raw({0x40}); })
                                        << QStringLiteral("unknown value type 64");
    QTest::newRow("bytes after the form") << labelWith([](Bytes &) {}) + QByteArray("x") << QStringLiteral("bytes follow");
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

  void formsWithWhatAnInterviewLacksAreRefused_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("named");
    auto child = [](const std::function<void(Bytes &)> &component) {
      Bytes b;
      b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
      b.str("TScrollBox").str("sbxClassificationForm").end();
      component(b);
      b.end().end();
      return b.d;
    };
    QTest::newRow("unlisted class") << child([](Bytes &b) { b.str("TShellExecutor").str("Run1").end().end(); })
                                    << QStringLiteral("TShellExecutor");
    QTest::newRow("unlisted property")
        << child([](Bytes &b) { b.str("TLabel").str("Label1").prop("CommandLine").raw({0x06}).str("x").end().end(); })
        << QStringLiteral("CommandLine");
    QTest::newRow("unknown handler")
        << child([](Bytes &b) { b.str("TButton").str("Button1").prop("OnClick").raw({0x07}).str("DeleteAll").end().end(); })
        << QStringLiteral("DeleteAll");
    QTest::newRow("table on the surface")
        << child([](Bytes &b) { b.str("TNvMSTable").str("dsEmpLookUpDataSet").end().end(); }) << QStringLiteral("TNvMSTable");
    Bytes other;
    other.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
    other.str("TNvMSTable").str("tblInmates").prop("TableName").raw({0x06}).str("KRMAIN").end().end();
    other.end();
    QTest::newRow("another table") << other.d << QStringLiteral("tblInmates");
    Bytes root;
    root.sig().str("TForm").str("Form1").end().end();
    QTest::newRow("another root class") << root.d << QStringLiteral("TForm");
  }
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

  void theEmployeeTableOfTheFormIsAllowed() {
    Bytes b;
    b.sig().str("TfrmClassificationInterview").str("frmClassificationInterview").end();
    b.str("TNvMSTable").str("dsEmpLookUpDataSet").prop("TableName").raw({0x06}).str("EMPMAST").end().end();
    b.end();
    ValidateInterviewForm(readComponentStream(b.d));
  }
};

QTEST_APPLESS_MAIN(TestComponentStream)
#include "test_componentstream.moc"
