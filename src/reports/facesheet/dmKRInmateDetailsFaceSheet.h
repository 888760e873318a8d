#pragma once
// The face sheet: the one-page booking summary of an inmate (booking,
// identifiers with bar codes, description, current address from the
// person index, employer, booking and release times, flags, photograph,
// the defendant's, officer's and witness's signatures). The record view
// creates the holder, opens the header query into its scratch query,
// points ppKarrow at it and prints rptKarrow (or signs it, report key
// '40'), then frees the holder.
#include <QObject>
#include <QRectF>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

namespace hv::db {
class DataSet;
}

class TdtmKRInmateDetailsFaceSheet : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsFaceSheet(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsFaceSheet() override;

  // The face sheet's header statement for a booking table (KARROW or
  // KRHISTO): the booking columns without the booking row's address, the
  // birth place from the person index and the person's current address.
  static QString HeaderQuery(const QString &bookingTable);
  // Opens the header statement on a scratch query for a facility and booking.
  static void OpenHeader(hv::db::DataSet &query, const QString &bookingTable, const QString &facility,
                         const QString &bookNo);

  hv::report::DataSetPipeline ppKarrow;
  hv::report::Report rptKarrow;
  TSignatureDataSet dsBookInmateSig, dsBookOfficerSig, dsBookWitnessSignature;

  // Texts of the computed items (also used by the layout).
  QString AgencyNameText();
  QString AddressText() const;
  QString CityStateZipText() const;
  QString BirthPlaceText() const;
  QString InmateNameText() const;
  QString ObtsLabelText() const;

 private:
  void DataModuleCreate();
  void build();
  void rptKarrowBeforePrint();
  QString value(const char *field) const;

  QString FAgencyName;
  QRectF ssnLabelAt_, ssnAt_, dobLabelAt_, dobAt_;
};

extern TdtmKRInmateDetailsFaceSheet *dtmKRInmateDetailsFaceSheet;
