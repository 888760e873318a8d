/*
 * Fills the booking-related demo tables from the bookings already in the jail database. run reads
 * current (KARROW) and released (KRHISTO) bookings, officers, judges and watch types, then writes
 * each group of tables in a fixed order. Later steps use what earlier ones kept: the never-booked
 * persons, the bondsmen and each booking's case count. All randomness comes from one seeded Draw,
 * so every value depends on the seed and on how many draws came before it. Each Insert takes
 * values chained in the order of its column list, and row() ends the row.
 */
#include "schema/suite/demobookings.h"

#include <QDate>
#include <QDateTime>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "schema/suite/demonames.h"
#include "schema/suite/sqlitefile.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

namespace {

// Deterministic on every machine: the engine's sequence is fixed by the
// standard, and the bounded draws below use only its raw output.
class Draw {
 public:
  // The same seed always gives the same sequence, since std::mt19937_64 is fully specified by the
  // standard.
  explicit Draw(quint64 seed) : e_(seed) {}
  quint64 next() { return e_(); }
  // Reduces by modulo. For example, below(4) gives 0 to 3. Any n of 1 or less, including 0 and
  // negatives, gives 0 and consumes no draw.
  long long below(long long n) { return n <= 1 ? 0 : (long long)(next() % quint64(n)); }
  // Inclusive at both ends: between(1, 3) is 1 + below(3), which gives 1, 2 or 3.
  long long between(long long lo, long long hi) { return lo + below(hi - lo + 1); }
  // Keeps the top 53 bits of one draw and scales them to a fraction in [0, 1). Thus chance(0) is
  // never true, chance(1) always is, and chance(0.1) is true for about one draw in ten.
  bool chance(double p) { return double(next() >> 11) * (1.0 / 9007199254740992.0) < p; }
  template <class List>
  auto pick(const List &list) -> decltype(list[0]) {
    return list[size_t(below((long long)std::size(list)))];
  }
  // Uses two draws per key.
  std::string key() { return uniqueKeyFromBits(next(), next()).toStdString(); }

