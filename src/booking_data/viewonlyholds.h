#pragma once
// An editor of a booking's records opened without the right to change what
// it shows holds its datasets view-only for as long as it is open (see
// hv::db::DataSet::ViewOnlyHold): no button, grid click, check box or menu
// of it can then write.
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/writehold.h"

class TNvMSQuery;

namespace hv::ui {
class BoxListener;
}

class TdtmKarrow;

// Why no record of the booking in use may be changed, whatever the
// officer's rights (empty when it may): the record view opened for viewing
// only, a released booking without the right to edit released bookings,
// or a booking the record view found released or deleted by another
// workstation while it showed it (held from then on).
QString BookingRecordsViewOnlyReason(const TdtmKarrow &d);

// Why the signed-in officer may not change a record of the booking in use
// (empty when he may): the record view opened for viewing only, a released
// booking without the right to edit released bookings, or the module's
// level or one of `rights` (access levels of the booking module) not "FA".
QString BookingViewOnlyReason(const TdtmKarrow &d, std::initializer_list<QString> rights = {});

// The booking's view-only state, held once, by the record view, for as
// long as it shows a booking that may only be read (view mode, or released
// without the right to edit released bookings: BookingRecordsViewOnlyReason).
// Every window opened from the record view (tabs, sub-pages, menus, side
// dialogs) takes it without asking: while it lives every write of the
// program is refused below the windows (hv::db::WriteHold: a dataset's
// edit, insert and delete, any statement or procedure a connection
// sends), with the reason, except an audit-log row (an INSERT into
// JAILTRANSLOG: what viewing and printing write), the record-lock tables
// of tempdb and temporary tables.
class TBookingRecordsHold {
 public:
  TBookingRecordsHold();
  ~TBookingRecordsHold();
  // Holds the booking's records for `reason`; nothing when it is empty.
  void hold(const QString &reason);
  // The booking turned view-only while it was shown (another workstation
  // released or deleted it; `what` says which, in the windows' titles,
  // "released" or "deleted"):
  // held for `reason` from now on, and every window open from the record
  // view follows at once (TViewOnlyHolds::followBooking).
  void holdFromNow(const QString &reason, const QString &what);
  void release();
  bool holding() const { return hold_ != nullptr; }
  QString reason() const { return hold_ ? hold_->reason() : QString(); }
  // The mark the titles of the windows opened from the record view carry
  // once the booking turned view-only while it was shown; empty before.
  QString titleMark() const { return holding() ? titleMark_ : QString(); }

 private:
  std::unique_ptr<hv::db::WriteHold> hold_;
  QString titleMark_;
};

// What a held booking still lets through (see TBookingRecordsHold): an
// audit-log row, the record-lock tables, temporary tables and the
// procedures that only read. `t` names its database.
bool WriteAllowedWhileBookingHeld(const hv::db::WriteTarget &t);

// A write of the booking in view, or of one of its records, refused
// because another workstation released the inmate or deleted the booking
// meanwhile (the record view's check of every write). It ends the whole
// change it stops: a routine that writes inside its caller's transaction
// lets it pass untold, and the caller tells it once, in its own words.
class BookingGoneError : public hv::db::RowNotChangedError {
 public:
  using RowNotChangedError::RowNotChangedError;
};

// Why the booking in view may only be read, as the record view holds it
// (empty when it is not held). Reads nothing: update handlers ask it.
QString HeldBookingViewOnlyReason();

// Why the record a window shows may only be read, as held while the
// window is open (empty when it may be changed): the booking's
// (HeldBookingViewOnlyReason), or the record the window was opened on,
// found deleted by another workstation while it showed it (TRecordPin).
// Reads nothing: update handlers ask it.
QString HeldRecordViewOnlyReason();

// The reason given for a record another workstation holds.
QString LockedViewOnlyReason(const QString &lockMessage);

// The mark a window's title carries while it only shows a record because
// another workstation holds it.
extern const char *const kHeldElsewhereTitleMark;
// ... and once a save found its record deleted by another workstation.
extern const char *const kDeletedElsewhereTitleMark;

class TRecordPin;

