#pragma once
// The move record window: one movement of the list in full, through the
// transportation frame that fills it.
#include <QPointer>

#include "foundation/forms/themeforms.h"

class TfraTrasportation;

// What the window shows: the movement and its booking, the officer, and
// the list row's risk flags.
struct TMoveRecordRequest {
  QString UniqueKey, BookNo, MNINo, MoveNo, UserName;
  QString RunLevel;  // the level the program runs at ("": the officer's own right)
  bool InmateIsRelease = false;
  bool EscapeRisk = false, Medication = false, SuicideRisk = false;
};

class TfrmHalvernRecord : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmHalvernRecord(QWidget *parent = nullptr);

  // The creation steps: the movement, the rights, spelling, the warnings
  // and the caption.
  // False (after its message) when the movement cannot be shown.
  bool Initialize(const TMoveRecordRequest &request);

  TfraTrasportation *fraTrasportation1 = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  QString xsKRMOVENO;
  bool shown_ = false;
};

extern QPointer<TfrmHalvernRecord> frmHalvernRecord;
