#pragma once
// Ending the program from a data module or a form: the request is queued,
// so the code that asks goes on normally and the message loop ends when it
// next runs. Tests install a handler of their own to see the request.
#include <functional>

// Asks the application to end (the installed handler, else a queued quit of
// the application's message loop).
void TerminateApplication();

// Installs the handler (an empty function restores the queued quit);
// returns the previous one.
std::function<void()> SetTerminateApplicationHandler(std::function<void()> handler);
