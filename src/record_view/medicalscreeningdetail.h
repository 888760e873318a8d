#pragma once
// The Medical Screening tab's record in the record-details window (kind 2):
// the medical screening frame over the booking data module's current
// screening row.

// Registers the kind with the record-details window (InstallRecordViewHost
// does it for the program and the developer tool).
void RegisterMedicalScreeningDetail();
