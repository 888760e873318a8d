/*
 * Adds three attachment rows to KRAttachments for the first current adult booking: a text receipt,
 * a picture decoded from the embedded hex table, and an internet shortcut. Each row stores the
 * file's bytes as an SQL blob literal, with the file name, a comment and the date added. The key
 * comes from a counter local to the call, so the same three keys appear every time.
 */
#include "schema/suite/demoattachments.h"

#include "schema/suite/demodata.h"

namespace hv::schema {

namespace {

// A small photograph (JPEG, 120 x 90) of a property bag on a counter.
const char kPropertyPhoto[] =
    "ffd8ffe000104a46494600010101006000600000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f13201513121213271c"
    "1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a51524fffdb0043010e0e"
    "0e131113261515264f352d354f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f"
    "4f4f4f4f4f4f4f4f4f4f4f4f4f4fffc0001108005a007803012200021101031101ffc4001f0000010501010101010100"
    "000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203000411051221"
    "31410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a"
    "434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596979899"
    "9aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1"
    "f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405060708090a0bffc400b51100"
    "020102040403040705040400010277000102031104052131061241510761711322328108144291a1b1c109233352f015"
    "6272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a63646566676869"
    "6a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4"
    "c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00ef"
    "28a28ab330a28a2800a28a2800a28a2800a28a2800a28a2800a28a2800a28a2800a28a2800a2a8dc6af616b3b433cfb6"
    "45c646c638e33d8545fdbfa5ff00cfd7fe436ff0a76034ea0bcbb82c6d5ee6e9fcb8531b9b04e3270381ee6a9ff6fe97"
    "ff003f5ff90dbfc2b2bc51abd85d787eea1827dd236cc0d8c33f383dc51602f7fc259a17fcff007fe427ff000a3fe12c"
    "d0bfe7fbff00213ff85798514867a7ff00c259a17fcff7fe427ff0ad3b3bb82fad52e6d5fcc85f3b5b0467070783ee2b"
    "c76bd07c2fabd85af87ed619e7db22efc8d8c71f393d85023a8a2b33fb7f4bff009faffc86dfe147f6fe97ff003f5ff9"
    "0dbfc29d80d3a2a8dbeaf61753ac304fba46ce06c619e33dc55ea0028a28a4014514500711e22ff90ddc7fc07ff41159"
    "95a7e22ff90ddc7fc07ff4115995a221851452aa9660aa3249c01eb40054bf66b8dbbbc8971ebb0d747a7e9f15a46090"
    "1a62396f4fa55daf36a66094ad0573ae385bad59c5525753a869f15dc64801661d1bd7eb5cbb29562ac3041c11e95d78"
    "7c446b2badcc6a5274dea2514515b991a7e1dff90ddbff00c0bff4135dbd711e1dff0090ddbffc0bff004135dbd4c8a4"
    "14514548c28a28a00e23c45ff21bb8ff0080ff00e822b32b4fc45ff21bb8ff0080ff00e822b32b44430ab9a480da9c01"
    "ba649fd0d53a92195a199255ea841a9a91728348a8bb4933b2a2a2b79e3b9856588e41fd3daa5af9b69a7667a89df541"
    "5caeac02ea7385e9907f415d2dc4f1db42d2ca7007ebed5c94d2b4d33cadd5c926bd1cba0f99cba1cd8a92b244745145"
    "7aa711a7e1dff90ddbff00c0bff4135dbd711e1dff0090ddbffc0bff004135dbd4c8a414514548c28a28a00e23c45ff2"
    "1bb8ff0080ff00e822b32baed47c3ff6ebe92e7ed5b37e3e5f2f38c003ae7daab7fc229ff4fdff0090bffaf569a26c73"
    "54574bff0008a7fd3f7fe42ffebd1ff08a7fd3f7fe42ff00ebd17416302dee66b67dd0c854f7f43f855dfedcbbdb8c45"
    "9f5da7fc6b4bfe114ffa7eff00c85ffd7a3fe114ff00a7effc85ff00d7ace74a9cdde48a8ce71d13302e2e66b97dd348"
    "58f6f41f85435d2ffc229ff4fdff0090bffaf47fc229ff004fdff90bff00af56b952b225ddeace6a8ae97fe114ff00a7"
    "effc85ff00d7a3fe114ffa7eff00c85ffd7a77416337c3bff21bb7ff00817fe826bb7ac3d3bc3ff61be8ee7ed5bf667e"
    "5f2f19c823ae7deb72931a0a28a2a4614514500145145001451450014514500145145001451450014514500145145007"
    "ffd9";

// Single-quotes a text for SQL, doubling embedded quotes. Unlike the assessments' helper, a null
// string becomes '' rather than NULL.
QString quoted(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }
// Writes bytes as an SQLite blob literal: the bytes in hex between X' and '.
QString hex(const QByteArray &b) { return QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + u'\''; }

}  // namespace

void generateAttachmentDemoData(SqliteFile &jail) {
  const auto rows = jail.select(QStringLiteral(
      "SELECT BOOKNO FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"));
  // Without a current adult booking, nothing is written.
  if (rows.isEmpty()) return;
  // The booking number is stored in AttachedToFKey. It is not checked for quotes because quoted
  // escapes it.
  const QString book = rows.first().first();
  int n = 0;
  // Each call inserts one row. n counts the calls, so the first attachment gets key number 1, the
  // second 2, and so on. The adder's key is fixed, and the contents go in whole as a blob.
  auto add = [&](const char *fileName, const char *added, const QByteArray &contents, const char *comments) {
    jail.exec(QStringLiteral("INSERT INTO KRAttachments (UniqueKey, AttachedToFKey, AddedByFKey, DateAdded, FileName, Comments, "
                             "Attachment) VALUES (%1, %2, '9001', %3, %4, %5, %6)")
                  .arg(quoted(uniqueKeyFromBits(0xA77AC4ULL, quint64(++n) * 0x9E3779B97F4A7C15ULL)), quoted(book),
                       quoted(QLatin1String(added)), quoted(QLatin1String(fileName)), quoted(QLatin1String(comments)), hex(contents)),
              QStringLiteral("demo attachments"));
  };
  // The receipt text uses CRLF line ends and is stored byte for byte.
  add("Property receipt.txt", "2024-02-11 15:05:00",
      QByteArray("Property received at booking\r\n1 wallet (brown leather), 1 wrist watch, 1 belt, 1 set of keys (3)\r\n"
                 "Cash: 42.15\r\nReceived by Ofc. 9001\r\n"),
      "Signed property receipt");
  // The hex table is turned back into its bytes before being stored.
  add("Property photo.jpg", "2024-02-11 15:07:00", QByteArray::fromHex(kPropertyPhoto), "Property bag, sealed");
  const QByteArray url("https://www.example.org/jail/inmate-handbook");
  // The shortcut's contents are an INI-style section holding the link, and its comment is the link
  // itself.
  add("inmate-handbook.url", "2024-02-12 09:30:00", "[InternetShortcut]\r\nURL=" + url, url.constData());
}

}  // namespace hv::schema
