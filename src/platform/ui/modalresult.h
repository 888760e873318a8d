#pragma once
// Results of modal windows and message boxes. The numbers are the ones the
// suite's code and its stored settings use ("returns 3" is mrAbort), so a
// dialog's exec() returns one of these directly.

namespace hv::ui {

enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrHelp = 9,
  mrTryAgain = 10,
  mrContinue = 11,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14
};

}  // namespace hv::ui
