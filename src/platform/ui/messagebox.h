#pragma once
// Message boxes of the program: a kind (icon and default caption), a set of
// buttons in a fixed order, a default button and the modal result of the
// button pressed. Tests install a responder that answers instead of the
// user; the responder also sees every box that would have been shown.
#include "platform/ui/modalresult.h"

#include <QFlags>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

class QDialog;

namespace hv::ui {

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

enum MsgButton : unsigned {
  mbNone = 0,
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
  mbClose = 1u << 11
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

inline constexpr MsgButtons mbOKCancel = MsgButtons(mbOK) | mbCancel;
inline constexpr MsgButtons mbYesNo = MsgButtons(mbYes) | mbNo;
inline constexpr MsgButtons mbYesNoCancel = MsgButtons(mbYes) | mbNo | mbCancel;
inline constexpr MsgButtons mbAbortRetryIgnore = MsgButtons(mbAbort) | mbRetry | mbIgnore;

// One box as it is asked for.
struct MessageRequest {
  MsgKind kind = MsgKind::Information;
  QString caption;  // empty: the kind's caption ("Warning", "Error", ...)
  QString text;
  MsgButtons buttons = mbOK;
  MsgButton defaultButton = mbNone;  // mbNone: OK, else Yes, else the first button

  // The buttons in the order they are shown.
  QList<MsgButton> orderedButtons() const;
  MsgButton effectiveDefault() const;
  // The button Escape and closing the box stand for: Cancel, else No,
  // else OK, else none.
  MsgButton escapeButton() const;
  QString effectiveCaption() const;
};

int modalResultOf(MsgButton b);
QString buttonCaption(MsgButton b);  // "&Yes", "OK", "N&o to All", ...

// Shows the box modally and returns the modal result of the button
// pressed (the escape button's result when the box is closed otherwise).
int messageDlg(const MessageRequest &request, QWidget *parent = nullptr);

// Runs `dialog` modally until it is answered (`answered`). The window it
// belongs to (its parent) may go or hide while it waits (a start-up window
// freed through deleteLater, whose deletion the dialog's own event loop
// carries out): the dialog is made a window of its own, kept above that
// window only while the window is shown, so that it stays on the screen
// whatever becomes of the window. The caller alone deletes the dialog.
void execOutlivingItsWindow(QDialog &dialog, const std::function<bool()> &answered);
int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton = mbNone,
               QWidget *parent = nullptr);

// Boxes with one OK button.
void showMessage(const QString &text);  // no icon, the application's name as caption
void warningBox(const QString &text);
void errorBox(const QString &text);
void informationBox(const QString &text);

// The real box for a request: what messageDlg shows. Exposed so that its
// look (buttons, default, escape) can be checked.
std::unique_ptr<QMessageBox> createMessageBox(const MessageRequest &request, QWidget *parent = nullptr);
// The modal result of a box made by createMessageBox after it has run.
int resultOfMessageBox(const QMessageBox &box, const MessageRequest &request);

// Every box asked for (shown, or answered by a responder) counts: how
// many so far, and the texts of those asked for after the first `count`
// (the last few only). A path that is about to tell news asks whether the
// action it runs in has told it already.
quint64 boxesAsked();
QStringList boxTextsSince(quint64 count);

// While one lives, `answered` hears the text of every box once the
// officer (or a responder) has answered it: a window that must follow news
// a box told it (its record deleted by another workstation, say) learns it
// where the officer did, whichever path met it.
class BoxListener {
 public:
  explicit BoxListener(std::function<void(const QString &text)> answered);
  ~BoxListener();
  BoxListener(const BoxListener &) = delete;
  BoxListener &operator=(const BoxListener &) = delete;
  // A box was answered (the message box layer calls it).
  void heard(const QString &text) const { answered_(text); }

 private:
  std::function<void(const QString &)> answered_;
};

// Told of every box before it is shown or answered (a responder's too):
// the tests refuse a box while a transaction is open. Returns the guard
// it replaces.
using MessageGuard = std::function<void(const MessageRequest &)>;
MessageGuard setMessageGuard(MessageGuard guard);

// The responder answers in place of the user; empty shows real boxes.
using MessageResponder = std::function<int(const MessageRequest &)>;
MessageResponder setMessageResponder(MessageResponder responder);

// For tests: while it lives, boxes are recorded and answered from a queue
// of results (an empty queue answers with the default button's result).
class ScopedMessageResponder {
 public:
  explicit ScopedMessageResponder(QList<int> answers = {});
  ~ScopedMessageResponder();
  ScopedMessageResponder(const ScopedMessageResponder &) = delete;
  ScopedMessageResponder &operator=(const ScopedMessageResponder &) = delete;

  void addAnswer(int result) { answers_ << result; }
  const QList<MessageRequest> &requests() const { return requests_; }
  QStringList texts() const;
  void clear() { requests_.clear(); }

 private:
  QList<int> answers_;
  QList<MessageRequest> requests_;
  MessageResponder previous_;
};

}  // namespace hv::ui
