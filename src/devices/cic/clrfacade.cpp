#include "devices/cic/clrfacade.h"

#include <QFileInfo>
#include <QTimeZone>

#include <vector>

#include "foundation/config/nolvaneini.h"
#include "foundation/jail/errorlog.h"

namespace {

const QDateTime &oleDateZero() {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  return zero;
}

// A value handed to the library: the texts it points to live as long as
// the holder.
struct AbiValues {
  std::vector<hvclr_value> values;
  std::vector<QByteArray> texts;
  std::vector<std::vector<const char *>> lists;

  explicit AbiValues(const QVariantList &list) {
    texts.reserve(list.size() * 4 + 4);
    lists.reserve(list.size());
    for (const QVariant &v : list) values.push_back(convert(v));
  }
  hvclr_value convert(const QVariant &v) {
    hvclr_value r{};
    r.type = HVCLR_NULL;
    if (ClrIsNull(v)) return r;
    if (v.canConvert<ClrObjectPtr>() && v.metaType() == QMetaType::fromType<ClrObjectPtr>()) {
      r.type = HVCLR_OBJECT;
      r.object = v.value<ClrObjectPtr>()->handle();
      return r;
    }
    switch (v.typeId()) {
      case QMetaType::Bool:
        r.type = HVCLR_BOOL;
        r.integer = v.toBool() ? 1 : 0;
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::UChar:
      case QMetaType::Char:
        r.type = HVCLR_INT;
        r.integer = v.toLongLong();
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        r.type = HVCLR_FLOAT;
        r.number = v.toDouble();
        break;
      case QMetaType::QDateTime:
      case QMetaType::QDate:
        r.type = HVCLR_DATETIME;
        r.number = oleDateZero().msecsTo(v.toDateTime()) / 86400000.0;
        break;
      case QMetaType::QStringList: {
        r.type = HVCLR_STRINGS;
        std::vector<const char *> ptrs;
        for (const QString &s : v.toStringList()) {
          texts.push_back(s.toUtf8());
        }
        const auto n = v.toStringList().size();
        for (qsizetype i = 0; i < n; ++i) ptrs.push_back(texts[texts.size() - n + i].constData());
        lists.push_back(std::move(ptrs));
        r.strings = lists.back().data();
        r.count = int32_t(n);
        break;
      }
      default:
        r.type = HVCLR_STRING;
        texts.push_back(v.toString().toUtf8());
        r.text = texts.back().constData();
        break;
    }
    return r;
  }
};

// Takes a value the library handed out, then frees it.
QVariant takeValue(const ClrAssemblyPtr &assembly, hvclr_value &v) {
  QVariant r;
  switch (v.type) {
    case HVCLR_BOOL: r = v.integer != 0; break;
    case HVCLR_INT: r = qint64(v.integer); break;
    case HVCLR_FLOAT: r = v.number; break;
    case HVCLR_DATETIME: r = oleDateZero().addMSecs(qint64(v.number * 86400000.0 + (v.number >= 0 ? 0.5 : -0.5))); break;
    case HVCLR_STRING: r = v.text ? QString::fromUtf8(v.text) : QString(); break;
    case HVCLR_STRINGS: {
      QStringList l;
      for (int i = 0; i < v.count; ++i) l << QString::fromUtf8(v.strings[i]);
      r = l;
      break;
    }
    case HVCLR_OBJECT:
      if (v.object) {
        assembly->AddRef(v.object);
        r = QVariant::fromValue(std::make_shared<TClrObject>(assembly, v.object));
      }
      break;
    default: break;
  }
  assembly->FreeValue(&v);
  return r;
}

}  // namespace

QString ClrProgramFolder() { return QFileInfo(hv::config::suiteProgramFilePath()).absolutePath(); }
QString ClrConfigFileName() { return hv::config::suiteProgramFilePath() + QStringLiteral(".config"); }

TClrAssembly::TClrAssembly(const QString &fileName) {
  const QFileInfo info(fileName);
  const bool hasFolder = fileName.contains(QLatin1Char('/'));
  const QString folder = hasFolder ? info.absolutePath() : ClrProgramFolder();
  if (!library_.load(folder, info.fileName()))
    throw EClrError(QStringLiteral("Could not load %1: %2").arg(library_.path(), library_.errorText()));
  auto need = [this](auto &slot, const char *name) {
    slot = library_.function<std::remove_reference_t<decltype(slot)>>(name);
    if (!slot) throw EClrError(QStringLiteral("Could not load %1: %2 is missing").arg(library_.path(), QString::fromLatin1(name)));
  };
  decltype(&hvclr_AbiVersion) abiVersion = nullptr;
  decltype(&hvclr_Start) start = nullptr;
  need(abiVersion, "hvclr_AbiVersion");
  if (abiVersion() != HVCLR_ABI_VERSION) throw EClrIncorrectVersionException();
  need(start, "hvclr_Start");
  need(LastError, "hvclr_LastError");
  need(Create, "hvclr_Create");
  need(AddRef, "hvclr_AddRef");
  need(Release, "hvclr_Release");
  need(FreeValue, "hvclr_FreeValue");
  need(GetProperty, "hvclr_GetProperty");
  need(SetProperty, "hvclr_SetProperty");
  need(Invoke, "hvclr_Invoke");
  need(ToString, "hvclr_ToString");
  need(IsDictionary, "hvclr_IsDictionary");
  need(GetEnumerator, "hvclr_GetEnumerator");
  need(Reset, "hvclr_Reset");
  need(MoveNext, "hvclr_MoveNext");
  need(SetEventHandler, "hvclr_SetEventHandler");
  const int32_t started = start(ClrConfigFileName().toUtf8().constData());
  if (started == HVCLR_E_INCORRECT_VERSION) throw EClrIncorrectVersionException();
  check(started, QStringLiteral("Starting the host"));
}

