/*
 * Builds the face sheet of one booking: the title band holds the whole page, drawn from the
 * current record of the booking module's Karrow data set, and a footer repeats the booking and
 * person numbers. Three signature data sets, registered with the shared signature module and
 * opened at creation, supply the defendant, officer and witness signature images. Before each
 * print the layout is adjusted: the empty defendant frame hides once a signature exists, witness
 * items follow the booking module's setting, and the date of birth moves into the SSN's place when
 * the SSN is hidden. HeaderQuery and OpenHeader build and open the header statement for a given
 * booking table.
 */
#include "reports/facesheet/dmKRInmateDetailsFaceSheet.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dataset.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace hv::report;
using namespace hv::inmatedetails;

// Cleared by the destructor of the instance it points to.
TdtmKRInmateDetailsFaceSheet *dtmKRInmateDetailsFaceSheet = nullptr;

namespace {
// Passed to CustomReportPlainText for the text printed under the agency name.
const QString kCustomTextKey = QStringLiteral("28Aph|OiqBzaNmjNDn70{P");
// Prefix of each handler name, so a handler "x" is reported as "TdtmKRInmateDetailsFaceSheet.x".
const QString kHandler = QStringLiteral("TdtmKRInmateDetailsFaceSheet.");

// A text handler that shows its own error and lets the report go on.
TextHandler guarded(const char *handler, std::function<void(const TextEvent &, QString &)> body) {
  // The full name is built once when the handler is made and captured with the body by value.
  return [name = kHandler + QLatin1String(handler), body](const TextEvent &e, QString &t) {
    GuardedHandler(name, [&] { body(e, t); });
  };
}
}  // namespace

// The signature sets take the defendant as type 1 at position 1, the officer as type 2 at position
// 2 and the witness as type 4 at position 3, each owned by this module.
TdtmKRInmateDetailsFaceSheet::TdtmKRInmateDetailsFaceSheet(QObject *owner)
    : QObject(owner),
      ppKarrow(QStringLiteral("Karrow")),
      rptKarrow(QStringLiteral("rptKarrow")),
      dsBookInmateSig(QStringLiteral("dsBookInmateSig"), 1, 1, this),
      dsBookOfficerSig(QStringLiteral("dsBookOfficerSig"), 2, 2, this),
      dsBookWitnessSignature(QStringLiteral("dsBookWitnessSignature"), 4, 3, this) {
  setObjectName(QStringLiteral("dtmKRInmateDetailsFaceSheet"));
  // The pipeline covers only the current record, so one booking prints; without a booking module
  // it has no data set.
  ppKarrow.setRange(Range::CurrentRecord);
  if (dtmKarrow) ppKarrow.setDataSet(dtmKarrow->dtsKarrow.dataSet());
  // The layout is built before DataModuleCreate opens the sets, so the image items already point
  // at them.
  build();
  DataModuleCreate();
}

TdtmKRInmateDetailsFaceSheet::~TdtmKRInmateDetailsFaceSheet() {
  if (dtmKRInmateDetailsFaceSheet == this) dtmKRInmateDetailsFaceSheet = nullptr;
}

void TdtmKRInmateDetailsFaceSheet::DataModuleCreate() {
  // Emptying the cached agency name makes the next print read it again.
  FAgencyName.clear();
  Signatures().AddSignatureDataSets({&dsBookInmateSig, &dsBookOfficerSig, &dsBookWitnessSignature});
  // Opening reads the signature module's current rows at once; later changes show only after a
  // refresh.
  for (TSignatureDataSet *s : {&dsBookInmateSig, &dsBookOfficerSig, &dsBookWitnessSignature}) s->Open();
}

