/*
 * Builds a two-column property table for one component of the form held by a UserFormView. refresh
 * reads the component's class properties, keeps in rows_ those the owner's filter passes, and
 * gives each row an editor chosen by its kind: a combo box for Booleans and owner-chosen
 * drop-downs, a button for string lists, a label with Load and Clear for pictures, and a line edit
 * otherwise. Typed edits go through setValueText, which parses the text by the property's kind,
 * asks onCheckValue, writes into the view and then lets showStored re-read the stored value into
 * the editor before modified is emitted. Row 0 is always Name, so the property in row r sits in
 * rows_[r - 1]. The editors' handlers reach the form through view_, so setView comes before any
 * edit.
 */
#include "userforms/componentinspector.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QWheelEvent>

#include "platform/ui/messagebox.h"
#include "userforms/userformview.h"

namespace hv::forms {

namespace {

// The wheel scrolls the inspector, never a value.
class ValueCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  // An ignored wheel event passes on to the enclosing table, so turning the wheel over a combo
  // scrolls the rows and never changes the chosen value.
  void wheelEvent(QWheelEvent *e) override { e->ignore(); }
};

// Dynamic property on each editor that holds the text last shown from storage; handlers compare
// with it to skip edits that change nothing, and a refused line edit is reset to it.
const char kShownProperty[] = "hvShownValue";

// A list the form can store and read again.
bool listFits(const QStringList &lines) {
  // The counts are formatted in the English locale, so 12000 items show as 12,000 whatever the
  // system locale is.
  if (lines.size() <= kMaxListItems) return true;
  hv::ui::errorBox(QStringLiteral("A list holds at most %1 items; this one has %2.")
                       .arg(QLocale(QLocale::English).toString(kMaxListItems), QLocale(QLocale::English).toString(lines.size())));
  return false;
}

bool identifier(const QString &s) {
  // Static, so the pattern is compiled once; the anchors require the whole string to match, so
  // "Btn1" and "_x" pass while "1Btn", "a b" and "" fail.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

}  // namespace

// Cells are never edited in place; values change only through the widgets refresh puts in column
// 1.
TComponentInspector::TComponentInspector(QWidget *parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("ComponentInspector"));
  setColumnCount(2);
  setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TComponentInspector::setView(UserFormView *view) {
  // The same view again keeps its connection; a new one first drops every signal from the old view
  // to this table, so a bounds change there no longer reaches showBounds.
  if (view_ == view) return;
  if (view_) disconnect(view_, nullptr, this, nullptr);
  view_ = view;
  if (view_) connect(view_, &UserFormView::boundsChanged, this, &TComponentInspector::showBounds);
}

void TComponentInspector::showBounds(const QString &name) {
  // Only the inspected component's moves matter, its name compared ignoring case; all four
  // geometry rows are re-read, whichever of them changed.
  if (!view_ || name.compare(instance_, Qt::CaseInsensitive) != 0) return;
  for (const QByteArray &property : {QByteArray("Left"), QByteArray("Top"), QByteArray("Width"), QByteArray("Height")})
    showStored(property);
}

void TComponentInspector::showStored(const QByteArray &property) {
  const StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  const int row = rowOf(property);
  QWidget *e = editorOf(property);
  // row < 1 excludes both a property with no row (-1) and the Name row (0), which has no editor;
  // after this, rows_[row - 1] is the matching PropertyInfo.
  if (!c || row < 1 || !e) return;
  const QString now = shownText(*c, rows_[row - 1]);
  // The shown copy is updated first, so a later edit is compared with the fresh value; only a line
  // edit gets its text replaced here.
  e->setProperty(kShownProperty, now);
  if (auto *line = qobject_cast<QLineEdit *>(e)) line->setText(now);
  // For a picture, now is "(Binary)" when binary data is stored and empty when nothing is, so
  // Clear is enabled exactly when there is something to clear.
  if (rows_[row - 1].kind == PropertyKind::Binary) {
    if (auto *what = e->findChild<QLabel *>(QStringLiteral("lblValue")))
      what->setText(now.isEmpty() ? QStringLiteral("(None)") : now);
    if (auto *clear = e->findChild<QPushButton *>(QStringLiteral("btnClear"))) clear->setEnabled(!now.isEmpty());
  }
}

void TComponentInspector::loadPicture(const QByteArray &property) {
  // Nothing opens when the inspected component is no longer in the view.
  if (!view_ || !view_->node(instance_)) return;
  QFileDialog dialog(this, QStringLiteral("Load Picture"));
  dialog.setObjectName(QStringLiteral("dlgLoadPicture"));
  dialog.setNameFilters({QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.ico)"), QStringLiteral("All files (*)")});
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  const QString shown = QDir::toNativeSeparators(path);
  const QLocale en(QLocale::English);
  QFile file(path);
  // The checks run in order: readable, within the stream size cap, a decodable picture, then the
  // form-wide pixel budget; each failure names the file with native separators and leaves the
  // property untouched.
  if (!file.open(QIODevice::ReadOnly)) {
    hv::ui::errorBox(QStringLiteral("The picture \"%1\" cannot be read: %2. The Image was left as it was.")
                         .arg(shown, file.errorString()));
    return;
  }
  // The size is checked before readAll, so an oversized file is never read into memory;
  // kMaxFormStreamBytes is also the cap the stream reader puts on a whole form.
  if (file.size() > kMaxFormStreamBytes) {
    hv::ui::errorBox(QStringLiteral("The picture \"%1\" takes %2 bytes, more than the %3 bytes (8 MB) a form may take. "
                                    "The Image was left as it was.")
                         .arg(shown, en.toString(file.size()), en.toString(qint64(kMaxFormStreamBytes))));
    return;
  }
  const QByteArray data = PictureDataOfFile(file.readAll());
  const QSize size = data.isEmpty() ? QSize() : PictureSize(data);
  // An empty result from PictureDataOfFile, an invalid size, or a width or height of zero all mean
  // the file held no picture that can be used.
  if (!size.isValid() || size.isEmpty()) {
    hv::ui::errorBox(QStringLiteral("The file \"%1\" holds no PNG, JPEG, bitmap or icon picture. The Image was left as "
                                    "it was.")
                         .arg(shown));
    return;
  }
  // The form's pictures together, this one in place of the one it had.
  const StreamComponent *c = view_->node(instance_);
  // Budget: every picture of the form plus the new one, minus the one this property holds now,
  // since that is replaced. Example: a total of 10,000,000 that includes an old 1000 x 1000
  // picture, with a new 2000 x 2000 one, gives 10,000,000 + 4,000,000 - 1,000,000 = 13,000,000.
  // The products are taken in qint64, so large sizes cannot overflow int.
  qint64 pixels = PicturePixels(view_->root()) + qint64(size.width()) * size.height();
  // An old value of another type, or one whose size cannot be read, subtracts nothing.
  if (const StreamValue *old = c->find(property); old && old->type == ValueType::Binary)
    if (const QSize was = PictureSize(old->bytes); was.isValid()) pixels -= qint64(was.width()) * was.height();
  if (pixels > kMaxFormPicturePixels) {
    hv::ui::errorBox(QStringLiteral("The picture \"%1\" (%2 x %3) was not loaded: the form's pictures would hold %4 "
                                    "pixels, more than the %5 (4,096 x 4,096) a form's pictures may hold together.")
                         .arg(shown, en.toString(size.width()), en.toString(size.height()), en.toString(pixels),
                              en.toString(kMaxFormPicturePixels)));
    return;
  }
  // Written only after every check has passed; showStored then updates the label and enables Clear
  // before owners hear of the change.
  view_->setProperty(instance_, property, StreamValue::fromBinary(data));
  showStored(property);
  emit modified(instance_, property);
}

QString TComponentInspector::shownText(const StreamComponent &c, const PropertyInfo &p) {
  const StreamValue *v = c.find(p.name);
  // A Boolean missing from the stream shows the class default instead of an empty cell, so its
  // combo can select False or True; any other missing value shows as empty text.
  if (!v && p.kind == PropertyKind::Boolean)
    return DefaultBoolean(c.classText(), p.name) ? QStringLiteral("True") : QStringLiteral("False");
  return valueText(v);
}

void TComponentInspector::setInstance(const QString &name) {
  // Any name is accepted; refresh shows an empty table when the view has no such component.
  instance_ = name;
  refresh();
}

QString TComponentInspector::valueText(const StreamValue *v) {
  // A missing value gives empty text. Sets show as [a,b]; lists join their lines with " | ", so
  // the lines "x" and "y" show "x | y"; binary data shows only "(Binary)", never its bytes.
  if (!v) return {};
  if (v->isInteger()) return QString::number(v->integer);
  if (v->isBoolean()) return v->toBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  if (v->type == ValueType::Set) return u'[' + v->setNames().join(u',') + u']';
  if (v->type == ValueType::List) return v->toStrings().join(QStringLiteral(" | "));
  if (v->type == ValueType::Binary) return QStringLiteral("(Binary)");
  return v->toText();
}

QByteArray TComponentInspector::propertyAt(int row) const {
  if (row == 0) return "Name";
  // Any row below 1 or past rows_, including negative ones, gives an empty name.
  return row - 1 < rows_.size() && row >= 1 ? rows_[row - 1].name : QByteArray();
}

int TComponentInspector::rowOf(const QByteArray &property) const {
  // Property names are compared as exact bytes, so case matters here; -1 when the property has no
  // row because it was filtered out, is Kept, or is not of this class.
  if (property == "Name") return 0;
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == property) return i + 1;
  return -1;
}

QWidget *TComponentInspector::editorOf(const QByteArray &property) const {
  const int row = rowOf(property);
  // The Name row has only an item in column 1 and no widget.
  return row < 0 ? nullptr : cellWidget(row, 1);
}

void TComponentInspector::refresh() {
  // The table is rebuilt from the stored component every time, so no row keeps a value of the
  // previously inspected component.
  clearContents();
  rows_.clear();
  const StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  if (!c) {
    setRowCount(0);
    return;
  }
  // Rows follow the order of ClassProperties; Kept properties never get a row, and onFilter, when
  // set, can hide more.
  for (const PropertyInfo &p : ClassProperties(c->classText())) {
    if (p.kind == PropertyKind::Kept) continue;
    if (onFilter && !onFilter(p)) continue;
    rows_ << p;
  }
  // One extra row for Name at index 0, a plain item and therefore read-only.
  setRowCount(int(rows_.size()) + 1);
  setItem(0, 0, new QTableWidgetItem(QStringLiteral("Name")));
  setItem(0, 1, new QTableWidgetItem(c->nameText()));
  for (int i = 0; i < rows_.size(); ++i) {
    const PropertyInfo p = rows_[i];
    const int row = i + 1;
    setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(p.name)));
    const QString current = shownText(*c, p);
    QWidget *editor = nullptr;
    // The owner's onGetButtonType can turn any property into a drop-down; a Boolean always gets
    // one holding exactly False and True.
    const bool dropDown = onGetButtonType && onGetButtonType(p.name);
    if (dropDown || p.kind == PropertyKind::Boolean) {
      auto *box = new ValueCombo(this);
      QStringList values;
      if (p.kind == PropertyKind::Boolean)
        values = {QStringLiteral("False"), QStringLiteral("True")};
      else if (onGetValuesList)
        onGetValuesList(p.name, values);
      // A non-Boolean list starts with an empty entry so the property can be chosen blank;
      // findText gives -1 when the current text is not in the list, which leaves the combo with
      // nothing selected.
      if (p.kind != PropertyKind::Boolean) box->addItem(QString());
      box->addItems(values);
      box->setCurrentIndex(box->findText(current));
      box->setProperty(kShownProperty, current);
      connect(box, &QComboBox::activated, this, [this, box, name = p.name] {
        // The value it showed, chosen again, changes nothing stored.
        if (box->currentText() == box->property(kShownProperty).toString()) return;
        // A refused choice rebuilds the table only after this handler has returned, through the
        // queued call, and the rebuilt combo shows the stored value again.
        if (!setValueText(name, box->currentText()))
          QMetaObject::invokeMethod(this, &TComponentInspector::refresh, Qt::QueuedConnection);
      });
      editor = box;
    } else if (p.kind == PropertyKind::Strings) {
      auto *b = new QPushButton(QStringLiteral("(TStrings)..."), this);
      // The dialog opens with the stored lines joined by newlines. An empty text becomes an empty
      // list, not one empty line; the list must pass kMaxListItems and onCheckValue before it is
      // written. The button's caption never shows the value, so no showStored follows.
      connect(b, &QPushButton::clicked, this, [this, name = p.name] {
        const StreamComponent *n = view_->node(instance_);
        const StreamValue *v = n ? n->find(name) : nullptr;
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(this, QString::fromUtf8(name), QString::fromUtf8(name),
                                                            v ? v->toStrings().join(u'\n') : QString(), &ok);
        if (!ok) return;
        const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
        if (!listFits(lines)) return;
        if (onCheckValue && !onCheckValue(instance_, name, StreamValue::fromStrings(lines))) return;
        view_->setProperty(instance_, name, StreamValue::fromStrings(lines));
        emit modified(instance_, name);
      });
      editor = b;
    } else if (p.kind == PropertyKind::Binary) {
      // A picture (an Image's Picture.Data): loaded from a file, or cleared.
      auto *cell = new QWidget(this);
      auto *row = new QHBoxLayout(cell);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(2);
      auto *what = new QLabel(current.isEmpty() ? QStringLiteral("(None)") : current, cell);
      what->setObjectName(QStringLiteral("lblValue"));
      auto *load = new QPushButton(QStringLiteral("Load..."), cell);
      load->setObjectName(QStringLiteral("btnLoad"));
      auto *clear = new QPushButton(QStringLiteral("Clear"), cell);
      clear->setObjectName(QStringLiteral("btnClear"));
      clear->setEnabled(!current.isEmpty());
      row->addWidget(what, 1);
      row->addWidget(load);
      row->addWidget(clear);
      connect(load, &QPushButton::clicked, this, [this, name = p.name] { loadPicture(name); });
      connect(clear, &QPushButton::clicked, this, [this, name = p.name] {
        StreamComponent *n = view_->node(instance_);
        // Clear does nothing when no value is stored; otherwise it removes the property from the
        // component and lets the view show it again, as setValueText does for a cleared value.
        if (!n || !n->find(name)) return;
        n->remove(name);
        view_->showAgain(instance_);
        showStored(name);
        emit modified(instance_, name);
      });
      editor = cell;
    } else {
      auto *e = new QLineEdit(current, this);
      e->setFrame(false);
      e->setProperty(kShownProperty, current);
      // editingFinished comes with Enter or with leaving the box. Unchanged text is ignored, so
      // merely leaving a box rewrites nothing, and a refused value is replaced by the text last
      // shown.
      connect(e, &QLineEdit::editingFinished, this, [this, e, name = p.name] {
        const QString shown = e->property(kShownProperty).toString();
        if (e->text() == shown) return;
        if (!setValueText(name, e->text())) e->setText(shown);
      });
      editor = e;
    }
    // Editors are named edt plus the property name without dots, so Picture.Data gives
    // edtPictureData.
    editor->setObjectName(QStringLiteral("edt") + QString::fromUtf8(p.name).remove(u'.'));
    setCellWidget(row, 1, editor);
  }
}

