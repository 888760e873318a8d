/* TEST DOUBLE: not the suite's CIC facade library. Stands in for
   "Nolvane.CIC.Facade.so": implements the object host interface
   (src/devices/cic/clrhostabi.h) with a few object types, records every
   call, and answers and raises events as a test sets through the
   TestFacade_ exports, also from a thread of its own.

   Types: "Nolvane.CIC.Facade.CICFacade" (the facade), "Test.Bag" (any
   property), "Test.Dictionary" (Add, Clear, Count), "Test.List" (Add),
   "Test.Raiser" (method Raise(withValue) raises its event "Ping"). */
#include <atomic>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/cic/clrhostabi.h"

// An owned copy of an hvclr_value. The type selects which field matters; text and strings are
// private copies, and object holds one reference that clearValue gives back.
struct Value {
  int type = HVCLR_NULL;
  int64_t integer = 0;
  double number = 0;
  std::string text;
  hvclr_object *object = nullptr;
  std::vector<std::string> strings;
};

// The callback and context registered for one event name. A null callback means no handler, and
// raise then just returns HVCLR_OK.
struct Handler {
  hvclr_event_callback callback = nullptr;
  void *context = nullptr;
};

// One struct serves every kind of object; the kind string picks the behaviour in GetProperty and
// Invoke. refs starts at 1 for the creator's reference, and release deletes the object when the
// count reaches zero.
struct hvclr_object {
  std::atomic<int> refs{1};
  std::string kind;
  std::map<std::string, Value> props;
  std::vector<std::pair<std::string, std::string>> entries;  // dictionary
  std::vector<Value> items;                                  // list
  std::map<std::string, Handler> events;
  hvclr_object *source = nullptr;  // enumerator
  size_t position = 0;
};

namespace {

// Recursive because hvclr_Invoke holds it while invokeFacade calls record and raise, which lock
// again. A handler run inside raise may also call back into locked entry points on the same
// thread.
std::recursive_mutex lock_;
int abiVersion = HVCLR_ABI_VERSION;
int startResult = HVCLR_OK;
int loginMode = 0;  // 0: never completes, 1: at once, 2: from a thread of its own
// Answered as the facade's IsInitialized and as SubType 1 or 2 of login results.
int initialized = 1;
// While empty, PopUpQueryView behaves as cancelled and returns no object.
std::string queryAnswer;
// A facade method named here fails with HVCLR_E_FAIL before any other handling.
std::string failingMethod;
// Request and response id pairs; each pair is answered with a DidReceiveNewMessage on a thread of
// its own after a query is returned.
std::vector<std::pair<std::string, std::string>> repliesAfterQuery;
// calls gathers one line per recorded call for TestFacade_Calls; configFile keeps the last Start
// argument.
std::string calls, configFile;
// The most recently created facade, cleared when its last reference is released.
hvclr_object *facade = nullptr;
std::vector<std::thread> threads;
// Thread-local, so hvclr_LastError returns the error set by a failure on the same thread.
thread_local std::string lastError;

// Takes the lock because helper threads record calls too.
void record(const std::string &line) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  calls += line + "\n";
}

// refs is atomic, so counting needs no lock.
void retain(hvclr_object *o) {
  if (o) ++o->refs;
}
void release(hvclr_object *o);

// Strings are copied and objects retained. A null string or null object becomes HVCLR_NULL, so
// later code never follows a null pointer.
Value copyIn(const hvclr_value &v) {
  Value r;
  r.type = v.type;
  r.integer = v.integer;
  r.number = v.number;
  if (v.type == HVCLR_STRING && v.text) r.text = v.text;
  if (v.type == HVCLR_STRING && !v.text) r.type = HVCLR_NULL;
  if (v.type == HVCLR_OBJECT) {
    r.object = v.object;
    retain(r.object);
    if (!r.object) r.type = HVCLR_NULL;
  }
  // Reads exactly count entries from the caller's string array.
  if (v.type == HVCLR_STRINGS)
    for (int i = 0; i < v.count; ++i) r.strings.push_back(v.strings[i]);
  return r;
}

// Gives back the held reference, then resets the slot to a null value.
void clearValue(Value &v) {
  if (v.object) release(v.object);
  v = Value();
}

// When the last reference goes, it releases every property and item value and the enumerator's
// source; dictionary entries are plain strings and need nothing.
void release(hvclr_object *o) {
  if (!o || --o->refs > 0) return;
  for (auto &p : o->props) clearValue(p.second);
  for (auto &i : o->items) clearValue(i);
  release(o->source);
  delete o;
}

