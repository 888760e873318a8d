#pragma once
// The CIC facade: the suite's crime-information-center library
// ("Nolvane.CIC.Facade.dll", on this platform "Nolvane.CIC.Facade.so" in
// the program's folder) and the objects it returns or raises events with.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

#include "devices/cic/clrfacade.h"

enum TResultType {
  rtUnknown = 0,
  rtSuccess = 1,
  rtError = 2,
  rtCertificateNotProvided = 3,
  rtCertificateNotValid = 4,
  rtCertificateNotVerified = 5,
  rtCertificateRevoked = 6,
  rtDataSourceError = 7,
  rtDeserializationError = 8,
  rtDataLogicError = 9
};

enum TLoginResultType {
  ltError = 0,  // the log-in failed
  ltSucceeded = 1,
  ltInvalidCredentials = 2,
  ltPasswordExpired = 3,
  ltAccountLocked = 4
};

enum TCICQueryType {
  qtUnknown = 0,
  qtQueryDLByName,
  qtQueryGunBySerial,
  qtQueryVehicleRegistrationByTag,
  qtQueryDLByOLN,
  qtQueryVehicleRegistrationByVIN,
  qtQueryStolenVehicleByVIN,
  qtQueryArticleBySerialNumber,
  qtQueryArticleByNCICNumber,
  qtQueryGunByNCICNumber,
  qtQueryVesselByHIN,
  qtQueryVesselByRegistrationNumber,
  qtQueryVesselByNCICNumber,
  qtQueryWantedPersonByOLN,
  qtQueryWantedPersonByNCICNumber,
  qtQueryWantedPersonByStateIDNumber,
  qtQueryWantedPersonByNameAndDOB,  // 16
  qtQueryWantedPersonByNameAndCaseNumber,
  qtQueryStolenVehicleByTag,
  qtQueryStolenVehicleByNCICNumber,
  qtStolenArticleCancel,  // 20
  qtStolenArticleClear,
  qtStolenArticleEntry,
  qtStolenArticleModify,
  qtStolenBoatCancel,
  qtStolenBoatClear,
  qtStolenBoatEntry,
  qtStolenBoatModify,
  qtStolenGunCancel,
  qtStolenGunClear,
  qtStolenGunEntry,
  qtStolenGunModify,
  qtStolenVehicleCancel,
  qtStolenVehicleClear,
  qtStolenVehicleEntry,
  qtStolenVehicleModify,
  qtWantedPersonCancel,
  qtWantedPersonClear,
  qtWantedPersonEntry,
  qtWantedPersonModify  // 39
};

// Results, queries and messages: read once, when the wrapper is built.
class IResult {
 public:
  virtual ~IResult() = default;
  virtual QString FullError() const = 0;
  virtual QString Message() const = 0;
  virtual TResultType ResultType() const = 0;
};
class ILoginResult : public virtual IResult {
 public:
  virtual TLoginResultType SubType() const = 0;
  virtual const TStringDictionary &ExtendedData() const = 0;
};
class ILogoutResult : public virtual IResult {};

class TResult : public TFacade, public virtual IResult {
 public:
  explicit TResult(ClrObjectPtr AClrObject);
  QString FullError() const override { return FFullError; }
  QString Message() const override { return FMessage; }
  TResultType ResultType() const override { return FResultType; }

 private:
  QString FFullError, FMessage;
  TResultType FResultType = rtUnknown;
};
class TLoginResult : public TResult, public ILoginResult {
 public:
  explicit TLoginResult(ClrObjectPtr AClrObject);
  TLoginResultType SubType() const override { return FSubType; }
  const TStringDictionary &ExtendedData() const override { return FExtendedData; }

 private:
  TLoginResultType FSubType = ltError;
  TStringDictionary FExtendedData;
};
class TLogoutResult : public TResult, public ILogoutResult {
 public:
  explicit TLogoutResult(ClrObjectPtr AClrObject) : TResult(std::move(AClrObject)) {}
};

