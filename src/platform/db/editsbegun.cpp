#include "platform/db/editsbegun.h"

#include <vector>

#include "platform/db/dataset.h"

namespace hv::db {

namespace {
std::vector<EditsBegunWatch *> &watches() {
  static std::vector<EditsBegunWatch *> on;
  return on;
}
}  // namespace

EditsBegunWatch::EditsBegunWatch() { watches().push_back(this); }

EditsBegunWatch::~EditsBegunWatch() { std::erase(watches(), this); }

bool EditsBegunWatch::anyPending() const {
  for (const QPointer<DataSet> &ds : begun_)
    if (ds && ds->pendingEdit()) return true;
  return false;
}

void EditsBegunWatch::began(DataSet *ds) {
  for (EditsBegunWatch *w : watches())
    if (!w->begun_.contains(ds)) w->begun_ << ds;
}

}  // namespace hv::db
