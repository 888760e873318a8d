/* TEST DOUBLE helper: copies of zero-terminated UTF-16 texts that the
   doubles keep for the tests to read back. */
#pragma once
#include <stdint.h>

#define WIDE_MAX 256
static void copyWide(uint16_t *to, const uint16_t *from) {
  int i = 0;
  if (from)
    for (; i < WIDE_MAX - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}