QString TdtmKRInmateDetailsFaceSheet::HeaderQuery(const QString &bookingTable) {
  QStringList columns = BookingColumns();
  // The booking row's address columns are dropped because the current MNI_ADD address supplies
  // them, e.g. CITY comes from MA.[CITY].
  for (const char *address : {"HOUSENO", "CITY", "STATE", "ZIP", "STREET"}) columns.removeAll(QLatin1String(address));
  // Booking columns carry the KR alias; the birth place comes from MNI and the address from the
  // row with CURRENTADD = 1, both left joined so a person without them still gives a row, with
  // nulls there.
  return QStringLiteral("SELECT ") + BracketedBookingColumns(columns, QStringLiteral("KR")) +
         QStringLiteral(" ,  M.B_CITY, M.B_COUNTY, M.B_STATE, MA.[HOUSENU], MA.[QUAD], MA.[STREET], MA.[CITY], "
                        "MA.[STATE], MA.[ZIP], MA.[HouseSU] FROM ") +
         bookingTable +
         QStringLiteral(" KR (READUNCOMMITTED) LEFT OUTER JOIN MNI..MNI M (READUNCOMMITTED) ON KR.ECSOID = M.ECSOID "
                        " LEFT OUTER JOIN MNI..MNI_ADD MA (READUNCOMMITTED) ON KR.ECSOID = MA.ECSOID AND MA.CURRENTADD = 1 "
                        " WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO");
}

void TdtmKRInmateDetailsFaceSheet::OpenHeader(hv::db::DataSet &query, const QString &bookingTable,
                                              const QString &facility, const QString &bookNo) {
  // Only the facility code is trimmed; the booking number goes in as given.
  OpenScratchQuery(query, HeaderQuery(bookingTable),
                   {{QStringLiteral("FACICODE"), facility.trimmed()}, {QStringLiteral("BOOKNO"), bookNo}});
}

QString TdtmKRInmateDetailsFaceSheet::value(const char *field) const {
  const QString name = QLatin1String(field);
  // A closed pipeline or a missing field gives an empty string, so the text methods below then
  // print only their separators; e.g. CityStateZipText gives ", " and a space.
  if (!ppKarrow.active() || !ppKarrow.hasField(name)) return {};
  return ppKarrow.value(name).toString();
}

QString TdtmKRInmateDetailsFaceSheet::AgencyNameText() {
  // An empty agency name is not cached, so it is looked up again at each call until one is found.
  if (FAgencyName.isEmpty()) FAgencyName = AgencyName();
  return FAgencyName;
}

QString TdtmKRInmateDetailsFaceSheet::AddressText() const {
  QString address;
  // Example: HOUSENU "12", QUAD "N", STREET "MAIN ST" and HouseSU " 4" give "12 N MAIN ST APT. 4";
  // only the apartment number is trimmed.
  if (!value("HOUSENU").isEmpty()) address += value("HOUSENU") + u' ';
  if (!value("QUAD").isEmpty()) address += value("QUAD") + u' ';
  if (!value("STREET").isEmpty()) address += value("STREET");
  if (!value("HouseSU").isEmpty()) address += QStringLiteral(" APT. ") + value("HouseSU").trimmed();
  return address;
}

QString TdtmKRInmateDetailsFaceSheet::CityStateZipText() const {
  // Example: CITY "Springfield ", STATE "IL" and ZIP "62701" give "Springfield, IL 62701".
  return value("CITY").trimmed() + QStringLiteral(", ") + value("STATE").trimmed() + u' ' + value("ZIP").trimmed();
}

QString TdtmKRInmateDetailsFaceSheet::BirthPlaceText() const {
  return value("B_CITY").trimmed() + QStringLiteral(", ") + value("B_STATE").trimmed();
}

QString TdtmKRInmateDetailsFaceSheet::InmateNameText() const {
  return FormatPersonName(value("FNAME"), value("MNAME"), value("LNAME"), value("TITLE"));
}

QString TdtmKRInmateDetailsFaceSheet::ObtsLabelText() const {
  // Without the master configuration module the label stays "OBTS:"; otherwise the shared setting
  // JailUserStrings/IDOther1, "OBTS" by default, gets a colon.
  if (!dtmMastCfg) return QStringLiteral("OBTS:");
  return dtmMastCfg->SharedIniReadString(QStringLiteral("JailUserStrings"), QStringLiteral("IDOther1"),
                                         QStringLiteral("OBTS")) +
         u':';
}