class ICICQuery {
 public:
  virtual ~ICICQuery() = default;
  virtual QString MessageType() const = 0;
  virtual QString RequestID() const = 0;
  virtual const TStringDictionary &RequestValues() const = 0;
  virtual QString Subject() const = 0;
  virtual QDateTime Time() const = 0;
};
class TCICQuery : public TFacade, public ICICQuery {
 public:
  explicit TCICQuery(ClrObjectPtr AClrObject);
  QString MessageType() const override { return FMessageType; }
  QString RequestID() const override { return FRequestID; }
  const TStringDictionary &RequestValues() const override { return FRequestValues; }
  QString Subject() const override { return FSubject; }
  QDateTime Time() const override { return FTime; }

 private:
  QString FMessageType, FRequestID, FSubject;
  TStringDictionary FRequestValues;
  QDateTime FTime;
};

class ICICTagSet {
 public:
  virtual ~ICICTagSet() = default;
  virtual std::shared_ptr<IClrProperty> GetTag(const QString &AName) const = 0;
};
class TCICTagSet : public TFacade, public ICICTagSet {
 public:
  explicit TCICTagSet(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {}
  std::shared_ptr<IClrProperty> GetTag(const QString &AName) const override { return GetProp(AName); }
};

class ICICMessage {
 public:
  virtual ~ICICMessage() = default;
  virtual QString RequestID() const = 0;
  virtual QString ResponseID() const = 0;
  virtual QString Data() const = 0;
  virtual std::shared_ptr<ICICTagSet> TagSet() const = 0;
  virtual QString RawMessageString() const = 0;
};
class TCICMessage : public TFacade, public ICICMessage {
 public:
  explicit TCICMessage(ClrObjectPtr AClrObject);
  QString RequestID() const override { return FRequestID; }
  QString ResponseID() const override { return FResponseID; }
  QString Data() const override { return FData; }
  std::shared_ptr<ICICTagSet> TagSet() const override { return FTagSet; }
  QString RawMessageString() const override { return FRawMessageString; }

 private:
  QString FRequestID, FResponseID, FData, FRawMessageString;
  std::shared_ptr<ICICTagSet> FTagSet;
};

class ICICFacade;
// The facade's events: the facade as sender, the arguments wrapped.
template <class TArgs>
using TCICEventBroker = IEventBroker<ICICFacade *, std::shared_ptr<TArgs>>;
using TLoginCompleteBroker = TCICEventBroker<ISingleReturnEventArgs<ILoginResult>>;
using TLogoutCompleteBroker = TCICEventBroker<ISingleReturnEventArgs<ILogoutResult>>;
using TQueryConfigBroker = TCICEventBroker<IEventArgs>;
using TPostQueryBroker = TCICEventBroker<ISingleReturnEventArgs<ICICQuery>>;
using TMessageBroker = TCICEventBroker<ISingleReturnEventArgs<ICICMessage>>;

class ICICFacade : public virtual IFacade {
 public:
  virtual void SetStateCode(const QString &v) = 0;
  virtual QString GetStateCode() const = 0;
  virtual bool GetIsCICQueryConfigDownloaded() const = 0;
  virtual bool GetIsInitialized() const = 0;
  virtual bool GetIsLoggedIn() const = 0;
  virtual int GetMessageRefreshIntervalSeconds() const = 0;
  virtual void SetMessageRefreshIntervalSeconds(int v) = 0;
  // The library's dictionary of the next query's parameters.
  virtual ClrObjectPtr GetParamStringDictionary() const = 0;
  virtual TLoginCompleteBroker &GetLoginComplete() = 0;
  virtual TLogoutCompleteBroker &GetLogoutComplete() = 0;
  virtual TQueryConfigBroker &GetDidReceiveCICQueryConfig() = 0;
  virtual TPostQueryBroker &GetDidPostCICQuery() = 0;
  virtual TMessageBroker &GetDidReceiveNewMessage() = 0;
  virtual TMessageBroker &GetMessageSelected() = 0;
  virtual void LogIn(const QString &AUsername, const QString &APassword) = 0;
  virtual void LogOut() = 0;
  virtual void PostQuery(TCICQueryType AQueryType, const QString &ASubject, const QString &AOverrideSSN) = 0;
  virtual std::shared_ptr<ICICMessage> PopUpQueryViewWait(quintptr AParentHandle, TCICQueryType AQueryType,
                                                          int ATimeoutSeconds) = 0;
  virtual std::shared_ptr<ICICQuery> PopUpQueryView(quintptr AParentHandle, TCICQueryType AQueryType,
                                                    bool ABlocking) = 0;
  virtual std::shared_ptr<ICICMessage> SelectMessage(quintptr AParentHandle, const QStringList &AIncludeClasses,
                                                     const QString &ARequestID, bool ABlocking) = 0;
};

class TCICFacade : public TFacade, public ICICFacade {
 public:
  // Loads the library from the program's folder and creates its facade
  // object with the four service addresses.
  TCICFacade(const QString &ACICServiceEndpoint, const QString &AConfigServiceEndpoint,
             const QString &AMessagingServiceEndpoint, const QString &ASwitchServiceEndpoint);
  explicit TCICFacade(ClrObjectPtr AClrObject);
  ~TCICFacade() override;

