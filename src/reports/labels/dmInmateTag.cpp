/*
 * Prints inmate ID cards, horizontal or vertical, either on card stock for a card printer or on
 * Letter paper. TdtmInmateTag does the whole job, fixed at construction by orientation and paper.
 * Each of the four subclasses only picks one combination and an object name, and each has its own
 * global pointer. The constructor puts the generic and transaction-log queries on dbJail and
 * builds the card layout. PrintTags then fills the generic query, restyles the title and header
 * colour, applies the caller's margins, fits the band to the page and prints.
 */
#include "reports/labels/dmInmateTag.h"

#include <QFont>

#include "reports/inmatedetails/inmatedetails.h"
#include "foundation/access/dmaccess.h"
#include "platform/report/items.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/labels/inmatetagcommon.h"

using namespace hv::report;

TdtmInmateTagHorzForIDCardPrinter *dtmInmateTagHorzForIDCardPrinter = nullptr;
TdtmInmateTagHorzForDeskjet *dtmInmateTagHorzForDeskjet = nullptr;
TdtmInmateTagVertForIDCardPrinter *dtmInmateTagVertForIDCardPrinter = nullptr;
TdtmInmateTagVertForDeskjet *dtmInmateTagVertForDeskjet = nullptr;

namespace {

// Card sizes (CR80) and the detail band of one card, in millimetres.
constexpr double kCardLong = 85.725, kCardShort = 53.975;
// Design heights of the detail band; PrintTags may shrink them to the page body but never below
// the content heights.
constexpr double kHorzBand = 50.8, kVertBand = 78.581;
// The bottom of the lowest item of each card.
constexpr double kHorzContent = 47, kVertContent = 78.3;
// Margin on all four sides of the design, also taken twice from the card's side to get the
// printable width.
constexpr double kDesignMargin = 3.175;
const QColor kDesignColor(0, 0, 128);  // navy

// A rectangle in millimetres, used to place the logos and signature on the bottom row differently
// per orientation.
struct Place {
  double left, top, width, height;
};

}  // namespace

TdtmInmateTag::TdtmInmateTag(TInmateTagOrientation orientation, TInmateTagPaper paper, QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbJail(this), qryGeneric(this), dtsqryGeneric(this), qryJailTransLog(this),
      dsJailTransLog(this), FOrientation(orientation), FPaper(paper) {
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  qryGeneric.setObjectName(QStringLiteral("qryGeneric"));
  qryGeneric.setConnection(&dbJail);
  dtsqryGeneric.setObjectName(QStringLiteral("dtsqryGeneric"));
  dtsqryGeneric.setDataSet(&qryGeneric);
  // The report's pipeline reads the same query that PrintTags opens, so the cards show its rows.
  ppGenericPipeline.setDataSet(&qryGeneric);
  qryJailTransLog.setObjectName(QStringLiteral("qryJailTransLog"));
  qryJailTransLog.setConnection(&dbJail);
  qryJailTransLog.setSql({QStringLiteral("SELECT *"), QStringLiteral("FROM"), QStringLiteral("JAILTRANSLOG")});
  dsJailTransLog.setObjectName(QStringLiteral("dsJailTransLog"));
  dsJailTransLog.setDataSet(&qryJailTransLog);
  buildLayout();
}

TdtmInmateTag::~TdtmInmateTag() {
  // The global that holds this module no longer does.
  if (static_cast<TdtmInmateTag *>(dtmInmateTagHorzForIDCardPrinter) == this) dtmInmateTagHorzForIDCardPrinter = nullptr;
  if (static_cast<TdtmInmateTag *>(dtmInmateTagHorzForDeskjet) == this) dtmInmateTagHorzForDeskjet = nullptr;
  if (static_cast<TdtmInmateTag *>(dtmInmateTagVertForIDCardPrinter) == this) dtmInmateTagVertForIDCardPrinter = nullptr;
  if (static_cast<TdtmInmateTag *>(dtmInmateTagVertForDeskjet) == this) dtmInmateTagVertForDeskjet = nullptr;
}

QString TdtmInmateTag::NoRowMessage() const {
  // Only the vertical card-printer variant uses the shorter wording.
  return FOrientation == TInmateTagOrientation::Vertical && FPaper == TInmateTagPaper::IDCardPrinter
             ? QStringLiteral("There are no records.")
             : QStringLiteral("There are no inmates to print.");
}

void TdtmInmateTag::WriteReportsTransLog(const QString &key1, const QString &key2, TnvTransEventType event,
                                         const QString &eventTable, const QString &note2, const QString &key3) {
  // Every failure, including that of the log write itself, is caught and shown as a warning naming
  // this method, so the caller carries on.
  try {
    TnvTransEvent e;
    e.sKEY1 = key1;
    e.sKEY2 = key2;
    e.sKEY3 = key3;
    e.sEVENT_TABLE = eventTable;
    e.sNOTE1 = QStringLiteral("Karrow Module");
    e.sNOTE2 = note2;
    e.sUSER_ID = xsKRUserName;
    e.sUSER_KEY = AccessGetLoginPERNO(xsKRUserName);
    e.nvEVENT = event;
    WriteTransLogOrRaise(&qryJailTransLog, e);
  } catch (...) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(hv::ui::exceptionText(std::current_exception()) + QStringLiteral(" / procedure: ") +
                       QLatin1String(KindName()) + QStringLiteral(".WriteReportsTransLog"));
  }
}

