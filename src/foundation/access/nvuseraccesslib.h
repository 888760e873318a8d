#pragma once
// Access levels: the two-letter texts "XX" (no access), "LA" (limited
// access) and "FA" (full access) and their enumeration.
#include <QString>

enum TNvAccessLevel { salNone, salLimited, salFull };

// The level of a text, compared in capitals but not trimmed:
// hv::sys::ConvertError "Invalid access level '<text>'" for anything else.
TNvAccessLevel AccessLevelFromText(const QString &AText);
