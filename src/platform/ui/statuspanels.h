#pragma once
// Status bars with numbered panels, as the program's main windows show the
// signed-in officer, access level, agency and version. A panel has its given
// width, or its text's where that is wider; a window too narrow for every
// text shrinks the panels, which then end their texts with "..." (the whole
// text in the tool tip) and are never drawn over one another.
#include <QList>
#include <QString>

class QLabel;
class QStatusBar;

namespace hv::ui {

// Adds a panel at the right of the panels already there; returns it.
// `width` is the panel's width when its text is not wider.
QLabel *addStatusPanel(QStatusBar *bar, int width, const QString &text = {});
// The panels in order (panel 0 first).
QList<QLabel *> statusPanels(const QStatusBar *bar);
int statusPanelCount(const QStatusBar *bar);
QString statusPanelText(const QStatusBar *bar, int index);  // empty for a missing panel
// Sets a panel's text, adding panels (100 pixels wide) up to `index`.
void setStatusPanelText(QStatusBar *bar, int index, const QString &text);

}  // namespace hv::ui
