#pragma once
// While one lives, a message box shown (or answered by a responder) while a
// connection of the program holds its own open transaction fails the
// running test (hooks/boxintransaction.cpp); outside one it is reported on
// standard error. On SQL Server the transaction's locks stay while the box
// waits for the officer, and other workstations wait out their lock
// time-out and fail.
namespace hv::test {

class NoBoxInTransaction {
 public:
  NoBoxInTransaction();
  ~NoBoxInTransaction();
  NoBoxInTransaction(const NoBoxInTransaction &) = delete;
  NoBoxInTransaction &operator=(const NoBoxInTransaction &) = delete;
};

}  // namespace hv::test
