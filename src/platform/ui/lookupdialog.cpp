#include "platform/ui/lookupdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"

namespace hv::ui {

using hv::db::DataSet;

LookupDialog::LookupDialog(QWidget *parent) : QDialog(parent) {
  auto *lay = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  label_ = new QLabel(QStringLiteral("Search for:"), this);
  search_ = new QLineEdit(this);
  label_->setBuddy(search_);
  top->addWidget(label_);
  top->addWidget(search_, 1);
  lay->addLayout(top);
  grid_ = new DataGrid(this);
  // The last column takes the rest of the width: no empty title beside it.
  grid_->horizontalHeader()->setStretchLastSection(true);
  lay->addWidget(grid_, 1);
  auto *buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  lay->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(search_, &QLineEdit::textEdited, this, &LookupDialog::search);
  connect(grid_, &hv::ui::DataGrid::rowActivated, this, &QDialog::accept);
  connect(grid_->dataModel(), &QAbstractItemModel::modelReset, this, &LookupDialog::updateButtons);
  connect(grid_->dataModel(), &QAbstractItemModel::rowsInserted, this, &LookupDialog::updateButtons);
  connect(grid_->dataModel(), &QAbstractItemModel::rowsRemoved, this, &LookupDialog::updateButtons);
  search_->installEventFilter(this);
  updateButtons();
}

void LookupDialog::setColumns(const QList<DataColumn> &columns) {
  grid_->setColumns(columns);
  int width = 0;
  for (int c = 0; c < grid_->dataModel()->columnCount(); ++c) width += grid_->columnWidth(c);
  resize(qMax(width + 40, 300), 400);
}

void LookupDialog::updateButtons() { ok_->setEnabled(grid_->dataModel()->rowCount() > 0); }

void LookupDialog::search(const QString &text) {
  if (upperCase_ && text != text.toUpper()) {
    const int at = search_->cursorPosition();
    search_->setText(text.toUpper());
    search_->setCursorPosition(at);
  }
  DataSet *ds = dataSet();
  DataSetModel *m = grid_->dataModel();
  if (!ds || !ds->active() || text.isEmpty()) return;
  int col = searchField_.isEmpty() ? 0 : m->columnOfField(searchField_);
  if (col < 0) col = 0;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->displayText(r, col).startsWith(text, Qt::CaseInsensitive)) {
      if (r != ds->recNo()) runGuarded([&] { ds->setRecNo(r); });
      return;
    }
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event) {
  // Up and down in the search box move through the rows.
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      QApplication::sendEvent(grid_, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void LookupDialog::showEvent(QShowEvent *e) {
  // Centred like every other dialog: on the window it was opened from, or
  // on the main window (on the screen before there is one).
  if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr; host && host->isVisible())
    move(host->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  else
    placeWindow(this, FormPosition::MainFormCenter);
  QDialog::showEvent(e);
  search_->setFocus();
  search_->selectAll();
}

std::optional<int> LookupDialog::execute() {
  DataSet *ds = dataSet();
  if (!ds) return std::nullopt;
  if (!ds->active()) {
    bool opened = false;
    runGuarded([&] {
      ds->open();
      opened = true;
    });
    if (!opened) return std::nullopt;
  }
  const int before = ds->recNo();
  search_->clear();
  updateButtons();
  if (exec() == QDialog::Accepted && ds->active() && !ds->isEmpty()) return ds->recNo();
  if (ds->active() && before >= 0 && before < ds->recordCount() && ds->recNo() != before)
    runGuarded([&] { ds->setRecNo(before); });
  return std::nullopt;
}

}  // namespace hv::ui
