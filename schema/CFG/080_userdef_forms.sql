-- User-defined form types and the catalogue of record columns the form
-- designer offers per kind of data control (sel_fieldtype: 1 text, 2 memo,
-- 3 check box, 4 combo box, 5 picture, 6 radio group, 7 date and time,
-- 8 lookup). The designed forms themselves are in the jail database
-- (cfg_userdef_forms).
CREATE TABLE cfg_userdef_formtype (
  uniquekey varchar(22) NOT NULL PRIMARY KEY,
  form_type int NOT NULL,
  form_name varchar(50) COLLATE NOCASE,
  form_dfm image,
  form_rpt image
);

CREATE TABLE cfg_userdef_formfields (
  userdef_formtype_fkey varchar(22) NOT NULL,
  sel_fieldname varchar(128) COLLATE NOCASE NOT NULL,
  sel_fieldtype int NOT NULL,
  uniquekey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_cfg_userdef_formfields_type ON cfg_userdef_formfields (userdef_formtype_fkey, sel_fieldtype);
