#pragma once
// A report text handler of the assessment layouts that reports its own
// failure as every layout's handlers do: the error text with
// " / procedure : <class>.<rule>" to the error log, the default cursor, a
// warning with " / procedure: <class>.<rule>", and printing goes on.
#include "platform/report/items.h"

namespace hv::assessments {

hv::report::TextHandler GuardedText(const QString &className, const char *rule, hv::report::TextHandler handler);

}  // namespace hv::assessments
