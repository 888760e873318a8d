#include "devices/cic/cicworkingmessageform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/inifile.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"

namespace {
std::shared_ptr<ICicService> gCicService;  // the service of the current run
}

QString CicFallbackPassword() {
  static const QString builtIn = QStringLiteral("Qe7vLm2PwT9rXa4NbH6sKd3YuF8cJg5Z");
  try {
    return hv::config::IniFile(GetNolvaneIniFileName())
        .readString(QStringLiteral("CIC"), QStringLiteral("FallbackPassword"), builtIn);
  } catch (const std::exception &) {
    return builtIn;
  }
}

TfrmCicWorkingMessageForm::TfrmCicWorkingMessageForm(std::shared_ptr<ICicService> service, QWidget *parent)
    : TOrnThemeForm(parent, Qt::FramelessWindowHint | Qt::Dialog), service_(std::move(service)) {
  setObjectName(QStringLiteral("frmCicWorkingMessageForm"));
  setFixedSize(189, 39);  // not resizable
  setCursor(Qt::WaitCursor);
  setAutoFillBackground(true);
  QPalette blue = palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 255));
  setPalette(blue);

  pnlShadow = new QFrame(this);
  pnlShadow->setObjectName(QStringLiteral("pnlShadow"));
  pnlShadow->setAutoFillBackground(true);
  QPalette grey = pnlShadow->palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  pnlShadow->setPalette(grey);
  auto *outer = new QHBoxLayout(this);
  outer->setContentsMargins(3, 3, 2, 2);
  outer->addWidget(pnlShadow);

  pnlMessage = new QFrame(pnlShadow);
  pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
  pnlMessage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlMessage->setAutoFillBackground(true);
  QPalette face = pnlMessage->palette();
  face.setColor(QPalette::Window, QColor(240, 240, 240));
  face.setColor(QPalette::WindowText, Qt::black);
  pnlMessage->setPalette(face);
  lblMessage = new QLabel(QStringLiteral("Working..."), pnlMessage);
  lblMessage->setAlignment(Qt::AlignCenter);
  auto *inner = new QHBoxLayout(pnlMessage);
  inner->setContentsMargins(2, 2, 2, 2);
  inner->addWidget(lblMessage);
  // The message panel: the shadow panel less 2 pixels each way, the grey
  // showing right and below.
  auto *shadow = new QHBoxLayout(pnlShadow);
  shadow->setContentsMargins(0, 0, 2, 2);
  shadow->addWidget(pnlMessage);

  tmrStartup.setInterval(100);
  tmrLogin.setInterval(30000);
  tmrCic.setInterval(30000);
  tmrAfterLogin.setInterval(2000);
  tmrAfterLogin.setSingleShot(true);
  connect(&tmrStartup, &QTimer::timeout, this, &TfrmCicWorkingMessageForm::tmrStartupTimer);
  connect(&tmrLogin, &QTimer::timeout, this, &TfrmCicWorkingMessageForm::tmrLoginTimer);
  connect(&tmrCic, &QTimer::timeout, this, &TfrmCicWorkingMessageForm::tmrCicTimer);
  connect(&tmrAfterLogin, &QTimer::timeout, this, &TfrmCicWorkingMessageForm::AfterLoginWait);
}

TfrmCicWorkingMessageForm::~TfrmCicWorkingMessageForm() {
  // No later message or log-in reaches a released window.
  if (service_) {
    service_->RemoveObserver(observer());
    if (!finished_) service_->ClearLoginCompleteEvent();
  }
}

TCICNewResponseEvent TfrmCicWorkingMessageForm::observer() {
  TCICNewResponseEvent e;
  e.Object = this;
  e.Method = QByteArrayLiteral("ReceivedCicNotification");
  e.Handler = [this](const QString &key, const QString &queryId) { ReceivedCicNotification(key, queryId); };
  return e;
}

template <class F>
void TfrmCicWorkingMessageForm::guarded(F &&f) {
  try {
    f();
  } catch (...) {
    if (!failure_) failure_ = std::current_exception();
    finish(hv::ui::mrCancel);
  }
}

void TfrmCicWorkingMessageForm::showEvent(QShowEvent *event) {
  TOrnThemeForm::showEvent(event);
  if (event->spontaneous()) return;
  setCursor(Qt::WaitCursor);
  if (!finished_) tmrStartup.start();
}

void TfrmCicWorkingMessageForm::tmrStartupTimer() {
  tmrStartup.stop();
  guarded([this] { QueryCic(); });
}

