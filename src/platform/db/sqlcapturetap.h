#pragma once
// A test aid beside the SQL capture (sqlcapture.h): while a tap lives,
// every text captureTSql is handed (a SqlCapturePause aside) is also given
// to it, whether or not a capture folder is set, so that a test driving
// the program's windows reads what they send. The last one made is heard;
// taps nest.
#include <QString>

#include <functional>

namespace hv::db {

class SqlCaptureTap {
 public:
  explicit SqlCaptureTap(std::function<void(const QString &tsql)> tap);
  ~SqlCaptureTap();
  SqlCaptureTap(const SqlCaptureTap &) = delete;
  SqlCaptureTap &operator=(const SqlCaptureTap &) = delete;

 private:
  std::function<void(const QString &)> previous_;
};

}  // namespace hv::db
