#pragma once
// One interview of a booking: a row of KRAsses, read and written through the
// booking data module's assessment query (qryAsses). A Yes/No question is two
// Boolean columns, one per answer, so that an unanswered question (both
// False) differs from "No"; a one-of-n choice is one Boolean column per
// option. No score is computed; the rules of the row are only these:
//
// - within an answer group at most one option is ticked: ticking one sets
//   every other option's column False (ExclusiveAnswer);
// - a "Yes" to the diploma/GED question clears and disables the ESE question
//   (DiplomaAnswered, EseLockedByDiploma);
// - a new row gets the booking, the person, today's date and the time;
// - closing an interview posts the row only for an officer who holds the
//   add/edit right and changed something; anything else is cancelled, so a
//   viewer never writes (FinishAssessmentOnClose).
//
// The interviews built on this row (the housing and needs interview and its
// PREA version) and the assessment hub share these routines; a site's own
// interview form edits the row through its data controls alone, without the
// answer rules.
#include <QList>
#include <QString>
#include <QStringList>

namespace hv::db {
class DataSet;
}
class TdtmKarrow;

namespace hv::assessments {

// The table and the audit texts of the row.
inline constexpr char kAssessmentTable[] = "KRASSES";
// An interview another workstation deleted after it was listed.
inline constexpr char kInterviewGone[] = "This interview no longer exists: another user has deleted it.";

struct TAnswerOption {
  QString caption;  // "Yes", "No", "Married", ...
  QString column;   // the Boolean column of the option
};

// A group of mutually exclusive options: the question's caption and its
// options in screen order.
struct TAnswerGroup {
  QString question;
  QList<TAnswerOption> options;
  QStringList columns() const;
};

// The answer groups of the housing and needs interview, in screen order.
const QList<TAnswerGroup> &HousingInterviewGroups();
// The answer groups of the PREA version: those of the housing interview but
// for the substance-abuse, medical and mental-health questions, then the
// PREA questions.
const QList<TAnswerGroup> &PreaInterviewGroups();
// The group among `groups` holding `column` (compared without case); null
// when none.
const TAnswerGroup *GroupOfColumn(const QList<TAnswerGroup> &groups, const QString &column);

// The diploma/GED question and the ESE question it governs.
inline constexpr char kDiplomaYes[] = "HSDIP_GED";
inline constexpr char kDiplomaNo[] = "HSDIP_GEDNO";
inline constexpr char kEseYes[] = "ESE";
inline constexpr char kEseNo[] = "ESENO";

// Whether a Boolean column of the current row is True (null reads False).
bool IsTicked(const hv::db::DataSet &row, const QString &column);
// Sets the columns False in the current row, putting the row into edit
// first; a column already False is left alone, so nothing changes that
// needs no change.
void ClearColumns(hv::db::DataSet &row, const QStringList &columns);
// An option of `group` was chosen: every other option's column is set
// False. `chosen` is the chosen option's column.
void ExclusiveAnswer(hv::db::DataSet &row, const TAnswerGroup &group, const QString &chosen);
// The diploma/GED "Yes" was ticked: its "No" and both ESE answers are set
// False.
void DiplomaAnswered(hv::db::DataSet &row);
// The row's diploma/GED answer is "Yes": the ESE question does not apply.
bool EseLockedByDiploma(const hv::db::DataSet &row);

// Why the signed-in officer may not change the booking's interviews (empty
// when he may): the record view opened for viewing only, a released
// booking without the right to edit released bookings, or the booking
// module's level or the add/edit right of interviews not "FA".
QString AssessmentViewOnlyReason(const TdtmKarrow &dm);
// The officer's rights over interviews ("FA" grants); editing also needs
// the booking's records open to change (AssessmentViewOnlyReason).
bool CanEditAssessment(const TdtmKarrow &dm);
bool CanPrintAssessment(const TdtmKarrow &dm);

// Fills a row in insert state as a new interview of the booking in view:
// BOOKNO, ECSOID, ASSESSDATE today and ASSESSTIME now (the time of day on
// the suite's zero date). Nothing for a row that is not being inserted.
void InitializeNewAssessment(hv::db::DataSet &row, const QString &bookNo, const QString &mniNo);

enum class TCloseOutcome { Nothing, Posted, Cancelled };
// Ends the row's edit when an interview closes: posts it when the officer
// may edit and the row is new or changed; cancels any other pending edit or
// insert. A failed post raises and leaves the row in edit; one refused
// because another workstation changed the row since it was read leaves it
// read again as stored, with the officer's changes over it (the next post
// rests on it).
TCloseOutcome FinishAssessmentOnClose(hv::db::DataSet &row, bool canEdit);

// Stores what the officer typed before the interview prints, without
// letting go of the row: a new or changed row is posted and goes on in edit
// under the lock it held throughout; an untouched row stays in edit as it
// is. An officer who may not edit has any pending edit cancelled. A failed
// save raises with the officer's values and lock still there. The print's
// own audit row is the caller's, once the print went out.
void StoreInterviewForPrint(hv::db::DataSet &row, bool canEdit);

// "Inmate Assessment For Housing/Needs/Worker Of Inmate: [<name>] Book No # [<no> ]".
QString AssessmentCaption(const QString &fullName, const QString &bookNo);

// One audit row of the current interview (keys BOOKNO and ECSOID of the
// row, table "KRASSES", event print) through the booking data module.
void WriteAssessmentPrintAudit(TdtmKarrow &dm, const hv::db::DataSet &row, const QString &note);

}  // namespace hv::assessments
