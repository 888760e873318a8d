#include "platform/report/sharedbands.h"

#include "platform/report/report.h"

namespace hv::report {

double bodyWidth(const Report &report) { return report.page().bodyWidth(); }

Label &agencyHeading(Band &band, double width, const QImage &logo, TextHandler agencyName, double top,
                     double logoSize) {
  band.image(logo).named(QStringLiteral("ppImageLogoLeft")).at(0, top, logoSize, logoSize).fit(ImageFit::KeepAspect);
  band.image(logo)
      .named(QStringLiteral("ppImageLogoRight"))
      .at(width - logoSize, top, logoSize, logoSize)
      .fit(ImageFit::KeepAspect);
  const double inner = logoSize + 3;
  return band.label(QString())
      .named(QStringLiteral("lblAgencyName"))
      .at(inner, top + 1, width - 2 * inner, 7)
      .size(14)
      .bold()
      .align(Qt::AlignHCenter)
      .onGetText(std::move(agencyName));
}

Label &centredText(Band &band, const QString &text, double width, double top, double height, double pt, bool bold) {
  return band.label(text).at(0, top, width, height).size(pt).bold(bold).align(Qt::AlignHCenter);
}

double captionAt(Band &band, const QString &text, double left, double top, double height, const QString &name) {
  Label &l = band.label(text).bold().named(name);
  const double width = l.textWidth(text) + 0.3;
  l.at(left, top, width, height);
  return left + width + 1.5;
}

Band &sectionBand(Band &host) {
  // Each section is a sub-report without a pipeline, whose detail prints
  // once; the engine lays out each sub-report's output as a piece of its
  // own. They stand 1 mm apart in `host`, in the order they were made.
  int before = 0;
  for (const auto &item : host.items())
    if (dynamic_cast<const SubReport *>(item.get())) ++before;
  SubReport &sub = host.subReport().at(0, before, 1, 1);
  return sub.section().detail();
}

void doubleRule(Band &band, double top, double width) {
  band.hLine(0, top, width, 0.3);
  band.hLine(0, top + 0.8, width, 0.3);
}

void printedOnFooter(Report &report, TextHandler userName) {
  const double width = bodyWidth(report);
  Band &f = report.pageFooter();
  f.setHeight(9);
  f.hLine(0, 0.5, width);
  f.label(QStringLiteral("Printed On:")).named(QStringLiteral("lblPrintedOn")).at(0, 2.5, 20, 5).size(9).bold();
  f.systemVar(SystemVar::PrintDateTime).named(QStringLiteral("sysPrintedOn")).at(21, 2.5, 36, 5).size(9);
  const double user = 60;
  f.label(QStringLiteral("User Name:")).named(QStringLiteral("lblUserName")).at(user, 2.5, 20, 5).size(9).bold();
  Label &name = f.label(QString()).named(QStringLiteral("varUserName")).at(user + 21, 2.5, 60, 5).size(9);
  if (userName) name.onGetText(std::move(userName));
  f.systemVar(SystemVar::PageSetDesc)
      .named(QStringLiteral("sysPageSetDesc"))
      .at(width - 45, 2.5, 45, 5)
      .size(9)
      .align(Qt::AlignRight);
}

double signatureBlocks(Band &band, double top, double width, const std::vector<SignatureBlock> &blocks) {
  if (blocks.empty()) return top;
  const double gap = 8;
  const double each = (width - gap * double(blocks.size() - 1)) / double(blocks.size());
  double x = 0;
  for (const SignatureBlock &b : blocks) {
    band.dbImage(QStringLiteral("SIGNATUREIMAGE"), b.signatures)
        .named(b.name + QStringLiteral("Image"))
        .at(x, top, each, 14)
        .fit(ImageFit::KeepAspect);
    band.hLine(x, top + 15, each).named(b.name + QStringLiteral("Line"));
    band.label(b.caption).named(b.name + QStringLiteral("Caption")).at(x, top + 16, each, 5).size(9).align(Qt::AlignHCenter);
    x += each + gap;
  }
  return top + 21;
}

void showSignatureBlock(Report &report, const QString &name, bool visible) {
  for (const char *part : {"Image", "Line", "Caption"})
    if (Item *item = report.findItem(name + QLatin1String(part))) item->setVisible(visible);
}

}  // namespace hv::report
