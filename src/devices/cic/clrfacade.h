#pragma once
// The object layer over the CIC facade library's host (clrhostabi.h): the
// library is loaded from the program's folder and started with the
// program's ".config" file; its objects are wrapped as reference-counted
// native objects whose properties are read and written by name, whose
// methods are invoked by name, whose dictionaries and enumerables become
// native lists, and whose events reach native handlers through brokers.
//
// Values cross as QVariant: invalid (null), bool, qint64, double,
// QDateTime, QString, QStringList or ClrObjectPtr.
#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "devices/cic/clrhostabi.h"
#include "platform/sys/outsidelibrary.h"

// An error of the host or of a call into it.
class EClrError : public std::runtime_error {
 public:
  explicit EClrError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The host asks for a runtime that is not there, or speaks another version
// of the host interface.
class EClrIncorrectVersionException : public EClrError {
 public:
  EClrIncorrectVersionException() : EClrError(QStringLiteral("Incorrect version of .NET framework installed")) {}
};

// A loaded and started host library (an "assembly").
class TClrAssembly {
 public:
  // Loads `fileName` (".dll" read as ".so"): from its own folder when it
  // names one, otherwise from the program's folder; checks the interface
  // version and starts the host with the program's configuration file.
  explicit TClrAssembly(const QString &fileName);
  QString path() const { return library_.path(); }

  // The entry points.
  decltype(&hvclr_LastError) LastError = nullptr;
  decltype(&hvclr_Create) Create = nullptr;
  decltype(&hvclr_AddRef) AddRef = nullptr;
  decltype(&hvclr_Release) Release = nullptr;
  decltype(&hvclr_FreeValue) FreeValue = nullptr;
  decltype(&hvclr_GetProperty) GetProperty = nullptr;
  decltype(&hvclr_SetProperty) SetProperty = nullptr;
  decltype(&hvclr_Invoke) Invoke = nullptr;
  decltype(&hvclr_ToString) ToString = nullptr;
  decltype(&hvclr_IsDictionary) IsDictionary = nullptr;
  decltype(&hvclr_GetEnumerator) GetEnumerator = nullptr;
  decltype(&hvclr_Reset) Reset = nullptr;
  decltype(&hvclr_MoveNext) MoveNext = nullptr;
  decltype(&hvclr_SetEventHandler) SetEventHandler = nullptr;

  // Raises EClrError with the host's last error when `status` is a failure.
  void check(int32_t status, const QString &what) const;

 private:
  hv::sys::OutsideLibrary library_;
};
using ClrAssemblyPtr = std::shared_ptr<TClrAssembly>;

// The program's folder and its host configuration file (the program file
// with ".config" appended).
QString ClrProgramFolder();
QString ClrConfigFileName();

// One object of the host; released when the last reference goes.
class TClrObject {
 public:
  // Takes over one reference of `handle`.
  TClrObject(ClrAssemblyPtr assembly, hvclr_object *handle) : assembly_(std::move(assembly)), handle_(handle) {}
  ~TClrObject();
  TClrObject(const TClrObject &) = delete;
  TClrObject &operator=(const TClrObject &) = delete;

  hvclr_object *handle() const { return handle_; }
  const ClrAssemblyPtr &assembly() const { return assembly_; }

  QVariant GetProperty(const QString &name) const;
  void SetProperty(const QString &name, const QVariant &value) const;
  QVariant Invoke(const QString &method, const QVariantList &args = {}) const;
  QString ToString() const;
  bool IsDictionary() const;
  bool IsEnumerable() const;
  // Walks the enumerable from its start: (key, value) per item; the key is
  // null for an enumerable that is not a dictionary.
  void Walk(const std::function<void(const QVariant &key, const QVariant &value)> &visit) const;

