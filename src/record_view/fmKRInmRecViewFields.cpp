// The record window's field handlers: the Info tab (age classification,
// officers, mug-shot type, country of citizenship, adding and viewing the
// inmate), the Classification tab's own fields, the Release tab's reasons,
// and the change of the booking date and time.
#include <QComboBox>
#include "platform/ui/datagrid.h"
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "devices/fingerprint/fingerprintlibraries.h"
#include "booking_data/viewonlyholds.h"
#include "devices/links/linklibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/refusal.h"
#include "record_view/fmINSCountrySelection.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewinternal.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::DBCheckBox;

namespace {

// A level counts as granted only when it is exactly "FA"; any other text, including an empty or
// lower-case one, counts as not granted.
bool fa(const QString &level) { return level == QLatin1String("FA"); }
// Insert counts as editing too, so callers that test this before calling edit() never switch a
// pending new row into an edit of a stored one.
bool editing(const DataSet &ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }
// Every field write in this file goes through here first: a row already in edit or insert keeps
// its state and pending values, and any other row is put into edit.
void ensureEdit(DataSet &ds) {
  if (!editing(ds)) ds.edit();
}
// A column the dataset lacks gives an empty string rather than an exception, so BOOKNO or ECSOID
// can be read from any booking dataset without checking first.
QString text(const DataSet &ds, const char *field) {
  hv::db::Field *f = ds.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

// White marks a box that takes input, silver a release companion box whose reason is unticked, and
// red is passed to the warning check boxes' colouring.
const QColor kWhite(255, 255, 255), kSilver(0xC0, 0xC0, 0xC0), kRed(255, 0, 0);

// White is the colour of a box that takes input: a box that takes none (a
// booking only shown) keeps the read-only look its editor gives it.
void paint(QWidget *w, QColor c) {
  // An invalid colour clears the style sheet and brings back the editor's own look. For example,
  // paint(e, kWhite) gives "background: #ffffff;" on an editable line edit but an empty style
  // sheet on a read-only one.
  if (c == kWhite)
    if (auto *box = qobject_cast<QLineEdit *>(w); box && box->isReadOnly()) c = QColor();
  w->setStyleSheet(c.isValid() ? QStringLiteral("background: %1;").arg(c.name()) : QString());
}

}  // namespace

// Binds the frame's data controls to the booking row in use, gives each lookup its table and
// connects the field handlers. The handlers call Booking() when they run rather than keeping the
// pointer taken here.
void TfrmKRInmRecView::wireFields() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  TdtmKarrow &dm = *dtmKarrow;
  DataSet *booking = &Booking();
  // Every bound control of the frame shows the booking row in use.
  for (auto *e : f.findChildren<hv::ui::DBEdit *>()) e->setDataSet(booking);
  for (auto *e : f.findChildren<hv::ui::DBMemo *>()) e->setDataSet(booking);
  for (auto *e : f.findChildren<DBCheckBox *>()) e->setDataSet(booking);
  for (auto *e : f.findChildren<hv::ui::DBLookupCombo *>()) e->setDataSet(booking);
  f.imgKRInmatePhoto->setDataSet(booking);
  // Without the master configuration module, the six officer lookups get no employee table.
  if (dtmMastCfg)
    for (hv::ui::DBLookupCombo *c : {f.dbedtBookBy, f.wwDBLkpSearchBy, f.wwDBLkpPhotoBy, f.wwDBLkpFingerPrintsBy,
                                     f.dlstOfficerName, f.dlstSupervisorName})
      c->setLookupTable(&dtmMastCfg->tblEmpMast);
  f.lkpINSCountryCode->setLookupTable(&dtmJAILCFG->tblINSCountryCodes);
  f.lkplstInmateStatus->setLookupTable(&dtmJAILCFG->tblImateStatus);
  f.wwDBLookupComboDlg1->setLookupTable(&dtmJAILCFG->tblCFGCLASS);
  f.dlstWorkRelease->setLookupTable(&dtmJAILCFG->tblCFGWORKREL);
  f.dblstTrustyCodes->setLookupTable(&dtmJAILCFG->qryFilteredCFGTRUSTYSTATUS);
  f.dblstTrustyCodes->setLookupField(QStringLiteral("TRUSTY_STATUS"));
  // INSCountryCodeCloseUp reads the current row of this table, so it is opened here if it is not
  // already open.
  if (!dtmJAILCFG->tblINSCountryCodes.active()) dtmJAILCFG->tblINSCountryCodes.open();