void TClrAssembly::check(int32_t status, const QString &what) const {
  if (status >= 0) return;
  if (status == HVCLR_E_INCORRECT_VERSION) throw EClrIncorrectVersionException();
  const char *text = LastError ? LastError() : nullptr;
  throw EClrError(text && *text ? QString::fromUtf8(text) : what + QStringLiteral(" failed"));
}

TClrObject::~TClrObject() {
  if (handle_) assembly_->Release(handle_);
}

QVariant TClrObject::GetProperty(const QString &name) const {
  hvclr_value out{};
  assembly_->check(assembly_->GetProperty(handle_, name.toUtf8().constData(), &out), QStringLiteral("Reading ") + name);
  return takeValue(assembly_, out);
}

void TClrObject::SetProperty(const QString &name, const QVariant &value) const {
  AbiValues v({value});
  assembly_->check(assembly_->SetProperty(handle_, name.toUtf8().constData(), v.values.data()),
                   QStringLiteral("Writing ") + name);
}

QVariant TClrObject::Invoke(const QString &method, const QVariantList &args) const {
  AbiValues v(args);
  hvclr_value out{};
  assembly_->check(assembly_->Invoke(handle_, method.toUtf8().constData(), v.values.data(), int32_t(v.values.size()), &out),
                   QStringLiteral("Calling ") + method);
  return takeValue(assembly_, out);
}

QString TClrObject::ToString() const {
  hvclr_value out{};
  assembly_->check(assembly_->ToString(handle_, &out), QStringLiteral("ToString"));
  return takeValue(assembly_, out).toString();
}

bool TClrObject::IsDictionary() const { return assembly_->IsDictionary(handle_) > 0; }

bool TClrObject::IsEnumerable() const {
  hvclr_object *e = assembly_->GetEnumerator(handle_);
  if (!e) return false;
  assembly_->Release(e);
  return true;
}

void TClrObject::Walk(const std::function<void(const QVariant &, const QVariant &)> &visit) const {
  hvclr_object *e = assembly_->GetEnumerator(handle_);
  if (!e) return;
  const TClrObject enumerator(assembly_, e);  // released at the end
  assembly_->check(assembly_->Reset(e), QStringLiteral("Reset"));
  for (;;) {
    hvclr_value key{}, value{};
    const int32_t r = assembly_->MoveNext(e, &key, &value);
    assembly_->check(r, QStringLiteral("MoveNext"));
    if (r == 0) break;
    const QVariant k = takeValue(assembly_, key);
    const QVariant v = takeValue(assembly_, value);
    visit(k, v);
  }
}

ClrObjectPtr ClrObjectOf(const QVariant &value) {
  return value.metaType() == QMetaType::fromType<ClrObjectPtr>() ? value.value<ClrObjectPtr>() : ClrObjectPtr();
}

bool ClrIsNull(const QVariant &value) {
  if (!value.isValid() || value.isNull()) return true;
  if (value.metaType() == QMetaType::fromType<ClrObjectPtr>()) return !value.value<ClrObjectPtr>();
  return false;
}

// Wrappers

TFacade::TFacade(const QString &AAssemblyFile, const QString &ATypeName, const QVariantList &AArgs) {
  FAssembly = LoadAssembly(AAssemblyFile);
  AbiValues v(AArgs);
  hvclr_object *o = FAssembly->Create(ATypeName.toUtf8().constData(), v.values.data(), int32_t(v.values.size()));
  if (!o) FAssembly->check(HVCLR_E_FAIL, QStringLiteral("Creating ") + ATypeName);
  FClrObject = std::make_shared<TClrObject>(FAssembly, o);
}

std::shared_ptr<IClrProperty> TFacade::GetProp(const QString &AName) const {
  return std::make_shared<TClrProperty>(FClrObject, AName);
}

QString TFacade::ToString() const { return FClrObject ? FClrObject->ToString() : QString(); }

void TFacade::ReadDictionary(TStringDictionary &Dictionary, const QVariant &Source) {
  Dictionary.clear();
  const ClrObjectPtr o = ClrObjectOf(Source);
  if (!o || !o->IsDictionary()) return;
  o->Walk([&](const QVariant &k, const QVariant &v) { Dictionary.insert(k.toString(), v.toString()); });
}

void TFacade::EnumerateItems(const QVariant &Value, const std::function<void(const QVariant &)> &Proc) {
  const ClrObjectPtr o = ClrObjectOf(Value);
  if (!o) return;
  o->Walk([&](const QVariant &, const QVariant &v) { Proc(v); });
}

void TFacade::ReadStrings(const QVariant &Value, QStringList &Strings) {
  Strings.clear();
  EnumerateItems(Value, [&](const QVariant &v) { Strings << v.toString(); });
}

ClrAssemblyPtr TFacade::LoadAssembly(const QString &AFileName) { return std::make_shared<TClrAssembly>(AFileName); }

QVariant TClrProperty::GetValue() const { return FParent->GetProperty(FName); }
void TClrProperty::SetValue(const QVariant &v) { FParent->SetProperty(FName, v); }
bool TClrProperty::GetAsBoolean() const { return GetValue().toBool(); }
double TClrProperty::GetAsFloat() const { return GetValue().toDouble(); }
int TClrProperty::GetAsInteger() const { return GetValue().toInt(); }
QDateTime TClrProperty::GetAsDateTime() const { return GetValue().toDateTime(); }
QString TClrProperty::GetAsString() const {
  const QVariant v = GetValue();
  return ClrIsNull(v) ? QString() : v.toString();
}

void ClrLogHandlerError(const QString &eventName, const QString &message) {
  WriteErrorLog(QStringLiteral("CIC facade event ") + eventName, message, 0);
}
