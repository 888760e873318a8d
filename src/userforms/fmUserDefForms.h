#pragma once
// The form designer's tool window ("Ornwick Form Designer"): a toolbar of
// editing commands, a palette of the control classes a form may hold (the
// data controls only for the record columns the catalogue offers for their
// kind) and a property inspector, working on a live interview form in its
// edit mode. One window at a time; saving writes the designed form into
// its stored row.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "foundation/forms/themeforms.h"

class QAction;
class QButtonGroup;
class QKeyEvent;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TNvUserFormLookup;
namespace hv::db {
class DataSet;
}
namespace hv::forms {
struct StreamValue;
class TComponentInspector;
class TFormDesigner;
}  // namespace hv::forms

class TfrmUserDefForms : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmUserDefForms(QWidget *parent);
  ~TfrmUserDefForms() override;

  hv::forms::TComponentInspector *ComponentInspector = nullptr;
  QTabWidget *pgcMain = nullptr;
  QToolBar *RzToolbar1 = nullptr;
  QMenu *pmnMain = nullptr;
  // The class picked on the palette ("" for none).
  QString ComponentClass;

  QAction *actSave = nullptr, *actCut = nullptr, *actCopy = nullptr, *actPaste = nullptr, *actDelete = nullptr,
          *actLock = nullptr, *actSelectAll = nullptr, *actAlign = nullptr, *actAlign1 = nullptr, *actSize1 = nullptr,
          *actTabOrder = nullptr;
  QAction *mniAlignToGrid = nullptr, *mniBringToFront = nullptr, *mniSendToBack = nullptr, *mniCut = nullptr,
          *mniCopy = nullptr, *mniPaste = nullptr, *mniDelete = nullptr, *mniSelectAll = nullptr, *mniLock = nullptr,
          *mniSave = nullptr;

  // The palette button of a class on its page (null when not offered).
  QToolButton *paletteButton(const QString &className) const;
  QToolButton *pointerButton(int page) const;
  hv::forms::TFormDesigner *designer() const { return cmpFormDesigner; }
  QStringList fieldList(int fieldType) const;

  // Handlers.
  void FormShow();
  void sbtPaletteButtonClick(const QString &className);
  void cmpFormDesignerSelectControl(const QString &name);
  void cmpFormDesignerKeyDown(QKeyEvent *e);
  void cmpFormDesignerPlaceComponent(const QString &name);
  // Saves the design into its stored row; false when nothing was saved.
  bool eveSave();
  // Whether the design differs from what was opened or last saved.
  bool DesignChanged() const;
  // The decision of every way out of the design (the form's Exit, its
  // close box and Esc, the designer's close box and Esc): unsaved changes
  // ask "Save changes to the form?"; Yes saves (and stays when the save
  // fails or is refused), No leaves them, Cancel stays. True when the
  // designer may be left.
  bool MayEndDesign();
  // A radio group's and a combo box's values are chosen whole on the form:
  // each must fit the column of the control's data field. Checks the
  // component with the property set to the value; a value too long is
  // refused in one box naming the column's length (false).
  bool ChoicesFit(const QString &name, const QByteArray &property, const hv::forms::StreamValue &value);
  void eveLock(bool fromMenu);
  void eveAlign();
  void eveDelete();
  void eveCut();
  void evePaste();
  void eveCopy();
  void eveSelectAll();
  void eveTabOrder();
  void pmnMainPopup();
  void mniBringToFrontClick();
  void mniSendToBackClick();
  void sbtAlign1Click();
  void sbtSize1Click();

 private:
  friend void ShowUserDefFormDesigner(hv::forms::TFormDesigner *, QWidget *, int, TNvUserFormLookup *, hv::db::DataSet *);
  void SetDesignerControl(hv::forms::TFormDesigner *designer);
  void SetWinControlRoot(QWidget *control);
  QWidget *GetWinControlRoot() const;
  void SetEnableDBComponents(bool on) { FEnableDBComponents = on; }
  void resetPalette();
  void addPage(const QString &title, const QStringList &classes);
  QStringList *listFor(const QString &className);
  QStringList *fieldsOfType(int fieldType);

  QPointer<hv::forms::TFormDesigner> cmpFormDesigner;
  QPointer<QWidget> designControl_;
  hv::db::DataSet *FDataSource = nullptr;
  TNvUserFormLookup *FEmpMastLookUp = nullptr;
  int FFormType = 1;
  bool FEnableDBComponents = false;
  QStringList FHiddenProps, FDBTextFields, FDBMemoFields, FDBCheckFields, FDBComboFields, FDBImageFields, FDBRadioFields,
      FDBDateTimeFields, FDBLookUpFields;
  QList<QButtonGroup *> pageGroups_;
  // The design as opened or last saved, in its stored form.
  QByteArray FSavedDesign;
};

// The question of a way out over unsaved design changes.
extern const char *const kSaveDesignQuestion;

// Opens the designer window over a form unless one is open or no designer
// is given. `dataSource` is the data set every data control is bound to.
void ShowUserDefFormDesigner(hv::forms::TFormDesigner *designer, QWidget *control, int formType,
                             TNvUserFormLookup *lookup, hv::db::DataSet *dataSource);
void FreeUserDefFormDesigner();
// Puts the designer window beside the form: right of it, else left of it,
// else (a form nearly as wide as the screen) at the screen's right edge,
// the form then moved to the left edge.
void PlaceDesignerBesideForm(QWidget *designer, QWidget *form);
TfrmUserDefForms *UserDefFormDesigner();
