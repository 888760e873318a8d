#pragma once
// What the incident screens share: field access on the incident module's
// datasets, the narrative types, time-only values, labelled controls and
// legends, and a change written in one transaction of the jail connection.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <stdexcept>

#include "platform/db/dataset.h"

class QBoxLayout;
class QLabel;
class QWidget;
class QAction;
class TdtmKRIncident;
namespace hv::ui {
class ActionButton;
}

namespace incidents_ui {

QString text(const hv::db::DataSet &ds, const char *field);
// A confirmation box (Yes/No); true on Yes.
bool confirm(const QString &question);

// "INITIAL", "SUPPLEMENT", "INVESTIGATIVE", "PROBABLE CAUSE" for the
// stored narrative types I, S, N and P; other values as they are.
QString NarrativeTypeCaption(const QString &type);
// A time of day as time columns store it: on the zero date, whole seconds.
QDateTime TimeOnly(const QTime &time);
// Today at midnight, as date columns store it.
QDateTime DateOnly(const QDate &date);

QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent);
hv::ui::ActionButton *actionButton(QAction *action, const char *name, QWidget *parent, QBoxLayout *layout);
// A legend line: a caption, coloured swatches with their texts, a note.
QWidget *legend(QWidget *parent, const QString &caption, const QList<QPair<QColor, QString>> &swatches,
                const QString &note);

// What an officer opening a row another workstation has deleted is told.
inline constexpr char kIncidentGone[] = "This incident no longer exists: another user has deleted it.";
inline constexpr char kIncPersonGone[] = "This person involved no longer exists: another user has deleted it.";
inline constexpr char kNarrativeGone[] = "This narrative no longer exists: another user has deleted it.";

// Ends a change that was refused inside a transaction (already reported).
class TRefusedInTransaction : public std::exception {};
// Runs `work` in one transaction of the incident module's jail connection:
// all of it is stored, or (on an error, which passes on) none of it.
void InJailTransaction(TdtmKRIncident &dm, const std::function<void()> &work);

}  // namespace incidents_ui
