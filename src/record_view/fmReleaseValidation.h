#pragma once
// The windows that list the rules a release failed: the errors that stop
// it and the warnings the officer may release past. Both share one base
// window: the inmate's name, the count of failures, and one panel per
// failed rule (its caption and message), stacked in a scroll box.
#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QFrame;
class QVBoxLayout;
class QHBoxLayout;
class TValidationList;

class TfrmBaseValidation : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseValidation(QWidget *parent = nullptr);

  QLabel *lblInmate = nullptr, *lblInmateName = nullptr, *lblFailureCount = nullptr;
  QScrollArea *sbViewPanel = nullptr;
  QFrame *pnlScrollable = nullptr, *pnlFailureDisplay = nullptr, *pnlButtons = nullptr;
  QLabel *lblFailureCaption = nullptr, *lblFailureMessage = nullptr;
  QPushButton *btnOk = nullptr;

  // The list to show (not owned); its failed rules are walked when the
  // window is shown.
  void SetValidationList(TValidationList *list) { FValidationList = list; }
  int TotalFailures() const { return FTotalFailures; }
  // The panels shown, one per failed rule, in order.
  QList<QFrame *> FailurePanels() const { return panels_; }

 protected:
  // Writes the count text of FTotalFailures.
  virtual void ShowFailureCount() = 0;
  // Writes the window caption.
  virtual void InitializeCaption() = 0;
  // Fills the window from the list (called when it is shown).
  void ShowFailures();
  void showEvent(QShowEvent *e) override;
  // Colour of the count and the failure captions.
  void SetAccentColor(const QColor &c);

  TValidationList *FValidationList = nullptr;
  int FTotalFailures = 0;
  QHBoxLayout *buttonRow_ = nullptr;

 private:
  void AddFailure(int n, const QString &caption, const QString &message);
  QList<QFrame *> panels_;
  QVBoxLayout *panelsLayout_ = nullptr;
  bool filled_ = false;
  QColor accent_;
};

class TfrmReleaseValidationErrors : public TfrmBaseValidation {
  Q_OBJECT
 public:
  explicit TfrmReleaseValidationErrors(QWidget *parent = nullptr);

 protected:
  void ShowFailureCount() override;
  void InitializeCaption() override;
};

class TfrmReleaseValidationWarnings : public TfrmBaseValidation {
  Q_OBJECT
 public:
  explicit TfrmReleaseValidationWarnings(QWidget *parent = nullptr);
  QPushButton *btnCancel = nullptr;

 protected:
  void ShowFailureCount() override;
  void InitializeCaption() override;
};

// Shows the failed error rules of `list` for the inmate, modally.
void ShowReleaseErrors(const QString &inmateName, TValidationList &list);
// Shows the failed warning rules; true when the officer chose "Release
// Inmate".
bool ShowReleaseWarnings(const QString &inmateName, TValidationList &list);
