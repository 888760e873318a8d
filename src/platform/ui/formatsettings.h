#pragma once
// The program-wide date and time formats (Qt format strings). They start
// as the suite's usual United States formats; start-up may replace them
// from the jail configuration file. Pickers and the texts that the program
// writes into conditions and state texts use them.
#include <QString>

namespace hv::ui {

struct FormatSettings {
  QString shortDateFormat = QStringLiteral("M/d/yyyy");
  QString longDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
  QString shortTimeFormat = QStringLiteral("h:mm AP");
  QString longTimeFormat = QStringLiteral("h:mm:ss AP");
};

FormatSettings &formatSettings();

}  // namespace hv::ui
