#pragma once
// The movement program's main window on a demo suite whose movements lie
// around the present (so that the time windows hold rows): the data
// modules as the program creates them, a window opened as the program
// opens it (with the facility chooser answered), and a plain connection to
// the jail database to check what the window shows.
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"

class TfrmHalvernMainMenu;
namespace hv::test {
class ProgramInSuite;
}

namespace mainwindow_test {

class MainWindowSuite {
 public:
  MainWindowSuite();
  ~MainWindowSuite();

  // A signed-in window, shown and active, with facility row `facilityRow`
  // chosen when the chooser comes up (-1: the chooser is cancelled).
  std::unique_ptr<TfrmHalvernMainMenu> open(const QStringList &args, int facilityRow = 0);
  // A window of `user` (level "FA", the first facility) showing all its
  // movements (the "All" time window); null when it could not start.
  std::unique_ptr<TfrmHalvernMainMenu> openOnAll(const QString &user);

  hv::db::Connection &jail() { return jail_; }
  const hv::test::TempSuite &suite() const { return *suite_; }
  QVariant scalar(const QString &sql);
  // The values of the first column of a query, in the query's order.
  QStringList column(const QString &sql);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<hv::test::ProgramInSuite> program_;
  std::unique_ptr<QObject> modules_;
  hv::db::Connection jail_;
};

}  // namespace mainwindow_test
