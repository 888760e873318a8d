#pragma once
// Opening a booking in the inmate record view: the host that the booking
// side's record screens expect. It shows the progress window, puts the
// booking row in use (tblKarrow, or qryKRHisto for a released booking),
// sets the record modes and the officer's rights of the booking side, and
// runs the record window.
#include <QString>

struct TRecordViewRequest {
  QString BookNo;
  QString LoginName;     // the signed-in officer
  bool Released = false; // a released booking (KRHISTO)
  bool ViewOnly = false; // nothing may be changed
};

// Fills the booking data module for the request; false (after a message)
// when the booking does not exist.
bool PrepareBookingForRecordView(const TRecordViewRequest &request);

// Prepares the booking and runs the record window; its modal result, or
// mrCancel when the booking could not be opened.
int OpenBookingInRecordView(const TRecordViewRequest &request);

// The new booking TdtmKarrow::AddInmateRecord has appended, in the record
// view, filled the same way (insert mode).
int ViewNewBookingInRecordView();

// Makes TdtmKarrow::AddInmateRecord open the record view on the new booking.
void InstallRecordViewHost();
