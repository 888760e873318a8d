#include "devices/cic/cicservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#include "booking_data/dmKarrow.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

namespace {

struct Endpoint {
  const char *serviceName;
  const char *caption;
};
constexpr Endpoint kEndpoints[] = {{"CIC_WEB_SERVICE_URL", "CIC"},
                                   {"CONFIG_WEB_SERVICE_URL", "Config"},
                                   {"MESSAGING_WEB_SERVICE_URL", "Messaging"},
                                   {"SWITCH_WEB_SERVICE_URL", "Switch"}};

// The four addresses, in the order CIC, Config, Messaging, Switch.
QStringList loadEndpoints() {
  if (!dtmKarrow) throw std::runtime_error("The CIC Service is not configured");
  TNvMSQuery &q = dtmKarrow->qryGeneric;
  q.close();
  QStringList addresses;
  try {
    q.setSqlText(QStringLiteral("Select ServiceName, ServiceAddress from CfgWebServices order by ServiceName"));
    q.open();
    for (const Endpoint &e : kEndpoints) {
      if (!q.locate(QStringLiteral("ServiceName"), QString::fromLatin1(e.serviceName)))
        throw std::runtime_error(QStringLiteral("Could not load address for %1 Service Endpoint")
                                     .arg(QString::fromLatin1(e.caption))
                                     .toStdString());
      addresses << q.fieldByName(QStringLiteral("ServiceAddress")).asString();
    }
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return addresses;
}

// The window the library's message list is owned by.
quintptr mainWindowHandle() {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return 0;
  QWidget *owner = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QMainWindow")) owner = w;
  if (!owner) owner = QApplication::activeWindow();
  return owner ? quintptr(owner->winId()) : 0;
}

}  // namespace

TCicService::TCicService() {
  FIsServiceOk = false;
  const QStringList a = loadEndpoints();
  if (std::any_of(a.begin(), a.end(), [](const QString &s) { return s.isEmpty(); }))
    throw std::runtime_error("The CIC Service is not configured");
  FMainThread = std::make_unique<QObject>();
  if (QCoreApplication::instance()) FMainThread->moveToThread(QCoreApplication::instance()->thread());
  FCICFacade = std::make_unique<TCICFacade>(a[0], a[1], a[2], a[3]);
  QObject *queue = FMainThread.get();
  FCICFacade->GetDidReceiveNewMessage().SetOnExecute(
      [this, queue](ICICFacade *, const std::shared_ptr<ISingleReturnEventArgs<ICICMessage>> &args) {
        const std::shared_ptr<ICICMessage> message = args ? args->GetValue() : nullptr;
        QMetaObject::invokeMethod(queue, [this, message] { DidReceiveNewMessage(message); }, Qt::QueuedConnection);
      });
  FCICFacade->GetLoginComplete().SetOnExecute(
      [this, queue](ICICFacade *, const std::shared_ptr<ISingleReturnEventArgs<ILoginResult>> &args) {
        const std::shared_ptr<ILoginResult> result = args ? args->GetValue() : nullptr;
        QMetaObject::invokeMethod(queue, [this, result] { LoginComplete(result); }, Qt::QueuedConnection);
      });
  FCICFacade->SetMessageRefreshIntervalSeconds(5);
  FIsServiceOk = true;
}

TCicService::~TCicService() {
  if (FCICFacade) {
    // No event reaches the service from here on; queued ones die with the queue.
    FCICFacade->GetDidReceiveNewMessage().SetOnExecute(nullptr);
    FCICFacade->GetLoginComplete().SetOnExecute(nullptr);
    FCICFacade.reset();
  }
  FMainThread.reset();
}

void TCicService::Login(const QString &UserName, const QString &Password, const QString &State) {
  FLoginResult.reset();
  FCICFacade->SetStateCode(State);
  FCICFacade->LogIn(UserName, Password);
  FLoginName = UserName;
}

void TCicService::Logout() {
  FCICFacade->LogOut();
  FLoginName.clear();
}

bool TCicService::GetResponse(const QString &, const QDateTime &, QString &APerNo, QString &AQueryID, QString &AHeader,
                              QString &ABody) {
  // Replies are read from the database.
  APerNo.clear();
  AQueryID.clear();
  AHeader.clear();
  ABody.clear();
  return false;
}

TNvDLLErrorCode TCicService::GetLastError(QString &) { return errNoUserLoggedIn; }

std::shared_ptr<ICICMessage> TCicService::SelectMessage(const QString &sKey) {
  return FCICFacade->SelectMessage(mainWindowHandle(), {}, sKey, true);
}

void TCicService::AddObserver(const TCICNewResponseEvent &Value) { FObservers.push_back(Value); }

void TCicService::RemoveObserver(const TCICNewResponseEvent &Value) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), Value), FObservers.end());
}

bool TCicService::GetInitialized() { return FCICFacade->GetIsInitialized(); }

QString TCicService::QueryWantedByName(const QString &ALastName, const QString &AFirstName, const QString &AMiddleName,
                                       const QString &ADOB, const QString &ASex, QWidget *owner) {
  const ClrObjectPtr params = FCICFacade->GetParamStringDictionary();
  if (!params) throw EClrError(QStringLiteral("The CIC facade gave no parameter dictionary"));
  params->Invoke(QStringLiteral("Clear"));
  if (!ADOB.isEmpty()) params->Invoke(QStringLiteral("Add"), {QStringLiteral("BirthDate"), ADOB});
  params->Invoke(QStringLiteral("Add"), {QStringLiteral("Name"), ALastName + QLatin1Char(',') + AFirstName + QLatin1Char(',') + AMiddleName});
  if (!ASex.isEmpty()) params->Invoke(QStringLiteral("Add"), {QStringLiteral("SexCode"), ASex});
  const quintptr handle = owner ? quintptr(owner->winId()) : 0;
  const std::shared_ptr<ICICQuery> query = FCICFacade->PopUpQueryView(handle, qtQueryWantedPersonByNameAndDOB, true);
  return query ? query->RequestID() : QString();
}

void TCicService::LoginComplete(const std::shared_ptr<ILoginResult> &result) {
  FLoginResult = result;
  if (FLoginCompleteEvent) {
    const TCICLoginCompleteEvent callback = FLoginCompleteEvent;
    hv::ui::runGuarded([&] { callback(); });
  }
}

void TCicService::DidReceiveNewMessage(const std::shared_ptr<ICICMessage> &message) {
  // An observer may remove itself or another one: each is called only
  // while it is still registered.
  const std::vector<TCICNewResponseEvent> observers = FObservers;
  for (const TCICNewResponseEvent &o : observers) {
    if (std::find(FObservers.begin(), FObservers.end(), o) == FObservers.end()) continue;
    try {
      if (o.Handler) o.Handler(message ? message->ResponseID() : QString(), message ? message->RequestID() : QString());
    } catch (const std::exception &e) {
      FIsServiceOk = false;
      hv::ui::errorBox(QStringLiteral("There was a problem establishing a link to the CIC Service. Please verify your "
                                      "Web Services configuration is correct and try again.\r\n\r\n[Exception in "
                                      "DidReceiveNewMessage ") +
                       QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
  }
}
