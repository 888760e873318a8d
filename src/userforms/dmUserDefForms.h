#pragma once
// The data side of user-defined interview forms: where a designed form is
// stored (a FORM_DFM blob of cfg_userdef_forms, read and written through
// the jail configuration's form list), the catalogue of record columns the
// designer offers per kind of data control (cfg_userdef_formfields of the
// configuration database), and the print of a filled-in form through its
// Crystal Reports file. Global dtmUserDefForms, made on first use by
// UserDefForms() and kept until the program ends.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "userforms/formclasses.h"

namespace hv::db {
class Field;
}
namespace hv::forms {
struct StreamComponent;
}

// How to print a filled-in form. The creator owns it.
class TNvUserFormPrint {
 public:
  TNvUserFormPrint(const QString &sFileName, const QString &sRptNumParamName, bool bSingleRecordRpt,
                   const QVariant &vRptParmValue, bool bUseSignatures, const QString &sSignatureFormTitle,
                   const QString &sSignatureReportType);
  QString FileName() const { return FFileName; }
  QString RptNumParamName() const { return FRptNumParamName; }
  bool SingleRecordRpt() const { return FSingleRecordRpt; }
  QVariant RptParmValue() const { return FRptParmValue; }
  void SetRptParmValue(const QVariant &v) { FRptParmValue = v; }
  bool UseSignatures() const { return FUseSignatures; }
  QString SignatureFormTitle() const { return FSignatureFormTitle; }
  QString SignatureReportType() const { return FSignatureReportType; }

 private:
  QVariant FRptParmValue;
  bool FUseSignatures;
  QString FSignatureFormTitle;
  QString FSignatureReportType;
  bool FSingleRecordRpt;
  QString FRptNumParamName;
  QString FFileName;
};

// The report file of a form: "REPORTS\" + form name + ".rpt" beside the
// program.
QString UserFormReportFile(const QString &formName);

// One column of a lookup combo's drop-down list.
class TNvUserFormLookupDisplay {
 public:
  TNvUserFormLookupDisplay(const QString &sName, const QString &sTitle, int iWidth);
  int Width() const { return FWidth; }
  QString Title() const { return FTitle; }
  QString Name() const { return FName; }
  // Name TAB width TAB title TAB "T": the lookup combo's column format.
  QString FormattedLine() const;

 private:
  int FWidth;
  QString FTitle;
  QString FName;
};

// A lookup over a data set: the field whose value is stored and the
// columns shown. It owns neither the data set nor the columns.
class TNvUserFormLookup {
 public:
  TNvUserFormLookup(hv::db::DataSet *dsDataSet, const QString &sLookupFieldName,
                    const std::vector<TNvUserFormLookupDisplay *> &aLookupDisplayedArray);
  hv::db::DataSet *DataSet() const { return FDataSet; }
  QString LookupFieldName() const { return FLookupFieldName; }
  int Count() const { return int(FLookUpDisplayedArray.size()); }
  TNvUserFormLookupDisplay *GetDisplayLine(int i) const;
  void SetDisplayLine(int i, TNvUserFormLookupDisplay *column);
  // Every column's formatted line followed by CR LF.
  QString FormatLookupDisplayed() const;

 private:
  QString FLookupFieldName;
  QPointer<hv::db::DataSet> FDataSet;
  std::vector<TNvUserFormLookupDisplay *> FLookUpDisplayedArray;
};

class TdtmUserDefForms : public QObject {
  Q_OBJECT
 public:
  explicit TdtmUserDefForms(QObject *owner = nullptr);
  ~TdtmUserDefForms() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbCfg;
  TNvMSQuery tblCFG_UserDefForms;
  TNvMSQuery tblUserDefFields;
  TNvMSQuery qryUpdateDelete;

  // The stored form of the field's row: false for a null (never designed)
  // form. Either way that row becomes the one SaveForm writes.
  bool LoadFormStream(QByteArray &stream, hv::db::Field *formField);
  // Writes the form into the row last loaded (found again by its key),
  // under the row's lock. A form stored meanwhile by someone else (the row
  // no longer holds what was loaded) is not overwritten: a warning says
  // so, nothing is written and the answer is false. Reports an error
  // itself and answers false.
  bool SaveForm(int formType, const hv::forms::StreamComponent &form);
  // Prints a filled-in form; true when the report ran.
  bool PrintUserForm(const TNvUserFormPrint &request);
  // Appends the catalogue's columns of one kind of data control; the count
  // appended.
  int GetFieldNamesByType(QStringList &list, int fieldType);
  // Opens the catalogue of a form type (its key in cfg_userdef_formtype).
  void OpenFieldCatalogue(int formType);
  // The catalogue of a form type: the fields offered per kind of control.
  hv::forms::FieldCatalogue FieldCatalogue(int formType);

  // The row SaveForm writes: its data set and key.
  hv::db::DataSet *CurrentFormDataSet() const { return FCurrentFormDataSet; }
  QString CurrentFormKey() const { return FCurrentFormKey; }

 private:
  QPointer<hv::db::DataSet> FCurrentFormDataSet;
  QString FCurrentFormFieldName;
  QString FCurrentFormKey;
  // What the row held when it was loaded, or last saved from here.
  QByteArray FCurrentFormLoaded;
};

// The warning of a save refused because the stored form changed since it
// was opened.
extern const char *const kFormChangedMeanwhile;

extern TdtmUserDefForms *dtmUserDefForms;
TdtmUserDefForms &UserDefForms();