void TdtmKRInmateDetailsFaceSheet::rptKarrowBeforePrint() {
  // A captured defendant signature replaces the empty frame.
  bool signed_ = false;
  if (dsBookInmateSig.active()) {
    // Stops at the first row with an image; any non-null SIGNATUREIMAGE counts as signed.
    for (dsBookInmateSig.first(); !dsBookInmateSig.eof() && !signed_; dsBookInmateSig.next())
      signed_ = !dsBookInmateSig.value(QStringLiteral("SIGNATUREIMAGE")).isNull();
    // The cursor goes back to the first row so the image prints from it.
    dsBookInmateSig.first();
  }
  // findItem results are used directly, so each name here has to match an item named in build.
  rptKarrow.findItem(QStringLiteral("ShapeBookInmateSig"))->setVisible(!signed_);
  const bool witness = dtmKarrow && dtmKarrow->ShowWitnessSignatures();
  for (const char *name : {"ppDBImageBookWitness", "ppLineBookWitness", "ppLabelBookWitness", "ppLabelBookWitnessDate"})
    rptKarrow.findItem(QLatin1String(name))->setVisible(witness);
  // Without the SSN the date of birth takes its place.
  const bool ssn = !dtmSharedINI || dtmSharedINI->GetBooleanValue(QStringLiteral("JailReports"),
                                                                   QStringLiteral("ShowSSNOnFaceSheet"), true);
  // The SSN shows unless JailReports/ShowSSNOnFaceSheet is off; with no shared settings module it
  // shows too.
  Item *ssnLabel = rptKarrow.findItem(QStringLiteral("ppLabelSSN"));
  Item *ssnText = rptKarrow.findItem(QStringLiteral("ppDBTSSN"));
  Item *dobLabel = rptKarrow.findItem(QStringLiteral("ppLabelDOB"));
  Item *dobText = rptKarrow.findItem(QStringLiteral("ppDBTDOB"));
  ssnLabel->setVisible(ssn);
  ssnText->setVisible(ssn);
  // Geometry starts each time from the rectangles stored by build, so repeated prints do not shift
  // the date of birth further.
  QRectF labelAt = dobLabelAt_, textAt = dobAt_;
  if (!ssn) {
    // Only the left edges move and widths stay: the label goes from 52 to 0 and the date from 63
    // to 17.
    labelAt.moveLeft(ssnLabelAt_.left());
    textAt.moveLeft(ssnAt_.left());
  }
  dobLabel->setGeometry(labelAt);
  dobText->setGeometry(textAt);
}