class TViewOnlyHolds {
 public:
  TViewOnlyHolds();
  // `window`: the window whose records these are (or a frame of it): one
  // held because another workstation holds it says so in its title.
  explicit TViewOnlyHolds(QWidget *window);
  ~TViewOnlyHolds();
  TViewOnlyHolds(const TViewOnlyHolds &) = delete;
  TViewOnlyHolds &operator=(const TViewOnlyHolds &) = delete;
  // Holds each dataset view-only for `reason`; nothing when it is empty.
  void hold(const QList<hv::db::DataSet *> &datasets, const QString &reason);
  // Holds each dataset view-only because its record lock was refused
  // (`lockMessage`, which names the holder and is told the officer once
  // by the path that met it): from then on, and until the holds end, the
  // window's title says that it only shows the record, and why.
  void holdLocked(const QList<hv::db::DataSet *> &datasets, const QString &lockMessage);
  // A window opened from the record view follows the booking's view-only
  // state for as long as these holds last: when the booking turns
  // view-only while the window is open (TBookingRecordsHold::holdFromNow:
  // the write that found it released or deleted elsewhere told the officer
  // once), `datasets` are held for its reason, the window's title says so,
  // and `then` runs (the window takes back what it offered). A record
  // then in edit keeps the officer's values shown (the write that found the
  // booking gone fails with the refusal), held: no save of it is offered
  // (hv::db::changePending), and it is dropped, without a cancel
  // row, when the window goes or these holds end. A window that starts
  // following after the booking turned so follows at once, in this call:
  // `datasets` are held for its reason, the title is marked and `then` runs.
  void followBooking(const QList<hv::db::DataSet *> &datasets, std::function<void()> then = {});
  // The record the window shows was found deleted by another workstation
  // (the write that met it told the officer once): `datasets` are held
  // view-only from now on, the window's title ends " - view only:
  // deleted", and `then` runs (the window takes back what it offered). A
  // record of them then in edit keeps the officer's values shown, held: no
  // save of it is offered (hv::db::changePending), and it is dropped,
  // without a cancel row, when the window goes or these holds end.
  void holdDeleted(const QList<hv::db::DataSet *> &datasets, std::function<void()> then = {});
  void release();
  bool holding() const { return !holds_.empty(); }

 private:
  class TitleMark;
  friend class TBookingRecordsHold;
  friend class TRecordPin;
  void markTitle(const QString &mark);
  void bookingTurned(const QString &reason, const QString &mark);
  void stopFollowing();
  void dropHeldEdits();
  QPointer<QWidget> window_;
  std::vector<std::unique_ptr<hv::db::DataSet::ViewOnlyHold>> holds_;
  TitleMark *mark_ = nullptr;  // a child of the window while it is marked
  bool following_ = false;
  QList<QPointer<hv::db::DataSet>> followed_;
  // Held since their record was found deleted elsewhere.
  QList<QPointer<hv::db::DataSet>> deleted_;
  std::function<void()> followThen_;
};

// While it lives, a record lock refused to `row` (another workstation holds
// the row) holds `row` and `with` view-only in `holds`, with the lock's
// message as the reason: the refusal is told once, by the path that met
// it, and from then on the window only shows the record, so that no button,
// box or picker of it tries the lock again. The holds end with `holds`.
// `then`, when given, runs once the holds are in place (the window turns
// off what it had opened for input). A dataset of `with` being edited at
// the refusal (its own row under its own lock, a save of it meeting `row`
// held) keeps its edit: the officer's values, its lock and the ways to
// save them again stay; it is held once that edit ends.
class TLockRefusalHold {
 public:
  TLockRefusalHold(TNvMSQuery &row, QList<hv::db::DataSet *> with, TViewOnlyHolds &holds,
                   std::function<void()> then = {});
  ~TLockRefusalHold();
  TLockRefusalHold(const TLockRefusalHold &) = delete;
  TLockRefusalHold &operator=(const TLockRefusalHold &) = delete;
  // A lock was refused since the window opened.
  bool refused() const { return refused_; }

 private:
  TNvMSQuery &row_;
  bool refused_ = false;
  // The datasets of `with` whose hold waits for their edit to end.
  QList<QMetaObject::Connection> waiting_;
};

