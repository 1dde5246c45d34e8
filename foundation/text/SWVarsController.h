#pragma once
// Software variables of the form [*NAME*] or [*NAME parameter*] inside texts
// and URLs, expanded through a callback.
#include <QString>
#include <functional>

enum TSWVarName {
  swvNONE = 0,
  swvDataLanguage = 1,
  swvGUILanguage = 2,
  swvRegion = 3,
  swvPartNo = 4,
  swvShownCurrency = 5,
  swvRegionOld = 6,
  swvTechID = 7,
  swvDataLanguageOld = 8,
  swvTreeType = 9,
  swvTreeVersion = 10,
  swvNodeID = 11,
  swvPartNoBase = 12,
  swvURL = 13,
  swvMLFBLIST = 14,
  swvDataPathRelease = 15,
  swvImageLink = 16,
  swvProgramPath = 17,
  swvListPrice = 18,
  swvRelease = 19,
  swvLTempPath = 20,
  swvConfBasePath = 21,
  swvConfigReturnURL = 22,
  swvConfigHookURL = 23,
  swvConfigKMAT = 24,
  swvConfigID = 25,
  swvCartID = 26,
};

enum TSWVarEncodeType { sweNone, sweURL };

// Gives the value of a variable kind with its parameter (upper-cased, trimmed).
using TOnGetVarFromName = std::function<QString(TSWVarName pVarName, const QString& pParam)>;
// The form in which the URL table and the configurators receive Parse.
using TLMRParserFunc = std::function<QString(const QString& pSourceText, TSWVarEncodeType pEncode)>;

class TSWVarController {
 public:
  explicit TSWVarController(TOnGetVarFromName pVarDataHook = {});

  // Copies the text with every [*...*] replaced by the callback's value (an
  // unclosed variable runs to the end of the text). With sweURL every value
  // but that of swvURL (itself a URL) is percent-encoded.
  QString Parse(const QString& pSourceText, TSWVarEncodeType pEncode) const;

  // The kind whose name is the first (in the order of the values) to be a
  // prefix of the upper-cased variable text; pParam gets the rest, trimmed.
  // swvNONE with the whole upper-cased text when none matches.
  static TSWVarName VarNameFromText(const QString& pVarText, QString& pParam);
  // The text that selects a kind ("DATALANG" ...); empty for swvNONE.
  static QString VarNameText(TSWVarName pVarName);

 private:
  TOnGetVarFromName FOnGetVarFromName;
};
