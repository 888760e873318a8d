#include "schema/suite/demodata.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/db/uniquekey.h"
#include "schema/suite/demonames.h"
#include "schema/suite/sqlitefile.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

namespace {

using namespace demo;

// xoshiro256**, seeded through splitmix64: the same seed gives the same
// demo data on every machine.
class Random {
 public:
  explicit Random(quint64 seed) {
    for (auto &s : s_) {
      seed += 0x9E3779B97F4A7C15ULL;
      quint64 z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      s = z ^ (z >> 31);
    }
  }
  quint64 next() {
    const quint64 result = rotl(s_[1] * 5, 7) * 9;
    const quint64 t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  long long below(long long n) { return n <= 1 ? 0 : (long long)(next() % quint64(n)); }
  long long between(long long lo, long long hi) { return lo + below(hi - lo + 1); }
  bool chance(double p) { return unit() < p; }
  template <class List>
  auto pick(const List &list) -> decltype(list[0]) {
    return list[size_t(below((long long)list.size()))];
  }

 private:
  static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
  quint64 s_[4];
};

constexpr qint64 kDay = 86400;

// Storage texts: 'YYYY-MM-DD HH:MM:SS'; dates at midnight, times of day on
// 1899-12-30 as the suite's programs store them.
std::string stampText(qint64 stamp) {
  int y, m, d;
  QDate::fromJulianDay(stamp / kDay).getDate(&y, &m, &d);
  const int s = int(stamp % kDay);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, s / 3600, s / 60 % 60, s % 60);
  return buf;
}
std::string dateText(qint64 stamp) { return stampText(stamp / kDay * kDay); }
std::string timeText(qint64 stamp) {
  const int s = int(stamp % kDay);
  char buf[24];
  std::snprintf(buf, sizeof buf, "1899-12-30 %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return buf;
}
int yearOf(qint64 stamp) { return QDate::fromJulianDay(stamp / kDay).year(); }

std::string format(const char *fmt, long long a, long long b = 0, long long c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

std::string keyText(Random &r) { return uniqueKeyFromBits(r.next(), r.next()).toStdString(); }

struct FacilityDef {
  const char *id;
  const char *desc;
  int weight;  // share of the bookings
};
constexpr FacilityDef kFacilities[] = {
    {"MAIN", "Halvern County Main Jail", 4},      {"ANNEX", "North Annex Detention Center", 2},
    {"WRC", "Work Release Center", 1},            {"JDC", "Juvenile Detention Center", 1},
    {"SOUTH", "South County Holding Facility", 1}, {"WOMEN", "Women's Detention Center", 1},
    {"MED", "Medical Housing Unit", 1},           {"INTAKE", "Central Intake and Booking", 1},
    {"FARM", "Minimum Security Farm", 1},         {"COURT", "Courthouse Holding", 1},
};
constexpr int kJuvenileFacility = 3;
// The CFGDIVISIONS row of the detention officers (CFG demo rows).
constexpr const char *kDetentionDivisionKey = "0DivDetention000000001";
constexpr int kWomenFacility = 5;

struct Facility {
  std::string id, desc, key;
  int weight = 1;
};

enum Rank { Deputy, Corporal, Sergeant, Lieutenant, Captain };
constexpr const char *kRankNames[] = {"DEPUTY", "CORPORAL", "SERGEANT", "LIEUTENANT", "CAPTAIN"};

struct Officer {
  std::string perno, lname, fname, mname, name, user, key;
  Rank rank = Deputy;
};

struct Person {
  std::string ecsoid, lname, fname, mname, title, sex, race, ssn, height, hair, eyes, houseno, street, city, zip;
  int weight = 0;
  qint64 dob = -1;  // julian day; -1 unknown
  int current = -1;  // index of the current booking
};

struct Booking {
  int person = 0;
  int facility = 0;
  bool released = false;
  qint64 booked = 0;    // stamp
  qint64 releasedAt = 0;
  std::string bookno, key, pod, bed, cellNo, cellLocation;
  long long cellKey = 0;
  int age = -1;
  int officer = 0;
  int releaseOfficer = 0;
  int kpfrom = 0;
  bool nullFlags = false;
};

struct Destination {
  std::string movement;
  bool court = false;
  bool juvenile = false;
};
struct Court {
  std::string court, city, state;
  bool juvenile = false;
};

class Generator {
 public:
  Generator(const DemoDatabases &dbs, const DemoSize &size)
      : dbs_(dbs), counts_(demoCounts(size)), r_(size.seed ? size.seed : 1) {
    nowStamp_ = counts_.now.date().toJulianDay() * kDay + counts_.now.time().msecsSinceStartOfDay() / 1000;
  }

  void run() {
    readConfiguration();
    makeFacilities();
    makeOfficers();
    makePersons();
    makeBookings();
    makeKeepFrom();
    writeBookings();
    writeMovements();
    if (dbs_.mni) writeOtherNames();
  }

 private:
  qint64 todayStart() const { return nowStamp_ / kDay * kDay; }

  void readConfiguration() {
    for (const QStringList &row : dbs_.jail->select(QStringLiteral("SELECT MOVEMENT FROM CFGMOVE WHERE IsMovement = 1 ORDER BY MOVEMENT"))) {
      const QString m = row[0].toUpper();
      destinations_.push_back({row[0].toStdString(),
                               m.contains(QLatin1String("COURT")) || m.contains(QLatin1String("ARRAIGN")) ||
                                   m.contains(QLatin1String("HEARING")) || m.contains(QLatin1String("APPEARANCE")),
                               m.contains(QLatin1String("JUVENILE"))});
    }
    for (const QStringList &row : dbs_.jail->select(QStringLiteral("SELECT COURT, CITY, STATE FROM CFGCOURT ORDER BY COURT")))
      courts_.push_back({row[0].toStdString(), row[1].toStdString(), row[2].toStdString(),
                         row[0].contains(QLatin1String("JUVENILE"), Qt::CaseInsensitive)});
    for (const QStringList &row : dbs_.jail->select(QStringLiteral("SELECT VEHICLE FROM CFGVEH WHERE VEHICLE <> 'NONE' ORDER BY VEHICLE")))
      vehicles_.push_back(row[0].toStdString());
    for (const QStringList &row : dbs_.jail->select(QStringLiteral("SELECT JUDGE FROM CFGJUDGE ORDER BY JUDGE")))
      judges_.push_back(row[0].toStdString());
    if (destinations_.empty()) destinations_.push_back({"TRANSPORT", false});
    if (courts_.empty()) courts_.push_back({"COUNTY COURT", "HALVERN", "OH", false});
    if (vehicles_.empty()) vehicles_.push_back("VAN 1");
    if (judges_.empty()) judges_.push_back("ON CALL JUDGE");
  }

  void makeFacilities() {
    Insert ins(*dbs_.jail, "CFGFACI", {"FACILITYID", "FACILITYDESC", "UNIQUEKEY"});
    for (int i = 0; i < counts_.facilities; ++i) {
      Facility f;
      if (i < int(std::size(kFacilities))) {
        f.id = kFacilities[i].id;
        f.desc = kFacilities[i].desc;
        f.weight = kFacilities[i].weight;
      } else {
        f.id = format("FAC%02lld", i + 1);
        f.desc = format("Satellite Facility %lld", i + 1);
      }
      f.key = keyText(r_);
      ins.text(f.id).text(f.desc).text(f.key).row();
      facilities_.push_back(f);
    }
  }

  void makeOfficers() {
    Insert emp(*dbs_.empmast, "EMPMAST",
               {"PERNO", "SSN", "FNAME", "MNAME", "LNAME", "UNIT", "RANK", "NAME", "EMPID", "BADGE_NUMBER", "PrimaryAgency",
                "Office_No", "CALLNO", "AGENCY", "HIDE", "ISAPPARATUS", "DIVISION", "UniqueKey"});
    Insert users(*dbs_.empmast, "Users",
                 {"UserName", "PerNo", "WindowsUserName", "UseWindowsAuthentication", "EncryptedPassword", "PwdLastChanged",
                  "PwdChangeNow"});
    Insert access(*dbs_.userAccess, "AccessV4", {"PerNo", "Suite", "Module", "Section", "Level", "UniqueKey"});
    std::vector<std::string> taken;
    for (int i = 0; i < counts_.officers; ++i) {
      Officer o;
      o.perno = format("%lld", 1001 + i);
      o.rank = i == 0 ? Captain : i <= 2 ? Lieutenant : i % 6 == 0 ? Sergeant : i % 4 == 0 ? Corporal : Deputy;
      const bool female = r_.chance(0.3);
      o.lname = r_.pick(kLastNames);
      o.fname = female ? r_.pick(kFemaleNames) : r_.pick(kMaleNames);
      o.mname = r_.chance(0.8) ? std::string(1, "ABCDEFGHJKLMNPRSTW"[r_.below(18)]) : std::string();
      o.name = o.lname + ", " + o.fname + (o.mname.empty() ? "" : " " + o.mname);
      std::string user;
      for (char c : o.fname.substr(0, 1) + o.lname)
        if (c != '\'' && c != '-') user += char(std::tolower(static_cast<unsigned char>(c)));
      user = user.substr(0, 12);
      std::string unique = user;
      for (int n = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++n) unique = user + std::to_string(n);
      taken.push_back(unique);
      o.user = unique;
      o.key = keyText(r_);
      emp.text(o.perno)
          .text(format("%03lld-%02lld-%04lld", r_.between(900, 999), r_.between(10, 99), r_.between(1000, 9999)))
          .text(o.fname)
          .textOrNull(o.mname)
          .text(o.lname)
          .text(r_.pick(kOfficerUnits))
          .text(kRankNames[o.rank])
          .text(o.name)
          .text("E" + o.perno)
          .textOrNull(r_.chance(0.9) ? format("%lld", 300 + i * 3) : std::string())
          .text("HCSO")
          .text(format("555-01%02lld", i % 100))
          .text(format("%lld", 200 + i))
          .text("HCSO")
          .bit(0)
          .bit(0)
          .text(kDetentionDivisionKey)
          .text(o.key)
          .row();
      users.text(o.user).text(o.perno).text(o.user).bit(0).null().null().bit(0).row();
      // Rights of the movement module: supervisors have all of them; the
      // others may run the module and mark movements completed; the last
      // officer has none (the module refuses the sign-in).
      const bool last = i == counts_.officers - 1 && counts_.officers > 2;
      if (!last) {
        const bool sup = o.rank >= Sergeant;
        const std::pair<const char *, const char *> rights[] = {
            {"JAILTRANS", "RUN"}, {"JAILTRANS", "MARK_COMPLETE"}, {"JAILTRANS", "MARK_CANCEL"}, {"JAILTRANS", "EDIT"},
            {"ALL_APPS", "VIEWJUV"}};
        for (const auto &[module, section] : rights) {
          const std::string s = section;
          const char *level = sup || s == "RUN" || s == "MARK_COMPLETE" ? "FA" : s == "VIEWJUV" ? nullptr : "LA";
          if (!level) continue;
          access.text(o.perno).text("JAIL").text(module).text(section).text(level).text(keyText(r_)).row();
        }
        if (sup) access.text(o.perno).text("RMS").text("ALL_APPS").text("VIEWJUV").text("FA").text(keyText(r_)).row();
      }
      officers_.push_back(o);
    }
  }

  void makePersons() {
    const int count = counts_.currentBookings + counts_.releasedBookings * 3 / 4 + 1;
    const QDate today = counts_.now.date();
    for (int i = 0; i < count; ++i) {
      Person p;
      p.ecsoid = format("HCSO%02lldMNI%06lld", r_.between(0, today.year() % 100), i + 1);
      const bool female = r_.chance(0.22);
      p.sex = female ? "F" : "M";
      p.lname = r_.pick(kLastNames);
      p.fname = female ? r_.pick(kFemaleNames) : r_.pick(kMaleNames);
      const double m = r_.unit();
      p.mname = m < 0.55 ? (female ? r_.pick(kFemaleNames) : r_.pick(kMaleNames))
                         : m < 0.8 ? std::string(1, "ABCDEFGHJKLMNPRSTW"[r_.below(18)]) : std::string();
      if (p.mname == p.fname) p.mname = p.fname.substr(0, 1);
      if (!female) {
        const double t = r_.unit();
        p.title = t < 0.03 ? "JR" : t < 0.04 ? "SR" : t < 0.05 ? "III" : "";
      }
      p.race = r_.pick(std::array{"W", "W", "W", "B", "B", "H", "H", "A", "I", "U"});
      const double a = r_.unit();
      int age = a < 0.06 ? int(r_.between(14, 17)) : a < 0.7 ? int(r_.between(18, 35)) : int(r_.between(36, 72));
      p.dob = a >= 0.98 ? -1 : today.addYears(-age).toJulianDay() - r_.between(1, 364);
      p.ssn = r_.chance(0.85) ? format("%03lld-%02lld-%04lld", r_.between(900, 999), r_.between(10, 99), r_.between(1000, 9999)) : "";
      p.height = format("%lld%02lld", female ? r_.between(4, 5) : r_.between(5, 6), r_.between(0, 11));
      p.weight = int(female ? r_.between(105, 230) : r_.between(130, 320));
      p.hair = r_.pick(std::array{"BRO", "BRO", "BLK", "BLK", "BLN", "RED", "GRY", "BLD"});
      p.eyes = r_.pick(std::array{"BRO", "BRO", "BLU", "GRN", "HAZ", "GRY"});
      const City &city = r_.pick(kCities);
      p.houseno = format("%lld", r_.between(1, 9899));
      p.street = r_.pick(kStreets);
      p.city = city.name;
      p.zip = city.zip;
      persons_.push_back(p);
    }
    // Booked before anyone could tell who he is: a last name only.
    Person &unknown = persons_[0];
    unknown.lname = "UNIDENTIFIED";
    unknown.fname.clear();
    unknown.mname.clear();
    unknown.title.clear();
    unknown.dob = -1;
    unknown.ssn.clear();
  }

  int pickFacility(const Person &p, qint64 booked) {
    const int age = ageAt(p, booked);
    if (age >= 0 && age < 18 && counts_.facilities > kJuvenileFacility) return kJuvenileFacility;
    if (p.sex == "F" && counts_.facilities > kWomenFacility && r_.chance(0.6)) return kWomenFacility;
    int total = 0;
    for (const Facility &f : facilities_) total += f.weight;
    int x = int(r_.below(total));
    for (int i = 0; i < int(facilities_.size()); ++i) {
      if (x < facilities_[i].weight) return i;
      x -= facilities_[i].weight;
    }
    return 0;
  }

  void placeInCell(Booking &b) {
    const int pod = int(r_.below(6));
    const int cell = int(r_.between(1, 24)) + 100 * int(r_.between(1, 2));
    const int bed = int(r_.between(1, 4));
    b.cellKey = (b.facility + 1) * 10000LL + pod * 1000 + cell;
    b.pod = std::string(1, char('A' + pod));
    b.bed = std::to_string(bed);
    // The short cell-and-bed text the cell assignment stores: the cell,
    // "*", the bed's description.
    b.cellNo = b.pod + "-" + std::to_string(cell) + "*Bed " + b.bed;
    b.cellLocation = "Pod " + b.pod + ", Cell " + std::to_string(cell) + ", Bed " + b.bed;
  }

  int ageAt(const Person &p, qint64 stamp) const {
    if (p.dob < 0) return -1;
    const QDate dob = QDate::fromJulianDay(p.dob), at = QDate::fromJulianDay(stamp / kDay);
    int age = at.year() - dob.year();
    if (at.month() < dob.month() || (at.month() == dob.month() && at.day() < dob.day())) --age;
    return age;
  }

  void makeBookings() {
    const qint64 now = nowStamp_;
    const int current = counts_.currentBookings;
    const int longest = std::min(counts_.pastDays, 400);
    for (int i = 0; i < current; ++i) {
      Booking b;
      b.person = i;
      const double s = r_.unit();
      const qint64 days = s < 0.5 ? r_.between(0, 14) : s < 0.8 ? r_.between(15, std::max(15, std::min(90, longest)))
                                                                 : r_.between(0, longest);
      b.booked = std::min(now - 600, todayStart() - days * kDay + r_.below(kDay));
      b.facility = pickFacility(persons_[size_t(i)], b.booked);
      if (r_.chance(0.92)) placeInCell(b);
      persons_[size_t(i)].current = i;
      bookings_.push_back(b);
    }
    const int persons = int(persons_.size());
    for (int i = 0; i < counts_.releasedBookings; ++i) {
      Booking b;
      b.released = true;
      const double s = r_.unit();
      const qint64 stay = s < 0.5 ? r_.between(0, 3) : s < 0.85 ? r_.between(4, 30) : r_.between(31, 180);
      b.releasedAt = todayStart() - r_.between(1, counts_.pastDays) * kDay + r_.below(kDay);
      b.booked = b.releasedAt - stay * kDay - r_.below(kDay / 2);
      // A person in custody now was released before this booking began.
      b.person = int(r_.below(persons));
      const Person &p = persons_[size_t(b.person)];
      if (p.current >= 0 && b.releasedAt >= bookings_[size_t(p.current)].booked) {
        b.releasedAt = bookings_[size_t(p.current)].booked - r_.between(1, 30) * kDay;
        b.booked = b.releasedAt - stay * kDay - r_.below(kDay / 2);
      }
      b.facility = pickFacility(persons_[size_t(b.person)], b.booked);
      placeInCell(b);
      bookings_.push_back(b);
    }
    // Booking numbers run per year in the order of booking.
    std::vector<int> order(bookings_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return bookings_[size_t(a)].booked < bookings_[size_t(b)].booked; });
    int year = 0, seq = 0;
    for (int i : order) {
      Booking &b = bookings_[size_t(i)];
      const int y = yearOf(b.booked);
      if (y != year) {
        year = y;
        seq = 0;
      }
      b.bookno = format("HCSO%02lldKRN%06lld", y % 100, ++seq);
      b.key = keyText(r_);
      b.age = ageAt(persons_[size_t(b.person)], b.booked);
      b.officer = int(r_.below(counts_.officers));
      b.releaseOfficer = int(r_.below(counts_.officers));
      b.nullFlags = r_.chance(0.08);
    }
  }

  void makeKeepFrom() {
    const int pairs = std::max(1, counts_.currentBookings / 30);
    Insert ins(*dbs_.jail, "KRKPFROM",
               {"BOOKNO", "ECSOID", "KPF_BOOKNO", "KPF_MNINO", "LNAME", "FNAME", "MNAME", "FACILITY", "CELLNO", "VIC_UPDATE",
                "KPFROM_COMMENTS", "AddedByPerno", "AddedOn", "UNIQUEKEY"});
    for (int n = 0; n < pairs && counts_.currentBookings > 1; ++n) {
      const int a = int(r_.below(counts_.currentBookings));
      const int other = int(r_.below(int(persons_.size())));
      if (other == bookings_[size_t(a)].person) continue;
      const Booking &inmate = bookings_[size_t(a)];
      const Person &ip = persons_[size_t(inmate.person)], &op = persons_[size_t(other)];
      const Booking *ob = op.current >= 0 ? &bookings_[size_t(op.current)] : nullptr;
      const std::string added = stampText(inmate.booked + r_.below(kDay));
      const std::string addedBy = officers_[size_t(r_.below(counts_.officers))].perno;
      const std::string comment = r_.chance(0.5) ? "Co-defendants, keep apart" : "";
      // The row on the inmate's list, about the other person.
      ins.text(inmate.bookno).text(ip.ecsoid).textOrNull(ob ? ob->bookno : "").text(op.ecsoid).text(op.lname).textOrNull(op.fname)
          .textOrNull(op.mname).textOrNull(ob ? facilities_[size_t(ob->facility)].desc : "").textOrNull(ob ? ob->cellNo : "")
          .bit(-1).textOrNull(comment).text(addedBy).text(added).text(keyText(r_)).row();
      // Its mirror on the other person's list, naming the inmate's booking.
      ins.textOrNull(ob ? ob->bookno : "").text(op.ecsoid).text(inmate.bookno).text(ip.ecsoid).text(ip.lname).textOrNull(ip.fname)
          .textOrNull(ip.mname).text(facilities_[size_t(inmate.facility)].desc).textOrNull(inmate.cellNo).bit(-1)
          .textOrNull(comment).text(addedBy).text(added).text(keyText(r_)).row();
      if (ob) bookings_[size_t(op.current)].kpfrom = 1;
    }
  }

  void writeBookings() {
    const std::initializer_list<const char *> columns = {
        "BOOKNO", "ECSOID", "CELLKEY", "LNAME", "FNAME", "MNAME", "TITLE", "DOB", "AGE", "SEX", "RACE", "HEIGHT", "WEIGHT",
        "HAIR", "EYES", "SSN", "HOUSENO", "STREET", "CITY", "STATE", "ZIP", "PHYSICALADDRESS", "FACICODE", "FACILITY",
        "POD", "BED", "CELLNO", "CELLLOCATION", "BOOKDATE", "BOOKTIME", "BOOKTIMESTAMP", "BOOKBY", "BOOKEDBYNO",
        "CHECKEDIN", "PublicRecord", "NAMERELEAS", "ESCAPERISK", "SUICIDEW", "MEDICATION", "HIGHPROF", "JUVENILE",
        "ADULT", "FEDERAL", "WEEKENER", "TRUSTY", "HOLD", "VIOLENT", "SEXOFFENDER", "KPFROM", "ALLOWVISIT", "RELDATE",
        "RELTIME", "RELOFFNAME", "RELOFFNO", "RELSTATUS", "RELROR", "RELTIMESERVED", "BONDOUT", "RELTXR", "RELTXRTO",
        "LASTUPDDATE", "LASTUPDUSERNAME", "UNIQUEKEY"};
    Insert karrow(*dbs_.jail, "KARROW", columns);
    Insert krhisto(*dbs_.jail, "KRHISTO", columns);
    for (const Booking &b : bookings_) {
      Insert &ins = b.released ? krhisto : karrow;
      const Person &p = persons_[size_t(b.person)];
      const Facility &f = facilities_[size_t(b.facility)];
      const Officer &o = officers_[size_t(b.officer)];
      const bool juvenile = b.age >= 0 && b.age < 18;
      auto flag = [&](double p) { return b.nullFlags ? -1 : int(r_.chance(p)); };
      ins.text(b.bookno).text(p.ecsoid);
      if (b.cellKey) ins.integer(b.cellKey); else ins.null();
      ins.text(p.lname).textOrNull(p.fname).textOrNull(p.mname).textOrNull(p.title);
      if (p.dob >= 0) ins.text(stampText(p.dob * kDay)); else ins.null();
      if (b.age >= 0) ins.integer(b.age); else ins.null();
      ins.text(p.sex).text(p.race).text(p.height).integer(p.weight).text(p.hair).text(p.eyes).textOrNull(p.ssn)
          .text(p.houseno).text(p.street).text(p.city).text("OH").text(p.zip)
          .text(p.houseno + " " + p.street + " " + p.city + " OH " + p.zip).text(f.id).text(f.desc)
          .textOrNull(b.pod).textOrNull(b.bed).textOrNull(b.cellNo).textOrNull(b.cellLocation)
          .text(dateText(b.booked)).text(timeText(b.booked)).text(stampText(b.booked)).text(o.name).text(o.perno)
          .bit(b.released ? 0 : int(r_.chance(0.97))).bit(1).bit(b.released ? 1 : 0)
          .bit(flag(0.05)).bit(flag(0.05)).bit(flag(0.15)).bit(flag(0.01))
          .bit(b.age < 0 ? -1 : int(juvenile)).bit(b.age < 0 ? -1 : int(!juvenile))
          .bit(flag(0.05)).bit(flag(0.02)).bit(flag(0.05)).bit(flag(0.06)).bit(flag(0.08)).bit(flag(0.02))
          .bit(b.kpfrom).bit(int(r_.chance(0.9)));
      if (b.released) {
        const Officer &ro = officers_[size_t(b.releaseOfficer)];
        const int how = int(r_.below(4));
        static const char *statuses[] = {"BONDED", "ROR", "TIME SERVED", "TRANSFERRED"};
        ins.text(dateText(b.releasedAt)).text(timeText(b.releasedAt)).text(ro.name).text(ro.perno).text(statuses[how])
            .bit(how == 1).bit(how == 2).bit(how == 0).bit(how == 3).textOrNull(how == 3 ? "STATE DOC" : "");
      } else {
        ins.null().null().null().null().null().bit(-1).bit(-1).bit(-1).bit(-1).null();
      }
      ins.text(dateText(b.released ? b.releasedAt : b.booked)).text(o.user).text(b.key).row();
    }
  }

  // How many movements each booking gets: one each while there are enough,
  // the rest in proportion to the length of the stay.
  std::vector<int> allocate(int total) {
    std::vector<int> counts(bookings_.size(), 0);
    if (bookings_.empty() || total <= 0) return counts;
    if (total >= int(bookings_.size())) {
      std::fill(counts.begin(), counts.end(), 1);
      total -= int(bookings_.size());
    }
    const qint64 end = (todayStart() / kDay + counts_.futureDays) * kDay;
    std::vector<double> cumulative(bookings_.size());
    double sum = 0;
    for (size_t i = 0; i < bookings_.size(); ++i) {
      const Booking &b = bookings_[i];
      sum += double(((b.released ? b.releasedAt : end) - b.booked) / kDay + 2);
      cumulative[i] = sum;
    }
    for (int n = 0; n < total; ++n) {
      const double x = r_.unit() * sum;
      const size_t i = size_t(std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin());
      ++counts[std::min(i, counts.size() - 1)];
    }
    return counts;
  }

  struct Move {
    char type = 'O';           // 'O', 'C', 'R' (reservation), 'D', 'F', 'U' (unscheduled 'O')
    qint64 scheduled = -1;     // -1 unscheduled
    qint64 entered = 0;
  };

  qint64 courtTime(qint64 day) { return day / kDay * kDay + 8 * 3600 + r_.below(33) * 900; }
  qint64 anyTime(qint64 day) { return day / kDay * kDay + 6 * 3600 + r_.below(193) * 300; }
  // When a movement was entered: office hours of a day at or before `at`,
  // not before the booking and not after now.
  qint64 entryTime(qint64 at, qint64 earliest) {
    qint64 t = (at - r_.below(10 * kDay)) / kDay * kDay + 7 * 3600 + r_.below(12 * 60) * 60 + r_.below(60);
    t = std::min(t, at);
    if (t > nowStamp_) t = nowStamp_ - r_.below(3 * 3600);
    return std::max(earliest, t);
  }

  void writeMovements() {
    Insert ins(*dbs_.jail, "KRMOVE",
               {"MOVENO", "MOVEINT", "BOOKNO", "ECSOID", "ADDITIONALKEY", "SSN", "APPROX_AGE", "DATE", "TIME", "SCHMOVDATE",
                "SCHMOVTIME", "DEST", "JUDGE", "VEHICLE", "COURT", "CITY", "STATE", "COMMENTS", "TRANSREQ", "FIRSTAPPEAR",
                "COMPLETE", "CANCELED", "RELEASED", "UPDATE", "VIC_UPDATE", "FACICODE", "FACILITY", "MOVETYPE", "CELLKEY",
                "MOVELINK", "FK_DISPO", "CreatedByFKey", "UNIQUEKEY"});
    // Movements whose booking was expunged since: they keep a booking
    // number that no booking has any more.
    const int orphans = counts_.movements >= 20 ? std::max(3, counts_.movements / 250) : 0;
    const std::vector<int> perBooking = allocate(counts_.movements - orphans);
    const qint64 horizon = (todayStart() / kDay + counts_.futureDays) * kDay + kDay - 1;
    std::vector<Move> moves;
    for (size_t bi = 0; bi < bookings_.size(); ++bi) {
      const Booking &b = bookings_[bi];
      const int k = perBooking[bi];
      if (k == 0) continue;
      const qint64 start = b.booked, end = b.released ? b.releasedAt : horizon;
      moves.assign(size_t(k), Move());
      for (Move &m : moves) m.scheduled = start + r_.below(std::max<qint64>(1, end - start));
      std::sort(moves.begin(), moves.end(), [](const Move &a, const Move &c) { return a.scheduled < c.scheduled; });
      for (int i = 0; i < k; ++i) {
        Move &m = moves[size_t(i)];
        if (i == 0 && r_.chance(0.5)) {
          m.type = 'F';
          m.scheduled = std::min(m.scheduled, start + r_.below(3 * kDay));
        } else {
          const double t = r_.unit();
          m.type = t < 0.62 ? 'O' : t < 0.78 ? 'C' : t < 0.82 ? 'R' : t < 0.96 ? 'D' : 'U';
        }
        if (m.type == 'C' && m.scheduled > nowStamp_) m.type = 'O';
        if (m.type == 'R' && b.released) m.type = 'C';
        const bool unscheduled = m.type == 'R' || m.type == 'U' || (m.type == 'F' && r_.chance(0.5)) ||
                                 (m.type == 'D' && r_.chance(0.1));
        qint64 at = m.scheduled;
        if (m.type == 'C') {
          m.entered = at;
        } else {
          at = m.type == 'O' || m.type == 'D' ? courtTime(at) : anyTime(at);
          m.entered = entryTime(std::min(at, nowStamp_), start);
          m.scheduled = at;
        }
        if (unscheduled) m.scheduled = -1;
        writeMove(ins, b, m, i + 1);
      }
    }
    for (int n = 0; n < orphans;) {
      Booking b;
      b.released = true;
      b.facility = int(r_.below(counts_.facilities));
      b.booked = todayStart() - r_.between(30, counts_.pastDays + 30) * kDay;
      b.releasedAt = b.booked + r_.between(1, 20) * kDay;
      b.bookno = format("HCSO%02lldKRN9%05lld", yearOf(b.booked) % 100, n + 1);
      const std::string ecsoid = format("HCSO%02lldMNI9%05lld", yearOf(b.booked) % 100, n + 1);
      const int k = std::min(int(r_.between(1, 3)), orphans - n);
      for (int i = 0; i < k; ++i, ++n) {
        Move m;
        m.scheduled = courtTime(b.booked + r_.below(b.releasedAt - b.booked));
        m.entered = entryTime(m.scheduled, b.booked);
        writeMove(ins, b, m, i + 1, &ecsoid);
      }
    }
  }

  void writeMove(Insert &ins, const Booking &b, const Move &m, int moveInt, const std::string *orphanId = nullptr) {
    const long long index = written_++;
    const Person *p = orphanId ? nullptr : &persons_[size_t(b.person)];
    const Facility &f = facilities_[size_t(b.facility)];
    const bool juvenile = b.age >= 0 && b.age < 18;
    const bool past = m.scheduled >= 0 ? m.scheduled < nowStamp_ : true;

    std::string dest, judge, vehicle, court, city, state, link, dispo;
    int transreq = 1, first = 0, complete = 0, canceled = 0, update = -1;
    long long cellKey = 0;
    const double st = r_.unit();
    switch (m.type) {
      case 'O':
      case 'U': {
        const Destination *pd = &r_.pick(destinations_);
        for (int tries = 0; tries < 8 && pd->juvenile && !juvenile; ++tries) pd = &r_.pick(destinations_);
        const Destination &d = *pd;
        dest = d.movement;
        update = 0;
        vehicle = dest == "VIDEO COURT" ? "NONE" : r_.pick(vehicles_);
        transreq = dest == "VIDEO COURT" ? 0 : int(r_.chance(0.95));
        if (d.court) {
          const Court *c = &r_.pick(courts_);
          const bool juvenileCourt = juvenile || d.juvenile;
          for (int tries = 0; tries < 8 && c->juvenile != juvenileCourt; ++tries) c = &r_.pick(courts_);
          court = c->court;
          city = c->city;
          state = c->state;
          judge = r_.pick(judges_);
        }
        if (m.type == 'O') {
          if (past) {
            complete = st < 0.8;
            canceled = st >= 0.8 && st < 0.9;
          } else {
            canceled = st < 0.08;
          }
        }
        break;
      }
      case 'C': {
        const bool remove = r_.chance(0.2);
        dest = std::string(remove ? "Remove From Cell - " : "Move To Cell - ") + (b.cellNo.empty() ? "B-101*Bed 1" : b.cellNo);
        judge = vehicle = court = "NONE";
        city = p ? p->city : "HALVERN";
        state = "OH";
        complete = 1;
        cellKey = b.cellKey ? b.cellKey : (b.facility + 1) * 10000LL + 1101;
        break;
      }
      case 'R':
        dest = "Reserve Cell - " + (b.cellNo.empty() ? std::string("C-104*Bed 2") : b.cellNo);
        judge = vehicle = court = "NONE";
        cellKey = b.cellKey ? b.cellKey : (b.facility + 1) * 10000LL + 2104;
        break;
      case 'D':
        dest = "Disposition Move";
        court = "NONE";
        transreq = -1;
        link = dispo = keyText(r_);
        if (m.scheduled >= 0 && past) {
          complete = st < 0.85;
          canceled = st >= 0.85 && st < 0.93;
        }
        break;
      case 'F':
        dest = "First Appearance Automatic Entry (Complete Schedule When Info Available)";
        first = 1;
        link = keyText(r_);
        if (m.scheduled >= 0 && past) complete = st < 0.75;
        // Releasing an inmate completes his first appearances (completed
        // and cancelled exclude each other, as the program writes them).
        if (b.released) {
          complete = 1;
          canceled = 0;
        }
        break;
    }
    // A share of the rows keeps the flags unset, as older rows do.
    if (m.type != 'C') {
      if (index % 17 == 3) complete = canceled = -1;
      else if (index % 53 == 11) canceled = -1;
    }
    std::string creator = officers_[size_t(r_.below(counts_.officers))].key;
    if (index % 50 == 7) creator = keyText(r_);  // an employee row that is gone
    else if (index % 97 == 13) creator.clear();

    char moveNo[16];
    std::snprintf(moveNo, sizeof moveNo, "MOV%04d", moveInt);
    ins.text(moveNo).integer(moveInt).text(b.bookno).text(orphanId ? *orphanId : p->ecsoid).null();
    ins.textOrNull(m.type == 'F' && p ? p->ssn : "");
    if ((m.type == 'F' || m.type == 'D') && b.age >= 0) ins.integer(b.age); else ins.null();
    // The move record window writes the moment of entry into TIME, date
    // and all: a share of its rows shows that form.
    const bool fullEntryTime = (m.type == 'O' || m.type == 'U') && index % 4 == 1;
    ins.text(dateText(m.entered)).text(fullEntryTime ? stampText(m.entered) : timeText(m.entered));
    if (m.scheduled >= 0) ins.text(dateText(m.scheduled)).text(timeText(m.scheduled)); else ins.null().null();
    ins.text(dest).textOrNull(judge).textOrNull(vehicle).textOrNull(court).textOrNull(city).textOrNull(state)
        .textOrNull(r_.chance(0.2) ? r_.pick(kMoveComments) : "")
        .bit(transreq).bit(first).bit(complete).bit(canceled).bit(b.released ? 1 : 0).bit(update).bit(-1)
        .text(f.id).text(f.desc).text(std::string(1, m.type == 'R' ? 'C' : m.type == 'U' ? 'O' : m.type));
    if (cellKey) ins.integer(cellKey); else ins.null();
    ins.textOrNull(link).textOrNull(dispo).textOrNull(creator).text(keyText(r_)).row();
  }

  // Aliases and street names of a share of the persons. They draw from a
  // generator of their own, so that the rest of the demo stays as it was.
  void writeOtherNames() {
    Random r(r_.next() ^ 0xA11A5ULL);
    Insert aka(*dbs_.mni, "MNI_AKA", {"ECSOID", "LNAME", "FNAME", "MNAME", "UNIQUEKEY"});
    Insert snam(*dbs_.mni, "MNI_SNAM", {"ECSOID", "STREETNAME", "UNIQUEKEY"});
    for (const Person &p : persons_) {
      const bool female = p.sex == "F";
      if (r.chance(0.18)) {
        const int n = r.chance(0.25) ? 2 : 1;
        for (int i = 0; i < n; ++i) {
          // Another last name (a former married name, a made-up one), often
          // with the same first name; now and then a whole other name.
          std::string lname = r.pick(kLastNames);
          if (lname == p.lname) lname = r.pick(kLastNames);
          const std::string fname =
              p.fname.empty() || r.chance(0.3) ? std::string(female ? r.pick(kFemaleNames) : r.pick(kMaleNames)) : p.fname;
          const std::string mname = r.chance(0.4) ? std::string(1, "ABCDEFGHJKLMNPRSTW"[r.below(18)]) : std::string();
          aka.text(p.ecsoid).text(lname).text(fname).textOrNull(mname).text(keyText(r)).row();
        }
      }
      if (r.chance(0.12)) snam.text(p.ecsoid).text(r.pick(kStreetNames)).text(keyText(r)).row();
    }
  }

  DemoDatabases dbs_;
  DemoCounts counts_;
  Random r_;
  qint64 nowStamp_ = 0;
  long long written_ = 0;
  std::vector<Destination> destinations_;
  std::vector<Court> courts_;
  std::vector<std::string> vehicles_, judges_;
  std::vector<Facility> facilities_;
  std::vector<Officer> officers_;
  std::vector<Person> persons_;
  std::vector<Booking> bookings_;
};

}  // namespace

DemoCounts demoCounts(const DemoSize &size) {
  DemoCounts c;
  c.facilities = std::clamp(size.facilities, 1, 99);
  c.movements = std::max(0, size.movements);
  c.currentBookings = size.currentBookings > 0 ? size.currentBookings
                                               : std::clamp(c.movements / 12, 20 * c.facilities, 400 * c.facilities);
  c.releasedBookings = size.releasedBookings > 0 ? size.releasedBookings : std::max(c.movements / 15, 15 * c.facilities);
  c.officers = size.officers > 0 ? size.officers : std::min(8 * c.facilities + 10, 400);
  c.pastDays = std::clamp(c.movements / (c.facilities * 40), 42, 3650);
  c.futureDays = 21;
  c.now = size.now.isValid() ? size.now : QDateTime::currentDateTime();
  c.now.setTime(QTime(c.now.time().hour(), c.now.time().minute()));
  return c;
}

void generateDemoData(const DemoDatabases &dbs, const DemoSize &size) {
  if (!dbs.jail || !dbs.empmast || !dbs.userAccess) throw SuiteError(QStringLiteral("Demo data: a database is missing."));
  Generator(dbs, size).run();
}

QString uniqueKeyFromBits(quint64 high, quint64 low) {
  char hex[33];
  std::snprintf(hex, sizeof hex, "%016llX%016llX", (unsigned long long)high, (unsigned long long)low);
  return hv::db::uniqueKeyFromGuidText(QString::fromLatin1(hex, 32));
}

}  // namespace hv::schema
