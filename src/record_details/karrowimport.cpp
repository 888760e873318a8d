// The import of an arrest report's charges and victims into the booking's
// current case. The case, its charges, its victims and their audit rows are
// written in one transaction on the jail connection; the booking number
// written back into the arrest report (another database) follows the commit
// and only warns when it fails.
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmKarrowInternal.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "platform/db/copiedvalue.h"
#include "platform/ui/progressbar.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "record_details/cases/casesinternal.h"
#include "record_details/dmJailArrest.h"

using hv::db::DataSet;
using hv::db::setCopied;
using hv::db::DataSetState;
using karrow_detail::cancelPending;
using karrow_detail::errorText;
using karrow_detail::fieldText;
using karrow_detail::inEditOrInsert;

namespace {

QVariant value(DataSet &ds, const QString &name) { return ds.fieldByName(name).value(); }

void copyColumns(DataSet &to, DataSet &from, const QStringList &names) {
  for (const QString &n : names) setCopied(to, n, value(from, n));
}

QStringList numbered(const QString &prefix, int first, int last) {
  QStringList names;
  for (int i = first; i <= last; ++i) names << prefix + QString::number(i);
  return names;
}

// One step of the progress window the arrest-report picker keeps open.
void stepProgress() {
  if (frmJail_Progress) frmJail_Progress->prgJAIL->stepIt();
}

// The bond amount an import of the report shown sets on the case: the
// report's LEO or judge bond, added to the case's own when bonds are added
// up per case. No column when it sets none (no such bond on the report, or
// the same report imported again into a case that adds bonds up).
struct ImportedBond {
  const char *column = nullptr;
  double amount = 0;
};

ImportedBond importedBond(TdtmKarrow &d, DataSet &report, bool leo, bool judge, bool reimport) {
  if ((!leo && !judge) || (reimport && d.xbCaseBond)) return {};
  ImportedBond bond{leo ? "BONDLEOAMOUNT" : "BONDJUDGEAMOUNT",
                    value(report, leo ? QStringLiteral("LEOBOND") : QStringLiteral("JUDBOND")).toDouble()};
  if (d.xbCaseBond) bond.amount += value(d.qryCases, QLatin1String(bond.column)).toDouble();
  return bond;
}

// The report's arrest date; invalid when it has none or none that reads as
// a date.
QDateTime reportArrestDate(DataSet &report) {
  try {
    return report.fieldByName(QStringLiteral("ARR_DATE")).asDateTime();
  } catch (const std::exception &) {
    return {};
  }
}

// The report keeps the arrest time as the arrest program's text of at most
// seven characters: "02:15", "2:15", "0215", "2:15 PM", "2:15PM". Invalid
// for an empty text or one that reads as no time of day.
QTime reportArrestTime(DataSet &report) {
  const QString text = fieldText(report, "ARR_TIME").trimmed();
  if (text.isEmpty()) return {};
  static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{1,2})(\\d{2})$"));
  if (const QRegularExpressionMatch m = digitsOnly.match(text); m.hasMatch())
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
  try {
    const QDateTime t = hv::sys::strToDateTime(text);
    return t.date() == hv::db::timeOnlyDate() ? t.time() : QTime();
  } catch (const std::exception &) {
    return {};
  }
}

bool reimportOf(TdtmKarrow &d, const QString &arrestNo) {
  return !arrestNo.isEmpty() && fieldText(d.qryCases, "ARRESTNO").trimmed() == arrestNo;
}

}  // namespace

namespace cases_detail {

QString ImportedBondRefusal(TdtmKarrow &d, const QList<int> &chosenCharges) {
  if (!dtmJailArrest) return {};
  TdtmJailArrest &arr = *dtmJailArrest;
  const QString arrestNo = fieldText(arr.qryArrest, "ARRESTNO").trimmed();
  const bool leo = arr.HasLEOBondInfo(arrestNo);
  const bool judge = !leo && arr.HasJudgeBondInfo(arrestNo);
  const ImportedBond bond = importedBond(d, arr.qryArrest, leo, judge, reimportOf(d, arrestNo));
  if (bond.column && !MoneyFits(bond.amount))
    return MoneyRefusal(bond.amount, leo ? OfficerBondAmountCaption() : QStringLiteral("Judge Bond Amount"));
  // Each charge takes the bond amount the report gives it.
  DataSet &charges = arr.qryArr_Afss;
  if (!charges.active()) return {};
  for (int row : chosenCharges) {
    if (row < 0 || row >= charges.recordCount()) continue;
    DataSet::DisplayRow shown(charges, row);
    const hv::db::Field *f = charges.findField(QStringLiteral("BONDAMT"));
    if (!f || f->isNull() || MoneyFits(f->asFloat())) continue;
    return MoneyRefusal(f->asFloat(), QStringLiteral("The Bond Amount of charge ") + fieldText(charges, "FSN").trimmed());
  }
  return {};
}

}  // namespace cases_detail

