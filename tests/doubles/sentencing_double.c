/* TEST DOUBLE: not a library of the suite. Stands in for the sentencing
   library ("Corduff2"): records the calls of its entry points and answers
   what a test sets through the TestDouble_ exports. Built without
   UpdateAllCaseValues and AddAdjustment for the missing-entry-point case. */
#include <stdint.h>

#include "wide_text.h"

static uint16_t bookNo[WIDE_MAX], mniNo[WIDE_MAX], fullName[WIDE_MAX], userName[WIDE_MAX], reserved[WIDE_MAX];
static double timeStamp = 0;
static int viewOnly = -1, released = -1, kind = -1;
static int showCalls = 0, adjustCalls = 0;
static int mark = 0; /* set by a test; a reload of the library clears it */

void ShowSentenceForm(const uint16_t *b, const uint16_t *m, const uint16_t *n, double stamp, const uint16_t *u,
                      int view, int rel) {
  ++showCalls;
  copyWide(bookNo, b);
  copyWide(mniNo, m);
  copyWide(fullName, n);
  timeStamp = stamp;
  copyWide(userName, u);
  viewOnly = view;
  released = rel;
}
int ReturnANumber(void) { return 42; }
#ifndef HALVERN_DOUBLE_NO_CASE_VALUES
void UpdateAllCaseValues(void) {}
#endif
void UpdateAllInmateValues(void) {}
#ifndef HALVERN_DOUBLE_NO_CASE_VALUES
void AddAdjustment(int k, const uint16_t *b, const uint16_t *r, const uint16_t *u) {
  ++adjustCalls;
  kind = k;
  copyWide(bookNo, b);
  copyWide(reserved, r);
  copyWide(userName, u);
}
#endif

/* Test-only exports. */
void TestDouble_SetMark(int value) { mark = value; }
int TestDouble_Mark(void) { return mark; }
int TestDouble_ShowCalls(void) { return showCalls; }
int TestDouble_AdjustCalls(void) { return adjustCalls; }
const uint16_t *TestDouble_BookNo(void) { return bookNo; }
const uint16_t *TestDouble_MNINo(void) { return mniNo; }
const uint16_t *TestDouble_FullName(void) { return fullName; }
const uint16_t *TestDouble_UserName(void) { return userName; }
const uint16_t *TestDouble_Reserved(void) { return reserved; }
double TestDouble_TimeStamp(void) { return timeStamp; }
int TestDouble_ViewOnly(void) { return viewOnly; }
int TestDouble_Released(void) { return released; }
int TestDouble_Kind(void) { return kind; }