bool TComponentInspector::setValueText(const QByteArray &property, const QString &text) {
  StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  if (!c) return false;
  const PropertyInfo *p = FindClassProperty(c->classText(), property);
  if (!p) return false;
  // The trimmed text is used for parsing; Text properties and error messages keep the raw input.
  const QString t = text.trimmed();
  // refuse shows a box quoting the raw text and always returns false, so each case can end with
  // return refuse(...).
  auto refuse = [&](const QString &why) {
    hv::ui::errorBox(QStringLiteral("'%1' is not a valid value for %2: %3").arg(text, QString::fromUtf8(property), why));
    return false;
  };
  StreamValue v;
  bool clear = false;
  switch (p->kind) {
    case PropertyKind::Integer: {
      // An empty Integer, Ident or Component box means no value: the property is removed instead
      // of being stored empty.
      if (t.isEmpty()) {
        clear = true;
        break;
      }
      bool ok = false;
      const qint64 n = t.toLongLong(&ok);
      if (!ok) return refuse(QStringLiteral("a whole number is expected"));
      qint64 lo = 0, hi = 0;
      // Only properties for which GeometryRange reports a range are bounded. Example: with a range
      // of 0 to 2000, typing 2500 is refused with a message naming the property and the control,
      // and the box shows the stored value again.
      if (GeometryRange(property, &lo, &hi) && (n < lo || n > hi))
        return refuse(QStringLiteral("the %1 of %2 lies between %3 and %4")
                          .arg(QString::fromUtf8(property), c->nameText())
                          .arg(lo)
                          .arg(hi));
      v = StreamValue::fromInteger(n);
      break;
    }
    // Leading and trailing spaces of a Text value are stored as typed.
    case PropertyKind::Text: v = StreamValue::fromText(text); break;
    // Any text other than True, in any case, stores False, so an empty or misspelled Boolean
    // becomes False instead of being refused.
    case PropertyKind::Boolean: v = StreamValue::fromBoolean(t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0); break;
    case PropertyKind::Ident:
    case PropertyKind::Component:
      if (t.isEmpty()) {
        clear = true;
        break;
      }
      if (!identifier(t)) return refuse(QStringLiteral("a name is expected"));
      v = StreamValue::fromIdent(t);
      break;
    case PropertyKind::Colour: {
      bool ok = false;
      // A colour is a decimal number, a hexadecimal one after $, or a name. Example: "$FF" and
      // "255" both store 255, and a name passing identifier is stored as an Ident; an empty box or
      // a lone "$" is refused, not cleared.
      const qint64 n = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
      if (ok)
        v = StreamValue::fromInteger(n);
      else if (identifier(t))
        v = StreamValue::fromIdent(t);
      else
        return refuse(QStringLiteral("a colour name or number is expected"));
      break;
    }
    case PropertyKind::Set: {
      // The brackets are optional and each is stripped once; empty pieces are skipped, so "[a,,b]"
      // gives a and b, and "[]" or an empty box gives an empty set, not a cleared property.
      QString inner = t;
      if (inner.startsWith(u'[')) inner = inner.mid(1);
      if (inner.endsWith(u']')) inner.chop(1);
      QStringList names;
      for (const QString &s : inner.split(u',', Qt::SkipEmptyParts)) {
        if (!identifier(s.trimmed())) return refuse(QStringLiteral("names in brackets are expected"));
        names << s.trimmed();
      }
      v = StreamValue::fromSet(names);
      break;
    }
    case PropertyKind::Strings: {
      // Lines are split on newline without trimming; an empty text gives one empty line here,
      // unlike in the list dialog's handler.
      const QStringList lines = text.split(u'\n');
      if (!listFits(lines)) return false;
      v = StreamValue::fromStrings(lines);
      break;
    }
    // Pictures change only through loadPicture and Kept properties never through text, so these
    // kinds refuse without a message.
    case PropertyKind::Binary:
    case PropertyKind::Kept: return false;
  }
  // For a clear, the check sees an empty StreamValue; when it refuses, nothing is stored and no
  // box is shown here, as the check reports its own refusal.
  if (onCheckValue && !onCheckValue(instance_, property, clear ? StreamValue() : v)) return false;
  if (clear) {
    // The property is removed from the component itself, and showAgain lets the view show the
    // component without it.
    c->remove(property);
    view_->showAgain(instance_);
  } else {
    view_->setProperty(instance_, property, v);
  }
  // The row shows what is stored now.
  showStored(property);
  emit modified(instance_, property);
  return true;
}

}  // namespace hv::forms
