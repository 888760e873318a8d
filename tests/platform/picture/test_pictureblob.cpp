// Pictures stored in blob columns: each kind told by its first bytes and
// read by its own reader, into pictures, bitmaps, graphics and string
// lists; run-time blob fields are picture-aware once installed.
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqlitebackend.h"
#include "platform/picture/pictureblob.h"
#include "platform/ui/dbimage.h"

using namespace hv::picture;

namespace {

// A 7 x 5 picture, red, in the given file format.
QByteArray picture(const char *format) {
  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, format)) qFatal("cannot write %s", format);
  return bytes;
}

// The graphic-field header: count 1, type 0x0100, the size that follows.
QByteArray withHeader(const QByteArray &bmp) {
  QByteArray h("\x01\x00\x00\x01", 4);
  const quint32 n = quint32(bmp.size());
  for (int i = 0; i < 4; ++i) h += char((n >> (8 * i)) & 0xff);
  return h + bmp;
}

// A 1 x 1 GIF (Qt reads GIF but does not write it).
QByteArray gif() {
  return QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

// A placeable metafile, 100 x 50 units at 96 units an inch, with a black
// rectangle outline round its edge.
QByteArray metafile() {
  QByteArray b;
  auto w16 = [&](int v) { b += char(v & 0xff), b += char((v >> 8) & 0xff); };
  auto w32 = [&](quint32 v) { w16(int(v & 0xffff)), w16(int(v >> 16)); };
  w32(0x9AC6CDD7u);  // key
  w16(0);            // handle
  w16(0), w16(0), w16(100), w16(50);  // bounds
  w16(96);           // units an inch
  w32(0);            // reserved
  quint16 check = 0;
  for (int i = 0; i < 20; i += 2) check ^= quint16(uchar(b[i]) | (uchar(b[i + 1]) << 8));
  w16(check);
  // Header, then window origin and extent, the rectangle, the end.
  const int words = 9 + 5 + 5 + 7 + 3;
  w16(1), w16(9), w16(0x0300), w32(words), w16(0), w32(7), w16(0);
  w32(5), w16(0x020B), w16(0), w16(0);
  w32(5), w16(0x020C), w16(50), w16(100);
  w32(7), w16(0x041B), w16(45), w16(95), w16(5), w16(5);
  w32(3), w16(0);
  return b;
}

QString kindText(GraphicKind k) {
  switch (k) {
    case GraphicKind::Icon: return QStringLiteral("icon");
    case GraphicKind::Bitmap: return QStringLiteral("bitmap");
    case GraphicKind::Metafile: return QStringLiteral("metafile");
    case GraphicKind::Jpeg: return QStringLiteral("jpeg");
    case GraphicKind::Png: return QStringLiteral("png");
    case GraphicKind::Gif: return QStringLiteral("gif");
  }
  return {};
}

QString sizeText(const QImage &i) { return QStringLiteral("%1x%2").arg(i.width()).arg(i.height()); }

// What assigning the value to the destination gives.
QString assign(const QByteArray &value, const QString &dest) {
  const PictureBlobReader reader(value);
  try {
    if (dest == QLatin1String("picture")) {
      Picture p;
      p.setGraphic(std::make_unique<Graphic>(GraphicKind::Png));  // a picture shown before
      reader.assignTo(p);
      return p.graphic() ? kindText(p.graphic()->kind()) + u' ' + sizeText(p.image()) : QStringLiteral("cleared");
    }
    if (dest == QLatin1String("bitmap")) {
      Bitmap b;
      reader.assignTo(b);
      return QStringLiteral("bitmap ") + sizeText(b.image());
    }
    if (dest.startsWith(QLatin1String("graphic "))) {
      const QString k = dest.mid(8);
      GraphicKind kind = GraphicKind::Png;
      for (GraphicKind g : {GraphicKind::Icon, GraphicKind::Jpeg, GraphicKind::Png, GraphicKind::Gif})
        if (kindText(g) == k) kind = g;
      Graphic g(kind);
      reader.assignTo(g);
      return kindText(g.kind()) + u' ' + sizeText(g.image());
    }
    QStringList lines{QStringLiteral("before")};
    reader.assignTo(lines);
    return QStringLiteral("%1 lines").arg(lines.size());
  } catch (const PictureError &e) {
    // Something the machine lacks is named, so the failure says what to install.
    return e.message().contains(QLatin1String("not installed")) ? e.message() : QStringLiteral("error");
  }
}

}  // namespace

