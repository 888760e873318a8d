#pragma once
// The event's own lists opened from the event frame: its disciplinary
// reports and its minor infraction warnings. The record-details window
// installs them once, before the frame's launchers are used.
void InstallEventListWindows();
