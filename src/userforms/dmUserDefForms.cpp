/*
 * Keeps stored user-defined forms, their field catalogue and their printing together in one module
 * object. LoadFormStream records the data set, field, key and bytes a form came from, and SaveForm
 * later writes into that same row, refusing when the row is being edited, has a key, and a fresh
 * read no longer equals the recorded bytes; so a load must come before a save. OpenFieldCatalogue
 * turns a form type into its key and reopens the field query, which GetFieldNamesByType scans row
 * by row, and FieldCatalogue runs both for kinds 1 to 8. PrintUserForm refuses report names that
 * are not plain relative paths before handing them to the signature report or the Crystal wrapper.
 */
#include "userforms/dmUserDefForms.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "devices/reports/nvcrystalex.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "reports/fmSignatureReporting.h"
#include "userforms/componentstream.h"

TdtmUserDefForms *dtmUserDefForms = nullptr;

const char *const kFormChangedMeanwhile =
    "This form has been changed by another user since you opened it. Your design was not saved; close the designer "
    "and open the form again.";

TdtmUserDefForms &UserDefForms() {
  // Made on first call and owned by the application instance; the destructor clears the global, so
  // a call after deletion makes a new one.
  if (!dtmUserDefForms) dtmUserDefForms = new TdtmUserDefForms(QCoreApplication::instance());
  return *dtmUserDefForms;
}

// ---------------------------------------------------------------- print request

TNvUserFormPrint::TNvUserFormPrint(const QString &sFileName, const QString &sRptNumParamName, bool bSingleRecordRpt,
                                   const QVariant &vRptParmValue, bool bUseSignatures, const QString &sSignatureFormTitle,
                                   const QString &sSignatureReportType)
    : FRptParmValue(vRptParmValue),
      FUseSignatures(bUseSignatures),
      FSignatureFormTitle(sSignatureFormTitle),
      FSignatureReportType(sSignatureReportType),
      FSingleRecordRpt(bSingleRecordRpt),
      FRptNumParamName(sRptNumParamName),
      FFileName(sFileName) {}

QString UserFormReportFile(const QString &formName) {
  // For "Intake" this gives "REPORTS\Intake.rpt", which SafeReportFile accepts and PrintUserForm
  // turns into slashes below the program's folder.
  return QStringLiteral("REPORTS\\") + formName + QStringLiteral(".rpt");
}

namespace {

// A report file below the program's folder: relative, and no part of it
// climbs out (".."), names a drive or is empty.
bool SafeReportFile(const QString &fileName) {
  if (fileName.trimmed().isEmpty()) return false;
  // Both separators split alike, so "REPORTS\..\x.rpt" gives REPORTS, .., x.rpt and is refused; a
  // leading, doubled or trailing separator gives an empty part, and "C:" holds a colon, so both
  // are refused too.
  const QStringList parts = QString(fileName).replace(u'\\', u'/').split(u'/');
  for (const QString &p : parts)
    if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(u':')) return false;
  return true;
}

// The form the row of `key` holds in the data set's table now, read
// afresh on the data set's connection (empty for a null form).
QByteArray StoredForm(hv::db::DataSet &ds, const QString &fieldName, const QString &key) {
  hv::db::Connection *connection = ds.connection();
  if (!connection || ds.updatingTable().isEmpty())
    throw std::runtime_error("The stored form's table is not known; it cannot be saved.");
  // The field name goes into the SQL text in brackets and the key is bound as a parameter; reading
  // through the connection rather than the data set's buffered row lets it see another user's
  // save.
  const hv::db::ResultSet rs = connection->select(
      QStringLiteral("SELECT [%1] FROM %2 WHERE UNIQUEKEY = :K").arg(fieldName, ds.updatingTable()),
      {{QStringLiteral("K"), key}});
  if (rs.rows.empty())
    throw std::runtime_error(QStringLiteral("The stored form %1 is no longer in the form list.").arg(key).toStdString());
  // The column is matched by name without case, the last match winning; if none matches, column 0
  // is used, the only column this select asks for.
  int column = 0;
  for (int i = 0; i < rs.columns.size(); ++i)
    if (rs.columns[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) column = i;
  const QVariant value = rs.rows.front().value(column);
  // A null maps to empty bytes, as LoadFormStream records for a null form, so a row still never
  // designed compares equal to what was loaded.
  return value.isNull() ? QByteArray() : value.toByteArray();
}

}  // namespace

// ---------------------------------------------------------------- lookups

TNvUserFormLookupDisplay::TNvUserFormLookupDisplay(const QString &sName, const QString &sTitle, int iWidth)
    : FWidth(iWidth), FTitle(sTitle), FName(sName) {}

QString TNvUserFormLookupDisplay::FormattedLine() const {
  // Name "LASTNAME", width 20 and title "Last" give "LASTNAME\t20\tLast\tT".
  return FName + u'\t' + QString::number(FWidth) + u'\t' + FTitle + u'\t' + u'T';
}

