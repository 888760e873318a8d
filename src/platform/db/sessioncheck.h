#pragma once
// A test aid of the connection layer, off in the program.
//
// On SQL Server every connection is a session of its own, so a statement
// that one connection sends to a database while another connection of the
// program holds an open write transaction there waits for that
// transaction, which never ends because the program waits (the lock wait
// is unlimited). The embedded suite shares one handle between the
// connections and cannot show it. With a handler installed, every such
// statement is reported to it before it is sent: the statement, the
// database, the connection that sent it and the one that holds the
// transaction. Exempt: statements inside an AutonomousWrites scope (the
// writes that commit on their own) and the record-lock tables of tempdb.
// The databases of a statement are its connection's own and those it
// names ("[MNI].dbo.X", "EMPMAST..Y"); a database written by a transaction
// is its connection's own or one its writes name.
#include <QString>

#include <functional>

namespace hv::db {

class Connection;

struct SessionConflict {
  QString statement;
  QString database;
  QString sender;  // connectionDisplayName()
  QString holder;
};
void setSessionConflictHandler(std::function<void(const SessionConflict &)> handler);
std::function<void(const SessionConflict &)> sessionConflictHandler();

// With a handler installed: the name (connectionDisplayName) of a
// connection whose own transaction is open, empty when none is. The tests
// refuse a message box while one is (tests/support/hooks/boxintransaction.cpp):
// on SQL Server its locks would keep other workstations waiting for as long
// as the box waits for the officer.
QString transactionHolder();

// How a connection is named in messages: its owner's and its own object
// names ("dtmKarrow.dbJAIL").
QString connectionDisplayName(const Connection *connection);

}  // namespace hv::db
