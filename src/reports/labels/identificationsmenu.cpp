/*
 * Builds the booking record view's "Identifications" menu and runs its prints. ID cards go through
 * the four inmate-tag holders, chosen by printer type and the template's layout. Arm bands go
 * through the Deskjet label holder, set up from one label-printer configuration row. The card
 * count and the property tag go through frmKarrowReports. The arm-band submenu has one action per
 * configuration row; the action's data is an index into FDynamicMenus, which pairs the row's
 * UniqueKey with the action so a click can find that row again. Each action runs inside
 * runGuarded, and successful prints are logged with WriteKarrowTransLog as print events on
 * "KARROW".
 */
#include "reports/labels/identificationsmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <stdexcept>

#include "booking_data/dmKarrow.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/fmSignatureReporting.h"
#include "reports/labels/bookingheaderquery.h"
#include "reports/labels/dmInmateIDLabelsForDeskjet.h"
#include "reports/labels/dmInmateTag.h"
#include "reports/labels/fmKarrowReports.h"
#include "reports/labels/inmatetagcommon.h"
#include "reports/labels/labelentrydialog.h"

namespace {

const QString kInvalidNumber = QStringLiteral("Please Enter A Valid Number");

// "4826,74676,144526" (thousandths of a millimetre) in millimetres.
QList<double> columnPositionsMm(const QString &stored) {
  QList<double> out;
  for (const QString &part : stored.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const double v = part.trimmed().toDouble(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("\"%1\" is not a valid column position.").arg(part.trimmed()).toStdString());
    out << v / 1000.0;
  }
  return out;
}

// A whole entry of digits as its number (-1 otherwise, also past the integer range).
int wholeNumber(const QString &entry) {
  // Examples: "007" gives 7, while "", "-3" and "1.5" give -1. A digit string too large for int
  // also gives -1 because toInt fails.
  if (entry.isEmpty() || !IsAllDigits(entry)) return -1;
  bool ok = false;
  const int v = entry.toInt(&ok);
  return ok ? v : -1;
}

void freeLabelHolder() {
  // The global is cleared so the next arm-band click creates a fresh holder.
  delete dtmInmateIDLabelsForDeskJet;
  dtmInmateIDLabelsForDeskJet = nullptr;
}

}  // namespace

TInmateIdentificationsMenu::TInmateIdentificationsMenu(QWidget *window) : QObject(window), FWindow(window) {
  setObjectName(QStringLiteral("InmateIdentifications"));
  // AskEntry is a member so the prompt can be replaced; by default it shows the entry dialog over
  // the record view's window.
  AskEntry = [this](const QString &prompt, const QString &text, QString &value) {
    return TLabelEntryDialog::Ask(prompt, text, value, FWindow);
  };
  IDs1 = new QMenu(QStringLiteral("Identifications"), window);
  IDs1->setObjectName(QStringLiteral("IDs1"));
  miIDCard = IDs1->addMenu(QStringLiteral("&ID Card"));
  miIDCard->setObjectName(QStringLiteral("miIDCard"));
  ForIDCardPrinter2 = miIDCard->addAction(QStringLiteral("For &Card Printer"));
  ForIDCardPrinter2->setObjectName(QStringLiteral("ForIDCardPrinter2"));
  ForDeskjetLaserPrinter2 = miIDCard->addAction(QStringLiteral("For &Deskjet/Laser Printer"));
  ForDeskjetLaserPrinter2->setObjectName(QStringLiteral("ForDeskjetLaserPrinter2"));
  miInmateTagArm = IDs1->addMenu(QStringLiteral("&Arm Band"));
  miInmateTagArm->setObjectName(QStringLiteral("miInmateTagArm"));
  CardCount1 = IDs1->addAction(QStringLiteral("&Card Count"));
  CardCount1->setObjectName(QStringLiteral("CardCount1"));
  PropertyTag1 = IDs1->addAction(QStringLiteral("&Property Tag"));
  PropertyTag1->setObjectName(QStringLiteral("PropertyTag1"));

  // Each handler's exceptions are caught and shown by runGuarded rather than escaping the signal.
  connect(ForIDCardPrinter2, &QAction::triggered, this, [this] { hv::ui::runGuarded([this] { ForIDCardPrinter2Click(); }); });
  connect(ForDeskjetLaserPrinter2, &QAction::triggered, this,
          [this] { hv::ui::runGuarded([this] { ForDeskjetLaserPrinter2Click(); }); });
  connect(CardCount1, &QAction::triggered, this, [this] { hv::ui::runGuarded([this] { CardCount1Click(); }); });
  connect(PropertyTag1, &QAction::triggered, this, [this] { hv::ui::runGuarded([this] { PropertyTag1Click(); }); });

  BuildArmBandMenu();
}