  connect(f.pgctrlInmateRecView, &QTabWidget::currentChanged, this, [this](int i) { tabClicked(i); });
  // Both age boxes share one handler: the first argument says which box was clicked, the second
  // whether it is now ticked.
  connect(f.dbchlbxAdult, &QCheckBox::clicked, this, [this](bool on) { AgeClassificationClicked(true, on); });
  connect(f.dbchkbxJuvenile, &QCheckBox::clicked, this, [this](bool on) { AgeClassificationClicked(false, on); });
  // Each officer lookup is paired with the booking column that holds the chosen officer's number.
  const std::pair<hv::ui::DBLookupCombo *, const char *> officers[] = {
      {f.dbedtBookBy, "BOOKEDBYNO"},    {f.wwDBLkpSearchBy, "SEARCHEDBYNO"}, {f.wwDBLkpPhotoBy, "PHOTOBYNO"},
      {f.wwDBLkpFingerPrintsBy, "PRINTSBYNO"}, {f.dlstOfficerName, "RELOFFNO"}, {f.dlstSupervisorName, "RELSUPNO"}};
  for (const auto &o : officers) {
    hv::ui::DBLookupCombo *c = o.first;
    const char *number = o.second;
    // Only a real pick (closeUp with true) writes the number; a dropdown closed without a choice
    // leaves the column alone.
    connect(c, &hv::ui::DBLookupCombo::closeUp, this, [this, c, number](bool picked) {
      if (picked) OfficerCloseUp(c, number);
    });
  }
  // Emptying the release officer or supervisor box also clears its number column. This happens
  // only while the booking is being edited and has that column, so a booking that is only shown is
  // never put into edit here.
  for (hv::ui::DBLookupCombo *c : {f.dlstOfficerName, f.dlstSupervisorName}) {
    const char *number = c == f.dlstOfficerName ? "RELOFFNO" : "RELSUPNO";
    connect(c, &hv::ui::DBLookupCombo::lookupValueChanged, this, [this, c, number] {
      // Any change removes the highlight a failed release may have left on the box.
      paint(c, QColor());
      if (c->lookupValue().toString().isEmpty() && editing(Booking()) && Booking().findField(QLatin1String(number)))
        Booking().fieldByName(QLatin1String(number)).clear();
    });
  }
  // The mug-shot type is applied on activation, which covers a pick made from the list and one
  // made with the keyboard.
  connect(f.dlstMugType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { MugTypeCloseUp(); });
  connect(f.BitBtn3, &QPushButton::clicked, this, [this] { ShowEmbassyInformation(); });
  connect(f.DBChkbxFedInmate, &QCheckBox::clicked, this, [this](bool) { FederalChanged(); });
  connect(f.lkpINSCountryCode, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (picked) INSCountryCodeCloseUp();
  });
  // The country code can be chosen only while ICE is ticked and the ICE box itself is enabled. A
  // disabled ICE box keeps the lookup disabled even when it shows ticked.
  connect(f.dbchkICE, &QCheckBox::toggled, this, [this](bool on) {
    TfraKRInmRecView &fr = *fraKRInmRecView1;
    fr.lkpINSCountryCode->setEnabled(on && fr.dbchkICE->isEnabled());
  });
  for (DBCheckBox *b : {f.DBChkbxExtraditionTo, f.DBChkbxCourtOrder, f.DBchbxRORJOR, f.DBChkbxFurlought,
                        f.DBChkbxTrasferred, f.dbchkCareCenter, f.dbchkDemandAgncy, f.dbxBondOutPayment})
    connect(b, &QCheckBox::clicked, this, [this, b](bool on) { ReleaseReasonChanged(b, on); });
  // A release time given takes the highlight of a failed release away.
  connect(f.edTimeOfRelease, &QLineEdit::textChanged, this, [this] { paint(fraKRInmRecView1->edTimeOfRelease, QColor()); });
  // Typing into the release date first drops the failed-release highlight.
  connect(f.dedDateOfRelease, &hv::ui::DBEdit::typedIn, this, [this](const QString &t) {
    paint(fraKRInmRecView1->dedDateOfRelease, QColor());
    // "/" alone gives today, stored in the booking row as the field shows it.
    if (t == QLatin1String("/")) {
      // The date goes through the field the edit is linked to and is stored at midnight. With no
      // linked field, typing "/" does nothing.
      if (hv::db::Field *rel = fraKRInmRecView1->dedDateOfRelease->link().field()) {
        ensureEdit(Booking());
        rel->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
      }
    }
  });
  connect(f.dedDateOfRelease, &hv::ui::DBEdit::exited, this, [this] { ReleaseDateExit(); });
  connect(f.dedLastReclassDate, &hv::ui::DBEdit::exited, this, [this] { LastReclassDateExit(); });
  for (DBCheckBox *b : {f.dbchkSuicide, f.dbChkEscaperisk, f.dbchkbxSexOffender, f.dbchkbxViolent, f.dbchkbxSexPredator})
    connect(b, &QCheckBox::clicked, this, [this](bool) { UpdateCheckBoxesAndWarnignLights(); });
  // Exclusive custody boxes: checking one clears the others of its group.
  for (QGroupBox *g : {f.grpbxCustody, f.grpbxSecurity}) {
    // The group's boxes are collected once, at wiring time. Each handler clears the stored field
    // of every other box in that list, not only its widget.
    const auto boxes = g->findChildren<DBCheckBox *>();
    for (DBCheckBox *b : boxes)
      connect(b, &QCheckBox::clicked, this, [this, b, boxes](bool on) {
        // Unticking a box leaves the rest of its group as it is, so a group may end up with no box
        // ticked.
        if (!on) return;
        for (DBCheckBox *o : boxes)
          if (o != b && o->link().field()) {
            ensureEdit(Booking());
            o->link().field()->setValue(false);
          }
      });
  }
  // The type group follows the box. Unticking also clears the chosen type, the stored work-release
  // colour and the colour shown.
  connect(f.dcbxWorkRelease, &QCheckBox::clicked, this, [this](bool on) {
    TfraKRInmRecView &fr = *fraKRInmRecView1;
    fr.gbxWorkReleaseType->setEnabled(on);
    if (!on) {
      fr.dlstWorkRelease->clearValue();
      ensureEdit(Booking());
      Booking().fieldByName(QStringLiteral("workrelcolor")).clear();
      ShowWorkReleaseColour(QString());
    }
  });
  // Unticking clears the stored trusty status before the group is disabled; ticking only enables
  // the group.
  connect(f.chkbxTrusty, &QCheckBox::clicked, this, [this](bool on) {
    TfraKRInmRecView &fr = *fraKRInmRecView1;
    if (!on) {
      ensureEdit(Booking());
      Booking().fieldByName(QStringLiteral("TRUSTYSTATUS")).clear();
    }
    fr.grpbxTrusty->setEnabled(on);
  });
  connect(f.chkbxTrusteeCleared, &QCheckBox::clicked, this, [this](bool on) { TrusteeClearedClicked(on); });
  // Spell Check checks the whole comment; live checking stays on it.
  connect(f.btnSpellCheckKeepFrom, &QPushButton::clicked, this, [this] {
    // The checker is set up for the user only when the memo has text. SpellCheckComments is told
    // whether the memo may be changed, so corrections reach the booking only when the editor is
    // writable.
    hv::ui::DBMemo *memo = fraKRInmRecView1->dbmmKeepFrom;
    if (dtmSpellCheck && !memo->toPlainText().isEmpty()) dtmSpellCheck->InitializeSpellChecker(dtmKarrow->xsKRUserName, memo);
    SpellCheckComments(memo, memo->toPlainText(), !memo->editorReadOnly(), this,
                       QStringLiteral("There are no Keep From comments to spell check."));
  });
  connect(f.btnSpellCheckRelease, &QPushButton::clicked, this, [this] {
    hv::ui::DBMemo *memo = fraKRInmRecView1->dbmmReleaseComments;
    if (dtmSpellCheck && !memo->toPlainText().isEmpty()) dtmSpellCheck->InitializeSpellChecker(dtmKarrow->xsKRUserName, memo);
    SpellCheckComments(memo, memo->toPlainText(), !memo->editorReadOnly(), this);
  });
  // A skill that cannot be stored (a booking only shown, a lost
  // connection) is told; the lists show what is stored.
  auto moveSkills = [this](bool toInmate, const char *handler) {
    // MoveSkills handles its own database errors. Anything thrown outside its transaction is
    // reported here with the handler's name, and the lists are read again so they show what is
    // stored.
    try {
      MoveSkills(toInmate);
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.") +
                         QLatin1String(handler));
      fraKRInmRecView1->LoadInmateSkills();
    }
  };
  connect(f.btnAddSkillToInmate, &QPushButton::clicked, this,
          [moveSkills] { moveSkills(true, "btnAddSkillToInmateClick"); });
  connect(f.btnRemoveSkillFromInmate, &QPushButton::clicked, this,
          [moveSkills] { moveSkills(false, "btnRemoveSkillFromInmateClick"); });
  Q_UNUSED(dm);
}

