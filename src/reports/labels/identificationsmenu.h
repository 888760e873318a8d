#pragma once
// The Identifications submenu of the inmate record window (File >
// Identifications): ID cards from a configured template on a card printer
// or on letter paper, arm-band labels on one of the configured label
// printers (one item per printer, built when the window is made), the
// card-count card and the property tag, all for the booking the record
// window shows (the booking data module's booking in use).
//
// The record window owns one of these and puts IDs1 into its File menu;
// everything behind the items lives here.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

class TInmateIdentificationsMenu : public QObject {
  Q_OBJECT
 public:
  // `window` is the record window (parent of the menus and of what they
  // show). Builds the arm-band items from the label printers at once.
  explicit TInmateIdentificationsMenu(QWidget *window);
  ~TInmateIdentificationsMenu() override;

  QMenu *IDs1;                      // "Identifications"
  QMenu *miIDCard;                  // "ID Card"
  QAction *ForIDCardPrinter2;       // "For Card Printer"
  QAction *ForDeskjetLaserPrinter2; // "For Deskjet/Laser Printer"
  QMenu *miInmateTagArm;            // "Arm Band": one item per label printer
  QAction *CardCount1;              // "Card Count"
  QAction *PropertyTag1;            // "Property Tag"

  // One entry per arm-band item: the printer row's UniqueKey and the item
  // (whose data, its tag, is the entry's index).
  QList<QPair<QString, QPointer<QAction>>> FDynamicMenus;

  // Asks for one entry (prompt, explanation, value in and out); False when
  // cancelled. The entry dialog unless a test answers in its place.
  std::function<bool(const QString &prompt, const QString &text, QString &value)> AskEntry;

  // The menu handlers. The arm-band and ID-card handlers report their own
  // errors; Card Count and Property Tag raise theirs, naming the handler.
  void ForIDCardPrinter2Click();
  void ForDeskjetLaserPrinter2Click();
  void InmateTagArm1Click(QAction *Sender);
  void CardCount1Click();
  void PropertyTag1Click();

 private:
  void BuildArmBandMenu();
  void PrintIDCard(bool cardPrinter, const QString &handlerName);
  void PrintFromKarrowReports(bool cardCount, const QString &note, const QString &handlerName);
  QWidget *FWindow;
};
