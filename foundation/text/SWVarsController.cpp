/*
 * Expands [*...*] variables in one pass from left to right: Parse finds each marker,
 * VarNameFromText splits its text into a kind and a parameter, and the callback supplies the
 * replacement. Inserted values are not scanned again, so a marker inside a value stays as it is.
 * The name table is indexed by the enum's numbers, so both must change together.
 */
#include "foundation/text/SWVarsController.h"

#include <array>

#include "foundation/values/ToolFunctions.h"

namespace {

// Indexed by the kind's value.
const std::array<const char*, 27> kNames = {
    "",           "DATALANG", "GUILANG",   "REGION",          "PARTNO",          "SHOWNCURRENCY",
    "COUNTRYISO", "TECHID",   "LANGID",    "TREETYPE",        "TREEVERSION",     "NODEID",
    "PARTNOBASE", "URL:",     "MLFBLIST",  "DATAPATHRELEASE", "IMAGELINK",       "PROGRAMPATH",
    "LP",         "RELEASE",  "LTEMPPATH", "CONFBASEPATH",    "CONFIGRETURNURL", "CONFIGHOOKURL",
    "CONFIGKMAT", "CONFIGID", "CART:",
};

const QString kOpen = QStringLiteral("[*");
const QString kClose = QStringLiteral("*]");

}  // namespace

TSWVarController::TSWVarController(TOnGetVarFromName pVarDataHook)
    : FOnGetVarFromName(std::move(pVarDataHook)) {}

QString TSWVarController::VarNameText(TSWVarName pVarName) {
  // Values outside the table give an empty text instead of an index past its end.
  const int i = static_cast<int>(pVarName);
  return i > 0 && i < static_cast<int>(kNames.size()) ? QString::fromLatin1(kNames[i]) : QString();
}

TSWVarName TSWVarController::VarNameFromText(const QString& pVarText, QString& pParam) {
  const QString text = pVarText.toUpper();
  // Starts at 1, since the empty name at 0 is a prefix of every text. "techid 12" stops at 7 with
  // the parameter "12".
  for (int i = 1; i < static_cast<int>(kNames.size()); ++i) {
    const QLatin1String name(kNames[i]);
    if (text.startsWith(name)) {
      pParam = text.mid(name.size()).trimmed();
      return static_cast<TSWVarName>(i);
    }
  }
  pParam = text;
  return swvNONE;
}

QString TSWVarController::Parse(const QString& pSourceText, TSWVarEncodeType pEncode) const {
  QString out;
  qsizetype pos = 0;
  while (pos < pSourceText.size()) {
    const qsizetype open = pSourceText.indexOf(kOpen, pos);
    if (open < 0) {
      out += pSourceText.mid(pos);
      break;
    }
    out += pSourceText.mid(pos, open - pos);
    const qsizetype start = open + kOpen.size();
    qsizetype close = pSourceText.indexOf(kClose, start);
    const QString varText = close < 0 ? pSourceText.mid(start) : pSourceText.mid(start, close - start);
    pos = close < 0 ? pSourceText.size() : close + kClose.size();

    QString param;
    const TSWVarName kind = VarNameFromText(varText, param);
    // Unknown names reach the callback too, as swvNONE; without a callback each variable simply
    // disappears.
    QString value = FOnGetVarFromName ? FOnGetVarFromName(kind, param) : QString();
    if (pEncode == sweURL && kind != swvURL) value = URLEncodeText(value);
    out += value;
  }
  return out;
}
