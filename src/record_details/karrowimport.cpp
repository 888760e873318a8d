// The import of an arrest report's charges and victims into the booking's
// current case. The case, its charges, its victims and their audit rows are
// written in one transaction on the jail connection; the booking number
// written back into the arrest report (another database) follows the commit
// and only warns when it fails.
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTime>

#include "booking_data/caseasstored.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmKarrowInternal.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/progressbar.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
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

// Whether the case as stored (read again in the import's transaction)
// has a bond that agrees with its charges' bonds as stored, or charges
// without bonds: the bond side it shows (the officer's, else the judge's)
// against their total, as the case window works it out.
bool caseBondAgreesAsStored(TdtmKarrow &d) {
  DataSet &c = d.qryCases;
  const auto rs = d.dbJAIL.select(
      QStringLiteral("Select sum(BONDCHARGEAMOUNT) As TotalBondAmount From KRCHARGE WHERE CaseNo = :CaseNo AND BookNo = "
                     ":BookNo"),
      {{QStringLiteral("CaseNo"), fieldText(c, "CASENO")}, {QStringLiteral("BookNo"), fieldText(c, "BOOKNO")}});
  const double total = rs.rows.empty() ? 0 : rs.rows.front().value(0).toDouble();
  const double amount = c.fieldByName(c.fieldByName(QStringLiteral("BONDLEO")).asBoolean() ? QStringLiteral("BONDLEOAMOUNT")
                                                                                        : QStringLiteral("BONDJUDGEAMOUNT"))
                            .asFloat();
  return CaseBondAgreesWithCharges(amount, total);
}

bool reimportOf(TdtmKarrow &d, const QString &arrestNo) {
  return !arrestNo.isEmpty() && fieldText(d.qryCases, "ARRESTNO").trimmed() == arrestNo;
}

// A refusal met in the import's transaction: nothing is written, and the
// officer is told its text alone.
[[noreturn]] void refuse(const QString &text) { throw hv::db::RowNotChangedError(text); }

// The case the import goes into, as stored now: put into edit (its record
// lock; the row read again) inside the import's transaction. It must still
// be there and open, and hold the arrest number the officer saw: the same
// report imported into it meanwhile (from another workstation or another
// window), or another report, refuses the import.
void requireCaseAsShown(TdtmKarrow &d, const QString &caseKey, const QString &shownArrestNo,
                        const QString &importedArrestNo) {
  const bool ownEdit = inEditOrInsert(d.qryCases);
  if (!ownEdit) {
    try {
      d.qryCases.edit();
    } catch (const hv::db::RowNotChangedError &) {
      refuse(CaseGoneText());
    }
  }
  if (const QString refusal = CaseAsStoredRefusal(d, caseKey, true); !refusal.isEmpty()) refuse(refusal);
  // A case this window holds in edit is the officer's own: nobody else
  // changed it meanwhile. The report imported into it meanwhile is told as
  // such.
  if (ownEdit) return;
  const QString storedArrestNo = fieldText(d.qryCases, "ARRESTNO").trimmed();
  if (storedArrestNo == shownArrestNo) return;
  if (!storedArrestNo.isEmpty() && storedArrestNo == importedArrestNo)
    refuse(cases_detail::ImportedIntoThisCaseText(importedArrestNo));
  refuse(hv::db::rowChangedMessage());
}

// The report and the rows of it the import copies, as stored now, read
// again inside the import's transaction: the report's row, its charges and
// its victims. The charges chosen (by key) become rows of the charges read
// again; a report or a chosen charge deleted meanwhile, or a report no
// longer ready for import, refuses the import.
QList<int> readReportAgain(TdtmJailArrest &arr, const QString &reportKey, const QStringList &chosenKeys) {
  DataSet &report = arr.qryArrest;
  RefreshAndRelocate(&report);
  if (report.isEmpty() || fieldText(report, "UNIQUEKEY") != reportKey)
    refuse(QStringLiteral("The arrest report was not found: another user has deleted it meanwhile. This change was "
                          "not saved."));
  if (const QString notReady = cases_detail::ReportNotReadyText(report); !notReady.isEmpty()) refuse(notReady);
  const QVariant reportNo = report.fieldByName(QStringLiteral("ARRESTNO")).value();
  SetParamsAndOpenMany({&arr.qryArr_Afss, &arr.qryArr_Per_Victims}, QStringLiteral("ArrestNo"), reportNo);
  DataSet &charges = arr.qryArr_Afss;
  const int keyColumn = charges.fieldByName(QStringLiteral("UNIQUEKEY")).index();
  QList<int> rows;
  for (const QString &key : chosenKeys) {
    int found = -1;
    for (int r = 0; r < charges.recordCount() && found < 0; ++r)
      if (charges.valueAt(r, keyColumn).toString() == key) found = r;
    if (found < 0)
      refuse(QStringLiteral("A charge chosen from the arrest report was not found: another user has deleted it "
                            "meanwhile. This change was not saved."));
    rows << found;
  }
  return rows;
}

