#pragma once
// A test aid: when the environment variable HALVERN_SQL_CAPTURE names a
// folder, every T-SQL text the program hands to the embedded suite's
// translator is written to that folder, with where it came from, so that a
// check outside the program (scripts/check-tsql.py) can read each text with
// an independent T-SQL grammar: the code's SQL must run on a site's SQL
// Server too, and no SQL Server runs in the tests.
//
// Each process writes <folder>/<program>-<pid>.jsonl, one JSON object a
// line: {"sql": text, "origin": where, "dialect": "sqlserver" or
// "embedded"[, "tests": true]}. The dialect is the one the text was made
// for: a text handed to a SQL Server backend was made for SQL Server's
// (its dates, its CONVERT(time, ...)), one handed to the embedded suite's
// translator for the embedded suite's. "tests" marks a test's own
// statements (SqlCaptureTestsOwn), which are not the program's. A text is
// written once per origin.
// Without the variable nothing is written and the cost is one check.
#include <QString>

#include <functional>

#include "platform/db/sqldialect.h"

namespace hv::db {

// Called by the translator for every text it is handed, by a connection
// for every text it hands a SQL Server backend (the site's server, or a
// test's stand-in for it, which runs the SQL Server branches of the code),
// and by the ODBC backend for every statement it runs, its own included.
void captureTSql(const QString &tsql, Dialect madeFor);

// Where texts come from, beyond the program's name: the test support
// installs one that names the running test function and data row.
void setSqlCaptureOrigin(std::function<QString()> origin);

// While one lives on this thread, texts handed to the translator are not
// written: the stand-in's own look-ups and the translator's own tests,
// which feed it texts that are not the program's.
class SqlCapturePause {
 public:
  SqlCapturePause();
  ~SqlCapturePause();
  SqlCapturePause(const SqlCapturePause &) = delete;
  SqlCapturePause &operator=(const SqlCapturePause &) = delete;
};

// While one lives on this thread, texts are a test's own (its set-up, its
// checks read from the suite): written marked "tests", kept apart from the
// program's by the check, and not given to a tap.
class SqlCaptureTestsOwn {
 public:
  SqlCaptureTestsOwn();
  ~SqlCaptureTestsOwn();
  SqlCaptureTestsOwn(const SqlCaptureTestsOwn &) = delete;
  SqlCaptureTestsOwn &operator=(const SqlCaptureTestsOwn &) = delete;
};

// While one lives on this thread, texts written name this source (a
// dataset's name) beside the origin.
class SqlCaptureSource {
 public:
  explicit SqlCaptureSource(const QString &name);
  ~SqlCaptureSource();
  SqlCaptureSource(const SqlCaptureSource &) = delete;
  SqlCaptureSource &operator=(const SqlCaptureSource &) = delete;

 private:
  QString previous_;
};

}  // namespace hv::db