// Uses malloc so that hvclr_FreeValue can hand the text back with std::free.
char *dup(const std::string &s) {
  char *p = static_cast<char *>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// Fills out with a copy the caller owns and frees through hvclr_FreeValue: strings are malloc'd,
// objects retained, and string lists become a calloc'd array. Zeroing first leaves every unused
// field null.
void copyOut(const Value &v, hvclr_value *out) {
  if (!out) return;
  std::memset(out, 0, sizeof *out);
  out->type = v.type;
  out->integer = v.integer;
  out->number = v.number;
  if (v.type == HVCLR_STRING) out->text = dup(v.text);
  if (v.type == HVCLR_OBJECT) {
    out->object = v.object;
    retain(v.object);
  }
  if (v.type == HVCLR_STRINGS) {
    // The extra slot, zeroed by calloc, ends the array with a null pointer.
    auto **list = static_cast<const char **>(std::calloc(v.strings.size() + 1, sizeof(char *)));
    for (size_t i = 0; i < v.strings.size(); ++i) list[i] = dup(v.strings[i]);
    out->strings = list;
    out->count = int32_t(v.strings.size());
  }
}

Value text(const std::string &s) {
  Value v;
  v.type = HVCLR_STRING;
  v.text = s;
  return v;
}
// Defaults to HVCLR_INT; with HVCLR_BOOL the same integer field holds true or false.
Value integer(int64_t i, int type = HVCLR_INT) {
  Value v;
  v.type = type;
  v.integer = i;
  return v;
}
// Takes no new reference, so the fresh reference from make() moves into the Value.
Value object(hvclr_object *o) {  // takes the reference
  Value v;
  v.type = HVCLR_OBJECT;
  v.object = o;
  return v;
}

// The new object has one reference, owned by the caller.
hvclr_object *make(const std::string &kind) {
  auto *o = new hvclr_object;
  o->kind = kind;
  return o;
}

// Gives the text used in the call log and stored as dictionary keys and values. For example,
// Add(5, "x") stores the pair "5","x", and a float 46000.5 prints as "46000.500000" through
// std::to_string.
std::string describe(const Value &v) {
  switch (v.type) {
    case HVCLR_NULL: return "null";
    case HVCLR_BOOL: return v.integer ? "true" : "false";
    case HVCLR_INT: return std::to_string(v.integer);
    case HVCLR_FLOAT:
    case HVCLR_DATETIME: return std::to_string(v.number);
    case HVCLR_STRING: return v.text;
    // copyIn turns null objects into HVCLR_NULL, so this only sees objects that are set.
    case HVCLR_OBJECT: return "<" + v.object->kind + ">";
    case HVCLR_STRINGS: {
      std::string s = "[";
      for (size_t i = 0; i < v.strings.size(); ++i) s += (i ? "," : "") + v.strings[i];
      return s + "]";
    }
  }
  return "?";
}

// Joins the described arguments with '|', for example "DOE|1|null".
std::string describeArgs(const hvclr_value *args, int32_t n) {
  std::string s;
  for (int32_t i = 0; i < n; ++i) s += (i ? "|" : "") + describe(copyIn(args[i]));
  return s;
}

// Raises `event` of `o` with arguments whose "Value" is `value` (taken).
int32_t raise(hvclr_object *o, const std::string &event, hvclr_object *value) {
  // The lock is held across the callback, so raises from helper threads are serialized with every
  // other locked call.
  std::lock_guard<std::recursive_mutex> g(lock_);
  // A fresh EventArgs for each raise. Its Value property stays absent when value is null, and
  // GetProperty then answers null for it.
  hvclr_object *args = make("EventArgs");
  if (value) args->props["Value"] = object(value);
  int32_t r = HVCLR_OK;
  auto h = o->events.find(event);
  if (h != o->events.end() && h->second.callback) r = h->second.callback(h->second.context, o, args);
  // Drops the double's reference once the handler returns; a handler that keeps args must have
  // retained it.
  release(args);
  return r;
}

// The message fields are derived from the response id, so "R1" gives Data "REPLY R1" and
// RawMessageString "RAW R1". TagSet is a bag holding NAM.
hvclr_object *message(const std::string &requestId, const std::string &responseId) {
  hvclr_object *m = make("CICMessage");
  m->props["RequestID"] = text(requestId);
  m->props["ResponseID"] = text(responseId);
  m->props["Data"] = text("REPLY " + responseId);
  m->props["RawMessageString"] = text("RAW " + responseId);
  hvclr_object *tags = make("Test.Bag");
  tags->props["NAM"] = text("DOE,JOHN");
  m->props["TagSet"] = object(tags);
  return m;
}

// SubType is 1 while initialized is set and 2 otherwise; ExtendedData is left null.
hvclr_object *loginResult() {
  hvclr_object *r = make("LoginResult");
  r->props["FullError"] = text("");
  r->props["Message"] = text("Logged in");
  r->props["Type"] = integer(1);
  r->props["SubType"] = integer(initialized ? 1 : 2);
  r->props["ExtendedData"] = Value();  // null: an empty dictionary
  return r;
}

// Keeps the thread so JoinAtUnload can wait for it.
void onThread(std::function<void()> f) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  threads.emplace_back(std::move(f));
}

