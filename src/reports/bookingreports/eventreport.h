#pragma once
// The event report ("Incident Report", signature report key "5"): every
// event of a booking with its dates, officers and comments, the
// use-of-force details of the events with use of force, and the witness,
// inmate and officer signature blocks. Built into the event report holder;
// printed by the event frame's "Print Event" and the record view's Events
// report.
#include "platform/db/dataset.h"

class TdtmKRInmateDetailsEventReport;
class TSignatureDataSet;

namespace hv::bookingreports {

// Lays the report out in the holder and hands its signature sets to the
// signature module.
void BuildEventReportLayout(TdtmKRInmateDetailsEventReport &holder);

// Points the holder at the booking row (current record) and the booking's
// events (every record; the use-of-force details read the event being
// printed).
void PointEventReportAt(TdtmKRInmateDetailsEventReport &holder, hv::db::DataSet &booking, hv::db::DataSet &events);

// The text a use-of-force answer or the comments print: "No comments
// available." for a null answer, else the answer as stored.
QString EventAnswerText(const QVariant &value);

}  // namespace hv::bookingreports
