// The container's layouts filled for a facility: the scratch queries of
// the booking module opened with the layout's statements and the layout's
// pipelines pointed at them.
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "reports/bookingreports/karrowreportsql.h"
#include "reports/labels/fmKarrowReports.h"

using namespace hv::report;

// Looks up the layout and requires the booking data module to be open, throwing a DbError
// otherwise. It then fetches the statements stored under the layout's name and opens each
// non-empty one into a scratch query bound to its pipeline. qryGeneric3 takes both the charges and
// the other statement. Every layout with an other statement leaves charges empty, so that query is
// only opened once.
Report &TfrmKarrowReports::OpenLayoutData(const QString &layout, const QString &facility, const QString &bookNo) {
  Report *r = this->layout(layout);
  if (!r) throw hv::db::DbError(QStringLiteral("The booking reports have no layout named %1.").arg(layout));
  if (!dtmKarrow) throw hv::db::DbError(QStringLiteral("The booking data is not open."));
  TdtmKarrow &k = *dtmKarrow;
  const hv::bookingreports::KarrowLayoutSql sql = hv::bookingreports::KarrowLayoutStatements(r->name());
  hv::db::ParamValues params = {{QStringLiteral("FACICODE"), facility.trimmed()}};
  // Binds only the parameters a statement names. For example, a statement with ":FACICODE" but no
  // ":BOOKNO" gets just FACICODE. BOOKNO is added only when ":BOOKNO" appears, as in both
  // rptInmCheckInOutLog statements. A missing statement or pipeline leaves that band unfilled.
  auto open = [&](hv::db::DataSet &q, const QString &statement, DataSetPipeline *p) {
    if (statement.isEmpty() || !p) return;
    hv::db::ParamValues used;
    for (const auto &param : params)
      if (statement.contains(u':' + param.first)) used.push_back(param);
    if (statement.contains(QStringLiteral(":BOOKNO"))) used.push_back({QStringLiteral("BOOKNO"), bookNo});
    OpenScratchQuery(q, statement, used);
    p->setDataSet(&q);
    p->setRange(Range::AllRecords);
  };
  const QString name = r->name();
  const bool firstAppearance = name == u"rptFirstAppearanceMain";
  // If the main pipeline is not a DataSetPipeline, the cast yields null and the rows statement is
  // skipped.
  DataSetPipeline *rows = dynamic_cast<DataSetPipeline *>(r->pipeline());
  DataSetPipeline *other = nullptr;
  if (name == u"rptKeepFromRpt") other = &ppKeepFrom;
  // The prefix test matches both rptInmCaseAdj and rptInmCaseAdj_old.
  if (name.startsWith(QStringLiteral("rptInmCaseAdj"))) other = &ppSentAdjCaseList;
  if (name == u"rptInmCheckInOutLog") other = &ppCHECKINOUT;
  if (name == u"rptSentDOC") other = &ppKarrow;
  open(k.qryGeneric, sql.rows, rows);
  open(k.qryGeneric2, sql.cases, firstAppearance ? &ppCasesFA : &ppCases);
  open(k.qryGeneric3, sql.charges, firstAppearance ? &ppChargesFA : &ppCharges);
  open(k.qryGeneric3, sql.other, other);
  open(k.qryGeneric4, sql.more, &ppSentAdj);
  return *r;
}

// Closes every scratch query OpenLayoutData may have opened, and does nothing when the data module
// is absent.
void TfrmKarrowReports::CloseLayoutData() {
  if (!dtmKarrow) return;
  for (hv::db::DataSet *q : {&dtmKarrow->qryGeneric, &dtmKarrow->qryGeneric2, &dtmKarrow->qryGeneric3,
                             &dtmKarrow->qryGeneric4})
    q->close();
}
