#pragma once
// What the camera capture window remembers per workstation: the video
// device, its input, size and subtype, and the rotation of the picture.
#include <QString>

class TNvVideoSettingsStorage {
 public:
  virtual ~TNvVideoSettingsStorage() = default;
  virtual void Load() = 0;
  virtual void Save() = 0;

  int RotationAngle = 0;
  QString VideoDeviceName;
  QString VideoInputName;
  QString VideoSizeName;
  QString VideoSubtypeName;
};

// The settings in the shared settings, group "VideoCapture", one entry per
// setting and computer: "RotationAngle (WS01)", "VideoDeviceName (WS01)",
// "VideoInput (WS01)", "VideoSize (WS01)", "VideoSubtype (WS01)".
class TNvVideoSettingsSharedIni : public TNvVideoSettingsStorage {
 public:
  // The computer's name is taken once, here.
  TNvVideoSettingsSharedIni();
  // For a given computer name (a site tool that sets up another
  // workstation).
  explicit TNvVideoSettingsSharedIni(const QString &computerName);

  void Load() override;
  void Save() override;

  QString ComputerName() const { return FComputerName; }
  // The entry's id of a key on this computer: "Key (Computer)".
  QString EntryId(const QString &key) const;

 private:
  QString FComputerName;
};
