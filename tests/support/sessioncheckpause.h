#pragma once
// While one lives, the session check of the test programs
// (hooks/sessioncheck.cpp) reports nothing: for the tests of the embedded
// suite's shared handle itself, which send statements on a second
// connection inside a transaction on purpose, and for the session check's
// own tests, which install a handler of their own.
namespace hv::test {

class SessionCheckPause {
 public:
  SessionCheckPause();
  ~SessionCheckPause();
  SessionCheckPause(const SessionCheckPause &) = delete;
  SessionCheckPause &operator=(const SessionCheckPause &) = delete;
};

}  // namespace hv::test
