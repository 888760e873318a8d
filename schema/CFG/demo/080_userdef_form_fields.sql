-- The classification interview form type and the assessment columns its
-- forms may show.
INSERT INTO cfg_userdef_formtype (uniquekey, form_type, form_name, form_dfm, form_rpt) VALUES
  ('1fTyPeClassInterview01', 1, 'Classification Interview', NULL, NULL);

INSERT INTO cfg_userdef_formfields (userdef_formtype_fkey, sel_fieldname, sel_fieldtype, uniquekey) VALUES
  ('1fTyPeClassInterview01', 'NOK_NAME', 1, '1uDfFld0NOKNAME0000001'),
  ('1fTyPeClassInterview01', 'NOK_PHONE', 1, '1uDfFld0NOKPHONE000002'),
  ('1fTyPeClassInterview01', 'OCCUPAT', 1, '1uDfFld0OCCUPAT0000003'),
  ('1fTyPeClassInterview01', 'EMPLOYER', 1, '1uDfFld0EMPLOYER000004'),
  ('1fTyPeClassInterview01', 'GANGNAME', 1, '1uDfFld0GANGNAME000005'),
  ('1fTyPeClassInterview01', 'CLASS_REASONCMTS', 2, '1uDfFld0CLASSREASON006'),
  ('1fTyPeClassInterview01', 'AnyCommentsBeforeHousingIsAssign', 2, '1uDfFld0ANYCOMMENTS007'),
  ('1fTyPeClassInterview01', 'ARREST_BEFORE', 3, '1uDfFld0ARRESTBEFOR008'),
  ('1fTyPeClassInterview01', 'PAROLE', 3, '1uDfFld0PAROLE00000009'),
  ('1fTyPeClassInterview01', 'PROBATION', 3, '1uDfFld0PROBATION00010'),
  ('1fTyPeClassInterview01', 'PrimaryLanguage', 4, '1uDfFld0PRIMARYLANG011'),
  ('1fTyPeClassInterview01', 'RELEGION', 4, '1uDfFld0RELEGION000012'),
  ('1fTyPeClassInterview01', 'WORKJAILROAD_TYPE', 6, '1uDfFld0WORKJAILROA013'),
  ('1fTyPeClassInterview01', 'ASSESSDATE', 7, '1uDfFld0ASSESSDATE0014'),
  ('1fTyPeClassInterview01', 'DATE_OFFICERINTERVIEW', 7, '1uDfFld0DATEOFFICER015'),
  ('1fTyPeClassInterview01', 'INTERVIEWEDBY', 8, '1uDfFld0INTERVIEWBY016');
