#pragma once
// Demo attachments of the first adult booking: a text, a picture and a web
// link, as the attachments list stores them.
#include "schema/suite/sqlitefile.h"

namespace hv::schema {

void generateAttachmentDemoData(SqliteFile &jail);

}  // namespace hv::schema
