#pragma once
// Bands and pieces that many layouts print alike: the agency heading (the
// logo at both ends, the agency's name between them), the double rule under
// a title, the "Printed On: / User Name: / Page N of M" footer and the
// signature blocks of a signed report (a signature picture over a line
// over its caption). Each piece is placed by the layout and its items are
// named, so a layout can still find, hide or re-word them.
#include <QImage>
#include <QString>

#include <vector>

#include "platform/report/items.h"
#include "platform/report/layout.h"

namespace hv::report {

class Pipeline;
class Report;

// The printable width of a report's page (paper width less the margins).
double bodyWidth(const Report &report);

// The logo at the left and right ends of `band` (items "ppImageLogoLeft"
// and "ppImageLogoRight", `logoSize` mm square, aspect kept) and the
// agency's name centred between them at `top` (item "lblAgencyName",
// 14 pt bold, its text from `agencyName`). Returns the name's label.
Label &agencyHeading(Band &band, double width, const QImage &logo, TextHandler agencyName, double top = 1,
                     double logoSize = 20);

// A text centred across `width` at `top` (titles and names under the
// agency's name).
Label &centredText(Band &band, const QString &text, double width, double top, double height, double pt,
                   bool bold = true);

// A bold caption at (left, top), as wide as its text; returns where its
// value starts (1.5 mm after it). The caption is named `name` when given.
double captionAt(Band &band, const QString &text, double left, double top, double height = 4.5,
                 const QString &name = {});

// A band of its own at the end of `host` (a band that holds only such
// bands): it prints once wherever `host` prints, after the bands made
// before it, and moves whole to the next page when it does not fit on the
// rest of this one (only a band taller than a page is cut, between lines).
// Long forms print each section, or each question with its answer, in one
// of these, so that a page ends only between them.
Band &sectionBand(Band &host);

// Two thin rules 0.8 mm apart across `width` at `top`.
void doubleRule(Band &band, double top, double width);

// The page footer: a rule, "Printed On:" with the print date and time
// (short date and short time), "User Name:" with the text of `userName`
// (item "varUserName"; empty without a handler) and the page-set text
// "Page N of M" at the right.
void printedOnFooter(Report &report, TextHandler userName);

// One signature block: the stored picture (field SIGNATUREIMAGE of
// `signatures`) over a line over `caption`; its items are `name` +
// "Image", "Line" and "Caption".
struct SignatureBlock {
  QString caption;
  Pipeline *signatures = nullptr;
  QString name;
};

// The blocks side by side across `width` from `top`; returns the bottom
// of the captions.
double signatureBlocks(Band &band, double top, double width, const std::vector<SignatureBlock> &blocks);
// Shows or hides one block's three items.
void showSignatureBlock(Report &report, const QString &name, bool visible);

}  // namespace hv::report
