-- Network (IP) cameras of an agency, shown beside a workstation's own
-- capture devices in the video capture windows. The password is kept as
-- typed: the suite's other programs read it so.

CREATE TABLE CfgIPCamera (
  CameraName varchar(25) COLLATE NOCASE NOT NULL,
  CameraURL varchar(100) COLLATE NOCASE,
  UserName varchar(25) COLLATE NOCASE,
  "Password" varchar(15),
  RotationAngle int,
  AgencyFKey varchar(22) NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CfgIPCamera_Agency ON CfgIPCamera (AgencyFKey, CameraName);