TInmateIdentificationsMenu::~TInmateIdentificationsMenu() = default;

void TInmateIdentificationsMenu::BuildArmBandMenu() {
  // Clearing both the submenu and FDynamicMenus keeps an action's index in step with its pair when
  // the menu is rebuilt.
  miInmateTagArm->clear();
  FDynamicMenus.clear();
  if (dtmJAILCFG) {
    hv::db::DataSet &printers = dtmJAILCFG->tblCfgLabelPrinters;
    // Opened if needed and left open afterwards.
    if (!printers.active()) printers.open();
    for (printers.first(); !printers.eof(); printers.next()) {
      const int index = int(FDynamicMenus.size());
      // An "&" of the description is shown, not taken as the item's key.
      QAction *item = miInmateTagArm->addAction(
          printers.fieldByName(QStringLiteral("Description")).asString().replace(u'&', QStringLiteral("&&")));
      item->setObjectName(QStringLiteral("ArmBandPrinter%1").arg(index));
      // The index stored in the action is its position in FDynamicMenus, which InmateTagArm1Click
      // checks before use.
      item->setData(index);
      connect(item, &QAction::triggered, this, [this, item] { hv::ui::runGuarded([this, item] { InmateTagArm1Click(item); }); });
      FDynamicMenus.append({printers.fieldByName(QStringLiteral("UniqueKey")).asString(), item});
    }
  }
  // With no configuration module or no printer rows, the Arm Band submenu is hidden.
  miInmateTagArm->menuAction()->setVisible(!FDynamicMenus.isEmpty());
}

