/* TEST DOUBLE: not a library of the suite. Stands in for the Crystal
   Reports library ("Lumbrae"): logs every call with its arguments, writes
   the parameter text into an export's file, and calls back as a test asks
   through the TestDouble_ exports. HALVERN_DOUBLE_MINIMAL leaves out every
   optional entry point, HALVERN_DOUBLE_NO_SHOWREPORT a required one. */
#include <stdint.h>

#include "call_log.h"

/* NotifyProc is called back with its context after a show. ReportProc gets a type, a message and a
   critical flag. */
typedef void (*NotifyProc)(void *);
typedef void (*ReportProc)(void *, const char *, const char *, int);
/* Set by RegisterReportCallback and used only by TestDouble_FireReportCallback. */
static ReportProc registered = 0;
static void *registeredContext = 0;

/* Logs the window as a number, but only whether proc and context were given, since pointer values
   differ between runs. */
static void logWindowAndProc(uintptr_t parent, NotifyProc proc, void *context) {
  logInt((long)parent);
  logArg(proc ? "proc" : "noproc");
  logArg(context ? "context" : "nocontext");
}

/* Calls proc with its context right after logging. */
void PassParametersAndShow(uintptr_t parent, NotifyProc proc, void *context, const char *name, const char *params) {
  logCall("PassParametersAndShow");
  logWindowAndProc(parent, proc, context);
  logArg(name);
  logArg(params);
  logEnd();
  if (proc) proc(context);
}
void PassParametersAndExport(uintptr_t parent, NotifyProc proc, void *context, const char *name, const char *exportFile,
                             int exportType, const char *params) {
  logCall("PassParametersAndExport");
  logWindowAndProc(parent, proc, context);
  logArg(name);
  logArg(exportFile);
  logInt(exportType);
  logArg(params);
  logEnd();
  /* Writes a known marker, name, type and params, so tests can check the export; a file that
     cannot be opened is skipped without a message. */
  FILE *f = fopen(exportFile, "w");
  if (f) {
    fprintf(f, "TEST DOUBLE EXPORT\n%s\n%d\n%s", name, exportType, params);
    fclose(f);
  }
}
void GetParametersAndShow(uintptr_t parent, NotifyProc proc, void *context, const char *name) {
  logCall("GetParametersAndShow");
  logWindowAndProc(parent, proc, context);
  logArg(name);
  logEnd();
}
#ifndef HALVERN_DOUBLE_NO_SHOWREPORT
void ShowReport(const char *name, ReportProc proc, void *context) {
  logCall("ShowReport");
  logArg(name);
  logEnd();
  /* Answers at once through proc with a fixed, non-critical message. */
  if (proc) proc(context, "Crystal", "Report shown", 0);
}
#endif
void DeleteReport(const char *name) {
  logCall("DeleteReport");
  logArg(name);
  logEnd();
}
int EditParameters(const char *name) {
  logCall("EditParameters");
  logArg(name);
  logEnd();
  /* Always reports 1. */
  return 1;
}
void SetSubRptParams(int on) {
  logCall("SetSubRptParams");
  logInt(on);
  logEnd();
}
/* The comma operator makes each of these one statement. */
void CancelReport(void) { logCall("CancelReport"), logEnd(); }
void CancelViewer(void) { logCall("CancelViewer"), logEnd(); }
void ResizeViewer(void) { logCall("ResizeViewer"), logEnd(); }
void RegisterReportCallback(ReportProc proc, void *context) {
  logCall("RegisterReportCallback");
  logEnd();
  registered = proc;
  registeredContext = context;
}
#ifndef HALVERN_DOUBLE_MINIMAL
void SetShowSummary(int on) {
  logCall("SetShowSummary");
  logInt(on);
  logEnd();
}
void SetSelectPrinter(int on) {
  logCall("SetSelectPrinter");
  logInt(on);
  logEnd();
}
void SetConnectionString(const char *text) {
  logCall("SetConnectionString");
  logArg(text);
  logEnd();
}
void SetConnectionStringAllowDBOverride(const char *text) {
  logCall("SetConnectionStringAllowDBOverride");
  logArg(text);
  logEnd();
}
void PassParametersAndPrint(uintptr_t parent, NotifyProc proc, void *context, const char *name, const char *params) {
  logCall("PassParametersAndPrint");
  logWindowAndProc(parent, proc, context);
  logArg(name);
  logArg(params);
  logEnd();
}
void GetReportDescription(const char *name, char *buffer, int maxLength) {
  logCall("GetReportDescription");
  logArg(name);
  logInt(maxLength);
  logEnd();
  /* Writes at most maxLength characters plus the terminator, so buffer must hold maxLength + 1
     bytes. */
  snprintf(buffer, (size_t)maxLength + 1, "Description of %s", name);
}
#endif

/* Test-only exports. */
void TestDouble_FireReportCallback(const char *type, const char *message, int critical) {
  /* Does nothing until a callback is registered. */
  if (registered) registered(registeredContext, type, message, critical);
}
