#pragma once
// Makes an embedded suite: the configuration folder Nolvane.Cfg with the
// suite configuration file Nolvane.ini and one SQLite file per suite
// database (JAIL.db, CFG.db, EMPMAST.db, ...), each with its tables, views
// and indexes, the program connections in CFG's ConnectLib and, for a demo
// suite, demo data.
//
//   <root>/Nolvane.Cfg/Nolvane.ini
//   <root>/Nolvane.Cfg/<DATABASE>.db
//   <root>/Help, <root>/Logs, <root>/Lib   (the [Paths] of the ini file)
#include <QString>
#include <QStringList>

#include <functional>

#include "schema/suite/demodata.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

// Where the parts of a suite lie.
class SuiteLayout {
 public:
  explicit SuiteLayout(const QString &root);
  QString root() const { return root_; }
  QString configDir() const;  // <root>/Nolvane.Cfg
  QString iniFile() const;    // <root>/Nolvane.Cfg/Nolvane.ini
  // The demo officers' user names and passwords, readable by the owner
  // alone: <root>/Nolvane.Cfg/DemoOfficers.txt
  QString demoOfficersFile() const;
  QString helpDir() const;
  QString logDir() const;
  QString libDir() const;
  QString databaseFile(const QString &database) const;      // <root>/Nolvane.Cfg/<database>.db
  QString connectionString(const QString &database) const;  // "Provider=SQLite;Data Source=<file>"

 private:
  QString root_;
};

// A suite program id and the database its connection opens.
struct SuiteProgram {
  QString programId;
  QString database;
};

class SuiteBuilder {
 public:
  explicit SuiteBuilder(const QString &root);

  const SuiteLayout &layout() const { return layout_; }
  // A suite is there when its Nolvane.ini is (the file is written last).
  bool exists() const;

  // Creates the suite; with `demo` it gets demo data of that size. An
  // existing suite is kept (result false) unless `replace` is set; then its
  // databases and ini file are removed first (nothing else in the folder).
  bool build(const DemoSize *demo, bool replace = false);

  // Progress lines ("JAIL: schema", ...) while building.
  void setProgress(std::function<void(const QString &)> progress) { progress_ = std::move(progress); }

  // For tests: a fresh suite in `root` (an existing one is replaced).
  static SuiteLayout createEmpty(const QString &root);
  static SuiteLayout createDemo(const QString &root, const DemoSize &size = DemoSize());

  // The program ids of ConnectLib, in order, with their databases.
  static QVector<SuiteProgram> programs();
  // Every database of a suite: those of the programs, those the schema
  // files name, and tempdb.
  static QStringList databases();

 private:
  void removeSuiteFiles();
  void writeIni();
  void report(const QString &line);
  SuiteLayout layout_;
  std::function<void(const QString &)> progress_;
};

}  // namespace hv::schema