// While it lives, the datasets given to it list no rows, whatever reads
// them again meanwhile: the record they belong to was found deleted by
// another workstation, and nothing of it stays shown. A dataset whose
// record is being edited keeps the officer's values shown until that edit
// is saved or dropped, and lists nothing from then on. Each is given back
// its filter when this goes.
class TListedNothing {
 public:
  TListedNothing();
  ~TListedNothing();
  TListedNothing(const TListedNothing &) = delete;
  TListedNothing &operator=(const TListedNothing &) = delete;
  // `listed`, when given, runs for each dataset once it lists nothing.
  void add(const QList<hv::db::DataSet *> &datasets, std::function<void(hv::db::DataSet &)> listed = {});

 private:
  void listNothingOf(hv::db::DataSet &ds, const std::function<void(hv::db::DataSet &)> &listed);
  struct ListedBefore {
    QPointer<hv::db::DataSet> rows;
    QString filter;
    bool filtered = false;
  };
  QVector<ListedBefore> before_;
  // Owns the waits for an edit to end.
  std::unique_ptr<QObject> waits_;
};

// A window opened on one record of a list (the record-details window on a
// tab's current row) is pinned to that record's key for as long as it is
// open: whatever reads the list again meanwhile (a refusal showing the
// rows as stored, a failed import, a save, a reopening) leaves the list on
// the window's own record, never on another in its place. When a read
// finds the record gone (another workstation deleted it), the list shows
// no row at all while the pin lives, so that nothing of the window shows
// or changes another record; the officer is told `goneText` once (unless
// the action that read the list told the deletion already), and the
// window follows as for a booking gone: `holds` hold `with` (and the
// list) view-only, the window's title ends with " - view only: deleted",
// HeldRecordViewOnlyReason gives the reason to the window's rules, and
// `then` runs (the window takes back what it offered). The list is given
// back as it was (its filter) when the pin goes; a record still stored
// is current again. A box telling the officer that another user deleted a
// record (whichever action of the window, or of a window it opened, met
// it) has the pin look whether its own record is still stored, once the
// action is over and no record of the window is being edited any more: a
// record gone turns the window as above, the list read again, without a
// second box. A record gone while it is being edited turns the window at
// once, the officer's values kept shown.
class TRecordPin {
 public:
  TRecordPin(hv::db::DataSet &rows, const QString &key, const QString &goneText, TViewOnlyHolds &holds,
             QList<hv::db::DataSet *> with, std::function<void()> then = {});
  ~TRecordPin();
  TRecordPin(const TRecordPin &) = delete;
  TRecordPin &operator=(const TRecordPin &) = delete;
  // The record was found deleted elsewhere while the window was open.
  bool gone() const { return gone_; }
  // The window's own change deleted the record (the event's own inmate
  // taking the event along): no news of another workstation's, the pin
  // lets go of the list.
  static void deletedHere(const QString &key);
  // Whether the record, found gone as the window goes (no box having told
  // it), is news to tell then: a record of the window was in edit while
  // it was open (the officer may be leaving an edit of it, given up with
  // nothing stored), and the record was not deleted by the window's own change
  // (deletedHere). An officer who only looked at it has lost nothing: the
  // list is read again without a word.
  bool goneIsNewsOnLeaving() const { return edited_ && !deletedHere_; }

 private:
  void rowsRead();
  void turnGone();
  void tell();
  void newsTold();
  void lookAfterNews();
  QPointer<hv::db::DataSet> rows_;
  QString key_;
  QString goneText_;
  TViewOnlyHolds &holds_;
  QList<QPointer<hv::db::DataSet>> with_;
  std::function<void()> then_;
  QMetaObject::Connection watch_, committed_, rolledBack_;
  bool gone_ = false;
  bool deletedHere_ = false;
  bool edited_ = false;
  QList<QMetaObject::Connection> editWatches_;
  bool reading_ = false;
  // The boxes asked for when the record was last seen stored.
  quint64 seenAt_ = 0;
  QString filterBefore_;
  bool filteredBefore_ = false;
  // Hears the boxes told while the window is open.
  std::unique_ptr<hv::ui::BoxListener> news_;
  // Owns the look queued after such a box, and the waits for an edit to end.
  std::unique_ptr<QObject> looks_;
  bool lookQueued_ = false;
  // The record's other rows (`with`), once it is gone.
  std::unique_ptr<TListedNothing> listedNothing_;
};

