-- Addresses of the web services the crime-information-center library
-- talks to, one row per service ("CIC_WEB_SERVICE_URL",
-- "CONFIG_WEB_SERVICE_URL", "MESSAGING_WEB_SERVICE_URL",
-- "SWITCH_WEB_SERVICE_URL"). A site fills them; the demo suite has none.
CREATE TABLE CfgWebServices (
  ServiceName varchar(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
  ServiceAddress varchar(255) COLLATE NOCASE
);
