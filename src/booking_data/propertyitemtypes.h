#pragma once
// The property item types (choices of group 20 of the configuration
// database; 20001 is cash) as the property screens and the property report
// show them.
#include <QString>

// The long description of the type; empty for an unknown one or without
// the jail configuration module. Read once per configuration connection.
QString PropertyItemTypeText(const QString &choiceId);
