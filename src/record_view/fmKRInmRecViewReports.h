#pragma once
// The record window's reports: the step that takes a report to the
// signature window (tests replace it with a recording double).
#include <QString>

#include <functional>

namespace hv::report {
class Report;
}

namespace recordview {

using SignatureStepHandler =
    std::function<void(const QString &caption, const QString &reportKey, hv::report::Report *report)>;
// By default CreateRBSignatureReport with no excluded positions.
SignatureStepHandler &SignatureStep();

}  // namespace recordview
