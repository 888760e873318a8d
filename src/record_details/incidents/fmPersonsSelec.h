#pragma once
// The persons dialog of an incident report: adds one person involved (an
// inmate, an officer or a visitor) to the incident open in the incident
// data module, and keeps the linked inmate event's persons in step.
//
// The officer picks the kind of person and presses OK; the search of that
// kind opens (inmates of the facility, current or also released; officers;
// visitors). The chosen person is added unless already listed. An inmate
// added to an incident that was not made from an event may be made its
// primary inmate (right JAIL / JAILINSID / ADD_PRIMARY_INM: any level but
// "XX"). When the incident was made from an inmate event, the person joins
// that event's persons too, and an added inmate gets a copy of the event
// on his own booking. The person, the primary inmate, the event's person
// and the event copy are stored in one transaction on the incident
// module's jail connection: a failure on the way stores none of them.
#include <QString>

#include "foundation/db/nvdatasets.h"
#include "foundation/forms/themeforms.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class TdtmKRIncident;
class TwwPersonSearchDlg;

// Shows the dialog modally over `parent`; when it closes with OK, Key holds
// the unique key of the person added (empty when none was). Key is emptied
// first.
void AddIncidentPerson(TdtmKRIncident &incident, QString &Key, QWidget *parent = nullptr);

// A person as the incident and the event take it.
struct TIncidentPersonValues {
  QString PersonNo, InvolvedBookNo, PersonType, LName, FName, MName, Address, City, State, Zip, Phone, Race, Sex,
      Height, Hair, Eyes;
  int Weight = 0;
};

class TfrmPersonsSelection : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmPersonsSelection(TdtmKRIncident &incident, QWidget *parent = nullptr);
  ~TfrmPersonsSelection() override;

  int xsSelectedItem = 0;  // kept for callers; not used
  QGroupBox *rgPersonType = nullptr;
  QRadioButton *rbInmate = nullptr, *rbOfficer = nullptr, *rbVisitor = nullptr;
  QPushButton *btnOk = nullptr, *btnCancel = nullptr;
  // The inmate search ("Select A Person") with its two list buttons, and
  // the officer and visitor search ("Search").
  TwwPersonSearchDlg *wwPersonSearchDlg = nullptr, *wwSearchDlg = nullptr;
  QPushButton *btnShowActiveInmates = nullptr, *btnShowAllInmates = nullptr;
  // Scratch datasets on the incident module's jail connection.
  TNvMSQuery qryGeneric, qryGeneric2;

  // The unique key of the person stored while the dialog was open.
  QString KeyOfAddedPerson() const { return FKeyOfAddedPerson; }

  void btnOkClick();
  void btnCancelClick();
  // Adds the person chosen in the search of the kind picked.
  void AddSelectedPerson();
  // Whether the chosen person is among the incident's persons as stored;
  // `underLock`: read under update locks held to the end of the open
  // transaction.
  bool PersonAlreadyOnList(bool underLock = false);
  bool PersonInLinkedEventPersonList(const QString &EventUniqueKey, const QString &PersonNo);
  void AddPersonToLinkedEvent(const QString &LinkEventNo, const QString &EventUniqueKey, const QString &IncidentNo,
                              const QString &LinkToBookNo, const QString &LinkInMNI, const TIncidentPersonValues &p);
  void AddEventToInmateBeingLink(const QString &MNINo, const QString &BookNo, const QString &EventUniqueKey);
  bool IncidentIsLinkedToEvent();

  // "I", "O" or "V" for the kind picked.
  QString PersonType() const;

 private:
  // The incident's links: its event's key and number, its booking and
  // person numbers (from the open incident row, else from the table).
  struct TIncidentLinks {
    QString EventKey, EventNo, BookNo, MNINo;
  };
  TIncidentLinks incidentLinks();
  hv::db::DataSet *searchList() const;
  void loadInmates(bool allBookings);

  TdtmKRIncident &inc_;
  QString FKeyOfAddedPerson;
};
