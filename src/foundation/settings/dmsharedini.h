#pragma once
// Site options that every workstation shares: rows of the table SharedINI
// of the configuration database, addressed by a group and a key like the
// sections and keys of an ini file. Typed getters fall back to the caller's
// default; setters insert the row or update it.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

class TdtmSharedINI : public QObject {
  Q_OBJECT
 public:
  explicit TdtmSharedINI(QObject *owner = nullptr);
  ~TdtmSharedINI() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbCFG;
  TNvMSQuery qryGetVariableValue;
  TNvMSQuery qryCountVariableId;
  TNvMSQuery qryInsertVariableValue;
  TNvMSQuery qryUpdateVariableValue;

  // The stored value (also when it is empty); DefaultValue without a row.
  // A database error is shown in an error box and gives DefaultValue.
  QString GetStringValue(const QString &VariableGroup, const QString &VariableId, const QString &DefaultValue);
  // "1" or "TRUE" (any case) is true, "0" or "FALSE" false; anything else,
  // an empty value or no row gives DefaultValue.
  bool GetBooleanValue(const QString &VariableGroup, const QString &VariableId, bool DefaultValue);
  // A stored integer; DefaultValue for an empty or non-integer value.
  int GetIntegerValue(const QString &VariableGroup, const QString &VariableId, int DefaultValue);
  // Whether the row exists; a database error is shown and answers true.
  bool CheckIfExist(const QString &VariableGroup, const QString &VariableId);

  // Updates the row, or inserts it (with a unique key made by the server)
  // when there is none. A database error is shown and leaves the table as
  // it was.
  void WriteVariableValue(const QString &VariableGroup, const QString &VariableId, const QString &VariableValue);
  void WriteStringValue(const QString &VariableGroup, const QString &VariableId, const QString &VariableValue);
  void WriteIntegerValue(const QString &VariableGroup, const QString &VariableId, int VariableValue);
  // "TRUE" or "FALSE".
  void WriteBooleanValue(const QString &VariableGroup, const QString &VariableId, bool VariableValue);
  // The decimal text of the number.
  void WriteBooleanValue(const QString &VariableGroup, const QString &VariableId, int VariableValue);

 private:
  bool RowExists(const QString &VariableGroup, const QString &VariableId);
};

extern TdtmSharedINI *dtmSharedINI;

// How the release sheet is printed when an inmate is released.
enum TReleasePrint { rpAlways = 0, rpNever = 1, rpAsk = 2 };

// Named options of the booking screens (group "Booking") with their fixed
// defaults. Without the shared-settings module every read gives the
// default and every write does nothing.
class BookingIniProvider {
 public:
  static bool GetBringSkillsForward();
  static void SetBringSkillsForward(bool Value);
  static bool GetAllowSealCase();
  static void SetAllowSealCase(bool Value);
  static bool GetAllowVisitDefault(bool Default);
  static void SetAllowVisitDefault(bool Value);
  static bool GetChargeCountsAreMandatory();
  static void SetChargeCountsAreMandatory(bool Value);
  static bool GetCaseLevelMandatory(bool Default);
  static void SetCaseLevelMandatory(bool Value);
  static bool GetInmateStatusIsRequired();
  static void SetInmateStatusIsRequired(bool Value);
  static bool GetKeepFromDeleteCommentMandatory();
  static void SetKeepFromDeleteCommentMandatory(bool Value);
  static int GetMinimumForAdp(int Default);
  static void SetMinimumForAdp(int Value);
  static bool GetJurisdictionIsRequired();
  static void SetJurisdicitonIsRequired(bool Value);
  static TReleasePrint GetReleasePrintOption();
  static void SetReleasePrintOption(TReleasePrint Value);
  static bool GetSexOffenderRegistration();
  static void SetSexOffenderRegistration(bool Value);
  static bool GetVerifyObts();
  static void SetVerifyObts(bool Value);
};
