#include "booking_data/karrowrecordview.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

int TKarrowRecordViewDialog::Execute(QWidget *parent) {
  if (!DataSet) throw hv::db::DbError(QStringLiteral("%1: the dataset is not set").arg(objectName()));
  if (!DataSet->active() || DataSet->isEmpty())
    throw hv::db::DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(DataSet->name()));
  QDialog dialog(parent);
  dialog.setObjectName(objectName());
  dialog.setWindowTitle(Caption);
  auto *outer = new QVBoxLayout(&dialog);
  auto *scroll = new QScrollArea(&dialog);
  scroll->setWidgetResizable(true);
  auto *page = new QWidget(scroll);
  auto *form = new QFormLayout(page);
  for (const auto &field : DataSet->fields()) {
    const hv::db::Field *f = field.get();
    const QString name = f->fieldName();
    const QString caption = f->displayLabel();
    QWidget *view = nullptr;
    if (PictureFields.contains(name, Qt::CaseInsensitive)) {
      auto *picture = new QLabel(page);
      QPixmap pixmap;
      if (!f->isNull() && pixmap.loadFromData(f->value().toByteArray())) picture->setPixmap(pixmap);
      else picture->setText(tr("(no picture)"));
      view = picture;
    } else if (RichTextFields.contains(name, Qt::CaseInsensitive)) {
      auto *text = new QTextBrowser(page);
      const QString value = f->asString();
      if (Qt::mightBeRichText(value)) text->setHtml(value);
      else text->setPlainText(value);
      view = text;
    } else {
      auto *edit = new QLineEdit(f->displayText(), page);
      edit->setReadOnly(true);
      edit->setCursorPosition(0);
      view = edit;
    }
    view->setObjectName(name);
    form->addRow(caption + u':', view);
  }
  scroll->setWidget(page);
  outer->addWidget(scroll);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  outer->addWidget(buttons);
  dialog.resize(560, 520);
  return dialog.exec();
}