// Its static destructor joins every started thread when the library is unloaded. The list is
// swapped out under the lock and joined outside it, so threads that still need the lock can
// finish.
struct JoinAtUnload {
  ~JoinAtUnload() {
    std::vector<std::thread> t;
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      t.swap(threads);
    }
    for (auto &th : t) th.join();
  }
} joinAtUnload;

// Reached from hvclr_Invoke with the lock held. failingMethod is checked first, so any method,
// LogIn included, can be made to fail.
int32_t invokeFacade(hvclr_object *o, const std::string &method, const hvclr_value *args, int32_t n, hvclr_value *result) {
  if (method == failingMethod) {
    lastError = "The CIC web service cannot be reached";
    return HVCLR_E_FAIL;
  }
  if (method == "LogIn") {
    if (loginMode == 1) {
      // Mode 1 raises before LogIn returns, so the handler runs inside the caller's Invoke.
      raise(o, "LoginComplete", loginResult());
    } else if (loginMode == 2) {
      // The extra reference keeps the facade alive until the thread has finished raising.
      retain(o);
      onThread([o] {
        raise(o, "LoginComplete", loginResult());
        release(o);
      });
    }
    return HVCLR_OK;
  }
  if (method == "LogOut" || method == "PostQuery") return HVCLR_OK;
  if (method == "PopUpQueryView") {
    hvclr_object *params = o->props["ParamStringDictionary"].object;
    std::string p;
    // Writes the entries as key=value joined by ';', so two entries log as "Params A=1;B=2".
    for (auto &e : params->entries) p += (p.empty() ? "" : ";") + e.first + "=" + e.second;
    record("Params " + p);
    if (queryAnswer.empty()) return HVCLR_OK;  // cancelled: nothing
    // Builds the query with a fixed time of 46000.5 and a copy of the parameter entries as its
    // request values.
    hvclr_object *q = make("CICQuery");
    q->props["RequestId"] = text(queryAnswer);
    q->props["MessageType"] = text("QWP");
    q->props["Subject"] = text("Wanted person");
    Value t;
    t.type = HVCLR_DATETIME;
    t.number = 46000.5;
    q->props["Time"] = t;
    hvclr_object *values = make("Test.Dictionary");
    values->entries = params->entries;
    q->props["RequestValues"] = object(values);
    // copyOut takes a reference for the caller, and release(q) then drops the creation reference,
    // leaving the caller's as the only one.
    copyOut(object(q), result);
    release(q);
    // Each helper raise takes lock_, so it waits until the current hvclr_Invoke returns and
    // releases the lock.
    for (auto &r : repliesAfterQuery) {
      retain(o);
      onThread([o, r] {
        raise(o, "DidReceiveNewMessage", message(r.first, r.second));
        release(o);
      });
    }
    return HVCLR_OK;
  }
  if (method == "SelectMessage") {
    // The third argument's text becomes RequestID and the response id is "SELECTED". With fewer
    // than three arguments, or a null text, the request id is empty.
    copyOut(object(message(n > 2 && args[2].text ? args[2].text : "", "SELECTED")), result);
    if (result && result->object) release(result->object);  // copyOut took one more
    return HVCLR_OK;
  }
  // Any other facade method fails with HVCLR_E_NO_MEMBER and an error naming it.
  lastError = "No method " + method;
  return HVCLR_E_NO_MEMBER;
}

}  // namespace

