#pragma once
// A suite for one test: made fresh in a temporary folder that is removed
// with the fixture.
//
//   hv::test::TempSuite suite;                          // demo data
//   hv::test::TempSuite empty(hv::test::TempSuite::Empty);
//   hv::db::Connection jail;
//   jail.setConnectionString(suite.jailConnectionString());
#include <QString>
#include <QTemporaryDir>

#include "schema/suite/suitebuilder.h"

namespace hv::test {

class TempSuite {
 public:
  enum Kind { Empty, Demo };
  // A demo suite of the default size (a few thousand movements in four
  // facilities) around the fixed reference time demoNow(), unless `size`
  // says otherwise; a DemoSize with an invalid `now` puts the data around
  // the current time (for conditions on GETDATE()).
  explicit TempSuite(Kind kind = Demo, const hv::schema::DemoSize &size = defaultDemoSize());

  // The reference time of the default demo suite, so that tests can count
  // on what lies before and after it.
  static QDateTime demoNow();
  static hv::schema::DemoSize defaultDemoSize();

  const hv::schema::SuiteLayout &layout() const { return layout_; }
  QString root() const { return layout_.root(); }            // the suite folder
  QString configDir() const { return layout_.configDir(); }  // <root>/Nolvane.Cfg
  QString iniFile() const { return layout_.iniFile(); }      // <root>/Nolvane.Cfg/Nolvane.ini
  QString databaseFile(const QString &database) const { return layout_.databaseFile(database); }
  QString connectionString(const QString &database) const { return layout_.connectionString(database); }
  QString cfgConnectionString() const { return connectionString(QStringLiteral("CFG")); }
  QString jailConnectionString() const { return connectionString(QStringLiteral("JAIL")); }
  QString empmastConnectionString() const { return connectionString(QStringLiteral("EMPMAST")); }
  // Copies the test double <build>/testlibs[/<subdir>]/<fileName> into the
  // suite's library folder; returns its path there.
  QString installTestLibrary(const QString &fileName, const QString &subdir = QString()) const;

 private:
  QTemporaryDir dir_;
  hv::schema::SuiteLayout layout_;
};

}  // namespace hv::test
