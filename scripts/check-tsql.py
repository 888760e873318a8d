#!/usr/bin/env python3
"""Checks the T-SQL texts the program sent while the tests ran.

The tests run on the embedded suite (SQLite), which translates the
program's T-SQL; a site runs the same texts on its SQL Server. No SQL Server
runs here, so each text captured before translation (HALVERN_SQL_CAPTURE,
see src/platform/db/sqlcapture.h) is read with an independent T-SQL grammar
(Debian's python3-sqlglot, read as "tsql") and checked against a short list
of what SQL Server refuses but a lenient parser accepts: SQLite-only
functions and operators, reserved words as bare names, double-quoted texts.

    check-tsql.py <capture folder>   check every captured text
    check-tsql.py --self-test        check the checker on known texts

A failure names the statement and where it came from (program, test
function and data row, dataset) and makes the exit status 1.
"""

import glob
import json
import os
import re
import sys

# SQL Server's reserved keywords: as a name they need brackets ([Full]).
RESERVED = set("""
ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE
BULK BY CASCADE CASE CHECK CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN
COMMIT COMPUTE CONSTRAINT CONTAINS CONTAINSTABLE CONTINUE CONVERT CREATE CROSS
CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR
DATABASE DBCC DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT
DISTRIBUTED DOUBLE DROP DUMP ELSE END ERRLVL ESCAPE EXCEPT EXEC EXECUTE EXISTS
EXIT EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN FREETEXT FREETEXTTABLE FROM
FULL FUNCTION GOTO GRANT GROUP HAVING HOLDLOCK IDENTITY IDENTITY_INSERT
IDENTITYCOL IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY KILL LEFT LIKE
LINENO LOAD MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF OF OFF OFFSETS
ON OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER OVER
PERCENT PIVOT PLAN PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR READ
READTEXT RECONFIGURE REFERENCES REPLICATION RESTORE RESTRICT RETURN REVERT
REVOKE RIGHT ROLLBACK ROWCOUNT ROWGUIDCOL RULE SAVE SCHEMA SECURITYAUDIT SELECT
SEMANTICKEYPHRASETABLE SEMANTICSIMILARITYDETAILSTABLE SEMANTICSIMILARITYTABLE
SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS SYSTEM_USER TABLE TABLESAMPLE
TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TRY_CONVERT TSEQUAL
UNION UNIQUE UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW WAITFOR
WHEN WHERE WHILE WITH WRITETEXT
""".split())

# SQLite's functions that SQL Server lacks (its own: ISNULL, LEN,
# SUBSTRING, CHARINDEX, CONVERT, DATEADD, ...).
SQLITE_FUNCTIONS = {
    "IFNULL": "write ISNULL(a, b) or COALESCE(a, b)",
    "DATETIME": "write GETDATE(), CONVERT(datetime, ...) or DATEADD(...)",
    "DATE": "write CONVERT(date, ...) or dbo.JustTheDate(...)",
    "JULIANDAY": "write DATEDIFF(...)",
    "STRFTIME": "write CONVERT(varchar, d, style) or DATEPART(...)",
    "UNIXEPOCH": "write DATEDIFF(second, '19700101', d)",
    "SUBSTR": "write SUBSTRING(s, start, length)",
    "INSTR": "write CHARINDEX(needle, haystack)",
    "LENGTH": "write LEN(s) or DATALENGTH(s)",
    "GROUP_CONCAT": "SQL Server 2012 has no such aggregate",
    "PRINTF": "write CONCAT/CONVERT",
    "TYPEOF": "SQL Server has no TYPEOF",
    "RANDOM": "write NEWID() or RAND()",
    "LAST_INSERT_ROWID": "write SCOPE_IDENTITY()",
    "CHANGES": "write @@ROWCOUNT",
    "TOTAL_CHANGES": "write @@ROWCOUNT",
    "ZEROBLOB": "SQL Server has no ZEROBLOB",
}

