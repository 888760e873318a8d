#include "support/suite_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/sys/passwordhash.h"
#include "schema/suite/demosignin.h"
#include "support/testsupport.h"

namespace hv::test {

namespace {
QString checkedPath(const QTemporaryDir &dir) {
  if (!dir.isValid()) throw std::runtime_error("Cannot create a temporary folder for the test suite");
  return dir.path() + QStringLiteral("/suite");
}
}  // namespace

QDateTime TempSuite::demoNow() { return QDateTime(QDate(2024, 3, 14), QTime(10, 30)); }

hv::schema::DemoSize TempSuite::defaultDemoSize() {
  hv::schema::DemoSize size;
  size.now = demoNow();
  return size;
}

namespace {

// Making a suite (tables, demo data, indexes, statistics) takes most of a
// second; a test that makes one for each test function would spend much of
// its time there. So each kind of suite is made once per test process, in a
// folder of its own, and every suite of that kind is a copy of it in which
// the folder names the suite holds (Nolvane.ini, the CFG database's
// ConnectLib) are those of the copy. A suite whose demo data lies around the
// current time is always made anew.
struct SuiteTemplate {
  QTemporaryDir dir;
  QString root;
};

QString templateKey(TempSuite::Kind kind, const hv::schema::DemoSize &size) {
  if (kind == TempSuite::Empty) return QStringLiteral("empty");
  QStringList key{QStringLiteral("demo"),
                  QString::number(size.facilities),
                  QString::number(size.movements),
                  QString::number(size.currentBookings),
                  QString::number(size.releasedBookings),
                  QString::number(size.officers),
                  QString::number(size.seed),
                  size.now.toString(Qt::ISODateWithMs)};
  // The demo officers' passwords come from the environment when it names them.
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString &user : hv::schema::demoSignInUserNames()) {
    const QString var = hv::schema::demoPasswordVariable(user);
    key << (env.contains(var) ? QStringLiteral("=") + env.value(var) : QStringLiteral("-"));
  }
  return key.join(u'\x1f');
}

void copyFolder(const QString &from, const QString &to) {
  if (!QDir().mkpath(to)) throw std::runtime_error(("Cannot create " + to).toStdString());
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + path.mid(from.size());
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) throw std::runtime_error(("Cannot create " + target).toStdString());
    } else if (!QFile::copy(path, target)) {
      throw std::runtime_error(("Cannot copy " + path + " to " + target).toStdString());
    }
  }
}

// Writes the suite's own folder where the copied files name the template's.
void relocate(const hv::schema::SuiteLayout &layout, const QString &fromRoot) {
  QFile ini(layout.iniFile());
  if (!ini.open(QIODevice::ReadOnly)) throw std::runtime_error(("Cannot read " + layout.iniFile()).toStdString());
  QString text = QString::fromUtf8(ini.readAll());
  ini.close();
  text.replace(fromRoot, layout.root());
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text.toUtf8()) < 0)
    throw std::runtime_error(("Cannot write " + layout.iniFile()).toStdString());
  ini.close();

  sqlite3 *db = nullptr;
  const QByteArray cfg = QFile::encodeName(layout.databaseFile(QStringLiteral("CFG")));
  bool ok = sqlite3_open_v2(cfg.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  sqlite3_stmt *st = nullptr;
  if (ok)
    ok = sqlite3_prepare_v2(db,
                            "UPDATE ConnectLib SET ConnString = replace(ConnString, ?1, ?2), "
                            "HelpFile = replace(HelpFile, ?1, ?2), LogFile = replace(LogFile, ?1, ?2)",
                            -1, &st, nullptr) == SQLITE_OK;
  if (ok) {
    const QByteArray from = fromRoot.toUtf8(), to = layout.root().toUtf8();
    sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (!ok) throw std::runtime_error(("Cannot point the copied suite at its folder: " + error).toStdString());
}

}  // namespace

TempSuite::TempSuite(Kind kind, const hv::schema::DemoSize &size) : layout_(checkedPath(dir_)) {
  // Password hashes of test suites take the least work, to keep tests quick.
  hv::sys::setPasswordHashIterations(hv::sys::kMinimumPasswordHashIterations);
  if (kind == Demo && !size.now.isValid()) {
    hv::schema::SuiteBuilder::createDemo(layout_.root(), size);
    return;
  }
  static std::map<QString, std::unique_ptr<SuiteTemplate>> templates;
  std::unique_ptr<SuiteTemplate> &made = templates[templateKey(kind, size)];
  if (!made) {
    auto t = std::make_unique<SuiteTemplate>();
    t->root = checkedPath(t->dir);
    if (kind == Empty)
      hv::schema::SuiteBuilder::createEmpty(t->root);
    else
      hv::schema::SuiteBuilder::createDemo(t->root, size);
    made = std::move(t);
  }
  copyFolder(made->root, layout_.root());
  relocate(layout_, made->root);
}

}  // namespace hv::test

namespace hv::test {
QString TempSuite::installTestLibrary(const QString &fileName, const QString &subdir) const {
  const QString from = binaryDir() + QStringLiteral("/testlibs/") + (subdir.isEmpty() ? QString() : subdir + u'/') + fileName;
  const QString to = layout_.libDir() + u'/' + fileName;
  QDir().mkpath(layout_.libDir());
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw std::runtime_error(("Cannot copy the test library " + from).toStdString());
  return to;
}
}  // namespace hv::test
