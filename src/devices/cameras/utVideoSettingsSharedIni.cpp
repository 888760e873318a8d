/*
 * Keeps the five video capture settings in the shared settings under the group "VideoCapture",
 * with every entry name carrying the computer's name, so that several workstations can share one
 * store without overwriting each other. Load reads each entry with a fallback and Save writes each
 * one back as text. Both reach the store through MastCfg, which makes the configuration object the
 * first time it is needed.
 */
#include "devices/cameras/utVideoSettingsSharedIni.h"

#include <QCoreApplication>

#include "foundation/appinfo/applicationinfo.h"
#include "foundation/mastcfg/dmmastcfg.h"

namespace {

const QString kGroup = QStringLiteral("VideoCapture");

// Makes a TdtmMastCfg owned by the application instance only while dtmMastCfg is still null, so
// that Load and Save also work before anything else has set the configuration up. The returned
// reference is read from dtmMastCfg after that construction.
TdtmMastCfg &MastCfg() {
  if (!dtmMastCfg) new TdtmMastCfg(QCoreApplication::instance());
  return *dtmMastCfg;
}

}  // namespace

TNvVideoSettingsSharedIni::TNvVideoSettingsSharedIni() : FComputerName(GetComputerNameStr()) {}

TNvVideoSettingsSharedIni::TNvVideoSettingsSharedIni(const QString &computerName) : FComputerName(computerName) {}

QString TNvVideoSettingsSharedIni::EntryId(const QString &key) const {
  // For example, the key "VideoSize" on the computer "WS01" gives "VideoSize (WS01)".
  return QStringLiteral("%1 (%2)").arg(key, FComputerName);
}

void TNvVideoSettingsSharedIni::Load() {
  TdtmMastCfg &cfg = MastCfg();
  bool ok = false;
  // The entry is trimmed before it is converted, so " 180 " reads as 180. Text that is not a
  // number makes ok false and gives 90, and a missing entry yields the fallback "90". No range
  // check is made, so a value like 45 is kept as it is.
  const int angle = cfg.SharedIniReadString(kGroup, EntryId(QStringLiteral("RotationAngle")), QStringLiteral("90"))
                        .trimmed()
                        .toInt(&ok);
  RotationAngle = ok ? angle : 90;
  // When an entry is missing, the device, input and subtype are empty and the size is "640x480".
  VideoDeviceName = cfg.SharedIniReadString(kGroup, EntryId(QStringLiteral("VideoDeviceName")), QString());
  VideoInputName = cfg.SharedIniReadString(kGroup, EntryId(QStringLiteral("VideoInput")), QString());
  VideoSizeName = cfg.SharedIniReadString(kGroup, EntryId(QStringLiteral("VideoSize")), QStringLiteral("640x480"));
  VideoSubtypeName = cfg.SharedIniReadString(kGroup, EntryId(QStringLiteral("VideoSubtype")), QString());
}

void TNvVideoSettingsSharedIni::Save() {
  TdtmMastCfg &cfg = MastCfg();
  // All five entries are written even when they are unchanged. The angle is stored as decimal text
  // so that Load can parse it back.
  cfg.SharedIniWriteString(kGroup, EntryId(QStringLiteral("RotationAngle")), QString::number(RotationAngle));
  cfg.SharedIniWriteString(kGroup, EntryId(QStringLiteral("VideoDeviceName")), VideoDeviceName);
  cfg.SharedIniWriteString(kGroup, EntryId(QStringLiteral("VideoInput")), VideoInputName);
  cfg.SharedIniWriteString(kGroup, EntryId(QStringLiteral("VideoSize")), VideoSizeName);
  cfg.SharedIniWriteString(kGroup, EntryId(QStringLiteral("VideoSubtype")), VideoSubtypeName);
}
