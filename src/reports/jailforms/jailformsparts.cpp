/*
 * Shared building blocks for the paper jail forms. SetUpForm fixes a report's page and font, and
 * the agency-name helpers read the configured name. LogoHeading puts the agency heading on a band
 * and fills its two logo images each time the band prints. The caption helpers measure a caption
 * to place a ruled line or a value label right after it. FieldText reads one field of a pipeline's
 * current row as text.
 */
#include "reports/jailforms/jailformsparts.h"

#include <QFont>

#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/report/pipeline.h"
#include "platform/report/sharedbands.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;

namespace hv::jailforms {

void SetUpForm(Report &r, const QString &documentTitle, double bottomMargin) {
  r.setDocumentTitle(documentTitle);
  r.page().setPaper(Paper::Letter).setOrientation(Orientation::Portrait).setMargins(kMargin, kMargin, kMargin,
                                                                                    bottomMargin);
  r.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

QString AgencyNameUntrimmed() { return GetAgencyInfo(QStringLiteral("NAME")); }

QString AgencyNameTrimmed() { return GetAgencyInfo(QStringLiteral("NAME")).trimmed(); }

void LogoHeading(Band &band, const TextHandler &agencyName) {
  agencyHeading(band, kWidth, QImage(), agencyName, 1, 20);
  // The logo row is read each time the band prints (on the screen, on
  // paper and in the signature window alike).
  band.onBeforePrint([](Band &b) {
    // The logo is fetched once per print of the band and given to both images; an item that is
    // missing or is not an Image is skipped.
    const QImage logo = hv::inmatedetails::AgencyLogo();
    for (const char *name : {"ppImageLogoLeft", "ppImageLogoRight"})
      if (auto *image = dynamic_cast<Image *>(b.findItem(QLatin1String(name)))) image->picture(logo);
  });
}

QString FieldText(const Pipeline &row, const QString &field) {
  // Empty when the pipeline is closed, past its last row or lacks the field, so the caller needs
  // no checks of its own.
  if (!row.active() || row.eof() || !row.hasField(field)) return {};
  const QVariant v = row.value(field);
  return v.isNull() ? QString() : v.toString();
}

double CaptionLine(Band &band, const QString &caption, double x, double y, double width, double pt) {
  // Placed first with a 1 mm placeholder width, then resized to the measured text plus 0.5 mm.
  // E.g. a 20 mm caption at x = 10 gives w = 20.5, and the line starts at 31.5 and runs to x +
  // width.
  Label &l = band.label(caption).size(pt).at(x, y, 1, 5);
  const double w = l.textWidth(caption) + 0.5;
  l.at(x, y, w, 5);
  const double start = x + w + 1;
  // No line when the caption already reaches x + width; the returned start then lies past the
  // right end.
  if (x + width > start) band.hLine(start, y + 4.5, x + width - start);
  return start;
}

void AnswerLine(Band &band, double x, double y, double width) { band.hLine(x, y + 4.5, width); }

Label &CaptionValue(Band &band, const QString &caption, double x, double y, double width, TextHandler text) {
  const double start = captionAt(band, caption, x, y, 5);
  // The value label is never narrower than 5 mm, even when the caption leaves less room.
  return band.label(QString()).at(start, y, std::max(5.0, x + width - start), 5).onGetText(std::move(text));
}

}  // namespace hv::jailforms
