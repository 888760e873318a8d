#pragma once
// The program's global data modules, created in their fixed order: each
// later module's creation uses the earlier ones. `step` is called with the
// splash window's step texts between them.
#include <QObject>
#include <functional>

void CreateMovementDataModules(QObject *owner, const std::function<void(const QString &)> &step = {});
