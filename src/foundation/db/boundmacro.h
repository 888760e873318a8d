#pragma once
// A text macro (`&name`) of a dataset whose condition names its values as
// `:name` parameters: the macro is set, the dataset's parameters are made
// again from its text and the values given are bound, so a value typed or
// chosen is never written into the statement's text. Call it closed.
#include <QString>

#include "platform/db/dataset.h"
#include "platform/db/params.h"

void SetBoundMacro(hv::db::DataSet &dataSet, const QString &macro, const QString &text, const hv::db::ParamValues &values);
