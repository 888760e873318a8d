#pragma once
// The event record (detail frame kind 7) in the record-details window:
// the event frame over the event selected on the Events tab.
void InstallEventDetailFrame();