extern "C" {

// Tests can change the reported version through TestFacade_SetAbiVersion.
int32_t hvclr_AbiVersion(void) { return abiVersion; }

// Logs the config and keeps it for TestFacade_ConfigFile, with null taken as empty. It returns
// startResult and sets an error text when that is not HVCLR_OK.
int32_t hvclr_Start(const char *config) {
  record(std::string("Start ") + (config ? config : ""));
  configFile = config ? config : "";
  if (startResult != HVCLR_OK) lastError = "The runtime could not be started";
  return startResult;
}

const char *hvclr_LastError(void) { return lastError.c_str(); }

// The facade starts with preset properties, including an empty parameter dictionary. Only the four
// Test kinds are created otherwise; any other type returns null with an error.
hvclr_object *hvclr_Create(const char *typeName, const hvclr_value *args, int32_t argCount) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  const std::string type = typeName ? typeName : "";
  record("Create " + type + "(" + describeArgs(args, argCount) + ")");
  if (type == "Nolvane.CIC.Facade.CICFacade") {
    hvclr_object *o = make(type);
    o->props["StateCode"] = text("");
    o->props["MessageRefreshIntervalSeconds"] = integer(60);
    o->props["IsCICQueryConfigDownloaded"] = integer(1, HVCLR_BOOL);
    o->props["ParamStringDictionary"] = object(make("Test.Dictionary"));
    // Remembered for the TestFacade_Raise exports; a later Create replaces it.
    facade = o;
    return o;
  }
  if (type == "Test.Bag" || type == "Test.Dictionary" || type == "Test.List" || type == "Test.Raiser") return make(type);
  lastError = "Unknown type " + type;
  return nullptr;
}

void hvclr_AddRef(hvclr_object *o) { retain(o); }

void hvclr_Release(hvclr_object *o) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // The facade is forgotten before its last reference goes, so TestFacade_HasFacade reports 0 and
  // the raise exports return -1.
  if (o == facade && o->refs == 1) facade = nullptr;
  release(o);
}

// Frees what copyOut allocated, then zeroes the value so a second call does nothing.
void hvclr_FreeValue(hvclr_value *v) {
  if (!v) return;
  if (v->type == HVCLR_STRING) std::free(const_cast<char *>(v->text));
  if (v->type == HVCLR_OBJECT) hvclr_Release(v->object);
  if (v->type == HVCLR_STRINGS) {
    for (int i = 0; i < v->count; ++i) std::free(const_cast<char *>(v->strings[i]));
    std::free(const_cast<const char **>(v->strings));
  }
  std::memset(v, 0, sizeof *v);
}

int32_t hvclr_GetProperty(hvclr_object *o, const char *name, hvclr_value *out) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  const std::string n = name;
  // IsInitialized is read live from the setting, not stored as a property.
  if (o->kind == "Nolvane.CIC.Facade.CICFacade" && n == "IsInitialized") {
    copyOut(integer(initialized, HVCLR_BOOL), out);
    return HVCLR_OK;
  }
  auto p = o->props.find(n);
  if (p == o->props.end()) {
    // These kinds answer any unknown property with null instead of an error.
    if (o->kind == "Test.Bag" || o->kind == "EventArgs" || o->kind == "LoginResult") {
      copyOut(Value(), out);
      return HVCLR_OK;
    }
    lastError = "No property " + n;
    return HVCLR_E_NO_MEMBER;
  }
  copyOut(p->second, out);
  return HVCLR_OK;
}

int32_t hvclr_SetProperty(hvclr_object *o, const char *name, const hvclr_value *value) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Logged before the property is stored; the value it replaces gives back its reference.
  Value v = copyIn(*value);
  record(std::string("Set ") + name + "=" + describe(v));
  Value &slot = o->props[name];
  clearValue(slot);
  slot = v;
  return HVCLR_OK;
}

int32_t hvclr_Invoke(hvclr_object *o, const char *method, const hvclr_value *args, int32_t n, hvclr_value *result) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  const std::string m = method;
  if (result) std::memset(result, 0, sizeof *result);
  // Dictionary calls are left out of the call log.
  if (o->kind != "Test.Dictionary") record("Invoke " + m + "(" + describeArgs(args, n) + ")");
  if (o->kind == "Nolvane.CIC.Facade.CICFacade") return invokeFacade(o, m, args, n, result);
  if (o->kind == "Test.Dictionary" && m == "Clear") {
    o->entries.clear();
    return HVCLR_OK;
  }
  // Add takes exactly two arguments and stores their described texts; any other count falls
  // through to the no-member error.
  if (o->kind == "Test.Dictionary" && m == "Add" && n == 2) {
    o->entries.emplace_back(describe(copyIn(args[0])), describe(copyIn(args[1])));
    return HVCLR_OK;
  }
  if (o->kind == "Test.Dictionary" && m == "Count") {
    copyOut(integer(int64_t(o->entries.size())), result);
    return HVCLR_OK;
  }
  if (o->kind == "Test.List" && m == "Add" && n == 1) {
    o->items.push_back(copyIn(args[0]));
    return HVCLR_OK;
  }
  if (o->kind == "Test.Raiser" && m == "Raise") {
    hvclr_object *value = nullptr;
    // A true first argument puts a bag whose Message is "pong" into the event args; otherwise the
    // args carry no Value. The result is the handler's return code.
    if (n > 0 && args[0].integer) {
      value = make("Test.Bag");
      value->props["Message"] = text("pong");
    }
    copyOut(integer(raise(o, "Ping", value)), result);
    return HVCLR_OK;
  }
  lastError = "No method " + m;
  return HVCLR_E_NO_MEMBER;
}

