#include "mainwindow_fixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/ui/lookupdialog.h"
#include "support/programinsuite.h"

namespace mainwindow_test {

MainWindowSuite::MainWindowSuite() {
  hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
  size.now = QDateTime();  // the present, so that the time windows hold movements
  suite_ = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, size);
  program_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
  modules_ = std::make_unique<QObject>();
  CreateMovementDataModules(modules_.get());
  jail_.setConnectionString(suite_->jailConnectionString());
}

MainWindowSuite::~MainWindowSuite() {
  modules_.reset();
  program_.reset();
}

std::unique_ptr<TfrmHalvernMainMenu> MainWindowSuite::open(const QStringList &args, int facilityRow) {
  if (dtmJAILCFG->tblCFGFACI.active()) dtmJAILCFG->tblCFGFACI.close();
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&poll, facilityRow] {
    auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll.stop();
    if (facilityRow < 0) {
      dialog->reject();
      return;
    }
    dtmJAILCFG->tblCFGFACI.setRecNo(facilityRow);
    dialog->accept();
  });
  poll.start();
  auto w = std::make_unique<TfrmHalvernMainMenu>(args);
  poll.stop();
  if (!w->TerminateRequested()) {
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the main window did not become active");
  }
  return w;
}

std::unique_ptr<TfrmHalvernMainMenu> MainWindowSuite::openOnAll(const QString &user) {
  auto w = open({user, QStringLiteral("FA")});
  if (w->TerminateRequested()) return nullptr;
  w->rgLastXTimeItems->button(4)->click();
  return w;
}

QVariant MainWindowSuite::scalar(const QString &sql) {
  const auto rs = jail_.select(sql);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

QStringList MainWindowSuite::column(const QString &sql) {
  QStringList r;
  for (const auto &row : jail_.select(sql).rows) r << row.value(0).toString();
  return r;
}

}  // namespace mainwindow_test
