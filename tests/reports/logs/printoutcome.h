#pragma once
// A log report printed through its selection window in one of three ways:
// "preview" (shown on the screen), "cancel" (set to the printer, whose
// dialog the officer cancels) or "fail" (the preview raises). OK is
// pressed; what the officer was told and what was shown are returned.
#include <QApplication>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

namespace logs_test {

struct PrintOutcome {
  int previews = 0;
  bool dialogShown = false;
  QStringList told;  // messages and errors, in order
};

template <class Form>
PrintOutcome printThroughWindow(const QString &how, hv::report::Report Form::*report,
                                const std::function<void()> &open) {
  using hv::report::PreviewWindow;
  PrintOutcome out;
  if (how == QStringLiteral("fail"))
    PreviewWindow::setInterceptor(
        [](PreviewWindow &) { throw hv::report::ReportError(QStringLiteral("preview refused by the test")); });
  else
    PreviewWindow::setInterceptor([&out](PreviewWindow &) { ++out.previews; });
  QStringList errors;
  const auto previous = hv::ui::setApplicationExceptionHandler(
      [&errors](const std::exception_ptr &e) { errors << hv::ui::exceptionText(e); });
  hv::ui::ScopedMessageResponder boxes;
  hv::test::whenModal([&](QWidget *w) {
    auto *f = qobject_cast<Form *>(w);
    if (!f) return;
    if (how == QStringLiteral("cancel")) {
      (f->*report).printOptions().deviceType = QStringLiteral("Printer");
      hv::test::whenModal(
          [&out](QWidget *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            if (!dialog) return;
            out.dialogShown = true;
            dialog->reject();
          },
          f);
    }
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    if (f->isVisible()) f->btnCancel->click();
  });
  // What leaves the window reaches the application's handler.
  try {
    open();
  } catch (...) {
    errors << hv::ui::exceptionText(std::current_exception());
  }
  hv::ui::setApplicationExceptionHandler(previous);
  PreviewWindow::setInterceptor(nullptr);
  out.told = boxes.texts() + errors;
  return out;
}

// The three ways with the audit rows each leaves: "how" and "rows".
inline void addPrintOutcomeRows() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("rows");
  QTest::newRow("previewed") << "preview" << 1;
  QTest::newRow("printer's dialog cancelled") << "cancel" << 0;
  QTest::newRow("preview fails") << "fail" << 0;
}

// Shown once when previewed, the dialog only when set to the printer, and a
// failing preview told once; nothing else told.
inline void compareOutcome(const PrintOutcome &out, const QString &how) {
  QCOMPARE(out.previews, how == QStringLiteral("preview") ? 1 : 0);
  QCOMPARE(out.dialogShown, how == QStringLiteral("cancel"));
  if (how == QStringLiteral("fail")) {
    QCOMPARE(out.told.size(), 1);
    QVERIFY2(out.told.front().contains(QStringLiteral("preview refused by the test")), qPrintable(out.told.front()));
  } else {
    QCOMPARE(out.told, QStringList{});
  }
}

}  // namespace logs_test