// While it lives, a save of `row` that finds it deleted by another
// workstation holds `row` view-only in `holds` (TViewOnlyHolds::holdDeleted):
// the refusal is told once, by the path that met it (the save's own
// message), and from then on the window only shows the officer's values,
// so that no button, key or menu of it offers the save again and its way
// out asks nothing and writes no cancel row. `then`, when given, runs once
// the hold is in place (the window turns off what it had opened for
// input). The holds end with `holds`.
class TRowGoneHold {
 public:
  TRowGoneHold(TNvMSQuery &row, TViewOnlyHolds &holds, std::function<void()> then = {});
  ~TRowGoneHold();
  TRowGoneHold(const TRowGoneHold &) = delete;
  TRowGoneHold &operator=(const TRowGoneHold &) = delete;
  // A save found the row deleted since the window opened.
  bool gone() const { return gone_; }

 private:
  TNvMSQuery &row_;
  bool gone_ = false;
};

// The row `key` of `q`'s table is no longer stored: another workstation
// deleted it (false when that cannot be read, or without a key).
bool RowGone(hv::db::DataSet &q, const QString &key);

// The reason a record found deleted by another workstation is held for.
extern const char *const kDeletedElsewhereReason;

// A write refused because another workstation has deleted the record it
// belongs to (an incident report, say, when a statement of one of its
// persons is saved), in words the officer is told as they are.
class RecordGoneError : public hv::db::RowNotChangedError {
 public:
  using RowNotChangedError::RowNotChangedError;
};

// A save of `q`'s row `key` was refused (`e`): true when another
// workstation has deleted the row meanwhile, or the record it belongs to
// (`e` a RecordGoneError). The officer is then told once (`goneText`
// followed by " Nothing was saved.", or the RecordGoneError's own words)
// and `q` is held in `holds` as deleted (holdDeleted, `then` run): what he
// typed stays shown, no save of it is offered, and every way out of the
// window leaves, dropping it. False, telling nothing, for any other
// failure.
bool SaveFoundRecordDeleted(const std::exception &e, hv::db::DataSet &q, const QString &key, const char *goneText,
                            TViewOnlyHolds &holds, std::function<void()> then = {});

// The officer starts editing the current row of an editor window: the row
// goes into edit, which takes its record lock and reads it again as
// stored, so the window shows and changes what is stored, and no other
// workstation edits it meanwhile. A row another workstation holds is told
// once through `warn` (the lock's message), one it has deleted with
// `goneText`, and `q` is then held view-only in `holds`: nothing of the
// window can change it. True when the row is in edit (or was already).
// `gone`, when given, tells whether the row was found deleted.
bool EditUnderLock(hv::db::DataSet &q, const QString &goneText, TViewOnlyHolds &holds,
                   const std::function<void(const std::exception &)> &warn, bool *gone = nullptr);

// Before the editor of a list's current row `key` opens: false when
// another workstation has deleted the row; the officer is then told
// `goneText` and the list is read again at once, so that no editor opens
// on a row that is no longer stored (nor on another row in its place).
bool StillStoredBeforeEditor(TNvMSQuery &q, const QString &key, const char *goneText);
// Before the window of a list's current row `key` opens to show it: as
// StillStoredBeforeEditor, and a row still stored is read again with its
// list, so that the window (and what it prints) shows the row as stored,
// not as the list read it before another workstation changed it.
bool StillStoredBeforeViewing(TNvMSQuery &q, const QString &key, const char *goneText);
// After the editor of the list's row `key`: false when another
// workstation has deleted the row meanwhile; the officer is told
// `goneText` unless the editor told him already (`editorTold`), and the
// list is then read again, so that it no longer shows it.
bool StillListedAfterEditor(TNvMSQuery &q, const QString &key, const char *goneText, bool editorTold);
