/*
 * A modal search over a caller's dataset. Typing in the box, or changing the "search by" choice,
 * moves the dataset's current record to the first one whose chosen field starts with the typed
 * text, without regard to case. Setup must run before a search does anything; until then, and
 * after ClearList, search returns at once. OK, Cancel and activating a grid row all close the
 * dialog, and the dataset's current record is the one in sight when it closes.
 */
#include "record_details/personsearch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"

using hv::db::DataSet;

TwwPersonSearchDlg::TwwPersonSearchDlg(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("wwPersonSearchDlg"));
  setWindowTitle(QStringLiteral("Search"));
  resize(640, 420);
  auto *v = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Search By"), this));
  cboSearchBy = new QComboBox(this);
  cboSearchBy->setObjectName(QStringLiteral("cboSearchBy"));
  top->addWidget(cboSearchBy);
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  top->addWidget(edtSearch, 1);
  v->addLayout(top);
  grid = new hv::ui::DataGrid(this);
  grid->setObjectName(QStringLiteral("grdSearch"));
  v->addWidget(grid, 1);
  auto *buttons = new QHBoxLayout;
  // Kept so AddUserButton can put the caller's buttons in this row.
  buttons_ = buttons;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Enter in the search box accepts the dialog.
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Activating a row accepts the dialog just as OK does.
  connect(grid, &hv::ui::DataGrid::rowActivated, this, &QDialog::accept);
  // textEdited fires only on the user's edits, so the setText below does not run this again;
  // setText moves the cursor to the end, hence the saved position.
  connect(edtSearch, &QLineEdit::textEdited, this, [this](const QString &t) {
    const int pos = edtSearch->cursorPosition();
    edtSearch->setText(t.toUpper());
    edtSearch->setCursorPosition(pos);
    // The text as typed, not upper-cased; the locate ignores case, so both find the same record.
    search(t);
  });
  // A new field is searched with the text already in the box.
  connect(cboSearchBy, &QComboBox::currentIndexChanged, this, [this] { search(edtSearch->text()); });
}

void TwwPersonSearchDlg::Setup(DataSet *list, const QList<hv::ui::DataColumn> &columns,
                               const QList<QPair<QString, QString>> &searchBy) {
  list_ = list;
  // A closed list is opened so the grid has rows; a null list leaves the grid empty and makes
  // search do nothing.
  if (list && !list->active()) list->open();
  grid->setDataSet(list);
  grid->setColumns(columns);
  cboSearchBy->clear();
  // The label is shown and the field name is the item's data, which search reads back.
  for (const auto &s : searchBy) cboSearchBy->addItem(s.second, s.first);
  // clear() emits textChanged, not textEdited, so it starts no search.
  edtSearch->clear();
}

void TwwPersonSearchDlg::search(const QString &text) {
  // Empty text leaves the current record where it is.
  if (!list_ || text.isEmpty()) return;
  const QString field = cboSearchBy->currentData().toString();
  // No choice made, or a choice with an empty field name: nothing to search.
  if (field.isEmpty()) return;
  // The partial-key option makes this a starts-with match.
  list_->locate(field, text, hv::db::LocateCaseInsensitive | hv::db::LocatePartialKey);
}

void TwwPersonSearchDlg::ClearList() {
  list_ = nullptr;
  grid->setDataSet(nullptr);
}

QPushButton *TwwPersonSearchDlg::AddUserButton(const QString &caption, int width) {
  auto *b = new QPushButton(caption, this);
  b->setFixedWidth(width);
  // Not an auto-default button, so Enter still goes to OK.
  b->setAutoDefault(false);
  // The stretch starts at index 0, so inserting at 0, 1, 2… puts the caller's buttons at the left,
  // in the order added, ahead of the stretch and OK/Cancel.
  buttons_->insertWidget(userButtons_++, b);
  return b;
}
