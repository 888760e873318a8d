#pragma once
// The routines of the booking module's main window that the booking data
// and the record view call: the bond totals of a booking and the switch to
// one of its tabs. This program has no booking main window: the bond
// totals work on the booking data module's scratch query
// qryCalculateBonds alone, and the switch to a tab does nothing.
//
// A case counts in the totals while it is neither cancelled nor sealed
// (an unset CANCEL or Seal reads as 0). The overall total adds a judge
// amount only where BONDJUD is 1 and an officer amount only where BONDLEO
// is 1; the judge and officer totals add every amount. On an error: a
// warning (" / procedure: TfrmKRMainMenu.<routine>") and 0.
#include <QString>

namespace KRMainMenu {

double CalculateBondTotal(const QString &BookNo, const QString &ECSOID);
double CalculateLEOBondTotal(const QString &BookNo, const QString &ECSOID);
double CalculateJUDGEBondTotal(const QString &BookNo, const QString &ECSOID);

// Shows the main window's tab (none exists here: nothing happens).
void SelectMainMenuTab(int tabIndex);

}  // namespace KRMainMenu
