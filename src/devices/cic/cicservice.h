#pragma once
// The crime-information-center service over the CIC facade. Its addresses
// come from the jail database's CfgWebServices. Every event of the facade
// (raised on any thread of the library) is queued to the main thread
// before the service hands it on, so observers and the log-in callback
// always run on the main thread.
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "devices/cic/cicfacade.h"
#include "devices/cic/cicserviceinterface.h"

class TCicService : public ICicService {
 public:
  // Reads the four addresses and creates the facade; raises std::runtime_error
  // with "Could not load address for ... Service Endpoint" or "The CIC
  // Service is not configured", or the facade's own error.
  TCicService();
  ~TCicService() override;

  QString GetLoginName() override { return FLoginName; }
  void Login(const QString &UserName, const QString &Password, const QString &State) override;
  void Logout() override;
  bool GetResponse(const QString &AUniqueKey, const QDateTime &ADateTime, QString &APerNo, QString &AQueryID,
                   QString &AHeader, QString &ABody) override;
  TNvDLLErrorCode GetLastError(QString &AErrorMessage) override;
  std::shared_ptr<ICICMessage> SelectMessage(const QString &sKey) override;
  void AddObserver(const TCICNewResponseEvent &Value) override;
  void RemoveObserver(const TCICNewResponseEvent &Value) override;
  std::shared_ptr<IResult> GetLoginResult() override { return FLoginResult; }
  bool GetInitialized() override;
  bool GetIsServiceOk() override { return FIsServiceOk; }
  void SetServiceIsNotOk() override { FIsServiceOk = false; }
  void SetLoginCompleteEvent(const TCICLoginCompleteEvent &ALoginCallback) override { FLoginCompleteEvent = ALoginCallback; }
  void ClearLoginCompleteEvent() override { FLoginCompleteEvent = nullptr; }
  QString QueryWantedByName(const QString &ALastName, const QString &AFirstName, const QString &AMiddleName,
                            const QString &ADOB, const QString &ASex, QWidget *owner) override;

  // The facade in use (tests look at it).
  ICICFacade &facade() { return *FCICFacade; }
  size_t observerCount() const { return FObservers.size(); }
  bool hasLoginCompleteEvent() const { return bool(FLoginCompleteEvent); }

 private:
  void DidReceiveNewMessage(const std::shared_ptr<ICICMessage> &message);
  void LoginComplete(const std::shared_ptr<ILoginResult> &result);

  std::unique_ptr<ICICFacade> FCICFacade;
  std::vector<TCICNewResponseEvent> FObservers;
  QString FLoginName;
  std::shared_ptr<IResult> FLoginResult;
  TCICLoginCompleteEvent FLoginCompleteEvent;
  bool FIsServiceOk = false;
  // Lives on the main thread; queued events die with it.
  std::unique_ptr<QObject> FMainThread;
};