bool TdtmKarrow::ImportArrestCharges(const QList<int> &selectedCharges, const std::function<void()> &first,
                                     const std::function<void()> &last) {
  if (!dtmJailArrest) return false;
  TdtmJailArrest &arr = *dtmJailArrest;
  DataSet &report = arr.qryArrest;
  const QString arrestNo = fieldText(report, "ARRESTNO").trimmed();
  try {
    // What comes from other databases is read before the jail transaction
    // starts: the agency's name, the report's bond, the case's victims.
    const QString agency = fieldText(report, "REPOFFAGENCY");
    QVariant agencyName;
    if (!agency.isEmpty()) {
      const auto rs =
          dbJAIL.select(QStringLiteral("SELECT ORG FROM CFG..CFGAGNCY (READUNCOMMITTED) WHERE ORG_ABBREV = :ORG_ABBREV"),
                        {{QStringLiteral("ORG_ABBREV"), agency}});
      if (!rs.rows.empty()) agencyName = rs.rows.front().value(0);
    }
    const bool hasLEOBond = arr.HasLEOBondInfo(arrestNo);
    const bool hasJudgeBond = !hasLEOBond && arr.HasJudgeBondInfo(arrestNo);
    const bool hasNoBond = arr.HasNoBond(arrestNo);
    const QString caseNo = fieldText(qryCases, "CASENO").trimmed();
    if (!qryVictims.active() || fieldText(qryVictims, "CASENO").trimmed() != caseNo)
      cases_detail::OpenCaseVictims(xsKRNO, caseNo);
    // The same report imported again into its case adds no charge and no
    // bond amount a second time.
    const bool reimport = reimportOf(*this, arrestNo);
    // A bond amount past what a case holds is refused before anything is
    // written.
    if (const QString refusal = cases_detail::ImportedBondRefusal(*this, selectedCharges); !refusal.isEmpty()) {
      if (frmJail_Progress) frmJail_Progress->close();
      hv::ui::informationBox(refusal);
      return false;
    }
    dbJAIL.startTransaction();
    try {
      if (first) first();
      // The case.
      const bool newCase = qryCases.state() == DataSetState::Insert;
      if (!inEditOrInsert(qryCases)) qryCases.edit();
      copyColumns(qryCases, report,
                  {QStringLiteral("ARRESTNO"), QStringLiteral("OFFENSENO"), QStringLiteral("ARROFFNAME"),
                   QStringLiteral("ARROFFNO")});
      setCopied(qryCases, QStringLiteral("AGENCY"), agency);
      if (!agency.isEmpty() && agencyName.isValid()) setCopied(qryCases, QStringLiteral("AGENCYNAME"), agencyName);
      // The arrest date and time when the report gives them in a form that
      // can be read; otherwise the case keeps its own.
      if (const QDateTime arrested = reportArrestDate(report); arrested.isValid())
        setCopied(qryCases, QStringLiteral("ARR_DATE"), arrested);
      if (const QTime arrestTime = reportArrestTime(report); arrestTime.isValid())
        setCopied(qryCases, QStringLiteral("ARR_TIME"), QDateTime(hv::db::timeOnlyDate(), arrestTime));
      stepProgress();
      // Bond, from the case as the edit read it again.
      const ImportedBond bond = importedBond(*this, report, hasLEOBond, hasJudgeBond, reimport);
      if (bond.column && !cases_detail::MoneyFits(bond.amount))
        throw std::runtime_error(cases_detail::ImportedBondRefusal(*this, selectedCharges).toStdString());
      if (hasLEOBond) {
        if (bond.column) setCopied(qryCases, QLatin1String(bond.column), bond.amount);
        setCopied(qryCases, QStringLiteral("BONDLEO"), true);
        copyColumns(qryCases, report, QStringList{QStringLiteral("LEO_ROR")} + numbered(QStringLiteral("LEO_OPTION"), 3, 10));
        setCopied(qryCases, QStringLiteral("BONDLEOAUTH"), value(report, QStringLiteral("ARROFFNAME")));
      } else if (hasJudgeBond) {
        setCopied(qryCases, QStringLiteral("BONDJUD"), true);
        if (bond.column) setCopied(qryCases, QLatin1String(bond.column), bond.amount);
        const QList<std::pair<const char *, const char *>> pairs = {
            {"BONDCASH", "JUDCASH"}, {"BONDANY", "JUDANY"}, {"BONDPURGE", "JUDPURGE"}, {"BONDPRO", "JUDPRO"},
            {"BONDPTR", "JUDPTR"},   {"BONDPTRIQ", "JUDPTRIQ"}, {"BONDROR", "JUDRORSIGN"}};
        for (const auto &[to, from] : pairs)
          setCopied(qryCases, QLatin1String(to), value(report, QLatin1String(from)));
        copyColumns(qryCases, report, numbered(QStringLiteral("JUDOPTION"), 8, 10));
        const QString sentJudge = fieldText(report, "SENTJUDGE"), rcvdJudge = fieldText(report, "RCVDJUDGE");
        if (!sentJudge.isEmpty())
          setCopied(qryCases, QStringLiteral("BONJUDNAME"), sentJudge);
        else if (!rcvdJudge.isEmpty())
          setCopied(qryCases, QStringLiteral("BONJUDNAME"), rcvdJudge);
      }
      if (hasNoBond) {
        setCopied(qryCases, QStringLiteral("BONDNONE"), true);
        setCopied(qryCases, QStringLiteral("BONDJUD"), false);
        setCopied(qryCases, QStringLiteral("BONDLEO"), false);
      }
      if (fieldText(qryCases, "OBTS").isEmpty())
        setCopied(qryCases, QStringLiteral("OBTS"), value(report, QStringLiteral("OBTS")));
      const QString courtCase = fieldText(qryCases, "COURTCASENUM");
      if ((courtCase.isEmpty() || courtCase == QLatin1String("000-0000")) &&
          !report.fieldByName(QStringLiteral("COURTCASE")).isNull())
        setCopied(qryCases, QStringLiteral("COURTCASENUM"), value(report, QStringLiteral("COURTCASE")));
      if (newCase)
        PostWithRecordNumber(qryCases, TRecordNumberKind::Case);
      else
        qryCases.post();
      xsKRCASENO = fieldText(qryCases, "CASENO").trimmed();
      const QString bookNo = xsJailTableInUse ? fieldText(*xsJailTableInUse, "BOOKNO") : xsKRNO;
      const QString personNo = xsJailTableInUse ? fieldText(*xsJailTableInUse, "ECSOID") : xsKRMNINO;
      WriteKarrowTransLogIn(dbJAIL, bookNo, personNo, QString(),
                            QStringLiteral("Import Arrest Reports: ArestNo #") + arrestNo, QStringLiteral("KRCase"),
                            etImport);

      stepProgress();
      // The charges chosen, in the order given.
      DataSet &charges = arr.qryArr_Afss;
      if (!qryCharges.active() || fieldText(qryCharges, "CASENO").trimmed() != xsKRCASENO) {
        qryCharges.close();
        SetParamsAndOpen(&qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{xsKRNO, xsKRCASENO});
      }
      // On a second import the statutes already on the case are taken as
      // the report's charges imported before, each once.
      QHash<QString, int> onCase;
      if (reimport && qryCharges.active()) {
        const int at = qryCharges.recNo();
        for (qryCharges.first(); !qryCharges.eof(); qryCharges.next())
          ++onCase[fieldText(qryCharges, "FSN").trimmed().toUpper()];
        if (at >= 0 && at < qryCharges.recordCount()) qryCharges.setRecNo(at);
      }
      for (int row : selectedCharges) {
        charges.setRecNo(row);
        const QString statute = fieldText(charges, "FSN").trimmed().toUpper();
        if (onCase.value(statute) > 0) {
          --onCase[statute];
          continue;
        }
        int chargeInt = 0;
        xsKRCHARGENO =
            JailGetNextNumber().GetNextNumber(TRecordNumberKind::Charge, {xsKRNO, xsKRCASENO}, chargeInt, qryCharges.connection());
        qryCharges.append();
        setCopied(qryCharges, QStringLiteral("CHARGENO"), xsKRCHARGENO);
        setCopied(qryCharges, QStringLiteral("CHARGEINT"), chargeInt);
        setCopied(qryCharges, QStringLiteral("CASENO"), xsKRCASENO);
        setCopied(qryCharges, QStringLiteral("BOOKNO"), xsKRNO);
        setCopied(qryCharges, QStringLiteral("ECSOID"), xsKRMNINO);
        setCopied(qryCharges, QStringLiteral("CHARGECATNUM"), value(charges, QStringLiteral("CHARGENUM")));
        copyColumns(qryCharges, charges,
                    {QStringLiteral("GOC"), QStringLiteral("ACL"), QStringLiteral("ACD"), QStringLiteral("AON"),
                     QStringLiteral("DV"), QStringLiteral("HC"), QStringLiteral("FSN"), QStringLiteral("COUNTS"),
                     QStringLiteral("FSDESC"), QStringLiteral("FCICCODEV"), QStringLiteral("UCR")});
        setCopied(qryCharges, QStringLiteral("BONDCHARGEAMOUNT"), value(charges, QStringLiteral("BONDAMT")));
        PostWithRecordNumber(qryCharges, TRecordNumberKind::Charge);
        WriteKarrowTransLogIn(dbJAIL, bookNo, personNo, QString(),
                              QStringLiteral("Import Arrest Reports: Charge # ") + fieldText(charges, "FSN"),
                              QStringLiteral("KRCharge"), etImport);
      }

      stepProgress();
      // The report's victims: a person already listed on the case is updated.
      DataSet &victims = arr.qryArr_Per_Victims;
      if (victims.active()) {
        victims.first();
        while (!victims.eof()) {
          xsVICMNINO = fieldText(victims, "ECSOID");
          // A victim already listed keeps the officer's "Notify of Release"
          // and the date and time it was first entered.
          const bool listed = qryVictims.locate(QStringLiteral("VICECSOID"), xsVICMNINO);
          if (listed)
            qryVictims.edit();
          else
            qryVictims.append();
          setCopied(qryVictims, QStringLiteral("BOOKNO"), xsKRNO.trimmed());
          setCopied(qryVictims, QStringLiteral("ECSOID"), xsKRMNINO.trimmed());
          setCopied(qryVictims, QStringLiteral("CASENO"), xsKRCASENO);
          setCopied(qryVictims, QStringLiteral("VICECSOID"), xsVICMNINO);
          if (!listed) {
            setCopied(qryVictims, QStringLiteral("ENTRYDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
            setCopied(qryVictims, QStringLiteral("ENTRYTIME"), QDateTime(QDate(1899, 12, 30), QTime::currentTime()));
            setCopied(qryVictims, QStringLiteral("NOTIFYOFREL"), false);
          }
          setCopied(qryVictims, QStringLiteral("ARRESTNO"), arrestNo);
          setCopied(qryVictims, QStringLiteral("VIC_UPDATE"), true);
          qryVictims.post();
          qryVictims.refresh();
          WriteKarrowTransLogIn(dbJAIL, bookNo, personNo, QString(),
                                QStringLiteral("Import Arrest Reports: Victim # ") + xsVICMNINO,
                                QStringLiteral("KRVictims"), etImport);
          victims.next();
        }
      }
      if (last) last();
      dbJAIL.commit();
      stepProgress();
    } catch (...) {
      try {
        dbJAIL.rollback();
      } catch (...) {
      }
      cancelPending(qryCharges);
      cancelPending(qryVictims);
      cancelPending(qryCases);
      throw;
    }
  } catch (const std::exception &e) {
    if (frmJail_Progress) frmJail_Progress->close();
    hv::ui::errorBox(errorText(e) + QStringLiteral(" Error On: TdtmKarrow.ImportArrestCharges"));
    // The case and its charges as stored, once the failure was told (a
    // case another workstation deleted meanwhile is not told again as the
    // cases are read).
    for (DataSet *ds : {static_cast<DataSet *>(&qryCases), static_cast<DataSet *>(&qryCharges)}) {
      try {
        if (ds->active()) ds->refresh();
      } catch (...) {
      }
    }
    return false;
  }

  // The booking number back into the arrest report.
  try {
    if (inEditOrInsert(report)) report.post();
    report.edit();
    setCopied(report, QStringLiteral("KarrowNo"), xsKRNO);
    report.post();
  } catch (const std::exception &e) {
    cancelPending(report);
    qryGeneric.close();
    hv::ui::warningBox(
        QStringLiteral("An error occurred trying to update the Arrest Report with Inmate \r\nBooking Number.\r\n\r\nThe "
                       "import proccess will continue without problems.\r\n\r\nPlease contact Records ASAP to manually "
                       "update the Arrest Report \r\nwith Inmate Booking Number.\r\n") +
        errorText(e));
  }
  stepProgress();
  // The import is stored: a failure to read the reports again is told,
  // and the import still counts as done.
  try {
    report.refresh();
    stepProgress();
  } catch (const std::exception &e) {
    if (frmJail_Progress) frmJail_Progress->close();
    hv::ui::errorBox(errorText(e) + QStringLiteral(" Error On: TdtmKarrow.ImportArrestCharges"));
  }
  return true;
}