 private:
  ClrAssemblyPtr assembly_;
  hvclr_object *handle_;
};
using ClrObjectPtr = std::shared_ptr<TClrObject>;
Q_DECLARE_METATYPE(ClrObjectPtr)

// The object a variant holds, or none.
ClrObjectPtr ClrObjectOf(const QVariant &value);
// True for a null, empty or cleared value.
bool ClrIsNull(const QVariant &value);

// A native string-to-string dictionary.
using TStringDictionary = QMap<QString, QString>;

class IClrProperty;

class IFacade {
 public:
  virtual ~IFacade() = default;
  virtual ClrObjectPtr GetClrObject() const = 0;
  virtual std::shared_ptr<IClrProperty> GetProp(const QString &AName) const = 0;
  virtual QString ToString() const = 0;
};

// The base of every wrapper.
class TFacade : public virtual IFacade {
 public:
  explicit TFacade(ClrObjectPtr AClrObject) : FClrObject(std::move(AClrObject)) {}
  // Loads the assembly and creates an object of the type with the arguments.
  TFacade(const QString &AAssemblyFile, const QString &ATypeName, const QVariantList &AArgs = {});

  ClrObjectPtr GetClrObject() const override { return FClrObject; }
  std::shared_ptr<IClrProperty> GetProp(const QString &AName) const override;
  QString ToString() const override;

  // Empties Dictionary; when Source is a dictionary, adds its entries as texts.
  static void ReadDictionary(TStringDictionary &Dictionary, const QVariant &Source);
  // Calls Proc for every item of an enumerable; a null value does nothing.
  static void EnumerateItems(const QVariant &Value, const std::function<void(const QVariant &)> &Proc);
  // Empties Strings and adds every item of the enumerable as text.
  static void ReadStrings(const QVariant &Value, QStringList &Strings);
  // Starts the host and loads the file (from the program's folder when the
  // name has no folder).
  static ClrAssemblyPtr LoadAssembly(const QString &AFileName);

 protected:
  ClrAssemblyPtr FAssembly;  // only when this wrapper loaded it
  ClrObjectPtr FClrObject;
};

// One named property of an object.
class IClrProperty {
 public:
  virtual ~IClrProperty() = default;
  virtual QString GetName() const = 0;
  virtual ClrObjectPtr GetParent() const = 0;
  virtual bool GetIsNull() const = 0;
  virtual bool GetAsBoolean() const = 0;
  virtual void SetAsBoolean(bool v) = 0;
  virtual ClrObjectPtr GetAsClrObject() const = 0;
  virtual void SetAsClrObject(const ClrObjectPtr &v) = 0;
  virtual QDateTime GetAsDateTime() const = 0;
  virtual void SetAsDateTime(const QDateTime &v) = 0;
  virtual double GetAsFloat() const = 0;
  virtual void SetAsFloat(double v) = 0;
  virtual int GetAsInteger() const = 0;
  virtual void SetAsInteger(int v) = 0;
  virtual QString GetAsString() const = 0;
  virtual void SetAsString(const QString &v) = 0;
  virtual QVariant GetValue() const = 0;
  virtual void SetValue(const QVariant &v) = 0;
};

class TClrProperty : public IClrProperty {
 public:
  TClrProperty(ClrObjectPtr AParent, const QString &AName) : FParent(std::move(AParent)), FName(AName) {}
  QString GetName() const override { return FName; }
  ClrObjectPtr GetParent() const override { return FParent; }
  bool GetIsNull() const override { return ClrIsNull(GetValue()); }
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool v) override { SetValue(v); }
  ClrObjectPtr GetAsClrObject() const override { return ClrObjectOf(GetValue()); }
  void SetAsClrObject(const ClrObjectPtr &v) override { SetValue(QVariant::fromValue(v)); }
  QDateTime GetAsDateTime() const override;
  void SetAsDateTime(const QDateTime &v) override { SetValue(v); }
  double GetAsFloat() const override;
  void SetAsFloat(double v) override { SetValue(v); }
  int GetAsInteger() const override;
  void SetAsInteger(int v) override { SetValue(qint64(v)); }
  QString GetAsString() const override;
  void SetAsString(const QString &v) override { SetValue(v); }
  QVariant GetValue() const override;
  void SetValue(const QVariant &v) override;

 private:
  ClrObjectPtr FParent;
  QString FName;
};

