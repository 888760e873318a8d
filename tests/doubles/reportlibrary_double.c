/* TEST DOUBLE: not a library of the suite. Stands in for the outside report
   libraries ("Tesmor", "Pallwick", "Pallmere"): logs every call with its
   arguments and answers what a test sets through the TestDouble_ exports.
   HALVERN_DOUBLE_MINIMAL keeps only the required entry points,
   HALVERN_DOUBLE_NO_PREVIEW3 leaves out PreviewReport3,
   HALVERN_DOUBLE_NO_INITIALIZE leaves out Initialize. */
#include <stdint.h>

#include "call_log.h"

static int paramCount = 0;
static char paramNames[8192];
static int wasPrinted = 1;
static uintptr_t previewer = 0;

static void logReport(const char *name, const char *number, const char *user, int isCopy, const char *params) {
  logCall(name);
  logArg(number);
  logArg(user);
  logInt(isCopy);
  logArg(params);
}

#ifndef HALVERN_DOUBLE_NO_INITIALIZE
void Initialize(uintptr_t owner) {
  logCall("Initialize");
  logEnd();
  (void)owner;
}
#endif
uintptr_t CreatePreviewer(void) {
  logCall("CreatePreviewer"), logEnd();
  return previewer;
}
void FreePreviewer(void) { logCall("FreePreviewer"), logEnd(); }
void ResetPreview(void) { logCall("ResetPreview"), logEnd(); }
void PrintReport(const char *number, const char *user, int isCopy, const char *params) {
  logReport("PrintReport", number, user, isCopy, params);
  logEnd();
}
void PreviewReport(const char *number, const char *user, int isCopy, const char *params) {
  logReport("PreviewReport", number, user, isCopy, params);
  logEnd();
}
void Uninitialize(void) { logCall("Uninitialize"), logEnd(); }

#ifndef HALVERN_DOUBLE_MINIMAL
void PreviewReport2(const char *number, const char *user, int isCopy, const char *params, int usePreviewer) {
  logReport("PreviewReport2", number, user, isCopy, params);
  logInt(usePreviewer);
  logEnd();
}
#ifndef HALVERN_DOUBLE_NO_PREVIEW3
void PreviewReport3(const char *number, const char *user, int isCopy, const char *params, int usePreviewer,
                    int *printed) {
  logReport("PreviewReport3", number, user, isCopy, params);
  logInt(usePreviewer);
  logInt(*printed);
  logEnd();
  *printed = wasPrinted;
}
#endif
void SaveReportToPDF(const char *file, const char *number, const char *user, int isCopy, const char *params) {
  logCall("SaveReportToPDF");
  logArg(file);
  logReport("", number, user, isCopy, params);
  logEnd();
  FILE *f = fopen(file, "w");
  if (f) {
    fputs("%PDF-1.4\n% TEST DOUBLE\n", f);
    fclose(f);
  }
}
void DesignReport(const char *number, const char *user, int isCopy, const char *params) {
  logReport("DesignReport", number, user, isCopy, params);
  logEnd();
}
void SetLabels(const char *number, const char *user, int isCopy, const char *params) {
  logReport("SetLabels", number, user, isCopy, params);
  logEnd();
}
void SetReportID(const char *id) {
  logCall("SetReportID");
  logArg(id);
  logEnd();
}
/* Fills the buffers in order from the names set by the test (one per line,
   an empty line an empty name), each cut at maxLength characters. */
void GetParamNames(char **buffers, int count, int maxLength) {
  logCall("GetParamNames");
  logInt(count);
  logInt(maxLength);
  logEnd();
  const char *p = paramNames;
  for (int i = 0; i < count && *p; ++i) {
    const char *end = strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    size_t k = n < (size_t)maxLength ? n : (size_t)maxLength;
    memcpy(buffers[i], p, k);
    buffers[i][k] = 0;
    p += n + (end ? 1 : 0);
  }
}
void GetParamValue(const char *name, uint16_t *buffer, int maxLength) {
  logCall("GetParamValue");
  logArg(name);
  logInt(maxLength);
  logEnd();
  /* "Val \u00e9 <name>" in UTF-16: a character beyond ASCII. */
  int i = 0;
  buffer[i++] = 'V', buffer[i++] = 'a', buffer[i++] = 'l', buffer[i++] = ' ', buffer[i++] = 0x00e9, buffer[i++] = ' ';
  for (const char *c = name; *c && i < maxLength; ++c) buffer[i++] = (uint16_t)(unsigned char)*c;
  buffer[i] = 0;
}
void SetParamValue(const char *name, const char *value) {
  logCall("SetParamValue");
  logArg(name);
  logArg(value);
  logEnd();
}
int GetParamCount(void) {
  logCall("GetParamCount"), logEnd();
  return paramCount;
}
#endif

/* Test-only exports. */
void TestDouble_SetParams(int count, const char *names) {
  paramCount = count;
  strncpy(paramNames, names ? names : "", sizeof paramNames - 1);
}
void TestDouble_SetWasPrinted(int value) { wasPrinted = value; }
void TestDouble_SetPreviewer(uintptr_t window) { previewer = window; }
