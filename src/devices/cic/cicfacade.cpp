#include "devices/cic/cicfacade.h"

namespace {

QString textOf(const ClrObjectPtr &o, const char *name) {
  const QVariant v = o->GetProperty(QString::fromLatin1(name));
  return ClrIsNull(v) ? QString() : v.toString();
}

template <class W, class I>
std::shared_ptr<I> wrap(const QVariant &v) {
  const ClrObjectPtr o = ClrObjectOf(v);
  return o ? std::make_shared<W>(o) : std::shared_ptr<I>();
}

template <class TArgs, class TImpl>
std::unique_ptr<TCICEventBroker<TArgs>> makeBroker(const ClrObjectPtr &owner, const char *event, ICICFacade *sender) {
  return std::make_unique<TEventBroker<ICICFacade *, std::shared_ptr<TArgs>>>(
      owner, QString::fromLatin1(event), sender,
      [](const ClrObjectPtr &args) -> std::shared_ptr<TArgs> { return args ? std::make_shared<TImpl>(args) : nullptr; });
}

}  // namespace

TResult::TResult(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {
  FFullError = textOf(FClrObject, "FullError");
  FMessage = textOf(FClrObject, "Message");
  FResultType = TResultType(FClrObject->GetProperty(QStringLiteral("Type")).toInt());
}

TLoginResult::TLoginResult(ClrObjectPtr AClrObject) : TResult(std::move(AClrObject)) {
  FSubType = TLoginResultType(FClrObject->GetProperty(QStringLiteral("SubType")).toInt());
  ReadDictionary(FExtendedData, FClrObject->GetProperty(QStringLiteral("ExtendedData")));
}

TCICQuery::TCICQuery(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {
  FMessageType = textOf(FClrObject, "MessageType");
  FRequestID = textOf(FClrObject, "RequestId");
  ReadDictionary(FRequestValues, FClrObject->GetProperty(QStringLiteral("RequestValues")));
  FSubject = textOf(FClrObject, "Subject");
  FTime = FClrObject->GetProperty(QStringLiteral("Time")).toDateTime();
}

TCICMessage::TCICMessage(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {
  FRequestID = textOf(FClrObject, "RequestID");
  FResponseID = textOf(FClrObject, "ResponseID");
  FData = textOf(FClrObject, "Data");
  FTagSet = wrap<TCICTagSet, ICICTagSet>(FClrObject->GetProperty(QStringLiteral("TagSet")));
  FRawMessageString = textOf(FClrObject, "RawMessageString");
}

TCICFacade::TCICFacade(const QString &ACICServiceEndpoint, const QString &AConfigServiceEndpoint,
                       const QString &AMessagingServiceEndpoint, const QString &ASwitchServiceEndpoint)
    : TFacade(QString::fromLatin1(AssemblyFileName), QString::fromLatin1(TypeName),
              {ACICServiceEndpoint, AConfigServiceEndpoint, AMessagingServiceEndpoint, ASwitchServiceEndpoint}) {
  CreateBrokers();
}

TCICFacade::TCICFacade(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) { CreateBrokers(); }

TCICFacade::~TCICFacade() = default;

void TCICFacade::CreateBrokers() {
  FLoginComplete = makeBroker<ISingleReturnEventArgs<ILoginResult>, TSingleReturnEventArgs<ILoginResult, TLoginResult>>(
      FClrObject, "LoginComplete", this);
  FLogoutComplete =
      makeBroker<ISingleReturnEventArgs<ILogoutResult>, TSingleReturnEventArgs<ILogoutResult, TLogoutResult>>(
          FClrObject, "LogoutComplete", this);
  FDidReceiveCICQueryConfig = makeBroker<IEventArgs, TEventArgs>(FClrObject, "DidReceiveCICQueryConfig", this);
  FDidPostCICQuery = makeBroker<ISingleReturnEventArgs<ICICQuery>, TSingleReturnEventArgs<ICICQuery, TCICQuery>>(
      FClrObject, "DidPostCICQuery", this);
  FDidReceiveNewMessage =
      makeBroker<ISingleReturnEventArgs<ICICMessage>, TSingleReturnEventArgs<ICICMessage, TCICMessage>>(
          FClrObject, "DidReceiveNewMessage", this);
  FMessageSelected = makeBroker<ISingleReturnEventArgs<ICICMessage>, TSingleReturnEventArgs<ICICMessage, TCICMessage>>(
      FClrObject, "MessageSelected", this);
}

void TCICFacade::SetStateCode(const QString &v) { FClrObject->SetProperty(QStringLiteral("StateCode"), v); }
QString TCICFacade::GetStateCode() const { return textOf(FClrObject, "StateCode"); }
bool TCICFacade::GetIsCICQueryConfigDownloaded() const {
  return FClrObject->GetProperty(QStringLiteral("IsCICQueryConfigDownloaded")).toBool();
}
bool TCICFacade::GetIsInitialized() const { return FClrObject->GetProperty(QStringLiteral("IsInitialized")).toBool(); }
bool TCICFacade::GetIsLoggedIn() const { return FClrObject->GetProperty(QStringLiteral("IsLoggedIn")).toBool(); }
int TCICFacade::GetMessageRefreshIntervalSeconds() const {
  return FClrObject->GetProperty(QStringLiteral("MessageRefreshIntervalSeconds")).toInt();
}
void TCICFacade::SetMessageRefreshIntervalSeconds(int v) {
  FClrObject->SetProperty(QStringLiteral("MessageRefreshIntervalSeconds"), qint64(v));
}
ClrObjectPtr TCICFacade::GetParamStringDictionary() const {
  return ClrObjectOf(FClrObject->GetProperty(QStringLiteral("ParamStringDictionary")));
}

void TCICFacade::LogIn(const QString &AUsername, const QString &APassword) {
  FClrObject->Invoke(QStringLiteral("LogIn"), {AUsername, APassword});
}
void TCICFacade::LogOut() { FClrObject->Invoke(QStringLiteral("LogOut")); }
void TCICFacade::PostQuery(TCICQueryType AQueryType, const QString &ASubject, const QString &AOverrideSSN) {
  FClrObject->Invoke(QStringLiteral("PostQuery"), {qint64(quint8(AQueryType)), ASubject, AOverrideSSN});
}
std::shared_ptr<ICICMessage> TCICFacade::PopUpQueryViewWait(quintptr AParentHandle, TCICQueryType AQueryType,
                                                            int ATimeoutSeconds) {
  return wrap<TCICMessage, ICICMessage>(FClrObject->Invoke(
      QStringLiteral("PopUpQueryViewWait"), {qint64(AParentHandle), qint64(AQueryType), qint64(ATimeoutSeconds)}));
}
std::shared_ptr<ICICQuery> TCICFacade::PopUpQueryView(quintptr AParentHandle, TCICQueryType AQueryType,
                                                      bool ABlocking) {
  return wrap<TCICQuery, ICICQuery>(
      FClrObject->Invoke(QStringLiteral("PopUpQueryView"), {qint64(AParentHandle), qint64(AQueryType), ABlocking}));
}
std::shared_ptr<ICICMessage> TCICFacade::SelectMessage(quintptr AParentHandle, const QStringList &AIncludeClasses,
                                                       const QString &ARequestID, bool ABlocking) {
  return wrap<TCICMessage, ICICMessage>(FClrObject->Invoke(
      QStringLiteral("SelectMessage"), {qint64(AParentHandle), QVariant(AIncludeClasses), ARequestID, ABlocking}));
}