// ---- Inmate worker cleared -----------------------------------------------------------------

void TfrmKRInmRecView::TrusteeClearedClicked(bool checkedNow) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &b = Booking();
  // Whichever way the box goes, the row is left in edit and is not posted here. It is stored with
  // the rest of the booking.
  ensureEdit(b);
  // Ticking only stamps the moment of clearance.
  if (checkedNow) {
    b.fieldByName(QStringLiteral("ClearForWorkProgramTimeStamp")).setValue(QDateTime::currentDateTime());
    return;
  }
  // Unticking asks for a memo, prefilled with the user's long name and personnel number, which the
  // officer may change.
  QInputDialog memo(this);
  memo.setObjectName(QStringLiteral("edtReasonForInmateClearProgramRevoke"));
  memo.setWindowTitle(QStringLiteral("Clearance Released Memo"));
  memo.setInputMode(QInputDialog::TextInput);
  memo.setTextValue(QStringLiteral("Inmate clearance status removed by: ") + AccessGetUserLongName(dm.xsKRUserName) +
                    QStringLiteral(" (") + AccessGetLoginPERNO(dm.xsKRUserName) + QStringLiteral(")"));
  // A cancelled memo sets ClearForWorkProgram back to true, so the inmate stays cleared and keeps
  // the stamp.
  if (memo.exec() != QDialog::Accepted) {
    b.fieldByName(QStringLiteral("ClearForWorkProgram")).setValue(true);
    return;
  }
  // The accepted memo text goes to the unassignment call before the stamp is cleared.
  dm.CallProgramUnassignJMS(memo.textValue());
  b.fieldByName(QStringLiteral("ClearForWorkProgramTimeStamp")).clear();
}

// ---- Age classification ------------------------------------------------------------------

void TfrmKRInmRecView::AgeClassificationClicked(bool adultBox, bool checkedNow) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &k = dm.tblKarrow;
  // A null DOB gives an empty string, so the age check is skipped and the person counts as not
  // juvenile by age.
  const QString dob = k.fieldByName(QStringLiteral("DOB")).isNull() ? QString() : text(k, "DOB");
  const bool juvenileByAge = !dob.isEmpty() && dm.CheckIfJuvenile(dob);
  // Unticking the adult box or ticking the juvenile box both choose juvenile. For example,
  // unticking Adult while the DOB says adult gives chooseJuvenile true and juvenileByAge false, so
  // the question begins "This person is an adult."
  const bool chooseJuvenile = adultBox ? !checkedNow : checkedNow;
  bool juvenile = chooseJuvenile;
  if (chooseJuvenile != juvenileByAge) {
    QString question;
    if (adultBox)
      question = chooseJuvenile ? QStringLiteral("This person is an adult. ") : QStringLiteral("This person is not an adult. ");
    else
      question = chooseJuvenile ? QStringLiteral("This person is not a juvenile. ")
                                : QStringLiteral("This person is a juvenile. ");
    question += QStringLiteral("\r\n\r\nDo you still want to change the age classification?");
    // Any answer but Yes keeps the classification the click meant to leave. In the example above,
    // No leaves ADULT true and JUVENILE false.
    if (hv::ui::messageDlg(question, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) !=
        hv::ui::mrYes)
      juvenile = !chooseJuvenile;
  }
  // Both flags are always written, one the opposite of the other, so exactly one of them is set
  // after the click.
  ensureEdit(k);
  k.fieldByName(QStringLiteral("JUVENILE")).setValue(juvenile);
  k.fieldByName(QStringLiteral("ADULT")).setValue(!juvenile);
  // The booking changed by another workstation while the question was on
  // screen: refused, told once, shown as stored (what else the officer
  // had typed into the booking stays his, pending).
  PostOrRefuse(k, {QStringLiteral("JUVENILE"), QStringLiteral("ADULT")});
}

// ---- Officers, mug shot, embassy, federal ------------------------------------------------

void TfrmKRInmRecView::OfficerCloseUp(hv::ui::DBLookupCombo *lookup, const char *numberField) {
  // The officer's number is read from the employee table's current row.
  DataSet &k = Booking();
  ensureEdit(k);
  hv::db::Field &number = k.fieldByName(QLatin1String(numberField));
  // An emptied box, a missing configuration module or an empty employee table clears the number
  // instead.
  if (lookup->currentText().trimmed().isEmpty() || !dtmMastCfg || dtmMastCfg->tblEmpMast.isEmpty())
    number.clear();
  else
    number.setValue(dtmMastCfg->tblEmpMast.fieldByName(QStringLiteral("PERNO")).asString());
}

void TfrmKRInmRecView::MugTypeDropDown() {
  // Keeps the type in use before the list opens, so MugTypeCloseUp can put it back if the change
  // is refused.
  fraKRInmRecView1->OldMugShotTypeValue = fraKRInmRecView1->dlstMugType->currentData().toString();
}

void TfrmKRInmRecView::MugTypeCloseUp() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  DataSet &k = Booking();
  // An empty booking has no inmate to bring in line, so nothing changes.
  if (k.isEmpty()) return;
  const QString code = f.dlstMugType->currentData().toString();
  // When the change cannot be brought in line with the name index, the list goes back to the kept
  // type. If that type is no longer in the list (findData gives -1), the list shows the refused
  // choice.
  if (!dtmKarrow->Synch_MUG_W_MNI(dtmKarrow->xsKRMNINO, code, f.dlstMugType->currentText(), true)) {
    const int back = f.dlstMugType->findData(f.OldMugShotTypeValue);
    if (back >= 0) f.dlstMugType->setCurrentIndex(back);
  } else {
    // Only an accepted type becomes the value to return to next time.
    f.OldMugShotTypeValue = code;
  }
  // The photo shows only when the booking has a picture; otherwise the "no mug shot" label takes
  // its place.
  const bool picture = !k.fieldByName(QStringLiteral("INMPICTURE")).isNull();
  f.imgKRInmatePhoto->setVisible(picture);
  f.lblNoMugshot->setVisible(!picture);
}

