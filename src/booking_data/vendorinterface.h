#pragma once
// The entry point of a commissary vendor library (CFGVENDOR.INTERFACE_DLL):
// one call per booking handed over. See docs/outside-libraries.md.
#include <cstdint>

extern "C" {
// Texts are UTF-8 and end with a zero byte; date-times are day numbers
// counted from 30 December 1899 with the time of day as the fraction (0:
// none); flags are 0 or 1.
using GenerateVendorTextFileProc = void (*)(
    const char *filePath, const char *key, const char *personNo, const char *lastName, const char *firstName,
    const char *middleName, const char *facilityCode, const char *bed, const char *sex, const char *race,
    const char *eyes, const char *hair, const char *height, const char *weight, const char *physicalAddress,
    const char *city, const char *state, const char *zip, const char *phoneNo, const char *ssn, std::int32_t cellKey,
    double birthDate, double bookDate, double bookTime, double releaseDate, double releaseTime, int federal, int trusty,
    int triggeredByCheckOut);
}
