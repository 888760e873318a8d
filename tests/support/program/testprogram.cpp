// The main of a folder's test program (see tests/support/testprogram.h):
// runs the registered test its first argument names.
#include "testprogram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace hv::test {

namespace {

// Passed on to the processes a test starts of its own program.
constexpr const char *kRunningTest = "HALVERN_TEST_NAME";

std::map<std::string, TestMain> &tests() {
  static std::map<std::string, TestMain> all;
  return all;
}

// "./tests/movement/test_mainwindow.cpp" -> "movement_test_mainwindow".
std::string testName(const char *file) {
  std::string path(file);
  std::size_t from = std::string::npos;
  for (std::size_t at = path.find("tests/"); at != std::string::npos; at = path.find("tests/", at + 1))
    if (at == 0 || path[at - 1] == '/') from = at + 6;
  std::string name = from == std::string::npos ? path.substr(path.rfind('/') + 1) : path.substr(from);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  for (char &c : name)
    if (c == '/') c = '_';
  return name;
}

int listTests(FILE *to) {
  for (const auto &[name, main] : tests()) std::fprintf(to, "%s\n", name.c_str());
  return 0;
}

}  // namespace

TestProgramEntry::TestProgramEntry(const char *file, TestMain main) {
  const std::string name = testName(file);
  if (!tests().emplace(name, main).second) {
    std::fprintf(stderr, "Two tests of this program are named %s\n", name.c_str());
    std::abort();
  }
}

}  // namespace hv::test

int main(int argc, char **argv) {
  using namespace hv::test;
  const auto &all = tests();
  if (argc >= 2 && std::strcmp(argv[1], "--tests") == 0) return listTests(stdout);
  auto chosen = all.end();
  if (argc >= 2 && (chosen = all.find(argv[1])) != all.end()) {
    // The test sees its own arguments only.
    for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  } else if (const char *inherited = std::getenv(kRunningTest)) {
    chosen = all.find(inherited);
  } else if (all.size() == 1) {
    chosen = all.begin();
  }
  if (chosen == all.end()) {
    std::fprintf(stderr, "Usage: %s <test> [Qt Test options], <test> one of:\n", argv[0]);
    listTests(stderr);
    return 2;
  }
  setenv(kRunningTest, chosen->first.c_str(), 1);
  return chosen->second(argc, argv);
}
