// The capture window's settings per workstation in the shared settings:
// group "VideoCapture", ids "<key> (<computer>)", their defaults.
#include "devices/cameras/utVideoSettingsSharedIni.h"

#include <QTest>

#include "cameras_fixture.h"
#include "foundation/appinfo/applicationinfo.h"

using hv::test::CameraSuite;

class TestVideoSettings : public QObject {
  Q_OBJECT

 private slots:
  void firstRunOnANewComputer() {
    CameraSuite s;
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    settings.RotationAngle = 7;
    settings.VideoDeviceName = QStringLiteral("x");
    settings.Load();
    QCOMPARE(settings.RotationAngle, 90);
    QCOMPARE(settings.VideoDeviceName, QString());
    QCOMPARE(settings.VideoInputName, QString());
    QCOMPARE(settings.VideoSizeName, QStringLiteral("640x480"));
    QCOMPARE(settings.VideoSubtypeName, QString());
  }

  void savedPerComputer() {
    CameraSuite s;
    TNvVideoSettingsSharedIni ws01(QStringLiteral("WS01"));
    ws01.Load();
    ws01.RotationAngle = 270;
    ws01.VideoDeviceName = QStringLiteral("USB Camera");
    ws01.VideoInputName = QStringLiteral("Composite");
    ws01.VideoSizeName = QStringLiteral("1920x1080");
    ws01.VideoSubtypeName = QStringLiteral("MJPG");
    ws01.Save();
    QCOMPARE(s.rows(QStringLiteral("CFG"), QStringLiteral("SELECT VariableId, VariableValue FROM SharedINI WHERE "
                                                          "VariableGroup = 'VideoCapture' ORDER BY VariableId")),
             (QList<QVariantList>{{QStringLiteral("RotationAngle (WS01)"), QStringLiteral("270")},
                                  {QStringLiteral("VideoDeviceName (WS01)"), QStringLiteral("USB Camera")},
                                  {QStringLiteral("VideoInput (WS01)"), QStringLiteral("Composite")},
                                  {QStringLiteral("VideoSize (WS01)"), QStringLiteral("1920x1080")},
                                  {QStringLiteral("VideoSubtype (WS01)"), QStringLiteral("MJPG")}}));
    TNvVideoSettingsSharedIni again(QStringLiteral("WS01"));
    again.Load();
    QCOMPARE(again.RotationAngle, 270);
    QCOMPARE(again.VideoSubtypeName, QStringLiteral("MJPG"));
    TNvVideoSettingsSharedIni ws02(QStringLiteral("WS02"));
    ws02.Load();
    QCOMPARE(ws02.RotationAngle, 90);
    QCOMPARE(ws02.VideoDeviceName, QString());
  }

  // A rotation that is no number reads as the default.
  void brokenRotation() {
    CameraSuite s;
    s.exec(QStringLiteral("CFG"), QStringLiteral("INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue, "
                                                 "UniqueKey) VALUES ('VideoCapture', 'RotationAngle (WS01)', 'ninety', "
                                                 "'TestRotation0000000001')"));
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    settings.Load();
    QCOMPARE(settings.RotationAngle, 90);
  }

  void computerNameTakenAtCreation() {
    QCOMPARE(TNvVideoSettingsSharedIni().ComputerName(), GetComputerNameStr());
    QCOMPARE(TNvVideoSettingsSharedIni(QStringLiteral("WS01")).EntryId(QStringLiteral("VideoSize")),
             QStringLiteral("VideoSize (WS01)"));
  }
};

QTEST_MAIN(TestVideoSettings)
#include "test_videosettings.moc"