# Words SQL Server refuses wherever they stand as words.
SQLITE_WORDS = {
    "LIMIT": "write TOP n after SELECT",
    "GLOB": "write LIKE",
    "REGEXP": "write LIKE",
    "PRAGMA": "SQLite's own statement",
    "SQLITE_MASTER": "SQLite's own catalogue; write INFORMATION_SCHEMA or sys views",
    "AUTOINCREMENT": "write IDENTITY",
    "NOCASE": "SQLite's collation",
    "TRUE": "T-SQL has no boolean literal; write 1 (a bit)",
    "FALSE": "T-SQL has no boolean literal; write 0 (a bit)",
}

# Texts that are T-SQL as a site's server runs them but that the grammar
# cannot read; each line says why. Matched against the whole text after
# its blanks are made single.
ALLOWED = [
    # Stored-procedure calls: "EXEC proc @a = :x, @b = 1 OUTPUT" and the
    # ODBC call escape "{[:ret =] call proc;1(...)}". The grammar reads
    # neither; their form is checked by PROCEDURE_CALL below.
    #
    # A test's deliberately broken statement: the error path of reopening a
    # query with a statement the database refuses.
    "SELECT FROM",
]

# Forms of texts that are T-SQL as a site's server runs them but that the
# grammar cannot read, where a part varies (a table's name); each with its
# reason. Matched against the whole text after its blanks are made single.
ALLOWED_FORMS = [
    # Attachments written through a text pointer (an image or text column):
    # SQL Server's WRITETEXT and UPDATETEXT, which the grammar lacks.
    r"WRITETEXT [\w.\[\]]+\.Attachment :Pointer :Bytes",
    r"UPDATETEXT [\w.\[\]]+\.Attachment :Pointer :Offset 0 :Bytes",
    # The attachment column's type; a column alias written as a text
    # ('TypeId'), which SQL Server reads as an alias and the grammar refuses.
    r"SELECT c\.user_type_id 'TypeId' FROM sys\.columns c INNER JOIN sys\.types t ON c\.user_type_id = "
    r"t\.user_type_id WHERE c\.object_id = OBJECT_ID\((?:'[^']*'|:TableName)\) and c\.Name = 'Attachment'",
    # An object dropped when it exists, as every SQL Server takes it (DROP
    # ... IF EXISTS is refused below); the grammar cannot read T-SQL's IF.
    r"IF OBJECT_ID\('[\w.\[\]#-]+'(?:, '\w+')?\) IS NOT NULL DROP (?:TABLE|VIEW|PROCEDURE|FUNCTION) [\w.\[\]#-]+",
]

# EXEC/EXECUTE of a procedure with named or positional arguments, or the
# ODBC call escape; anything else in such a text is an error.
PROCEDURE_CALL = re.compile(
    r"""^\s*(?:
        EXEC(?:UTE)?\s+(?:@\w+\s*=\s*)?[\w.\[\]]+(?:;\d+)?
            (?:\s+(?:@\w+\s*=\s*)?[^,]+?(?:\s+OUT(?:PUT)?)?(?:\s*,\s*(?:@\w+\s*=\s*)?[^,]+?(?:\s+OUT(?:PUT)?)?)*)?
      | \{\s*(?:[@:?]\w*\s*=\s*)?call\s+[\w.\[\]]+(?:;\d+)?\s*(?:\([^()]*\))?\s*\}
    )\s*;?\s*$""",
    re.IGNORECASE | re.VERBOSE | re.DOTALL,
)


