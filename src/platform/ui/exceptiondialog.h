#pragma once
// The dialog of the exception reporter: the error's message, whether to
// send the report and attach the screenshot, what the user was doing, the
// report's details on request, and from the configured error on a button
// that ends the program. It closes itself after the configured seconds.
#include "platform/sys/exceptionreporter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace hv::ui {

class ExceptionDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ExceptionDialog(const hv::sys::DialogRequest &request, QWidget *parent = nullptr);

  hv::sys::DialogResult choice() const;

  QCheckBox *sendCheck() const { return send_; }
  QCheckBox *screenshotCheck() const { return screenshot_; }
  QPlainTextEdit *reproduceEdit() const { return reproduce_; }
  QPlainTextEdit *detailsView() const { return details_; }
  QPushButton *detailsButton() const { return detailsButton_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *terminateButton() const { return terminate_; }
  QLabel *countdownLabel() const { return countdown_; }

  // Shows the dialog modally and answers the user's choice. The window it
  // shows over may go meanwhile (a start-up window): it stays until
  // answered.
  static hv::sys::DialogResult ask(const hv::sys::DialogRequest &request);

  void done(int r) override;

 private:
  void tick();
  bool answered_ = false;  // closed by the user or its countdown

  QCheckBox *send_ = nullptr;
  QCheckBox *screenshot_ = nullptr;
  QPlainTextEdit *reproduce_ = nullptr;
  QPlainTextEdit *details_ = nullptr;
  QPushButton *detailsButton_ = nullptr;
  QPushButton *ok_ = nullptr;
  QPushButton *terminate_ = nullptr;
  QLabel *countdown_ = nullptr;
  QTimer *timer_ = nullptr;
  int secondsLeft_ = 0;
  bool terminateChosen_ = false;
};

}  // namespace hv::ui