QString TdtmInmateTag::OperationName() const {
  // E.g. a horizontal tag gives KindName() followed by ".InmateTagHorizontal"; PrintTags puts this
  // in its error message.
  return QLatin1String(KindName()) + (FOrientation == TInmateTagOrientation::Horizontal
                                          ? QStringLiteral(".InmateTagHorizontal")
                                          : QStringLiteral(".InmateTagVertical"));
}

void TdtmInmateTag::buildLayout() {
  const bool horizontal = FOrientation == TInmateTagOrientation::Horizontal;
  Report &r = rptIDTag;
  r.setName(horizontal ? QStringLiteral("rptIDTagHorz") : QStringLiteral("rptIDTagVert"));
  r.setDocumentTitle(QStringLiteral("Inmate ID Card"));
  r.setTwoPass(true);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 7));
  // Card stock is sized long side by short side for a horizontal card and the other way round for
  // a vertical one; Letter otherwise.
  if (FPaper == TInmateTagPaper::IDCardPrinter)
    r.page().setPaperSize(horizontal ? kCardLong : kCardShort, horizontal ? kCardShort : kCardLong);
  else
    r.page().setPaper(Paper::Letter);
  r.page()
      .setOrientation(horizontal ? hv::report::Orientation::Landscape : hv::report::Orientation::Portrait)
      .setMargins(kDesignMargin, kDesignMargin, kDesignMargin, kDesignMargin);
  r.setPipeline(&ppGenericPipeline);
  // Restores the arrow cursor, then names the failing source as KindName() followed by the source
  // the report passes.
  r.setErrorHandler([this](const QString &source, const QString &message) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(message + QStringLiteral(" / procedure: ") + QLatin1String(KindName()) + u'.' + source);
  });

  // The card's width on the card itself (the same on letter paper).
  const double width = (horizontal ? kCardLong : kCardShort) - 2 * kDesignMargin;
  Band &d = r.detail();
  // Kept in fields because PrintTags works out the band height from them at each print, after the
  // margins change.
  FBandHeight = horizontal ? kHorzBand : kVertBand;
  FContentHeight = horizontal ? kHorzContent : kVertContent;
  d.setHeight(FBandHeight);

  // Runs per row at print time, so the name comes from the pipeline's current row.
  auto name = [this](const TextEvent &, QString &text) {
    const Pipeline &p = ppGenericPipeline;
    text = InmateNameOf(p);
  };
  auto agency = [](const TextEvent &, QString &text) { text = hv::inmatedetails::AgencyName(); };

  // A 9 mm filled bar across the top that the agency name and title sit on; PrintTags later
  // recolours it and retitles lblTitle.
  d.shape(ShapeKind::Rectangle).named(QStringLiteral("shpBackground")).at(0, 0, width, 9).pen(kDesignColor).fill(kDesignColor).radius(0);
  d.label(QString())
      .named(QStringLiteral("lblAgencyName"))
      .at(0, 0.4, width, 4.4)
      .size(horizontal ? 10 : 7)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText(agency);
  d.label(QStringLiteral("Department of Corrections "))
      .named(QStringLiteral("lblTitle"))
      .at(0, 4.8, width, 3.8)
      .size(8)
      .bold()
      .align(Qt::AlignHCenter);

  Place logoLeft, signature, logoRight;
  // Horizontal: photo on the left and a text column from x = 25.5, e.g. w = 79.375 - 25.5 = 53.875
  // mm wide.
  if (horizontal) {
    d.dbImage(QStringLiteral("INMPICTURE")).named(QStringLiteral("dbiPicture")).at(0.5, 10, 23, 29).fit(ImageFit::KeepAspect);
    const double x = 25.5, w = width - x;
    d.label(QString()).named(QStringLiteral("lblName")).at(x, 10, w, 3.8).size(8).bold().onGetText(name);
    d.label(QStringLiteral("Book No:")).named(QStringLiteral("lblBookNo")).at(x, 13.9, 12, 3.3);
    d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(x + 12.5, 13.9, w - 12.5, 3.3);
    d.barcode(QStringLiteral("BOOKNO")).named(QStringLiteral("bcBookNo")).at(x, 17.3, w - 2, 5);
    d.label(QStringLiteral("MNI No:")).named(QStringLiteral("lblIdCaption")).at(x, 22.7, 12, 3.3);
    d.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtIdValue")).at(x + 12.5, 22.7, w - 12.5, 3.3);
    // The ID barcode has no field of its own; the band hook fills it per row.
    d.barcode(QString()).named(QStringLiteral("bcIdValue")).at(x, 26.1, w - 2, 5);
    d.label(QStringLiteral("Book Date:")).named(QStringLiteral("lblBookDate")).at(x, 31.5, 14, 3.3);
    d.dbText(QStringLiteral("BOOKDATE")).named(QStringLiteral("dbtBookDate")).format(QStringLiteral("ddddd")).at(x + 14.5, 31.5, 22, 3.3);
    d.label(QStringLiteral("Book Time:")).named(QStringLiteral("lblBookTime")).at(x, 35, 14, 3.3);
    d.dbText(QStringLiteral("BOOKTIME")).named(QStringLiteral("dbtBookTime")).format(QStringLiteral("t")).at(x + 14.5, 35, 22, 3.3);
    logoLeft = {0.5, 40, 11, 7};
    signature = {14, 40, width - 28, 7};
    logoRight = {width - 11.5, 40, 11, 7};
  } else {
    d.label(QString()).named(QStringLiteral("lblName")).at(0, 9.8, width, 3.8).size(8).bold().align(Qt::AlignHCenter).onGetText(name);
    d.label(QStringLiteral("Book Date:")).named(QStringLiteral("lblBookDate")).at(1, 14, 14, 3.3);
    d.dbText(QStringLiteral("BOOKDATE")).named(QStringLiteral("dbtBookDate")).format(QStringLiteral("ddddd")).at(15.5, 14, 30, 3.3);
    d.label(QStringLiteral("Book Time:")).named(QStringLiteral("lblBookTime")).at(1, 17.4, 14, 3.3);
    d.dbText(QStringLiteral("BOOKTIME")).named(QStringLiteral("dbtBookTime")).format(QStringLiteral("t")).at(15.5, 17.4, 30, 3.3);
    d.label(QStringLiteral("Book No:")).named(QStringLiteral("lblBookNo")).at(1, 20.8, 12, 3.3);
    d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(13.5, 20.8, width - 14, 3.3);
    d.barcode(QStringLiteral("BOOKNO")).named(QStringLiteral("bcBookNo")).showText(true, 6).at(1, 24.3, width - 2, 7);
    d.label(QStringLiteral("MNI No:")).named(QStringLiteral("lblIdCaption")).at(1, 31.8, 12, 3.3);
    d.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtIdValue")).at(13.5, 31.8, width - 14, 3.3);
    d.barcode(QString()).named(QStringLiteral("bcIdValue")).showText(true, 6).at(1, 35.3, width - 2, 7);
    // Vertical: everything is stacked, with the photo centred at (47.625 - 24) / 2 = 11.8125 mm
    // from the left.
    d.dbImage(QStringLiteral("INMPICTURE")).named(QStringLiteral("dbiPicture")).at((width - 24) / 2, 43, 24, 26.5).fit(ImageFit::KeepAspect);
    logoLeft = {0, 70.3, 9, 8};
    signature = {10.5, 70.3, width - 21, 8};
    logoRight = {width - 9, 70.3, 9, 8};
  }
  // Logo images start empty; beforePrint loads the agency logo into both at each print.
  d.image(QImage()).named(QStringLiteral("imgLogoLeft")).at(logoLeft.left, logoLeft.top, logoLeft.width, logoLeft.height);
  // The signature is stretched to fill its box, unlike the photo, which keeps its aspect.
  d.dbImage(QStringLiteral("SIGNATURE"))
      .named(QStringLiteral("dbiSignature"))
      .at(signature.left, signature.top, signature.width, signature.height)
      .fit(ImageFit::Stretch);
  d.image(QImage()).named(QStringLiteral("imgLogoRight")).at(logoRight.left, logoRight.top, logoRight.width, logoRight.height);

  // The report hook stores the field name that SetupInmateTagIDField returns, and each band reads
  // it for its row.
  auto idField = std::make_shared<QString>(QStringLiteral("ECSOID"));
  // Runs once per print, so the logos and the ID-field choice follow the current configuration.
  r.beforePrint = [idField](Report &rep) {
    const QImage logo = hv::inmatedetails::AgencyLogo();
    for (const char *n : {"imgLogoLeft", "imgLogoRight"})
      if (auto *img = rep.find<Image>(QLatin1String(n))) img->picture(logo);
    *idField = SetupInmateTagIDField(
        rep.find<Label>(QStringLiteral("lblIdCaption")), rep.find<DbText>(QStringLiteral("dbtIdValue")),
        ChooseInmateIdField(QStringLiteral("ShowICENumberOnIDCards"), QStringLiteral("ShowPhonePinOnIDCards")));
  };
  d.onBeforePrint([this, idField](Band &band) {
    // Empty barcode text when the row lacks the chosen field.
    if (auto *bar = dynamic_cast<Barcode *>(band.findItem(QStringLiteral("bcIdValue"))))
      bar->text(ppGenericPipeline.hasField(*idField) ? ppGenericPipeline.displayText(*idField) : QString());
  });
}