class TestPictureBlob : public QObject {
  Q_OBJECT
 private slots:
  void kinds_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("expected");
    const QByteArray ico = picture("ICO"), bmp = picture("BMP"), jpg = picture("JPEG"), png = picture("PNG");
    const QByteArray wmf = metafile();
    const QByteArray brokenWmf = QByteArray::fromHex("d7cdc69a00000000") + QByteArray(40, '\0');
    const QByteArray text("first line\r\nsecond line\r\nthird");
    struct Row {
      const char *name;
      QByteArray value;
      const char *dest;
      const char *expected;
    };
    const Row rows[] = {
        {"icon into picture", ico, "picture", "icon 7x5"},
        {"bitmap into picture", bmp, "picture", "bitmap 7x5"},
        {"bitmap with header into picture", withHeader(bmp), "picture", "cleared"},
        {"jpeg into picture", jpg, "picture", "jpeg 7x5"},
        {"png into picture", png, "picture", "cleared"},
        {"gif into picture", gif(), "picture", "cleared"},
        {"one byte into picture", QByteArray(1, '\xff'), "picture", "cleared"},
        {"empty into picture", QByteArray(), "picture", "cleared"},
        {"metafile into picture", wmf, "picture", "metafile 100x50"},
        {"broken metafile into picture", brokenWmf, "picture", "error"},
        {"metafile into bitmap", wmf, "bitmap", "error"},
        {"broken jpeg into picture", QByteArray("\xff\xd8\x00\x01", 4), "picture", "error"},
        {"bitmap into bitmap", bmp, "bitmap", "bitmap 7x5"},
        {"bitmap with header into bitmap", withHeader(bmp), "bitmap", "bitmap 7x5"},
        {"jpeg into bitmap", jpg, "bitmap", "bitmap 0x0"},
        {"icon into bitmap", ico, "bitmap", "error"},
        {"png into bitmap", png, "bitmap", "error"},
        {"png into png graphic", png, "graphic png", "png 7x5"},
        {"gif into gif graphic", gif(), "graphic gif", "gif 1x1"},
        {"jpeg into jpeg graphic", jpg, "graphic jpeg", "jpeg 7x5"},
        {"icon into icon graphic", ico, "graphic icon", "icon 7x5"},
        {"empty into png graphic", QByteArray(), "graphic png", "png 0x0"},
        {"jpeg into png graphic", jpg, "graphic png", "error"},
        {"text into strings", text, "strings", "3 lines"},
        {"empty into strings", QByteArray(), "strings", "0 lines"},
    };
    for (const Row &r : rows) QTest::newRow(r.name) << r.value << QString::fromLatin1(r.dest) << QString::fromLatin1(r.expected);
  }
  void kinds() {
    QFETCH(QByteArray, value);
    QFETCH(QString, dest);
    QFETCH(QString, expected);
    QCOMPARE(assign(value, dest), expected);
  }

  // The metafile's rectangle is drawn: dark on its outline, light inside.
  void metafileIsDrawn() {
    Picture p;
    try {
      PictureBlobReader(metafile()).saveToPicture(p);
    } catch (const PictureError &e) {
      QFAIL(qPrintable(e.message()));
    }
    const QImage img = p.image();
    QCOMPARE(img.size(), QSize(100, 50));
    // The drawing fills the picture: the outline lies on its top and bottom rows.
    QVERIFY(qGray(img.pixel(50, 0)) < 100);
    QVERIFY(qGray(img.pixel(50, 49)) < 100);
    QVERIFY(qGray(img.pixel(50, 25)) > 150);
  }

  // A JPEG is drawn onto a bitmap at its top-left corner, the bitmap
  // keeping its size.
  void jpegIsDrawnOntoABitmap() {
    Bitmap b(QSize(20, 20));
    PictureBlobReader(picture("JPEG")).assignTo(b);
    QCOMPARE(b.image().size(), QSize(20, 20));
    const QColor drawn = b.image().pixelColor(3, 2);
    QVERIFY2(drawn.red() > 200 && drawn.green() < 60 && drawn.blue() < 60, qPrintable(drawn.name()));
    QCOMPARE(b.image().pixelColor(15, 15), QColor(Qt::white));
  }

  // Fields a dataset makes for blob columns read pictures once the
  // classes are installed, and are plain again after.
  void runTimeFieldsArePictureAware() {
    const hv::db::SqlCapturePause ownSql;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("JAIL.db"));
    hv::db::createSqliteDatabase(file);
    hv::db::Connection c;
    c.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(file));
    c.execute(QStringLiteral("CREATE TABLE KRIMAGES (UNIQUEKEY varchar(22) PRIMARY KEY, PIMAGE image)"));
    c.execute(QStringLiteral("INSERT INTO KRIMAGES VALUES ('K1', :P)"), {{QStringLiteral("P"), picture("JPEG")}});
    auto open = [&] {
      auto ds = std::make_unique<hv::db::DataSet>();
      ds->setConnection(&c);
      ds->setSqlText(QStringLiteral("SELECT UNIQUEKEY, PIMAGE FROM KRIMAGES"));
      ds->open();
      return ds;
    };
    InstallPictureFieldClasses();
    auto ds = open();
    auto *field = dynamic_cast<TEnhBlobField *>(&ds->fieldByName(QStringLiteral("PIMAGE")));
    QVERIFY(field);
    Picture p;
    field->AssignTo(p);
    QVERIFY(p.graphic() && p.graphic()->kind() == GraphicKind::Jpeg);
    QCOMPARE(p.image().size(), QSize(7, 5));

    // The data-aware picture shows it; a PNG value clears it.
    hv::ui::DBImage image;
    image.setDataSet(ds.get());
    image.setDataField(QStringLiteral("PIMAGE"));
    QVERIFY(image.hasPicture());
    ds->edit();
    ds->fieldByName(QStringLiteral("PIMAGE")).setValue(picture("PNG"));
    ds->post();
    QVERIFY(!image.hasPicture());

    UninstallPictureFieldClasses();
    auto plain = open();
    QVERIFY(!dynamic_cast<TEnhBlobField *>(&plain->fieldByName(QStringLiteral("PIMAGE"))));
  }
};

QTEST_MAIN(TestPictureBlob)
#include "test_pictureblob.moc"
