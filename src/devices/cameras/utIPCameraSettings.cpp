/*
 * Keeps the IP cameras of the signed-in officer's agency, read from Cfg..CfgIPCamera and edited in
 * memory through added, deleted and updated marks that CommitChanges writes in one transaction;
 * rotation changes are written at once. The agency key is looked up on first use and cached,
 * falling back to the agency flagged primary. A camera whose name matches a connected capture
 * device is taken out and put on an ignore list, which GetCameras respects on every reload.
 * Lookups by name skip entries marked deleted, so a name deleted and added again finds the new
 * entry.
 */
#include "devices/cameras/utIPCameraSettings.h"

#include <QCoreApplication>

#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"

// message_ is the same text as what(), kept as a QString.
ENvIPCameraConflict::ENvIPCameraConflict(const QString &cameraName)
    : std::runtime_error(QStringLiteral("A name conflict has been found between a camera connected to the computer and "
                                        "an IP Camera named [%1]. Please rename the IP Camera to make it available for "
                                        "use.")
                             .arg(cameraName)
                             .toStdString()),
      cameraName_(cameraName),
      message_(QString::fromStdString(what())) {}

// CR LF becomes LF first, so no line keeps a trailing CR. Each whole line is compared without
// regard to case. Example: "Cam A\r\nUSB" matches "cam a" but not "Cam".
bool TokenInDelimString(const QString &str, const QString &value) {
  const QStringList lines = QString(str).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
  for (const QString &line : lines)
    if (line.compare(value, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Reads the database: GetCameras needs AgencyKey, which queries the configuration connection.
TNvIPCameraSettings::TNvIPCameraSettings() {
  if (!dtmAccess) new TdtmAccess(QCoreApplication::instance());
  FUserName = dtmAccess->UserName();
  GetCameras();
}

TNvIPCameraSettings::~TNvIPCameraSettings() = default;

hv::db::Connection *TNvIPCameraSettings::Connection() const { return dtmAccess->dbCFG; }

QString TNvIPCameraSettings::PrimaryAgencyAbbreviation() const {
  return dtmAccess->GetUserPrimaryAgency(FUserName);
}

// Cached only when non-empty, so an empty result is looked up again on the next call. TOP 1 takes
// one row when several agencies share the abbreviation. The fallback is used only when the
// officer's agency gives no key.
QString TNvIPCameraSettings::AgencyKey() {
  if (FAgencyKey.isEmpty()) {
    // The abbreviation is bound, never pasted into the statement.
    const QString abbreviation = PrimaryAgencyAbbreviation();
    FAgencyKey = ExecuteScalar(Connection(),
                               QStringLiteral("SELECT TOP 1 UniqueKey FROM Cfg..CfgAgncy WHERE Org_Abbrev = :Abbrev"),
                               {abbreviation})
                     .toString();
    if (FAgencyKey.isEmpty())
      FAgencyKey =
          ExecuteScalar(Connection(), QStringLiteral("SELECT UniqueKey FROM Cfg..CfgAgncy WHERE [Primary] = 1")).toString();
  }
  return FAgencyKey;
}

// The new list is built apart and moved in at the end, so a failing query leaves the old list as
// it was. Fresh entries carry no marks, and a NULL RotationAngle reads as 0.
void TNvIPCameraSettings::GetCameras() {
  const QString agency = AgencyKey();
  const hv::db::ResultSet rows = Connection()->select(
      QStringLiteral("SELECT CameraName, CameraURL, UserName, [Password], RotationAngle FROM Cfg..CfgIPCamera "
                     "WHERE AgencyFKey = :AgencyFKey"),
      {{QStringLiteral("AgencyFKey"), agency}});
  std::vector<std::unique_ptr<TNvIPCameraInfo>> list;
  for (const auto &row : rows.rows) {
    const QString name = row.value(0).toString();
    if (FIgnoreCameras.contains(name)) continue;
    auto info = std::make_unique<TNvIPCameraInfo>();
    info->FCameraName = name;
    info->FCameraURL = row.value(1).toString();
    info->FUserName = row.value(2).toString();
    info->FPassword = row.value(3).toString();
    info->FRotationAngle = row.value(4).isNull() ? 0 : row.value(4).toInt();
    list.push_back(std::move(info));
  }
  FCameraSettings = std::move(list);
}

// An index out of range gives an empty string, 0 or false instead of failing.
QString TNvIPCameraSettings::GetName(int index) const {
  return index >= 0 && index < Count() ? FCameraSettings[size_t(index)]->FCameraName : QString();
}
QString TNvIPCameraSettings::GetURL(int index) const {
  return index >= 0 && index < Count() ? FCameraSettings[size_t(index)]->FCameraURL : QString();
}
QString TNvIPCameraSettings::GetUserName(int index) const {
  return index >= 0 && index < Count() ? FCameraSettings[size_t(index)]->FUserName : QString();
}
QString TNvIPCameraSettings::GetPassword(int index) const {
  return index >= 0 && index < Count() ? FCameraSettings[size_t(index)]->FPassword : QString();
}
int TNvIPCameraSettings::GetRotationAngle(int index) const {
  return index >= 0 && index < Count() ? FCameraSettings[size_t(index)]->FRotationAngle : 0;
}
bool TNvIPCameraSettings::IsDeleted(int index) const {
  return index >= 0 && index < Count() && FCameraSettings[size_t(index)]->FIsDeleted;
}

// Unlike TokenInDelimString, the name comparison here is exact and case-sensitive.
int TNvIPCameraSettings::GetIndexByName(const QString &CameraName) const {
  // An entry marked deleted is gone for the officer: a camera deleted and
  // added again under its name is the new entry.
  for (int i = 0; i < Count(); ++i) {
    const TNvIPCameraInfo &c = *FCameraSettings[size_t(i)];
    if (!c.FIsDeleted && c.FCameraName == CameraName) return i;
  }
  return -1;
}

TNvIPCameraInfo *TNvIPCameraSettings::Find(const QString &Name) {
  const int i = GetIndexByName(Name);
  return i < 0 ? nullptr : FCameraSettings[size_t(i)].get();
}

QStringList TNvIPCameraSettings::CameraNames() const {
  QStringList names;
  for (const auto &c : FCameraSettings)
    if (!c->FIsDeleted) names << c->FCameraName;
  return names;
}

QString TNvIPCameraSettings::CameraString() const {
  QString s;
  for (const QString &n : CameraNames()) s += n + QLatin1String("\r\n");
  return s;
}

// Names are not checked for duplicates. The entry has no URL or credentials until UpdateCameraInfo
// fills them, and the INSERT in CommitChanges takes them from it.
void TNvIPCameraSettings::AddCameraAndMark(const QString &Name) {
  auto info = std::make_unique<TNvIPCameraInfo>();
  info->FCameraName = Name;
  info->FIsAdded = true;
  FCameraSettings.push_back(std::move(info));
}

// An entry added since the last load is erased outright, as nothing of it is in the table. A
// loaded one is only marked, so that CommitChanges deletes its row.
void TNvIPCameraSettings::DeleteCameraAndMark(const QString &Name) {
  const int i = GetIndexByName(Name);
  if (i < 0) return;
  if (FCameraSettings[size_t(i)]->FIsAdded)
    FCameraSettings.erase(FCameraSettings.begin() + i);
  else
    FCameraSettings[size_t(i)]->FIsDeleted = true;
}

void TNvIPCameraSettings::UpdateCameraInfo(const QString &Name, const QString &URL, const QString &UserName,
                                           const QString &Password) {
  TNvIPCameraInfo *c = Find(Name);
  if (!c) return;
  c->FCameraURL = URL;
  c->FUserName = UserName;
  c->FPassword = Password;
  c->FIsUpdated = true;
}

// On any exception the transaction is rolled back and the marks stay, so the call can be repeated.
// Entries marked deleted stay in the list, hidden from lookups, until GetCameras reloads it.
void TNvIPCameraSettings::CommitChanges() {
  const QString agency = AgencyKey();
  hv::db::Connection *cfg = Connection();
  cfg->startTransaction();
  try {
    // Deletions first: a camera deleted and added again under its name
    // leaves the new row.
    for (const auto &c : FCameraSettings)
      if (c->FIsDeleted && !c->FIsAdded)
        cfg->execute(
            QStringLiteral("DELETE FROM Cfg..CfgIPCamera WHERE CameraName = :CameraName AND AgencyFKey = :AgencyFKey"),
            {{QStringLiteral("CameraName"), c->FCameraName}, {QStringLiteral("AgencyFKey"), agency}});
    // An entry both added and deleted is in neither loop, so nothing is written for it.
    for (const auto &c : FCameraSettings)
      if (c->FIsAdded && !c->FIsDeleted)
        cfg->execute(QStringLiteral("INSERT INTO Cfg..CfgIPCamera ([CameraName], [CameraURL], [UserName], [Password], "
                                    "[AgencyFKey], [UniqueKey]) VALUES (:CameraName, :URL, :UserName, :Password, "
                                    ":AgencyFKey, :GetUniqueID)"),
                     {{QStringLiteral("CameraName"), c->FCameraName},
                      {QStringLiteral("URL"), c->FCameraURL},
                      {QStringLiteral("UserName"), c->FUserName},
                      {QStringLiteral("Password"), c->FPassword},
                      {QStringLiteral("AgencyFKey"), agency},
                      {QStringLiteral("GetUniqueID"), GenerateUniqueKey()}});
    // An added entry's later changes are already in its INSERT, so only loaded entries are updated
    // here, on the same connection inside the transaction.
    for (const auto &c : FCameraSettings)
      if (c->FIsUpdated && !c->FIsDeleted && !c->FIsAdded)
        UpdateCamera(c->FCameraName, c->FCameraURL, c->FUserName, c->FPassword);
    cfg->commit();
  } catch (...) {
    cfg->rollback();
    throw;
  }
  // Reached only after the commit succeeded.
  for (const auto &c : FCameraSettings) c->FIsAdded = c->FIsUpdated = false;
}

// Nothing happens for an unknown name or an unchanged angle; otherwise the row is written at once,
// outside any transaction.
void TNvIPCameraSettings::UpdateRotationAngle(const QString &CameraName, int NewAngle) {
  TNvIPCameraInfo *c = Find(CameraName);
  if (!c || c->FRotationAngle == NewAngle) return;
  c->FRotationAngle = NewAngle;
  Connection()->execute(QStringLiteral("UPDATE Cfg..CfgIPCamera SET RotationAngle = :NewAngle WHERE CameraName = "
                                       ":CameraName AND AgencyFKey = :AgencyFKey"),
                        {{QStringLiteral("NewAngle"), NewAngle},
                         {QStringLiteral("CameraName"), CameraName},
                         {QStringLiteral("AgencyFKey"), AgencyKey()}});
}

// Writes straight to the table and touches no mark.
void TNvIPCameraSettings::UpdateCamera(const QString &CameraName, const QString &URL, const QString &UserName,
                                       const QString &Password) {
  Connection()->execute(QStringLiteral("UPDATE Cfg..CfgIPCamera SET [CameraURL] = :URL, UserName = :UserName, "
                                       "[Password] = :Password WHERE CameraName = :CameraName AND AgencyFKey = "
                                       ":AgencyFKey"),
                        {{QStringLiteral("URL"), URL},
                         {QStringLiteral("UserName"), UserName},
                         {QStringLiteral("Password"), Password},
                         {QStringLiteral("CameraName"), CameraName},
                         {QStringLiteral("AgencyFKey"), AgencyKey()}});
}

// Each call removes and reports only the first clash, since the throw ends the loop, and entries
// marked deleted are checked too. Example: with devices "USB\r\nCam2" and cameras [Door, cam2],
// "cam2" is erased, put on the ignore list and thrown.
void TNvIPCameraSettings::CheckCameraConflict(const QString &VideoDevices) {
  for (size_t i = 0; i < FCameraSettings.size(); ++i) {
    const QString name = FCameraSettings[i]->FCameraName;
    if (!TokenInDelimString(VideoDevices, name)) continue;
    FIgnoreCameras << name;
    FCameraSettings.erase(FCameraSettings.begin() + qsizetype(i));
    throw ENvIPCameraConflict(name);
  }
}

// Once removed from the ignore list, the camera loads again on the next GetCameras.
void TNvIPCameraSettings::RemoveIgnoredCamera(const QString &Name) { FIgnoreCameras.removeAll(Name); }
