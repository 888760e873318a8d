#!/usr/bin/env python3
"""Writes schema/JAIL/demo/130_userdef_forms.sql: the demo suite's designed
classification interview form, as the component stream the suite's form
designer stores (signature "TPF0"; per component class and name, properties,
children). Run it again after changing the form below."""
import struct, sys, pathlib

def ss(s):  # short string
    b = s.encode('latin-1')
    return bytes([len(b)]) + b

def val(v):
    if isinstance(v, bool):
        return bytes([9 if v else 8])
    if isinstance(v, int):
        if -128 <= v <= 127: return bytes([2]) + struct.pack('<b', v)
        if -32768 <= v <= 32767: return bytes([3]) + struct.pack('<h', v)
        return bytes([4]) + struct.pack('<i', v)
    if isinstance(v, Ident):
        return bytes([7]) + ss(v.s)
    if isinstance(v, Set):
        return bytes([11]) + b''.join(ss(x) for x in v.items) + b'\0'
    if isinstance(v, list):
        return bytes([1]) + b''.join(val(x) for x in v) + b'\0'
    if isinstance(v, str):
        b = v.encode('latin-1')
        return (bytes([6]) + ss(v)) if len(b) <= 255 else (bytes([12]) + struct.pack('<i', len(b)) + b)
    raise TypeError(v)

class Ident:
    def __init__(self, s): self.s = s
class Set:
    def __init__(self, *items): self.items = items

def comp(cls, name, props, children=()):
    out = ss(cls) + ss(name)
    for k, v in props:
        out += ss(k) + val(v)
    out += b'\0'
    for c in children:
        out += c
    return out + b'\0'

def ctl(cls, name, l, t, w, h, *extra, children=()):
    return comp(cls, name, [('Left', l), ('Top', t), ('Width', w), ('Height', h)] + list(extra), children)

DS = ('DataSource', Ident('dsDataSource'))
font = [('Font.Charset', Ident('DEFAULT_CHARSET')), ('Font.Color', Ident('clWindowText')),
        ('Font.Height', -11), ('Font.Name', 'Tahoma'), ('Font.Style', Set())]