void TdtmKRInmateDetailsFaceSheet::build() {
  Report &r = rptKarrow;
  r.setDocumentTitle(QStringLiteral("Face Sheet"));
  // Letter width 215.9 less two margins of 6.35 leaves 203.2, the width of the full-page lines and
  // the footer.
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 19.05);
  r.setTwoPass(true);
  r.setPipeline(&ppKarrow);
  r.beforePrint = [this](Report &) { rptKarrowBeforePrint(); };

  Band &t = r.title();
  t.setHeight(240);
  // A zero-height detail band leaves the title band as the page's only body.
  r.detail().setHeight(0);
  const QImage logo = AgencyLogo();
  // The same logo prints at both top corners: 175.2 plus 28 reaches 203.2.
  t.image(logo).named(QStringLiteral("ppImageLogo1")).at(0, 0, 28, 28);
  t.image(logo).named(QStringLiteral("ppImageLogo2")).at(175.2, 0, 28, 28);
  t.label(QStringLiteral("BOOKING INFORMATION")).at(30, 1, 143.2, 8).size(16).bold().align(Qt::AlignHCenter);
  t.label(QString()).named(QStringLiteral("dblblAgencyName")).at(30, 10, 143.2, 6).size(12).bold()
      .align(Qt::AlignHCenter)
      .onGetText(guarded("dblblAgencyNameGetText", [this](const TextEvent &, QString &s) { s = AgencyNameText(); }));
  t.memo(QString()).named(QStringLiteral("ppCustomReportText")).at(30, 17, 143.2, 5).size(8).align(Qt::AlignHCenter)
      .onGetText(guarded("ppCustomReportTextPrint",
                         [](const TextEvent &, QString &s) { s = CustomReportPlainText(kCustomTextKey); }));

  // Every caption and field is 5 high; captions are bold.
  auto caption = [&t](const QString &text, double x, double y, double w) -> Label & {
    return t.label(text).at(x, y, w, 5).bold();
  };
  auto field = [&t](const char *name, double x, double y, double w) -> DbText & {
    return t.dbText(QLatin1String(name)).at(x, y, w, 5);
  };
  // Booking and person numbers with their bar codes, the photograph.
  caption(QStringLiteral("Booking No:"), 0, 30, 24);
  field("BOOKNO", 25, 30, 50);
  t.barcode(QStringLiteral("BOOKNO")).named(QStringLiteral("ppBarCodeBookNo")).at(0, 36, 72, 11);
  caption(QStringLiteral("MNI No:"), 78, 30, 16);
  field("ECSOID", 95, 30, 45);
  t.barcode(QStringLiteral("ECSOID")).named(QStringLiteral("ppBarCodeMNINo")).at(78, 36, 64, 11);
  t.dbImage(QStringLiteral("INMPICTURE")).named(QStringLiteral("ppDBImagePicture")).at(150, 30, 53.2, 62).frame();

  t.label(QString()).named(QStringLiteral("varInmateName")).at(0, 51, 145, 7).size(13).bold()
      .onGetText(guarded("varInmateNameGetText", [this](const TextEvent &, QString &s) { s = InmateNameText(); }));
  caption(QStringLiteral("Address         :"), 0, 60, 36);
  t.label(QString()).named(QStringLiteral("ppVarAddress")).at(37, 60, 108, 5)
      .onGetText(guarded("ppVarAddressGetText", [this](const TextEvent &, QString &s) { s = AddressText(); }));
  caption(QStringLiteral("City, State Zip:"), 0, 66, 36);
  t.label(QString()).named(QStringLiteral("ppvarCityStateZip")).at(37, 66, 80, 5)
      .onGetText(guarded("ppvarCityStateZipGetText", [this](const TextEvent &, QString &s) { s = CityStateZipText(); }));
  // Always empty: the apartment number prints in the address line instead.
  t.label(QString()).named(QStringLiteral("ppVarAptNum")).at(120, 66, 25, 5)
      .onGetText(guarded("ppVarAptNumGetText", [](const TextEvent &, QString &s) { s.clear(); }));
  caption(QStringLiteral("Telephone Number:"), 0, 72, 36);
  field("PHONENO", 37, 72, 60);

  caption(QStringLiteral("SSN    :"), 0, 78, 16).named(QStringLiteral("ppLabelSSN"));
  field("SSN", 17, 78, 30).named(QStringLiteral("ppDBTSSN"));
  caption(QStringLiteral("DOB:"), 52, 78, 10).named(QStringLiteral("ppLabelDOB"));
  field("DOB", 63, 78, 30).named(QStringLiteral("ppDBTDOB")).format(QStringLiteral("ddddd"));
  // These repeat the positions given above, because rptKarrowBeforePrint restores the SSN and date
  // of birth items from them.
  ssnLabelAt_ = QRectF(0, 78, 16, 5);
  ssnAt_ = QRectF(17, 78, 30, 5);
  dobLabelAt_ = QRectF(52, 78, 10, 5);
  dobAt_ = QRectF(63, 78, 30, 5);

  const struct {
    const char *caption, *field;
  } physical[] = {{"Gender", "SEX"}, {"Race", "RACE"}, {"Height", "HEIGHT"},
                  {"Weight", "WEIGHT"}, {"Eyes", "EYES"}, {"Hair", "HAIR"}};
  // Six pairs 25 apart: captions at 0, 25 up to 125, each field 14.5 right of its caption and 9
  // wide.
  double x = 0;
  for (const auto &p : physical) {
    caption(QLatin1String(p.caption), x, 85, 14);
    field(p.field, x + 14.5, 85, 9);
    x += 25;
  }
  t.hLine(0, 92, 145);

  caption(QStringLiteral("Employer :"), 0, 95, 22);
  field("EMPLOYER", 23, 95, 75);
  caption(QStringLiteral("Telephone:"), 100, 95, 21);
  field("EMPLOYERPHONE", 122, 95, 27);
  caption(QStringLiteral("Occupation:"), 0, 101, 22);
  field("OCCUPATION", 23, 101, 75);
  caption(QStringLiteral("Citizenship:"), 100, 101, 23);
  field("CITIZENSHIP", 124, 101, 40);
  caption(QStringLiteral("Place of Birth:"), 0, 107, 29);
  field("PLACEOFBIRTH", 30, 107, 40);
  caption(QStringLiteral("City, State:"), 72, 107, 22);
  t.label(QString()).named(QStringLiteral("ppvarPOBCityState")).at(95, 107, 50, 5)
      .onGetText(guarded("ppvarPOBCityStateGetText", [this](const TextEvent &, QString &s) { s = BirthPlaceText(); }));
  caption(QStringLiteral("County:"), 150, 107, 15);
  field("B_COUNTY", 166, 107, 37);
  caption(QStringLiteral("FBI No:"), 0, 113, 15);
  field("FBI_ID", 16, 113, 35);
  caption(QStringLiteral("DL  No:"), 55, 113, 15);
  field("DRIVERLICENSENO", 71, 113, 35);
  caption(QStringLiteral("SID No:"), 110, 113, 15);
  field("SID", 126, 113, 40);
  // The caption text here is replaced at print by ObtsLabelText.
  caption(QStringLiteral("OBTS:"), 0, 119, 25).named(QStringLiteral("ppLabelOBTS"))
      .onGetText(guarded("ppLabelOBTSGetText", [this](const TextEvent &, QString &s) { s = ObtsLabelText(); }));
  field("OBTS", 26, 119, 40);
  caption(QStringLiteral("Agency:"), 70, 119, 16);
  field("RELDEMANDAGNCYDESC", 87, 119, 116);
  t.hLine(0, 126, 203.2);

  caption(QStringLiteral("Date Booked:"), 0, 129, 25);
  field("BOOKDATE", 26, 129, 30).format(QStringLiteral("ddddd"));
  caption(QStringLiteral("Time Booked:"), 60, 129, 25);
  field("BOOKTIME", 86, 129, 25).format(QStringLiteral("t"));
  caption(QStringLiteral("Cell Assigned:"), 120, 129, 28);
  // Only a NULL cell is replaced; an empty cell number prints as it is.
  field("CELLNO", 149, 129, 54).named(QStringLiteral("ppDBText34"))
      .onGetText(guarded("ppDBText34GetText", [](const TextEvent &e, QString &s) {
        if (e.value.isNull()) s = QStringLiteral("Cell not assigned.");
      }));
  caption(QStringLiteral("Booked By:"), 0, 135, 22);
  field("BOOKBY", 23, 135, 75);
  caption(QStringLiteral("Searched By:"), 100, 135, 25);
  field("SEARCHBY", 126, 135, 77);
  caption(QStringLiteral("Printed By:"), 0, 141, 22);
  field("PRINTBY", 23, 141, 75);
  caption(QStringLiteral("Photo By:"), 100, 141, 25);
  field("PHOTOBY", 126, 141, 77);
  caption(QStringLiteral("Date Released:"), 0, 147, 29);
  field("RELDATE", 30, 147, 28).format(QStringLiteral("ddddd"));
  caption(QStringLiteral("Time Released:"), 60, 147, 29);
  field("RELTIME", 90, 147, 25).format(QStringLiteral("t"));
  t.hLine(0, 154, 203.2);

  const struct {
    const char *caption, *field;
  } flags[] = {{"ESCAPE RISK", "ESCAPERISK"}, {"HIGH PROFILE", "HIGHPROF"}, {"SUICIDAL", "SUICIDEW"}, {"HOLD", "HOLD"}};
  // Check boxes at 0, 50, 100 and 150, bound to the flag fields.
  x = 0;
  for (const auto &f : flags) {
    t.checkBox(QLatin1String(f.field)).caption(QLatin1String(f.caption)).at(x, 157, 45, 5).bold();
    x += 50;
  }
  // Boxes the officer fills in by hand.
  auto box = [&t](const QString &text, double x0, double y0, double labelW, double boxW, double boxH) {
    t.label(text).at(x0, y0, labelW, 5).bold();
    // The rectangle starts 1 right of the label and 1 above it, so a 7-high box frames the 5-high
    // text.
    t.shape(ShapeKind::Rectangle).at(x0 + labelW + 1, y0 - 1, boxW, boxH);
  };
  box(QStringLiteral("Property Bag No:"), 0, 166, 32, 30, 7);
  box(QStringLiteral("Build"), 70, 166, 11, 25, 7);
  box(QStringLiteral("Skin"), 110, 166, 10, 25, 7);
  box(QStringLiteral("Hand"), 150, 166, 11, 25, 7);
  t.label(QStringLiteral("Right Index Finger In")).at(0, 178, 45, 5).bold();
  t.shape(ShapeKind::Rectangle).at(0, 184, 42, 42);
  t.label(QStringLiteral("Right Index Finger Out")).at(47, 178, 45, 5).bold();
  t.shape(ShapeKind::Rectangle).at(47, 184, 42, 42);

  // Signatures: defendant, officer and witness, each with its date.
  auto signature = [&t](const QString &text, TSignatureDataSet *set, double y0, const char *image, const char *line,
                        const char *label, const char *date) {
    // Each image reads SIGNATUREIMAGE from its own signature set, not from the booking pipeline.
    t.dbImage(QStringLiteral("SIGNATUREIMAGE"), set).named(QLatin1String(image)).at(100, y0, 70, 12);
    t.hLine(100, y0 + 13, 70).named(QLatin1String(line));
    t.label(text).named(QLatin1String(label)).at(100, y0 + 14, 60, 5);
    // The date line runs from 175 to 203.2, the right edge of the printable width.
    t.hLine(175, y0 + 13, 28.2);
    t.label(QStringLiteral("Date")).named(QLatin1String(date)).at(175, y0 + 14, 28, 5);
  };
  // Covers the defendant image's place (100, 178, 70 by 13) and is hidden by rptKarrowBeforePrint
  // once a defendant signature exists.
  t.shape(ShapeKind::Rectangle).named(QStringLiteral("ShapeBookInmateSig")).at(100, 178, 70, 13).pen(Qt::gray);
  signature(QStringLiteral("Defendant Signature"), &dsBookInmateSig, 178, "ppDBImageBookInmate", "ppLineBookInmate",
            "ppLabelBookInmate", "ppLabelBookInmateDate");
  signature(QStringLiteral("Officer Signature"), &dsBookOfficerSig, 199, "ppDBImageBookOfficer", "ppLineBookOfficer",
            "ppLabelBookOfficer", "ppLabelBookOfficerDate");
  // The witness items are shown or hidden as a group by rptKarrowBeforePrint.
  signature(QStringLiteral("Witness Signature"), &dsBookWitnessSignature, 220, "ppDBImageBookWitness",
            "ppLineBookWitness", "ppLabelBookWitness", "ppLabelBookWitnessDate");

  Band &f = r.pageFooter();
  f.setHeight(12);
  f.hLine(0, 0.5, 203.2);
  f.label(QStringLiteral("Booking No:")).at(0, 2, 22, 5);
  f.dbText(QStringLiteral("BOOKNO")).at(23, 2, 45, 5);
  f.label(QStringLiteral("MNI No:")).at(70, 2, 15, 5);
  f.dbText(QStringLiteral("ECSOID")).at(86, 2, 40, 5);
  f.label(QStringLiteral("Printed On:")).at(130, 2, 22, 5);
  f.systemVar(SystemVar::PrintDateTime).at(153, 2, 50, 5);
  f.label(QStringLiteral("User Name:")).at(0, 7, 22, 5);
  f.label(QString()).named(QStringLiteral("ppVariable3")).at(23, 7, 60, 5)
      .onGetText(guarded("varUserNameGetText", [](const TextEvent &, QString &s) {
        // Empty when there is no booking module.
        s = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
      }));
  f.systemVar(SystemVar::PageSetDesc).at(130, 7, 73.2, 5).align(Qt::AlignRight);
}