void TdtmInmateTag::PrintTags(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                              const TInmateTagMargins &margins, bool allInmates) {
  try {
    // Busy cursor for the whole call; it is overridden only while the preview is up.
    hv::ui::BusyCursor busy;
    BuildInmateTagQuery(qryGeneric, tableName, bookNo, allInmates, xsFacilityID);
    qryGeneric.open();
    // Nothing is printed for an empty result; the officer gets NoRowMessage instead.
    if (!qryGeneric.isEmpty()) {
      // Title and header colour are set per call, so each print can restyle the same layout.
      if (auto *l = rptIDTag.find<Label>(QStringLiteral("lblTitle"))) l->setCaption(title);
      if (auto *s = rptIDTag.find<Shape>(QStringLiteral("shpBackground"))) {
        s->setPenColor(color);
        s->setFillColor(color);
      }
      // The caller's margins are in inches and replace the 3.175 mm design margins.
      rptIDTag.page()
          .setMarginTop(InchesToMm(margins.Top))
          .setMarginBottom(InchesToMm(margins.Bottom))
          .setMarginLeft(InchesToMm(margins.Left))
          .setMarginRight(InchesToMm(margins.Right));
      // One card a card: the band gives up the room below its items that
      // the margins take, so that a card never runs onto a second one.
      const PageSetup &ps = rptIDTag.page();
      const double body = ps.paperSize().height() - ps.marginTop() - ps.marginBottom();
      // E.g. a 47.625 mm body on a horizontal card gives min(50.8, 47.625) = 47.625, then max(47,
      // 47.625) = 47.625. A 45 mm body gives 47, so the band never ends above its lowest item.
      rptIDTag.detail().setHeight(qMax(FContentHeight, qMin(FBandHeight, body)));
      {
        hv::ui::ScreenCursorOverride normal(Qt::ArrowCursor);  // the preview is the officer's
        rptIDTag.print(ParentWindow);
      }
    } else {
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::informationBox(NoRowMessage());
    }
    // Closed after printing or after the message, and also in the handler below, so the next call
    // starts from a closed query.
    qryGeneric.close();
  } catch (...) {
    // The message text is taken before closing, and the error is shown rather than passed on.
    const QString text = hv::ui::exceptionText(std::current_exception());
    qryGeneric.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(text + QStringLiteral(" / procedure: ") + OperationName());
  }
}