TNvUserFormLookup::TNvUserFormLookup(hv::db::DataSet *dsDataSet, const QString &sLookupFieldName,
                                     const std::vector<TNvUserFormLookupDisplay *> &aLookupDisplayedArray)
    : FLookupFieldName(sLookupFieldName), FDataSet(dsDataSet) {
  // Each pointer is kept at its own index as given; null entries stay and are skipped when
  // formatting.
  for (size_t i = 0; i < aLookupDisplayedArray.size(); ++i) SetDisplayLine(int(i), aLookupDisplayedArray[i]);
}

TNvUserFormLookupDisplay *TNvUserFormLookup::GetDisplayLine(int i) const {
  // An index outside the array gives null rather than failing.
  return i >= 0 && i < Count() ? FLookUpDisplayedArray[size_t(i)] : nullptr;
}

void TNvUserFormLookup::SetDisplayLine(int i, TNvUserFormLookupDisplay *column) {
  if (i < 0) return;
  // Setting past the end grows the array with nulls: SetDisplayLine(3, c) on an empty array leaves
  // four entries, three of them null. A negative index is ignored.
  if (i >= Count()) FLookUpDisplayedArray.resize(size_t(i) + 1, nullptr);
  FLookUpDisplayedArray[size_t(i)] = column;
}

QString TNvUserFormLookup::FormatLookupDisplayed() const {
  QString out;
  for (const TNvUserFormLookupDisplay *c : FLookUpDisplayedArray)
    if (c) out += c->FormattedLine() + QStringLiteral("\r\n");
  return out;
}

// ---------------------------------------------------------------- module