void TfrmCicWorkingMessageForm::QueryCic() {
  service_->AddObserver(observer());
  service_->SetLoginCompleteEvent([this] { LoginComplete(); });
  const QString state = GetAgencyInfo(QStringLiteral("STATE"));
  const QString userName = dtmAccess ? dtmAccess->UserName() : QString();
  service_->Login(userName, GetCicPassword(), state);
  tmrLogin.start();
}

QString TfrmCicWorkingMessageForm::GetCicPassword() const {
  const QString password = dtmAccess ? dtmAccess->Password() : QString();
  return password.isEmpty() ? CicFallbackPassword() : password;
}

void TfrmCicWorkingMessageForm::LoginComplete() {
  if (finished_) return;
  service_->ClearLoginCompleteEvent();
  tmrLogin.stop();
  loggedIn_ = true;
  tmrAfterLogin.start();
}

void TfrmCicWorkingMessageForm::AfterLoginWait() {
  guarded([this] {
    if (finished_) return;
    if (!service_->GetInitialized()) {
      hv::ui::showMessage(QStringLiteral("Error logging in."));
      finish(hv::ui::mrCancel);
      return;
    }
    hv::db::DataSet *booking = dtmKarrow ? dtmKarrow->xsJailTableInUse : nullptr;
    auto text = [booking](const char *name) {
      return booking ? booking->fieldByName(QString::fromLatin1(name)).asString() : QString();
    };
    const QString mName = text("MName"), dob = text("DOB"), sex = text("Sex"), fName = text("FName"),
                  lName = text("LName");
    cicRequest = service_->QueryWantedByName(lName, fName, mName, dob, sex, this);
    if (finished_) return;
    if (cicRequest.isEmpty()) {
      finish(hv::ui::mrCancel);
      return;
    }
    SaveCicRequest();
    tmrCic.start();
  });
}

void TfrmCicWorkingMessageForm::SaveCicRequest() {
  TNvMSQuery &q = dtmKarrow->qryGeneric;
  q.close();
  q.setSql({QStringLiteral("insert into CICRequest"),
            QStringLiteral("(UniqueKey, CICRequest_FKey, EmpMast_FKey, Inmate_FKey, RequestDate)"),
            QStringLiteral("values"),
            QStringLiteral("(ZaDavov.dbo.fnnv_GetUniqueID(NewID()), :cICRequest_FKey, :empMast_FKey, :inmate_FKey, "
                           "GetDate())")});
  q.paramByName(QStringLiteral("cICRequest_FKey")).value = cicRequest;
  // The officer of the booking side, who asked the query.
  q.paramByName(QStringLiteral("empMast_FKey")).value =
      dtmAccess ? dtmAccess->GetLoginPERNO(dtmKarrow->xsKRUserName) : QString();
  q.paramByName(QStringLiteral("inmate_FKey")).value =
      dtmKarrow->xsJailTableInUse ? dtmKarrow->xsJailTableInUse->fieldByName(QStringLiteral("UniqueKey")).asString()
                                  : QString();
  ExecSQL(&q);
}

void TfrmCicWorkingMessageForm::ReceivedCicNotification(const QString &, const QString &AQueryID) {
  if (finished_ || cicRequest.isEmpty() || AQueryID != cicRequest) return;
  tmrCic.stop();
  finish(hv::ui::mrOk);
}

void TfrmCicWorkingMessageForm::tmrCicTimer() {
  tmrCic.stop();
  finish(hv::ui::mrCancel);
}

void TfrmCicWorkingMessageForm::tmrLoginTimer() {
  service_->ClearLoginCompleteEvent();
  tmrLogin.stop();
  hv::ui::showMessage(QStringLiteral("Login timed out."));
  finish(hv::ui::mrCancel);
}

void TfrmCicWorkingMessageForm::reject() { finish(hv::ui::mrCancel); }

void TfrmCicWorkingMessageForm::finish(int result) {
  if (finished_) return;
  finished_ = true;
  tmrStartup.stop();
  tmrLogin.stop();
  tmrCic.stop();
  tmrAfterLogin.stop();
  if (service_) {
    service_->RemoveObserver(observer());
    service_->ClearLoginCompleteEvent();
    if (loggedIn_) {
      loggedIn_ = false;
      try {
        service_->Logout();
      } catch (...) {
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }
  setModalResult(result);
}

bool ShowCicWorkingMessage(std::shared_ptr<ICicService> Service) {
  gCicService = std::move(Service);
  int result = hv::ui::mrCancel;
  std::exception_ptr failure;
  {
    TfrmCicWorkingMessageForm form(gCicService);
    result = form.exec();
    failure = form.failure();
  }
  gCicService.reset();
  if (failure) std::rethrow_exception(failure);
  return result != hv::ui::mrCancel;
}