void TInmateIdentificationsMenu::InmateTagArm1Click(QAction *Sender) {
  try {
    hv::db::DataSet &printers = dtmJAILCFG->tblCfgLabelPrinters;
    // Refreshing picks up configuration changes made since the menu was built.
    if (printers.active())
      printers.refresh();
    else
      printers.open();
    const int tag = Sender ? Sender->data().toInt() : -1;
    // An action outside FDynamicMenus, or a UniqueKey no longer in the table, stops with a
    // message. On success, locate leaves the matching row current for the reads below.
    if (tag < 0 || tag >= FDynamicMenus.size() ||
        !printers.locate(QStringLiteral("UniqueKey"), FDynamicMenus.at(tag).first)) {
      hv::ui::informationBox(QStringLiteral("The associated configuration was not found.  Please ensure the jail "
                                            "configuration has not been changed."));
      return;
    }
    auto number = [&printers](const char *column) { return printers.fieldByName(QLatin1String(column)).asFloat(); };
    const double pageWidth = number("PageWidth"), pageHeight = number("PageHeight");
    const double marginTop = number("MarginTop"), marginBottom = number("MarginBottom");
    const double marginLeft = number("MarginLeft"), marginRight = number("MarginRight");
    const double rowSpacing = number("RowSpacing");
    const int columnCount = printers.fieldByName(QStringLiteral("ColumnCount")).asInteger();
    hv::db::Field &portraitField = printers.fieldByName(QStringLiteral("Portrait"));
    // A null Portrait counts as portrait.
    const bool portrait = portraitField.isNull() || portraitField.asBoolean();
    const QString columnPositions = printers.fieldByName(QStringLiteral("ColumnPositions")).asString();

    // Labels to skip: 0 to 9, a whole number.
    bool ok = true;
    QString skip;
    // Asks again until the entry is valid or cancelled. An empty entry means "0", "12" gets the
    // 9-label message and a new prompt, and "abc" gets the invalid-number error.
    while (ok && skip.isEmpty()) {
      ok = AskEntry(QStringLiteral("Labels to skip:"),
                    QStringLiteral("Please enter amount of labels to skip before printing starts.(If none is "
                                   "specified, printing will start on first label on page.)"),
                    skip);
      // Cancelling leaves ok false, which also skips the count prompt and leads to the "aborted"
      // message.
      if (!ok) break;
      skip = skip.trimmed();
      if (skip.isEmpty()) skip = QStringLiteral("0");
      if (wholeNumber(skip) < 0) {
        skip.clear();
        hv::ui::errorBox(kInvalidNumber);
      } else if (wholeNumber(skip) > 9) {
        skip.clear();
        hv::ui::informationBox(QStringLiteral("You can only skip 9 labels."));
      }
    }
    // Labels to print: one or more.
    QString count;
    while (ok && count.isEmpty()) {
      ok = AskEntry(QStringLiteral("Number Of Labels:"), QStringLiteral("Please enter number of labels to be printed."),
                    count);
      if (!ok) break;
      count = count.trimmed();
      // An empty entry means one label; "0" or anything that is not a whole number is rejected and
      // asked again.
      if (count.isEmpty()) count = QStringLiteral("1");
      if (wholeNumber(count) < 1) {
        count.clear();
        hv::ui::errorBox(kInvalidNumber);
      }
    }

    // The busy cursor starts only after the prompts.
    hv::ui::BusyCursor busy;
    // Created even when the user cancelled; it is freed again at the end either way.
    if (!dtmInmateIDLabelsForDeskJet) dtmInmateIDLabelsForDeskJet = new TdtmInmateIDLabelsForDeskJet(qApp);
    TdtmInmateIDLabelsForDeskJet &labels = *dtmInmateIDLabelsForDeskJet;
    if (!ok) {
      hv::ui::informationBox(QStringLiteral("Printing process aborted by user."));
    } else {
      const int skipped = wholeNumber(skip), printed = wholeNumber(count);
      labels.iLabelsToSkip = skipped;
      labels.iNumLabels = printed;
      // For example, skipping 2 and printing 3 gives 5.
      labels.iFirstRecordBands = skipped + printed;
      hv::report::Report &r = labels.rptIDLabels;
      // The print position is set only when labels are skipped. Skipping 2 starts at
      // InchesToMm(2.5).
      if (skipped > 0) r.detail().setPrintPosition(InchesToMm(skipped + 0.5));
      r.detail().setBandsPerRecord(labels.iNumLabels);
      // Column positions are cleared first, so they are set only for a row with more than one
      // column.
      r.page().setColumnPositions({});
      r.page()
          .setPaperSize(InchesToMm(pageWidth), InchesToMm(pageHeight))
          .setMarginTop(InchesToMm(marginTop))
          .setMarginBottom(InchesToMm(marginBottom))
          .setMarginLeft(InchesToMm(marginLeft))
          .setMarginRight(InchesToMm(marginRight));
      // A ColumnCount of 0 or less still prints one column.
      r.page().setColumns(qMax(1, columnCount), TdtmInmateIDLabelsForDeskJet::ColumnWidth);
      r.detail().setBottomOffset(InchesToMm(rowSpacing));
      r.page().setOrientation(portrait ? hv::report::Orientation::Portrait : hv::report::Orientation::Landscape);
      if (columnCount > 1) r.page().setColumnPositions(columnPositionsMm(columnPositions));
      // The booking row is taken before printing; its BOOKNO and ECSOID go into the audit row.
      hv::db::DataSet &booking = hv::inmatedetails::BookingRow();
      labels.ppKarrow.setDataSet(&hv::inmatedetails::BookingInUse());
      labels.ppKarrow.setRange(hv::report::Range::AllRecords);

      bool printedOk = false;
      {
        // The arrow cursor applies only while the preview is open; the busy cursor returns when
        // this scope ends.
        hv::ui::ScreenCursorOverride normal(Qt::ArrowCursor);  // the preview is the officer's
        printedOk = labels.PrintReport(FWindow);
      }
      // Logged only when PrintReport reports success.
      if (printedOk) {
        dtmKarrow->WriteKarrowTransLog(booking.fieldByName(QStringLiteral("BOOKNO")).asString(),
                                       booking.fieldByName(QStringLiteral("ECSOID")).asString(), QString(),
                                       QStringLiteral("Inmate Reports, Identifications, Inmate Tag Arm"),
                                       QStringLiteral("KARROW"), etPrint);
      }
    }
    freeLabelHolder();
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    freeLabelHolder();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    // The error is shown as a warning with the procedure name appended; nothing reaches
    // runGuarded.
    hv::ui::warningBox(text + QStringLiteral(" / Procedure : TfrmKRInmRecView.InmateTagArm1Click"));
  }
}

