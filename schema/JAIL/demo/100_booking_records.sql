-- Charge states whose charges count as prior convictions.

UPDATE CFGCHRST SET IncludeOnPriorCharges = 1 WHERE CHARGE_STATUS_CODE = 'SENT';
