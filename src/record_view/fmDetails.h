#pragma once
// The record-details window: one record of a booking tab (a property
// record, a medical screening, a case, an event, a movement) in a modal
// window that hosts the matching record frame. The frame kind is the page
// index of the tab in the booking record window. Frames of the record
// details and assessments libraries join through RegisterDetailFrame; the
// window builds the movement (8) and the visitor refresh (4) itself.
//
// Also here: the generic grid frame of the record window's tabs, with the
// cell colours of each tab's rows, and the "Working..." display shown over
// a window while a long action runs.
#include <QFrame>
#include <QPointer>

#include <functional>

#include "foundation/forms/themeforms.h"
#include "platform/ui/datagrid.h"
#include "record_details/detailframecontrol.h"

class QLabel;
class QTextEdit;
namespace hv::db {
class DataSet;
class DataSource;
}  // namespace hv::db

// Detail frame kinds (the record window's page indexes).
enum TDetailFrameKind : int {
  dfkProperty = 1,
  dfkMedicalScreening = 2,
  dfkVisitor = 4,
  dfkCase = 5,
  dfkEvent = 7,
  dfkMovement = 8,
  dfkAllVictims = 12,
};

class TfrmDetails : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmDetails(QWidget *parent = nullptr);
  ~TfrmDetails() override;

  QTextEdit *reTempEdit = nullptr;  // hidden scratch rich-text control for frames
  bool FInAddMode = false;
  IDetailFrameControl *FCreatedFrame = nullptr;  // the hosted frame's interface, when it has one
  int LoadedFrame = 0;

  // Puts a stored memo text (RTF as the suite's rich-edit controls write
  // it, HTML or plain) into reTempEdit, which then holds its plain text.
  void SetTempEditText(const QString &stored);

  // Places a frame into the window (fills the client area).
  void HostFrame(QWidget *frame);
  // A frame that places itself: the window holds its interface, the frame
  // sets itself up in the window, the window is shown modally, then the
  // frame hears that it was closed. The window's modal result.
  int ShowSelfPlacingFrame(IDetailFrameControl *frame);
  // Calls the held frame's OnContainerAfterHide.
  static void NotifyFrameAfterHide();

  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  bool shownOnce_ = false;
};

extern QPointer<TfrmDetails> frmDetails;

// The steps of one frame kind, run on the window made for it once the
// kind's query has a current row (or in add mode): set the caption, make
// and host the frame, show the window modally and return its modal result
// (0 when no window was shown).
using TDetailFrameRoutine = std::function<int(TfrmDetails &window, bool inAddMode)>;
// The frame libraries register their kinds (1, 2, 5, 7, 12); until a kind
// is registered, ViewDetails tells the officer it "is not available in
// this version." and answers 2, and the record window keeps the actions
// that need it disabled. A null routine removes one.
void RegisterDetailFrame(int kind, TDetailFrameRoutine routine);
bool DetailFrameRegistered(int kind);
// False (after telling the officer) for a kind whose frame is not
// registered; true for a registered kind and for the kinds the window
// builds itself.
bool DetailFrameAvailable(int kind);

// False when the current row of a kind's tab is no longer stored (another
// workstation deleted it since the tab read it): the officer is told once
// and the tab's list is read again. ViewDetails asks it before a window
// opens on a row of the tab, whichever way View was asked for.
bool DetailRecordStillStored(int kind);

// Opens one record of a tab; the window's modal result, 0 when no window
// was shown, 2 when there is no record to show, the kind's frame is not
// registered or a failure was reported. `opening`, when given, runs once
// every check has passed, just before the record's window opens (a view
// refused, or a record gone, runs it not): what records that the record
// was shown.
int ViewDetails(int iFrameToLoad, bool bAddMode, const std::function<void()> &opening = {});

// ---- The generic grid frame -------------------------------------------------

class TfraKRGenericGrid : public QFrame {
  Q_OBJECT
 public:
  explicit TfraKRGenericGrid(QWidget *parent = nullptr);

  hv::ui::DataGrid *wwDBGrid1 = nullptr;
  QFrame *Panel3 = nullptr;  // the colour legend
  QLabel *lblLegendNotInUse = nullptr;

  // The data source of the tab (one of the booking data module's); the
  // cell colours follow it.
  void SetDataSource(hv::db::DataSource *source, const QList<hv::ui::DataColumn> &columns = {});
  hv::db::DataSource *DataSource() const { return source_; }
  // Shows the legend entries by their captions.
  void ShowLegend(const QStringList &captions);

  // The cell colours of the row in view, by the grid's data source.
  void wwDBGrid1CalcCellColors(const hv::ui::CellInfo &cell, hv::ui::CellStyle &style);
  // The grid's columns keep the widths they were given (or the officer
  // set); resizing lays the frame out again and nothing more.
  void FrameResize();
  // Number of times the colour handler failed (tests look at it).
  int ColourFailures() const { return colourFailures_; }

 protected:
  void resizeEvent(QResizeEvent *e) override;

 private:
  void colourFailed(const QString &message);
  hv::db::DataSource *source_ = nullptr;
  QList<QPair<QString, QWidget *>> legend_;
  int colourFailures_ = 0;
  bool warned_ = false;
};

// ---- The "Working..." display ---------------------------------------------------

class TfrmWorkingMessageForm : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmWorkingMessageForm(QWidget *owner);
  QFrame *pnlShadow = nullptr;
  QFrame *pnlMessage = nullptr;
  QLabel *lblMessage = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
};

class TBusyDisplay {
 public:
  explicit TBusyDisplay(QWidget *AOwner);
  ~TBusyDisplay();
  TBusyDisplay(const TBusyDisplay &) = delete;
  TBusyDisplay &operator=(const TBusyDisplay &) = delete;

  // Centred over the owner, on top, without taking the focus.
  void Show();
  void Hide();
  TfrmWorkingMessageForm *Window() const { return FWorkingMessageForm; }

 private:
  QPointer<QWidget> FOwner;
  QPointer<TfrmWorkingMessageForm> FWorkingMessageForm;
};
