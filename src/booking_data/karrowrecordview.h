#pragma once
// A modal, read-only view of the current record of a dataset: every field
// with its caption and displayed text; memo fields that hold formatted text
// shown formatted, pictures shown at their own size.
#include <QObject>
#include <QStringList>

class QWidget;

namespace hv::db {
class DataSet;
}

class TKarrowRecordViewDialog : public QObject {
  Q_OBJECT
 public:
  explicit TKarrowRecordViewDialog(QObject *owner = nullptr) : QObject(owner) {}

  QString Caption;
  hv::db::DataSet *DataSet = nullptr;
  QStringList RichTextFields;  // shown as formatted text when they hold it
  QStringList PictureFields;   // blobs shown as pictures, unscaled

  // Shows the current record; the dialog's modal result.
  int Execute(QWidget *parent = nullptr);
};
