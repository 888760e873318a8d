#pragma once
// The case screens in the record-details window: the case record frame
// (kind 5) and the "All Victims On Inmate Cases" list (kind 12, and the
// record view's victims action).
void RegisterCaseDetailFrames();
