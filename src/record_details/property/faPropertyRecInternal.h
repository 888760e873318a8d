#pragma once
// Helpers of the property record frame's units.
#include <QString>

#include <exception>

namespace hv::db {
class DataSet;
}

namespace property_frame {
QString text(const hv::db::DataSet &ds, const char *name);
bool hasRow(const hv::db::DataSet &ds);
bool fa(const QString &level);
bool editing(const hv::db::DataSet &ds);
}  // namespace property_frame