void TfrmKRInmRecView::ShowEmbassyInformation(bool placeOfBirthHeading) {
  // The embassy of the inmate in view (not of whichever row a list shows).
  DataSet &q = dtmJAILCFG->qryGetEmbassyInfo;
  // The query is opened for the booking number in view and closed once read, so each call runs it
  // again with the current number.
  SetParamsAndOpen(&q, QStringLiteral("BookNo"), dtmKarrow->xsKRNO);
  const QString nl = QStringLiteral("\r\n");
  // The flag only chooses between two headings; the contact lines are the same either way. A query
  // with no row gives empty values after each heading.
  const QString msg = (placeOfBirthHeading ? QStringLiteral("Embassy Contact Information :\r\n")
                                           : QStringLiteral("Embassy contact information: \r\n")) +
                      text(q, "Country") + nl + QStringLiteral("Phone: ") + text(q, "PhoneNumber") + nl +
                      QStringLiteral("Email: ") + text(q, "Email") + nl + QStringLiteral("Fax: ") + text(q, "FaxNumber") +
                      nl + QStringLiteral("Contact Name : ") + text(q, "FirstName") + u' ' + text(q, "MiddleName") + u' ' +
                      text(q, "LastName") + nl;
  q.close();
  hv::ui::informationBox(msg);
}

void TfrmKRInmRecView::FederalChanged() {
  // The booking is the dataset behind the federal box. Only a row in Edit is posted; a new row in
  // Insert waits for the save.
  DataSet &k = *fraKRInmRecView1->DBChkbxFedInmate->link().dataSet();
  if (k.state() != DataSetState::Edit) return;
  // When the post is refused, the commissary vendor is not told of a federal flag that was never
  // stored.
  if (!PostOrRefuse(k, {QStringLiteral("FEDERAL")})) return;
  dtmKarrow->SynchInmateInfoForCommissaryVendor(dtmKarrow->xsKRNO, dtmKarrow->xsKRMNINO, false);
}

// ---- Adding and viewing the inmate ---------------------------------------------------------

void TfrmKRInmRecView::acAddInmateExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &k = dm.tblKarrow;
  hv::ui::BusyCursor busy;
  std::unique_ptr<TfrmJail_Progress> progress;
  // Set only once the inmate has been appended; the audit row depends on it.
  bool added = false;
  // The cleanup can run more than once. After the first call the pointer is empty, so later calls
  // only null the shared progress pointer again.
  auto closeProgress = [&progress] {
    if (progress) progress->close();
    progress.reset();
    frmJail_Progress = nullptr;
  };
  try {
    // Stays true unless the officer stops the booking at the fingerprint or warrant question.
    bool audit = true;
    // A booking that already has an ECSOID or a first name gets no second inmate.
    if (!text(k, "ECSOID").trimmed().isEmpty() || !text(k, "FNAME").trimmed().isEmpty()) {
      hv::ui::warningBox(QStringLiteral("An inmate is already assigned to this Booking Record."));
    } else {
      // The name index returns the chosen person's ECSOID; empty means nothing was chosen.
      const QString person =
          LinkMasterNameIndex(QString(), dm.xsKRUserName, QStringLiteral("Jail Booking Record"), false).trimmed();
      progress = std::make_unique<TfrmJail_Progress>(this);
      frmJail_Progress = progress.get();
      progress->lblProcess->setText(QStringLiteral("Please wait while processing information for new Inmate Record."));
      progress->prgJAIL->setRange(0, 100);
      progress->prgJAIL->setPosition(0);
      progress->show();
      if (person.isEmpty()) {
        // nothing chosen
      } else if (dm.ExistOnInmatesList(person)) {
        closeProgress();
        hv::ui::warningBox(QStringLiteral("This person is already in jail."));
      } else {
        bool go = true;
        if (FCaptureFingerPrints &&
            hv::ui::messageDlg(QStringLiteral("Do you want to capture the inmate's fingerprint?"),
                               hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) == hv::ui::mrYes) {
          // Capture is retried until it succeeds or the officer answers otherwise. Yes tries
          // again, No goes on without prints, and Cancel or any other answer stops the booking.
          for (;;) {
            const QString officer = AccessGetLoginPERNO(dm.xsKRUserName);
            // Without shared settings, the minimum number of prints is 10.
            const int minimum = dtmSharedINI ? dtmSharedINI->GetIntegerValue(QStringLiteral("Karrow"),
                                                                              QStringLiteral("CaptureFingerPrintsMinToCapture"), 10)
                                             : 10;
            const int percent = recordview::CaptureFingerPrintsMinPercentage();
            const QString library = recordview::CaptureFingerPrintsLibrary();
            if (DllCaptureAndMatchAllPrints(library, person, dm.xsKRNO, officer, std::uint16_t(minimum), percent, true))
              break;
            const int answer = recordview::AskFingerPrintTryAgain(
                QStringLiteral("A fingerprint was not captured.  Do you want to try again?  \r\n\r\nClick Yes to try to "
                               "capture a fingerprint again.\r\nClick No to skip fingerprint capture and continue "
                               "booking.\r\nClick Cancel to stop booking the inmate."),
                this);
            if (answer == hv::ui::mrYes) continue;
            if (answer == hv::ui::mrNo) break;
            go = false;
            audit = false;
            break;
          }
        }
        // Pending warrants need a Yes to go on. Any other answer stops the booking, with no audit
        // row.
        if (go && InmateHasWarrants(person) &&
            hv::ui::messageDlg(QStringLiteral("This inmate has pending warrants. Do you want to continue?"),
                               hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) != hv::ui::mrYes) {
          go = false;
          audit = false;
        }
        if (!go) closeProgress();
        // Once appended, the new booking's keys become the module's current booking. The table is
        // then reopened on them so it holds exactly that row.
        if (go && dm.AppendInmateFromMNI(person)) {
          added = true;
          dm.xsKRNO = text(k, "BOOKNO");
          dm.xsKRMNINO = text(k, "ECSOID");
          dm.xsInmateRecordUniqueKey = text(k, "UNIQUEKEY");
          k.close();
          k.paramByName(QStringLiteral("BOOKNO")).value = dm.xsKRNO;
          k.paramByName(QStringLiteral("UNIQUEKEY")).value = dm.xsInmateRecordUniqueKey;
          k.open();
          // The ICE flag follows the country code.
          const QVariant ice = dm.dbJAIL.select(
              QStringLiteral("SELECT CASE\tWHEN (EXISTS(SELECT 1 FROM Cfg..CfgState C1 LEFT JOIN cfg..CfgState C2 ON "
                             "C1.CountryFKey = C2.UniqueKey WHERE C1.Code = :Code AND C2.Code <> 'US') ) THEN CAST(1 as "
                             "bit) ELSE CAST(0 as bit) END as IsICE"),
              {{QStringLiteral("Code"), text(k, "INSCOUNTRYCODE")}}).rows.front().value(0);
          // Edited and posted at once, so the ICE flag is stored with the new booking.
          k.edit();
          k.fieldByName(QStringLiteral("INS")).setValue(ice.toBool());
          k.post();
          // Skills from earlier bookings are copied and the list read again before the commissary
          // vendor is told of the inmate.
          CopyInmateSkillsFromPriorBookings();
          fraKRInmRecView1->LoadInmateSkills();
          dm.SynchInmateInfoForCommissaryVendor(dm.xsKRNO, dm.xsKRMNINO, false);
          // A person with mug shots but no frontal one gets the latest image's type set. Otherwise
          // the photo or the "no mug shot" label is shown from the stored picture.
          if (dm.HasMugShotButNotFrontal(dm.xsKRMNINO)) {
            dm.SetLatestMugShotImageType(dm.xsKRMNINO);
          } else {
            const bool picture = !k.fieldByName(QStringLiteral("INMPICTURE")).isNull();
            fraKRInmRecView1->imgKRInmatePhoto->setVisible(picture);
            fraKRInmRecView1->lblNoMugshot->setVisible(!picture);
          }
          UpdateCheckBoxesAndWarnignLights();
          dm.UpdateTabsInmatesCountCaption(0);
          ShowPublicRecordLabel();
          setWindowTitle(QStringLiteral("Inmate Record [Booking No # ") + dm.xsKRNO + QStringLiteral(" ]"));
          // From here the window treats the booking as current, not new. FormCloseQuery then
          // checks mandatory fields and View Inmate no longer stops on a missing ECSOID.
          dm.xbInsertMode = false;
        }
      }
    }
    // Opened on every path through the add, whether or not an inmate was added.
    if (dtmMastCfg && !dtmMastCfg->tblEmpMast.active()) dtmMastCfg->tblEmpMast.open();
    // The audit row names an added inmate only: a cancelled pick or a
    // refused person adds nothing to audit.
    if (audit && added)
      dm.WriteKarrowTransLog(text(k, "BOOKNO"), text(k, "ECSOID"), QString(), QStringLiteral("Add Inmate From MNI"),
                             QStringLiteral("MNI"), etAdd);
    closeProgress();
  } catch (const std::exception &e) {
    closeProgress();
    hv::ui::handlerErrorBox(e, QStringLiteral(" Error On: TfrmKRInmRecView.acAddInmateExecute"));
  }
}

