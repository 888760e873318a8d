#include "schema/suite/suitebuilder.h"
#include "schema/suite/unionrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <map>
#include <memory>

#include "schema/suite/demoattachments.h"
#include "schema/suite/demobookings.h"
#include "schema/suite/demohousing.h"
#include "schema/suite/demojurisdiction.h"
#include "schema/suite/demoassessments.h"
#include "schema/suite/demoproperty.h"
#include "schema/suite/demorecordview.h"
#include "schema/suite/demoevents.h"
#include "schema/suite/demoincidents.h"
#include "schema/suite/democases.h"
#include "schema/suite/demorecordtabs.h"
#include "schema/suite/demosignin.h"
#include "schema/suite/schemafiles.h"
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

namespace {

bool isCreateIndex(const QString &statement) {
  QString s;
  for (const QString &line : statement.split(u'\n'))
    if (!line.trimmed().startsWith(QLatin1String("--"))) s += line + u'\n';
  static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(s).hasMatch();
}

QString findDatabase(const QStringList &names, const QString &name) {
  for (const QString &n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
  return {};
}

}  // namespace

SuiteLayout::SuiteLayout(const QString &root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {}
QString SuiteLayout::configDir() const { return root_ + QStringLiteral("/Nolvane.Cfg"); }
QString SuiteLayout::iniFile() const { return configDir() + QStringLiteral("/Nolvane.ini"); }
QString SuiteLayout::demoOfficersFile() const { return configDir() + QStringLiteral("/DemoOfficers.txt"); }
QString SuiteLayout::helpDir() const { return root_ + QStringLiteral("/Help"); }
QString SuiteLayout::logDir() const { return root_ + QStringLiteral("/Logs"); }
QString SuiteLayout::libDir() const { return root_ + QStringLiteral("/Lib"); }
QString SuiteLayout::databaseFile(const QString &database) const {
  return configDir() + u'/' + database + QStringLiteral(".db");
}
QString SuiteLayout::connectionString(const QString &database) const {
  return QStringLiteral("Provider=SQLite;Data Source=") + databaseFile(database);
}

SuiteBuilder::SuiteBuilder(const QString &root) : layout_(root) {}

bool SuiteBuilder::exists() const { return QFileInfo::exists(layout_.iniFile()); }

QVector<SuiteProgram> SuiteBuilder::programs() {
  static const QVector<SuiteProgram> list = {
      {QStringLiteral("JAIL"), QStringLiteral("JAIL")},
      {QStringLiteral("CFG"), QStringLiteral("CFG")},
      {QStringLiteral("EmpMast"), QStringLiteral("EMPMAST")},
      {QStringLiteral("MNI"), QStringLiteral("MNI")},
      {QStringLiteral("CAD"), QStringLiteral("CAD")},
      {QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE")},
      {QStringLiteral("MCT_WEB"), QStringLiteral("MCT_WEB")},
      {QStringLiteral("ARREST"), QStringLiteral("ARREST")},
      {QStringLiteral("UserAccess"), QStringLiteral("UserAccess")},
      {QStringLiteral("ZaDavov"), QStringLiteral("ZaDavov")},
      {QStringLiteral("Quentar"), QStringLiteral("Quentar")},
  };
  return list;
}

QStringList SuiteBuilder::databases() {
  QStringList names;
  for (const SuiteProgram &p : programs())
    if (findDatabase(names, p.database).isEmpty()) names << p.database;
  for (const QString &d : schemaDatabases())
    if (findDatabase(names, d).isEmpty()) names << d;
  if (findDatabase(names, QStringLiteral("tempdb")).isEmpty()) names << QStringLiteral("tempdb");
  return names;
}

void SuiteBuilder::report(const QString &line) {
  if (progress_) progress_(line);
}

void SuiteBuilder::removeSuiteFiles() {
  // The ini file goes first: a suite that is half removed is no suite.
  if (QFileInfo::exists(layout_.iniFile()) && !QFile::remove(layout_.iniFile()))
    throw SuiteError(QStringLiteral("Cannot remove %1").arg(layout_.iniFile()));
  const QStringList names = databases();
  const QDir dir(layout_.configDir());
  for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
    QString base = fi.fileName();
    for (const char *suffix : {"-wal", "-shm", "-journal"})
      if (base.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) base.chop(int(qstrlen(suffix)));
    if (!base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) continue;
    base.chop(3);
    if (findDatabase(names, base).isEmpty()) continue;
    if (!QFile::remove(fi.absoluteFilePath()))
      throw SuiteError(QStringLiteral("Cannot remove %1").arg(fi.absoluteFilePath()));
  }
}

void SuiteBuilder::writeIni() {
  QSaveFile f(layout_.iniFile());
  if (!f.open(QIODevice::WriteOnly))
    throw SuiteError(QStringLiteral("Cannot write %1: %2").arg(layout_.iniFile(), f.errorString()));
  const QString text = QStringLiteral(
                           "[DataProvider]\n"
                           "ConnStr=%1\n"
                           "\n"
                           "[Paths]\n"
                           "HelpPath=%2\n"
                           "LogPath=%3\n"
                           "LibPath=%4\n"
                           "\n"
                           "[Server]\n"
                           "ServerKey=EMBEDDED\n"
                           "\n"
                           "[Paging]\n"
                           "Enabled=0\n")
                           .arg(layout_.connectionString(QStringLiteral("CFG")), layout_.helpDir(), layout_.logDir(),
                                layout_.libDir());
  f.write(text.toUtf8());
  if (!f.commit()) throw SuiteError(QStringLiteral("Cannot write %1: %2").arg(layout_.iniFile(), f.errorString()));
}

bool SuiteBuilder::build(const DemoSize *demo, bool replace) {
  // The connection strings name the files after "Data Source=" up to the
  // next ";", so the folder must not hold one.
  if (layout_.root().contains(u';'))
    throw SuiteError(QStringLiteral("The suite folder \"%1\" must not contain \";\".").arg(layout_.root()));
  if (exists() && !replace) return false;
  for (const QString &dir : {layout_.configDir(), layout_.helpDir(), layout_.logDir(), layout_.libDir()})
    if (!QDir().mkpath(dir)) throw SuiteError(QStringLiteral("Cannot create the folder %1").arg(dir));
  removeSuiteFiles();

  if (QFileInfo::exists(layout_.demoOfficersFile()) && !QFile::remove(layout_.demoOfficersFile()))
    throw SuiteError(QStringLiteral("Cannot remove %1").arg(layout_.demoOfficersFile()));
  QVector<DemoSignInPassword> officers;
  const QStringList names = databases();
  std::map<QString, std::unique_ptr<SqliteFile>> files;  // by upper-case name
  for (const QString &name : names) {
    auto f = std::make_unique<SqliteFile>(layout_.databaseFile(name));
    f->beginBulk();
    files[name.toUpper()] = std::move(f);
  }
  auto file = [&](const QString &name) -> SqliteFile & { return *files.at(name.toUpper()); };

  // Tables and views; with demo data the indexes are made after the rows
  // are in, which is much faster for large demo suites.
  const QVector<SchemaFile> schema = schemaFiles();
  QVector<QPair<QString, QString>> deferred;  // database, statement
  for (const SchemaFile &sf : schema) {
    if (sf.demo) continue;
    SqliteFile &db = file(sf.database);
    QStringList missing;
    for (const QString &fn : sf.requiredFunctions)
      if (!db.hasFunction(fn)) missing << fn;
    if (!missing.isEmpty()) {
      report(QStringLiteral("%1: skipped, the functions %2 are not registered").arg(sf.name, missing.join(QStringLiteral(", "))));
      continue;
    }
    report(QStringLiteral("%1").arg(sf.name));
    for (const QString &st : db.statements(sf.sql, sf.name)) {
      if (demo && isCreateIndex(st))
        deferred << qMakePair(sf.database, st);
      else
        db.execSchemaStatement(st, sf.name);
    }
  }

  // Bookings: current and released ones through one view.
  keepUnionViewAsRows(file(QStringLiteral("JAIL")), QStringLiteral("Karrow_KRHisto_View"), QStringLiteral("KARROW"),
                      QStringLiteral("KRHISTO"));

  // The connection of every program.
  {
    Insert ins(file(QStringLiteral("CFG")), "ConnectLib", {"ProgramID", "ConnString", "HelpFile", "LogFile", "UseInitial"});
    for (const SuiteProgram &p : programs())
      ins.text(p.programId).text(layout_.connectionString(p.database)).text(layout_.helpDir()).text(layout_.logDir()).bit(0).row();
  }

  if (demo) {
    for (const SchemaFile &sf : schema) {
      if (!sf.demo) continue;
      report(sf.name);
      file(sf.database).exec(sf.sql, sf.name);
    }
    officers = setDemoSignInPasswords(file(QStringLiteral("EMPMAST")));
    for (const DemoSignInPassword &p : officers)
      report(p.fromEnvironment ? QStringLiteral("demo user %1: password from %2").arg(p.userName, demoPasswordVariable(p.userName))
                               : QStringLiteral("demo user %1: password %2 (made at random; %3 chooses it)")
                                     .arg(p.userName, p.password, demoPasswordVariable(p.userName)));
    report(QStringLiteral("demo data"));
    generateDemoData({&file(QStringLiteral("JAIL")), &file(QStringLiteral("EMPMAST")), &file(QStringLiteral("UserAccess")),
                      &file(QStringLiteral("MNI"))},
                     *demo);
    report(QStringLiteral("demo booking records"));
    generateBookingDemoData({&file(QStringLiteral("JAIL")), &file(QStringLiteral("EMPMAST")), &file(QStringLiteral("MNI")),
                             &file(QStringLiteral("MBI")), &file(QStringLiteral("ARREST")), &file(QStringLiteral("Quentar"))},
                            *demo);
    report(QStringLiteral("demo housing"));
    generateHousingDemoData(file(QStringLiteral("JAIL")), file(QStringLiteral("EMPMAST")), *demo);
    report(QStringLiteral("demo jurisdiction history"));
    generateJurisdictionDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("demo record view"));
    generateRecordViewDemoData(file(QStringLiteral("JAIL")), file(QStringLiteral("MNI")));
    report(QStringLiteral("demo record view tabs"));
    generateRecordTabsDemoData(file(QStringLiteral("JAIL")), file(QStringLiteral("CFG")));
    generateReleasedRecordTabsDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("demo assessments"));
    generateAssessmentDemoData(file(QStringLiteral("JAIL")), file(QStringLiteral("EMPMAST")));
    report(QStringLiteral("demo property"));
    generatePropertyDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("demo events"));
    generateEventDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("demo cases"));
    generateCaseDemoData(file(QStringLiteral("JAIL")), file(QStringLiteral("ARREST")), file(QStringLiteral("MNI")));
    report(QStringLiteral("demo attachments"));
    generateAttachmentDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("demo incidents"));
    generateIncidentDemoData(file(QStringLiteral("JAIL")));
    report(QStringLiteral("indexes"));
    for (const auto &[database, statement] : deferred) file(database).exec(statement, database);
    report(QStringLiteral("statistics"));
    for (const QString &name : names) file(name).exec(QStringLiteral("ANALYZE"), name);
  }

  for (auto &[name, f] : files) f->finish();
  files.clear();
  if (!officers.isEmpty()) writeDemoOfficers(layout_.demoOfficersFile(), officers);
  writeIni();
  if (demo) writeDemoJailConfigIni(layout_.configDir());
  report(QStringLiteral("done"));
  return true;
}

SuiteLayout SuiteBuilder::createEmpty(const QString &root) {
  SuiteBuilder b(root);
  b.build(nullptr, true);
  return b.layout();
}

SuiteLayout SuiteBuilder::createDemo(const QString &root, const DemoSize &size) {
  SuiteBuilder b(root);
  b.build(&size, true);
  return b.layout();
}

}  // namespace hv::schema
