#pragma once

#include <QtGlobal>

#include "platform/db/field.h"

namespace hv::ui {

// How many characters an editor of `f` takes: what its column holds as the
// dataset read it, else the field's own size; 0 where nothing limits it
// (no field, not text, or a memo whose column has no size).
inline int textLimit(const hv::db::Field *f) {
  if (!f || (f->dataType() != hv::db::FieldType::String && f->dataType() != hv::db::FieldType::Memo)) return 0;
  if (const int column = f->columnSize(); column > 0) return column;
  return f->dataType() == hv::db::FieldType::String ? qMax(0, f->size()) : 0;
}

}  // namespace hv::ui
