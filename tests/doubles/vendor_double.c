/* TEST DOUBLE: not a library of the suite. Stands in for a commissary
   vendor library: GenerateVendorTextFile records the 29 values of each call
   as one line of text ("|" between values), which a test reads through the
   TestDouble_ exports. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static char last[8192] = "";
static int calls = 0;

static void add(const char *value) {
  size_t used = strlen(last);
  if (used) strncat(last, "|", sizeof(last) - used - 1);
  used = strlen(last);
  strncat(last, value ? value : "(null)", sizeof(last) - used - 1);
}

static void addNumber(const char *format, double value) {
  char buffer[64];
  snprintf(buffer, sizeof(buffer), format, value);
  add(buffer);
}

void GenerateVendorTextFile(const char *filePath, const char *key, const char *personNo, const char *lastName,
                            const char *firstName, const char *middleName, const char *facilityCode, const char *bed,
                            const char *sex, const char *race, const char *eyes, const char *hair, const char *height,
                            const char *weight, const char *physicalAddress, const char *city, const char *state,
                            const char *zip, const char *phoneNo, const char *ssn, int32_t cellKey, double birthDate,
                            double bookDate, double bookTime, double releaseDate, double releaseTime, int federal,
                            int trusty, int triggeredByCheckOut) {
  const char *texts[] = {filePath, key,  personNo, lastName, firstName, middleName,      facilityCode,
                         bed,      sex,  race,     eyes,     hair,      height,          weight,
                         physicalAddress, city, state, zip,  phoneNo,   ssn};
  last[0] = 0;
  ++calls;
  for (unsigned i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i) add(texts[i]);
  addNumber("%.0f", (double)cellKey);
  addNumber("%.6f", birthDate);
  addNumber("%.6f", bookDate);
  addNumber("%.6f", bookTime);
  addNumber("%.6f", releaseDate);
  addNumber("%.6f", releaseTime);
  addNumber("%.0f", (double)federal);
  addNumber("%.0f", (double)trusty);
  addNumber("%.0f", (double)triggeredByCheckOut);
}

int TestDouble_Calls(void) { return calls; }
const char *TestDouble_LastCall(void) { return last; }
void TestDouble_Reset(void) {
  calls = 0;
  last[0] = 0;
}
