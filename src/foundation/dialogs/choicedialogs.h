#pragma once
// Questions and messages built at run time: a question with a row of
// buttons, a question with a column of buttons, and a message that shows
// itself for a few seconds. Each is a stay-on-top window of the
// application, centred on the screen, that only its buttons close (one
// without any buttons closes as any window does and gives 0).
#include <QStringList>

// Asks Text with one button per caption, laid from right to left: the first
// caption is the rightmost button and has the focus. Returns the 1-based
// index of the button pressed. The third argument is not used.
int ShowButtonChoiceDialog(const QString &Caption, const QString &Text, int Unused, const QStringList &Buttons);
// Asks Text with the buttons in a column, in the order given, the first one
// focused. Returns the 1-based index of the button pressed.
int ShowVerticalChoiceDialog(const QString &Caption, const QString &Text, const QStringList &Buttons);
// Shows Text for Seconds seconds; the program waits meanwhile and takes no
// other input, while the message is painted and the program's events run.
// The third argument is not used.
void ShowTimedMessage(const QString &Caption, const QString &Text, int Unused, int Seconds);