TdtmUserDefForms::TdtmUserDefForms(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbCfg(this), tblCFG_UserDefForms(this), tblUserDefFields(this), qryUpdateDelete(this) {
  setObjectName(QStringLiteral("dtmUserDefForms"));
  // The connection is set up before the queries are bound to it.
  SetupSuiteConnection(dbCfg, QStringLiteral("dbCfg"), &NvConfigInfo, QStringLiteral("CFG"));
  tblCFG_UserDefForms.setObjectName(QStringLiteral("tblCFG_UserDefForms"));
  tblCFG_UserDefForms.setConnection(&dbCfg);
  tblCFG_UserDefForms.setSqlText(QStringLiteral(
      "SELECT uniquekey, form_name, form_dfm, form_rpt FROM cfg_userdef_formtype WHERE form_type = :FORMTYPE"));
  tblUserDefFields.setObjectName(QStringLiteral("tblUserDefFields"));
  tblUserDefFields.setConnection(&dbCfg);
  tblUserDefFields.setSqlText(QStringLiteral("SELECT sel_fieldname, sel_fieldtype FROM cfg_userdef_formfields WHERE "
                                             "userdef_formtype_fkey = :FORMTYPEKEY ORDER BY sel_fieldtype, sel_fieldname"));
  tblUserDefFields.setReadOnly(true);
  qryUpdateDelete.setObjectName(QStringLiteral("qryUpdateDelete"));
  qryUpdateDelete.setConnection(&dbCfg);
}

TdtmUserDefForms::~TdtmUserDefForms() {
  // Cleared only when the global points to this object, so another instance's pointer is left
  // alone.
  if (dtmUserDefForms == this) dtmUserDefForms = nullptr;
}

bool TdtmUserDefForms::LoadFormStream(QByteArray &stream, hv::db::Field *formField) {
  if (!formField) return false;
  hv::db::DataSet *ds = formField->dataSet();
  // The row is the save target whether or not it holds a form yet: a form
  // designed for the first time goes into its own row.
  FCurrentFormDataSet = ds;
  FCurrentFormFieldName = formField->fieldName();
  const hv::db::Field *key = ds ? ds->findField(QStringLiteral("UNIQUEKEY")) : nullptr;
  FCurrentFormKey = key ? key->asString() : QString();
  FCurrentFormLoaded = formField->isNull() ? QByteArray() : formField->asBytes();
  if (FCurrentFormLoaded.isEmpty()) return false;
  stream = FCurrentFormLoaded;
  return true;
}

bool TdtmUserDefForms::SaveForm(int formType, const hv::forms::StreamComponent &form) {
  // The form type plays no part in saving.
  Q_UNUSED(formType);
  try {
    hv::db::DataSet *ds = FCurrentFormDataSet;
    if (!ds || !ds->active()) throw std::runtime_error("No stored form is open to save into.");
    const QByteArray bytes = hv::forms::writeComponentStream(form);
    bool editedHere = false;
    // A data set already in Edit or Insert keeps the caller's pending changes and posts them with
    // the form; otherwise the row is found again by key, since the cursor may have moved. An empty
    // key skips the search and edits the current row.
    if (ds->state() != hv::db::DataSetState::Edit && ds->state() != hv::db::DataSetState::Insert) {
      if (!FCurrentFormKey.isEmpty() && !ds->locate(QStringLiteral("UNIQUEKEY"), FCurrentFormKey))
        throw std::runtime_error(
            QStringLiteral("The stored form %1 is no longer in the form list.").arg(FCurrentFormKey).toStdString());
      ds->edit();
      editedHere = true;
    }
    // Under the row's lock: the row as stored now must be the form this
    // design started from, or another designer's save would be lost.
    if (ds->state() == hv::db::DataSetState::Edit && !FCurrentFormKey.isEmpty() &&
        StoredForm(*ds, FCurrentFormFieldName, FCurrentFormKey) != FCurrentFormLoaded) {
      // Only an edit started here is cancelled; a caller's own edit is left pending.
      if (editedHere) ds->cancel();
      hv::ui::warningBox(QLatin1String(kFormChangedMeanwhile));
      return false;
    }
    ds->fieldByName(FCurrentFormFieldName).setValue(bytes);
    ds->post();
    // Later saves from the same design compare against what this save wrote, not the form first
    // opened, so they are not refused as changed by someone else.
    FCurrentFormLoaded = bytes;
    return true;
  } catch (const std::exception &e) {
    // Failures from the steps above, such as an unknown table or a row no longer found, end here
    // with false.
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TdtmUserDefForms.SaveForm"), hv::ui::MsgKind::Error);
    return false;
  }
}

bool TdtmUserDefForms::PrintUserForm(const TNvUserFormPrint &request) {
  if (!SafeReportFile(request.FileName())) {
    hv::ui::errorBox(QStringLiteral("There was a problem running the requested report:\r\nThe report file \"%1\" is not "
                                    "a plain name below the program's folder; the form's name must not hold a path.")
                         .arg(request.FileName()));
    return false;
  }
  // Signature reports take the relative name as it stands, with no existence check here, and the
  // answer is true once handed over.
  if (request.UseSignatures()) {
    CreateCRSignatureReport(request.SignatureFormTitle(), request.SignatureReportType(), request.FileName(), {},
                            request.RptParmValue(), request.RptNumParamName());
    return true;
  }
  try {
    // "REPORTS\Intake.rpt" becomes the program's folder followed by "/REPORTS/Intake.rpt".
    const QString path =
        QCoreApplication::applicationDirPath() + u'/' + QString(request.FileName()).replace(u'\\', u'/');
    if (!QFileInfo::exists(path))
      throw std::runtime_error(QStringLiteral("The report file \"%1\" was not found.").arg(path).toStdString());
    TNvCrystalEx crystal;
    crystal.SetShowSummary(false);
    crystal.SetSelectPrinter(false);
    // Summary and printer choice are turned off before the report opens.
    crystal.PassParamsAndOpen(nullptr, {}, path, request.RptNumParamName(), request.RptParmValue());
    return true;
  } catch (const std::exception &e) {
    hv::ui::errorBox(QStringLiteral("There was a problem running the requested report:\r\n") + hv::ui::exceptionText(e));
    return false;
  }
}

int TdtmUserDefForms::GetFieldNamesByType(QStringList &list, int fieldType) {
  // With the catalogue not open nothing is appended; the list is never cleared, so results add to
  // what the caller passed.
  if (!tblUserDefFields.active()) return 0;
  int count = 0;
  for (int row = 0; row < tblUserDefFields.recordCount(); ++row) {
    // Field indexes are looked up on each row; the stored type is compared as an integer with the
    // requested kind.
    if (tblUserDefFields.valueAt(row, tblUserDefFields.fieldByName(QStringLiteral("SEL_FIELDTYPE")).index()).toInt() !=
        fieldType)
      continue;
    list << tblUserDefFields.valueAt(row, tblUserDefFields.fieldByName(QStringLiteral("SEL_FIELDNAME")).index()).toString();
    ++count;
  }
  return count;
}

hv::forms::FieldCatalogue TdtmUserDefForms::FieldCatalogue(int formType) {
  OpenFieldCatalogue(formType);
  hv::forms::FieldCatalogue catalogue;
  // Each kind from 1 to 8 fills its own entry; an unknown form type binds an empty key to the
  // field query.
  for (int kind = 1; kind <= 8; ++kind) GetFieldNamesByType(catalogue[kind], kind);
  return catalogue;
}

void TdtmUserDefForms::OpenFieldCatalogue(int formType) {
  // Closing before changing the parameter makes open run with the new value; the form-type query
  // is closed again once its key is read, leaving only the field query open.
  tblCFG_UserDefForms.close();
  tblCFG_UserDefForms.paramByName(QStringLiteral("FORMTYPE")).value = formType;
  tblCFG_UserDefForms.open();
  const QString key =
      tblCFG_UserDefForms.isEmpty() ? QString() : tblCFG_UserDefForms.fieldByName(QStringLiteral("uniquekey")).asString();
  tblCFG_UserDefForms.close();
  tblUserDefFields.close();
  tblUserDefFields.paramByName(QStringLiteral("FORMTYPEKEY")).value = key;
  tblUserDefFields.open();
}
