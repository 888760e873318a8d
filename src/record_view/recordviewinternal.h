#pragma once
// Values the record window's units share.
#include <QString>

class QWidget;

namespace recordview {

// The keep-from comment as last saved (trimmed), kept across windows.
extern QString gKeepFromCommentBaseline;
// The sentencing library named in the shared settings.
extern QString gSentencingLibraryName;

// The fingerprint capture and cross-match library as configured (library
// folder + Karrow/CaptureFingerPrintsDll) and its minimum match percentage.
QString CaptureFingerPrintsLibrary();
int CaptureFingerPrintsMinPercentage();
// Asks whether to try the fingerprints again (Yes, No, Cancel; caption
// "Confirm"); the modal result.
int AskFingerPrintTryAgain(const QString &text, QWidget *parent);

}  // namespace recordview

// The version text of the program in use (status panel 3).
QString RecordViewVersionText();
