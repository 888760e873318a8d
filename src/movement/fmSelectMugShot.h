#pragma once
// The mug-shot picker: the pictures of one person of the master name index,
// newest first, with a preview; Ok takes the current one.
#include <QByteArray>
#include <QPointer>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"

class QLabel;
class QPushButton;
namespace hv::ui {
class DataGrid;
class DBImage;
}  // namespace hv::ui

class TfrmSelectMugShot : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSelectMugShot(QWidget *parent = nullptr);

  QString FPersonMNINO;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbMNI;
  TNvMSQuery qryMNI_All_MUGS_Specific_Person;

  hv::ui::DataGrid *DBGridMNI_MUG = nullptr;
  hv::ui::DBImage *imgPhoto = nullptr;
  QLabel *pnlNoPhoto = nullptr;
  QPushButton *btnOk = nullptr;

  // "Frontal", "Full Body", ... for a stored image type.
  static QString ImageTypeText(const QString &type);

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void FormShow();
  void ShowCurrentPicture();
  bool shown_ = false;
};

extern QPointer<TfrmSelectMugShot> frmSelectMugShot;

// Lets the officer pick a mug shot of the person; the picture's bytes as
// stored, or empty when the picker was closed without Ok, the person has
// none, or the chosen row holds no picture.
QByteArray ShowMugshotsForPerson(const QString &personMNINo);