// Reads with READUNCOMMITTED, so it does not wait for locks and may see rows not yet committed.
// With no MNI row for the person, the answer is no warrants.
bool TfrmKRInmRecView::InmateHasWarrants(const QString &person) {
  const auto rs = dtmKarrow->dbJAIL.select(
      QStringLiteral("SELECT WARACT FROM MNI..MNI (READUNCOMMITTED) WHERE ECSOID = :ECSOID"), {{QStringLiteral("ECSOID"), person}});
  return !rs.rows.empty() && rs.rows.front().value(0).toBool();
}

// Four cases set the Add action, the booking info group and the public-record label. For example,
// a released booking with "FA" booking access and "FA" edit-released access, but make-public not
// "FA", enables the group and disables the label.
void TfrmKRInmRecView::acAddInmateUpdate() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  if (dm.xbViewMode) {
    acAddInmate->setEnabled(false);
    f.grpBookingInfo1->setEnabled(false);
    f.lblPublicRecord->setEnabled(false);
  } else if (dm.xbIsRelease) {
    const bool may = fa(dm.xsKRAccessLevel) && fa(dm.xsEditReleasedInmate);
    acAddInmate->setEnabled(false);
    f.grpBookingInfo1->setEnabled(may);
    f.lblPublicRecord->setEnabled(may && fa(dm.xsMakeRecordPublic));
  } else if (fa(dm.xsBookInmateAccess) && fa(dm.xsKRAccessLevel) && dm.tblKarrow.state() == DataSetState::Insert) {
    acAddInmate->setEnabled(true);
    f.grpBookingInfo1->setEnabled(false);
    f.lblPublicRecord->setEnabled(false);
  } else {
    acAddInmate->setEnabled(false);
    f.grpBookingInfo1->setEnabled(true);
    f.lblPublicRecord->setEnabled(fa(dm.xsKRAccessLevel) && fa(dm.xsMakeRecordPublic));
  }
}

void TfrmKRInmRecView::acViewInmateExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &k = Booking();
  hv::ui::BusyCursor busy;
  // A new booking with no inmate has nothing to open in the name index.
  if (dm.xbInsertMode && text(k, "ECSOID").trimmed().isEmpty()) {
    hv::ui::informationBox(QStringLiteral("No inmate has been assigned yet.  There is nothing to show."));
    return;
  }
  const QString result = LinkMasterNameIndex(dm.xsKRMNINO, dm.xsKRUserName, QStringLiteral("Jail Booking Record"), false);
  // Brought in line with the index only by an officer who may change the
  // booking (view mode and a level below full access only show it), and
  // only over the booking as the officer saw it: a row another workstation
  // changed meanwhile is told and left as stored.
  const bool mayChange = !dm.xbIsRelease && BookingViewOnlyReason(dm).isEmpty();
  // The booking is brought in line only when the index did not return "ERROR" and the person is in
  // the MNI table. An officer who may change the booking must also still hold it as shown; for one
  // who may not, the check is skipped and the last argument tells the update so.
  if (result != QLatin1String("ERROR") && JailMNI().InmateIsInMNITable(dm.xsKRMNINO) &&
      (!mayChange || EditAsShown(k, BookingColumnsFromMNI()))) {
    dm.UpdateInmateRecordWithMNIData(dm.xsKRMNINO, dm.xbIsRelease, !mayChange);
    if (Editable() && !dm.xbInsertMode) {
      const bool picture = !k.fieldByName(QStringLiteral("INMPICTURE")).isNull();
      fraKRInmRecView1->imgKRInmatePhoto->setVisible(picture);
      fraKRInmRecView1->lblNoMugshot->setVisible(!picture);
      UpdateCheckBoxesAndWarnignLights();
    }
    // An update left in edit is stored at once.
    if (editing(k)) k.post();
  }
  if (dtmMastCfg && !dtmMastCfg->tblEmpMast.active()) dtmMastCfg->tblEmpMast.open();
  // The view is audited whether or not the booking was brought in line.
  dm.WriteKarrowTransLog(text(k, "BOOKNO"), text(k, "ECSOID"), QString(), QStringLiteral("View Inmate MNI Record"),
                         QStringLiteral("Jail Booking"), etView);
  RefreshShownBooking(dm.tblKarrow);
}

