#pragma once
// The one way the program copies a value into a record itself.
#include <QString>
#include <QVariant>

namespace hv::db {

class DataSet;

// Sets field `name` of the dataset's current record to a value the program
// copies there itself (from the booking, another table, a look-up, an
// employee's row): a text longer than the field's column is cut to it, as
// the suite's other programs store it (Field::setValueCutToColumn). Every
// such copy goes through here; a value the officer typed never does.
void setCopied(DataSet &ds, const QString &name, const QVariant &value);

}  // namespace hv::db