// An audit row of the import, written once the import is known to store
// something.
struct ImportAudit {
  QString note, table;
};

}  // namespace

namespace cases_detail {

QString ReportNotReadyText(DataSet &report) {
  const QString type = fieldText(report, "ARRESTTYPE").trimmed().toUpper();
  if (type == QLatin1String("A") && fieldText(report, "FINISHED").trimmed().toUpper() != QLatin1String("X"))
    return QStringLiteral("Report has to be finished before import.");
  if (type == QLatin1String("W") && fieldText(report, "WARSTATUS").trimmed().toUpper() != QLatin1String("S"))
    return QStringLiteral("Report has to be served before import");
  return {};
}

QString ImportedIntoThisCaseText(const QString &arrestNo) {
  return QStringLiteral("Arrest No ") + arrestNo.trimmed() +
         QStringLiteral(" has been imported into this Inmate Case \r\nby another user meanwhile. \r\n\nImport Aborted!");
}

QString ImportedIntoAnotherCaseRefusal(TdtmKarrow &d, const QString &arrestNo, bool underLock) {
  // The case the import goes into (none while it is new) is not another
  // case: the report imported into it meanwhile is refused with the case
  // read again under its lock, and told as such.
  const bool newCase = d.qryCases.state() == DataSetState::Insert;
  const QString caseKey = newCase || !d.qryCases.active() || d.qryCases.isEmpty() ? QString()
                                                                                  : fieldText(d.qryCases, "UNIQUEKEY");
  const auto rs = d.dbJAIL.select(
      QStringLiteral("SELECT COUNT(*) FROM KRCASE %1 WHERE BOOKNO = :BOOKNO AND ECSOID = :ECSOID AND ACTIVE = 1 AND "
                     "ARRESTNO = :ARRESTNO AND UNIQUEKEY <> :UNIQUEKEY")
          .arg(underLock ? QStringLiteral("WITH (UPDLOCK, HOLDLOCK)") : QStringLiteral("(READUNCOMMITTED)")),
      {{QStringLiteral("BOOKNO"), d.xsKRNO.trimmed()},
       {QStringLiteral("ECSOID"), d.xsKRMNINO.trimmed()},
       {QStringLiteral("ARRESTNO"), arrestNo},
       {QStringLiteral("UNIQUEKEY"), caseKey}});
  if (rs.rows.empty() || rs.rows.front().value(0).toInt() == 0) return {};
  return QStringLiteral("Arrest No ") + arrestNo.trimmed() +
         QStringLiteral("has been previously \r\nimported into another Inmate Case. \r\n\nImport Aborted!");
}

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
  DataSet &charges = arr.qryArr_Afss;
  const QString arrestNo = fieldText(report, "ARRESTNO").trimmed();
  const QString reportKey = fieldText(report, "UNIQUEKEY");
  // The charges chosen, by key: the report's rows are read again as stored.
  QStringList chosenKeys;
  if (charges.active())
    for (int row : selectedCharges) {
      if (row < 0 || row >= charges.recordCount()) continue;
      DataSet::DisplayRow shown(charges, row);
      chosenKeys << fieldText(charges, "UNIQUEKEY");
    }
  // The case's lock is kept until the import is committed or rolled back,
  // and let go before anything is told.
  qryCases.SetKeepLock(true);
  const auto letGoOfCase = [this] {
    qryCases.SetKeepLock(false);
    try {
      if (qryCases.state() != DataSetState::Edit) qryCases.UnlockRecord();
    } catch (...) {
      // The lock goes with its session: the import's outcome stands.
    }
  };
  const auto letGoOnLeaving = qScopeGuard(letGoOfCase);
  try {
    const QString caseNo = fieldText(qryCases, "CASENO").trimmed();
    if (!qryVictims.active() || fieldText(qryVictims, "CASENO").trimmed() != caseNo)
      cases_detail::OpenCaseVictims(xsKRNO, caseNo);
    // The same report imported again into its case, as the officer saw the
    // case, adds no charge and no bond amount a second time.
    const QString shownArrestNo = fieldText(qryCases, "ARRESTNO").trimmed();
    const bool reimport = reimportOf(*this, arrestNo);
    // A bond amount past what a case holds is refused before anything is
    // written.
    if (const QString refusal = cases_detail::ImportedBondRefusal(*this, selectedCharges); !refusal.isEmpty()) {
      if (frmJail_Progress) frmJail_Progress->close();
      hv::ui::informationBox(refusal);
      return false;
    }
    const bool newCase = qryCases.state() == DataSetState::Insert;
    const QString caseKey = newCase ? QString() : fieldText(qryCases, "UNIQUEKEY");
    // The name of the report's agency in the master configuration, read
    // before the transaction for the agency shown (the configuration's
    // database is then open to it); read again in it only when the report
    // as stored names another.
    const auto agencyNameOf = [this](const QString &agency) {
      QVariant name;
      if (agency.isEmpty()) return name;
      const auto rs =
          dbJAIL.select(QStringLiteral("SELECT ORG FROM CFG..CFGAGNCY (READUNCOMMITTED) WHERE ORG_ABBREV = :ORG_ABBREV"),
                        {{QStringLiteral("ORG_ABBREV"), agency}});
      if (!rs.rows.empty()) name = rs.rows.front().value(0);
      return name;
    };
    const QString shownAgency = fieldText(report, "REPOFFAGENCY");
    QVariant agencyName = agencyNameOf(shownAgency);
    // What the import writes is decided on the case and the report as
    // stored: read again in its transaction, the case under its lock.
    dbJAIL.startTransaction();
    try {
      if (!newCase) requireCaseAsShown(*this, caseKey, shownArrestNo, arrestNo);
      // Whether the report's bond is added to the case's is worked out here,
      // on the case as stored (read again under its lock) and its charges
      // as stored: never taken from the case window's last look at the
      // bond, after which another workstation may have set one of its own.
      if (!newCase) xbCaseBond = caseBondAgreesAsStored(*this);
      if (shownArrestNo != arrestNo) {
        const QString elsewhere =
            cases_detail::ImportedIntoAnotherCaseRefusal(*this, fieldText(report, "ARRESTNO"), true);
        if (!elsewhere.isEmpty()) refuse(elsewhere);
      }
      const QList<int> chosen = readReportAgain(arr, reportKey, chosenKeys);
      if (const QString refusal = cases_detail::ImportedBondRefusal(*this, chosen); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
      const QString agency = fieldText(report, "REPOFFAGENCY");
      if (agency != shownAgency) agencyName = agencyNameOf(agency);
      const bool hasLEOBond = arr.HasLEOBondInfo(arrestNo);
      const bool hasJudgeBond = !hasLEOBond && arr.HasJudgeBondInfo(arrestNo);
      const bool hasNoBond = arr.HasNoBond(arrestNo);
      // The audit rows of what the import stores, written only when it
      // stores something: the same report imported again with nothing new
      // writes none.
      QList<ImportAudit> audits;
      // The case.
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
      if (newCase || qryCases.modified())
        audits << ImportAudit{QStringLiteral("Import Arrest Reports: ArestNo #") + arrestNo, QStringLiteral("KRCase")};
      if (newCase)
        PostWithRecordNumber(qryCases, TRecordNumberKind::Case);
      else
        qryCases.post();
      xsKRCASENO = fieldText(qryCases, "CASENO").trimmed();

      stepProgress();
      // The charges chosen, in the order given, beside the case's charges
      // as stored now.
      if (!qryCharges.active() || fieldText(qryCharges, "CASENO").trimmed() != xsKRCASENO) {
        qryCharges.close();
        SetParamsAndOpen(&qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{xsKRNO, xsKRCASENO});
      } else {
        qryCharges.refresh();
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
      for (int row : chosen) {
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
        audits << ImportAudit{QStringLiteral("Import Arrest Reports: Charge # ") + fieldText(charges, "FSN"),
                              QStringLiteral("KRCharge")};
      }

      stepProgress();
      // The report's victims: a person already listed on the case, as
      // stored now, is updated.
      DataSet &victims = arr.qryArr_Per_Victims;
      if (victims.active()) {
        qryVictims.refresh();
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
          // A listed victim that already holds all of it is left as it is.
          if (listed && !qryVictims.modified()) {
            qryVictims.cancel();
          } else {
            qryVictims.post();
            qryVictims.refresh();
            audits << ImportAudit{QStringLiteral("Import Arrest Reports: Victim # ") + xsVICMNINO,
                                  QStringLiteral("KRVictims")};
          }
          victims.next();
        }
      }
      if (!audits.isEmpty()) {
        const QString bookNo = xsJailTableInUse ? fieldText(*xsJailTableInUse, "BOOKNO") : xsKRNO;
        const QString personNo = xsJailTableInUse ? fieldText(*xsJailTableInUse, "ECSOID") : xsKRMNINO;
        if (first) first();
        for (const ImportAudit &a : audits)
          WriteKarrowTransLogIn(dbJAIL, bookNo, personNo, QString(), a.note, a.table, etImport);
        if (last) last();
      }
      dbJAIL.commit();
      letGoOfCase();
      stepProgress();
    } catch (...) {
      try {
        dbJAIL.rollback();
      } catch (...) {
      }
      cancelPending(qryCharges);
      cancelPending(qryVictims);
      cancelPending(qryCases);
      letGoOfCase();
      throw;
    }
  } catch (const std::exception &e) {
    if (frmJail_Progress) frmJail_Progress->close();
    // A refusal (the case or the report changed elsewhere meanwhile) is
    // told alone.
    if (hv::ui::isRefusal(e))
      hv::ui::refusalBox(errorText(e));
    else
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
