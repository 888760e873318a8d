#include "movement/filters/stringfilter.h"

#include <QRegularExpression>

#include "movement/filters/filtercontrols.h"
#include "movement/filters/filterlist.h"
#include "platform/db/sqltokens.h"

namespace hv::movement {

using hv::db::quotedSqlString;

TStringFilter::TStringFilter(const QString &fieldName, const QString &defaultString)
    : TFilter(fieldName), fieldString_(defaultString), defaultString_(defaultString), oldString_(defaultString) {}

void TStringFilter::SetFieldString(const QString &v) {
  fieldString_ = v;
  SetModified(true);
}

bool TStringFilter::UseSoundex() const { return soundexCheckBox_ ? soundexCheckBox_->isChecked() : useSoundex_; }

void TStringFilter::SetUseSoundex(bool s) {
  if (soundexCheckBox_) {
    soundexCheckBox_->setCheckedSilently(s);
  } else {
    useSoundex_ = s;
    SetModified(true);
  }
}

void TStringFilter::SetCustomEdit(FilterEdit *edit) {
  customEdit_ = edit;
  if (customEdit_ && canSetControlProperties_) customEdit_->setEnabled(Enabled());
}

void TStringFilter::SetModified(bool modified) {
  TFilter::SetModified(modified);
  if (!modified) oldString_ = fieldString_;
}

void TStringFilter::SetEnabled(bool enabled) {
  TFilter::SetEnabled(enabled);
  if (customEdit_ && canSetControlProperties_) customEdit_->setEnabled(enabled);
}

QString TStringFilter::literal(const QString &text) const {
  if (useQuotes_) return textValue(text);
  // Unquoted, the text becomes part of the statement: only a number may.
  static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
  if (!number.match(text).hasMatch())
    throw FilterError(QStringLiteral("\"%1\" is not a valid value for %2.").arg(text, FieldTitle()));
  return text;
}

QString TStringFilter::textValue(const QString &text) const {
  return ownerList() ? ownerList()->TextValueSql(text) : quotedSqlString(text);
}

void TStringFilter::checkValueList(const QString &list) const {
  // Numbers and complete quoted texts, separated by commas.
  bool expectValue = true, any = false;
  for (const hv::db::Token &t : hv::db::tokenize(list)) {
    if (t.kind == hv::db::TokenKind::Whitespace) continue;
    static const QRegularExpression complete(QStringLiteral("^[Nn]?'([^']|'')*'$"));
    const bool closedText = t.kind == hv::db::TokenKind::String && complete.match(t.text).hasMatch();
    if (expectValue && (t.kind == hv::db::TokenKind::Number || closedText)) {
      expectValue = false;
      any = true;
    } else if (!expectValue && t.isSymbol(",")) {
      expectValue = true;
    } else {
      throw FilterError(QStringLiteral("\"%1\" is not a valid list of values for %2.").arg(list, FieldTitle()));
    }
  }
  if (!any || expectValue)
    throw FilterError(QStringLiteral("\"%1\" is not a valid list of values for %2.").arg(list, FieldTitle()));
}

QString TStringFilter::FilterStr() {
  const QString &f = SqlFieldName();
  const QString &v = fieldString_;
  if (v.isEmpty() && (excludeIfEmpty_ || !exactMatch_)) return {};
  QString r;
  if (!formatMask_.isEmpty()) {
    QString pattern = formatMask_;
    pattern = v.isEmpty() ? QStringLiteral("%") : pattern.replace(QLatin1String("[VALUE]"), v);
    r = f + QStringLiteral(" LIKE ") + textValue(pattern);
  } else if (multipleValues_) {
    checkValueList(v);
    r = f + QStringLiteral(" IN (") + v + u')';
  } else {
    const bool soundex = UseSoundex();
    const bool like = !(soundex || exactMatch_);
    if (v.isEmpty() && soundex) {
      r = u'(' + f + QStringLiteral(" LIKE '%') OR (") + f + QStringLiteral(" IS NULL)");
    } else if (!v.isEmpty() || !exactMatch_) {
      const QString l = literal(like ? v + u'%' : v);
      if (soundex)
        r = QStringLiteral("SOUNDEX(") + f + QStringLiteral(") = SOUNDEX(") + l + u')';
      else if (like)
        r = f + QStringLiteral(" LIKE ") + l;
      else
        r = f + QStringLiteral(" = ") + l;
    } else {
      r = useQuotes_ ? u'(' + f + QStringLiteral(" = '') or (") + f + QStringLiteral(" IS NULL)")
                     : f + QStringLiteral(" IS NULL");
    }
    r = withNullOption(r);
  }
  return r.isEmpty() ? r : wrapped(r);
}

QString TStringFilter::StateStr() {
  // The structuring characters cannot be typed; keep them out of the text.
  QString v = fieldString_;
  v.remove(QChar(kStateItemSeparator)).remove(QChar(kStateLevelOpen)).remove(QChar(kStateLevelClose));
  return TFilter::StateStr() + QChar(kStateItemSeparator) + QStringLiteral("FieldString=") + v +
         QChar(kStateItemSeparator) + QStringLiteral("UseSoundex=") + stateBoolean(UseSoundex());
}

QString TStringFilter::Summary() const {
  if (fieldString_.isEmpty() && (excludeIfEmpty_ || !exactMatch_)) return {};
  return summaryLine(DisplayText() + (UseSoundex() ? QStringLiteral(" (soundex)") : QString()));
}

bool TStringFilter::ApplyStateItem(const QString &name, const QString &value) {
  const QString n = name.toUpper();
  if (n == QLatin1String("FIELDSTRING")) {
    SetFieldString(value);
    return true;
  }
  if (n == QLatin1String("USESOUNDEX")) {
    bool ok = false;
    const bool b = readStateBoolean(value, &ok);
    if (ok) SetUseSoundex(b);
    return true;
  }
  return TFilter::ApplyStateItem(name, value);
}

QString TStringFilter::DisplayText() const { return customEdit_ ? customEdit_->text() : displayValue_; }

void TStringFilter::UndoChanges() {
  SetFieldString(oldString_);
  TFilter::UndoChanges();
}

void TStringFilter::ResetValue() {
  SetFieldString(defaultString_);
  SetUseSoundex(defaultUseSoundex_);
}

void TStringFilter::UpdateFromControls() {
  TFilter::UpdateFromControls();
  if (customEdit_) SetFieldString(useLookupValue_ ? customEdit_->lookupValue() : customEdit_->text());
}

void TStringFilter::UpdateControls() {
  TFilter::UpdateControls();
  if (!canSetControlProperties_ || !customEdit_) return;
  if (useLookupValue_)
    customEdit_->setLookupValue(fieldString_);
  else
    customEdit_->setText(fieldString_);
}

}  // namespace hv::movement
