#include "foundation/validation/validationtools.h"

TValidationRule::TValidationRule(const QString &aErrorCaption, const QString &aErrorMessage,
                                 QObject *aNotificationObject, TValidationMethod aValidationMethod)
    : FValidationMethod(std::move(aValidationMethod)),
      FErrorMessage(aErrorMessage),
      FErrorCaption(aErrorCaption),
      FNotificationObject(aNotificationObject) {}

void TValidationList::Add(TValidationRule *newRule) {
  if (newRule) FInternalList.emplace_back(newRule);
}

void TValidationList::Validate() {
  FValidated = true;
  FErrorIndex = -1;
  FErrorList.clear();
  FBeginningOfErrors = true;
  FEndOfErrors = true;
  FAllRulesPassed = true;
  for (size_t i = 0; i < FInternalList.size(); ++i) {
    TValidationRule *rule = FInternalList[i].get();
    if (!rule->FValidationMethod) continue;
    rule->FValidationMethod(rule);
    if (rule->Status() == vsFailed) {
      FAllRulesPassed = false;
      FErrorList << int(i);
    }
  }
  if (!FErrorList.isEmpty()) {
    FErrorIndex = 0;
    FBeginningOfErrors = true;
    FEndOfErrors = false;
  }
}

void TValidationList::CheckValidated() const {
  if (!FValidated) throw EInvalidOperation(QStringLiteral("Validation has not been run."));
}

void TValidationList::FirstError() {
  CheckValidated();
  if (FAllRulesPassed) return;
  FErrorIndex = 0;
  FEndOfErrors = false;
  FBeginningOfErrors = true;
}

void TValidationList::NextError() {
  CheckValidated();
  if (FAllRulesPassed || FEndOfErrors) return;
  ++FErrorIndex;
  FBeginningOfErrors = false;
  FEndOfErrors = FErrorIndex == FErrorList.size();
}

TValidationRule *TValidationList::CurrentError() const {
  if (FErrorIndex < 0 || FErrorIndex >= FErrorList.size()) return nullptr;
  return FInternalList[size_t(FErrorList[FErrorIndex])].get();
}
