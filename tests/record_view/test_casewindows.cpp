// The case window and the windows it opens on a screen of 1024 x 768 (the
// offscreen platform is given one): the case window opened from the Cases
// tab's button, again and again and after another kind of record, the
// Arrest Reports window of its Import button and the charge editor of its
// Add Charge button each open within the screen's available area with
// every control, the case window's button column among them, inside
// themselves (the charges' and victims' columns in sight), and at the same
// size each time. A charge added and left
// with the charge editor's close box keeps what was stored.
#include <QHeaderView>
#include <QTest>

#include <QAbstractButton>
#include <QToolButton>
#include <QScreen>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmJailArrest.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "recordview_fixture.h"
#include "support/failingwrites.h"
#include "support/gridfit.h"
#include "support/screenfit.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {
const QString kCase = QStringLiteral("CASE0092");
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000092");
}  // namespace

class TestCaseWindows : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  QString book, person;
  QStringList problems;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  // The size `w` opened at, and what keeps it from being used whole on
  // the screen.
  QSize look(QWidget *w, const QSize &designed, const QString &what) {
    QApplication::processEvents();
    const QSize opened = w->frameGeometry().size();
    for (const QString &p : hv::test::unreachableOnSmallScreen(w, designed)) problems << what + QStringLiteral(": ") + p;
    return opened;
  }
  // Clicks the Cases tab's View Record on the test's case and runs `act`
  // on the case window it opens.
  void openCase(const std::function<void(QWidget *, TfraCases *)> &act) {
    view->NavigateTabs(dfkCase);
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kCaseKey));
    ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
    QVERIFY(recordview_test::OnCaseWindow(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, act));
  }
  int charges(const QString &chargeNo) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND CHARGENO = :n"),
                  {{"b", book}, {"c", kCase}, {"n", chargeNo}})
        .toInt();
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    RegisterCaseDetailFrames();
    RegisterPropertyDetailFrame();
    problems.clear();
    book = s->demoBooking();
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    s->execute(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, "
                              "COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, BONDJUD, "
                              "BONDJUDGEAMOUNT, UNIQUEKEY) VALUES (:c, 92, :b, :e, 1, 0, 0, 'FEL', "
                              "'CC-2', 'OBTS2', 1, 0, 0, 0, 0, :k)"),
               {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
  }
  void cleanup() {
    view.reset();
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    RegisterDetailFrame(dfkProperty, nullptr);
    s.reset();
  }

  void theScreenIs1024By768() { QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768)); }

  // Opened twice, then after a property record, then once more: the case
  // window opens within the screen each time, at the same size, with its
  // button column and every other control inside it.
  void caseWindowOpensWithinTheScreen() {
    QList<QSize> sizes;
    for (int opening = 0; opening < 4; ++opening) {
      if (opening == 2) {
        view->NavigateTabs(dfkProperty);
        QVERIFY(!s->dm().qryProperty.isEmpty());
        bool property = false;
        hv::test::whenModal([&](QWidget *w) {
          property = true;
          look(w, QSize(1024, 740), QStringLiteral("property window"));
          w->close();
        });
        ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
        hv::ui::Action::updateAll();
        QTest::mouseClick(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(property);
      }
      openCase([&](QWidget *w, TfraCases *f) {
        QApplication::processEvents();
        // The right-hand buttons at the size the window opened at.
        for (QAbstractButton *b :
             f->findChild<QWidget *>(QStringLiteral("pnlCaseButtons"))->findChildren<QAbstractButton *>()) {
          if (!b->isVisible()) continue;
          const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
          if (!w->rect().contains(r) || !w->screen()->availableGeometry().contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            problems << QStringLiteral("opening %1: %2 off the screen").arg(opening).arg(b->objectName());
        }
        sizes << look(w, QSize(1024, 740), QStringLiteral("case window %1").arg(opening));
        // Every column of the charges in sight, without scrolling.
        if (f->dbgCharges->horizontalHeader()->length() > f->dbgCharges->viewport()->width())
          problems << QStringLiteral("opening %1: the charges are %2 px wide in %3 px")
                          .arg(opening)
                          .arg(f->dbgCharges->horizontalHeader()->length())
                          .arg(f->dbgCharges->viewport()->width());
        // The victims' columns, titles and values too.
        f->pgctrlCaseRecordEdit->setCurrentIndex(4);
        QApplication::processEvents();
        QVERIFY(f->dbgVictims->isVisible());
        for (const QString &p : hv::test::columnsCut(f->dbgVictims))
          problems << QStringLiteral("opening %1: victims: %2").arg(opening).arg(p);
        f->pgctrlCaseRecordEdit->setCurrentIndex(0);
      });
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(sizes.size(), 4);
    for (const QSize &size : sizes) QCOMPARE(size, sizes.first());
  }

  // The Arrest Reports window of the case window's Import button, opened
  // twice, on the demo inmate who has an arrest report.
  void arrestReportsWindowOpensWithinTheScreen() {
    const QString reportPerson = hv::test::ownSql([&] {
      hv::db::Connection arrest;
      arrest.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("ARREST")));
      const auto rs = arrest.select(QStringLiteral("SELECT ECSOID FROM Arrest WHERE ARRESTNO = 'DEMOARR0001'"));
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    const QString other =
        scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE ECSOID = :e"), {{"e", reportPerson}}).toString();
    QVERIFY(!other.isEmpty());
    view.reset();
    TdtmJailArrest arrestModule;
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, other);
    QVERIFY(view);
    QList<QSize> sizes;
    for (int opening = 0; opening < 2; ++opening) {
      view->NavigateTabs(dfkCase);
      QVERIFY(s->dm().qryCases.locate(QStringLiteral("CASENO"), QStringLiteral("CASE0001")));
      bool picked = false;
      hv::test::whenModal([&](QWidget *w) {
        auto *f = w->findChild<TfraCases *>();
        QVERIFY(f);
        hv::ui::Action::updateAll();
        hv::test::whenModal(
            [&](QWidget *picker) {
              picked = true;
              sizes << look(picker, QSize(1024, 768), QStringLiteral("arrest reports %1").arg(opening));
              picker->close();
            },
            w);
        QTest::mouseClick(f->btnImportArrestCharges, Qt::LeftButton);
        QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      });
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
      hv::ui::Action::updateAll();
      QTest::mouseClick(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, Qt::LeftButton);
      QApplication::processEvents();
      QVERIFY(picked);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(sizes.first(), sizes.last());
  }

  // Add Charge, then the charge editor's close box: a charge that was
  // never stored is not kept (and its number stays free of any row); one
  // stored with Save So Far before the close box stays as stored. The
  // editor opens within the screen each time.
  void chargeEditorCloseBoxKeepsWhatWasStored_data() {
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("added only") << false;
    QTest::newRow("saved so far") << true;
  }
  void chargeEditorCloseBoxKeepsWhatWasStored() {
    QFETCH(bool, savedFirst);
    QString chargeNo;
    QList<QSize> sizes;
    for (int opening = 0; opening < 2; ++opening) {
      openCase([&](QWidget *w, TfraCases *f) {
        f->pgctrlCaseRecordEdit->setCurrentIndex(0);
        hv::ui::Action::updateAll();
        hv::test::whenModal(
            [&](QWidget *editor) {
              auto *form = qobject_cast<TfrmKRCharges *>(editor);
              QVERIFY(form);
              chargeNo = s->dm().qryCharges.fieldByName(QStringLiteral("CHARGENO")).asString();
              sizes << look(editor, QSize(1024, 740), QStringLiteral("charge editor %1").arg(opening));
              if (savedFirst) {
                hv::ui::Action::updateAll();
                QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")), Qt::LeftButton);
                QVERIFY(form->ApplyStatute(QStringLiteral("812.014"), QStringLiteral("THEFT"), QStringLiteral("1234"),
                                           QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("C"), QString()));
                form->dbedtCounts->setFocus();
                form->dbedtCounts->selectAll();
                QTest::keyClicks(form->dbedtCounts, QStringLiteral("2"));
                QTest::keyClick(form->dbedtCounts, Qt::Key_Tab);
                hv::ui::Action::updateAll();
                QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")), Qt::LeftButton);
              }
              // The window's close box.
              editor->close();
            },
            w);
        ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrNo, hv::ui::mrNo});
        QTest::mouseClick(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")), Qt::LeftButton);
        QApplication::processEvents();
      });
      QVERIFY(!chargeNo.isEmpty());
      QCOMPARE(charges(chargeNo), savedFirst ? 1 : 0);
      if (savedFirst) {
        QCOMPARE(scalar(QStringLiteral("SELECT FSN FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND CHARGENO = :n"),
                        {{"b", book}, {"c", kCase}, {"n", chargeNo}})
                     .toString(),
                 QStringLiteral("812.014"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNTS FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND CHARGENO = :n"),
                        {{"b", book}, {"c", kCase}, {"n", chargeNo}})
                     .toInt(),
                 2);
      }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(sizes.size(), 2);
    QCOMPARE(sizes.first(), sizes.last());
  }
};

int main(int argc, char **argv) { return hv::test::execOnSmallScreen<TestCaseWindows>(argc, argv); }

#include "test_casewindows.moc"
