#pragma once
// Movement numbers of a booking ("MOV0003" with its running integer): the
// next one shown when a movement is added, and the one taken in the
// transaction that writes it.
#include <QString>

class TNvSQLDatabase;

// The number the next movement of the booking would get now.
QString PeekNextMoveNo(TNvSQLDatabase &db, const QString &bookNo, int &nextMoveInt);
// Inside the caller's transaction on `db`: the next number, read so that
// no other writer takes it before the transaction ends.
QString TakeNextMoveNo(TNvSQLDatabase &db, const QString &bookNo, int &nextMoveInt);
