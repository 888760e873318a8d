#include "schema/suite/demoproperty.h"

#include "schema/suite/demodata.h"
#include "schema/suite/demorecordview.h"

namespace hv::schema {

namespace {

int counter = 0;
QString key() { return uniqueKeyFromBits(0x9A0BEULL, quint64(++counter) * 0x9E3779B97F4A7C15ULL); }
QString q(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }
QString hex(const QByteArray &b) { return QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + u'\''; }

struct Item {
  const char *no;
  int type;  // property item type (20001 cash)
  const char *qty;
  const char *description;
  const char *comments;
  const char *cash;  // amount, or nullptr
  int container;     // 0: none
  bool kept, account, released;
};

}  // namespace

void generatePropertyDemoData(SqliteFile &jail) {
  counter = 0;
  const auto rows = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, BOOKDATE FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                     "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"));
  if (rows.isEmpty()) return;
  const QString book = rows.first()[0], person = rows.first()[1], booked = rows.first()[2];
  const auto location = jail.select(QStringLiteral("SELECT LOCKEY, LOCATION, LOCATIONCODE FROM CFGPROPL WHERE "
                                                   "DEFAULTLOCATION = 1 ORDER BY LOCKEY LIMIT 1"));
  if (location.isEmpty()) return;
  const QString lockey = location.first()[0], locName = location.first()[1], locCode = location.first()[2];
  auto containerName = [&](int id) {
    const auto r = jail.select(QStringLiteral("SELECT CONTAINER FROM CFGPROPC WHERE LOCKEY = %1 AND CONTAINERID = %2")
                                   .arg(lockey).arg(id));
    return r.isEmpty() ? QString() : r.first().first();
  };

  // The first group: at the default location, received at booking.
  jail.exec(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = %1").arg(q(book)));
  jail.exec(QStringLiteral("DELETE FROM KRIPROP WHERE BOOKNO = %1").arg(q(book)));
  auto group = [&](const char *no, int n, bool released, const char *comments) {
    jail.exec(QStringLiteral(
                  "INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, COMMENTS, RECDATE, RECTIME, RECOFFNO, "
                  "RECOFFNAME, RETDATE, RETTIME, RETOFFNO, RETOFFNAME, PROPRELEASE, RELEASETONAME, RELEASETOMNINO, "
                  "LOCATION, LOCATIONCODE, LOCKEY, VIC_UPDATE, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, "
                  "datetime(%6, 'start of day'), '1899-12-30 ' || time(%6), '9001', 'Holbrook, Avery J', %7, %8, %9, %10, %11, "
                  "%12, %13, %14, %15, %16, 0, %17)")
                  .arg(q(QLatin1String(no)))
                  .arg(n)
                  .arg(q(book), q(person), q(QLatin1String(comments)), q(booked))
                  .arg(released ? QStringLiteral("datetime(%1, '+2 days', 'start of day')").arg(q(booked)) : QStringLiteral("NULL"),
                       released ? QStringLiteral("'1899-12-30 10:15:00'") : QStringLiteral("NULL"),
                       released ? QStringLiteral("'9001'") : QStringLiteral("NULL"),
                       released ? QStringLiteral("'Holbrook, Avery J'") : QStringLiteral("NULL"))
                  .arg(released ? 1 : 0)
                  .arg(released ? QStringLiteral("'DOE, MARY'") : QStringLiteral("NULL"), QStringLiteral("NULL"), q(locName),
                       q(locCode), lockey, q(key())));
  };
  group("PROP0001", 1, false, "Clothing and personal effects taken at booking.");
  group("PROP0002", 2, true, "");

  const QByteArray photo = demoMugShotPicture(96, 72, 0xDFE6EE, 0x6B4A2B);
  const Item items[] = {
      {"PROPITEM0001", 20003, "2", "RING", "Yellow metal, one with a clear stone.", nullptr, 1, false, false, false},
      {"PROPITEM0002", 20004, "1", "BROWN LEATHER WALLET", "", nullptr, 1, false, false, false},
      {"PROPITEM0003", 20001, nullptr, "WALLET CASH", "", "40.00", 2, false, false, false},
      {"PROPITEM0004", 20001, nullptr, "COMMISSARY", "", "25.50", 0, false, true, false},
      {"PROPITEM0005", 20003, "1", "WATCH", "", nullptr, 0, true, false, false},
      {"PROPITEM0006", 20002, "1", "BLACK JACKET", "", nullptr, 1, false, false, true},
      {"PROPITEM0007", 20006, "1", "CELL PHONE", "Screen cracked.", nullptr, 1, false, false, false},
  };
  int n = 0;
  for (const Item &i : items) {
    const QString itemKey = key();
    const QString container = i.container ? containerName(i.container) : QString();
    jail.exec(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, "
                             "DESCRIPTION, LOCATION, COMMENTS, CASH, CASHAMOUNT, RELEASE, RELEASENAME, RELEASETOMNI, "
                             "ReleasedDateTime, KEPTBYINMATE, InInmateAccount, CONTAINERID, VIC_UPDATE, LOCKEY, UNIQUEKEY) "
                             "VALUES (%1, %2, 'PROP0001', %3, %4, '%5', %6, %7, %8, %9, %10, %11, %12, %13, NULL, %14, "
                             "%15, %16, %17, 0, %18, %19)")
                  .arg(q(QLatin1String(i.no)))
                  .arg(++n)
                  .arg(q(book), q(person))
                  .arg(i.type)
                  .arg(i.qty ? QLatin1String(i.qty) : QLatin1String("NULL"), q(QLatin1String(i.description)),
                       i.container ? q(container) : QStringLiteral("NULL"), q(QLatin1String(i.comments)))
                  .arg(i.cash ? 1 : 0)
                  .arg(i.cash ? QLatin1String(i.cash) : QLatin1String("NULL"))
                  .arg(i.released ? 1 : 0)
                  .arg(i.released ? QStringLiteral("'DOE, MARY'") : QStringLiteral("NULL"),
                       i.released ? QStringLiteral("datetime(%1, '+1 days')").arg(q(booked)) : QStringLiteral("NULL"))
                  .arg(i.kept ? 1 : 0)
                  .arg(i.cash ? QString::number(i.account ? 1 : 0) : QStringLiteral("NULL"))
                  .arg(i.container ? QString::number(i.container) : QStringLiteral("NULL"),
                       i.kept ? QStringLiteral("NULL") : lockey, q(itemKey)));
    if (i.type == 20004)
      jail.exec(QStringLiteral("INSERT INTO KRIMAGES (FK_UNIQUEKEY, PIMAGE, IMAGE_TYPE, AddedBy, AddedOn, PictureDate, "
                               "UNIQUEKEY) VALUES (%1, %2, 'Property', 'DEMO', %3, %3, %4)")
                    .arg(q(itemKey), hex(photo), q(booked), q(key())));
  }
  // The second group was handed to a relative with its one item.
  jail.exec(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, "
                           "DESCRIPTION, LOCATION, COMMENTS, CASH, RELEASE, RELEASENAME, ReleasedDateTime, KEPTBYINMATE, "
                           "CONTAINERID, VIC_UPDATE, LOCKEY, UNIQUEKEY) VALUES ('PROPITEM0001', 1, 'PROP0002', %1, %2, "
                           "'20005', 1, 'CAR KEYS', %3, '', 0, 1, 'DOE, MARY', datetime(%4, '+2 days'), 0, 3, 0, %5, %6)")
                .arg(q(book), q(person), q(containerName(3)), q(booked), lockey, q(key())));
  // The location counts the groups stored on it, as the program does (a
  // release leaves the count).
  jail.exec(QStringLiteral("UPDATE CFGPROPL SET ONLOC = (SELECT COUNT(*) FROM KRIPROP p WHERE p.LOCKEY = CFGPROPL.LOCKEY), "
                           "AVAILABLE = CASE WHEN (SELECT COUNT(*) FROM KRIPROP p WHERE p.LOCKEY = CFGPROPL.LOCKEY) < ALLOW "
                           "THEN 1 ELSE 0 END WHERE LOCKEY = %1")
                .arg(lockey));
  // A container is in use while a booking has an unreleased item in it.
  jail.exec(QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = CASE WHEN EXISTS (SELECT 1 FROM KRPITEMS i WHERE i.LOCKEY = "
                           "CFGPROPC.LOCKEY AND i.CONTAINERID = CFGPROPC.CONTAINERID AND IFNULL(i.RELEASE, 0) = 0) THEN 0 "
                           "ELSE 1 END WHERE LOCKEY = %1")
                .arg(lockey));
}

}  // namespace hv::schema