 private:
  std::mt19937_64 e_;
};

// Always passes both numbers, so the format must take long long arguments. A result longer than 63
// characters is cut off.
std::string fmt(const char *f, long long a, long long b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// Storage texts of the suite: dates at midnight, times of day on 1899-12-30.
std::string stamp(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); }
// Keeps the date and sets the time to midnight.
std::string dateOf(const QDateTime &t) { return stamp(QDateTime(t.date(), QTime(0, 0))); }
// Keeps the time of day and moves it onto the base day 1899-12-30.
std::string timeOf(const QDateTime &t) { return stamp(QDateTime(QDate(1899, 12, 30), t.time())); }
// Text that does not match the format gives an invalid QDateTime.
QDateTime parse(const QString &s) { return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Holds one booking as read from KARROW or KRHISTO. The text fields hold the columns in the order
// read() lists them, and released marks rows taken from KRHISTO.
struct BookingRow {
  std::string bookno, ecsoid, lname, fname, mname, title, dob, sex, race, height, hair, eyes, ssn, houseno, street,
      city, state, zip, facicode, facility, cellno, key;
  int weight = 0;
  QDateTime booked;
  bool released = false;
};

// Holds a person made for the master name index who is never booked; these persons serve as
// victims, visitors and bond payers.
struct PersonRow {
  std::string ecsoid, lname, fname, mname, sex, race, dob;
};

struct Officer {
  std::string perno, name, key;
};

constexpr const char *kLastNames[] = {"ABBOTT", "BARNES",  "CALLOWAY", "DUNMORE",  "ELLISON", "FARRIS",  "GRANGER",
                                      "HOLLIS", "IVERSEN", "JASPER",   "KENDRICK", "LOMAX",   "MERCER",  "NOLAND",
                                      "ORTEGA", "PRUITT",  "QUINLAN",  "RADFORD",  "SUTTER",  "TREMBLAY"};
constexpr const char *kFirstNames[] = {"ALICE", "BRENDA", "CARLOS", "DENISE", "EDGAR",  "FIONA",  "GLENN", "HAZEL",
                                       "IAN",   "JOAN",   "KEITH",  "LORNA",  "MARTIN", "NADINE", "OSCAR", "PEARL"};
constexpr const char *kRelationships[] = {"PARENT", "SPOUSE", "SIBLING", "FRIEND", "CHILD"};
// The statutes of the demo charges: Ohio Revised Code sections, as the
// demo statute catalogue (FSS_AFIS) holds them: number, description, charge
// code, level and degree.
struct Statute {
  const char *fsn, *desc, *code, *level, *degree;
};
constexpr Statute kStatutes[] = {
    {"2913.02", "THEFT", "2399", "M", "1"},
    {"2903.13", "ASSAULT", "1313", "M", "1"},
    {"2925.14", "ILLEGAL USE OR POSSESSION OF DRUG PARAPHERNALIA", "3599", "M", "4"},
    {"4511.19", "OPERATING A VEHICLE UNDER THE INFLUENCE", "5404", "M", "1"},
    {"2911.12", "BURGLARY", "2202", "F", "2"},
    {"2921.33", "RESISTING ARREST", "4801", "M", "2"},
    {"2919.25", "DOMESTIC VIOLENCE", "1313", "M", "1"},
    {"4510.11", "DRIVING UNDER SUSPENSION", "5499", "M", "1"},
};
constexpr const char *kCourts[] = {"COUNTY COURT", "CIRCUIT COURT", "DISTRICT COURT"};
constexpr const char *kLocations[] = {"DAYROOM", "CELL BLOCK", "YARD", "DINING HALL", "INTAKE", "SALLY PORT"};
constexpr const char *kTrackingPlaces[] = {"MEDICAL", "COURT", "LAUNDRY", "CLASSROOM", "VISITATION"};
constexpr const char *kJobs[] = {"LABORER", "COOK", "DRIVER", "CLERK", "MECHANIC", "CASHIER"};
constexpr const char *kBusinesses[] = {"HALVERN FREIGHT", "RIVERSIDE DINER", "NORTHGATE AUTO", "CEDAR MARKET"};

class BookingDemo {
 public:
  // A seed of 0 is treated as 1 before it is mixed with the constant, so every DemoSize seed maps
  // to one fixed stream.
  BookingDemo(const BookingDemoDatabases &dbs, const DemoSize &size)
      : dbs_(dbs), now_(demoCounts(size).now), d_((size.seed ? size.seed : 1) ^ 0xB00C1D37A11ULL) {}

  // The order is required. read fills bookings_ and officers_, writePersons fills others_,
  // writeBusinesses fills bondsmen_, and writeCasesAndArrests fills caseCounts_ for writeLogs.
  // Moving a step also shifts every later draw.
  void run() {
    read();
    writePersons();
    writeBusinesses();
    writeCasesAndArrests();
    writeEvents();
    writeScreenings();
    writeProperty();
    writeVisitors();
    writeCheckInsAndTracking();
    writeLogs();
    writeCicRequests();
    writeDocTotals();
    writeWorkLogs();
  }

 private:
  void read() {
    const char *columns =
        "BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, DOB, SEX, RACE, HEIGHT, WEIGHT, HAIR, EYES, SSN, HOUSENO, STREET,"
        " CITY, STATE, ZIP, FACICODE, FACILITY, CELLNO, BOOKTIMESTAMP, UNIQUEKEY";
    // Current bookings come first, then released ones, each in booking number order. The position
    // of each booking therefore decides both its draws and which bookings writeWorkLogs picks.
    for (const char *table : {"KARROW", "KRHISTO"})
      for (const QStringList &r : dbs_.jail->select(
               QStringLiteral("SELECT %1 FROM %2 ORDER BY BOOKNO").arg(QLatin1String(columns), QLatin1String(table)))) {
        BookingRow b;
        // The pointer table follows the column list from 0 to 21. Slot 10 is nullptr because
        // WEIGHT is read as an integer below.
        std::string *texts[] = {&b.bookno, &b.ecsoid,   &b.lname,    &b.fname,  &b.mname, &b.title,
                                &b.dob,    &b.sex,      &b.race,     &b.height, nullptr,  &b.hair,
                                &b.eyes,   &b.ssn,      &b.houseno,  &b.street, &b.city,  &b.state,
                                &b.zip,    &b.facicode, &b.facility, &b.cellno};
        for (int i = 0; i < int(std::size(texts)); ++i)
          if (texts[i]) *texts[i] = r.value(i).toStdString();
        // Column 22 is BOOKTIMESTAMP and column 23 is UNIQUEKEY, read outside the text table.
        b.weight = r.value(10).toInt();
        b.booked = parse(r.value(22));
        b.key = r.value(23).toStdString();
        b.released = QLatin1String(table) == QLatin1String("KRHISTO");
        bookings_.push_back(b);
      }
    for (const QStringList &r :
         dbs_.empmast->select(QStringLiteral("SELECT PERNO, NAME, UniqueKey FROM EMPMAST ORDER BY PERNO")))
      officers_.push_back({r.value(0).toStdString(), r.value(1).toStdString(), r.value(2).toStdString()});
    // officer() draws an index into officers_, and writeVisitors uses the first officer, so an
    // empty employee master must stop here.
    if (officers_.empty()) throw SuiteError(QStringLiteral("Demo bookings: the employee master has no officers."));
    // The judge and watch type tables may be empty. The code that uses them then writes no judge
    // or watch type.
    for (const QStringList &r : dbs_.jail->select(QStringLiteral("SELECT JUDGE FROM CFGJUDGE ORDER BY JUDGE")))
      judges_.push_back(r.value(0).toStdString());
    for (const QStringList &r :
         dbs_.jail->select(QStringLiteral("SELECT UniqueKey FROM CFGWATCHTYPE ORDER BY Description")))
      watchTypes_.push_back(r.value(0).toStdString());
  }

  // Uses one draw per call, and officers_ is known to be non-empty after read().
  const Officer &officer() { return officers_[size_t(d_.below((long long)officers_.size()))]; }
  // others_ is never empty once writePersons has run, since it always adds at least five persons.
  const PersonRow &other() { return others_[size_t(d_.below((long long)others_.size()))]; }
  // Gives the year modulo 100, zero-padded, so a year ending in 5 gives "05".
  std::string yy(const QDateTime &t) const { return fmt("%02lld", t.date().year() % 100); }

  // ---- Persons of the master name index ----------------------------------
  void writePersons() {
    Insert mni(*dbs_.mni, "MNI",
               {"ECSOID",     "LNAME",  "FNAME",     "MNAME",     "TITLE",     "DOB",       "RACE",
                "SEX",        "HEIGHT", "WEIGHT",    "HAIR",      "EYES",      "SSN",       "B_COUNTY",
                "CITIZEN_OF", "SID",    "HENRY_TOP", "HENRY_BOT", "I_SUICIDE", "I_CONSXOF", "I_REGSXPR",
                "I_VIOLENT",  "KARROW", "JAILHIST",  "WARACT",    "B_CITY",    "B_STATE",   "UNIQUEKEY"});
    Insert add(*dbs_.mni, "MNI_ADD",
               {"ECSOID", "HOUSENU", "QUAD", "STREET", "HOUSESU", "CITY", "STATE", "ZIP", "CURRENTADD", "DATE",
                "UNIQUEKEY"});
    Insert phone(*dbs_.mni, "MNI_PHONE", {"ECSOID", "PHONE", "PHONETYPE", "PRIMARYNUMBER", "DATE", "UNIQUEKEY"});
    Insert occu(*dbs_.mni, "MNI_OCCU", {"ECSOID", "DATE", "TITLE", "BUSINESS", "UNIQUEKEY"});
    // The newest booking of each person describes the person.
    std::map<std::string, const BookingRow *> newest;
    std::map<std::string, bool> inCustody, bookedBefore;
    for (const BookingRow &b : bookings_) {
      // The map slot starts out null for a person seen for the first time. The reference lets the
      // newer booking replace it in place, and on equal times the first one read stays.
      const BookingRow *&n = newest[b.ecsoid];
      if (!n || b.booked > n->booked) n = &b;
      (b.released ? bookedBefore : inCustody)[b.ecsoid] = true;
    }
    // std::map goes through the persons in ECSOID order, which fixes the order of the draws.
    for (const auto &[ecsoid, b] : newest) {
      mni.text(ecsoid)
          .text(b->lname)
          .textOrNull(b->fname)
          .textOrNull(b->mname)
          .textOrNull(b->title)
          .textOrNull(b->dob)
          .text(b->race)
          .text(b->sex)
          .text(b->height)
          .integer(b->weight)
          .text(b->hair)
          .text(b->eyes)
          .textOrNull(b->ssn)
          .text("HALVERN")
          .text("USA")
          .text(fmt("OH%08lld", d_.between(1, 99999999)));
      // About one person in ten gets the two fingerprint class texts. Everyone else gets NULL in
      // both columns.
      if (d_.chance(0.1))
        mni.text("PI 17 W IOM").text("OI 16 U OMI");
      else
        mni.null().null();
      // These fill I_SUICIDE through WARACT in column order. KARROW and JAILHIST come from the
      // custody flags rather than from draws.
      mni.bit(d_.chance(0.04))
          .bit(d_.chance(0.03))
          .bit(d_.chance(0.01))
          .bit(d_.chance(0.08))
          .bit(inCustody.count(ecsoid) ? 1 : 0)
          .bit(bookedBefore.count(ecsoid) ? 1 : 0)
          .bit(d_.chance(0.03));
      birthPlace(mni, ecsoid);
      mni.text(d_.key()).row();
      // A person without a street on the newest booking gets no address row.
      if (!b->street.empty())
        add.text(ecsoid)
            .textOrNull(b->houseno)
            .textOrNull(quadOf(ecsoid))
            .text(b->street)
            .textOrNull(suiteOf(ecsoid))
            .text(b->city)
            .text(b->state)
            .text(b->zip)
            .bit(1)
            .text(dateOf(b->booked))
            .text(d_.key())
            .row();
      // About 70% of persons get a primary phone, with the phone type drawn from the three codes.
      if (d_.chance(0.7))
        phone.text(ecsoid)
            .text(fmt("555-%04lld", d_.between(100, 9999)))
            .integer(d_.pick(std::array{104000, 104001, 104002}))
            .bit(1)
            .text(dateOf(b->booked))
            .text(d_.key())
            .row();
      if (d_.chance(0.4))
        occu.text(ecsoid).text(dateOf(b->booked)).text(d_.pick(kJobs)).text(d_.pick(kBusinesses)).text(d_.key()).row();
    }
    // Persons who are victims or visitors, never booked.
    const int count = int(newest.size() / 3) + 5;
    for (int i = 0; i < count; ++i) {
      PersonRow p;
      // For example, i = 0 gives an ID ending in MNI900001.
      p.ecsoid = "HCSO" + yy(now_) + fmt("MNI9%05lld", i + 1);
      p.lname = d_.pick(kLastNames);
      p.fname = d_.pick(kFirstNames);
      p.sex = d_.chance(0.5) ? "F" : "M";
      p.race = d_.pick(std::array{"W", "B", "H", "A"});
      // About 10% are minors aged 8 to 17, and the rest are 18 to 80.
      const int age = d_.chance(0.1) ? int(d_.between(8, 17)) : int(d_.between(18, 80));
      // The birth date goes back age years and then 1 to 360 more days, so the person has turned
      // that age.
      p.dob = dateOf(QDateTime(now_.date().addYears(-age).addDays(-d_.between(1, 360)), QTime(0, 0)));
      // Uses the same columns as a booked person, with fixed looks, no SSN, SID or fingerprint
      // classes, and no custody flags. Only WARACT is drawn.
      mni.text(p.ecsoid)
          .text(p.lname)
          .text(p.fname)
          .null()
          .null()
          .text(p.dob)
          .text(p.race)
          .text(p.sex)
          .text("507")
          .integer(d_.between(100, 250))
          .text("BRO")
          .text("BRO")
          .null()
          .text("HALVERN")
          .text("USA")
          .null()
          .null()
          .null()
          .bit(0)
          .bit(0)
          .bit(0)
          .bit(0)
          .bit(0)
          .bit(0)
          .bit(d_.chance(0.05));
      birthPlace(mni, p.ecsoid);
      mni.text(d_.key()).row();
      add.text(p.ecsoid)
          .text(fmt("%lld", d_.between(1, 9000)))
          .textOrNull(quadOf(p.ecsoid))
          .text("MAPLE AVE")
          .textOrNull(suiteOf(p.ecsoid))
          .text("HALVERN")
          .text("OH")
          .text("44100")
          .bit(1)
          .text(dateOf(now_))
          .text(d_.key())
          .row();
      others_.push_back(p);
    }
  }

  // Birth place and the parts of a current address that not every person
  // has, taken from the person number (they draw nothing, so the rest of
  // the demo rows stay as they were).
  static unsigned personHash(const std::string &ecsoid) {
    // Starts at 7 and then works h = h * 31 + byte over the ID. Unsigned arithmetic wraps, so
    // every ID gives a value.
    unsigned h = 7;
    for (char c : ecsoid) h = h * 31 + unsigned(static_cast<unsigned char>(c));
    return h;
  }
  static void birthPlace(Insert &mni, const std::string &ecsoid) {
    const unsigned h = personHash(ecsoid);
    // One hash in ten has no birth place, and both columns become NULL.
    if (h % 10 == 0) {
      mni.null().null();
      return;
    }
    // The city comes from the hash modulo the city list size. The state is KY when the hash modulo
    // 6 is 1, WV when it is 2, and OH otherwise.
    mni.text(demo::kCities[h % demo::kCities.size()].name).text(h % 6 == 1 ? "KY" : h % 6 == 2 ? "WV" : "OH");
  }
  static std::string quadOf(const std::string &ecsoid) {
    // Dividing first uses other digits of the hash than birthPlace. A remainder of 0 gives N, 1
    // gives SW, and anything else gives no quadrant.
    const unsigned h = personHash(ecsoid) / 10;
    return h % 5 == 0 ? "N" : h % 5 == 1 ? "SW" : "";
  }
  static std::string suiteOf(const std::string &ecsoid) {
    const unsigned h = personHash(ecsoid) / 50;
    // When (hash / 50) modulo 6 is 0, the suite is a number from 1 to 40; otherwise it is empty.
    return h % 6 == 0 ? fmt("%u", 1 + h % 40) : "";
  }

  void writeBusinesses() {
    Insert mbi(*dbs_.mbi, "MBI", {"ECSOBID", "BUSINESSNAME", "STREET", "CITY", "STATE", "ZIP", "PHONE", "UNIQUEKEY"});
    // Three bail bondsmen, with IDs ending MBI000001 to MBI000003 and phones 555-0200 to 555-0202.
    // Their IDs are kept as bond payers for cases.
    for (int i = 0; i < 3; ++i) {
      const std::string id = "HCSO" + yy(now_) + fmt("MBI%06lld", i + 1);
      mbi.text(id)
          .text(fmt("ACE BAIL BONDS %lld", i + 1))
          .text("COURT ST")
          .text("HALVERN")
          .text("OH")
          .text("44100")
          .text(fmt("555-02%02lld", i))
          .text(d_.key())
          .row();
      bondsmen_.push_back(id);
    }
  }

  // ---- Cases, charges, dispositions, victims and arrest reports -------------
  void writeCasesAndArrests() {
    Insert cases(*dbs_.jail, "KRCASE",
                 {"CASENO",
                  "CASEINT",
                  "BOOKNO",
                  "ECSOID",
                  "CaseID",
                  "ACTIVE",
                  "CANCEL",
                  "Seal",
                  "STATUS",
                  "COURT",
                  "COURTCASENUM",
                  "ARRESTNO",
                  "OFFENSENO",
                  "ARROFFNAME",
                  "ARROFFNO",
                  "AGENCY",
                  "AGENCYNAME",
                  "ARR_DATE",
                  "ARR_TIME",
                  "OBTS",
                  "ADDBY",
                  "ADDBYNO",
                  "TransmitStatusKey",
                  "FIRSTAPPEARANCEDONE",
                  "PROBABLECAUSE",
                  "NOPROBABLECAUSE",
                  "BONDNONE",
                  "BONDLEO",
                  "BONDLEOAMOUNT",
                  "BONDJUD",
                  "BONJUDNAME",
                  "BONDJUDGEAMOUNT",
                  "BONDCASH",
                  "BONDAMOUNT",
                  "BONDSATISFIED",
                  "BondPaidByNo",
                  "FINESATISFIED",
                  "CaseGroup",
                  "CaseStartTime",
                  "CaseTimeRemaining",
                  "UNIQUEKEY"});
    Insert charges(
        *dbs_.jail, "KRCHARGE",
        {"CHARGENO", "CHARGEINT", "CASENO", "BOOKNO", "ECSOID", "FSN", "FSDESC", "COUNTS", "GOC", "ACL", "ACD", "DV",
         "HC", "FCICCODEV", "CHRGDISPO", "FINE", "BONDCHARGEAMOUNT", "PublicRecord", "UNIQUEKEY"});
    Insert dispos(*dbs_.jail, "KRDISPO",
                  {"CASENO", "BOOKNO", "MNINO", "DISPONO", "DISPOCODE", "DISPODESC", "ENTRYDATE", "ENTRYTIME",
                   "OFFICERNO", "ENTRYBYOFF", "DISPOCOMMENTS", "NEXTDISPODAY", "NEXTDISPOTIME", "UNIQUEKEY"});
    Insert victims(*dbs_.jail, "KRVICTIM",
                   {"BOOKNO", "ECSOID", "CASENO", "VICECSOID", "RELATIONSHIP", "NOTIFYOFREL", "ARRESTNO", "ENTRYDATE",
                    "ENTRYTIME", "VIC_UPDATE", "UNIQUEKEY"});
    Insert arrests(
        *dbs_.arrest, "Arrest",
        {"ARRESTTYPE", "WARSTATUS", "OTTIC",      "OFFENSENO",    "ARRESTNO",   "KARROWNO", "OBTS",        "REPORTDATE",
         "COURTCASE",  "ECSOID",    "OCCUR_DATE", "SENTJUDGE",    "RCVDJUDGE",  "JUDBOND",  "JUDNONE",     "JUDCASH",
         "JUDANY",     "JUDPRO",    "JUDPTR",     "LEOBOND",      "LEO_NONE",   "LEO_ROR",  "LEO_OPTION3", "ARR_DATE",
         "ARR_TIME",   "ARROFFNO",  "ARROFFNAME", "REPOFFAGENCY", "LJBONDFLAG", "UNIQUEKEY"});
    Insert persons(*dbs_.arrest, "Arr_Per",
                   {"ArrestReportUniqueFKey", "ARRESTNO", "ARRESTTYPE", "CODE", "ECSOID", "LNAME", "FNAME", "MNAME",
                    "DOB", "RACE", "SEX", "UNIQUEKEY"});
    Insert afss(*dbs_.arrest, "Arr_Afss",
                {"ARRESTNO", "CHARGENUM", "GOC", "ACL", "ACD", "FSN", "COUNTS", "FCICCODEV", "FSDESC", "DV", "HC",
                 "BONDAMT", "UNIQUEKEY"});
    int arrestSeq = 0, caseSeq = 0;
    for (const BookingRow &b : bookings_) {
      // Every current booking gets cases, but a released one only about 35% of the time.
      // caseCounts_ therefore lists only bookings with cases.
      if (b.released && !d_.chance(0.35)) continue;
      const int caseCount = d_.chance(0.3) ? 2 : 1;
      caseCounts_[b.bookno] = caseCount;
      for (int c = 1; c <= caseCount; ++c) {
        // Case numbers restart for each booking, as CASE0001 and CASE0002.
        const std::string caseNo = fmt("CASE%04lld", c);
        const Officer &o = officer();
        // How the bond was decided: 0 officer's side, 1 judge, 2 no bond,
        // 3 a judge's amount without an option (the report then counts as
        // having no judge bond information).
        const int bondSide = int(d_.below(4));
        // Only a booking's first case can have an arrest report, and it has one about 60% of the
        // time. Arrest numbers run on one sequence across all bookings.
        const bool hasArrest = c == 1 && d_.chance(0.6);
        const std::string arrestNo = hasArrest ? "HCSO" + yy(b.booked) + fmt("ARR%06lld", ++arrestSeq) : std::string();
        // Officer bonds are 500 to 25,000 in steps of 500, and judge bonds are 1,000 to 50,000 in
        // steps of 1,000. Each side that does not apply gets 0.
        const double leoBond = bondSide == 0 ? double(d_.between(1, 50) * 500) : 0;
        const double judgeBond = bondSide == 1 || bondSide == 3 ? double(d_.between(1, 50) * 1000) : 0;
        // A judge of the judge table, in turn by the case (no draw, so the
        // rest of the demo stays as it is).
        const std::string judge = judges_.empty() ? std::string() : judges_[size_t(caseSeq++) % judges_.size()];
        // Only released bookings can be sentenced.
        const bool sentenced = b.released && d_.chance(0.5);
        const std::string caseKey = d_.key();
        // The arrest happens 30 minutes to 2 hours before the booking.
        const QDateTime arrested = b.booked.addSecs(-d_.between(1800, 7200));
        // The draws in this chain happen left to right, since C++17 sequences each call's object
        // before its arguments, so the column order is also the draw order. BONDAMOUNT is the sum
        // of the two bonds, and the key is stored both as CaseID and as UNIQUEKEY.
        cases.text(caseNo)
            .integer(c)
            .text(b.bookno)
            .text(b.ecsoid)
            .text(caseKey)
            .bit(b.released ? 0 : 1)
            .bit(b.released && !sentenced ? int(d_.chance(0.5)) : 0)
            .bit(0)
            .text(d_.pick(std::array{"FEL", "MIS", "TRF"}))
            .text(d_.pick(kCourts))
            .text(fmt("%02lld-CF-%06lld", b.booked.date().year() % 100, d_.between(1, 999999)))
            .textOrNull(arrestNo)
            .textOrNull(hasArrest ? fmt("HCSO%06lld", d_.between(1, 999999)) : "")
            .text(o.name)
            .text(o.perno)
            .text("HCSO")
            .text("HALVERN COUNTY SHERIFF'S OFFICE")
            .text(dateOf(arrested))
            .text(timeOf(arrested))
            .text(fmt("OBTS%08lld", d_.between(1, 99999999)))
            .text(o.name)
            .text(o.perno)
            .integer(d_.between(1, 3))
            .bit(b.released ? 1 : int(d_.chance(0.5)))
            .bit(int(d_.chance(0.6)))
            .bit(0)
            .bit(bondSide == 2)
            .bit(bondSide == 0)
            .real(leoBond)
            .bit(bondSide == 1 || bondSide == 3)
            .textOrNull(judgeBond > 0 ? judge : "")
            .real(judgeBond)
            .bit(bondSide == 1)
            .real(leoBond + judgeBond)
            .bit(b.released ? 1 : 0);
        // About 15% of cases record who paid the bond: a bondsman 60% of the time, otherwise a
        // never-booked person.
        if (d_.chance(0.15))
          cases.text(d_.chance(0.6) ? bondsmen_[size_t(d_.below((long long)bondsmen_.size()))] : other().ecsoid);
        else
          cases.null();
        cases.bit(sentenced).integer(sentenced ? 1 : 0);
        // A sentenced case gets a start time at the booking and no time remaining. Open cases
        // leave both columns NULL.
        if (sentenced)
          cases.text(stamp(b.booked)).real(0);
        else
          cases.null().null();
        cases.text(caseKey).row();

        // Each case has one to three charges, numbered again from CHRG0001. GOC and ACL both take
        // the statute's level.
        const int chargeCount = int(d_.between(1, 3));
        for (int k = 1; k <= chargeCount; ++k) {
          const Statute &s = d_.pick(kStatutes);
          // A case without a bond sets every charge bond to 0. Otherwise each charge gets 250 to
          // 5,000.
          const double bond = bondSide == 2 ? 0 : double(d_.between(1, 20) * 250);
          charges.text(fmt("CHRG%04lld", k))
              .integer(k)
              .text(caseNo)
              .text(b.bookno)
              .text(b.ecsoid)
              .text(s.fsn)
              .text(s.desc)
              .integer(d_.between(1, 2))
              .text(s.level)
              .text(s.level)
              .text(s.degree)
              .bit(d_.chance(0.05))
              .bit(d_.chance(0.02))
              .text(s.code)
              .text(sentenced ? "SENT" : "OPEN")
              .real(sentenced ? double(d_.between(1, 10) * 100) : 0)
              .real(bond)
              .bit(1)
              .text(d_.key())
              .row();
          // The arrest report's charge list repeats each charge only for a case that has a report.
          if (hasArrest)
            afss.text(arrestNo)
                .text(fmt("%lld", k))
                .text(s.level)
                .text(s.level)
                .text(s.degree)
                .text(s.fsn)
                .integer(1)
                .text(s.code)
                .text(s.desc)
                .bit(0)
                .bit(0)
                .real(bond)
                .text(d_.key())
                .row();
        }
        // About half the cases of current bookings have a disposition continuing them to a hearing
        // 1 to 30 days ahead, at half past an hour from 8 to 15.
        if (!b.released && d_.chance(0.5)) {
          const QDateTime next(now_.date().addDays(d_.between(1, 30)), QTime(int(d_.between(8, 15)), 30));
          const Officer &e = officer();
          dispos.text(caseNo)
              .text(b.bookno)
              .text(b.ecsoid)
              .text("DISPO0001")
              .null()
              .text("CONTINUED TO NEXT HEARING")
              .text(dateOf(b.booked))
              .text(timeOf(b.booked))
              .text(e.perno)
              .text(e.name)
              .text("Reset by the court")
              .text(dateOf(next))
              .text(timeOf(next))
              .text(d_.key())
              .row();
        }
        std::string victim;
        // About 20% of cases name a never-booked person as victim. That person is also added to
        // the arrest report below when there is one.
        if (d_.chance(0.2)) {
          victim = other().ecsoid;
          victims.text(b.bookno)
              .text(b.ecsoid)
              .text(caseNo)
              .text(victim)
              .text(d_.pick(kRelationships))
              .bit(d_.chance(0.5))
              .textOrNull(arrestNo)
              .text(dateOf(b.booked))
              .text(timeOf(b.booked))
              .bit(1)
              .text(d_.key())
              .row();
        }
        // Cases without an arrest report stop here. Their victim row above is still written.
        if (!hasArrest) continue;
        const std::string reportKey = d_.key();
        const Officer &ao = officer();
        // The report's judge fields carry fixed names only for bond sides 1 and 3, matching what
        // the case's bond side means. The officer's name is cut to 25 characters.
        arrests.text("A")
            .text("N")
            .bit(0)
            .text(fmt("HCSO%06lld", d_.between(1, 999999)))
            .text(arrestNo)
            .textOrNull(d_.chance(0.7) ? b.bookno : "")
            .text(fmt("OBTS%08lld", d_.between(1, 99999999)))
            .text(dateOf(arrested))
            .text(fmt("%02lld-CF-%06lld", b.booked.date().year() % 100, d_.between(1, 999999)))
            .text(b.ecsoid)
            .text(dateOf(arrested))
            .textOrNull(bondSide == 1 ? "ALDRIDGE" : "")
            .textOrNull(bondSide == 3 ? "BEAUMONT" : "")
            .real(judgeBond)
            .bit(bondSide == 2)
            .bit(bondSide == 1)
            .bit(0)
            .bit(0)
            .bit(0)
            .real(leoBond)
            .bit(0)
            .bit(bondSide == 0)
            .bit(0)
            .text(dateOf(arrested))
            .text(arrested.time().toString(QStringLiteral("HH:mm")).toStdString())
            .text(fmt("%lld", d_.between(100, 999)))
            .text(ao.name.substr(0, 25))
            .text("HCSO")
            .bit(0)
            .text(reportKey)
            .row();
        // The arrestee row is linked to the report through its key and marked as type A.
        persons.text(reportKey)
            .text(arrestNo)
            .text("A")
            .text("A")
            .text(b.ecsoid)
            .text(b.lname)
            .textOrNull(b.fname)
            .textOrNull(b.mname)
            .textOrNull(b.dob)
            .text(b.race)
            .text(b.sex)
            .text(d_.key())
            .row();
        if (!victim.empty()) {
          const PersonRow *v = nullptr;
          // victim came from others_, so this search always finds the person and v is never null.
          // When IDs repeat, the last match is kept.
          for (const PersonRow &p : others_)
            if (p.ecsoid == victim) v = &p;
          persons.text(reportKey)
              .text(arrestNo)
              .text("A")
              .text("V")
              .text(v->ecsoid)
              .text(v->lname)
              .text(v->fname)
              .null()
              .text(v->dob)
              .text(v->race)
              .text(v->sex)
              .text(d_.key())
              .row();
        }
      }
    }
  }

  // ---- Events, screenings and property -----------------------------------------
  void writeEvents() {
    Insert events(*dbs_.jail, "KREVENT",
                  {"EVENTNO", "EVENTINT", "BOOKNO", "ECSOID", "INFO", "INCIDENT", "DISCIPLINE", "GAIN", "USEOFFORCE",
                   "REPORTDATE", "REPORTTIME", "OCCURFROMD", "OCCURFROMT", "REPOFFNAME", "REPOFFNO", "LOCATION",
                   "COMMENTS", "VIC_UPDATE", "UNIQUEKEY"});
    Insert people(
        *dbs_.jail, "KREVNPER",
        {"EVNT_UNIQUEKEY", "LINKTOEVN", "LINKTOKR", "LINKINMNI", "PERSONTYPE", "PERECSOID", "INVOVLED_BOOKNO", "LNAME",
         "FNAME", "MNAME", "RACE", "SEX", "ST_DATE", "ST_TIME", "EVNT_GENERATED", "INCDNT_GENERATED", "UNIQUEKEY"});
    Insert tickets(*dbs_.jail, "KRTICKET",
                   {"TICKETNO", "TICKETINT", "BOOKNO", "ECSOID", "EVENTNO", "FACICODE", "FACILITY", "LNAME", "FNAME",
                    "MNAME", "CELLNO", "DATE", "TIME", "LOCATION", "COMMENTS", "UNIQUEKEY"});
    for (const BookingRow &b : bookings_) {
      // About 30% of current bookings get one event, so each event number is EVN0001 within its
      // booking.
      if (b.released || !d_.chance(0.3)) continue;
      // The event takes place 1 hour to 5 days after booking.
      const QDateTime at = b.booked.addSecs(d_.between(3600, 5 * 86400));
      const std::string key = d_.key();
      const Officer &o = officer();
      // A discipline event also gets a ticket that names the same event number.
      const bool discipline = d_.chance(0.4);
      events.text("EVN0001")
          .integer(1)
          .text(b.bookno)
          .text(b.ecsoid)
          .bit(0)
          .bit(int(d_.chance(0.5)))
          .bit(discipline)
          .bit(0)
          .bit(d_.chance(0.1))
          .text(dateOf(at))
          .text(timeOf(at))
          .text(dateOf(at))
          .text(timeOf(at))
          .text(o.name)
          .text(o.perno)
          .text(d_.pick(kLocations))
          .text("Verbal altercation with another inmate")
          .bit(0)
          .text(key)
          .row();
      // The inmate is the involved person, linked to the event through the event's key.
      people.text(key)
          .text("EVN0001")
          .text(b.bookno)
          .text(b.ecsoid)
          .text("I")
          .text(b.ecsoid)
          .text(b.bookno)
          .text(b.lname)
          .textOrNull(b.fname)
          .textOrNull(b.mname)
          .text(b.race)
          .text(b.sex)
          .text(dateOf(at))
          .text(timeOf(at))
          .bit(1)
          .bit(0)
          .text(d_.key())
          .row();
      if (discipline)
        tickets.text("TCK001")
            .integer(1)
            .text(b.bookno)
            .text(b.ecsoid)
            .text("EVN0001")
            .text(b.facicode)
            .text(b.facility)
            .text(b.lname)
            .textOrNull(b.fname)
            .textOrNull(b.mname)
            .textOrNull(b.cellno)
            .text(dateOf(at))
            .text(timeOf(at))
            .text(d_.pick(kLocations))
            .text("First warning")
            .text(d_.key())
            .row();
    }
  }

  void writeScreenings() {
    Insert med(
        *dbs_.jail, "KRMEDI",
        {"MEDICALNO", "MEDICALINT", "BOOKNO", "ECSOID", "RPTDATE", "RPTTIME", "MEDICALHISTBY", "MEDICALHISTBYNO",
         "PULSE", "BLOODPRESSURE", "CONSCIOUS", "NORMALBEHAV", "SMOKE", "ASTHMA", "DIABETES", "GLASSES", "UNIQUEKEY"});
    for (const BookingRow &b : bookings_) {
      // About half the current bookings get a medical screening, taken 10 minutes to 2 hours after
      // booking.
      if (b.released || !d_.chance(0.5)) continue;
      const Officer &o = officer();
      const QDateTime at = b.booked.addSecs(d_.between(600, 7200));
      med.text("MED0001")
          .integer(1)
          .text(b.bookno)
          .text(b.ecsoid)
          .text(dateOf(at))
          .text(timeOf(at))
          .text(o.name)
          .text(o.perno)
          .text(fmt("%lld", d_.between(55, 100)))
          .text(fmt("%lld/%lld", d_.between(105, 150), d_.between(65, 95)))
          .bit(1)
          .bit(1)
          .bit(d_.chance(0.4))
          .bit(d_.chance(0.1))
          .bit(d_.chance(0.08))
          .bit(d_.chance(0.3))
          .text(d_.key())
          .row();
    }
  }

  void writeProperty() {
    Insert groups(*dbs_.jail, "KRIPROP",
                  {"PROPERTYNO", "PROPERTYINT", "BOOKNO", "ECSOID", "COMMENTS", "RECDATE", "RECTIME", "RECOFFNO",
                   "RECOFFNAME", "PROPRELEASE", "LOCATION", "LOCATIONCODE", "VIC_UPDATE", "UNIQUEKEY"});
    for (const BookingRow &b : bookings_) {
      // Property is recorded for about 50% of current and 20% of released bookings. PROPRELEASE
      // marks the released ones.
      if (!d_.chance(b.released ? 0.2 : 0.5)) continue;
      const Officer &o = officer();
      groups.text("PROP0001")
          .integer(1)
          .text(b.bookno)
          .text(b.ecsoid)
          .text("Clothing and personal effects")
          .text(dateOf(b.booked))
          .text(timeOf(b.booked))
          .text(o.perno)
          .text(o.name)
          .bit(b.released ? 1 : 0)
          .text("PROPERTY ROOM")
          .text("PROP")
          .bit(0)
          .text(d_.key())
          .row();
    }
    // A released booking's property went back to the inmate at the
    // release, returned by the releasing officer.
    dbs_.jail->exec(QStringLiteral(
        "UPDATE KRIPROP SET RETDATE = (SELECT h.RELDATE FROM KRHISTO h WHERE h.BOOKNO = KRIPROP.BOOKNO), "
        "  RETTIME = (SELECT h.RELTIME FROM KRHISTO h WHERE h.BOOKNO = KRIPROP.BOOKNO), "
        "  RETOFFNO = (SELECT h.RELOFFNO FROM KRHISTO h WHERE h.BOOKNO = KRIPROP.BOOKNO), "
        "  RETOFFNAME = (SELECT h.RELOFFNAME FROM KRHISTO h WHERE h.BOOKNO = KRIPROP.BOOKNO), "
        "  RELEASETOMNINO = ECSOID, "
        "  RELEASETONAME = (SELECT TRIM(h.LNAME || ', ' || IFNULL(h.FNAME, '') || ' ' || IFNULL(h.MNAME, '')) "
        "                   FROM KRHISTO h WHERE h.BOOKNO = KRIPROP.BOOKNO) "
        "WHERE PROPRELEASE = 1 AND BOOKNO IN (SELECT BOOKNO FROM KRHISTO)"));
  }

  // ---- Visitors ---------------------------------------------------------------------
  void writeVisitors() {
    Insert visit(
        *dbs_.jail, "KRVISIT",
        {"VisitNo", "INM_BOOKNO", "INM_ECSOID", "VECSOID",      "DATE",     "TIME",       "FNAME",     "LNAME",
         "RACE",    "SEX",        "DOB",        "ALLOWED",      "STATUS",   "ACTIVE",     "COMPLETED", "PermanentBan",
         "EXPIRED", "FACILITY",   "FACICODE",   "RELATIONSHIP", "USERNAME", "VIC_UPDATE", "UNIQUEKEY"});
    Insert log(*dbs_.jail, "KRVSTLOG",
               {"BOOKNO", "ECSOID", "VECSOID", "ILNAME", "IFNAME", "IMNAME", "VLNAME", "VFNAME", "RELATIONSHIP",
                "FACICODE", "VISITDATE", "TIMEIN", "TIMEOUT", "TOTALTIME", "ACTIVE", "COMPLETED", "UNIQUEKEY"});
    Insert scheduled(*dbs_.jail, "KRVisitScheduled",
                     {"KRVisitFKey", "KRVSTLogFKey", "ScheduledDateTime", "ConfirmedNoShow", "UniqueKey"});
    Insert restriction(*dbs_.jail, "KRVisitRestrictionLog",
                       {"BookNo", "Status", "EnteredOn", "EnteredByPerNo", "ExpireDate", "Comment", "UniqueKey"});
    // Each booking with visits not allowed gets one restriction entry, made by the first officer
    // in PERNO order.
    const auto blocked = dbs_.jail->select(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ALLOWVISIT = 0"));
    for (const QStringList &r : blocked)
      restriction.text(r.value(0))
          .integer(0)
          .text(stamp(now_.addDays(-1)))
          .text(officers_.front().perno)
          .null()
          .text("Default record added for restricted visitation.")
          .text(d_.key())
          .row();
    for (const BookingRow &b : bookings_) {
      // About 30% of current bookings list one or two visitors.
      if (b.released || !d_.chance(0.3)) continue;
      const int n = int(d_.between(1, 2));
      std::string previous;
      for (int i = 1; i <= n; ++i) {
        // A person is on a booking's list once.
        const PersonRow *drawn = &other();
        for (int tries = 0; drawn->ecsoid == previous && tries < 8; ++tries) drawn = &other();
        // After eight redraws that still return the same person, this slot is skipped. VisitNo can
        // then stop at 1 when two slots were drawn.
        if (drawn->ecsoid == previous) continue;
        const PersonRow &p = *drawn;
        previous = p.ecsoid;
        // Status 1, allowed, is drawn 85% of the time. Otherwise status 0 and status 2 are each
        // drawn half the time.
        const int status = d_.chance(0.85) ? 1 : d_.chance(0.5) ? 0 : 2;
        const std::string key = d_.key();
        visit.integer(i)
            .text(b.bookno)
            .text(b.ecsoid)
            .text(p.ecsoid)
            .text(dateOf(b.booked))
            .text(timeOf(b.booked))
            .text(p.fname)
            .text(p.lname)
            .text(p.race)
            .text(p.sex)
            .text(p.dob)
            .bit(status == 1)
            .integer(status)
            .bit(0)
            .bit(0)
            .bit(status == 2 && d_.chance(0.5));
        // Only status 2 gets an expiry date, from 10 days back to 60 days ahead, and only status 2
        // can be a permanent ban.
        if (status == 2)
          visit.text(dateOf(now_.addDays(d_.between(-10, 60))));
        else
          visit.null();
        visit.text(b.facility).text(b.facicode).text(d_.pick(kRelationships)).text("demo").bit(0).text(key).row();
        // Only allowed visitors get visit logs and scheduled visits.
        if (status != 1) continue;
        if (d_.chance(0.6)) {
          // The logged visit lasts 30 minutes, starts on the hour from 9 to 16, and falls 1 to 10
          // days ago.
          const QDateTime in(now_.date().addDays(-d_.between(1, 10)), QTime(int(d_.between(9, 16)), 0));
          log.text(b.bookno)
              .text(b.ecsoid)
              .text(p.ecsoid)
              .text(b.lname)
              .textOrNull(b.fname)
              .textOrNull(b.mname)
              .text(p.lname)
              .text(p.fname)
              .text("FRIEND")
              .text(b.facicode)
              .text(dateOf(in))
              .text(timeOf(in))
              .text(timeOf(in.addSecs(1800)))
              .text("00:30:00")
              .bit(0)
              .bit(1)
              .text(d_.key())
              .row();
        }
        if (d_.chance(0.5)) {
          const QDateTime at(now_.date().addDays(d_.between(1, 14)), QTime(int(d_.between(9, 16)), 0));
          // The scheduled visit points at its visit through the visit's key, 1 to 14 days ahead.
          scheduled.text(key).null().text(stamp(at)).bit(0).text(d_.key()).row();
        }
      }
    }
  }

  // ---- Check-ins, tracking, logs ------------------------------------------------------
  void writeCheckInsAndTracking() {
    Insert checkIn(
        *dbs_.jail, "CheckInOut",
        {"BookNo", "CheckInOutId", "CheckInTime", "CheckInReasonCode", "CheckInOfficerName", "CheckInOfficerNumber",
         "CheckOutTime", "CheckOutReasonCode", "CheckOutOfficerName", "CheckOutOfficerNumber", "UniqueKey"});
    Insert tracking(*dbs_.jail, "INMATETRACKING",
                    {"BOOKNO",
                     "MNINO",
                     "LNAME",
                     "FNAME",
                     "MNAME",
                     "TITLE",
                     "FACICODE",
                     "LOCATION",
                     "NEXTLOCATION",
                     "STATUS",
                     "ACTIVE",
                     "CHECKINDATE",
                     "CHECKINTIME",
                     "CheckInOfficerName",
                     "CHECKINOFFICERNO",
                     "CHECKOUTDATE",
                     "CHECKOUTTIME",
                     "CheckOutOfficerName",
                     "CHECKOUTOFFICERNO",
                     "UNIQUEKEY"});
    for (const BookingRow &b : bookings_) {
      const Officer &o = officer();
      // Every booking gets one check-in at its booking time, with reason code -1.
      checkIn.text(b.bookno).text(d_.key()).text(stamp(b.booked)).integer(-1).text(o.name).text(o.perno);
      // A released booking is checked out a day after booking, with reason code -2. Current
      // bookings leave the four check-out columns NULL.
      if (b.released)
        checkIn.text(stamp(b.booked.addDays(1))).integer(-2).text(o.name).text(o.perno);
      else
        checkIn.null().null().null().null();
      checkIn.text(d_.key()).row();
      // Only current bookings can be tracked, about 40% of them.
      if (b.released || !d_.chance(0.4)) continue;
      // An inmate who is out has left housing for a place, with status 2 and a check-out ten
      // minutes after check-in. Otherwise the inmate is checked in at a place, with status 1.
      const bool out = d_.chance(0.5);
      // The check-in falls 10 minutes to 6 hours before now.
      const QDateTime in = now_.addSecs(-d_.between(600, 6 * 3600));
      tracking.text(b.bookno)
          .text(b.ecsoid)
          .text(b.lname)
          .textOrNull(b.fname)
          .textOrNull(b.mname)
          .textOrNull(b.title)
          .text(b.facicode)
          .text(out ? "HOUSING" : d_.pick(kTrackingPlaces))
          .textOrNull(out ? d_.pick(kTrackingPlaces) : "")
          .integer(out ? 2 : 1)
          .bit(1)
          .text(dateOf(in))
          .text(timeOf(in))
          .text(o.name)
          .text(o.perno);
      if (out)
        tracking.text(dateOf(in.addSecs(600))).text(timeOf(in.addSecs(600))).text(o.name).text(o.perno);
      else
        tracking.null().null().null().null();
      tracking.text(d_.key()).row();
    }
  }

  // The configured requirement the demo's diets name (the demo
  // configuration's "Diabetic diet").
  static constexpr const char *kDiabeticDiet = "2t|MVk5V|dLVddxGgaO9et";

  void writeLogs() {
    Insert log(*dbs_.jail, "KRLOG",
               {"JAILLOGNO", "DATE", "TIME", "LOGENTRY", "OFFICER", "PERNO", "PRIORITY", "LOGCODE", "CODEDESC",
                "FACICODE", "FACILITY", "CellNo", "WatchLogFKey", "EntryDateTime", "UNIQUEKEY"});
    Insert xref(*dbs_.jail, "JL_KR_XREF", {"JAILOGNO", "MNINO", "BOOKNO", "UNIQUEKEY"});
    Insert watch(*dbs_.jail, "KRWatchLog",
                 {"BookNo", "EcsoId", "WatchTypeFKey", "WatchStart", "WatchStartPerNo", "Suspend", "Complete",
                  "UniqueKey"});
    Insert req(*dbs_.jail, "KRSpecialRequirements",
               {"FK_KRUniqueKey", "FK_SRUniqueKey", "StartDate", "EndDate", "Comments", "AddedByPerno", "AddedOn",
                "UniqueKey"});
    Insert adj(*dbs_.jail, "SentenceAdjustments",
               {"AdjustmentID", "BookNo", "AdjustmentTime", "AdjustmentKind", "AdjustmentScope", "AdjustmentAmount",
                "AdjustmentComments", "AdjusterName", "AdjusterID", "UNIQUEKEY"});
    Insert adjCase(*dbs_.jail, "SentenceAdjCaseList", {"AdjustmentID", "BookNo", "CaseNo", "UNIQUEKEY"});
    int logNo = 0, adjustment = 0;
    // Holds an adjustment drawn at a released booking without cases until a released booking with
    // cases takes it.
    struct PendingAdjustment {
      Officer by;
      long long amount;
      std::string key, listKey;
    };
    std::deque<PendingAdjustment> pendingAdjustments;
    for (const BookingRow &b : bookings_) {
      const Officer &o = officer();
      // About 10% of current bookings get a jail log entry from the last three days. Log numbers
      // run on one sequence.
      if (!b.released && d_.chance(0.1)) {
        const std::string no = "HCSO" + yy(now_) + fmt("JLG%06lld", ++logNo);
        const QDateTime at = now_.addSecs(-d_.between(600, 3 * 86400));
        const bool watched = d_.chance(0.5);
        // The watch key is drawn only for a watched inmate. The log's WatchLogFKey then links to
        // that watch, and stays NULL otherwise.
        const std::string watchKey = watched ? d_.key() : std::string();
        // The watch types of the configuration in turn (no draw, so the
        // rest of the demo stays as it is).
        if (watched)
          watch.text(b.bookno)
              .text(b.ecsoid)
              .textOrNull(watchTypes_.empty() ? std::string() : watchTypes_[size_t(logNo) % watchTypes_.size()])
              .text(stamp(at))
              .text(o.perno)
              .bit(0)
              .bit(0)
              .text(watchKey)
              .row();
        log.text(no)
            .text(dateOf(at))
            .text(timeOf(at))
            .text(watched ? "Watch started" : "Inmate moved to holding")
            .text(o.name)
            .text(o.perno)
            .bit(0)
            .text("GEN")
            .text("GENERAL ENTRY")
            .text(b.facicode)
            .text(b.facility)
            .textOrNull(b.cellno)
            .textOrNull(watchKey)
            .text(stamp(at))
            .text(d_.key())
            .row();
        xref.text(no).text(b.ecsoid).text(b.bookno).text(d_.key()).row();
      }
      // About 10% of current bookings get the diet requirement, tied to the booking's key. Half of
      // them end 30 days from now.
      if (!b.released && d_.chance(0.1))
        req.text(b.key)
            .text(kDiabeticDiet)
            .text(dateOf(b.booked))
            .textOrNull(d_.chance(0.5) ? dateOf(now_.addDays(30)) : "")
            .text("Medical diet")
            .text(o.perno)
            .text(stamp(b.booked))
            .text(d_.key())
            .row();
      // A sentence adjustment names one of its booking's cases. One drawn
      // for a booking without cases goes to the next released booking that
      // has cases (its values drawn where it was drawn, so the rest of the
      // demo stays as it is).
      if (b.released && d_.chance(0.1)) {
        // Braced initialization evaluates left to right, so amount, key and list key are drawn in
        // that order.
        pendingAdjustments.push_back({o, d_.between(1, 10), d_.key(), d_.key()});
      }
      const auto cases = caseCounts_.find(b.bookno);
      // The oldest waiting adjustment goes to this booking, including one drawn for this same
      // booking. Adjustments still waiting after the last booking are never written.
      if (b.released && cases != caseCounts_.end() && !pendingAdjustments.empty()) {
        const PendingAdjustment a = pendingAdjustments.front();
        pendingAdjustments.pop_front();
        ++adjustment;
        adj.integer(adjustment)
            .text(b.bookno)
            .text(stamp(b.booked.addDays(2)))
            .integer(1)
            .integer(0)
            .real(double(a.amount))
            .text("Gain time")
            .text(a.by.name)
            .text(a.by.perno)
            .text(a.key)
            .row();
        // The booking's cases in turn.
        const std::string caseNo = fmt("CASE%04lld", 1 + (adjustment - 1) % cases->second);
        adjCase.integer(adjustment).text(b.bookno).text(caseNo).text(a.listKey).row();
      }
    }
  }

  void writeCicRequests() {
    Insert request(*dbs_.jail, "CICRequest",
                   {"CICRequest_FKey", "EmpMast_FKey", "Inmate_FKey", "RequestDate", "UniqueKey"});
    Insert reply(*dbs_.quentar, "CicReplies",
                 {"RequestUniqueFKey", "DATETIME", "MessageType", "MessageText", "UniqueKey"});
    for (const BookingRow &b : bookings_) {
      // About 5% of current bookings get a request an hour after booking. About 70% of those get a
      // reply 40 seconds later, in the other database.
      if (b.released || !d_.chance(0.05)) continue;
      const std::string requestId = d_.key();
      const QDateTime at = b.booked.addSecs(3600);
      request.text(requestId).text(officer().perno).text(b.key).text(stamp(at)).text(d_.key()).row();
      if (d_.chance(0.7))
        reply.text(requestId).text(stamp(at.addSecs(40))).text("WANTED").text("NO RECORD FOUND").text(d_.key()).row();
    }
  }

  void writeDocTotals() {
    Insert totals(*dbs_.jail, "DOCTotals",
                  {"FACICODE", "REPORTDATE", "CATEGORY", "STATUS", "GENDER", "RACE", "ADULT", "TOTAL", "UNIQUEKEY"});
    std::map<std::string, std::array<int, 2>> counts;  // facility: men, women in custody
    for (const BookingRow &b : bookings_)
      if (!b.released) ++counts[b.facicode][b.sex == "F" ? 1 : 0];
    // Each facility with any current booking gets both rows, even when one count is 0.
    for (const auto &[faci, c] : counts) {
      totals.text(faci)
          .text(dateOf(now_))
          .text("POPULATION")
          .text("ALL")
          .text("M")
          .text("ALL")
          .bit(1)
          .integer(c[0])
          .text(d_.key())
          .row();
      totals.text(faci)
          .text(dateOf(now_))
          .text("POPULATION")
          .text("ALL")
          .text("F")
          .text("ALL")
          .bit(1)
          .integer(c[1])
          .text(d_.key())
          .row();
    }
  }

  // Trusties: every fifth booking works in the jail; its trusty status is
  // on the booking row and each day of work credit since booking (at most
  // the last three weeks; a released one's first eight days; Sundays off)
  // is a WorkLog row.
  void writeWorkLogs() {
    struct Trusty {
      const char *code, *desc;
    };
    constexpr Trusty kTrusties[] = {{"KIT", "Kitchen worker"}, {"LAU", "Laundry worker"}, {"OUT", "Outside work crew"}};
    Insert log(*dbs_.jail, "WorkLog",
               {"BookNo", "WorkLogDate", "WorkLogId", "TrustyType", "TrustyTypeDescription", "UniqueKey"});
    int n = 0;
    for (const BookingRow &b : bookings_) {
      // Takes the bookings at positions 2, 7, 12 and so on of the list, current ones first,
      // whether or not they are released.
      if (n++ % 5 != 2) continue;
      const Trusty &t = kTrusties[size_t(d_.below((long long)std::size(kTrusties)))];
      dbs_.jail->exec(QStringLiteral("UPDATE %1 SET TRUSTYSTATUS = '%2' WHERE BOOKNO = '%3'")
                          .arg(QLatin1String(b.released ? "KRHISTO" : "KARROW"), QLatin1String(t.code),
                               QString::fromStdString(b.bookno)));
      // A released inmate worked his first days; a current one the recent ones.
      QDate day = b.booked.date().addDays(1);
      const QDate end = b.released ? day.addDays(8) : now_.date();
      if (!b.released && day < end.addDays(-21)) day = end.addDays(-21);
      for (; day < end; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday) continue;
        log.text(b.bookno)
            .text(dateOf(QDateTime(day, QTime(0, 0))))
            .text(d_.key())
            .text(t.code)
            .text(t.desc)
            .text(d_.key())
            .row();
      }
    }
  }

  // Holds copies of the database pointers, which must outlive run().
  BookingDemoDatabases dbs_;
  QDateTime now_;
  Draw d_;
  std::vector<BookingRow> bookings_;
  std::vector<Officer> officers_;
  std::vector<PersonRow> others_;
  std::vector<std::string> bondsmen_;
  std::vector<std::string> judges_;  // the judge table's, for the cases' bond judges
  std::vector<std::string> watchTypes_;  // the watch type table's keys
  std::map<std::string, int> caseCounts_;  // the cases of each booking that has any, by booking number
};

}  // namespace

void generateBookingDemoData(const BookingDemoDatabases &dbs, const DemoSize &size) {
  // All six databases are needed, and the check happens before anything is written.
  if (!dbs.jail || !dbs.empmast || !dbs.mni || !dbs.mbi || !dbs.arrest || !dbs.quentar)
    throw SuiteError(QStringLiteral("Demo bookings: a database is missing."));
  BookingDemo(dbs, size).run();
}

}  // namespace hv::schema
