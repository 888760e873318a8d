/* The object host of the CIC facade library ("Nolvane.CIC.Facade.so").
 *
 * The crime-information-center facade is an outside library that a site
 * provides. The program loads it from its own folder and reaches every
 * object inside it through the plain C functions below: start the host,
 * create objects by type name, read and write properties and invoke methods
 * by name, walk dictionaries and enumerables, and receive events through a
 * C callback. Values cross as a tagged variant. See docs/cic-facade.md.
 *
 * Texts are UTF-8, zero-terminated. Every function may be called from any
 * thread; events may be raised from any thread of the library.
 */
#ifndef HALVERN_CLRHOSTABI_H
#define HALVERN_CLRHOSTABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; hvclr_AbiVersion() must return it. */
#define HVCLR_ABI_VERSION 1

/* Status codes. */
#define HVCLR_OK 0
#define HVCLR_E_FAIL (-1)            /* any failure; hvclr_LastError() says why */
#define HVCLR_E_NO_MEMBER (-2)       /* no property, method or event of that name */
#define HVCLR_E_INCORRECT_VERSION (-3) /* the runtime the configuration asks for is missing */

/* An object of the library, reference counted. */
typedef struct hvclr_object hvclr_object;

enum hvclr_type {
  HVCLR_NULL = 0,      /* null, empty or cleared */
  HVCLR_BOOL = 1,      /* integer: 0 or 1 */
  HVCLR_INT = 2,       /* integer */
  HVCLR_FLOAT = 3,     /* number */
  HVCLR_DATETIME = 4,  /* number: days since 1899-12-30, the fraction the time of day */
  HVCLR_STRING = 5,    /* text */
  HVCLR_OBJECT = 6,    /* object */
  HVCLR_STRINGS = 7    /* strings, count: an array of texts */
};

typedef struct hvclr_value {
  int32_t type;          /* enum hvclr_type */
  int32_t count;         /* HVCLR_STRINGS: number of texts */
  int64_t integer;       /* HVCLR_BOOL, HVCLR_INT */
  double number;         /* HVCLR_FLOAT, HVCLR_DATETIME */
  const char *text;      /* HVCLR_STRING */
  hvclr_object *object;  /* HVCLR_OBJECT */
  const char *const *strings; /* HVCLR_STRINGS */
} hvclr_value;

/* Called when an object raises an event. `sender` and `args` are lent for
 * the call (hvclr_AddRef to keep them). Returns HVCLR_OK; a handler never
 * fails towards the library. */
typedef int32_t (*hvclr_event_callback)(void *context, hvclr_object *sender, hvclr_object *args);

/* HVCLR_ABI_VERSION of the library. */
int32_t hvclr_AbiVersion(void);
/* Starts the host with the program's configuration file (the program file
 * with ".config" appended). A second start does nothing. */
int32_t hvclr_Start(const char *configFile);
/* The text of the last failure on the calling thread. */
const char *hvclr_LastError(void);

/* A new object of `typeName`, constructed with the arguments; NULL on
 * failure. The caller holds one reference. */
hvclr_object *hvclr_Create(const char *typeName, const hvclr_value *args, int32_t argCount);
void hvclr_AddRef(hvclr_object *object);
void hvclr_Release(hvclr_object *object);

/* Values handed out (`out`, `result`, enumerated items) belong to the
 * caller until hvclr_FreeValue: its texts and its object reference. */
void hvclr_FreeValue(hvclr_value *value);

int32_t hvclr_GetProperty(hvclr_object *object, const char *name, hvclr_value *out);
int32_t hvclr_SetProperty(hvclr_object *object, const char *name, const hvclr_value *value);
/* `result` may be NULL; a method without a result gives HVCLR_NULL. */
int32_t hvclr_Invoke(hvclr_object *object, const char *method, const hvclr_value *args, int32_t argCount,
                     hvclr_value *result);
/* The object's own text. */
int32_t hvclr_ToString(hvclr_object *object, hvclr_value *out);

/* Collections. A dictionary yields key and value; any other enumerable its
 * items as value (key HVCLR_NULL). hvclr_GetEnumerator gives NULL for an
 * object that is not enumerable. hvclr_MoveNext gives 1 with an item, 0 at
 * the end, a negative status on failure. */
int32_t hvclr_IsDictionary(hvclr_object *object);
hvclr_object *hvclr_GetEnumerator(hvclr_object *object);
int32_t hvclr_Reset(hvclr_object *enumerator);
int32_t hvclr_MoveNext(hvclr_object *enumerator, hvclr_value *key, hvclr_value *value);

/* Sets (or, with a NULL callback, clears) the one handler of the object's
 * event `eventName`. */
int32_t hvclr_SetEventHandler(hvclr_object *object, const char *eventName, hvclr_event_callback callback,
                              void *context);

#ifdef __cplusplus
}
#endif

#endif
