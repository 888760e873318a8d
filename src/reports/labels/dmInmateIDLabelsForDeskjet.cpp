/*
 * Builds a three-column sheet of inmate ID labels over the ppKarrow pipeline and prints it. The
 * constructor builds the layout once. At each print, the report's beforePrint hook reads the site
 * settings to pick the ID caption, the ID value field and the barcode field. Each detail band's
 * hook then fills the barcode from its row using that shared field name. PrintReport refuses a
 * page too short for the detail band's print position, computes how many labels fit a column and
 * prints; report errors go to a warning box.
 */
#include "reports/labels/dmInmateIDLabelsForDeskjet.h"

#include <QFont>

#include "platform/report/items.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "reports/labels/inmatetagcommon.h"
#include "foundation/settings/dmsharedini.h"

using namespace hv::report;

TdtmInmateIDLabelsForDeskJet *dtmInmateIDLabelsForDeskJet = nullptr;

TdtmInmateIDLabelsForDeskJet::TdtmInmateIDLabelsForDeskJet(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dtmInmateIDLabelsForDeskJet"));
  iLabelsToSkip = 0;
  iTotalBandsPerColumn = 0;
  buildLayout();
}

TdtmInmateIDLabelsForDeskJet::~TdtmInmateIDLabelsForDeskJet() {
  // Clears the global only when it points at this instance, so destroying any other instance
  // leaves it alone.
  if (dtmInmateIDLabelsForDeskJet == this) dtmInmateIDLabelsForDeskJet = nullptr;
}

void TdtmInmateIDLabelsForDeskJet::reportRuleError(const QString &rule, const QString &message) {
  // Arrow cursor first so the warning is not shown under a busy cursor.
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::warningBox(message + QStringLiteral(" / procedure: TdtmInmateIDLabelsForDeskJet.") + rule);
}

void TdtmInmateIDLabelsForDeskJet::buildLayout() {
  Report &r = rptIDLabels;
  r.setDocumentTitle(QStringLiteral("Inmate ID Labels"));
  r.setTwoPass(true);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 7));
  r.page().setPaper(Paper::Letter).setOrientation(Orientation::Portrait).setMargins(4.826, 12.7, 0, 6.35);
  // Column starts lie 69.85 mm apart, equal to ColumnWidth, so the three columns at 4.826, 74.676
  // and 144.526 abut.
  r.page().setColumns(3, ColumnWidth).setColumnPositions({4.826, 74.676, 144.526});
  r.setPipeline(&ppKarrow);
  r.setErrorHandler([this](const QString &source, const QString &message) { reportRuleError(source, message); });

  Band &d = r.detail();
  d.setHeight(LabelHeight);
  d.dbImage(QStringLiteral("INMPICTURE")).named(QStringLiteral("dbiPicture")).at(1, 1.5, 17, 22).fit(ImageFit::KeepAspect).frame();
  d.label(QString())
      .named(QStringLiteral("lblName"))
      .at(19.5, 0.8, 48.5, 3.8)
      .size(8)
      .bold()
      .onGetText([this](const TextEvent &, QString &text) {
        text = InmateNameOf(ppKarrow);
      });
  d.label(QStringLiteral("MNI No:")).named(QStringLiteral("lblIdCaption")).at(19.5, 5, 12, 3.4);
  d.dbText(QStringLiteral("ECSOID")).named(QStringLiteral("dbtIdValue")).at(32, 5, 36, 3.4);
  d.label(QStringLiteral("Booking #:")).named(QStringLiteral("lblBookNo")).at(19.5, 8.6, 13, 3.4);
  d.dbText(QStringLiteral("BOOKNO")).named(QStringLiteral("dbtBookNo")).at(33, 8.6, 35, 3.4);
  d.dbText(QStringLiteral("BOOKDATE")).named(QStringLiteral("dbtBookDate")).format(QStringLiteral("ddddd")).at(19.5, 12.2, 20, 3.4);
  d.dbText(QStringLiteral("BOOKTIME")).named(QStringLiteral("dbtBookTime")).format(QStringLiteral("t")).at(40, 12.2, 20, 3.4);
  d.barcode(QString()).named(QStringLiteral("bcBarcode")).at(19.5, 16, 46, 7.5);

  // The identification number and the barcode's field come from the
  // site's settings at each print.
  auto barcodeField = std::make_shared<QString>(QStringLiteral("BOOKNO"));
  r.beforePrint = [this, barcodeField](Report &rep) {
    SetupInmateTagIDField(rep.find<Label>(QStringLiteral("lblIdCaption")), rep.find<DbText>(QStringLiteral("dbtIdValue")),
                          ChooseInmateIdField(QStringLiteral("ShowICENumberOnWristBand"),
                                              QStringLiteral("ShowPhonePinOnWristBand")));
    *barcodeField = dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("Karrow"),
                                                                QStringLiteral("ShowXFieldAsBarcodeOnWristBand"),
                                                                QStringLiteral("BOOKNO"))
                                 : QStringLiteral("BOOKNO");
    // Falls back to BOOKNO when the settings object is absent or the stored value is blank.
    if (barcodeField->trimmed().isEmpty()) *barcodeField = QStringLiteral("BOOKNO");
  };
  d.onBeforePrint([this, barcodeField](Band &band) {
    auto *bar = dynamic_cast<Barcode *>(band.findItem(QStringLiteral("bcBarcode")));
    if (!bar) return;
    // Blank barcode when the row has no field of that name.
    bar->text(ppKarrow.hasField(*barcodeField) ? ppKarrow.displayText(*barcodeField) : QString());
  });
}

bool TdtmInmateIDLabelsForDeskJet::PrintReport(QWidget *parent) {
  const double paperHeight = rptIDLabels.page().paperSize().height();
  if (!(paperHeight > rptIDLabels.detail().printPosition())) {
    // The message blames the skip count whenever labels are to be skipped, and the page height
    // otherwise.
    hv::ui::informationBox(
        iLabelsToSkip <= 0
            ? QStringLiteral("The configured height of the page is too short for the size of the document to print.")
            : QStringLiteral("The number of labels to skip is invalid with this printer setup.  Either increase the "
                             "height of the page or reduce the number of labels to skip."));
    return false;
  }
  // Labels that fit one column of the sheet.
  const PageSetup &ps = rptIDLabels.page();
  const double perLabel = LabelHeight + rptIDLabels.detail().bottomOffset();
  const double columnHeight = ps.paperSize().height() - ps.marginTop() - ps.marginBottom();
  // Whole labels only. E.g. a 260.35 mm column with 25.4 mm labels and no offset gives 10.25, so
  // 10. The result is 0 when either size is not positive.
  iTotalBandsPerColumn = perLabel > 0 && columnHeight > 0 ? int(columnHeight / perLabel) : 0;
  rptIDLabels.print(parent);
  return true;
}
