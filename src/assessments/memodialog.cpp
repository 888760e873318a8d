/*
 * Builds a modal form holding one data-aware memo bound to the given dataset and column, with a
 * single OK button beneath it. ShowMemoDialog creates the form on the stack, runs exec and returns
 * its result.
 */
#include "assessments/memodialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/dataeditors.h"
#include "platform/ui/modalresult.h"

namespace hv::assessments {

TMemoDialog::TMemoDialog(const QString &caption, hv::db::DataSet *row, const QString &column, bool readOnly,
                         QWidget *parent)
    : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmMemoDialog"));
  setWindowTitle(caption);
  resize(480, 300);
  auto *v = new QVBoxLayout(this);
  memo = new hv::ui::DBMemo(this);
  memo->setObjectName(QStringLiteral("dbmMemo"));
  memo->setDataSet(row);
  memo->setDataField(column);
  memo->setEditorReadOnly(readOnly);
  memo->setTabChangesFocus(true);
  v->addWidget(memo, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("&OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  h->addWidget(btnOk);
  v->addLayout(h);
  connect(btnOk, &QPushButton::clicked, this, [this] { setModalResult(hv::ui::mrOk); });
  // OK is registered as the cancel button too, while a click on it sets the modal result to mrOk.
  setCancelButton(btnOk);
}

int ShowMemoDialog(const QString &caption, hv::db::DataSet *row, const QString &column, bool readOnly,
                   QWidget *parent) {
  // The dialog is a stack object, destroyed as soon as exec returns.
  TMemoDialog dialog(caption, row, column, readOnly, parent);
  return dialog.exec();
}

}  // namespace hv::assessments
