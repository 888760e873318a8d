/* TEST DOUBLE: not a library of the suite. Stands in for the master name
   index link library ("Ravlin") and the master business index link library
   ("Ravmont"): records its calls and answers what a test sets through the
   TestDouble_ exports. */
#include <stdint.h>
#include <string.h>

static char answer[64] = "";
static char lastNumber[64], lastUser[64], lastDescription[64], lastType[64];
static uintptr_t lastWindow = 0;
static int calls = 0;
static void (*during)(void *) = 0;
static void *duringContext = 0;

static void copy(char *to, const char *from) {
  strncpy(to, from ? from : "", 63);
  to[63] = 0;
}

void SetAppHandle(uintptr_t window) { lastWindow = window; }

static void answerInto(char *buffer) {
  ++calls;
  if (during) during(duringContext);
  /* Writes at most 24 characters and the terminating zero, as the suite's library does. */
  strncpy(buffer, answer, 24);
  buffer[24] = 0;
}

#ifdef HALVERN_DOUBLE_BUSINESS
void MasterBusinessIndex_LinkedByType(const char *number, const char *user, const char *description,
                                      const char *typeKey, char *result) {
  copy(lastNumber, number);
  copy(lastUser, user);
  copy(lastDescription, description);
  copy(lastType, typeKey);
  answerInto(result);
}
#elif !defined(HALVERN_DOUBLE_NO_LINK_EXPORT)
void MasterNameIndex_Linked(const char *number, const char *user, const char *description, char *result) {
  copy(lastNumber, number);
  copy(lastUser, user);
  copy(lastDescription, description);
  lastType[0] = 0;
  answerInto(result);
}
#endif

/* Test-only exports. */
void TestDouble_SetAnswer(const char *text) { copy(answer, text); }
void TestDouble_SetDuringCall(void (*callback)(void *), void *context) {
  during = callback;
  duringContext = context;
}
int TestDouble_Calls(void) { return calls; }
const char *TestDouble_LastNumber(void) { return lastNumber; }
const char *TestDouble_LastUser(void) { return lastUser; }
const char *TestDouble_LastDescription(void) { return lastDescription; }
const char *TestDouble_LastType(void) { return lastType; }
uintptr_t TestDouble_LastWindow(void) { return lastWindow; }