// Event arguments.
class IEventArgs : public virtual IFacade {};
class TEventArgs : public TFacade, public IEventArgs {
 public:
  explicit TEventArgs(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {}
};

// Event arguments that carry one value (their property "Value"), wrapped.
template <class I>
class ISingleReturnEventArgs : public IEventArgs {
 public:
  virtual std::shared_ptr<I> GetValue() const = 0;
};
template <class I, class T>
class TSingleReturnEventArgs : public TFacade, public ISingleReturnEventArgs<I> {
 public:
  explicit TSingleReturnEventArgs(ClrObjectPtr AClrObject) : TFacade(std::move(AClrObject)) {
    const QVariant v = FClrObject ? FClrObject->GetProperty(QStringLiteral("Value")) : QVariant();
    if (const ClrObjectPtr o = ClrObjectOf(v)) FValue = std::make_shared<T>(o);
  }
  std::shared_ptr<I> GetValue() const override { return FValue; }

 private:
  std::shared_ptr<I> FValue;
};

// Writes an error that a broker kept from the library to the error log.
void ClrLogHandlerError(const QString &eventName, const QString &message);

// A native handler of one event of one object. The library calls the
// broker (on any of its threads); with a handler set, the sender and the
// arguments are wrapped and the handler called. An error in the handler
// never reaches the library: it is written to the error log.
template <class TSender, class TArgs>
class IEventBroker {
 public:
  using THandler = std::function<void(TSender Sender, TArgs Args)>;
  virtual ~IEventBroker() = default;
  virtual THandler GetOnExecute() const = 0;
  virtual void SetOnExecute(const THandler &h) = 0;
};

template <class TSender, class TArgs>
class TEventBroker : public IEventBroker<TSender, TArgs> {
 public:
  using THandler = typename IEventBroker<TSender, TArgs>::THandler;
  using TArgsConverter = std::function<TArgs(const ClrObjectPtr &)>;

  // A broker with a fixed sender, assigned to `eventName` of `owner`.
  TEventBroker(ClrObjectPtr owner, const QString &eventName, TSender senderOverride, TArgsConverter argsConverter)
      : FOwner(std::move(owner)), FEventName(eventName), FSenderOverride(senderOverride),
        FEventArgsFacadeClass(std::move(argsConverter)) {
    const QByteArray name = eventName.toUtf8();
    FOwner->assembly()->check(FOwner->assembly()->SetEventHandler(FOwner->handle(), name.constData(), &Execute, this),
                              QStringLiteral("Setting the handler of ") + eventName);
  }
  ~TEventBroker() override {
    const QByteArray name = FEventName.toUtf8();
    FOwner->assembly()->SetEventHandler(FOwner->handle(), name.constData(), nullptr, nullptr);
  }
  THandler GetOnExecute() const override {
    std::lock_guard<std::mutex> lock(FLock);
    return FOnExecute;
  }
  void SetOnExecute(const THandler &h) override {
    std::lock_guard<std::mutex> lock(FLock);
    FOnExecute = h;
  }

 private:
  static int32_t Execute(void *context, hvclr_object *, hvclr_object *args) {
    auto *self = static_cast<TEventBroker *>(context);
    try {
      const THandler handler = self->GetOnExecute();
      if (!handler) return HVCLR_OK;
      ClrObjectPtr argsObject;
      if (args) {
        self->FOwner->assembly()->AddRef(args);
        argsObject = std::make_shared<TClrObject>(self->FOwner->assembly(), args);
      }
      handler(self->FSenderOverride, self->FEventArgsFacadeClass(argsObject));
    } catch (const std::exception &e) {
      ClrLogHandlerError(self->FEventName, QString::fromUtf8(e.what()));
    } catch (...) {
      ClrLogHandlerError(self->FEventName, QStringLiteral("unknown error"));
    }
    return HVCLR_OK;
  }

  ClrObjectPtr FOwner;
  QString FEventName;
  TSender FSenderOverride;
  TArgsConverter FEventArgsFacadeClass;
  mutable std::mutex FLock;
  THandler FOnExecute;
};
