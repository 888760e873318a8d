#pragma once
// The sentencing routines the booking side calls: the booking's weekender
// flag and expected release time from its cases, the check-in row of a new
// booking and the open check-out row closed at release, and the test clock
// read once when the module is made. Made on first use (SentencingNew())
// and kept until shutdown.
#include <QDateTime>
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

class TdtmSentencingNew : public QObject {
  Q_OBJECT
 public:
  explicit TdtmSentencingNew(QObject *owner = nullptr);
  ~TdtmSentencingNew() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;
  TNvMSQuery qryKRCase_MaxCaseEndTime, qryKRCase_CountUnsentencedCases, qryKRCase_SelectAll,
      qryKarrow_UpdateInmateReleaseTime, qryKRCase_PartTimeCaseCount, qryKarrow_UpdateWeekenderFlag,
      qryCheckInOut_CheckIn, qryCheckInOut_CheckOut;

  // The test clock: [Section1] TestTime of SentencingTest.Ini in the suite
  // configuration folder, read in the user's date and time format; the
  // default (26 September 1973, 7:11 AM) when the file, the key or a
  // readable value is missing. Nothing of this program reads it.
  QDateTime TestTime;
  static QDateTime DefaultTestTime();
  // Reads the test clock from that file (its folder and name); used at
  // creation.
  static QDateTime ReadTestTime(const QString &configFolder);

  // The booking's weekender flag (a part-time case that has started and is
  // not complete), then its case list, then its expected release time.
  // Errors reach the caller. These work on the global instance.
  void UpdateWeekenderStatus(const QString &BookNo);
  void OpenCaseList(const QString &BookNo);
  // Null while the booking has an unsentenced active case or no case;
  // otherwise the latest case end time.
  void UpdateInmateReleaseTime(const QString &BookNo);
};

extern TdtmSentencingNew *dtmSentencingNew;
// The global instance, made (owned by the application) when there is none.
TdtmSentencingNew &SentencingNew();
