/*
 * Builds the shared bands onto a given report, placing every item at an absolute position on a
 * 203.2-wide body. The item names are the ones later report code looks up. Text handlers are
 * wrapped by GuardedText, so a failing handler shows its own message and the report keeps
 * printing. The title and page header read booking fields from the pipeline passed in, which must
 * stay valid while the report prints.
 */
#include "reports/inmatedetails/inmatereportparts.h"

#include "booking_data/dmKarrow.h"
#include "platform/report/pipeline.h"
#include "foundation/text/textroutines.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;

namespace hv::inmatedetails {

TextHandler GuardedText(const QString &procedure, std::function<void(const TextEvent &, QString &)> body) {
  // The procedure and body are copied into the handler. The inner lambda takes the event and text
  // by reference, which works because GuardedHandler calls it before returning.
  return [procedure, body](const TextEvent &e, QString &t) { GuardedHandler(procedure, [&] { body(e, t); }); };
}

void AddInmateReportTitle(Report &r, const QString &title, Pipeline *karrow, std::function<QString()> agencyName,
                          const QString &handlerPrefix) {
  Band &t = r.title();
  t.setHeight(32);
  const QImage logo = AgencyLogo();
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 25, 25);
  // The same logo is placed twice, at x 0 and at x 178.2, so the second ends at 203.2. The texts
  // between run from 30 to 173.2 (30 + 143.2), leaving 5 beside each logo.
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(178.2, 0, 25, 25);
  t.label(QString()).named(QStringLiteral("dblblAgencyName")).at(30, 2, 143.2, 7).size(14).bold().align(Qt::AlignHCenter)
      .onGetText(GuardedText(handlerPrefix + QStringLiteral("dblblAgencyNameGetText"),
                             [agencyName](const TextEvent &, QString &s) { s = agencyName(); }));
  t.label(title).at(30, 10, 143.2, 7).size(13).bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("varInmateName")).at(30, 19, 143.2, 6).size(12).align(Qt::AlignHCenter)
      .onGetText(GuardedText(handlerPrefix + QStringLiteral("varInmateNameGetText"), [karrow](const TextEvent &, QString &s) {
        // Null fields become empty strings through toString before FormatPersonName joins them.
        auto v = [karrow](const char *f) { return karrow->value(QLatin1String(f)).toString(); };
        s = FormatPersonName(v("FNAME"), v("MNAME"), v("LNAME"), v("TITLE"));
      }));
}

void AddBookingPageHeader(Report &r, Pipeline *karrow) {
  Band &h = r.pageHeader();
  h.setHeight(9);
  h.label(QStringLiteral("Booking No:")).at(0, 1, 22, 5).bold();
  h.dbText(QStringLiteral("BOOKNO"), karrow).at(23, 1, 40, 5);
  h.label(QStringLiteral("MNI No:")).at(66, 1, 15, 5).bold();
  h.dbText(QStringLiteral("ECSOID"), karrow).at(82, 1, 35, 5);
  h.label(QStringLiteral("Cell No:")).at(120, 1, 16, 5).bold();
  h.dbText(QStringLiteral("CELLNO"), karrow).at(137, 1, 25, 5);
  h.label(QStringLiteral("DOB:")).at(165, 1, 10, 5).bold();
  h.dbText(QStringLiteral("DOB"), karrow).at(176, 1, 27, 5).format(QStringLiteral("ddddd"));
  // The rule sits at 7.5, below the items that end at 6 (1 + 5), inside the band's height of 9.
  h.hLine(0, 7.5, 203.2);
}

void AddPrintedOnFooter(Report &r, const QString &handlerPrefix) {
  Band &f = r.pageFooter();
  f.setHeight(8);
  f.hLine(0, 0.5, 203.2);
  f.label(QStringLiteral("Printed On:")).at(0, 2, 22, 5);
  f.systemVar(SystemVar::PrintDateTime).at(23, 2, 50, 5);
  f.label(QStringLiteral("User Name:")).at(80, 2, 22, 5);
  f.label(QString()).named(QStringLiteral("varUserName")).at(103, 2, 50, 5)
      .onGetText(GuardedText(handlerPrefix + QStringLiteral("varUserNameGetText"), [](const TextEvent &, QString &t) {
        // Read on each print; with no booking module the name stays empty.
        t = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
      }));
  f.systemVar(SystemVar::PageSetDesc).at(153, 2, 50.2, 5).align(Qt::AlignRight);
}

void AddSignature(Band &band, const QString &caption, Pipeline *set, double x, double y, const char *image,
                  const char *line, const char *label) {
  // The three items stack: the picture from y to y + 14, the line at y + 15 and the caption from y
  // + 16 to y + 21, all 62 wide. Their names let before-print handlers find and hide them.
  band.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(QLatin1String(image)).at(x, y, 62, 14);
  band.hLine(x, y + 15, 62).named(QLatin1String(line));
  band.label(caption).named(QLatin1String(label)).at(x, y + 16, 62, 5);
}

}  // namespace hv::inmatedetails