// Each subclass only fixes the orientation and paper and names the object after its global.
TdtmInmateTagHorzForIDCardPrinter::TdtmInmateTagHorzForIDCardPrinter(QObject *owner)
    : TdtmInmateTag(TInmateTagOrientation::Horizontal, TInmateTagPaper::IDCardPrinter, owner) {
  setObjectName(QStringLiteral("dtmInmateTagHorzForIDCardPrinter"));
}
TdtmInmateTagHorzForDeskjet::TdtmInmateTagHorzForDeskjet(QObject *owner)
    : TdtmInmateTag(TInmateTagOrientation::Horizontal, TInmateTagPaper::Deskjet, owner) {
  setObjectName(QStringLiteral("dtmInmateTagHorzForDeskjet"));
}
TdtmInmateTagVertForIDCardPrinter::TdtmInmateTagVertForIDCardPrinter(QObject *owner)
    : TdtmInmateTag(TInmateTagOrientation::Vertical, TInmateTagPaper::IDCardPrinter, owner) {
  setObjectName(QStringLiteral("dtmInmateTagVertForIDCardPrinter"));
}
TdtmInmateTagVertForDeskjet::TdtmInmateTagVertForDeskjet(QObject *owner)
    : TdtmInmateTag(TInmateTagOrientation::Vertical, TInmateTagPaper::Deskjet, owner) {
  setObjectName(QStringLiteral("dtmInmateTagVertForDeskjet"));
}
