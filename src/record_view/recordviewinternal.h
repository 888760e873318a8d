#pragma once
// Values the record window's units share.
#include <QString>

namespace recordview {

// The keep-from comment as last saved (trimmed), kept across windows.
extern QString gKeepFromCommentBaseline;
// The sentencing library named in the shared settings.
extern QString gSentencingLibraryName;

}  // namespace recordview

// The version text of the program in use (status panel 3).
QString RecordViewVersionText();