  static constexpr const char *AssemblyFileName = "Nolvane.CIC.Facade.dll";
  static constexpr const char *TypeName = "Nolvane.CIC.Facade.CICFacade";

  void SetStateCode(const QString &v) override;
  QString GetStateCode() const override;
  bool GetIsCICQueryConfigDownloaded() const override;
  bool GetIsInitialized() const override;
  bool GetIsLoggedIn() const override;
  int GetMessageRefreshIntervalSeconds() const override;
  void SetMessageRefreshIntervalSeconds(int v) override;
  ClrObjectPtr GetParamStringDictionary() const override;
  TLoginCompleteBroker &GetLoginComplete() override { return *FLoginComplete; }
  TLogoutCompleteBroker &GetLogoutComplete() override { return *FLogoutComplete; }
  TQueryConfigBroker &GetDidReceiveCICQueryConfig() override { return *FDidReceiveCICQueryConfig; }
  TPostQueryBroker &GetDidPostCICQuery() override { return *FDidPostCICQuery; }
  TMessageBroker &GetDidReceiveNewMessage() override { return *FDidReceiveNewMessage; }
  TMessageBroker &GetMessageSelected() override { return *FMessageSelected; }
  void LogIn(const QString &AUsername, const QString &APassword) override;
  void LogOut() override;
  void PostQuery(TCICQueryType AQueryType, const QString &ASubject, const QString &AOverrideSSN) override;
  std::shared_ptr<ICICMessage> PopUpQueryViewWait(quintptr AParentHandle, TCICQueryType AQueryType,
                                                  int ATimeoutSeconds) override;
  std::shared_ptr<ICICQuery> PopUpQueryView(quintptr AParentHandle, TCICQueryType AQueryType, bool ABlocking) override;
  std::shared_ptr<ICICMessage> SelectMessage(quintptr AParentHandle, const QStringList &AIncludeClasses,
                                             const QString &ARequestID, bool ABlocking) override;

 private:
  void CreateBrokers();
  std::unique_ptr<TLoginCompleteBroker> FLoginComplete;
  std::unique_ptr<TLogoutCompleteBroker> FLogoutComplete;
  std::unique_ptr<TQueryConfigBroker> FDidReceiveCICQueryConfig;
  std::unique_ptr<TPostQueryBroker> FDidPostCICQuery;
  std::unique_ptr<TMessageBroker> FDidReceiveNewMessage;
  std::unique_ptr<TMessageBroker> FMessageSelected;
};
