#include "userforms/componentinspector.h"

#include <QComboBox>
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
  void wheelEvent(QWheelEvent *e) override { e->ignore(); }
};

const char kShownProperty[] = "hvShownValue";

// A list the form can store and read again.
bool listFits(const QStringList &lines) {
  if (lines.size() <= kMaxListItems) return true;
  hv::ui::errorBox(QStringLiteral("A list holds at most %1 items; this one has %2.")
                       .arg(QLocale(QLocale::English).toString(kMaxListItems), QLocale(QLocale::English).toString(lines.size())));
  return false;
}

bool identifier(const QString &s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

}  // namespace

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
  if (view_ == view) return;
  if (view_) disconnect(view_, nullptr, this, nullptr);
  view_ = view;
  if (view_) connect(view_, &UserFormView::boundsChanged, this, &TComponentInspector::showBounds);
}

void TComponentInspector::showBounds(const QString &name) {
  if (!view_ || name.compare(instance_, Qt::CaseInsensitive) != 0) return;
  for (const QByteArray &property : {QByteArray("Left"), QByteArray("Top"), QByteArray("Width"), QByteArray("Height")})
    showStored(property);
}

void TComponentInspector::showStored(const QByteArray &property) {
  const StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  const int row = rowOf(property);
  QWidget *e = editorOf(property);
  if (!c || row < 1 || !e) return;
  const QString now = shownText(*c, rows_[row - 1]);
  e->setProperty(kShownProperty, now);
  if (auto *line = qobject_cast<QLineEdit *>(e)) line->setText(now);
}

QString TComponentInspector::shownText(const StreamComponent &c, const PropertyInfo &p) {
  const StreamValue *v = c.find(p.name);
  if (!v && p.kind == PropertyKind::Boolean)
    return DefaultBoolean(c.classText(), p.name) ? QStringLiteral("True") : QStringLiteral("False");
  return valueText(v);
}

void TComponentInspector::setInstance(const QString &name) {
  instance_ = name;
  refresh();
}

QString TComponentInspector::valueText(const StreamValue *v) {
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
  return row - 1 < rows_.size() && row >= 1 ? rows_[row - 1].name : QByteArray();
}

int TComponentInspector::rowOf(const QByteArray &property) const {
  if (property == "Name") return 0;
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == property) return i + 1;
  return -1;
}

QWidget *TComponentInspector::editorOf(const QByteArray &property) const {
  const int row = rowOf(property);
  return row < 0 ? nullptr : cellWidget(row, 1);
}

void TComponentInspector::refresh() {
  clearContents();
  rows_.clear();
  const StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  if (!c) {
    setRowCount(0);
    return;
  }
  for (const PropertyInfo &p : ClassProperties(c->classText())) {
    if (p.kind == PropertyKind::Kept) continue;
    if (onFilter && !onFilter(p)) continue;
    rows_ << p;
  }
  setRowCount(int(rows_.size()) + 1);
  setItem(0, 0, new QTableWidgetItem(QStringLiteral("Name")));
  setItem(0, 1, new QTableWidgetItem(c->nameText()));
  for (int i = 0; i < rows_.size(); ++i) {
    const PropertyInfo p = rows_[i];
    const int row = i + 1;
    setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(p.name)));
    const QString current = shownText(*c, p);
    QWidget *editor = nullptr;
    const bool dropDown = onGetButtonType && onGetButtonType(p.name);
    if (dropDown || p.kind == PropertyKind::Boolean) {
      auto *box = new ValueCombo(this);
      QStringList values;
      if (p.kind == PropertyKind::Boolean)
        values = {QStringLiteral("False"), QStringLiteral("True")};
      else if (onGetValuesList)
        onGetValuesList(p.name, values);
      if (p.kind != PropertyKind::Boolean) box->addItem(QString());
      box->addItems(values);
      box->setCurrentIndex(box->findText(current));
      box->setProperty(kShownProperty, current);
      connect(box, &QComboBox::activated, this, [this, box, name = p.name] {
        // The value it showed, chosen again, changes nothing stored.
        if (box->currentText() == box->property(kShownProperty).toString()) return;
        if (!setValueText(name, box->currentText()))
          QMetaObject::invokeMethod(this, &TComponentInspector::refresh, Qt::QueuedConnection);
      });
      editor = box;
    } else if (p.kind == PropertyKind::Strings) {
      auto *b = new QPushButton(QStringLiteral("(TStrings)..."), this);
      connect(b, &QPushButton::clicked, this, [this, name = p.name] {
        const StreamComponent *n = view_->node(instance_);
        const StreamValue *v = n ? n->find(name) : nullptr;
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(this, QString::fromUtf8(name), QString::fromUtf8(name),
                                                            v ? v->toStrings().join(u'\n') : QString(), &ok);
        if (!ok) return;
        const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
        if (!listFits(lines)) return;
        view_->setProperty(instance_, name, StreamValue::fromStrings(lines));
        emit modified(instance_, name);
      });
      editor = b;
    } else if (p.kind == PropertyKind::Binary) {
      editor = new QLabel(current, this);
    } else {
      auto *e = new QLineEdit(current, this);
      e->setFrame(false);
      e->setProperty(kShownProperty, current);
      connect(e, &QLineEdit::editingFinished, this, [this, e, name = p.name] {
        const QString shown = e->property(kShownProperty).toString();
        if (e->text() == shown) return;
        if (!setValueText(name, e->text())) e->setText(shown);
      });
      editor = e;
    }
    editor->setObjectName(QStringLiteral("edt") + QString::fromUtf8(p.name).remove(u'.'));
    setCellWidget(row, 1, editor);
  }
}

bool TComponentInspector::setValueText(const QByteArray &property, const QString &text) {
  StreamComponent *c = view_ ? view_->node(instance_) : nullptr;
  if (!c) return false;
  const PropertyInfo *p = FindClassProperty(c->classText(), property);
  if (!p) return false;
  const QString t = text.trimmed();
  auto refuse = [&](const QString &why) {
    hv::ui::errorBox(QStringLiteral("'%1' is not a valid value for %2: %3").arg(text, QString::fromUtf8(property), why));
    return false;
  };
  StreamValue v;
  bool clear = false;
  switch (p->kind) {
    case PropertyKind::Integer: {
      if (t.isEmpty()) {
        clear = true;
        break;
      }
      bool ok = false;
      const qint64 n = t.toLongLong(&ok);
      if (!ok) return refuse(QStringLiteral("a whole number is expected"));
      qint64 lo = 0, hi = 0;
      if (GeometryRange(property, &lo, &hi) && (n < lo || n > hi))
        return refuse(QStringLiteral("the %1 of %2 lies between %3 and %4")
                          .arg(QString::fromUtf8(property), c->nameText())
                          .arg(lo)
                          .arg(hi));
      v = StreamValue::fromInteger(n);
      break;
    }
    case PropertyKind::Text: v = StreamValue::fromText(text); break;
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
      const QStringList lines = text.split(u'\n');
      if (!listFits(lines)) return false;
      v = StreamValue::fromStrings(lines);
      break;
    }
    case PropertyKind::Binary:
    case PropertyKind::Kept: return false;
  }
  if (clear) {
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
