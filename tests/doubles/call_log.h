/* TEST DOUBLE helper: a log of the calls a double received, one line per
   call ("Name|argument|argument"), read back by the tests. */
#pragma once
#include <stdio.h>
#include <string.h>

#define CALL_LOG_SIZE 65536
static char callLog[CALL_LOG_SIZE];

static void logAppend(const char *text) {
  size_t used = strlen(callLog);
  if (used + strlen(text) + 1 < CALL_LOG_SIZE) strcat(callLog, text);
}
static void logCall(const char *name) { logAppend(name); }
static void logArg(const char *text) {
  logAppend("|");
  logAppend(text ? text : "(null)");
}
static void logInt(long value) {
  char b[32];
  snprintf(b, sizeof b, "%ld", value);
  logArg(b);
}
static void logEnd(void) { logAppend("\n"); }

const char *TestDouble_Log(void) { return callLog; }
void TestDouble_ClearLog(void) { callLog[0] = 0; }
