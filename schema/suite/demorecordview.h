#pragma once
// Demo records behind the move record window: mug shots of a few persons
// (frontal, profile only, none) and keep-from entries of one adult inmate
// (a juvenile, another adult, a deleted entry), mirrored as the booking
// screens write them.
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateRecordViewDemoData(SqliteFile &jail, SqliteFile &mni);

// A small picture (BMP) of a head and shoulders on a coloured ground, for
// mug-shot rows.
QByteArray demoMugShotPicture(int width, int height, quint32 ground, quint32 figure);

}  // namespace hv::schema
