#include <QTest>

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/text/textroutines.h"
#include "platform/sys/formatsettings.h"

class TestTextRoutines : public QObject {
  Q_OBJECT
 private slots:
  void smallRoutines() {
    QCOMPARE(TrimText(QStringLiteral("\t  a b \r\n")), QStringLiteral("a b"));
    QCOMPARE(TrimText(QStringLiteral(" \x01 ")), QString());
    QCOMPARE(RepeatText(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    QCOMPARE(RepeatText(QStringLiteral("ab"), 0), QString());
    QCOMPARE(RepeatText(QStringLiteral("ab"), -2), QString());
    QCOMPARE(LeftText(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
    QCOMPARE(LeftText(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    QCOMPARE(LeftText(QStringLiteral("ab"), -1), QString());
    QCOMPARE(Spaces(3), QStringLiteral("   "));
    QCOMPARE(Spaces(0), QStringLiteral(" "));
    QCOMPARE(Spaces(-4), QStringLiteral(" "));
    QCOMPARE(UpperText(QStringLiteral("Smith jr")), QStringLiteral("SMITH JR"));
    QCOMPARE(JoinText({"a", "", "b"}, QStringLiteral(", ")), QStringLiteral("a, , b"));
    QCOMPARE(RemoveCharacters(QStringLiteral("Ab-Cd.aB"), QStringLiteral("a.-")), QStringLiteral("bCdB"));
  }

  void splitText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<int>("caseMode");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty item, none after the last delimiter") << "a,,b," << "," << false << 0 << QStringList{"a", "", "b"};
    QTest::newRow("several delimiters") << "a;b,c" << ",;" << false << 0 << QStringList{"a", "b", "c"};
    QTest::newRow("trimmed") << " a , b " << "," << true << 0 << QStringList{"a", "b"};
    QTest::newRow("untrimmed") << " a , b " << "," << false << 0 << QStringList{" a ", " b "};
    QTest::newRow("upper") << "ab,Cd" << "," << false << 1 << QStringList{"AB", "CD"};
    QTest::newRow("lower") << "ab,Cd" << "," << false << 2 << QStringList{"ab", "cd"};
    QTest::newRow("empty text") << "" << "," << false << 0 << QStringList{};
    QTest::newRow("only a delimiter") << "," << "," << false << 0 << QStringList{""};
  }
  void splitText() {
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(bool, trim);
    QFETCH(int, caseMode);
    QFETCH(QStringList, expected);
    QStringList list{"left over"};
    QCOMPARE(SplitText(text, delimiters, list, trim, caseMode), expected.size());
    QCOMPARE(list, expected);
  }

  void personName_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with title") << "John" << "" << "Smith" << "Jr" << 0 << "Smith Jr, John";
    QTest::newRow("cut to width") << "John" << "" << "Smith" << "Jr" << 10 << "Smith Jr, ";
    QTest::newRow("padded to width") << "Al" << "B" << "Li" << "" << 12 << "Li, Al B    ";
    QTest::newRow("parts trimmed") << " John " << " Q " << " Smith " << " " << 0 << "Smith, John Q";
    QTest::newRow("no first name") << "" << "" << "Smith" << "" << 0 << "Smith,";
  }
  void personName() {
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, last);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(FormatPersonName(first, middle, last, title, width), expected);
  }

  void age_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("asOf");
    QTest::addColumn<int>("age");
    QTest::newRow("day before the birthday") << "3/15/1990" << "3/14/2020" << 29;
    QTest::newRow("on the birthday") << "3/15/1990" << "3/15/2020" << 30;
    QTest::newRow("month before") << "3/15/1990" << "2/28/2020" << 29;
    QTest::newRow("with times") << "3/15/1990 11:00 PM" << "3/15/2020 1:00 AM" << 30;
    QTest::newRow("as-of before birth") << "3/15/1990" << "3/14/1990" << 0;
    QTest::newRow("leap-day birthday") << "2/29/2000" << "2/28/2001" << 0;
  }
  void age() {
    QFETCH(QString, birth);
    QFETCH(QString, asOf);
    QFETCH(int, age);
    QCOMPARE(CalculateAge(birth, asOf), age);
  }

  void ageUsesTheProgramFormat() {
    const hv::sys::FormatSettings saved = hv::sys::formatSettings();
    hv::sys::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    const int age = CalculateAge(QStringLiteral("02/03/1990"), QStringLiteral("01/03/2020"));
    hv::sys::formatSettings() = saved;
    QCOMPARE(age, 29);
  }

  void ageOfNoDate() {
    QVERIFY_THROWS_EXCEPTION(hv::sys::ConvertError, CalculateAge(QStringLiteral("unknown"), QStringLiteral("3/1/2020")));
  }

  void fileNameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("plain") << "Booking 2015-001.pdf" << false;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("colon") << "a:b" << true;
    QTest::newRow("star") << "a*" << true;
    QTest::newRow("question mark") << "a?" << true;
    QTest::newRow("double quote") << "say \"hi\"" << true;
    QTest::newRow("less than") << "<a" << true;
    QTest::newRow("greater than") << "a>" << true;
    QTest::newRow("bar") << "a|b" << true;
  }
  void fileNameCheck() {
    QFETCH(QString, name);
    QFETCH(bool, invalid);
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(FileNameHasInvalidChars(name), invalid);
    if (!invalid) {
      QVERIFY(boxes.requests().isEmpty());
      return;
    }
    QCOMPARE(boxes.requests().size(), 1);
    const hv::ui::MessageRequest &box = boxes.requests().front();
    QCOMPARE(box.text, QStringLiteral("A filename cannot contain any of the following characters: \n\r\t"
                                      "\\ / : * ? \" < > | "));
    QCOMPARE(box.kind, hv::ui::MsgKind::Error);
    QCOMPARE(box.buttons, hv::ui::MsgButtons(hv::ui::mbOK));
  }
};

QTEST_MAIN(TestTextRoutines)
#include "test_textroutines.moc"
