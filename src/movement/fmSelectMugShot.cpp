#include "movement/fmSelectMugShot.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/sys/formatsettings.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

QPointer<TfrmSelectMugShot> frmSelectMugShot;

QString TfrmSelectMugShot::ImageTypeText(const QString &type) {
  static const char *const kTypes[][2] = {
      {"F", "Frontal"}, {"B", "Full Body"}, {"I", "Injury"}, {"P", "Profile"}, {"T", "Scars/Marks/Tatoo"}};
  for (const auto &t : kTypes)
    if (type.compare(QLatin1String(t[0]), Qt::CaseInsensitive) == 0) return QLatin1String(t[1]);
  return type;
}

TfrmSelectMugShot::TfrmSelectMugShot(QWidget *parent)
    : TOrnThemeForm(parent), NvConfigInfo(this), dbMNI(this), qryMNI_All_MUGS_Specific_Person(this) {
  setObjectName(QStringLiteral("frmSelectMugShot"));
  setWindowTitle(QStringLiteral("Select Mug Shot"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  resize(628, 306);

  SetupSuiteConnection(dbMNI, QStringLiteral("dbMNI"), &NvConfigInfo, QStringLiteral("MNI"));
  dbMNI.Options.Provider = QStringLiteral("SQLNCLI.1");
  TNvMSQuery &q = qryMNI_All_MUGS_Specific_Person;
  q.setObjectName(QStringLiteral("qryMNI_All_MUGS_Specific_Person"));
  q.setConnection(&dbMNI);
  // Newest first: by the day, then the time of day.
  q.setSql({QStringLiteral("Select"),
            QStringLiteral(" MUGID, ECSOID, JAIL.dbo.JustTheDate(DATE) AS Date, JAIL.dbo.JustTheTime(TIME) AS Time, IMAGE01, "
                           "IMAGE_TYPE, DOB, UNIQUEKEY"),
            QStringLiteral("From"), QStringLiteral("  MNI_Mug (READUNCOMMITTED)"), QStringLiteral("Where"),
            QStringLiteral("  ECSOID = :ECSOID"), QStringLiteral("Order By"),
            QStringLiteral("  JAIL.dbo.JustTheDate(Date) Desc, JAIL.dbo.JustTheTime(Time) Desc")});
  using hv::db::FieldDef;
  using hv::db::FieldType;
  q.addFieldDef(FieldDef{QStringLiteral("Date"), FieldType::DateTime, 0, true, {}, {}});
  q.addFieldDef(FieldDef{QStringLiteral("Time"), FieldType::DateTime, 0, true, {}, {}});
  q.addFieldDef(FieldDef{QStringLiteral("IMAGE01"), FieldType::Blob, 0, true, {}, {}});
  q.setReadOnly(true);
  q.afterOpen = [](hv::db::DataSet &ds) {
    ds.fieldByName(QStringLiteral("Date")).onGetText = [](const hv::db::Field &f) {
      return f.isNull() ? QString() : hv::sys::formatDateTime(QStringLiteral("mm/dd/yyyy"), f.asDateTime());
    };
    ds.fieldByName(QStringLiteral("Time")).onGetText = [](const hv::db::Field &f) {
      return f.isNull() ? QString() : hv::sys::formatDateTime(QStringLiteral("hh:nn AM/PM"), f.asDateTime());
    };
    ds.fieldByName(QStringLiteral("IMAGE_TYPE")).onGetText = [](const hv::db::Field &f) { return ImageTypeText(f.asString()); };
  };

  auto *outer = new QHBoxLayout(this);
  DBGridMNI_MUG = new hv::ui::DataGrid(this);
  DBGridMNI_MUG->setObjectName(QStringLiteral("DBGridMNI_MUG"));
  DBGridMNI_MUG->setColumns({hv::ui::DataColumn(QStringLiteral("Date"), 12, QStringLiteral("Date"), QStringLiteral("Taken On")),
                             hv::ui::DataColumn(QStringLiteral("Time"), 10, QStringLiteral("Time"), QStringLiteral("Taken On")),
                             hv::ui::DataColumn(QStringLiteral("IMAGE_TYPE"), 18, QStringLiteral("Image Type"))});
  DBGridMNI_MUG->setTitleLines(2);
  DBGridMNI_MUG->setDataSet(&q);
  outer->addWidget(DBGridMNI_MUG, 3);

  auto *right = new QVBoxLayout;
  auto *preview = new QGroupBox(QStringLiteral("PREVIEW"), this);
  auto *previewLayout = new QVBoxLayout(preview);
  imgPhoto = new hv::ui::DBImage(preview);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setDataSet(&q);
  imgPhoto->setDataField(QStringLiteral("IMAGE01"));
  imgPhoto->setMinimumSize(160, 200);
  pnlNoPhoto = new QLabel(QStringLiteral("NO PHOTO AVAILABLE"), preview);
  pnlNoPhoto->setObjectName(QStringLiteral("pnlNoPhoto"));
  pnlNoPhoto->setAlignment(Qt::AlignCenter);
  pnlNoPhoto->setFrameShape(QFrame::Panel);
  pnlNoPhoto->setFrameShadow(QFrame::Sunken);
  pnlNoPhoto->setMinimumSize(160, 200);
  pnlNoPhoto->hide();
  previewLayout->addWidget(imgPhoto);
  previewLayout->addWidget(pnlNoPhoto);
  right->addWidget(preview, 1);
  btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  hv::ui::setButtonModalResult(btnOk, hv::ui::mrOk);
  setDefaultButton(btnOk);
  right->addWidget(btnOk, 0, Qt::AlignRight);
  outer->addLayout(right, 2);

  connect(&q, &hv::db::DataSet::currentChanged, this, [this](int) { ShowCurrentPicture(); });
  connect(&q, &hv::db::DataSet::rowsReset, this, [this] { ShowCurrentPicture(); });

  // Connected when the picker is created.
  dbMNI.open();
}

void TfrmSelectMugShot::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmSelectMugShot::FormShow() {
  TNvMSQuery &q = qryMNI_All_MUGS_Specific_Person;
  q.close();
  q.paramByName(QStringLiteral("ECSOID")).value = FPersonMNINO;
  q.open();
  ShowCurrentPicture();
  DBGridMNI_MUG->setFocus();
}

void TfrmSelectMugShot::ShowCurrentPicture() {
  TNvMSQuery &q = qryMNI_All_MUGS_Specific_Person;
  const bool picture = q.active() && !q.isEmpty() && !q.fieldByName(QStringLiteral("IMAGE01")).isNull();
  pnlNoPhoto->setVisible(!picture);
  imgPhoto->setVisible(picture);
  imgPhoto->setEnabled(picture);
}

QByteArray ShowMugshotsForPerson(const QString &personMNINo) {
  QByteArray picture;
  hv::ui::runModalRoutine(QStringLiteral(" / procedure: ShowMugshotsForPerson"), [&]() -> int {
    auto form = std::make_unique<TfrmSelectMugShot>();
    frmSelectMugShot = form.get();
    form->FPersonMNINO = personMNINo;
    const int result = form->exec();
    TNvMSQuery &q = form->qryMNI_All_MUGS_Specific_Person;
    // Only Ok chooses; the picture is taken byte for byte.
    if (result == hv::ui::mrOk && q.active() && !q.isEmpty()) picture = q.fieldByName(QStringLiteral("IMAGE01")).asBytes();
    q.close();
    frmSelectMugShot = nullptr;
    return result;
  });
  return picture;
}
