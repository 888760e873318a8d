// The printed paper forms on the demo suite: every layout prints (and its
// pages are written as pictures when screenshots are taken), the address,
// name and checklist rules, the disciplinary report's page header from the
// second page, its memos, its seven signatures after a signed print, and
// the cases that print without the signature step.
#include <QTest>

#include <QDir>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/settings/dmsharedini.h"
#include "inmatedetails_fixture.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/bookingreports/bookingsql.h"
#include "reports/dmSignatures.h"
#include "reports/fmSignatureReporting.h"
#include "reports/fraSignature.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "reports/labels/bookingheaderquery.h"
#include "reports/signaturepad.h"
#include "support/uitest.h"

using namespace inmate_test;
using namespace hv::reports;
using hv::report::Document;
using hv::report::Primitive;

namespace {

const QStringList kMemos = {"STMT_OF_FACTS",      "OTHER_FACTS",          "INMATE_STATEMENT", "COMMITTEE_FINDINGS",
                            "INMATE_CMTS_TOCOMM", "SHIFTCOMMREVIEW_CMTS", "ADDITIONAL_CMTS"};

// The texts a page prints, as printed (one per text primitive).
QStringList texts(const Document &doc, int page) {
  QStringList out;
  for (const Primitive &p : doc.pages[size_t(page)].items)
    if (p.kind == Primitive::Kind::Text) out << p.text;
  return out;
}
const Primitive *textItem(const Document &doc, int page, const QString &text) {
  for (const Primitive &p : doc.pages[size_t(page)].items)
    if (p.kind == Primitive::Kind::Text && p.text == text) return &p;
  return nullptr;
}

void signPad(TfraSignatureBase *frame) {
  auto *pad = static_cast<TfraSignatureTopaz1By5 *>(frame)->pad()->widget();
  frame->pbEditing->click();
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(15, 20));
  for (int i = 1; i < 30; ++i) {
    const QPointF p(15 + i * 9 % 300, 20 + (i % 6) * 9);
    QMouseEvent e(QEvent::MouseMove, p, pad->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pad, &e);
  }
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(200, 20));
  frame->pbAccept->click();
}

}  // namespace