void TfrmKRInmRecView::CopyInmateSkillsFromPriorBookings() {
  // The bring-forward setting turns the copy off entirely.
  if (!BookingIniProvider::GetBringSkillsForward()) return;
  TdtmKarrow &dm = *dtmKarrow;
  // Adds one link for each distinct skill that any of the person's KRHisto bookings holds, each
  // with a new unique key, under the current booking's key.
  dm.dbJAIL.execute(
      QStringLiteral("with allSkills as\n(\n\tselect distinct SkillFKey\n\tfrom InmateSkillsXRef\n\twhere InmateFKey in (\n"
                     "\t\tselect UniqueKey\n\t\tfrom KRHisto h\n\t\twhere h.ECSOID = :ecsoId)\n)\nInsert into "
                     "InmateSkillsXRef\n(UniqueKey, SkillFKey, InmateFKey)\nselect SCADMIN.dbo.fnnv_GetUniqueID(NewId()), "
                     "SkillFKey, \n:inmateKey\nfrom allSkills"),
      {{QStringLiteral("ecsoId"), dm.xsKRMNINO}, {QStringLiteral("inmateKey"), dm.xsInmateRecordUniqueKey}});
}

void TfrmKRInmRecView::MoveSkills(bool toInmate) {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Adding reads the available list; removing reads the inmate's own list.
  hv::ui::DataGrid *grid = toInmate ? f.grdAvailableSkills : f.grdInmateSkills;
  DataSet &source = toInmate ? static_cast<DataSet &>(dm.qryInmateAvailibleSkills) : static_cast<DataSet &>(dm.qryInmateSkills);
  if (source.isEmpty()) return;
  // The marked skills (the current one when none is marked), taken before
  // the lists are read again.
  QList<int> rows = grid->selectedRows();
  // With nothing marked, the current row is used; an empty selection with no current row moves
  // nothing.
  if (rows.isEmpty() && source.recNo() >= 0) rows = {source.recNo()};
  // Keys and names are taken before any statement runs, because LoadInmateSkills reads the lists
  // again afterwards. For example, marking rows 0 and 2 gives two keys and two names, matched by
  // position.
  const int skillField = source.fieldByName(QStringLiteral("SkillKey")).index();
  QStringList chosen;
  for (int row : rows) chosen << source.valueAt(row, skillField).toString();
  // Without a Description column, every name is empty and the audit note is only "Add Inmate Skill
  // " or "Remove Inmate Skill ".
  const int nameField =
      source.findField(QStringLiteral("Description")) ? source.fieldByName(QStringLiteral("Description")).index() : -1;
  QStringList names;
  for (int row : rows) names << (nameField >= 0 ? source.valueAt(row, nameField).toString() : QString());
  const QString inmate = text(Booking(), "UNIQUEKEY");
  // Each skill given or taken, with its audit row: one transaction.
  hv::db::Connection &db = dm.dbJAIL;
  try {
    // Every insert or delete and its audit row share one transaction. A failure rolls all of them
    // back and is shown as a warning, so either every marked skill moves or none does.
    db.startTransaction();
    try {
      for (int i = 0; i < chosen.size(); ++i) {
        const QString &skill = chosen.at(i);
        const int moved =
            toInmate ? db.execute(QStringLiteral("INSERT INTO [JAIL].[dbo].[InmateSkillsXRef] VALUES (:UniqueKey, "
                                                 ":SkillFKey, :InmateFKey)"),
                                  {{QStringLiteral("UniqueKey"), GenerateUniqueKey()},
                                   {QStringLiteral("SkillFKey"), skill},
                                   {QStringLiteral("InmateFKey"), inmate}})
                     : db.execute(QStringLiteral("DELETE FROM JAIL.dbo.InmateSkillsXRef WHERE SkillFKey = :SkillFKey "
                                                 "AND InmateFKey = :InmateFKey"),
                                  {{QStringLiteral("SkillFKey"), skill}, {QStringLiteral("InmateFKey"), inmate}});
        if (moved <= 0) continue;  // taken away meanwhile: nothing happened to it
        dm.WriteKarrowTransLogIn(db, text(Booking(), "BOOKNO"), text(Booking(), "ECSOID"), skill,
                                 (toInmate ? QStringLiteral("Add Inmate Skill ") : QStringLiteral("Remove Inmate Skill ")) +
                                     names.value(i),
                                 QStringLiteral("InmateSkillsXRef"), toInmate ? etAdd : etDelete);
      }
      db.commit();
    } catch (...) {
      db.rollback();
      throw;
    }
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
  // Read again on success and on failure alike.
  f.LoadInmateSkills();
}

// ---- Warning labels and public record --------------------------------------------------------

void TfrmKRInmRecView::UpdateCheckBoxesAndWarnignLights() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Warning labels default to shown when there is no jail configuration module.
  const bool labels = dtmJAILCFG ? dtmJAILCFG->ReadJailConfigBoolean(QStringLiteral("GUI"), QStringLiteral("ShowWarningLabels"), true)
                                 : true;
  const QList<QAbstractButton *> boxes{f.dbchkSuicide, f.dbChkEscaperisk, f.dbchkbxSexOffender, f.dbchkbxSexPredator,
                                       f.dbchkbxViolent};
  // Unticked boxes keep the button face of the group they sit in.
  const QColor buttonFace = f.grpbxSpecial->palette().color(QPalette::Active, QPalette::Button);
  // The box colours are set whether or not the labels are shown.
  SetControlsColorByStatus(boxes, kRed, buttonFace, QStringLiteral("NORMAL"));
  // With warning labels off, the labels keep whatever visibility they had.
  if (!labels) return;
  const std::pair<QLabel *, DBCheckBox *> pairs[] = {{f.lblSuicidalRisk, f.dbchkSuicide},
                                                     {f.lblEscapeRisk, f.dbChkEscaperisk},
                                                     {f.lblSexOffender, f.dbchkbxSexOffender},
                                                     {f.lblSexualPredator, f.dbchkbxSexPredator},
                                                     {f.lblViolent, f.dbchkbxViolent}};
  // Each label is shown exactly when its box is ticked.
  for (const auto &p : pairs) p.first->setVisible(p.second->isChecked());
  const QString person = text(Booking(), "ECSOID");
  // Universal precautions are looked up only for a booking that has an ECSOID.
  f.lblUniversalPrecautions->setVisible(!person.isEmpty() && JailMNI().GetMNIUniversalPrecautions(person));
}

void TfrmKRInmRecView::ShowPublicRecordLabel() {
  QLabel *l = fraKRInmRecView1->lblPublicRecord;
  DataSet &k = Booking();
  // An empty booking, or one without a PublicRecord column, reads as not public.
  const bool isPublic = !k.isEmpty() && k.findField(QStringLiteral("PublicRecord")) &&
                        k.fieldByName(QStringLiteral("PublicRecord")).asBoolean();
  QFont font = l->font();
  font.setPointSize(10);
  l->setFont(font);
  l->setText(isPublic ? QStringLiteral("Public Record") : QStringLiteral("Not Public Record"));
  l->setStyleSheet(isPublic ? QStringLiteral("color: #00ff00;") : QStringLiteral("color: #c0c0c0;"));
}

