#pragma once
// Independent readers of written export files: Python's csv module for
// text files, openpyxl for workbooks and the sqlite3 shell for database
// files. Each answers JSON (or the shell's text), so a test compares what
// another program sees, not what our writer meant to write.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "TestSupport.h"

namespace exportreaders {

struct ToolResult {
  bool Ran = false;
  int ExitCode = -1;
  QByteArray Output;
  QByteArray Errors;
};

inline bool HasTool(const QString& pProgram) { return !QStandardPaths::findExecutable(pProgram).isEmpty(); }

inline ToolResult RunTool(const QString& pProgram, const QStringList& pArgs, int pTimeoutMs = 120000) {
  ToolResult lResult;
  QProcess lProcess;
  lProcess.start(pProgram, pArgs);
  if (!lProcess.waitForStarted() || !lProcess.waitForFinished(pTimeoutMs)) return lResult;
  lResult.Ran = lProcess.exitStatus() == QProcess::NormalExit;
  lResult.ExitCode = lProcess.exitCode();
  lResult.Output = lProcess.readAllStandardOutput();
  lResult.Errors = lProcess.readAllStandardError();
  return lResult;
}

// The Python that has pModule: the one on the path, else the system's (a
// user's own Python may lack the distribution's packages); empty for none.
inline QString PythonWith(const QString& pModule) { return testsupport::pythonWith(pModule); }

inline bool HasOpenpyxl() { return !PythonWith(QStringLiteral("openpyxl")).isEmpty(); }

// The rows of a delimited file as Python's csv module reads it (strict,
// Windows-1252, newline=""): a JSON array of arrays of texts. An empty
// quote character means no quoting. Also fails on a lone CR or LF.
inline ToolResult ReadCsv(const QString& pPath, const QString& pDelimiter, const QString& pQuote) {
  static const char* const kScript = R"(
import csv, json, sys
path, delim, quote = sys.argv[1], sys.argv[2], sys.argv[3]
raw = open(path, 'rb').read()
body = raw.replace(b'\r\n', b'')
if b'\r' in body or b'\n' in body:
    sys.exit('a line break other than CR LF')
opts = dict(delimiter=delim, strict=True)
if quote:
    opts.update(quotechar=quote, quoting=csv.QUOTE_MINIMAL)
else:
    opts.update(quoting=csv.QUOTE_NONE)
with open(path, newline='', encoding='cp1252') as f:
    print(json.dumps(list(csv.reader(f, **opts))))
)";
  return RunTool(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), pPath, pDelimiter, pQuote});
}

// A workbook as openpyxl reads it: {"sheets": [...], "<sheet>": {"rows": n,
// "first": [[value, type]...] of the first rows, "last": the last row}}.
// Types are openpyxl's: s text, n number, b Boolean, d date.
inline ToolResult ReadXlsx(const QString& pPath, int pFirstRows = 6) {
  static const char* const kScript = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
keep = int(sys.argv[2])
out = {'sheets': wb.sheetnames}
def cell(c):
    v = c.value
    if v is None:
        return [None, 'null']
    t = c.data_type
    if hasattr(v, 'isoformat'):
        v, t = v.isoformat(), 'd'
    return [v, t]
for ws in wb.worksheets:
    rows, first, last = 0, [], None
    for r in ws.iter_rows():
        rows += 1
        cells = [cell(c) for c in r]
        if len(first) < keep:
            first.append(cells)
        last = cells
    out[ws.title] = {'rows': rows, 'first': first, 'last': last}
print(json.dumps(out))
)";
  return RunTool(PythonWith(QStringLiteral("openpyxl")),
                 {QStringLiteral("-c"), QString::fromUtf8(kScript), pPath, QString::number(pFirstRows)});
}

// The sqlite3 shell's output of pSql on the file (list mode, "|" between values).
inline ToolResult Sqlite3(const QString& pPath, const QString& pSql) {
  return RunTool(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), pPath, pSql});
}

inline QJsonDocument Json(const ToolResult& pResult) { return QJsonDocument::fromJson(pResult.Output); }

}  // namespace exportreaders
