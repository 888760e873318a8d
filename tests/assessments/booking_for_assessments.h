#pragma once
// What the assessment tests share: the demo suite with the first current
// booking opened as the record view opens it, the officer's rights on the
// booking side, and the test's own statements on the jail database.
#include <QTest>

#include <memory>

#include "../record_actions/booking_in_view.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "support/testsql.h"

namespace assessments_test {

class AssessmentTest : public QObject {
 protected:
  std::unique_ptr<karrow_test::KarrowSuite> s;
  record_actions_test::Booking b;

  TdtmKarrow &dm() { return s->karrow(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return s->jail().execute(sql, p); });
  }
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }

  // A fresh suite with the booking in view for the demo officer with
  // full access, the classification rights granted.
  void openBooking() {
    s.reset();
    s = std::make_unique<karrow_test::KarrowSuite>();
    b = record_actions_test::firstCurrentBooking(*s);
    record_actions_test::openInView(dm(), b);
    for (QString *right : {&dm().xsAddEditCustodyAssess, &dm().xsDeleteCustodyAssess, &dm().xsViewCustodyAssess,
                           &dm().xsOverrideRecommendedCustodyLevel, &dm().xsApproveDisapproveOverride,
                           &dm().xsEditReleasedInmate, &dm().xsKRViewJuvenileInfoAccessLevel, &dm().xsSuicideTestAccess,
                           &dm().xsKRAccessLevel})
      *right = QStringLiteral("FA");
    dm().xsInmateFullName = QStringLiteral("DEMO, INMATE");
    dm().xbCustodyReClass = dm().xbNewAssessment = dm().xbNewAssessmentModify = false;
  }
};

}  // namespace assessments_test
