#include "foundation/forms/about.h"

#include "foundation/appinfo/applicationinfo.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/forms/artwork.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modalform.h"
#include "platform/ui/versioninfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

QPointer<TfrmAbout> frmAbout;

namespace {

const char *kRightsNotice =
    "This program and the records it shows are the property of the agency. Use is limited to "
    "authorised personnel for official purposes; every sign-in and change is recorded.";
const char *kLegalNotice =
    "WARNING: Unauthorized use or disclosure of \r\n"
    "criminal justice information is prohibited.";

// Module list rows compare their texts without regard to case.
class ModuleItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem &other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
  }
};

QLabel *caption(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
  l->setPalette(p);
  return l;
}

// A value on one line in the room the emblem leaves: a text too long for
// it (a deep configuration path) is shortened in the middle, whole in its
// tool tip, and never pushes the column over the emblem.
class ValueLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::ToolTip) setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString());
    return QLabel::event(e);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect r = contentsRect();
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
  }
};

QLabel *value(QWidget *parent) {
  auto *l = new ValueLabel(parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setTextFormat(Qt::PlainText);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowTitle(QStringLiteral("About"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(668, 360);
  mapsFile = QStringLiteral("/proc/self/maps");

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(2);
  pcAbout = new QStackedWidget(this);
  outer->addWidget(pcAbout, 1);

  // "About" page.
  tsAbout = new QWidget(pcAbout);
  auto *aboutLay = new QHBoxLayout(tsAbout);
  aboutLay->setContentsMargins(0, 0, 0, 0);
  auto *art = new QLabel(tsAbout);
  art->setFixedWidth(390);
  art->setAutoFillBackground(true);
  QPalette white = art->palette();
  white.setColor(QPalette::Window, Qt::white);
  art->setPalette(white);
  art->setPixmap(ProductArtwork(QSize(390, 300)));
  art->setAlignment(Qt::AlignCenter);
  aboutLay->addWidget(art);

  auto *info = new QVBoxLayout;
  info->setContentsMargins(10, 8, 8, 8);
  info->setSpacing(1);
  info->addWidget(caption(QStringLiteral("Program Group"), tsAbout));
  info->addWidget(lblPROGRAM_GROUP = value(tsAbout));
  info->addSpacing(4);
  info->addWidget(caption(QStringLiteral("Module"), tsAbout));
  info->addWidget(lblMODULE_NAME = value(tsAbout));
  info->addSpacing(4);
  info->addWidget(caption(QStringLiteral("Version"), tsAbout));
  info->addWidget(lblVERSION_NO = value(tsAbout));
  pnlParentAppInfo = new QWidget(tsAbout);
  auto *parentLay = new QVBoxLayout(pnlParentAppInfo);
  parentLay->setContentsMargins(0, 4, 0, 0);
  parentLay->setSpacing(1);
  parentLay->addWidget(caption(QStringLiteral("Parent Application"), pnlParentAppInfo));
  parentLay->addWidget(lblParentAppInfo = value(pnlParentAppInfo));
  info->addWidget(pnlParentAppInfo);
  info->addSpacing(4);
  info->addWidget(caption(QStringLiteral("Configuration File"), tsAbout));
  info->addWidget(lblConfigFile = value(tsAbout));
  info->addSpacing(4);
  info->addWidget(caption(QStringLiteral("Database Access Type"), tsAbout));
  // The list of access types wraps between its words.
  info->addWidget(lblDBAccessTypes = new QLabel(tsAbout));
  lblDBAccessTypes->setFont(lblConfigFile->font());
  lblDBAccessTypes->setTextFormat(Qt::PlainText);
  lblDBAccessTypes->setWordWrap(true);
  lblDBAccessTypes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  info->addSpacing(6);
  MemoRights = new QPlainTextEdit(tsAbout);
  MemoRights->setReadOnly(true);
  MemoRights->setFrameShape(QFrame::NoFrame);
  MemoRights->setPlainText(QString::fromLatin1(kRightsNotice));
  MemoRights->viewport()->setAutoFillBackground(false);
  info->addWidget(MemoRights, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnFileVersions = new QPushButton(QStringLiteral("File &Versions"), tsAbout);
  btnOK = new QPushButton(QStringLiteral("OK"), tsAbout);
  buttons->addWidget(btnFileVersions);
  buttons->addWidget(btnOK);
  info->addLayout(buttons);
  aboutLay->addLayout(info, 1);
  pcAbout->addWidget(tsAbout);

  // "File Versions" page.
  tsFileVersions = new QWidget(pcAbout);
  auto *fvLay = new QVBoxLayout(tsFileVersions);
  fvLay->setContentsMargins(4, 4, 4, 4);
  lvFileVersions = new QTreeWidget(tsFileVersions);
  lvFileVersions->setColumnCount(3);
  lvFileVersions->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Full Path")});
  lvFileVersions->setColumnWidth(0, 150);
  lvFileVersions->setColumnWidth(1, 100);
  lvFileVersions->setColumnWidth(2, 385);
  lvFileVersions->setRootIsDecorated(false);
  lvFileVersions->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvFileVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvFileVersions->setUniformRowHeights(true);
  lvFileVersions->header()->setSectionsClickable(true);
  lvFileVersions->header()->setSortIndicatorShown(true);
  connect(lvFileVersions->header(), &QHeaderView::sectionClicked, this, &TfrmAbout::SortByColumn);
  fvLay->addWidget(lvFileVersions, 1);
  auto *fvButtons = new QHBoxLayout;
  fvButtons->addStretch(1);
  btnOk2 = new QPushButton(QStringLiteral("OK"), tsFileVersions);
  fvButtons->addWidget(btnOk2);
  fvLay->addLayout(fvButtons);
  pcAbout->addWidget(tsFileVersions);

  // The legal notice across the bottom.
  MemoWARN = new QTextEdit(this);
  MemoWARN->setReadOnly(true);
  MemoWARN->setFixedHeight(50);
  // Centred over the full width; the text option keeps it on one line.
  MemoWARN->setLineWrapMode(QTextEdit::WidgetWidth);
  MemoWARN->setPlainText(QString::fromLatin1(kLegalNotice));
  MemoWARN->document()->setDocumentMargin(12);
  MemoWARN->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoWARN->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette grey = MemoWARN->palette();
  grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  MemoWARN->setPalette(grey);
  outer->addWidget(MemoWARN);

  btnOK->setDefault(true);
  hv::ui::setButtonModalResult(btnOK, hv::ui::mrOk);
  setCancelButton(btnOK);
  connect(btnFileVersions, &QPushButton::clicked, this, &TfrmAbout::ShowFileVersions);
  connect(btnOk2, &QPushButton::clicked, this, &TfrmAbout::ShowAboutPage);

  FFilename = hv::ui::expandedFilePath(GetApplicationFileName());
  pcAbout->setCurrentWidget(tsAbout);
  iSortColumn = 0;
  bSortDescending = false;
}

void TfrmAbout::setModuleFileName(const QString &fileName) { FFilename = hv::ui::expandedFilePath(fileName); }

void TfrmAbout::showEvent(QShowEvent *e) {
  FillAboutPage();
  TOrnThemeForm::showEvent(e);
}

void TfrmAbout::FillAboutPage() {
  const hv::ui::VersionInfo vi(FFilename);
  auto item = [&vi](hv::ui::VersionItem i) { return vi.itemOrNotAvailable(i); };
  const TNvApplicationInfo &app = NvApplicationInfo();
  const QString group = app.LongGroupName().isEmpty() ? item(hv::ui::VersionItem::ProductName) : app.LongGroupName();
  const QString name = app.LongName().isEmpty() ? item(hv::ui::VersionItem::FileDescription) : app.LongName();
  setWindowTitle(QStringLiteral("About ") + name);
  lblPROGRAM_GROUP->setText(group);
  lblMODULE_NAME->setText(name);
  lblVERSION_NO->setText(QFileInfo(FFilename).fileName() + u' ' + item(hv::ui::VersionItem::FileVersion));
  try {
    lblConfigFile->setText(GetNolvaneIniFileName());
  } catch (const std::exception &e) {
    lblConfigFile->setText(hv::ui::exceptionText(e));
  }

  const QString access = vi.valueOrNotAvailable(QStringLiteral("DataAccessMethod"));
  lblDBAccessTypes->setText(access == QLatin1String(hv::ui::VersionInfo::kNotAvailable) ? QStringLiteral("SQL Server")
                                                                                      : access);
  MemoRights->setPlainText(MemoRights->toPlainText().trimmed());
  QString warn = MemoWARN->toPlainText();
  warn.remove(u'\r').remove(u'\n');
  QTextOption centred(Qt::AlignHCenter);
  centred.setWrapMode(QTextOption::NoWrap);
  MemoWARN->document()->setDefaultTextOption(centred);
  MemoWARN->setPlainText(warn.trimmed());

  // The parent application: the process's own program file, when this
  // module is not it.
  try {
    const QStringList args = QCoreApplication::arguments();
    const QString exe = hv::ui::expandedFilePath(args.isEmpty() ? GetApplicationFileName() : args.first());
    const QString exeName = QFileInfo(exe).fileName();
    if (exeName.toUpper() == QFileInfo(FFilename).fileName().toUpper()) {
      pnlParentAppInfo->hide();
    } else {
      hv::ui::VersionInfo parentInfo(exe);
      lblParentAppInfo->setText(exeName + u' ' + parentInfo.item(hv::ui::VersionItem::FileVersion));
      pnlParentAppInfo->show();
    }
  } catch (...) {
    pnlParentAppInfo->hide();
  }
}

void TfrmAbout::ShowAboutPage() { pcAbout->setCurrentWidget(tsAbout); }

void TfrmAbout::ShowFileVersions() {
  QVector<hv::ui::LoadedModule> modules;
  try {
    modules = hv::ui::loadedModules(mapsFile);
  } catch (...) {
    ShowAboutPage();
    return;
  }
  lvFileVersions->clear();
  for (const auto &m : modules) {
    QString version;
    try {
      version = hv::ui::VersionInfo(m.fullPath).item(hv::ui::VersionItem::FileVersion);
    } catch (...) {
      version.clear();
    }
    auto *row = new ModuleItem(lvFileVersions);
    row->setText(0, m.name);
    row->setText(1, version);
    row->setText(2, m.fullPath);
  }
  SortList();
  pcAbout->setCurrentWidget(tsFileVersions);
}

void TfrmAbout::SortByColumn(int column) {
  if (column == iSortColumn) {
    bSortDescending = !bSortDescending;
  } else {
    iSortColumn = column;
    bSortDescending = false;
  }
  SortList();
}

void TfrmAbout::SortList() {
  const Qt::SortOrder order = bSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
  lvFileVersions->sortItems(iSortColumn, order);
  lvFileVersions->header()->setSortIndicator(iSortColumn, order);
}

void ShowAbout() {
  std::unique_ptr<TfrmAbout> form(new TfrmAbout());
  frmAbout = form.get();
  form->exec();
  frmAbout = nullptr;
}
