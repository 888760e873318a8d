#pragma once
// The layout of an interview over a KRAsses row, written once as data: the
// screen (fmKRInmateAssessment) and both printed sheets (assessmentreports)
// are built from it, so that the screen, the filled-in interview and the
// blank sheet ask the same questions in the same order.
#include <QList>
#include <QString>

#include "assessments/assessmentrecord.h"

namespace hv::assessments {

enum class TQuestionKind {
  Heading,     // a section's title
  Note,        // a fixed text
  Group,       // an answer group (its first option's column names it); caption overrides the question
  Box,         // an independent check box
  Text,        // a short text (width in characters)
  Date,        // a date
  Time,        // a time of day
  Memo,        // a memo on the page
  MemoButton,  // a button opening a memo dialog on the column (extra: the dialog's caption)
  Employee,    // the interviewer, chosen from the employee list
};

struct TQuestionItem {
  TQuestionKind kind = TQuestionKind::Note;
  QString caption;
  QString column;
  int width = 0;
  QString extra;
  // Filled in on the blank sheet too (the header of the row).
  bool header = false;
};

// One line of the layout: its items side by side.
using TQuestionLine = QList<TQuestionItem>;

struct TQuestionnaire {
  QString name;     // "Housing", "PREA"
  QString heading;  // "CLASSIFICATION INTERVIEW", ...
  const QList<TAnswerGroup> *groups = nullptr;
  QList<TQuestionLine> lines;
};

const TQuestionnaire &HousingQuestionnaire();
const TQuestionnaire &PreaQuestionnaire();

// The answer group an item of kind Group stands for (its column is the
// group's first option); raises for an unknown column.
const TAnswerGroup &GroupOfItem(const TQuestionnaire &q, const TQuestionItem &item);

}  // namespace hv::assessments
