#pragma once
// The error log: exception handlers that drop an error record its text
// here, in the program's log file.
#include <QString>

// Appends one line: time stamp, user, context, code and message.
// Never throws; a log that cannot be written loses the line.
void WriteErrorLog(const QString &context, const QString &message, int code);

// The program's log file. Until set (start-up sets the program's
// configured log file), the file named after the program file with
// "_Error.log" in place of its extension, in the program's folder. A line
// that cannot be written there goes to a file of that name in the user's
// data folder.
void SetErrorLogFileName(const QString &fileName);
QString ErrorLogFileName();