# T-SQL runs statements one after another without ";". A statement starts
# with one of these words at the start of a line, outside parentheses.
STATEMENT_START = {"SELECT", "INSERT", "UPDATE", "DELETE", "DROP", "CREATE", "EXEC", "EXECUTE", "DECLARE", "SET", "IF"}
CONTINUES = {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS"}
# What "WITH name AS (...)" goes on with: one statement with it.
CTE_BODY = {"SELECT", "INSERT", "UPDATE", "DELETE"}


class Lexed:
    """A text split into what the parser gets and the words and symbols
    outside literals, comments and bracketed names."""

    def __init__(self):
        self.parse_text = []
        self.code = []  # (kind, text): kind is "word", "symbol", "dquote", "param", "macro"
        self.depth = 0  # parentheses open
        self.statement_first = None  # the first word of the statement read

    def text(self):
        return "".join(self.parse_text)


def lex(sql):
    out = Lexed()
    i, n = 0, len(sql)
    while i < n:
        c = sql[i]
        if c in "nN" and i + 1 < n and sql[i + 1] == "'" and not (i > 0 and (sql[i - 1].isalnum() or sql[i - 1] == "_")):
            j = string_end(sql, i + 1)
            out.parse_text.append(sql[i:j])
            i = j
        elif c == "'":
            j = string_end(sql, i)
            out.parse_text.append(sql[i:j])
            i = j
        elif c == "[":
            j = i + 1
            while j < n:
                if sql[j] == "]":
                    if j + 1 < n and sql[j + 1] == "]":
                        j += 2
                        continue
                    break
                j += 1
            out.parse_text.append(sql[i:j + 1])
            i = j + 1
        elif c == '"':
            j = sql.find('"', i + 1)
            j = n if j < 0 else j + 1
            out.code.append(("dquote", sql[i:j]))
            out.parse_text.append(sql[i:j])
            i = j
        elif sql.startswith("--", i):
            j = sql.find("\n", i)
            j = n if j < 0 else j
            out.parse_text.append(" ")
            i = j
        elif sql.startswith("/*", i):
            j = sql.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.parse_text.append(" ")
            i = j
        elif c == ":" and i + 1 < n and (sql[i + 1].isalpha() or sql[i + 1] == "_"):
            # A bound parameter ":name" reads as a T-SQL variable.
            m = re.compile(r"\w+").match(sql, i + 1)
            out.parse_text.append("@" + m.group(0))
            out.code.append(("param", m.group(0)))
            i = m.end()
        elif c == "&" and i + 1 < n and (sql[i + 1].isalpha() or sql[i + 1] == "_"):
            # A macro "&Name" stands for a piece of SQL; a name in its place
            # reads as a column, a condition or a table.
            m = re.compile(r"\w+").match(sql, i + 1)
            out.parse_text.append("macro_" + m.group(0))
            out.code.append(("macro", m.group(0)))
            i = m.end()
        elif c == "?":
            out.parse_text.append("@positional")
            out.code.append(("param", "?"))
            i += 1
        elif c.isalpha() or c in "_@#":
            m = re.compile(r"[\w@#$]+").match(sql, i)
            word = m.group(0)
            if starts_statement(out, sql, i, word):
                out.parse_text.append(";")
                out.code.append(("symbol", ";"))
                out.statement_first = word.upper()
            elif out.statement_first is None:
                out.statement_first = word.upper()
            elif out.statement_first == "WITH" and out.depth == 0 and word.upper() in CTE_BODY:
                # The statement a common table expression introduces.
                out.statement_first = word.upper()
            out.parse_text.append(word)
            out.code.append(("word", word))
            i = m.end()
        elif c.isspace():
            out.parse_text.append(c)
            i += 1
        else:
            two = sql[i:i + 2]
            sym = two if two in ("||", "==", "<>", "!=", ">=", "<=") else c
            if sym == "(":
                out.depth += 1
            elif sym == ")":
                out.depth -= 1
            elif sym == ";":
                out.statement_first = None
            out.parse_text.append(sym)
            out.code.append(("symbol", sym))
            i += len(sym)
    return out


def starts_statement(out, sql, i, word):
    """Whether `word` at sql[i] begins a further statement."""
    up = word.upper()
    if up not in STATEMENT_START or out.depth != 0 or out.statement_first is None:
        return False
    if not sql[:i].rstrip(" \t").endswith("\n"):
        return False
    prev = next((c for c in reversed(out.code)), None)
    if prev is None or prev == ("symbol", ";") or prev[1].upper() in CONTINUES:
        return False
    # INSERT INTO T ... SELECT; UPDATE T SET ...
    if up == "SELECT" and out.statement_first == "INSERT":
        return False
    if up == "SET" and out.statement_first == "UPDATE":
        return False
    # WITH name AS (...) INSERT ...: the statement the expression is for.
    if up in CTE_BODY and out.statement_first == "WITH":
        return False
    return True


def string_end(sql, quote):
    j = quote + 1
    while j < len(sql):
        if sql[j] == "'":
            if j + 1 < len(sql) and sql[j + 1] == "'":
                j += 2
                continue
            return j + 1
        j += 1
    return j


# Words after which a value stands, not a name.
VALUE_BEFORE = {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "LIKE", "THEN", "ELSE", "WHEN", "BETWEEN", "AND"}


def stands_for_value(code, k):
    """Whether the double-quoted token code[k] stands where a value stands.
    With QUOTED_IDENTIFIER on (the ODBC default) "name" is a name on SQL
    Server, so only a double-quoted text in a value's place is a fault:
    SQLite reads an unknown "name" as a text, SQL Server refuses it."""
    if k + 1 < len(code) and code[k + 1] == ("symbol", "."):
        return False
    if k == 0:
        return False
    kind, text = code[k - 1]
    if kind == "symbol" and text == ".":
        return False
    up = text.upper()
    if up == "AND":
        # "BETWEEN x AND "y"": a value; "... AND "COL" = 1": a name.
        return any(c[1].upper() == "BETWEEN" for c in code[max(0, k - 4):k - 1])
    if up in VALUE_BEFORE:
        return True
    if text in ("(", ","):
        # Inside VALUES (...) or IN (...): a value.
        depth = 0
        for j in range(k - 1, -1, -1):
            if code[j] == ("symbol", ")"):
                depth += 1
            elif code[j] == ("symbol", "("):
                if depth == 0:
                    return j > 0 and code[j - 1][1].upper() in ("VALUES", "IN")
                depth -= 1
    return False


def refused_forms(lexed):
    """What SQL Server refuses though a lenient parser may take it."""
    found = []
    code = lexed.code
    for k, (kind, text) in enumerate(code):
        nxt = code[k + 1] if k + 1 < len(code) else (None, None)
        prev = code[k - 1] if k > 0 else (None, None)
        if kind == "dquote" and stands_for_value(code, k):
            found.append(f"double-quoted text {text} where a value stands: SQL Server reads it as a column name; "
                         f"write '{text[1:-1]}'")
        elif kind == "symbol" and text == "||":
            found.append("'||' joins texts only in SQLite: write CONCAT(a, b)")
        elif kind == "symbol" and text == "==":
            found.append("'==' is SQLite's: write '='")
        elif kind == "word":
            up = text.upper()
            qualified = prev == ("symbol", ".")
            if up in SQLITE_FUNCTIONS and nxt == ("symbol", "(") and not qualified:
                found.append(f"{text}() is SQLite's: {SQLITE_FUNCTIONS[up]}")
            elif up in SQLITE_WORDS and not qualified:
                found.append(f"{text} is SQLite's: {SQLITE_WORDS[up]}")
            elif up == "OR" and prev[0] == "word" and prev[1].upper() == "INSERT":
                found.append("INSERT OR ... is SQLite's: write INSERT, or UPDATE where the row exists")
            elif up == "INTO" and prev[0] == "word" and prev[1].upper() == "REPLACE":
                found.append("REPLACE INTO is SQLite's: write INSERT, or UPDATE where the row exists")
    return found


def upper_words(lexed):
    """The words outside literals upper-cased, the symbols as they are."""
    return [t.upper() if kind == "word" else t for kind, t in lexed.code]


def keyword_places(lexed, keyword):
    """Where the word `keyword` stands outside literals and names."""
    return [k for k, (kind, t) in enumerate(lexed.code) if kind == "word" and t.upper() == keyword]


def sqlite_ddl(lexed):
    """SQLite's forms of CREATE that SQL Server lacks: CREATE TABLE x AS
    SELECT (SQL Server writes SELECT ... INTO x) and IF NOT EXISTS after
    CREATE TABLE or CREATE INDEX (SQL Server tests IF OBJECT_ID(...) IS
    NULL, or sys.indexes, before it)."""
    found = []
    words = upper_words(lexed)
    for k in keyword_places(lexed, "CREATE"):
        j = k + 1
        while j < len(words) and words[j] in ("UNIQUE", "CLUSTERED", "NONCLUSTERED", "TEMP", "TEMPORARY"):
            j += 1
        if j >= len(words) or words[j] not in ("TABLE", "INDEX"):
            continue
        what = words[j]
        if words[j + 1:j + 4] == ["IF", "NOT", "EXISTS"]:
            found.append(f"CREATE {what} IF NOT EXISTS is SQLite's: SQL Server tests for the object first "
                         f"(IF OBJECT_ID('x') IS NULL CREATE {what} ...)")
            continue
        if what != "TABLE":
            continue
        for m in range(j + 1, len(words)):
            if words[m] in ("(", ";"):
                break
            if words[m] == "AS" and lexed.code[m][0] == "word":
                found.append("CREATE TABLE x AS SELECT is SQLite's: SQL Server writes SELECT ... INTO x FROM ...")
                break
    return found


def drop_if_exists(lexed):
    """DROP ... IF EXISTS (a table, view, index, procedure, ..., or a
    column or constraint in ALTER TABLE): SQL Server has it from 2016 on
    only, and a site's server may be older; it tests for the object first
    (IF OBJECT_ID('x') IS NOT NULL DROP TABLE x)."""
    found = []
    words = upper_words(lexed)
    for k in keyword_places(lexed, "DROP"):
        if words[k + 1:k + 3] == ["IF", "EXISTS"] or words[k + 2:k + 4] == ["IF", "EXISTS"]:
            found.append("DROP ... IF EXISTS needs SQL Server 2016: test for the object first "
                         "(IF OBJECT_ID('x') IS NOT NULL DROP TABLE x)")
    return found


def reserved_names(trees):
    from sqlglot import exp

    found = []
    for tree in trees:
        if tree is None:
            continue
        for ident in tree.find_all(exp.Identifier):
            name = ident.name
            if not ident.args.get("quoted") and name.upper() in RESERVED:
                found.append(f"{name} is a reserved word of SQL Server: write [{name}]")
    return found


# Statements the grammar reads only as a generic command (it takes their
# words without reading them) that SQL Server runs as they stand; each
# line says why. A pattern is matched against the statement's text with
# its blanks made single. Every other such statement is refused: the
# grammar has checked nothing of it (SQLite's CREATE TRIGGER ... RAISE()
# reads so).
ALLOWED_COMMANDS = [
    # The connection's lock time-out, set by the SQL Server backend.
    r"SET LOCK_TIMEOUT -?\d+",
]


def unread_statements(trees):
    """Statements the grammar did not read (generic commands), and the
    SQLite forms it reads into a statement SQL Server lacks."""
    from sqlglot import exp

    found = []
    for tree in trees:
        if tree is None:
            continue
        if isinstance(tree, exp.Command):
            rest = tree.expression
            rest = rest.this if isinstance(rest, exp.Literal) else (rest.sql() if rest is not None else "")
            text = normalized(f"{tree.this} {rest}")
            if any(re.fullmatch(p, text, re.IGNORECASE) for p in ALLOWED_COMMANDS):
                continue
            found.append(f"the T-SQL grammar reads it only as a generic command ({text[:60]}): "
                         "SQL Server may refuse it; write a statement the grammar reads, or list it in ALLOWED_COMMANDS with its reason")
            continue
        if isinstance(tree, exp.AlterTable) and any(isinstance(a, exp.RenameTable) for a in tree.args.get("actions") or []):
            found.append("ALTER TABLE ... RENAME TO is SQLite's: SQL Server renames a table with EXEC sp_rename")
    return found


def normalized(sql):
    return " ".join(sql.split())


def check(sql):
    """The problems of one text: an empty list when SQL Server would take it."""
    import sqlglot

    if normalized(sql) in ALLOWED or any(re.fullmatch(f, normalized(sql)) for f in ALLOWED_FORMS):
        return []
    lexed = lex(sql)
    problems = refused_forms(lexed) + sqlite_ddl(lexed) + drop_if_exists(lexed)
    text = lexed.text()
    if re.match(r"\s*(EXEC(UTE)?\b|\{)", text, re.IGNORECASE):
        if not PROCEDURE_CALL.match(text):
            problems.append("not a procedure call SQL Server reads (EXEC proc @a = ..., or {call proc(...)})")
        return problems
    try:
        trees = sqlglot.parse(text, read="tsql")
    except Exception as e:  # the grammar's ParseError and TokenError alike
        first = str(e).splitlines()[0] if str(e) else type(e).__name__
        problems.append(f"the T-SQL grammar refuses it: {first}")
        return problems
    problems += reserved_names(trees)
    problems += unread_statements(trees)
    # The same word may be found twice (a column named twice).
    return list(dict.fromkeys(problems))


def load(folder):
    """The program's texts, each with its senders and the dialects it was
    made for, and the tests' own texts (set apart, not checked)."""
    texts = {}
    dialects = {}
    tests_own = set()
    for path in sorted(glob.glob(os.path.join(folder, "*.jsonl"))):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line:
                    continue
                try:
                    item = json.loads(line)
                except ValueError:
                    # A test process killed in mid-line: the line is lost, not the run.
                    print(f"{path}:{number}: unreadable line skipped", file=sys.stderr)
                    continue
                if item.get("tests"):
                    tests_own.add(item["sql"])
                    continue
                texts.setdefault(item["sql"], []).append(item.get("origin", os.path.basename(path)))
                dialects.setdefault(item["sql"], set()).add(item.get("dialect", "embedded"))
    return texts, dialects, tests_own


# A date-time literal SQL Server reads by the session's DATEFORMAT and
# language ('2026-03-04 10:00' is 3 April under DATEFORMAT ydm, and no date
# at all for a datetime under some languages): a text made for SQL Server
# writes 'YYYYMMDD HH:MM:SS' (sqldialect.h).
DATEFORMAT_LITERAL = re.compile(r"'\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}")


def sqlserver_dialect(sql):
    """What a text made for SQL Server's dialect must not hold beyond the
    common rules."""
    problems = []
    for m in DATEFORMAT_LITERAL.finditer(sql):
        problems.append(f"the date literal {m.group(0)}...' is read by the session's DATEFORMAT: write 'YYYYMMDD HH:MM:SS'")
    return problems


def run(folder):
    if not os.path.isdir(folder):
        print(f"check-tsql: no captured texts in {folder}", file=sys.stderr)
        return 2
    texts, dialects, tests_own = load(folder)
    if not texts:
        print(f"check-tsql: no captured texts in {folder}", file=sys.stderr)
        return 2
    failures = 0
    for sql in sorted(texts):
        problems = check(sql)
        if "sqlserver" in dialects.get(sql, ()):
            problems += sqlserver_dialect(sql)
        if not problems:
            continue
        failures += 1
        origins = sorted(set(texts[sql]))
        print("SQL Server would refuse this statement:")
        print("    " + sql.replace("\n", "\n    "))
        for p in problems:
            print(f"  - {p}")
        print("  made for: " + ", ".join(sorted(dialects.get(sql, {"embedded"}))))
        print("  sent by: " + origins[0])
        for o in origins[1:5]:
            print("           " + o)
        if len(origins) > 5:
            print(f"           ... and {len(origins) - 5} more")
        print()
    server = sum(1 for sql in texts if "sqlserver" in dialects.get(sql, ()))
    print(f"check-tsql: {len(texts)} distinct T-SQL texts of the program checked ({server} made for SQL Server, "
          f"{len(texts) - server} for the embedded suite), {failures} refused; "
          f"{len(tests_own)} texts of the tests' own set apart.")
    return 1 if failures else 0


# Known texts: (text, whether SQL Server takes it).
SELF_TEST = [
    ("SELECT TOP 10 M.[UNIQUEKEY], M.LASTNAME FROM JAIL.dbo.KRMOVE M WITH (NOLOCK) "
     "WHERE M.JAILID = :JailID AND M.SCHMOVDATE >= :From ORDER BY M.LASTNAME", True),
    ("SELECT L.PropLoc AS [Full] FROM dbo.PropertyLocations L (READUNCOMMITTED)", True),
    ("UPDATE KRMOVE SET STATUS = 'C', NOTES = CONCAT(NOTES, ' || done') WHERE UNIQUEKEY = :Key", True),
    ("SELECT ISNULL(A, '') AS Name, CONVERT(varchar(10), D, 101) FROM T WHERE &Condition ORDER BY &OrderBy", True),
    ("EXEC nvsp_GetNextNumber @Name = :Name, @Value = :Value OUTPUT", True),
    ("{:RETURN_VALUE = call nvsp_Login;1(:UserName, :Password)}", True),
    ("SELECT X FROM T WHERE D BETWEEN '12:00' AND '12:59' AND Y = ?", True),
    ("SELECT L.PropLoc AS Full FROM dbo.PropertyLocations L", False),
    ("SELECT A || B FROM T", False),
    ("SELECT IFNULL(A, 0) FROM T", False),
    ("SELECT X FROM T LIMIT 5", False),
    ("SELECT datetime('now'), strftime('%H', D) FROM T", False),
    ("SELECT X FROM T WHERE NAME GLOB 'A*'", False),
    ('SELECT X FROM T WHERE NAME = "Smith"', False),
    ("SELECT X FROM T WHERE NAME = 'O''Neill' AND [LEVEL] = 'LA'", True),
    ("SELECT X FROM T WHERE", False),
    ("SELECT [Key] FROM T WHERE Key = 1", False),
    ("EXEC nvsp_GetNextNumber @Name = :Name, ,", False),
    # Statements one after the other without ";", as T-SQL runs them.
    ("UPDATE Users SET Pwd = :P,\n  Changed = GETDATE()\nWHERE UserName = :U\nSELECT @@ROWCOUNT AS Successful", True),
    ("DELETE FROM A WHERE X = 1\n DELETE FROM B WHERE X = 1", True),
    ("INSERT INTO A (X)\nSELECT X FROM B\nUNION ALL\nSELECT X FROM C", True),
    # A common table expression and the statement it is for, on lines of their own.
    ("with allSkills as\n(\n\tselect distinct SkillFKey\n\tfrom X\n)\nInsert into Y\n(A, B)\nselect NewId(), SkillFKey\nfrom allSkills", True),
    ("WITH a AS (SELECT 1 AS X)\nSELECT X FROM a\nSELECT 2 AS Y", True),
    ("WITH a AS (SELECT 1 AS X)\nUPDATE T SET X = 1\nDELETE FROM T WHERE X = 2", True),
    # A double-quoted name is a name (QUOTED_IDENTIFIER on); a double-quoted text is not a text.
    ('SELECT (SELECT COUNT(*) FROM H WHERE H.K = T.K) AS "TimesInJail", A."PRIMARY" FROM T A ORDER BY "PRIMARY"', True),
    ('UPDATE T SET X = 1 WHERE NAME IN ("Smith", \'Jones\')', False),
    ("INSERT INTO T (A, B) VALUES (1, x'FFD8')", False),
    # Statements the grammar reads only as generic commands, and SQLite's renaming.
    ("CREATE TRIGGER refuse_move BEFORE UPDATE ON KRMOVE BEGIN SELECT RAISE(ABORT, 'write refused'); END", False),
    ("ALTER TABLE Arrest RENAME TO Arrest_Away", False),
    ("ALTER TABLE EMPMAST ADD DATE datetime NULL", True),
    ("UPDATETEXT KRAttachments.Attachment :Pointer :Offset 0 :Bytes", True),
    ("UPDATETEXT KRAttachments.Attachment :Pointer :Offset 0 :Bytes; DROP TABLE X", False),
    ("SET LOCK_TIMEOUT 5000", True),
    # SQLite's forms of CREATE.
    ("CREATE TABLE CFGFACI_SAVED AS SELECT * FROM CFGFACI", False),
    ("CREATE TABLE IF NOT EXISTS KRMOVE (MOVENO varchar(15))", False),
    ("CREATE UNIQUE INDEX IF NOT EXISTS IX_KRMOVE_MOVENO ON KRMOVE (MOVENO)", False),
    ("CREATE TABLE KRMOVE_OLD (MOVENO varchar(15), NOTE varchar(10) DEFAULT 'AS')", True),
    ("SELECT * INTO CFGFACI_SAVED FROM CFGFACI", True),
    ("CREATE INDEX IX_KRMOVE_MOVENO ON KRMOVE (MOVENO)", True),
    # DROP ... IF EXISTS is SQL Server 2016's; the test for the object before it is every version's.
    ("DROP TABLE IF EXISTS KARROW", False),
    ("DROP VIEW IF EXISTS KARROW_ALL", False),
    ("ALTER TABLE KARROW DROP COLUMN IF EXISTS OLDNOTE", False),
    ("IF OBJECT_ID('KARROW') IS NOT NULL DROP TABLE KARROW", True),
    ("IF OBJECT_ID('tempdb..#KARROW', 'U') IS NOT NULL\nDROP TABLE #KARROW", True),
    ("DROP TABLE KARROW", True),
    ("ALTER TABLE KARROW DROP COLUMN OLDNOTE", True),
]


# Known texts made for SQL Server's dialect: (text, whether it is taken).
SELF_TEST_SQLSERVER = [
    ("SELECT M.MOVENO FROM KRMOVE M WHERE (CONVERT(time, M.SchMovTime) BETWEEN '08:00:00.000' AND '10:15:59.999')", True),
    ("SELECT M.MOVENO FROM KRMOVE M WHERE M.SCHMOVDATE >= '20260304 00:00:00'", True),
    ("SELECT M.MOVENO FROM KRMOVE M WHERE M.SCHMOVDATE >= '2026-03-04 00:00:00'", False),
]


def self_test():
    bad = 0
    known = [(sql, accepted, False) for sql, accepted in SELF_TEST] + \
        [(sql, accepted, True) for sql, accepted in SELF_TEST_SQLSERVER]
    for sql, accepted, for_server in known:
        problems = check(sql) + (sqlserver_dialect(sql) if for_server else [])
        if (not problems) != accepted:
            bad += 1
            verdict = "refused" if problems else "accepted"
            print(f"FAIL: {verdict}: {sql}")
            for p in problems:
                print(f"  - {p}")
    print(f"check-tsql self-test: {len(known) - bad} of {len(known)} known texts judged right.")
    return 1 if bad else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) == 2 and not argv[1].startswith("-"):
        return run(argv[1])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
