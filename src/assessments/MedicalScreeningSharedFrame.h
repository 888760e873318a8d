#pragma once
// The medical screening questionnaire of a booking, hosted by the
// record-details window for the Medical Screening tab: general information
// with next of kin and emergency contact, the confidential medical pages
// (observations, conditions and injuries, female information, substance
// use, medication, placement) and free comments, over the current row of
// the data set it is given (the booking data module's qryMedical, KRMEDI).
//
// A row that arrives inserting (a screening just added) is editable at
// once; one that arrives browsing is read-only until Edit. Every edit, save
// and print writes an audit row; a save posts the row and its audit row in
// one transaction. Without the medical right the confidential pages show
// only "No Access To Confidential Information" and nothing prints.
#include <QFrame>
#include <QMap>

#include "booking_data/transactionloginterface.h"
#include "booking_data/viewonlyholds.h"
#include "booking_data/userinformationinterface.h"
#include "foundation/db/translog.h"

class QTabWidget;
class QPushButton;
class QLabel;
class QGroupBox;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DBMemo;
class DBEdit;
class DBLookupCombo;
}  // namespace hv::ui

class TfraMedicalScreeningShared : public QFrame {
  Q_OBJECT
 public:
  TfraMedicalScreeningShared(QWidget *AOwner, bool HasMedicalAccess, hv::db::DataSet *MedicalData,
                             ITransLogData *TransactionLogData, IUserInformation *userInfo, bool isReleased,
                             bool viewMode, const QString &FacilityId, const QString &IniPath);
  static TfraMedicalScreeningShared *CreateWithSettings(QWidget *AOwner, bool HasMedicalAccess,
                                                        hv::db::DataSet *MedicalData, ITransLogData *TransactionLogData,
                                                        IUserInformation *userInfo, bool isReleased, bool viewMode,
                                                        const QString &FacilityId, const QString &IniPath);

  void InitializeMedicalRecordSecurity();
  void SetMEdicalRecordEdit();

  // Pages: 0 general, 1 medical screening, 2 medical continued, 3 comments.
  QTabWidget *pgcMedical = nullptr;
  QGroupBox *grpGeneral = nullptr, *grpMedical = nullptr, *grpContinued = nullptr, *grpMedicalContinued = nullptr,
            *grpComments = nullptr;
  QLabel *lblNoAccess1 = nullptr, *lblNoAccess2 = nullptr, *lblNoAccess3 = nullptr;
  hv::ui::DBMemo *dbmComments = nullptr;
  hv::ui::DBEdit *dbedtInmateDocName = nullptr;
  hv::ui::DBLookupCombo *dbedtMedicalHistBy = nullptr;
  QPushButton *btnEdit = nullptr, *btnSaveSoFar = nullptr, *btnSaveAndExit = nullptr, *pbNarrSpell = nullptr,
              *btnPrint = nullptr, *btnClose = nullptr;
  QWidget *Editor(const QString &column) const { return editors_.value(column.toUpper()); }

  void actMedicalRecordExecute();
  void actSaveSoFarExecute();
  void actSaveAndExitExecute();
  void actCloseExecute();
  void actPrintMedicalRecordExecute();
  void pbNarrSpellClick();
  void dbedtMedicalHistByCloseUp();
  // Enables the buttons by the row's state.
  void UpdateActions();

 private:
  void build();
  QWidget *buildGeneralPage();
  QWidget *buildMedicalPage();
  QWidget *buildContinuedPage();
  QWidget *buildCommentsPage();
  void memoButton(QWidget *parent, class QLayout *into, const QString &caption, const QString &dialog,
                  const QString &column, const char *handler);
  void WriteMedicalTransLog(const QString &note, TnvTransEventType event);
  void WriteFrameTransLog(const QString &key1, const QString &key2, const QString &key3, TnvTransEventType event,
                          const QString &table, const QString &note);
  void save(const QString &note);
  void setEditable(bool on);
  bool editingOrInserting() const;
  void warn(const std::exception &e, const char *handler);
  void closeHost(int result);

  bool FHasMedicalAccess;
  hv::db::DataSet *FMedicalData;
  ITransLogData *FTransactionLogData;
  IUserInformation *FUserInfo;
  bool FIsReleased, FViewMode;
  QString FFacilityId, FIniPath;
  QMap<QString, QWidget *> editors_;
  // The screening only shown because another workstation holds it.
  TViewOnlyHolds viewOnly_{this};
};
