/* TEST DOUBLE: not a library of the suite. A minimal outside library for the
   loader's tests: one entry point and a test-only setter. */
static int answer = 42;

int SampleAnswer(void) { return answer; }
void TestDouble_SetAnswer(int value) { answer = value; }
