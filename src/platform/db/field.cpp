#include "platform/db/field.h"

#include <QHash>

#include <QLocale>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"

namespace hv::db {

Field::Field(DataSet *ds, int index, FieldDef def) : ds_(ds), index_(index), def_(std::move(def)) {}

QVariant Field::convert(const QVariant &raw, FieldType type) {
  if (!raw.isValid() || raw.isNull()) return {};
  switch (type) {
    case FieldType::String:
    case FieldType::Memo: return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
    case FieldType::Integer:
      if (raw.typeId() == QMetaType::QString) {
        bool ok = false;
        const int v = raw.toString().trimmed().toInt(&ok);
        return ok ? QVariant(v) : QVariant();
      }
      return QVariant(raw.toInt());
    case FieldType::LargeInt: return QVariant(raw.toLongLong());
    case FieldType::Float: return QVariant(raw.toDouble());
    case FieldType::Boolean:
      if (raw.typeId() == QMetaType::QString) {
        const QString s = raw.toString().trimmed();
        return QVariant(s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ||
                        s.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
                        s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
      }
      return QVariant(raw.toLongLong() != 0);
    case FieldType::DateTime:
      switch (raw.typeId()) {
        case QMetaType::QDateTime: return raw;
        case QMetaType::QDate: return QVariant(QDateTime(raw.toDate(), QTime(0, 0)));
        case QMetaType::QTime: return QVariant(QDateTime(timeOnlyDate(), raw.toTime()));
        default: {
          const QDateTime dt = fromStorageText(raw.toString());
          return dt.isValid() ? QVariant(dt) : QVariant();
        }
      }
    case FieldType::Blob: return QVariant(raw.toByteArray());
    case FieldType::Unknown: return raw;
  }
  return raw;
}

QVariant Field::value() const { return ds_->currentValue(index_); }

void Field::setValue(const QVariant &v) { ds_->setCurrentValue(index_, convert(v, def_.type)); }

int Field::columnSize() const { return ds_->columnLimit(index_); }

void Field::setValueCutToColumn(const QVariant &v) {
  const int limit = columnSize();
  if (limit > 0 && v.typeId() == QMetaType::QString && v.toString().size() > limit) {
    setValue(v.toString().left(limit));
    return;
  }
  setValue(v);
}

bool Field::isNull() const {
  const QVariant v = value();
  return !v.isValid() || v.isNull();
}

QString Field::asString() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  switch (def_.type) {
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime: {
      // As the platform shows a date-time: the short date, then the long
      // time unless it is midnight; a time-only value as its time. A value
      // on the suite's day zero is a time-only value whatever its time (a
      // time of midnight never prints as "12/30/1899"); on SQL Server's base
      // date, midnight is a real date.
      const QDateTime dt = v.toDateTime();
      const auto &fs = hv::sys::formatSettings();
      if (dt.date() == timeOnlyDate() || (dt.date() == sqlServerBaseDate() && dt.time() != QTime(0, 0)))
        return hv::sys::formatDateTime(fs.longTimeFormat, dt);
      return hv::sys::formatDateTime(QStringLiteral("c"), dt);
    }
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
  }
}

int Field::asInteger() const { return value().toInt(); }
qint64 Field::asLargeInt() const { return value().toLongLong(); }
double Field::asFloat() const { return value().toDouble(); }
bool Field::asBoolean() const {
  const QVariant v = value();
  return v.isValid() && !v.isNull() && convert(v, FieldType::Boolean).toBool();
}
QDateTime Field::asDateTime() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  return convert(v, FieldType::DateTime).toDateTime();
}
QByteArray Field::asBytes() const { return value().toByteArray(); }

QString Field::displayText() const {
  if (onGetText) return onGetText(*this);
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (def_.type == FieldType::DateTime && !def_.displayFormat.isEmpty()) {
    return hv::sys::formatDateTime(def_.displayFormat, v.toDateTime());
  }
  if (def_.type == FieldType::Float && !def_.displayFormat.isEmpty()) {
    bool ok = false;
    const int decimals = def_.displayFormat.section(u'.', 1).size();
    const double d = v.toDouble(&ok);
    return QLocale::c().toString(d, 'f', decimals);
  }
  return asString();
}

namespace {
QHash<int, FieldClass> &fieldClasses() {
  static QHash<int, FieldClass> classes;
  return classes;
}
}  // namespace

void setDefaultFieldClass(FieldType type, FieldClass make) {
  if (make)
    fieldClasses().insert(int(type), std::move(make));
  else
    fieldClasses().remove(int(type));
}

FieldClass defaultFieldClass(FieldType type) { return fieldClasses().value(int(type)); }

}  // namespace hv::db
