#pragma once
// The suite's sentencing library ("Corduff2.dll" by default, shared setting
// Sentencing/DLLName): the sentence window of an inmate and the sentence
// adjustments live there. The library is loaded on first use from the
// suite's library folder and stays loaded for the rest of the run; its five
// entry points are resolved by name. Main thread only.
//
// Wide texts are zero-terminated UTF-16; Booleans are ints (0 or 1); the
// booking time stamp is a day number (days since 30 December 1899, the time
// as the fraction, see platform/sys/daynumber.h).
#include <QString>

namespace hv::sys {
class OutsideLibrary;
}

namespace SentencingDll {

// The booking's sentence window, modal inside the library; returns when the
// officer closes it.
using TShowSentenceForm = void (*)(const char16_t *BookNo, const char16_t *MNINo, const char16_t *FullName,
                                   double BookTimeStamp, const char16_t *UserName, int ViewOnly, int Released);
// The adjustment window of a booking (gain or loss days); the first
// argument is always 0, the third an empty text.
using TAddAdjustment = void (*)(int Kind, const char16_t *BookNo, const char16_t *Reserved, const char16_t *UserName);
// Entry points that must be there for the library to load but that this
// program never calls; their arguments are the library's own.
using TUnusedEntryPoint = void (*)();

// Valid only while a library is loaded (LoadSentencingDll returned true).
extern TShowSentenceForm ShowSentenceForm;
extern TUnusedEntryPoint ReturnANumber;
extern TUnusedEntryPoint UpdateAllCaseValues;
extern TUnusedEntryPoint UpdateAllInmateValues;
extern TAddAdjustment AddAdjustment;

}  // namespace SentencingDll

// Makes the named library the loaded one; true when it is loaded and all
// five entry points are there. The same name again answers at once; another
// name unloads the first library before loading. A missing file, or a name
// that is not a plain file name, gives false without a message; a missing
// entry point shows two messages for the first missing one and unloads the
// library again.
bool LoadSentencingDll(const QString &DLLName);

// For a screen that needs the library: LoadSentencingDll, and when the file
// itself could not be loaded, the officer is told "<name>.so could not be
// loaded." (a missing entry point has already said its own messages).
bool OpenSentencingLibrary(const QString &DLLName);

// One entry point by its exported name, or nullptr after the two messages
// (the loader's text with the procedure and the library named, then the
// compatibility warning).
void *GetSentencingProc(hv::sys::OutsideLibrary &library, const QString &ProcName);

// Program end (and tests): unloads the library and forgets its name.
void UnloadSentencingDll();
