#include <QtTest>

#include "platform/ui/messagebox.h"
#include "platform/report/devices.h"
#include "reports_fixture.h"

class TestSmoke : public QObject {
  Q_OBJECT
 private slots:
  void smoke() {
    hv::test::ReportSuite s;
    hv::test::PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    TMoveReportCommands cmds(s.environment(QStringLiteral("MAIN")));
    for (auto c : {TMoveReportCommand::ActiveDateTime, TMoveReportCommand::ActiveAllDestinations, TMoveReportCommand::FirstAppearActiveByCourt, TMoveReportCommand::ActiveUnscheduled}) {
      if (c != TMoveReportCommand::ActiveUnscheduled)
      hv::test::answerRangeDialog(QDate(2024, 3, 12), QTime(8, 0), QDate(2024, 3, 14), QTime(17, 0));
      QElapsedTimer t; t.start();
      cmds.Execute(c);
      qDebug() << "ms" << t.elapsed() << answers.texts();
    }
    auto s2 = s.select("select BOOKNO, MOVENO from KRMOVE where FACICODE='MAIN' limit 1").front();
    cmds.PrintAll(TSelectedMove{s2[0], "", "", "", "", "", ""});
    for (auto &p : catcher.printed) {
      qDebug().noquote() << p.name << p.rows.size() << p.doc->pageCount() << "\n" << p.doc->pageText(0).left(3000) << "\n-- last\n" << p.doc->pageText(p.doc->pageCount()-1).right(1500);
    }
    qDebug() << answers.texts() << s.lastAudit();
    int i = 0; for (auto &p : catcher.printed) hv::report::ImageDevice::renderPage(*p.doc, 0, 110).save(QString("/tmp/mr-%1.png").arg(i++));
  }
};

QTEST_MAIN(TestSmoke)
#include "test_smoke.moc"
