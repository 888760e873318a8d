#pragma once
// The datasets whose edit or insert began while a watch was on. A
// control's typed text handed over before an action may itself put a
// record into edit (a control whose typing began none): the window then
// shows the edit (Cancel, its saves) only after the officer chose.
#include <QList>
#include <QPointer>

namespace hv::db {

class DataSet;

class EditsBegunWatch {
 public:
  EditsBegunWatch();
  ~EditsBegunWatch();
  EditsBegunWatch(const EditsBegunWatch &) = delete;
  EditsBegunWatch &operator=(const EditsBegunWatch &) = delete;

  // One of the datasets that began an edit or an insert meanwhile still
  // has it pending (not posted or cancelled since).
  bool anyPending() const;

  // A dataset tells every watch on as its edit or insert begins.
  static void began(DataSet *ds);

 private:
  QList<QPointer<DataSet>> begun_;
};

}  // namespace hv::db