// ---- Release reasons ----------------------------------------------------------------------------

namespace {

// Maps each release reason box to the edits that hold its details. Bond out has two, furlough
// three, and any other box none, so callers do nothing for it.
QList<hv::ui::DBEdit *> companionsOf(const TfraKRInmRecView &f, const DBCheckBox *box) {
  if (box == f.DBchbxRORJOR) return {f.dedRORJOR};
  if (box == f.DBChkbxCourtOrder) return {f.dedCourtOrder};
  if (box == f.DBChkbxTrasferred) return {f.dedTrasferred};
  if (box == f.dbchkDemandAgncy) return {f.dedDemandingAgency};
  if (box == f.DBChkbxExtraditionTo) return {f.dedExtraditionTo};
  if (box == f.dbchkCareCenter) return {f.dedCareCenter};
  if (box == f.dbxBondOutPayment) return {f.dedBondOutAmount, f.dedPowerNo};
  if (box == f.DBChkbxFurlought) return {f.dedFurlought, f.dedFurloughtDate, f.dedFurloughtTime};
  return {};
}

}  // namespace

void TfrmKRInmRecView::ReleaseReasonChanged(DBCheckBox *box, bool checkedNow) {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  for (hv::ui::DBEdit *e : companionsOf(f, box)) {
    // A ticked reason opens its boxes in white, or in the read-only look for a booking that is
    // only shown; an unticked one greys them.
    e->setEnabled(checkedNow);
    paint(e, checkedNow ? kWhite : kSilver);
    // Only stored non-null values are cleared, so unticking a reason with empty details does not
    // put the booking into edit.
    if (!checkedNow && e->link().field() && !e->link().field()->isNull()) {
      ensureEdit(Booking());
      e->link().field()->clear();
    }
  }
  // This runs after the companions are cleared, so BONDOUTAMOUNT ends at 0 rather than null, and
  // POWERNO is cleared.
  if (!checkedNow && box == f.dbxBondOutPayment) {
    ensureEdit(Booking());
    Booking().fieldByName(QStringLiteral("BONDOUTAMOUNT")).setValue(0);
    Booking().fieldByName(QStringLiteral("POWERNO")).clear();
  }
}

// Sets each companion's enabled state and colour from the stored ticks without touching stored
// values, unlike ReleaseReasonChanged.
void TfrmKRInmRecView::InitializeReleaseCheckBoxes() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  for (DBCheckBox *b : {f.DBchbxRORJOR, f.DBChkbxCourtOrder, f.DBChkbxTrasferred, f.dbchkDemandAgncy,
                        f.DBChkbxExtraditionTo, f.dbchkCareCenter, f.dbxBondOutPayment, f.DBChkbxFurlought})
    for (hv::ui::DBEdit *e : companionsOf(f, b)) {
      e->setEnabled(b->isChecked());
      paint(e, b->isChecked() ? kWhite : kSilver);
    }
}

void TfrmKRInmRecView::ReleaseDateExit() {
  DataSet &k = Booking();
  hv::db::Field *rel = k.findField(QStringLiteral("RELDATE"));
  // An empty or missing release date needs no check.
  if (!rel || rel->isNull()) return;
  const QDate d = rel->asDateTime().date();
  const hv::db::Field &book = k.fieldByName(QStringLiteral("BOOKDATE"));
  // Only days are compared. A release on the book day passes; one a day earlier is cleared. With
  // no book date, only the future check applies.
  if (!book.isNull() && d < book.asDateTime().date()) {
    hv::ui::informationBox(QStringLiteral("The release date can't be a date prior to the Book Date."));
    rel->clear();
  } else if (d > QDate::currentDate()) {
    hv::ui::informationBox(QStringLiteral("The release date can't be in the future."));
    rel->clear();
  }
}

void TfrmKRInmRecView::LastReclassDateExit() {
  DataSet &k = Booking();
  hv::db::Field *last = k.findField(QStringLiteral("LASTRECLASSDATE"));
  // Like the release date, but a future reclass date is allowed and a null book date skips the
  // check.
  if (!last || last->isNull()) return;
  const hv::db::Field &book = k.fieldByName(QStringLiteral("BOOKDATE"));
  if (!book.isNull() && last->asDateTime().date() < book.asDateTime().date()) {
    hv::ui::informationBox(QStringLiteral("The Last Reclass Date can't be a date prior to the Book Date."));
    last->clear();
  }
}

void TfrmKRInmRecView::JurisdictionCloseUp(const QString &orgAbbrev) {
  DataSet &k = Booking();
  ensureEdit(k);
  // An empty abbreviation clears the code rather than storing an empty string.
  if (orgAbbrev.isEmpty())
    k.fieldByName(QStringLiteral("JURISDICTIONCODE")).clear();
  else
    k.fieldByName(QStringLiteral("JURISDICTIONCODE")).setValue(orgAbbrev);
}

// ---- The country of citizenship and the consulate ----------------------------------------------

QString TfrmKRInmRecView::GetValidConsulateNotificationLogCode() {
  // The first configured log code is used, or empty when none is flagged. An error is shown and
  // also gives empty, which the caller treats as not configured.
  try {
    const auto rs = dtmKarrow->dbJAIL.select(
        QStringLiteral("Select LogCode from CFGLOG WHERE ConsulateNotificationLogCode = 1"));
    return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / function: GetValidNotificationLogCode"));
    return QString();
  }
}

