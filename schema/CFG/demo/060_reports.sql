-- Demo report menus: the bond forms of a court case, for the state and the
-- superior court bond-form types, and a report of another program group.

INSERT INTO CfgReports (UniqueKey, Title, FileName, SingleRecordRpt, ReportNumParamName) VALUES
  ('0RptStateBondCash00001', 'State Bond - Cash', 'REPORTS\StateBondCash.rpt', 1, 'UniqueKey'),
  ('0RptStateBondSurety002', 'State Bond - Surety', 'REPORTS\StateBondSurety.rpt', 1, 'CaseNo'),
  ('0RptStateBondNotice003', 'State Bond Notice to Court', 'REPORTS\StateBondNotice.rpt', 1, 'UniqueKey'),
  ('0RptSuperiorBond000004', 'Superior Court Bond', 'REPORTS\SuperiorBond.rpt', 1, 'UniqueKey'),
  ('0RptSuperiorRegister05', 'Superior Court Bond Register', 'REPORTS\SuperiorBondRegister.rpt', 0, ''),
  ('0RptRmsCaseSummary0006', 'Case Summary', 'REPORTS\RmsCaseSummary.rpt', 1, 'UniqueKey');

INSERT INTO CfgReportApplicability (UniqueKey, ProgramGroup, ReportType, FK_Report, DefaultReport) VALUES
  ('0AppStateBondCash00001', 'JAIL', 'STATEBONDFORM', '0RptStateBondCash00001', 1),
  ('0AppStateBondSurety002', 'JAIL', 'STATEBONDFORM', '0RptStateBondSurety002', 1),
  ('0AppStateBondNotice003', 'JAIL', 'STATEBONDFORM', '0RptStateBondNotice003', 0),
  ('0AppSuperiorBond000004', 'JAIL', 'SUPERIORBONDFORM', '0RptSuperiorBond000004', 1),
  ('0AppSuperiorRegister05', 'JAIL', 'SUPERIORBONDFORM', '0RptSuperiorRegister05', 0),
  ('0AppRmsCaseSummary0006', 'RMS', 'STATEBONDFORM', '0RptRmsCaseSummary0006', 1);