class TestJailForms : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  QString bookNo;
  QTemporaryDir work;

  TfrmJailForms &forms() { return TfrmJailForms::instance(); }

  // The booking row of the forms, as the record view reads it.
  void pointAtBooking(const QString &table = QStringLiteral("KARROW")) {
    TdtmKarrow &k = s->karrow();
    OpenBookingHeader(k.qryGeneric, table, k.xsFacilityID, bookNo);
    forms().ppKarrow.setDataSet(&k.qryGeneric);
  }
  // A disciplinary report of the booking, opened in qryKRDispln.
  void addReport(const QVariantMap &values = {}) {
    QVariantMap row = {{"DISPLNNO", "DR-0001"},
                       {"EVENTNO", "EV-TEST-1"},
                       {"BOOKNO", bookNo},
                       {"MNINO", s->karrow().xsKRMNINO},
                       {"INMATE_NAME", "WATCHER, WALLY W"},
                       {"CELLNO", "A-101"},
                       {"INCIDENT_DATE", "2026-03-04 00:00:00"},
                       {"INCIDENT_TIME", "1899-12-30 14:25:00"},
                       {"RULE_NUM", "R-12"},
                       {"RULE_CHARGE", "FIGHTING"},
                       {"REPT_BY", "OFFICER ONE"},
                       {"REPT_BY_PERNO", "1001"},
                       {"MEMBER_COMM_INVOLVED_NO", 1},
                       {"24HRS_EXPIRED", 1},
                       {"INMATE_PLEA_GUILTY", 1},
                       {"UNIQUEKEY", "DISPLN-TEST-0000000001"}};
    for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
    QStringList cols, marks;
    hv::db::ParamValues params;
    int i = 0;
    for (auto it = row.begin(); it != row.end(); ++it, ++i) {
      cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
      marks << QStringLiteral(":p%1").arg(i);
      params.push_back({QStringLiteral("p%1").arg(i), it.value()});
    }
    s->exec(QStringLiteral("DELETE FROM KRDISPLN"));
    s->exec(QStringLiteral("INSERT INTO KRDISPLN (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), params);
    TNvMSQuery &q = s->karrow().qryKRDispln;
    q.close();
    q.paramByName(QStringLiteral("BookNo")).value = bookNo;
    q.paramByName(QStringLiteral("EventNo")).value = QStringLiteral("EV-TEST-1");
    q.open();
  }
  QVariantMap memos(const QVariant &value) {
    QVariantMap m;
    for (const QString &c : kMemos) m[c] = value;
    return m;
  }
  // The filled-in report as it prints (through the preview).
  std::shared_ptr<const Document> printWithData(const QString &q3 = {}, const QString &q6 = {}) {
    PreviewCatcher catcher;
    forms().GoPrintDispReptWithData(q3, q6);
    return catcher.docs.empty() ? nullptr : catcher.docs.front();
  }
  void setCapture(bool on) {
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), on);
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CACHE_HOME", work.path().toLocal8Bit());
    QDir().mkpath(work.filePath("tmp"));
    qputenv("TMPDIR", work.filePath("tmp").toLocal8Bit());
  }
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    setPadFactory({});
  }
  void cleanup() { s.reset(); }

  // Each of the nine layouts prints on Letter paper with its title; no text
  // of a page runs into its neighbour, on the screen or in a PDF file. With
  // HALVERN_SCREENSHOT_DIR set, every page is written as a picture.
  void everyLayoutPrints_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("marker");
    QTest::newRow("visitation") << "rptInmVisitorsList" << "INMATE VISITATION FORM" << "VISITATION RULES";
    QTest::newRow("physical") << "rptPhysicalInfo" << "ADDITIONAL PHYSICAL INFORMATION" << "LOCAL ADDRESS:";
    QTest::newRow("intake") << "rptIntRelInfo" << "INTAKE / RELEASE INFORMATION" << "(STAPLE HERE)";
    QTest::newRow("classification") << "rptClassScreen" << "CLASSIFICATION INTERVIEW FORM" << "INMATE ASSESSMENT";
    QTest::newRow("receiving") << "rptRecieveScreen" << "RECEIVING SCREENING" << "Respiration";
    QTest::newRow("protective") << "rptProtective" << "PROTECTIVE CONFINEMENT PLACEMENT FORM" << "CHECKLIST";
    QTest::newRow("administrative") << "rptAdministrative" << "ADMINISTRATIVE CONFINEMENT PLACEMENT FORM" << "IFD #";
    QTest::newRow("disciplinary") << "rptDispReptWithData" << "Inmate Disciplinary Report" << "FIGHTING";
    QTest::newRow("disciplinary blank") << "rptDispRptBlank" << "Inmate Disciplinary Report Form" << "GUILITY";
  }
  void everyLayoutPrints() {
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QString, marker);
    hv::ui::ScopedMessageResponder boxes;
    pointAtBooking();
    addReport({{"STMT_OF_FACTS", "The inmate struck another inmate in the day room."}});
    forms().ppDISPLN.setDataSet(&s->karrow().qryKRDispln);
    hv::report::Report *r = nullptr;
    for (auto *l : forms().layouts())
      if (l->name() == layout) r = l;
    QVERIFY(r);
    QCOMPARE(r->page().paperSize(), QSizeF(215.9, 279.4));
    const Document doc = r->generate();
    QVERIFY(doc.pageCount() >= 1);
    const QString all = doc.text();
    QVERIFY2(all.contains(title), qPrintable(all.left(600)));
    QVERIFY2(all.contains(marker), qPrintable(all.left(1200)));
    QCOMPARE(boxes.texts(), QStringList{});
    QPdfWriter pdf(work.filePath("touch.pdf"));
    QCOMPARE(hv::report::touchingTexts(doc, nullptr).join(u'|'), QString());
    QCOMPARE(hv::report::touchingTexts(doc, &pdf).join(u'|'), QString());
    // The form as a PDF file, through the engine's PDF device.
    r->printOptions().deviceType = QStringLiteral("PDF");
    r->printOptions().fileName = work.filePath(layout + ".pdf");
    r->printOptions().showPrintDialog = false;
    QVERIFY(r->print());
    r->printOptions() = {};
    QVERIFY(QFileInfo(work.filePath(layout + ".pdf")).size() > 1000);
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir + "/jailforms");
      for (int p = 0; p < doc.pageCount(); ++p)
        hv::report::ImageDevice::renderPage(doc, p, 110).save(
            QStringLiteral("%1/jailforms/%2-page%3.png").arg(dir, layout).arg(p + 1));
    }
  }

  // The forms over a booking name the inmate "Last Title, First Middle";
  // the visitation and classification forms carry the agency's name as
  // configured, the others trimmed.
  void namesAndAgency() {
    s->exec("UPDATE KARROW SET LNAME = 'WATCHER', FNAME = 'WALLY', MNAME = 'W', TITLE = 'JR' WHERE BOOKNO = :b",
            {{"b", bookNo}});
    pointAtBooking();
    for (auto *r : {&forms().rptInmVisitorsList, &forms().rptClassScreen, &forms().rptRecieveScreen})
      QVERIFY2(texts(r->generate(), 0).contains("WATCHER JR, WALLY W"), qPrintable(r->name()));
    s->execCfg("UPDATE CFGAGNCY SET ORG = '  HALVERN COUNTY SHERIFF  ' WHERE 1 = 1");
    const QStringList classTexts = texts(forms().rptClassScreen.generate(), 0);
    QVERIFY2(classTexts.contains(QStringLiteral("  HALVERN COUNTY SHERIFF  ")), qPrintable(classTexts.join(u'|')));
    QVERIFY(texts(forms().rptInmVisitorsList.generate(), 0).contains(QStringLiteral("  HALVERN COUNTY SHERIFF  ")));
    QVERIFY(texts(forms().rptProtective.generate(), 0).contains(QStringLiteral("HALVERN COUNTY SHERIFF")));
  }

  // The local address: house number, quadrant and street, each followed by
  // a blank only when there is something after it to print.
  void localAddress_data() {
    QTest::addColumn<QVariant>("house");
    QTest::addColumn<QVariant>("quad");
    QTest::addColumn<QVariant>("street");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << QVariant("120") << QVariant("NW") << QVariant("ELM ST") << "120 NW ELM ST";
    QTest::newRow("empty house and quad") << QVariant("") << QVariant("") << QVariant("ELM ST") << "ELM ST";
    QTest::newRow("null house and quad") << QVariant() << QVariant() << QVariant("ELM ST") << "ELM ST";
    QTest::newRow("no quad") << QVariant("120") << QVariant() << QVariant("ELM ST") << "120 ELM ST";
    QTest::newRow("nothing") << QVariant() << QVariant("") << QVariant() << "";
  }
  void localAddress() {
    QFETCH(QVariant, house);
    QFETCH(QVariant, quad);
    QFETCH(QVariant, street);
    QFETCH(QString, expected);
    s->exec("UPDATE KARROW SET HOUSENO = :h, QUAD = :q, STREET = :s WHERE BOOKNO = :b",
            {{"h", house}, {"q", quad}, {"s", street}, {"b", bookNo}});
    TdtmKarrow &k = s->karrow();
    OpenScratchQuery(k.qryGeneric, hv::bookingreports::PhysicalInformationSql(),
                     {{"FACICODE", k.xsFacilityID}, {"BOOKNO", bookNo}});
    forms().ppKarrow.setDataSet(&k.qryGeneric);
    const Document doc = forms().rptPhysicalInfo.generate();
    const Primitive *caption = textItem(doc, 0, QStringLiteral("LOCAL ADDRESS:"));
    QVERIFY(caption);
    QString printed;
    for (const Primitive &p : doc.pages[0].items)
      if (p.kind == Primitive::Kind::Text && qAbs(p.rect.top() - caption->rect.top()) < 0.1 && p.rect.left() > caption->rect.right())
        printed += p.text;
    QCOMPARE(printed, expected);
  }

  // Questions 3 and 6 of the checklist carry the caller's texts after the
  // number, a point and seven blanks, on both forms.
  void checklistQuestions3And6() {
    hv::ui::ScopedMessageResponder boxes;
    addReport();
    const QString q3 = "Was the hearing held within 5 days?", q6 = "Was it investigated within 24 hours?";
    auto doc = printWithData(q3, q6);
    QVERIFY(doc);
    QCOMPARE(forms().rptDispReptWithData.find<hv::report::Label>("lblQuestion3")->caption(), "3.       " + q3);
    QCOMPARE(forms().rptDispReptWithData.find<hv::report::Label>("lblQuestion6")->caption(), "6.       " + q6);
    QVERIFY2(doc->text().contains("3.       " + q3), qPrintable(doc->text()));
    QVERIFY(doc->text().contains("6.       " + q6));
    PreviewCatcher catcher;
    forms().GoPrintDispRptBlank(QString(), q6);
    QCOMPARE(forms().rptDispRptBlank.find<hv::report::Label>("lblQuestion3")->caption(), QStringLiteral("3.       "));
    QVERIFY(catcher.docs.front()->text().contains("6.       " + q6));
  }

  // The checklist's boxes print in their order: Yes, No (and N/A) for
  // every question but the fourteenth, which prints N/A, Yes, No.
  void checklistBoxOrder_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("boxes");
    const QString q14 = QStringLiteral("Has the inmate been informed of the decision to postpone?");
    QTest::newRow("14, N/A") << q14 << "HEARING_POSTPONED_INMATE_NA" << "[X] N/A [ ] Yes [ ] No";
    QTest::newRow("14, Yes") << q14 << "HEARING_POSTPONED_INMATE" << "[ ] N/A [X] Yes [ ] No";
    QTest::newRow("14, No") << q14 << "HEARING_POSTPONED_INMATE_NO" << "[ ] N/A [ ] Yes [X] No";
    QTest::newRow("8, N/A") << QStringLiteral("If the inmate is not present") << "INMATE_PRESENT_NA"
                            << "[ ] Yes [ ] No [X] N/A";
    QTest::newRow("13, No") << QStringLiteral("Is the hearing being postponed?") << "HEARING_POSTPONED_NO"
                            << "[ ] Yes [X] No";
  }
  void checklistBoxOrder() {
    QFETCH(QString, question);
    QFETCH(QString, column);
    QFETCH(QString, boxes);
    hv::ui::ScopedMessageResponder boxesShown;
    addReport({{column, 1}});
    auto doc = printWithData();
    QVERIFY(doc);
    QString line;
    for (const QString &l : doc->text().split(u'\n'))
      if (l.contains(question)) line = l;
    QVERIFY2(line.endsWith(boxes), qPrintable(line));
  }

  // The filled-in form: no page header on its first page, the header with
  // the inmate's name and numbers from the second page on; the report
  // number is not printed.
  void pageHeaderFromThePageTwo() {
    hv::ui::ScopedMessageResponder boxes;
    QString longText;
    for (int i = 0; i < 40; ++i) longText += QStringLiteral("Line %1 of the statement.\n").arg(i + 1);
    addReport(memos(longText));
    auto doc = printWithData();
    QVERIFY(doc);
    QVERIFY(doc->pageCount() >= 2);
    QVERIFY(!texts(*doc, 0).contains("Booking No."));
    QVERIFY(!texts(*doc, 0).contains("MNI No."));
    for (int p = 1; p < doc->pageCount(); ++p) {
      QVERIFY(texts(*doc, p).contains("Booking No."));
      QVERIFY(texts(*doc, p).contains(bookNo));
      QVERIFY(texts(*doc, p).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc->pageCount())));
    }
    QVERIFY(!doc->text().contains("DR-0001"));
    QVERIFY(!doc->text().contains("REPORT #"));
  }

  // Memos that are NULL print their captions with nothing under them and
  // without growing; a one-line text keeps every caption in place; a long
  // text moves what follows down.
  void nullMemos() {
    hv::ui::ScopedMessageResponder boxes;
    const QStringList captions = {"Inmate Statement and Attitude:", "Other Facts about the Incident:",
                                  "Inmate comments to Committee regarding the Incident:", "Findings:",
                                  "Additional Comments:", "Comments:"};
    auto positions = [&](const Document &doc) {
      QList<double> tops;
      for (const QString &c : captions) {
        double top = -1;
        for (int p = 0; p < doc.pageCount() && top < 0; ++p)
          if (const Primitive *t = textItem(doc, p, c)) top = p * 1000 + t->rect.top();
        tops << top;
      }
      return tops;
    };
    addReport(memos(QVariant()));
    auto nulls = printWithData();
    addReport(memos("x"));
    auto oneLine = printWithData();
    QString longText;
    for (int i = 0; i < 6; ++i) longText += QStringLiteral("Line %1.\n").arg(i + 1);
    addReport(memos(longText));
    auto grown = printWithData();
    QVERIFY(nulls && oneLine && grown);
    const auto nullTops = positions(*nulls);
    QVERIFY(!nullTops.contains(-1));
    QCOMPARE(nullTops, positions(*oneLine));
    QVERIFY(positions(*grown) != nullTops);
    QVERIFY(!nulls->text().contains("x\n"));
    QCOMPARE(nulls->pageCount(), oneLine->pageCount());
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // The blank form fills the identification fields only: no box is ticked,
  // the plea reads as it always has, the footer names the officer.
  void blankForm() {
    hv::ui::ScopedMessageResponder boxes;
    addReport();
    PreviewCatcher catcher;
    forms().GoPrintDispRptBlank({}, {});
    QCOMPARE(catcher.docs.size(), size_t(1));
    const Document &doc = *catcher.docs.front();
    const QString text = doc.text();
    QVERIFY(text.contains("DR-0001"));
    QVERIFY(text.contains("WATCHER, WALLY W"));
    QVERIFY(!text.contains("FIGHTING"));
    QVERIFY(!text.contains("[X]"));
    QVERIFY(text.contains("NOT GUILITY"));
    QVERIFY(texts(doc, 0).contains(s->karrow().xsKRUserName));
    QVERIFY(texts(doc, 0).contains(QStringLiteral("Page 1 of %1").arg(doc.pageCount())));
  }

  // A signed print: the signature window takes the seven signatures of key
  // "42"; afterwards each picture prints in its block, above its caption.
  void signedPrintPutsEachSignatureInItsBlock() {
    addReport();
    setCapture(true);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
    int frames = 0;
    std::optional<Document> signedDoc;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSignatureReporting *>(w);
      if (form) {
        frames = int(form->frames().size());
        for (TfraSignatureBase *f : form->frames()) signPad(f);
        form->btnSave->click();
        signedDoc = forms().rptDispReptWithData.generate();
        QTest::mouseClick(form->btnCancel, Qt::LeftButton);
      }
      if (w->isVisible()) static_cast<QDialog *>(w)->reject();
    });
    PreviewCatcher catcher;
    forms().GoPrintDispReptWithData({}, {});
    QCOMPARE(frames, 7);
    QCOMPARE(catcher.docs.size(), size_t(0));
    QCOMPARE(s->count("SELECT COUNT(*) FROM KRSignatures"), 7);
    QCOMPARE(s->scalar("SELECT AttachedToFKey FROM KRAttachments").toString(), bookNo);
    QVERIFY(signedDoc);
    const QStringList blocks = {"Inmate Signature",
                                "Reporting Officer Signature",
                                "Inmate Signature (completed copy received)",
                                "Chairperson Signature",
                                "Committee Member Signature",
                                "Shift Commander Signature"};
    int placed = 0;
    for (int p = 0; p < signedDoc->pageCount(); ++p)
      for (const Primitive &caption : signedDoc->pages[size_t(p)].items) {
        if (caption.kind != Primitive::Kind::Text || !blocks.contains(caption.text)) continue;
        bool found = false;
        for (const Primitive &img : signedDoc->pages[size_t(p)].items)
          if (img.kind == Primitive::Kind::Image && !img.image.isNull() && img.rect.bottom() <= caption.rect.top() + 0.1 &&
              img.rect.bottom() > caption.rect.top() - 4 && img.rect.left() < caption.rect.right() &&
              img.rect.right() > caption.rect.left())
            found = true;
        QVERIFY2(found, qPrintable(caption.text));
        ++placed;
      }
    QCOMPARE(placed, 7);
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
      for (int p = 0; p < signedDoc->pageCount(); ++p)
        hv::report::ImageDevice::renderPage(*signedDoc, p, 110)
            .save(QStringLiteral("%1/jailforms/rptDispReptWithData-signed-page%2.png").arg(dir).arg(p + 1));
    // The window closed: a print afterwards shows no signature.
    for (TSignatureDataSet *set : {&forms().dsInmateSig, &forms().dsCommanderSig}) QCOMPARE(set->recordCount(), 0);
  }

  // Straight to the preview: signatures not captured at the site, the
  // report key not used, or a released booking.
  void printsWithoutTheSignatureStep_data() {
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("released");
    QTest::newRow("capture off") << false << true << false;
    QTest::newRow("key not used") << true << false << false;
    QTest::newRow("released booking") << true << true << true;
  }
  void printsWithoutTheSignatureStep() {
    QFETCH(bool, capture);
    QFETCH(bool, used);
    QFETCH(bool, released);
    hv::ui::ScopedMessageResponder boxes;
    addReport();
    const int attachments = s->count("SELECT COUNT(*) FROM KRAttachments");
    setCapture(capture);
    s->execCfg("UPDATE CfgSignatureReports SET Used = :u WHERE UniqueKey = '42'", {{"u", used}});
    if (released) s->karrow().xsJailDataSourceInUse = &s->karrow().dtsJailHistory;
    bool window = false;
    hv::test::whenModal([&window](QWidget *w) {
      window = true;
      static_cast<QDialog *>(w)->reject();
    }, nullptr, 500);
    auto doc = printWithData();
    QVERIFY(doc);
    QVERIFY(!window);
    QCOMPARE(s->count("SELECT COUNT(*) FROM KRAttachments"), attachments);
  }

  // The holder is the program's: a window that used it first may go, the
  // holder stays and prints.
  void theHolderOutlivesItsFirstWindow() {
    hv::ui::ScopedMessageResponder boxes;
    addReport();
    auto *window = new QWidget;
    window->show();
    window->activateWindow();
    TfrmJailForms *first = &TfrmJailForms::instance();
    QVERIFY(printWithData());
    delete window;
    QCOMPARE(&TfrmJailForms::instance(), first);
    QCOMPARE(frmJailForms, first);
    QVERIFY(printWithData());
  }
};

QTEST_MAIN(TestJailForms)
#include "test_jailforms.moc"