void TfrmKRInmRecView::INSCountryCodeCloseUp() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  DataSet &countries = dtmJAILCFG->tblINSCountryCodes;
  DataSet &k = Booking();
  const QString chosen = f.lkpINSCountryCode->lookupValue().toString();
  // Clearing the country code sets INS false, but only while ICE is ticked.
  if (chosen.isEmpty()) {
    if (f.dbchkICE->isChecked()) {
      ensureEdit(k);
      k.fieldByName(QStringLiteral("INS")).setValue(false);
    }
    return;
  }
  // The Notification flag and COUNTRY are read from the country table's current row.
  if (countries.fieldByName(QStringLiteral("Notification")).asBoolean()) {
    // The consulate is offered only when a notification log code is configured; otherwise the
    // officer is told to ask an administrator.
    if (!GetValidConsulateNotificationLogCode().isEmpty()) {
      const QString country = countries.fieldByName(QStringLiteral("COUNTRY")).asString();
      if (hv::ui::messageDlg(country + QStringLiteral(" Consulate require notification, Do you want to contact them now?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNone, this) == hv::ui::mrYes)
        ShowConsulateNotification();
    } else {
      hv::ui::warningBox(QStringLiteral(
          "Country Consulate Notification Log Code not configure\r\n\r\nplease contat your Administrator"));
    }
  }
  // Any chosen country sets INS true, whether or not the consulate was contacted.
  f.lblICECountryDesc->setText(countries.fieldByName(QStringLiteral("COUNTRY")).asString());
  ensureEdit(k);
  k.fieldByName(QStringLiteral("INS")).setValue(true);
}

// ---- The booking date and time ------------------------------------------------------------------

void TfrmKRInmRecView::ChangeBookDate() {
  TdtmKarrow &dm = *dtmKarrow;
  // Without "FA" rights to edit the book date, nothing happens and nothing is said.
  if (!fa(dm.xsCanEditBookDate)) return;
  DataSet &k = Booking();
  const QString bookNo = text(k, "BOOKNO");
  hv::db::Connection &db = dm.dbJAIL;
  const hv::db::ParamValues book{{QStringLiteral("bookNo"), bookNo}};
  const auto outs = db.select(QStringLiteral("Select CheckOutTime\nfrom CheckInOut\nwhere BookNo = :bookNo"), book);
  // A single CheckInOut row with no checkout time is the booking's own check-in and is allowed.
  // Two or more rows, or one with a checkout time, count as check-outs.
  const bool hasCheckOuts = outs.rows.size() > 1 || (outs.rows.size() == 1 && !outs.rows.front().value(0).isNull());
  if (hasCheckOuts) {
    hv::ui::warningBox(QStringLiteral("System can't change the booking date for inmates with check outs."));
    return;
  }
  if (hv::ui::messageDlg(QStringLiteral("Changing the Book Date/Time may affect sentencing information.\r\n\r\nAre you "
                                        "sure you want to continue?"),
                         hv::ui::MsgKind::Information, hv::ui::mbYesNo, hv::ui::mbNone, this) != hv::ui::mrYes)
    return;
  QDateTime stamp;
  // A stamp provider, when set, replaces the standard date and time entry dialog.
  const bool ok = GetNewBookTimeStamp
                      ? GetNewBookTimeStamp(stamp)
                      : GetTimeStampEntry(QStringLiteral("New Booking"), QStringLiteral("Change Book Date/Time"), stamp) ==
                            hv::ui::mrOk;
  if (!ok) return;
  // The future check comes first, but an invalid stamp fails the comparison and is caught by the
  // next test instead.
  if (stamp.isValid() && stamp > QDateTime::currentDateTime()) {
    const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
    hv::ui::warningBox(QStringLiteral("You entered ") +
                       hv::sys::formatDateTime(fs.shortDateFormat + u' ' + fs.longTimeFormat, stamp) +
                       QStringLiteral("\r\nThe Booking date and time may not be set in the future."));
    return;
  }
  if (!stamp.isValid()) {
    hv::ui::warningBox(QStringLiteral("Date and time entered is invalid.\r\nThe Book date and time was not changed."));
    return;
  }
  // Two or more jurisdiction rows block the change; one or none is allowed.
  if (db.select(QStringLiteral("Select BookNo\nfrom JurisdictionHistory\nwhere BookNo = :bookNo"), book).rows.size() > 1) {
    hv::ui::warningBox(
        QStringLiteral("System can't change the booking date for inmates with multiple Jurisdiction records."));
    return;
  }
  try {
    db.startTransaction();
    try {
      // The booking row.
      ensureEdit(k);
      // One stamp fills three columns: the full stamp, the day at midnight, and the time of day on
      // the fixed day 1899-12-30. A 14:35 stamp gives BOOKDATE at 00:00 of that day and BOOKTIME
      // 14:35.
      k.fieldByName(QStringLiteral("BOOKTIMESTAMP")).setValue(stamp);
      k.fieldByName(QStringLiteral("BOOKDATE")).setValue(QDateTime(stamp.date(), QTime(0, 0)));
      k.fieldByName(QStringLiteral("BOOKTIME")).setValue(QDateTime(QDate(1899, 12, 30), stamp.time()));
      try {
        // A refused post drops the row's edit before the outer handler rolls back.
        k.post();
      } catch (...) {
        k.cancel();
        throw;
      }
      const hv::db::ParamValues p{{QStringLiteral("newCheckInTime"), stamp}, {QStringLiteral("bookingNumber"), bookNo}};
      // Exactly the booking's own check-in (reason code -1) must move. Zero or two or more changed
      // rows throw, and the whole change rolls back.
      const int checkIns = db.execute(QStringLiteral("Update [CHECKINOUT]\nSet [CheckInTime] = :newCheckInTime\nWhere "
                                                     "[BookNo] = :bookingNumber\nAnd [CheckInReasonCode] = -1"),
                                      p);
      if (checkIns != 1)
        throw std::runtime_error(
            QStringLiteral("Failed to update check in date for the booking record. [RowsAffected = %1]").arg(checkIns).toStdString());
      // A jurisdiction period that started before the new time moves with
      // it; the start is a date plus a time of day, combined as both
      // backends read it.
      const int periods = db.execute(
          QStringLiteral("Update [JurisdictionHistory]\nSet [StartDate] = dbo.JustTheDate(:newCheckInTime),\n"
                         "[StartTime] = dbo.JustTheTime(:newCheckInTime)\nWhere [BookNo] = :bookingNumber\n"
                         "and (DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime(StartTime)), dbo.JustTheDate(StartDate)) < "
                         "\n:newCheckInTime)"),
          p);
      // At most one jurisdiction period may move; none is accepted.
      if (periods > 1)
        throw std::runtime_error(
            QStringLiteral("Failed to update jurisdiction date for the booking record. [RowsAffected = %1]").arg(periods).toStdString());
      // The note is the one audit readers know.
      dm.WriteKarrowTransLogIn(db, bookNo, text(k, "ECSOID"), QString(), QStringLiteral("Change Booking Number"),
                               QStringLiteral("KARROW"), etUpdate);
      db.commit();
    } catch (...) {
      // After the rollback, the booking row is read again so it shows the stored date and time,
      // not the refused ones.
      db.rollback();
      // The row shows what is stored again.
      if (k.active()) k.refresh();
      throw;
    }
  } catch (const std::exception &e) {
    // A refusal passes through unchanged; other errors gain the procedure's name.
    if (hv::ui::isRefusal(e)) throw;
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.ChangeBookDate")).toStdString());
  }
}
