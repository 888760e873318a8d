#include "platform/ui/formatsettings.h"

namespace hv::ui {

FormatSettings &formatSettings() {
  static FormatSettings settings;
  return settings;
}

}  // namespace hv::ui
