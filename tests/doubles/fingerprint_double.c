/* TEST DOUBLE: not a library of the suite. Stands in for the fingerprint
   libraries: with HALVERN_DOUBLE_INTERFACE the interface library
   (ProcessFingerPrint), else the capture and cross-match library
   ("Fenmoor": CaptureAndMatchAllPrints, MatchAllPrints; without them when
   HALVERN_DOUBLE_NO_EXPORT). Records its calls and answers what a test sets
   through the TestDouble_ exports. */
#include <stdint.h>

#include "wide_text.h"

static uint16_t mniNo[WIDE_MAX], bookNo[WIDE_MAX], perNo[WIDE_MAX];
static int calls = 0, answer = 0, minToCapture = -1, minPercentage = -1, capture = -1;
static uintptr_t window = 0;

#if defined(HALVERN_DOUBLE_INTERFACE)
void ProcessFingerPrint(const uint16_t *book, const uint16_t *mni) {
  ++calls;
  copyWide(bookNo, book);
  copyWide(mniNo, mni);
}
#elif !defined(HALVERN_DOUBLE_NO_EXPORT)
int CaptureAndMatchAllPrints(const uint16_t *mni, const uint16_t *book, const uint16_t *per, uint16_t minCapture,
                             int32_t minPercent, int32_t doCapture, uintptr_t owner) {
  ++calls;
  copyWide(mniNo, mni);
  copyWide(bookNo, book);
  copyWide(perNo, per);
  minToCapture = minCapture;
  minPercentage = minPercent;
  capture = doCapture;
  window = owner;
  return answer;
}
int MatchAllPrints(const uint16_t *mni, const uint16_t *book, const uint16_t *per, int32_t minPercent,
                   uintptr_t owner) {
  ++calls;
  copyWide(mniNo, mni);
  copyWide(bookNo, book);
  copyWide(perNo, per);
  minToCapture = -1;
  minPercentage = minPercent;
  capture = -1;
  window = owner;
  return answer;
}
#endif

/* Test-only exports. The program unloads the capture library after each
   call: a test holds a reference of its own to read what the call got. */
void TestDouble_SetAnswer(int value) { answer = value; }
int TestDouble_Calls(void) { return calls; }
const uint16_t *TestDouble_BookNo(void) { return bookNo; }
const uint16_t *TestDouble_MNINo(void) { return mniNo; }
const uint16_t *TestDouble_PerNo(void) { return perNo; }
int TestDouble_MinToCapture(void) { return minToCapture; }
int TestDouble_MinPercentage(void) { return minPercentage; }
int TestDouble_Capture(void) { return capture; }
uintptr_t TestDouble_Window(void) { return window; }
