#pragma once
// The order number of an article: the number itself, the option codes that
// complete a configurable number, and the norm byte with which the
// normaliser classified it. Numbers are compared by their complete number,
// the one text built from the three parts by the norm byte's kind:
//
//   "F…"  number, "-Z" and Z options, or number, a blank and completion codes
//   "I…"  number alone          "S…"  number, a blank, options
//   "T…"  number alone          other number and options run together
//
// Option codes are three characters, stored joined by "+" (A01+B02): a Z
// option is letter, digit, digit; a completion code (ATGA) letter, digit,
// letter; a "Y" anywhere marks a free-text option. The setters are the only
// write paths, so the options are always in the "+" form.
#include <QString>

class tPartNoRec {
 public:
  // The empty record.
  tPartNoRec() = default;
  // Each applies the setters in the order value, options, norm byte.
  static tPartNoRec Create(const QString& pValue);
  // Note the order: the second text is the norm byte, not the options.
  static tPartNoRec Create(const QString& pValue, const QString& pNormByte);
  static tPartNoRec Create(const QString& pValue, const QString& pOptions, const QString& pNormByte);
  static tPartNoRec Create(const tPartNoRec& pSource) { return pSource; }

  const QString& NormByte() const { return vNormByte; }
  const QString& Value() const { return vValue; }
  const QString& Options() const { return vOptions; }

  // Sets the number and clears options and norm byte.
  void SetValue(const QString& pValue);
  // Sets the options in the "+" form and clears the norm byte.
  void SetOptions(const QString& pOptions);
  void SetNormByte(const QString& pNormByte) { vNormByte = pNormByte; }

  // 1 "F", 2 "I", 3 "S", 4 "T", 0 for any other first character.
  quint8 GetNormByteKind() const;
  QString GetCompleteNumber() const;
  // The number followed directly by the options without "+".
  QString GetValueWithOptions() const;

  // "F2" and "F3" carry Z options, "F1" and "F2" completion codes; for "F9"
  // the option codes decide.
  bool HasZOptions() const;
  bool HasATGA() const;
  bool HasFreetext() const;
  // HasZOptions and the number ends in "-Z" (any case).
  bool NumberHasZOptionTag() const;
  QString NumberWithoutZOptionTag() const;
  bool ContainsDots() const;

  QString GetOptionsWithoutPlus() const;
  QString GetOptionsWithPlus() const { return vOptions; }
  // Whole three-character codes.
  int OptionCount() const;
  // The code at pIndex, counted from 1; empty outside the options.
  QString GetOption(int pIndex) const;
  // Whether a code shape occurs anywhere in the options ("+" included).
  bool OptionsContainZOptions() const;
  bool OptionsContainATGA() const;
  // The codes of one class run together. The options are read in blocks
  // of three while a block starts before the last character, so a single
  // character left over is not read and two form a short block.
  QString GetZOptionsFromOptions() const;
  QString GetATGAFromOptions() const;
  // Every block is a Z option or a completion code; true for no options.
  bool CheckOptionsValidFormat() const;
  // Sorts the codes ascending without regard to case; duplicates stay and
  // so does the norm byte.
  void SortOptions();

  // pOptions without "+" in groups of three from the left, joined by "+";
  // the last group may be shorter.
  static QString FormatOptionsWithPlus(const QString& pOptions);

 private:
  QString vNormByte;
  QString vValue;
  QString vOptions;
};
