/*
 * Implements the helpers the incident screens share: reading a field as text, a Yes/No
 * confirmation, captions for narrative types, time and date values in the form their columns
 * store, labels, buttons and colour legends for forms, and a jail-connection transaction around a
 * change. Each helper stands alone, with no state shared between them.
 */
#include "record_details/incidents/incidentscommon.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/db/sqldialect.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"

namespace incidents_ui {

QString text(const hv::db::DataSet &ds, const char *field) {
  // An inactive or empty dataset, or a field it lacks, gives an empty string instead of an error.
  if (!ds.active() || ds.isEmpty()) return {};
  hv::db::Field *f = ds.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

bool confirm(const QString &question) {
  return hv::ui::messageDlg(question, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes;
}

QString NarrativeTypeCaption(const QString &type) {
  // The code is trimmed and upper-cased first, so " s" gives "SUPPLEMENT"; an unknown value comes
  // back exactly as passed, untrimmed.
  const QString t = type.trimmed().toUpper();
  if (t == QLatin1String("I")) return QStringLiteral("INITIAL");
  if (t == QLatin1String("S")) return QStringLiteral("SUPPLEMENT");
  if (t == QLatin1String("N")) return QStringLiteral("INVESTIGATIVE");
  if (t == QLatin1String("P")) return QStringLiteral("PROBABLE CAUSE");
  return type;
}

QDateTime TimeOnly(const QTime &time) {
  // Rebuilding the time drops milliseconds: 14:05:30.250 becomes 14:05:30 on the time-only date.
  return QDateTime(hv::db::timeOnlyDate(), QTime(time.hour(), time.minute(), time.second()));
}

QDateTime DateOnly(const QDate &date) { return QDateTime(date, QTime(0, 0)); }

QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(caption, parent);
  l->setBuddy(buddy);
  return l;
}

hv::ui::ActionButton *actionButton(QAction *action, const char *name, QWidget *parent, QBoxLayout *layout) {
  auto *b = new hv::ui::ActionButton(action, parent);
  b->setObjectName(QLatin1String(name));
  layout->addWidget(b);
  return b;
}

QWidget *legend(QWidget *parent, const QString &caption, const QList<QPair<QColor, QString>> &swatches,
                const QString &note) {
  auto *w = new QWidget(parent);
  auto *h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(caption, w));
  // Each pair adds a 14x14 bordered square in that colour, followed by its label.
  for (const auto &[colour, label] : swatches) {
    auto *swatch = new QLabel(w);
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(colour.name()));
    h->addWidget(swatch);
    h->addWidget(new QLabel(label, w));
  }
  if (!note.isEmpty()) h->addWidget(new QLabel(note, w));
  // The stretch keeps the legend packed to the left.
  h->addStretch(1);
  return w;
}

void InJailTransaction(TdtmKRIncident &dm, const std::function<void()> &work) {
  dm.dbJail.startTransaction();
  try {
    // Commit runs only when the work returns normally.
    work();
    dm.dbJail.commit();
  } catch (...) {
    // A failed rollback is swallowed so that the error from the work is the one rethrown.
    try {
      dm.dbJail.rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace incidents_ui
