#pragma once
// Status bars with numbered panels of fixed width, as the program's main
// windows show the signed-in officer, access level, agency and version.
#include <QList>
#include <QString>

class QLabel;
class QStatusBar;

namespace hv::ui {

// Adds a panel at the right of the panels already there; returns it.
QLabel *addStatusPanel(QStatusBar *bar, int width, const QString &text = {});
// The panels in order (panel 0 first).
QList<QLabel *> statusPanels(const QStatusBar *bar);
int statusPanelCount(const QStatusBar *bar);
QString statusPanelText(const QStatusBar *bar, int index);  // empty for a missing panel
// Sets a panel's text, adding panels (100 pixels wide) up to `index`.
void setStatusPanelText(QStatusBar *bar, int index, const QString &text);

}  // namespace hv::ui
