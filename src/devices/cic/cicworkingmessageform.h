#pragma once
// The "Working..." window of the CIC wanted-person check: without any input
// from the officer it logs in to the CIC, lets the CIC library's query
// window collect the query for the inmate in view, records the request in
// CICRequest and waits for the reply, each step within a time limit.
#include <QTimer>

#include <exception>
#include <memory>

#include "devices/cic/cicserviceinterface.h"
#include "foundation/forms/themeforms.h"

class QFrame;
class QLabel;

class TfrmCicWorkingMessageForm : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmCicWorkingMessageForm(std::shared_ptr<ICicService> service, QWidget *parent = nullptr);
  ~TfrmCicWorkingMessageForm() override;

  QFrame *pnlShadow = nullptr;
  QFrame *pnlMessage = nullptr;
  QLabel *lblMessage = nullptr;
  // Start-up (100 ms), log-in limit (30 s), reply limit (30 s) and the
  // pause between the completed log-in and the query (2 s, once).
  QTimer tmrStartup, tmrLogin, tmrCic, tmrAfterLogin;
  // The request id of the posted query.
  QString cicRequest;

  // An error of the service or the database that ended the window.
  std::exception_ptr failure() const { return failure_; }

  void QueryCic();
  void ReceivedCicNotification(const QString &AUniqueKey, const QString &AQueryID);
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void tmrStartupTimer();
  void tmrLoginTimer();
  void tmrCicTimer();
  void LoginComplete();
  void AfterLoginWait();
  void SaveCicRequest();
  QString GetCicPassword() const;
  // Every ending: timers stopped, observer and log-in callback removed,
  // logged out after a completed log-in, closed with `result`.
  void finish(int result);
  template <class F>
  void guarded(F &&f);
  TCICNewResponseEvent observer();

  std::shared_ptr<ICicService> service_;
  bool loggedIn_ = false;
  bool finished_ = false;
  std::exception_ptr failure_;
};

// The built-in fallback password of a CIC log-in for an officer signed in
// without one; a site sets its own in Nolvane.ini [CIC] FallbackPassword.
QString CicFallbackPassword();

// Shows the "Working..." window modally for `Service`; True unless it
// closed with Cancel. An error of the service or the database that ended
// the window is raised again to the caller.
bool ShowCicWorkingMessage(std::shared_ptr<ICicService> Service);