void TInmateIdentificationsMenu::ForIDCardPrinter2Click() {
  PrintIDCard(true, QStringLiteral("ForIDCardPrinter2Click"));
}

void TInmateIdentificationsMenu::ForDeskjetLaserPrinter2Click() {
  PrintIDCard(false, QStringLiteral("ForDeskjetLaserPrinter2Click"));
}

void TInmateIdentificationsMenu::PrintIDCard(bool cardPrinter, const QString &handlerName) {
  hv::db::DataSet &templates = dtmJAILCFG->tblCFGInmatesIDTemplates;
  try {
    if (!templates.active()) templates.open();
    // Starts the template dialog on the first template; a cancelled dialog prints nothing, and the
    // values below come from the row current after it.
    templates.first();
    if (!dtmJAILCFG->dlgInmateIDTemplates().execute()) return;
    auto number = [&templates](const char *column) { return templates.fieldByName(QLatin1String(column)).asFloat(); };
    const QString title = templates.fieldByName(QStringLiteral("TITLE")).asString();
    // The stored integer colour is turned into a QColor by ColorFromStoredValue.
    const QColor color = ColorFromStoredValue(templates.fieldByName(QStringLiteral("ColorValue")).asLargeInt());
    const QString layout = templates.fieldByName(QStringLiteral("IDLAYOUT")).asString();
    const TInmateTagMargins margins{.Top = number("MarginTop"),
                                    .Bottom = number("MarginBottom"),
                                    .Left = number("MarginLeft"),
                                    .Right = number("MarginRight")};

    hv::ui::BusyCursor busy;
    const QString table = hv::inmatedetails::BookingTableInUse();
    const QString bookNo = hv::inmatedetails::BookingNumberInUse();
    TdtmInmateTag *holder = nullptr;
    // Only an exact "LANDSCAPE" is horizontal; any other value, "landscape" included, prints the
    // vertical card.
    const bool horizontal = layout == QLatin1String("LANDSCAPE");  // exactly as stored
    // Four holders, one per printer type and orientation, each created under qApp on first use and
    // reused by later prints.
    if (cardPrinter && horizontal) {
      if (!dtmInmateTagHorzForIDCardPrinter) dtmInmateTagHorzForIDCardPrinter = new TdtmInmateTagHorzForIDCardPrinter(qApp);
      holder = dtmInmateTagHorzForIDCardPrinter;
    } else if (cardPrinter) {
      if (!dtmInmateTagVertForIDCardPrinter) dtmInmateTagVertForIDCardPrinter = new TdtmInmateTagVertForIDCardPrinter(qApp);
      holder = dtmInmateTagVertForIDCardPrinter;
    } else if (horizontal) {
      if (!dtmInmateTagHorzForDeskjet) dtmInmateTagHorzForDeskjet = new TdtmInmateTagHorzForDeskjet(qApp);
      holder = dtmInmateTagHorzForDeskjet;
    } else {
      if (!dtmInmateTagVertForDeskjet) dtmInmateTagVertForDeskjet = new TdtmInmateTagVertForDeskjet(qApp);
      holder = dtmInmateTagVertForDeskjet;
    }
    // Copied on every print so the holder uses the officer and facility current in the booking
    // module.
    holder->xsKRUserName = dtmKarrow->xsKRUserName;
    holder->xsFacilityID = dtmKarrow->xsFacilityID;
    holder->ParentWindow = FWindow;
    // allInmates is false, so only the booking in view prints; PrintTags shows its own errors.
    holder->PrintTags(table, bookNo, title, color, margins, false);
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    templates.close();
    if (cardPrinter) {
      delete dtmInmateTagHorzForIDCardPrinter;
      delete dtmInmateTagVertForIDCardPrinter;
    } else {
      delete dtmInmateTagHorzForDeskjet;
      delete dtmInmateTagVertForDeskjet;
    }
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(text + QStringLiteral(" / Procedure : TfrmKRInmRecView.") + handlerName);
  }
}

