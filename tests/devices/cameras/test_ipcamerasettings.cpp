// The agency's IP cameras on the demo suite: marks kept until committed,
// the order of the committed statements, the rotation written at once,
// the agency found from the officer's primary agency (bound) or the
// primary one, and name clashes with connected capture devices.
#include "devices/cameras/utIPCameraSettings.h"

#include <QTest>

#include "cameras_fixture.h"

using hv::test::CameraSuite;

class TestIPCameraSettings : public QObject {
  Q_OBJECT

 private slots:
  void loadsTheAgencysCameras() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Sally Port"), QStringLiteral("rtsp://10.0.0.5/live"), CameraSuite::hcsoKey(),
                QStringLiteral("viewer"), QStringLiteral("pa'ss"), 180);
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://10.0.0.6/mjpg"));
    s.addCamera(QStringLiteral("Ashby Desk"), QStringLiteral("http://10.1.0.1/mjpg"), CameraSuite::apdKey());
    TNvIPCameraSettings cameras;
    QCOMPARE(cameras.Count(), 2);
    const int i = cameras.GetIndexByName(QStringLiteral("Sally Port"));
    QVERIFY(i >= 0);
    QCOMPARE(cameras.GetURL(i), QStringLiteral("rtsp://10.0.0.5/live"));
    QCOMPARE(cameras.GetUserName(i), QStringLiteral("viewer"));
    QCOMPARE(cameras.GetPassword(i), QStringLiteral("pa'ss"));
    QCOMPARE(cameras.GetRotationAngle(i), 180);
    QCOMPARE(cameras.GetRotationAngle(cameras.GetIndexByName(QStringLiteral("Lobby"))), 0);  // never written
    QCOMPARE(cameras.GetIndexByName(QStringLiteral("lobby")), -1);                            // exact names
    QCOMPARE(cameras.GetURL(7), QString());
    QCOMPARE(cameras.GetRotationAngle(-1), 0);
    // Every name followed by CR LF, in the table's order.
    const QString text = cameras.CameraString();
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    QStringList names = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Lobby"), QStringLiteral("Sally Port")}));
  }

  // Officers of another agency see its cameras; an officer without an
  // agency, or with one the table does not know (a quote in it is bound,
  // not pasted), sees those of the agency marked primary.
  void agencyOfTheOfficer_data() {
    QTest::addColumn<QString>("officersAgency");
    QTest::addColumn<QString>("camera");
    QTest::newRow("primary agency") << "HCSO" << "Sheriff Cam";
    QTest::newRow("another agency") << "APD" << "Ashby Cam";
    QTest::newRow("no agency") << "" << "Sheriff Cam";
    QTest::newRow("unknown agency with a quote") << "X' OR '1'='1" << "Sheriff Cam";
  }
  void agencyOfTheOfficer() {
    QFETCH(QString, officersAgency);
    QFETCH(QString, camera);
    CameraSuite s;
    s.addCamera(QStringLiteral("Sheriff Cam"), QStringLiteral("http://a/"), CameraSuite::hcsoKey());
    s.addCamera(QStringLiteral("Ashby Cam"), QStringLiteral("http://b/"), CameraSuite::apdKey());
    s.exec(QStringLiteral("EMPMAST"), QStringLiteral("UPDATE EMPMAST SET PrimaryAgency = '%1' WHERE PERNO = '9001'")
                                          .arg(QString(officersAgency).replace(QLatin1String("'"), QLatin1String("''"))));
    TNvIPCameraSettings cameras;
    QCOMPARE(cameras.CameraNames(), QStringList{camera});
  }

  void addedThenDeletedNeverReachesTheTable() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://10.0.0.6/mjpg"));
    const QStringList before = s.cameraRows();
    TNvIPCameraSettings cameras;
    cameras.AddCameraAndMark(QStringLiteral("Temp"));
    cameras.UpdateCameraInfo(QStringLiteral("Temp"), QStringLiteral("http://x/"), QString(), QString());
    QCOMPARE(cameras.CameraNames(), (QStringList{QStringLiteral("Lobby"), QStringLiteral("Temp")}));
    cameras.DeleteCameraAndMark(QStringLiteral("Temp"));
    QCOMPARE(cameras.Count(), 1);  // dropped at once
    cameras.DeleteCameraAndMark(QStringLiteral("Nowhere"));
    cameras.CommitChanges();
    QCOMPARE(s.cameraRows(), before);
  }

  // Deleting a stored camera and adding one of the same name leaves one
  // row, the new one: deletions are written before insertions, and the
  // deleted entry is no longer found by its name.
  void deletedAndAddedAgainLeavesOneRow() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Cam1"), QStringLiteral("http://old/"), CameraSuite::hcsoKey(), QStringLiteral("u"),
                QStringLiteral("p"), 270);
    TNvIPCameraSettings cameras;
    cameras.DeleteCameraAndMark(QStringLiteral("Cam1"));
    QCOMPARE(cameras.CameraString(), QString());
    QCOMPARE(cameras.GetIndexByName(QStringLiteral("Cam1")), -1);
    cameras.AddCameraAndMark(QStringLiteral("Cam1"));
    cameras.UpdateCameraInfo(QStringLiteral("Cam1"), QStringLiteral("http://new/"), QStringLiteral("officer"),
                             QStringLiteral("Secret'1"));
    cameras.CommitChanges();
    QCOMPARE(s.cameraRows(), QStringList{QStringLiteral("Cam1|http://new/|officer|Secret'1|NULL|") +
                                         CameraSuite::hcsoKey()});
    QCOMPARE(s.scalar(QStringLiteral("CFG"), QStringLiteral("SELECT LENGTH(UniqueKey) FROM CfgIPCamera")).toInt(), 22);
  }

  void commitUpdatesAndDeletes() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://10.0.0.6/mjpg"));
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://10.0.0.7/mjpg"), CameraSuite::hcsoKey(), QString(),
                QString(), 90);
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://10.1.0.7/mjpg"), CameraSuite::apdKey());
    TNvIPCameraSettings cameras;
    cameras.UpdateCameraInfo(QStringLiteral("Lobby"), QStringLiteral("http://10.0.0.9/mjpg"), QStringLiteral("cam"),
                             QStringLiteral("pw"));
    cameras.DeleteCameraAndMark(QStringLiteral("Yard"));
    cameras.CommitChanges();
    QCOMPARE(s.cameraRows(), (QStringList{QStringLiteral("Lobby|http://10.0.0.9/mjpg|cam|pw|NULL|") +
                                              CameraSuite::hcsoKey(),
                                          QStringLiteral("Yard|http://10.1.0.7/mjpg|||NULL|") +
                                              CameraSuite::apdKey()}));
  }

  // The rotation is written at once, only when it changes, only for the
  // officer's agency.
  void rotationIsWrittenAtOnce() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://a/"));
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://b/"), CameraSuite::apdKey());
    TNvIPCameraSettings cameras;
    cameras.UpdateRotationAngle(QStringLiteral("Yard"), 270);
    cameras.UpdateRotationAngle(QStringLiteral("Nowhere"), 90);
    QCOMPARE(s.rows(QStringLiteral("CFG"),
                    QStringLiteral("SELECT AgencyFKey, RotationAngle FROM CfgIPCamera ORDER BY CameraURL")),
             (QList<QVariantList>{{CameraSuite::hcsoKey(), 270}, {CameraSuite::apdKey(), QVariant()}}));
    QCOMPARE(cameras.GetRotationAngle(0), 270);
  }

  // A camera with the name of a connected capture device is left out
  // until the device is unplugged and the list read again; one clash is
  // told per call.
  void nameClashWithACaptureDevice() {
    CameraSuite s;
    s.addCamera(QStringLiteral("USB Camera"), QStringLiteral("http://a/"));
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://b/"));
    s.addCamera(QStringLiteral("Dock"), QStringLiteral("http://c/"));
    TNvIPCameraSettings cameras;
    try {
      cameras.CheckCameraConflict(QStringLiteral("Front Desk\r\nusb camera\r\n"));
      QFAIL("no clash raised");
    } catch (const ENvIPCameraConflict &e) {
      QCOMPARE(e.message(), QStringLiteral("A name conflict has been found between a camera connected to the computer "
                                           "and an IP Camera named [USB Camera]. Please rename the IP Camera to make "
                                           "it available for use."));
    }
    // Two clashes: one told per call.
    QVERIFY_THROWS_EXCEPTION(ENvIPCameraConflict, cameras.CheckCameraConflict(QStringLiteral("usb camera\r\nDock")));
    QCOMPARE(cameras.Count(), 1);
    cameras.CheckCameraConflict(QStringLiteral("usb camera\r\nDock"));
    QCOMPARE(cameras.CameraNames(), QStringList{QStringLiteral("Lobby")});
    cameras.GetCameras();
    QCOMPARE(cameras.CameraNames(), QStringList{QStringLiteral("Lobby")});
    cameras.RemoveIgnoredCamera(QStringLiteral("USB Camera"));
    cameras.GetCameras();
    QStringList names = cameras.CameraNames();
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Lobby"), QStringLiteral("USB Camera")}));
  }

  void tokenInDelimString() {
    QVERIFY(TokenInDelimString(QStringLiteral("A\r\nB cam\r\n"), QStringLiteral("b CAM")));
    QVERIFY(!TokenInDelimString(QStringLiteral("A\r\nB cam\r\n"), QStringLiteral("B")));
    QVERIFY(!TokenInDelimString(QString(), QStringLiteral("A")));
  }
};

QTEST_MAIN(TestIPCameraSettings)
#include "test_ipcamerasettings.moc"
