#pragma once
// What a detail screen needs to know of the signed-in officer, without
// knowing the data module that holds it.
#include <QString>

struct TUserInformation {
  QString UserName;
  QString UserId;
};

// Borrowed from its owner (no reference counting): a holder must not
// outlive the object that implements it.
class IUserInformation {
 public:
  virtual TUserInformation GetCurrentUser() = 0;

 protected:
  ~IUserInformation() = default;
};