void TInmateIdentificationsMenu::CardCount1Click() {
  PrintFromKarrowReports(true, QStringLiteral("Inmate Reports, Identifications, Card Count"), QStringLiteral("CardCount1Click"));
}

void TInmateIdentificationsMenu::PropertyTag1Click() {
  PrintFromKarrowReports(false, QStringLiteral("Inmate Reports, Identifications, Property Tag"),
                         QStringLiteral("PropertyTag1Click"));
}

void TInmateIdentificationsMenu::PrintFromKarrowReports(bool cardCount, const QString &note, const QString &handlerName) {
  hv::ui::BusyCursor busy;
  TdtmKarrow &k = *dtmKarrow;
  try {
    // Created once under qApp and kept for later prints.
    if (!frmKarrowReports) frmKarrowReports = new TfrmKarrowReports(qApp);
    const QString table = hv::inmatedetails::BookingTableInUse();
    const QString bookNo = hv::inmatedetails::BookingNumberInUse();
    // Fills the booking module's scratch query with the header row of the booking in view.
    // ppKarrow is then pointed at it and is not switched back to dtsKarrow afterwards.
    OpenBookingHeader(k.qryGeneric, table, k.xsFacilityID, bookNo);
    frmKarrowReports->ppKarrow.setDataSet(k.dtsGeneric.dataSet());
    frmKarrowReports->ppKarrow.setRange(hv::report::Range::CurrentRecord);
    if (cardCount) {
      // The card's arrest date is the booking's first case's, read here:
      // the card is the same whether or not the Cases tab was opened, and
      // whichever case it shows.
      OpenBookingCases(k.qryGeneric2, bookNo);
      // All of the booking's cases are loaded, but the card's arrest-date label reads only the
      // pipeline's current row.
      frmKarrowReports->ppCases.setDataSet(&k.qryGeneric2);
      frmKarrowReports->ppCases.setRange(hv::report::Range::AllRecords);
    }
    hv::db::DataSet &booking = hv::inmatedetails::BookingRow();
    {
      hv::ui::ScreenCursorOverride normal(Qt::ArrowCursor);  // the preview is the officer's
      // The audit row is written by the callback PrintThenAudit is given, using the booking row
      // taken above.
      PrintThenAudit(cardCount ? frmKarrowReports->rptCardCount : frmKarrowReports->rptPropertyTag, FWindow, [&] {
        k.WriteKarrowTransLog(booking.fieldByName(QStringLiteral("BOOKNO")).asString(),
                              booking.fieldByName(QStringLiteral("ECSOID")).asString(), QString(), note,
                              QStringLiteral("KARROW"), etPrint);
      });
    }
    // Both scratch queries are closed whether the print succeeded or failed.
    k.qryGeneric.close();
    k.qryGeneric2.close();
  } catch (...) {
    const QString text = hv::ui::exceptionText(std::current_exception());
    k.qryGeneric.close();
    k.qryGeneric2.close();
    // Unlike the other handlers, this one rethrows with the procedure name appended, so the menu's
    // runGuarded shows the error.
    throw std::runtime_error((text + QStringLiteral(" / procedure: TfrmKRInmRecView.") + handlerName).toStdString());
  }
}
