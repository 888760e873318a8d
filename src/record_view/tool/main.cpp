// halvern-recordview: a developer tool of the build. Opens a booking of an
// embedded (SQLite) suite in the inmate record view for a demo officer
// signed in by name, as the program's command line signs one in.
//
//   halvern-recordview --suite DIR --user NAME BOOKNO [--released] [--view]
//   halvern-recordview --suite DIR --user NAME --print-layout NAME --facility CODE --pdf FILE [BOOKNO]
//
// The second form prints a layout of the booking reports' container (a
// listing, count, history, sentencing or DOC layout) for a facility of the
// suite to a PDF file; the one-booking layouts take the booking number.
//
//   halvern-recordview --suite DIR --user NAME BOOKNO --userform FORM [--design]
//
// The third form opens a stored classification interview form over the
// booking's first assessment row, with --design in its edit mode with the
// form designer (as the records window's "Design Form" opens it for an
// officer holding the jail configuration right).
//
// Not installed with the program and reached from no menu.
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/inifile.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/forms/startupwait.h"
#include "foundation/help/htmlhelp.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/startup.h"
#include "platform/picture/pictureblob.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reportingapplication.h"
#include "record_view/recordviewhost.h"
#include "reports/labels/fmKarrowReports.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"

namespace {

// Prints a container layout for a facility to a PDF file.
int PrintContainerLayout(const QString &layout, const QString &facility, const QString &pdf, const QString &bookNo) {
  if (!frmKarrowReports) frmKarrowReports = new TfrmKarrowReports(qApp);
  dtmKarrow->xsFacilityID = facility;
  hv::report::Report &r = frmKarrowReports->OpenLayoutData(layout, facility, bookNo);
  r.printOptions().deviceType = QStringLiteral("PDF");
  r.printOptions().fileName = pdf;
  r.printOptions().showPrintDialog = false;
  r.print();
  frmKarrowReports->CloseLayoutData();
  std::fprintf(stdout, "%s\n", qPrintable(pdf));
  return 0;
}

int openUserForm(const QString &formName, const QString &bookNo, const QString &user, bool design) {
  // The officer's interview rights, as the record view reads them.
  dtmKarrow->xsAddEditAssessmentAccess =
      dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("KARROW"), QStringLiteral("ADDEDIT_ASSESS"));
  hv::db::DataSet &forms = dtmJAILCFG->qryCfg_UserDef_Forms;
  SetParamsAndOpen(&forms, QStringLiteral("FORM_TYPE"), 1);
  if (!forms.locate(QStringLiteral("FORM_NAME"), formName)) {
    std::fprintf(stderr, "No stored interview form \"%s\".\n", qPrintable(formName));
    return 2;
  }
  hv::db::DataSet &asses = dtmKarrow->qryAsses;
  SetParamsAndOpen(&asses, QStringLiteral("BookNo"), bookNo);
  TNvUserFormPrint print(UserFormReportFile(formName), QStringLiteral("UKEY"), true, QVariant(), false, QString(),
                         QString());
  ShowClassificationInterview(design, &forms.fieldByName(QStringLiteral("FORM_DFM")), &asses, {}, &print,
                              &dtmMastCfg->tblEmpMast);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  hv::ui::ReportingApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("halvern-recordview"));
  QCoreApplication::setApplicationVersion(QStringLiteral(HALVERN_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Opens a booking of an embedded suite in the inmate record view."));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("suite"), QStringLiteral("The suite folder (holding Nolvane.Cfg)."), QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("user"), QStringLiteral("The officer's login name."), QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("released"), QStringLiteral("The booking is a released one.")});
  parser.addOption({QStringLiteral("view"), QStringLiteral("Open the booking read-only.")});
  parser.addOption({QStringLiteral("print-layout"),
                    QStringLiteral("Print a layout of the booking reports' container to a PDF file."), QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("facility"), QStringLiteral("The facility a layout lists."), QStringLiteral("CODE")});
  parser.addOption({QStringLiteral("pdf"), QStringLiteral("The PDF file a layout is printed to."), QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("userform"), QStringLiteral("Open this stored interview form instead."), QStringLiteral("FORM")});
  parser.addOption({QStringLiteral("design"), QStringLiteral("Open the interview form in its edit mode.")});
  parser.addPositionalArgument(QStringLiteral("BOOKNO"), QStringLiteral("The booking number."));
  parser.process(app);
  const QString suite = parser.value(QStringLiteral("suite"));
  const QString user = parser.value(QStringLiteral("user")).trimmed();
  const QString layout = parser.value(QStringLiteral("print-layout")).trimmed();
  const bool printing = !layout.isEmpty();
  if (printing && (parser.value(QStringLiteral("facility")).trimmed().isEmpty() ||
                   parser.value(QStringLiteral("pdf")).isEmpty() || parser.positionalArguments().size() > 1)) {
    std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
    return 2;
  }
  if (suite.isEmpty() || user.isEmpty() || (!printing && parser.positionalArguments().size() != 1)) {
    std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
    return 2;
  }
  const QString ini = QDir(suite).filePath(QStringLiteral("Nolvane.Cfg/Nolvane.ini"));
  if (!QFileInfo::exists(ini)) {
    std::fprintf(stderr, "No suite configuration file %s.\n", qPrintable(ini));
    return 2;
  }
  // Embedded suites only: a site's databases are never opened by this tool.
  hv::config::IniFile file(ini);
  if (!file.readString(QStringLiteral("DataProvider"), QStringLiteral("ConnStr"), QString())
           .contains(QLatin1String("Provider=SQLite"), Qt::CaseInsensitive)) {
    std::fprintf(stderr, "%s is not an embedded suite.\n", qPrintable(suite));
    return 2;
  }
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      QDir(suite).absoluteFilePath(QStringLiteral("NOLVANE.APP/Halvern/halvern")), QStringLiteral("/"), {}});
  InstallHtmlHelp();
  hv::picture::InstallPictureFieldClasses();
  int result = 0;
  try {
    {
      // Start-up waits longer for a database another program is writing.
      const TStartupDatabaseWait startupWait;
      CreateMovementDataModules(&app);
      dtmAccess->SetUserName(user, true);
    }
    if (printing) {
      dtmKarrow->xsKRUserName = user;
      result = PrintContainerLayout(layout, parser.value(QStringLiteral("facility")).trimmed(),
                                    parser.value(QStringLiteral("pdf")), parser.positionalArguments().value(0));
      ReleaseAllRowLocks();
      hv::picture::UninstallPictureFieldClasses();
      return result;
    }
    const QString userForm = parser.value(QStringLiteral("userform"));
    if (!userForm.isEmpty()) {
      result = openUserForm(userForm, parser.positionalArguments().front(), user,
                            parser.isSet(QStringLiteral("design")));
    } else {
      InstallRecordViewHost();
      TRecordViewRequest request;
      request.BookNo = parser.positionalArguments().front();
      request.LoginName = user;
      request.Released = parser.isSet(QStringLiteral("released"));
      request.ViewOnly = parser.isSet(QStringLiteral("view"));
      result = OpenBookingInRecordView(request);
    }
  } catch (const std::exception &e) {
    hv::ui::errorBox(QString::fromUtf8(e.what()));
    result = 1;
  }
  ReleaseAllRowLocks();
  hv::picture::UninstallPictureFieldClasses();
  return result == 1 ? 1 : 0;
}
