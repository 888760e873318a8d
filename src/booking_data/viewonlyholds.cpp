#include "booking_data/viewonlyholds.h"

#include <memory>
#include <utility>

#include <QEvent>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/readagain.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/db/heldedit.h"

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

QString LockedViewOnlyReason(const QString &lockMessage) {
  return QStringLiteral("another workstation holds it: ") + lockMessage.trimmed();
}

const char *const kHeldElsewhereTitleMark = " - view only: held elsewhere";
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

void TViewOnlyHolds::holdGone(const QList<hv::db::DataSet *> &datasets) {
  hold(datasets, QStringLiteral("another workstation has deleted it"));
  for (hv::db::DataSet *ds : datasets)
    if (ds) gone_ << ds;
  markTitle(QString::fromLatin1(kDeletedElsewhereTitleMark));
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

void TViewOnlyHolds::dropHeldEdits() {
  for (const QList<QPointer<hv::db::DataSet>> *held : {&followed_, &gone_})
    for (const QPointer<hv::db::DataSet> &ds : *held)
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
  gone_.clear();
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

TRowGoneHold::TRowGoneHold(TNvMSQuery &row, TViewOnlyHolds &holds, std::function<void()> then) : row_(row) {
  row.onPostRowGone = [this, &holds, then = std::move(then)](const hv::db::RowGoneError &) {
    if (gone_) return;
    gone_ = true;
    holds.holdGone({&row_});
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
      holds.hold({&q}, QStringLiteral("another workstation has deleted it"));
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
