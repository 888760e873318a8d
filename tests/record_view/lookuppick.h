#pragma once
// The officer's pick from a look-up's open list, through the real list.
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "platform/ui/action.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/lookupcombo.h"

namespace recordview_test {

// Opens `combo`'s list and clicks the row showing `picked`; an empty
// `picked` closes the list with Escape. Returns once the list's closing
// is reported.
inline void PickFromTheList(hv::ui::DBLookupCombo *combo, const QString &picked) {
  combo->setFocus();
  combo->showPopup();
  QTRY_VERIFY(combo->listView()->isVisible());
  if (picked.isEmpty()) {
    QTest::keyClick(combo->listView(), Qt::Key_Escape);
  } else {
    int row = -1;
    for (int r = 0; r < combo->listModel()->rowCount(); ++r)
      if (combo->listModel()->displayText(r, 0) == picked) row = r;
    QVERIFY2(row >= 0, qPrintable(picked));
    const QRect cell = combo->listView()->visualRect(combo->listModel()->index(row, 0));
    QTest::mouseClick(combo->listView()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QTRY_VERIFY(!combo->listView()->isVisible());
  // The list's closing is reported once the click is done with.
  QApplication::processEvents();
  QApplication::processEvents();
  hv::ui::Action::updateAll();
}

}  // namespace recordview_test
