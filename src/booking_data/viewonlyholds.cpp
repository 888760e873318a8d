#include "booking_data/viewonlyholds.h"

#include <memory>
#include <utility>

#include <QEvent>
#include <QScopeGuard>
#include <QTimer>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/readagain.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/heldedit.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqltokens.h"

QString BookingRecordsViewOnlyReason(const TdtmKarrow &d) {
  if (d.xbViewMode) return QStringLiteral("the booking was opened read-only");
  if (d.xbIsRelease && d.xsEditReleasedInmate != QLatin1String("FA"))
    return QStringLiteral("a released booking, without the right to edit released bookings");
  // Found released or deleted elsewhere while the record view showed it.
  return HeldBookingViewOnlyReason();
}

QString BookingViewOnlyReason(const TdtmKarrow &d, std::initializer_list<QString> rights) {
  if (const QString r = BookingRecordsViewOnlyReason(d); !r.isEmpty()) return r;
  bool granted = d.xsKRAccessLevel == QLatin1String("FA");
  for (const QString &r : rights) granted = granted && r == QLatin1String("FA");
  return granted ? QString() : QStringLiteral("the officer has no right to change it");
}

namespace {
// The one hold of the booking in view (the record view's).
const TBookingRecordsHold *heldBooking = nullptr;
// The holds of the windows that follow the booking's view-only state.
QList<TViewOnlyHolds *> &bookingFollowers() {
  static QList<TViewOnlyHolds *> list;
  return list;
}

// What stays allowed while a booking is held: its audit rows, the record
// locks and temporary tables, the procedures that only read, and a
// release's note of its own transaction taken away once that ended (a
// release that found the booking gone holds it view-only first).
bool allowedWhileHeld(const hv::db::WriteTarget &t) {
  if (t.database == QLatin1String("TEMPDB") || t.object.startsWith(u'#')) return true;
  if (t.verb == QLatin1String("INSERT") && t.object.compare(QLatin1String("JAILTRANSLOG"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.verb == QLatin1String("DELETE") && t.object.compare(QLatin1String("ReleaseRecovery"), Qt::CaseInsensitive) == 0)
    return true;
  return t.verb == QLatin1String("EXEC") &&
         t.object.compare(QLatin1String("nvsp_GetPropertyItemUCRConfiguration"), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool WriteAllowedWhileBookingHeld(const hv::db::WriteTarget &t) { return allowedWhileHeld(t); }

TBookingRecordsHold::TBookingRecordsHold() = default;

TBookingRecordsHold::~TBookingRecordsHold() { release(); }

void TBookingRecordsHold::hold(const QString &reason) {
  release();
  if (reason.isEmpty()) return;
  hold_ = std::make_unique<hv::db::WriteHold>(
      reason, [](const hv::db::WriteTarget &t) { return !allowedWhileHeld(t); });
  heldBooking = this;
}

void TBookingRecordsHold::holdFromNow(const QString &reason, const QString &what) {
  hold(reason);
  if (!holding()) return;
  titleMark_ = QStringLiteral(" - view only: ") + what;
  // Every window open from the record view follows at once; a window that
  // a follower's own update closes leaves the list as it goes.
  const QList<TViewOnlyHolds *> followers = bookingFollowers();
  for (TViewOnlyHolds *f : followers)
    if (bookingFollowers().contains(f)) f->bookingTurned(reason, titleMark_);
}

void TBookingRecordsHold::release() {
  hold_.reset();
  titleMark_.clear();
  if (heldBooking == this) heldBooking = nullptr;
}

QString HeldBookingViewOnlyReason() {
  return heldBooking && heldBooking->holding() ? heldBooking->reason() : QString();
}

namespace {
// The records the windows open were opened on.
QList<TRecordPin *> &recordPins() {
  static QList<TRecordPin *> list;
  return list;
}

// A box that told the officer another user deleted a record.
bool toldDeletion(const QString &text) {
  return text.contains(QLatin1String("another user has deleted it"), Qt::CaseInsensitive);
}

template <class Locking>
bool letGoLockAs(hv::db::DataSet &ds) {
  auto *q = dynamic_cast<Locking *>(&ds);
  if (!q) return false;
  if (!q->HeldLockName().isEmpty()) q->UnlockRecord();
  return true;
}

// The lock `ds` holds for its edit of a record found deleted elsewhere:
// nothing of that edit can be stored any more, so no other workstation is
// kept from the row meanwhile. Let go once the transaction that found the
// record gone has ended (and whatever it puts back on its rollback is
// done); the edit, held, keeps the officer's values shown.
void letGoLockOfHeldEdit(const QPointer<hv::db::DataSet> &ds) {
  if (!ds || ds->state() != hv::db::DataSetState::Edit || !hv::db::editHeld(*ds)) return;
  hv::db::Connection *connection = ds->connection();
  if (connection && connection->inTransaction()) {
    auto watches = std::make_shared<QList<QMetaObject::Connection>>();
    const auto ended = [ds, watches] {
      for (const QMetaObject::Connection &w : std::as_const(*watches)) QObject::disconnect(w);
      QTimer::singleShot(0, [ds] { letGoLockOfHeldEdit(ds); });
    };
    *watches << QObject::connect(connection, &hv::db::Connection::afterCommit, connection, ended)
             << QObject::connect(connection, &hv::db::Connection::afterRollback, connection, ended);
    return;
  }
  if (!letGoLockAs<TNvCustomMSQuery>(*ds)) letGoLockAs<TNvMSTable>(*ds);
}
}  // namespace

QString HeldRecordViewOnlyReason() {
  if (const QString booking = HeldBookingViewOnlyReason(); !booking.isEmpty()) return booking;
  for (const TRecordPin *pin : std::as_const(recordPins()))
    if (pin->gone()) return QLatin1String(kDeletedElsewhereReason);
  return QString();
}

QString LockedViewOnlyReason(const QString &lockMessage) {
  return QStringLiteral("another workstation holds it: ") + lockMessage.trimmed();
}

const char *const kHeldElsewhereTitleMark = " - view only: held elsewhere";
const char *const kDeletedElsewhereReason = "another workstation has deleted it";
const char *const kDeletedElsewhereTitleMark = " - view only: deleted";

// Keeps the mark in the window's title (at its end), whatever title the
// window gives itself meanwhile; takes it off when it goes. Another mark
// of the same window (another holds' reason) stays beside it.
class TViewOnlyHolds::TitleMark : public QObject {
 public:
  TitleMark(QWidget *window, const QString &mark, std::function<void()> hidden)
      : QObject(window), window_(window), mark_(mark), hidden_(std::move(hidden)) {
    window->installEventFilter(this);
    apply();
  }
  // The window is going with its holds: its title stays as it is.
  void leaveTitle() { restore_ = false; }
  ~TitleMark() override {
    if (!window_) return;
    window_->removeEventFilter(this);
    if (!restore_) return;
    const QString title = window_->windowTitle();
    if (title.contains(mark_)) window_->setWindowTitle(QString(title).remove(mark_));
  }
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (watched == window_ && e->type() == QEvent::WindowTitleChange) apply();
    if (watched == window_ && e->type() == QEvent::Hide && !e->spontaneous() && hidden_) hidden_();
    return false;
  }

 private:
  void apply() {
    const QString title = window_->windowTitle();
    if (!title.contains(mark_)) window_->setWindowTitle(title + mark_);
  }
  QPointer<QWidget> window_;
  QString mark_;
  std::function<void()> hidden_;
  bool restore_ = true;
};

TViewOnlyHolds::TViewOnlyHolds() = default;

TViewOnlyHolds::TViewOnlyHolds(QWidget *window) : window_(window) {}

TViewOnlyHolds::~TViewOnlyHolds() {
  dropHeldEdits();
  stopFollowing();
  holds_.clear();
  if (mark_) mark_->leaveTitle();
  delete std::exchange(mark_, nullptr);
}

void TViewOnlyHolds::hold(const QList<hv::db::DataSet *> &datasets, const QString &reason) {
  if (reason.isEmpty()) return;
  for (hv::db::DataSet *ds : datasets)
    if (ds) holds_.push_back(std::make_unique<hv::db::DataSet::ViewOnlyHold>(*ds, reason));
}

void TViewOnlyHolds::holdLocked(const QList<hv::db::DataSet *> &datasets, const QString &lockMessage) {
  hold(datasets, LockedViewOnlyReason(lockMessage));
  markTitle(QString::fromLatin1(kHeldElsewhereTitleMark));
}

void TViewOnlyHolds::markTitle(const QString &mark) {
  if (!window_ || mark_) return;
  // The window going (its Close, Cancel or close box) drops an edit the
  // booking's going left held (nothing of it can be stored; the officer
  // was told): its way out asks nothing about it.
  mark_ = new TitleMark(window_->window(), mark, [this] { dropHeldEdits(); });
  QObject::connect(mark_, &QObject::destroyed, mark_, [this] { mark_ = nullptr; });
}

void TViewOnlyHolds::followBooking(const QList<hv::db::DataSet *> &datasets, std::function<void()> then) {
  followed_.clear();
  for (hv::db::DataSet *ds : datasets) followed_ << ds;
  followThen_ = std::move(then);
  if (!following_) bookingFollowers().append(this);
  following_ = true;
  // A window opened after the booking turned view-only follows at once:
  // it offers nothing its booking no longer allows.
  if (heldBooking && !heldBooking->titleMark().isEmpty())
    bookingTurned(heldBooking->reason(), heldBooking->titleMark());
}

void TViewOnlyHolds::bookingTurned(const QString &reason, const QString &mark) {
  QList<hv::db::DataSet *> now;
  for (const QPointer<hv::db::DataSet> &ds : std::as_const(followed_))
    if (ds) now << ds.data();
  hold(now, reason);
  markTitle(mark);
  if (followThen_) followThen_();
}

void TViewOnlyHolds::holdDeleted(const QList<hv::db::DataSet *> &datasets, std::function<void()> then) {
  QList<hv::db::DataSet *> now;
  for (hv::db::DataSet *ds : datasets) {
    if (!ds) continue;
    now << ds;
    if (!deleted_.contains(ds)) deleted_ << ds;
  }
  hold(now, QLatin1String(kDeletedElsewhereReason));
  markTitle(QString::fromLatin1(kDeletedElsewhereTitleMark));
  for (hv::db::DataSet *ds : std::as_const(now)) letGoLockOfHeldEdit(ds);
  if (then) then();
}

void TViewOnlyHolds::dropHeldEdits() {
  for (const auto *list : {&followed_, &deleted_})
    for (const QPointer<hv::db::DataSet> &ds : *list)
      if (ds && hv::db::editHeld(*ds)) ds->cancel();
}

void TViewOnlyHolds::stopFollowing() {
  if (following_) bookingFollowers().removeAll(this);
  following_ = false;
  followed_.clear();
  followThen_ = nullptr;
}

void TViewOnlyHolds::release() {
  dropHeldEdits();
  stopFollowing();
  deleted_.clear();
  holds_.clear();
  delete std::exchange(mark_, nullptr);
}

TLockRefusalHold::TLockRefusalHold(TNvMSQuery &row, QList<hv::db::DataSet *> with, TViewOnlyHolds &holds,
                                   std::function<void()> then)
    : row_(row) {
  with.prepend(&row);
  row.onLockRefused = [this, with, &holds, then = std::move(then)](const ENvDBLockError &e) {
    if (refused_) return;
    refused_ = true;
    const QString message = e.message();
    QList<hv::db::DataSet *> now;
    for (hv::db::DataSet *ds : with) {
      const bool editing =
          ds->state() == hv::db::DataSetState::Edit || ds->state() == hv::db::DataSetState::Insert;
      if (!editing) {
        now << ds;
        continue;
      }
      auto connection = std::make_shared<QMetaObject::Connection>();
      *connection = QObject::connect(ds, &hv::db::DataSet::stateChanged, ds, [ds, message, &holds, connection] {
        if (ds->state() != hv::db::DataSetState::Browse && ds->active()) return;
        QObject::disconnect(*connection);
        holds.holdLocked({ds}, message);
      });
      waiting_ << *connection;
    }
    holds.holdLocked(now, message);
    if (then) then();
  };
}

TLockRefusalHold::~TLockRefusalHold() {
  row_.onLockRefused = nullptr;
  for (const QMetaObject::Connection &c : std::as_const(waiting_)) QObject::disconnect(c);
}

bool SaveFoundRecordDeleted(const std::exception &e, hv::db::DataSet &q, const QString &key, const char *goneText,
                            TViewOnlyHolds &holds, std::function<void()> then) {
  QString told;
  if (dynamic_cast<const RecordGoneError *>(&e))
    told = hv::ui::exceptionText(e);
  else if (dynamic_cast<const hv::db::RowNotChangedError *>(&e) && !dynamic_cast<const hv::db::RowChangedError *>(&e) &&
           RowGone(q, key))
    told = QLatin1String(goneText) + QStringLiteral(" Nothing was saved.");
  else
    return false;
  holds.holdDeleted({&q}, std::move(then));
  hv::ui::refusalBox(told);
  return true;
}

TListedNothing::TListedNothing() : waits_(std::make_unique<QObject>()) {}

TListedNothing::~TListedNothing() {
  waits_.reset();
  for (auto it = before_.crbegin(); it != before_.crend(); ++it) {
    if (!it->rows) continue;
    try {
      it->rows->setFiltered(false);
      it->rows->setFilter(it->filter);
      it->rows->setFiltered(it->filtered);
    } catch (const std::exception &) {
      // Read again by whoever opens it next.
    }
  }
}

void TListedNothing::add(const QList<hv::db::DataSet *> &datasets, std::function<void(hv::db::DataSet &)> listed) {
  for (hv::db::DataSet *ds : datasets) {
    if (!ds) continue;
    if (!ds->pendingEdit()) {
      listNothingOf(*ds, listed);
      continue;
    }
    // The officer's values stay shown until the edit is saved or dropped.
    QPointer<hv::db::DataSet> edited(ds);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(ds, &hv::db::DataSet::stateChanged, waits_.get(), [this, edited, connection, listed] {
      if (!edited || edited->pendingEdit()) return;
      QObject::disconnect(*connection);
      QTimer::singleShot(0, waits_.get(), [this, edited, listed] {
        if (edited) listNothingOf(*edited, listed);
      });
    });
  }
}

void TListedNothing::listNothingOf(hv::db::DataSet &ds, const std::function<void(hv::db::DataSet &)> &listed) {
  for (const ListedBefore &b : std::as_const(before_))
    if (b.rows == &ds) return;
  if (ds.pendingEdit()) return;
  before_.append({&ds, ds.filter(), ds.filtered()});
  try {
    ds.setFiltered(false);
    ds.setFilter(QStringLiteral("TRUE = FALSE"));
    ds.setFiltered(true);
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
  if (listed) listed(ds);
}

TRecordPin::TRecordPin(hv::db::DataSet &rows, const QString &key, const QString &goneText, TViewOnlyHolds &holds,
                       QList<hv::db::DataSet *> with, std::function<void()> then)
    : rows_(&rows), key_(key), goneText_(goneText), holds_(holds), then_(std::move(then)) {
  with.prepend(&rows);
  for (hv::db::DataSet *ds : std::as_const(with))
    if (ds) with_ << ds;
  seenAt_ = hv::ui::boxesAsked();
  recordPins().append(this);
  if (key_.isEmpty()) return;
  watch_ = QObject::connect(&rows, &hv::db::DataSet::rowsReset, &rows, [this] { rowsRead(); });
  for (const QPointer<hv::db::DataSet> &ds : std::as_const(with_))
    editWatches_ << QObject::connect(ds.data(), &hv::db::DataSet::stateChanged, ds.data(), [this, ds] {
      if (ds && ds->state() == hv::db::DataSetState::Edit) edited_ = true;
    });
  looks_ = std::make_unique<QObject>();
  news_ = std::make_unique<hv::ui::BoxListener>([this](const QString &text) {
    if (toldDeletion(text)) newsTold();
  });
}

TRecordPin::~TRecordPin() {
  news_.reset();
  looks_.reset();
  listedNothing_.reset();
  QObject::disconnect(watch_);
  for (const QMetaObject::Connection &w : std::as_const(editWatches_)) QObject::disconnect(w);
  QObject::disconnect(committed_);
  QObject::disconnect(rolledBack_);
  recordPins().removeAll(this);
  if (!gone_ || !rows_) return;
  // The list as it was: read again without the record's filter.
  try {
    rows_->setFiltered(false);
    rows_->setFilter(filterBefore_);
    rows_->setFiltered(filteredBefore_);
  } catch (const std::exception &) {
    // An edit left pending keeps the list as it is; its owner cancels it.
  }
}

void TRecordPin::deletedHere(const QString &key) {
  for (TRecordPin *pin : std::as_const(recordPins()))
    if (!pin->gone_ && pin->key_.compare(key, Qt::CaseInsensitive) == 0) {
      pin->deletedHere_ = true;
      QObject::disconnect(pin->watch_);
      pin->news_.reset();
      pin->looks_.reset();
    }
}

void TRecordPin::newsTold() {
  if (gone_ || lookQueued_ || !looks_) return;
  // Once the action that told it is over: nothing of it is read again
  // under its feet.
  lookQueued_ = true;
  QTimer::singleShot(0, looks_.get(), [this] { lookAfterNews(); });
}

void TRecordPin::lookAfterNews() {
  lookQueued_ = false;
  if (gone_ || reading_ || !rows_ || !rows_->active()) return;
  hv::db::DataSet &rows = *rows_;
  // A record of the window still being edited (an item form left open on
  // its refused save, say) is not read again under it: the look waits
  // until that edit is saved or dropped.
  for (const QPointer<hv::db::DataSet> &ds : std::as_const(with_)) {
    if (!ds || ds == rows_ || !ds->pendingEdit()) continue;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(ds.data(), &hv::db::DataSet::stateChanged, looks_.get(), [this, ds, connection] {
      if (ds && ds->pendingEdit()) return;
      QObject::disconnect(*connection);
      newsTold();
    });
    return;
  }
  if (!RowGone(rows, key_)) return;
  if (!rows.pendingEdit()) {
    // Read again, the list shows no row in the record's place and the
    // window turns (rowsRead), told already.
    try {
      rows.refresh();
    } catch (const std::exception &) {
      // Turned below all the same: nothing of the window writes.
    }
  }
  if (!gone_) turnGone();
}

void TRecordPin::rowsRead() {
  if (gone_ || reading_ || !rows_) return;
  hv::db::DataSet &rows = *rows_;
  if (!rows.active() || rows.pendingEdit()) return;
  const hv::db::Field *keyField = rows.findField(QStringLiteral("UNIQUEKEY"));
  if (!keyField) return;
  const int column = keyField->index();
  for (int r = 0; r < rows.recordCount(); ++r) {
    if (rows.valueAt(r, column).toString().compare(key_, Qt::CaseInsensitive) != 0) continue;
    seenAt_ = hv::ui::boxesAsked();
    if (rows.recNo() != r) {
      // Read again into other row numbers, the list stays on the record.
      reading_ = true;
      const auto done = qScopeGuard([this] { reading_ = false; });
      try {
        rows.setRecNo(r);
      } catch (const std::exception &) {
        // A row-change decision of a detail kept the list where it was.
      }
    }
    return;
  }
  if (RowGone(rows, key_)) turnGone();
}

void TRecordPin::turnGone() {
  gone_ = true;
  hv::db::DataSet &rows = *rows_;
  // No row in the record's place: the list lets through the record only.
  filterBefore_ = rows.filter();
  filteredBefore_ = rows.filtered();
  const QString only = QStringLiteral("UNIQUEKEY = ") + hv::db::quotedSqlString(key_);
  const bool narrowed = filteredBefore_ && !filterBefore_.trimmed().isEmpty();
  {
    reading_ = true;
    const auto done = qScopeGuard([this] { reading_ = false; });
    try {
      rows.setFilter(narrowed ? QStringLiteral("(%1) AND %2").arg(filterBefore_, only) : only);
      rows.setFiltered(true);
    } catch (const std::exception &) {
      // Held below all the same: nothing of the window writes.
    }
  }
  QList<hv::db::DataSet *> now;
  for (const QPointer<hv::db::DataSet> &ds : std::as_const(with_))
    if (ds) now << ds.data();
  holds_.holdDeleted(now);
  // The record's other rows (its items, charges...) are listed no more,
  // once the read that found it gone is over.
  now.removeAll(&rows);
  listedNothing_ = std::make_unique<TListedNothing>();
  if (!looks_) looks_ = std::make_unique<QObject>();
  QTimer::singleShot(0, looks_.get(), [this, now] {
    QList<hv::db::DataSet *> still;
    for (const QPointer<hv::db::DataSet> &ds : std::as_const(with_))
      if (ds && now.contains(ds.data())) still << ds.data();
    listedNothing_->add(still);
    if (then_) then_();
  });
  // A read inside a transaction tells it once the transaction has ended:
  // no box waits for the officer while it holds its locks.
  hv::db::Connection *connection = rows.connection();
  if (connection && connection->inTransaction()) {
    const auto ended = [this] {
      QObject::disconnect(committed_);
      QObject::disconnect(rolledBack_);
      tell();
    };
    committed_ = QObject::connect(connection, &hv::db::Connection::afterCommit, connection, ended);
    rolledBack_ = QObject::connect(connection, &hv::db::Connection::afterRollback, connection, ended);
  } else {
    tell();
  }
  if (then_) then_();
}

void TRecordPin::tell() {
  // Told once: not again when the action that read the list told it.
  bool told = false;
  for (const QString &text : hv::ui::boxTextsSince(seenAt_)) told = told || toldDeletion(text);
  if (!told) hv::ui::refusalBox(goneText_);
}

TRowGoneHold::TRowGoneHold(TNvMSQuery &row, TViewOnlyHolds &holds, std::function<void()> then) : row_(row) {
  row.onPostRowGone = [this, &holds, then = std::move(then)](const hv::db::RowGoneError &) {
    if (gone_) return;
    gone_ = true;
    holds.holdDeleted({&row_});
    if (then) then();
  };
}

TRowGoneHold::~TRowGoneHold() { row_.onPostRowGone = nullptr; }

bool RowGone(hv::db::DataSet &q, const QString &key) {
  if (key.isEmpty()) return false;
  try {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :UNIQUEKEY").arg(q.updatingTable());
    return ExecuteScalar(q.connection(), sql, {key}).toInt() == 0;
  } catch (const std::exception &) {
    return false;
  }
}

bool EditUnderLock(hv::db::DataSet &q, const QString &goneText, TViewOnlyHolds &holds,
                   const std::function<void(const std::exception &)> &warn, bool *gone) {
  if (gone) *gone = false;
  if (!q.active() || q.isEmpty()) return false;
  if (q.state() == hv::db::DataSetState::Edit || q.state() == hv::db::DataSetState::Insert) return true;
  const hv::db::Field *keyField = q.findField(QStringLiteral("UNIQUEKEY"));
  const QString key = keyField ? keyField->asString() : QString();
  try {
    const hv::ui::BeginningEdit beginning;
    q.edit();
    return true;
  } catch (const ENvDBLockError &e) {
    holds.holdLocked({&q}, e.message());
    warn(e);
  } catch (const std::exception &e) {
    // The row could not be read again: gone, when another workstation
    // deleted it (there is nothing left to edit), or whatever failed.
    if (RowGone(q, key)) {
      if (gone) *gone = true;
      holds.hold({&q}, QLatin1String(kDeletedElsewhereReason));
      hv::ui::refusalBox(goneText);
    } else {
      holds.hold({&q}, hv::ui::exceptionText(e).trimmed());
      warn(e);
    }
  }
  return false;
}

using hv::db::ReadListAgain;

bool StillListedAfterEditor(TNvMSQuery &q, const QString &key, const char *goneText, bool editorTold) {
  if (!RowGone(q, key)) return true;
  if (!editorTold) hv::ui::warningBox(QLatin1String(goneText));
  ReadListAgain(q);
  return false;
}

bool StillStoredBeforeEditor(TNvMSQuery &q, const QString &key, const char *goneText) {
  return StillListedAfterEditor(q, key, goneText, false);
}

bool StillStoredBeforeViewing(TNvMSQuery &q, const QString &key, const char *goneText) {
  if (!StillStoredBeforeEditor(q, key, goneText)) return false;
  if (key.isEmpty() || q.state() != hv::db::DataSetState::Browse) return true;
  ReadListAgain(q);
  const hv::db::Field *shown = q.active() ? q.findField(QStringLiteral("UNIQUEKEY")) : nullptr;
  if (shown && shown->asString() != key) q.locate(QStringLiteral("UNIQUEKEY"), key);
  return true;
}