locked = ['Exit1', 'MainMenu1', 'P1']
controls = [
    ctl('TLabel', 'Label2', 0, 8, 788, 19, ('Alignment', Ident('taCenter')), ('AutoSize', False),
        ('Caption', 'CLASSIFICATION INTERVIEW'), ('Font.Charset', Ident('DEFAULT_CHARSET')),
        ('Font.Color', Ident('clWindowText')), ('Font.Height', -16), ('Font.Name', 'Tahoma'),
        ('Font.Style', Set('fsBold')), ('ParentFont', False)),
    ctl('TBevel', 'Bevel1', 16, 32, 760, 9, ('Shape', Ident('bsTopLine'))),
    ctl('TLabel', 'Label1', 16, 48, 80, 13, ('Caption', 'Interview date:')),
    ctl('TwwDBDateTimePicker', 'dtpAssessDate', 112, 44, 121, 21, ('DataField', 'ASSESSDATE'), DS, ('TabOrder', 0)),
    ctl('TLabel', 'Label3', 256, 48, 72, 13, ('Caption', 'Interviewed by:')),
    ctl('TwwDBLookupCombo', 'lkpInterviewedBy', 344, 44, 185, 21, ('Tag', 1), ('DataField', 'INTERVIEWEDBY'), DS,
        ('LookupTable', Ident('dsEmpLookUpDataSet')), ('LookupField', 'NAME'),
        ('Selected.Strings', ['NAME\t40\tNAME\tT', 'PERNO\t15\tPER. NO.\tT']), ('TabOrder', 1)),
    ctl('TGroupBox', 'GroupBox1', 16, 80, 369, 105, ('Caption', 'Next of kin'), ('TabOrder', 2), children=[
        ctl('TLabel', 'Label4', 16, 24, 31, 13, ('Caption', 'Name:')),
        ctl('TDBEdit', 'edtNokName', 88, 20, 265, 21, ('DataField', 'NOK_NAME'), DS, ('TabOrder', 0)),
        ctl('TLabel', 'Label5', 16, 56, 34, 13, ('Caption', 'Phone:')),
        ctl('TDBEdit', 'edtNokPhone', 88, 52, 121, 21, ('DataField', 'NOK_PHONE'), DS, ('TabOrder', 1)),
    ]),
    ctl('TPanel', 'Panel1', 400, 80, 376, 105, ('BevelOuter', Ident('bvLowered')), ('TabOrder', 3), children=[
        ctl('TDBCheckBox', 'chkArrestBefore', 16, 16, 200, 17, ('Caption', 'Arrested before'),
            ('DataField', 'ARREST_BEFORE'), DS, ('TabOrder', 0), ('ValueChecked', 'True'), ('ValueUnchecked', 'False')),
        ctl('TDBCheckBox', 'chkParole', 16, 40, 200, 17, ('Caption', 'On parole'), ('DataField', 'PAROLE'), DS,
            ('TabOrder', 1), ('ValueChecked', 'True'), ('ValueUnchecked', 'False')),
        ctl('TLabel', 'Label6', 16, 72, 72, 13, ('Caption', 'Occupation:')),
        ctl('TDBText', 'txtOccupation', 104, 72, 200, 17, ('DataField', 'OCCUPAT'), DS),
    ]),
    ctl('TLabel', 'Label7', 16, 204, 88, 13, ('Caption', 'Primary language:')),
    ctl('TDBComboBox', 'cbxLanguage', 112, 200, 145, 21, ('DataField', 'PrimaryLanguage'), DS,
        ('Items.Strings', ['English', 'Spanish', 'French', 'Other']), ('TabOrder', 4)),
    ctl('TDBRadioGroup', 'rgrWorkType', 400, 196, 376, 57, ('Caption', 'Work assignment wanted'), ('Columns', 3),
        ('DataField', 'WORKJAILROAD_TYPE'), DS, ('Items.Strings', ['Kitchen', 'Laundry', 'Grounds']),
        ('TabOrder', 5), ('Values.Strings', ['KITCHEN', 'LAUNDRY', 'GROUNDS'])),
    ctl('TLabel', 'Label8', 16, 264, 140, 13, ('Caption', 'Reason for classification:')),
    ctl('TDBMemo', 'mmoReason', 16, 280, 760, 89, ('DataField', 'CLASS_REASONCMTS'), DS, ('ScrollBars', Ident('ssVertical')),
        ('TabOrder', 6)),
    ctl('TShape', 'Shape1', 16, 384, 760, 2, ('Brush.Color', Ident('clNavy')), ('Pen.Color', Ident('clNavy'))),
    ctl('TButton', 'btnClose', 701, 400, 75, 25, ('Caption', 'Close'), ('TabOrder', 7), ('OnClick', Ident('Exit1Click'))),
]
root = comp('TfrmClassificationInterview', 'frmClassificationInterview', [
    ('Left', 0), ('Top', 0), ('Caption', 'Inmate Assessment For - Housing/Needs/Worker'),
    ('ClientHeight', 540), ('ClientWidth', 792), ('Color', Ident('clWindow'))] + font + [
    ('Menu', Ident('MainMenu1')), ('OldCreateOrder', False), ('Position', Ident('poScreenCenter')),
    ('OnClose', Ident('FormClose')), ('OnCreate', Ident('FormCreate')), ('OnShow', Ident('FormShow')),
    ('PixelsPerInch', 96), ('TextHeight', 13)], [
    comp('TScrollBox', 'sbxClassificationForm', [('Left', 0), ('Top', 0), ('Width', 792), ('Height', 520),
                                                 ('Align', Ident('alClient')), ('TabOrder', 0)], controls),
    comp('TDataSource', 'dsDataSource', [('Left', 40), ('Top', 40)]),
    comp('TFormDesigner', 'cmpFormDesigner', [
        ('LockedControls.Strings', locked), ('ProtectedControls.Strings', locked),
        ('TransparentControls.Strings', locked), ('ProtectMode', Ident('pmLockKeyboard')), ('SnapToGrid', True),
        ('GridColor', Ident('clBlack')), ('ShowMoveSizeHint', False), ('ShowComponentHint', True),
        ('ShowNonVisual', False), ('AxisDrag', True),
        ('AlignmentLines', Set('alLeft', 'alTop', 'alRight', 'alBottom')), ('Left', 72), ('Top', 40)]),
    comp('TMainMenu', 'MainMenu1', [('Left', 104), ('Top', 40)], [
        comp('TMenuItem', 'P1', [('Caption', 'Print')], [
            comp('TMenuItem', 'ClassificationInterviewForm1', [('Caption', 'Classification Interview Form'),
                                                               ('OnClick', Ident('ClassificationInterviewForm1Click'))])]),
        comp('TMenuItem', 'Exit1', [('Caption', 'Exit'), ('OnClick', Ident('Exit1Click'))])]),
    comp('TNvMSTable', 'dsEmpLookUpDataSet', [('Left', 136), ('Top', 40)]),
])
data = b'TPF0' + root
out = pathlib.Path(__file__).resolve().parent.parent / 'schema/JAIL/demo/130_userdef_forms.sql'
out.write_text(
    "-- The demo's designed classification interview form (written by\n"
    "-- scripts/make-demo-userform.py): one control of each kind over columns of\n"
    "-- KRASSES, in the component-stream format the suite's form designer stores.\n"
    "UPDATE cfg_userdef_forms SET FORM_DFM = X'" + data.hex().upper() + "'\n"
    "WHERE UNIQUEKEY = '0ICoc7DhgrlnPf6u4Tjew1';\n")
print(len(data), 'bytes')
