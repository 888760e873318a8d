#include "movement/fmHalvernRecord.h"

#include <QVBoxLayout>

#include "foundation/spelling/spellcheck.h"
#include "movement/faTrasportation.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/formposition.h"

QPointer<TfrmHalvernRecord> frmHalvernRecord;

TfrmHalvernRecord::TfrmHalvernRecord(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmHalvernRecord"));
  setWindowTitle(QStringLiteral("Halvern / Transportation Record"));
  hv::ui::resizeWithinScreen(this, QSize(1016, 740));
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  fraTrasportation1 = new TfraTrasportation(this);
  fraTrasportation1->setObjectName(QStringLiteral("fraTrasportation1"));
  v->addWidget(fraTrasportation1);
  connect(fraTrasportation1, &TfraTrasportation::closeRequested, this, [this](int result) { done(result); });
}

bool TfrmHalvernRecord::Initialize(const TMoveRecordRequest &r) {
  if (!fraTrasportation1->InitializeMoveRecordForViewing(r.UniqueKey, r.BookNo, r.MNINo)) return false;
  fraTrasportation1->InitializeMoveRecordSecurity(r.UserName, r.InmateIsRelease, false, false);
  fraTrasportation1->LimitRunLevel(r.RunLevel);
  if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(r.UserName, fraTrasportation1->mmoComments);
  fraTrasportation1->SetWarningFlags(r.EscapeRisk, r.Medication, r.SuicideRisk);
  setWindowTitle(QStringLiteral("Transportation Record # [") + r.MoveNo + QStringLiteral("]"));
  return true;
}

void TfrmHalvernRecord::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // The designed outer size, the frame included, within the screen's
  // available area: the Close button stays on a 1024x768 screen.
  const QSize fit = hv::ui::sizeWithinScreen(this, QSize(1024, 768));
  resize(fit - QSize(2, 2));
  hv::ui::resizeWithinScreen(this, QSize(1024, 768));
  hv::ui::setScreenCursor(Qt::ArrowCursor);
}
