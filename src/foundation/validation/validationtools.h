#pragma once
// Lists of checks a screen runs at once: each rule decides pass or fail,
// carries its own caption and message and names the control to point the
// user to; after Validate the failed rules are walked in order with an
// error cursor.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// An operation called in a state that does not allow it.
class EInvalidOperation : public std::logic_error {
 public:
  explicit EInvalidOperation(const QString &message) : std::logic_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EInvalidOperation"; }

 private:
  QString message_;
};

enum TValidationStatus { vsPassed, vsFailed, vsUnchecked };

class TValidationRule;
// The check of a rule: examines what it needs and sets the rule's Status
// to vsPassed or vsFailed.
using TValidationMethod = std::function<void(TValidationRule *aSender)>;

class TValidationRule {
 public:
  TValidationRule(const QString &aErrorCaption, const QString &aErrorMessage, QObject *aNotificationObject,
                  TValidationMethod aValidationMethod);
  virtual ~TValidationRule() = default;

  QString ErrorMessage() const { return FErrorMessage; }
  QString ErrorCaption() const { return FErrorCaption; }
  TValidationStatus Status() const { return FStatus; }
  void SetStatus(TValidationStatus status) { FStatus = status; }
  // The control or object to point the user to when the rule fails (not
  // owned; none once it is destroyed).
  QObject *NotificationObject() const { return FNotificationObject; }

 protected:
  friend class TValidationList;
  TValidationMethod FValidationMethod;

 private:
  QString FErrorMessage;
  QString FErrorCaption;
  TValidationStatus FStatus = vsUnchecked;
  QPointer<QObject> FNotificationObject;
};

class TValidationList {
 public:
  TValidationList() = default;
  TValidationList(const TValidationList &) = delete;
  TValidationList &operator=(const TValidationList &) = delete;

  // The list takes ownership of the rule.
  void Add(TValidationRule *newRule);
  int Count() const { return int(FInternalList.size()); }
  TValidationRule *Rule(int index) const { return FInternalList.at(size_t(index)).get(); }

  // Runs every rule that has a check, in order, and rebuilds the list of
  // failed rules; the cursor is on the first failed rule (-1 when none).
  void Validate();
  // EInvalidOperation "Validation has not been run." before Validate.
  void FirstError();
  void NextError();

  bool AllRulesPassed() const { return FAllRulesPassed; }
  bool BeginningOfErrors() const { return FBeginningOfErrors; }
  bool EndOfErrors() const { return FEndOfErrors; }
  // The failed rule under the cursor; none when the cursor is -1 or has
  // moved past the last failed rule.
  TValidationRule *CurrentError() const;
  TValidationRule *GetCurrentError() const { return CurrentError(); }

 private:
  void CheckValidated() const;

  std::vector<std::unique_ptr<TValidationRule>> FInternalList;
  QList<int> FErrorList;
  int FErrorIndex = -1;
  bool FAllRulesPassed = false;
  bool FBeginningOfErrors = true;
  bool FEndOfErrors = true;
  bool FValidated = false;
};