int32_t hvclr_ToString(hvclr_object *o, hvclr_value *out) {
  copyOut(text(o->kind), out);
  return HVCLR_OK;
}

int32_t hvclr_IsDictionary(hvclr_object *o) { return o->kind == "Test.Dictionary" ? 1 : 0; }

// Only dictionaries and lists can be enumerated; the enumerator keeps a reference to its source.
hvclr_object *hvclr_GetEnumerator(hvclr_object *o) {
  if (o->kind != "Test.Dictionary" && o->kind != "Test.List") return nullptr;
  hvclr_object *e = make("Enumerator");
  e->source = o;
  retain(o);
  return e;
}

int32_t hvclr_Reset(hvclr_object *e) {
  e->position = 0;
  return HVCLR_OK;
}

// Returns 1 with the key and value filled, or 0 at the end. List items come with a null key.
int32_t hvclr_MoveNext(hvclr_object *e, hvclr_value *key, hvclr_value *value) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  hvclr_object *s = e->source;
  if (s->kind == "Test.Dictionary") {
    if (e->position >= s->entries.size()) return 0;
    const auto &entry = s->entries[e->position++];
    copyOut(text(entry.first), key);
    copyOut(text(entry.second), value);
    return 1;
  }
  if (e->position >= s->items.size()) return 0;
  copyOut(Value(), key);
  copyOut(s->items[e->position++], value);
  return 1;
}

// Replaces any earlier handler for the event; a null callback is logged as NoHandler and disables
// raising to it.
int32_t hvclr_SetEventHandler(hvclr_object *o, const char *eventName, hvclr_event_callback callback, void *context) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  record(std::string(callback ? "Handler " : "NoHandler ") + eventName);
  o->events[eventName] = Handler{callback, context};
  return HVCLR_OK;
}

/* Test-only exports. */
void TestFacade_SetAbiVersion(int version) { abiVersion = version; }
void TestFacade_SetStartResult(int result) { startResult = result; }
void TestFacade_SetLoginMode(int mode) { loginMode = mode; }
void TestFacade_SetInitialized(int value) { initialized = value; }
void TestFacade_SetFailingMethod(const char *method) { failingMethod = method ? method : ""; }
void TestFacade_SetQueryAnswer(const char *requestId) { queryAnswer = requestId ? requestId : ""; }
void TestFacade_AddReplyAfterQuery(const char *requestId, const char *responseId) {
  repliesAfterQuery.emplace_back(requestId, responseId);
}
// The returned pointer reads the live log, which later calls change.
const char *TestFacade_Calls(void) { return calls.c_str(); }
void TestFacade_ClearCalls(void) { calls.clear(); }
const char *TestFacade_ConfigFile(void) { return configFile.c_str(); }
int TestFacade_HasFacade(void) { return facade ? 1 : 0; }
/* Raises DidReceiveNewMessage on the facade; from a thread of its own when
   asked (and waits for it). The number of handler failures reported. */
int TestFacade_RaiseNewMessage(const char *requestId, const char *responseId, int ownThread) {
  // Returns -1 when no facade exists.
  if (!facade) return -1;
  std::string req = requestId, resp = responseId;
  // Returns 1 when the handler reported a failure, else 0.
  if (!ownThread) return raise(facade, "DidReceiveNewMessage", message(req, resp)) != HVCLR_OK;
  int failed = 0;
  // The thread is joined before returning, so the captured locals stay valid and the handler has
  // finished.
  std::thread t([&] { failed = raise(facade, "DidReceiveNewMessage", message(req, resp)) != HVCLR_OK; });
  t.join();
  return failed;
}
int TestFacade_RaiseLoginComplete(int ownThread) {
  if (!facade) return -1;
  // Returns the handler's own result code.
  if (!ownThread) return raise(facade, "LoginComplete", loginResult());
  int r = 0;
  std::thread t([&] { r = raise(facade, "LoginComplete", loginResult()); });
  t.join();
  return r;
}
}
