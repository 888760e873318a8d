#pragma once
// Leaving an interview window while its save fails on a full disk: what
// the tests of the housing interview, its PREA version and the site's own
// form share.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>

#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "support/failingwrites.h"

namespace assessments_test {

// What leaving on a full disk left behind.
struct FullDiskLeave {
  int refused = 0;          // writes the full disk refused
  QStringList firstTry;     // the messages of the way out on the full disk
  bool stayed = false;      // the window stayed after them
  QStringList secondTry;    // the messages of the same way out once the disk takes writes
  bool closedAtLast = false;
};

// Leaves `form` by `leave` while the jail database refuses writes (and the
// record locks' database too where the officer stays; closing without
// saving lets go of the lock), answering the question with Yes when
// `discard`, else No. Where the window stays, `kept` checks what it kept;
// then the disk takes writes again and `leave` runs once more.
inline FullDiskLeave leaveOnAFullDisk(QWidget *form, bool discard, const std::function<void()> &leave,
                                      const std::function<void()> &kept) {
  FullDiskLeave r;
  {
    hv::ui::ScopedMessageResponder answers({hv::ui::mrOk, discard ? hv::ui::mrYes : hv::ui::mrNo});
    QStringList full{QStringLiteral("JAIL.db")};
    if (!discard) full << QStringLiteral("tempdb.db");
    hv::test::failWritesTo(full);
    leave();
    QApplication::processEvents();
    r.refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    r.firstTry = answers.texts();
  }
  r.stayed = form->isVisible();
  if (discard || !r.stayed) return r;
  kept();
  if (QTest::currentTestFailed()) return r;
  hv::ui::ScopedMessageResponder answers;
  leave();
  QApplication::processEvents();
  r.secondTry = answers.texts();
  r.closedAtLast = !form->isVisible();
  return r;
}

// The save's message once, naming `where` ("TfrmKRInmateAssessment.FormClose"),
// then the question; the window stayed for No and stored at the second
// try without a word; for Yes it closed.
inline void checkFullDiskLeave(const FullDiskLeave &r, const QString &where, bool discard) {
  QVERIFY(r.refused > 0);
  QCOMPARE(r.firstTry.size(), 2);
  QVERIFY2(r.firstTry.at(0).contains(QStringLiteral("full")) &&
               r.firstTry.at(0).endsWith(QStringLiteral(" / procedure: ") + where),
           qPrintable(r.firstTry.at(0)));
  QCOMPARE(r.firstTry.at(1), QStringLiteral("The interview could not be saved. Close without saving the changes?"));
  QCOMPARE(r.stayed, !discard);
  if (discard) return;
  QCOMPARE(r.secondTry, QStringList());
  QVERIFY(r.closedAtLast);
}

}  // namespace assessments_test
