// The event report printed from the event window, rendered: the booking
// without events, the answers of the use-of-force details (a null answer,
// an empty one, the treatment offered as stored), an event without use of
// force, the witness block, and the signature step of a current booking
// that a released one never takes.
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "record_details/events/faEvents.h"
#include "record_view/fmDetails.h"
#include "reports/dmSignatures.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

// Catches the report previews; the first page of the first one goes to
// docs/screenshots when HALVERN_SCREENSHOT_DIR is set.
class Previews {
 public:
  Previews() {
    hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
      auto doc = w.viewer().document();
      texts << (doc ? doc->text() : QString());
      titles << (doc ? doc->title : QString());
      const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
      if (!dir.isEmpty() && doc && texts.size() == 1) {
        QDir().mkpath(dir + QStringLiteral("/reports"));
        hv::report::ImageDevice::renderPage(*doc, 0, 110).save(dir + QStringLiteral("/reports/event-report.png"));
      }
    });
  }
  ~Previews() { hv::report::PreviewWindow::setInterceptor({}); }
  QStringList texts, titles;
};

}  // namespace

class TestEventReport : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  QStringList signed_;

  void onlyTheseEvents() {
    s->execute(QStringLiteral("DELETE FROM KREVENT WHERE BOOKNO = :b"), {{"b", s->book()}});
  }
  void print(const std::function<void()> &between = {}) {
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      if (between) between();
      QTest::mouseClick(f.bbPrintEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
  }
  int printAudits() {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Inmate Reports, Incidents' AND "
                                    "EVENT_TABLE = 'KRINCIDE' AND KEY1 = :b"),
                     {{"b", s->book()}})
        .toInt();
  }

 private slots:
  void init() {
    signed_.clear();
    TfraEvents::SignatureStep() = [this](const QString &caption, const QString &key, hv::report::Report *r) {
      signed_ << caption + u'|' + key + u'|' + (r ? r->name() : QString()) + u'|' + Signatures().AttachedToFKey();
    };
  }
  void cleanup() {
    s.reset();
    TfraEvents::SignatureStep() = {};
  }

  // A booking whose events are gone by the time of printing: the message,
  // nothing printed, no audit row.
  void noEvents() {
    s = std::make_unique<EventSuite>();
    onlyTheseEvents();
    const QString key = s->addEvent();
    s->selectEvent(key);
    Previews previews;
    ScopedMessageResponder boxes;
    print([&] { onlyTheseEvents(); });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No events were found for this inmate.")});
    QCOMPARE(previews.texts.size(), 0);
    QCOMPARE(printAudits(), 0);
  }

  // The use-of-force details: a null answer prints "No comments
  // available.", an empty one prints blank, the treatment offered prints
  // as stored; an event without use of force has no details.
  void answers() {
    s = std::make_unique<EventSuite>();
    onlyTheseEvents();
    const QString key = s->addEvent({{"USEOFFORCE", 1},
                                     {"STAFFINJURIES", QVariant()},
                                     {"INMATEINJURIES", ""},
                                     {"PRIORINMATEINJURIES", "Old scar on the chin"},
                                     {"MEDICALTREATMENTOFFERED", QVariant()},
                                     {"MEDICALTREATMENTTYPE", "X-ray"},
                                     {"TREATMENTPERSONAL", "Nurse Ames"},
                                     {"USEOFFORCEJUSTIF", "Refused to stop"},
                                     {"INMATEINTERVIEW", "Said he slipped"},
                                     {"COMMENTS", "Fight in the dayroom"},
                                     {"HOSPITAL_ER", 1}});
    s->addEvent({{"EVENTNO", "EVN0999"}, {"COMMENTS", QVariant()}});
    s->selectEvent(key);
    Previews previews;
    ScopedMessageResponder boxes;
    print();
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(previews.texts.size(), 1);
    QCOMPARE(previews.titles.first(), QStringLiteral("Incident Report"));
    const QString text = previews.texts.first();
    // One "Use Of Force Details" (the second event has none); its null
    // answer and the second event's null comments print the text.
    QCOMPARE(text.count(QStringLiteral("Use Of Force Details")), 1);
    QCOMPARE(text.count(QStringLiteral("No comments available.")), 2);
    QVERIFY(text.contains(QStringLiteral("Old scar on the chin")));
    QVERIFY(text.contains(QStringLiteral("Fight in the dayroom")));
    QVERIFY(text.contains(QStringLiteral("[X] Hospital ER")));
    QVERIFY(text.contains(QStringLiteral("Incident Number:")));
    QVERIFY(text.contains(s->book()));
    // The witness block waits for the booking module's setting.
    QVERIFY(!text.contains(QStringLiteral("Witness Signature")));
    QVERIFY(text.contains(QStringLiteral("Inmate Signature")));
    QCOMPARE(printAudits(), 1);
  }

  // The signature step: a current booking with signatures captured goes to
  // the signature window with the booking as its key; a released booking
  // prints directly.
  void signatureStep_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("signs");
    QTest::addRow("current, capture on") << false << true << true;
    QTest::addRow("current, capture off") << false << false << false;
    QTest::addRow("released, capture on") << true << true << false;
  }
  void signatureStep() {
    QFETCH(bool, released);
    QFETCH(bool, capture);
    QFETCH(bool, signs);
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), released ? Mode::Released : Mode::Current);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), capture);
    const QString key = s->addEvent();
    s->selectEvent(key);
    Previews previews;
    ScopedMessageResponder boxes;
    print();
    QCOMPARE(signed_, signs ? QStringList{QStringLiteral("Jail Signature Reports|5|rptEvent|") + s->book()} : QStringList{});
    QCOMPARE(previews.texts.size(), signs ? 0 : 1);
    QCOMPARE(printAudits(), 1);
  }
};

QTEST_MAIN(TestEventReport)
#include "test_eventreport.moc"
