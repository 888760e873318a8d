/*
 * Builds the parts that the log reports share: the page setup, the agency heading, the printed-on
 * footer, the log-entry text, and the selection windows' connection, buttons and date pickers.
 * setupLogReport installs a beforePrint hook that fills the two logo images by name, so
 * agencyHeading must have placed "imgLogoLeft" and "imgLogoRight" for the logos to appear. The
 * agency name and the user name are taken through callbacks when a page prints, not when the
 * report is built. keepDatesInOrder and okCancelButtons connect to the widgets they are given, so
 * those widgets must already exist when they are called.
 */
#include "reports/logs/logreportparts.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"

namespace hv::reports {

using namespace hv::report;

void setupLogReport(Report &r, const QString &name, const QString &documentTitle) {
  r.setName(name);
  r.setDocumentTitle(documentTitle);
  r.page().setPaper(Paper::Letter).setOrientation(Orientation::Portrait).setMargins(6.35, 6.35, 6.35, 19.05);
  r.setTwoPass(true);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
  // Runs before each print. When dtmMastCfg is not set, an empty image is used, so the logo boxes
  // print blank.
  r.beforePrint = [](Report &rep) {
    const QImage logo = dtmMastCfg ? dtmMastCfg->GetLogoAsJpeg() : QImage();
    // A report that has no item by one of these names skips it, so a layout without the heading
    // still prints.
    for (const char *item : {"imgLogoLeft", "imgLogoRight"})
      if (auto *img = rep.find<Image>(QLatin1String(item))) img->picture(logo);
  };
}

QString logReportAgencyName() { return GetAgencyInfo(QStringLiteral("NAME")).trimmed(); }

double agencyHeading(Band &b, double top, const QString &titleName, const QString &title,
                     std::function<QString()> agencyName) {
  const double w = kLogReportWidth;
  b.image(QImage()).named(QStringLiteral("imgLogoLeft")).at(0, top, 22, 18).fit(ImageFit::KeepAspect);
  b.image(QImage()).named(QStringLiteral("imgLogoRight")).at(w - 22, top, 22, 18).fit(ImageFit::KeepAspect);
  // The name is read through `agencyName` each time the label prints, so the caller decides
  // whether it is cached.
  b.label(QString())
      .named(QStringLiteral("lblAgencyName"))
      .at(24, top + 1, w - 48, 7)
      .size(13)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText([agencyName](const TextEvent &, QString &t) { t = agencyName(); });
  b.label(title).named(titleName).at(24, top + 9, w - 48, 6).size(12).bold().align(Qt::AlignHCenter);
  // The logos are 18 mm tall and the title ends 15 mm below `top`, so the heading takes 19 mm. For
  // example, top 0 returns 19 as the next free line.
  return top + 19;
}

void printedOnFooter(Report &r, std::function<QString()> userName) {
  Band &f = r.pageFooter();
  const double w = kLogReportWidth;
  f.setHeight(9);
  f.hLine(0, 1, w, 0.3);
  logCaption(f, QStringLiteral("Printed On:"), 0, 2.5, 20);
  f.systemVar(SystemVar::PrintDateTime).named(QStringLiteral("sysPrintedOn")).format(QStringLiteral("ddddd t")).at(21, 2.5, 45, 5);
  logCaption(f, QStringLiteral("User Name:"), 75, 2.5, 20);
  f.label(QString()).named(QStringLiteral("lblUserName")).at(96, 2.5, 50, 5).onGetText([userName](const TextEvent &, QString &t) {
    t = userName();
  });
  f.systemVar(SystemVar::PageSetDesc).named(QStringLiteral("sysPage")).at(w - 45, 2.5, 45, 5).align(Qt::AlignRight);
}

RichText &logEntryText(Band &band, double left, double top, double width) {
  return band.dbRichText(QStringLiteral("LogEntry")).named(QStringLiteral("rtfLogEntry")).at(left, top, width, 5).onGetText(
      [](const TextEvent &e, QString &t) {
        // Only a null value is replaced; an empty but non-null entry prints as it is.
        if (e.value.isNull()) t = QStringLiteral("No entry is available.");
      });
}

void connectLogQueries(TNvSQLDatabase &db, TNvConfigInfo &config,
                       std::initializer_list<std::pair<TNvMSQuery *, const char *>> queries) {
  SetupSuiteConnection(db, QStringLiteral("dbJail"), &config, QStringLiteral("JAIL"));
  for (const auto &[q, name] : queries) {
    q->setObjectName(QLatin1String(name));
    q->setConnection(&db);
  }
}

QHBoxLayout *okCancelButtons(TOrnThemeForm *form, QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk) {
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok = new QPushButton(QStringLiteral("&Ok"), form);
  ok->setObjectName(QStringLiteral("btnOK"));
  cancel = new QPushButton(QStringLiteral("&Cancel"), form);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // Cancel closes the window with the Cancel result, but OK has no modal result of its own: `onOk`
  // decides whether the window closes.
  hv::ui::setButtonModalResult(cancel, hv::ui::mrCancel);
  form->setCancelButton(cancel);
  form->setDefaultButton(ok);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, form, std::move(onOk));
  return buttons;
}

void keepDatesInOrder(hv::ui::DateTimePicker *from, hv::ui::DateTimePicker *to) {
  auto order = [from, to] {
    // Either picker's change runs the same check, and an invalid date on either side leaves both
    // as they are. For example, from the 5th and to the 3rd moves the to-date to the 5th.
    if (from->date().isValid() && to->date().isValid() && to->date() < from->date()) to->setDate(from->date());
  };
  for (auto *d : {from, to}) QObject::connect(d, &hv::ui::DateTimePicker::valueChanged, d, order);
}

Label &logCaption(Band &band, const QString &text, double left, double top, double width) {
  return band.label(text).at(left, top, width, 5).bold();
}

}  // namespace hv::reports
