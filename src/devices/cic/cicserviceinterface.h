#pragma once
// The crime information center (CIC) as the booking screens know it: log
// in, send a wanted-person query by name and date of birth, and hear of
// every reply. The booking data module keeps the service in use
// (TdtmKarrow::cicService); the record view creates it and the CIC query
// dialog talks to it.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "devices/dllerrorcodes.h"

class QWidget;

// Objects of the CIC facade the service hands out.
class IResult;
class ICICMessage;

// Called for every new CIC message with its response id and the request id
// of the query it answers. Two handlers are the same when they name the
// same object and the same method of it.
struct TCICNewResponseEvent {
  QObject *Object = nullptr;
  QByteArray Method;
  std::function<void(const QString &AUniqueKey, const QString &AQueryID)> Handler;
  bool operator==(const TCICNewResponseEvent &other) const { return Object == other.Object && Method == other.Method; }
};

// Called when a log-in has completed (its result: GetLoginResult).
using TCICLoginCompleteEvent = std::function<void()>;

class ICicService {
 public:
  virtual ~ICicService() = default;

  virtual QString GetLoginName() = 0;
  // Starts a log-in; the outcome arrives through the login-complete event.
  virtual void Login(const QString &UserName, const QString &Password, const QString &State) = 0;
  virtual void Logout() = 0;
  virtual bool GetResponse(const QString &AUniqueKey, const QDateTime &ADateTime, QString &APerNo, QString &AQueryID,
                           QString &AHeader, QString &ABody) = 0;
  virtual TNvDLLErrorCode GetLastError(QString &AErrorMessage) = 0;
  virtual std::shared_ptr<ICICMessage> SelectMessage(const QString &sKey) = 0;
  virtual void AddObserver(const TCICNewResponseEvent &Value) = 0;
  virtual void RemoveObserver(const TCICNewResponseEvent &Value) = 0;
  // The result of the last completed log-in; none before.
  virtual std::shared_ptr<IResult> GetLoginResult() = 0;
  virtual bool GetInitialized() = 0;
  // Whether the service can be used; a failed call through it clears it.
  virtual bool GetIsServiceOk() = 0;
  virtual void SetServiceIsNotOk() = 0;
  virtual void SetLoginCompleteEvent(const TCICLoginCompleteEvent &ALoginCallback) = 0;
  virtual void ClearLoginCompleteEvent() = 0;
  // Shows the query window for a wanted person, owned by `owner`, until the
  // officer sends or cancels it; the request id of the query sent, or empty.
  virtual QString QueryWantedByName(const QString &ALastName, const QString &AFirstName, const QString &AMiddleName,
                                    const QString &ADOB, const QString &ASex, QWidget *owner) = 0;

  // Property forms of the getters.
  QString LoginName() { return GetLoginName(); }
  bool Initialized() { return GetInitialized(); }
  bool IsServiceOk() { return GetIsServiceOk(); }
  std::shared_ptr<IResult> LoginResult() { return GetLoginResult(); }
};
