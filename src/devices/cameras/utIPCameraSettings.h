#pragma once
// The network (IP) cameras of the signed-in officer's agency (table
// Cfg..CfgIPCamera). Additions, deletions and changes are kept as marks
// until CommitChanges writes them; a camera's rotation is written at once.
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace hv::db {
class Connection;
}

// One camera of the list.
class TNvIPCameraInfo {
 public:
  QString FCameraName;
  QString FCameraURL;
  QString FUserName;
  QString FPassword;
  int FRotationAngle = 0;
  bool FIsDeleted = false;
  bool FIsAdded = false;
  bool FIsUpdated = false;
};

// A camera of the agency has the name of a capture device connected to
// the computer; the camera is left out of the list.
class ENvIPCameraConflict : public std::runtime_error {
 public:
  explicit ENvIPCameraConflict(const QString &cameraName);
  const QString &message() const { return message_; }
  const QString &cameraName() const { return cameraName_; }

 private:
  QString cameraName_;
  QString message_;
};

class TNvIPCameraSettings {
 public:
  // Takes the signed-in officer's login name from the access data module
  // (made, owned by the application, when there is none yet) and loads the
  // cameras.
  TNvIPCameraSettings();
  ~TNvIPCameraSettings();

  // (Re)loads the list from the table; every mark is lost.
  void GetCameras();

  int Count() const { return int(FCameraSettings.size()); }
  QString GetName(int index) const;
  QString GetURL(int index) const;
  QString GetUserName(int index) const;
  QString GetPassword(int index) const;
  int GetRotationAngle(int index) const;
  bool IsDeleted(int index) const;
  // The first entry not marked deleted with exactly this name; -1 when none.
  int GetIndexByName(const QString &CameraName) const;
  // The names of the cameras not marked deleted, each followed by CR LF.
  QString CameraString() const;
  QStringList CameraNames() const;

  void AddCameraAndMark(const QString &Name);
  void DeleteCameraAndMark(const QString &Name);
  void UpdateCameraInfo(const QString &Name, const QString &URL, const QString &UserName, const QString &Password);
  // Writes the marks in one transaction: deletions, then insertions, then
  // changes. The caller reloads afterwards.
  void CommitChanges();
  void UpdateRotationAngle(const QString &CameraName, int NewAngle);
  void UpdateCamera(const QString &CameraName, const QString &URL, const QString &UserName, const QString &Password);

  // VideoDevices: the names of the connected capture devices, one a line.
  // The first camera (in list order) with one of those names is left out
  // and ENvIPCameraConflict raised.
  void CheckCameraConflict(const QString &VideoDevices);
  void RemoveIgnoredCamera(const QString &Name);
  const QStringList &IgnoredCameras() const { return FIgnoreCameras; }

  QString AgencyKey();
  QString UserName() const { return FUserName; }

 private:
  hv::db::Connection *Connection() const;
  QString PrimaryAgencyAbbreviation() const;
  TNvIPCameraInfo *Find(const QString &Name);

  std::vector<std::unique_ptr<TNvIPCameraInfo>> FCameraSettings;
  QStringList FIgnoreCameras;
  QString FUserName;
  QString FAgencyKey;
};

// True when one of the lines of str equals value, without regard to case.
bool TokenInDelimString(const QString &str, const QString &value);
