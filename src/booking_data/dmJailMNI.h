#pragma once
// Read-only look-ups in the master name index (MNI database) for the
// booking side: the person row, current address, occupation, newest mug
// shot, active-warrant flag, phones and the universal-precautions flag.
// Made on first use (JailMNI()) and kept until shutdown; the mug-shot and
// add-visitor routines of the booking data module borrow its connection.
#include <QObject>
#include <QStringList>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

class TdtmJailMNI : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJailMNI(QObject *owner = nullptr);
  ~TdtmJailMNI() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbMNI;
  // The person row with FullName (parameter ECSOID); current addresses,
  // newest first; occupations, newest first; the newest mug shot; the
  // active-warrant flag.
  TNvMSQuery qryMNI_Select, qryMNI_Add_Select, qryMNI_OCCU_Select, qryMNI_MUG_Select, qryMNI_ActiveWarrant;
  // The main phone (home, cell, work; a primary number first) and the
  // business phone of a person (parameter MNINo).
  TNvMSQuery qryMNI_Main_Phone, qryMNI_Business_Phone;
  TNvMSQuery qryGeneric;  // scratch query

  // Phone of the first row of the phone query; empty when there is none.
  // Errors: an error box (" / Procedure: TdtmJailMNI.<routine>"), outputs
  // empty.
  void GetMNIMainPhone(const QString &MNINo, QString &Phone);
  void GetMNIBusinessPhone(const QString &MNINo, QString &Phone);
  // The newest current address: house number, zip, state, city, street,
  // quadrant.
  void GetMNIPersonAddress(const QString &MNINo, QString &HouseNo, QString &Zip, QString &State, QString &City,
                           QString &Street, QString &Quad);
  // The person's universal-precautions flag (False without a row); errors
  // reach the caller.
  bool GetMNIUniversalPrecautions(const QString &InmateId);
  // Whether the person has an MNI row.
  bool InmateIsInMNITable(const QString &ECSOID);
};

// The booking's columns that TdtmKarrow::UpdateInmateRecordWithMNIData
// fills from the person index (a change of them rests on the values the
// officer saw).
const QStringList &BookingColumnsFromMNI();

extern TdtmJailMNI *dtmJailMNI;
// The global instance, made (owned by the application) when there is none.
TdtmJailMNI &JailMNI();
