#pragma once
// A list read again after one of its rows was found deleted by another
// workstation, so the officer sees what is stored. Reading the rows again
// makes the fields anew: what the window gave them (display formats,
// labels, visibility) is kept across the read; their display handlers stay
// with the dataset's own read.
#include <QString>

#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace hv::db {

// Leaves a pending edit or insert and reads the rows again. A failed read
// is swallowed: the list then stays as it was shown.
inline void ReadListAgain(DataSet &q) {
  struct Shown {
    QString name, format, label;
    bool visible;
  };
  std::vector<Shown> shown;
  for (int i = 0; q.active() && i < q.fieldCount(); ++i) {
    const Field &f = q.fieldAt(i);
    shown.push_back({f.fieldName(), f.displayFormat(), f.displayLabel(), f.visible()});
  }
  try {
    if (q.state() == DataSetState::Edit || q.state() == DataSetState::Insert) q.cancel();
    q.refresh();
  } catch (...) {
  }
  for (const Shown &was : shown) {
    Field *f = q.active() ? q.findField(was.name) : nullptr;
    if (!f) continue;
    f->setDisplayFormat(was.format);
    f->setDisplayLabel(was.label);
    f->setVisible(was.visible);
  }
}

}  // namespace hv::db
