#pragma once
// The options of one configurable base number in memory. A base number holds
// "." at its open positions (counted on the normalised number from 1); four
// kinds of option complete it:
//   completion  writes its value at an open position
//   ATGA        writes a value holding "9" or "Z" and adds a three-character code
//   Z option    adds a three-character code behind the number's "-Z" (position 99)
//   short data  an extra article record chosen by a pattern (position 0)
// Each option is an element keyed by its option key (ZUKEY): three characters
// of the position's attribute, for ATGA and Z options the three-character name
// and a "_", then a number template in which "_" and "." are wildcards.
//
// A position list holds the elements of one position and, for the number
// last given to SetMask, the masked list: per value the most specific option
// key that fits that number. Both indexes are sorted (without regard to case,
// as the catalogue's keys compare), so lookups do not scan; the masked list is
// computed again only when the number changes or special filters are set.
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "articles/PartNoRec.h"

class tPartNoPMDRawData;

enum tOptionKeyType { oktCompletion, oktATGA, oktZOption, oktShortData };

class tOptionKeyBaseDataElement {
 public:
  static constexpr int kZOptionPosition = 99;
  static constexpr int kShortDataPosition = 0;
  // PatternFirstWildcardPos of a pattern without wildcard.
  static constexpr int kNoWildcard = 999;

  // Sets the five fields; the record is made on the first read of RawData.
  // A copy of another element is made with LoadData after construction,
  // so that the record it copies is of this element's class.
  tOptionKeyBaseDataElement(const QString& pZUKEY, int pPosition, const QString& pValue,
                            const QString& pOptionName, const QString& pXDSAttrib);
  virtual ~tOptionKeyBaseDataElement();
  tOptionKeyBaseDataElement(const tOptionKeyBaseDataElement&) = delete;
  tOptionKeyBaseDataElement& operator=(const tOptionKeyBaseDataElement&) = delete;

  // Sets the five fields; with pOption, CopyFrom follows.
  void LoadData(const QString& pZUKEY, int pPosition, const QString& pValue, const QString& pOptionName,
                const QString& pXDSAttrib, const tOptionKeyBaseDataElement* pOption = nullptr);
  // The five fields, and a copy of pSource's record when it has one.
  void CopyFrom(const tOptionKeyBaseDataElement& pSource);

  tOptionKeyType OptionType() const;
  const QString& Key() const { return vZUKEY; }
  int Position() const { return vPosition; }
  const QString& Value() const { return vValue; }
  int ValueWidth() const { return int(vValue.size()); }
  const QString& OptionName() const { return vOptionName; }
  const QString& XDSAttrib() const { return vXDSAttrib; }
  QString ValueKey() const { return GetValueKeyFromValue(vValue, vOptionName); }
  QString PositionKey() const { return GetPositionKeyFromPosition(vPosition, vOptionName); }
  // The position as two digits; for position 99 a blank and the option name follow.
  static QString GetPositionKeyFromPosition(int pPosition, const QString& pOptionName);
  // Value, blank, option name, trimmed: a completion's key is its value, a
  // Z option's its name.
  static QString GetValueKeyFromValue(const QString& pValue, const QString& pOptionName);
  // The value; "value:name" for ATGA options, the name for Z options.
  QString ReadableOptionValue() const;
  // The option name holds "Y".
  bool HasFreetext() const { return vOptionName.contains(QLatin1Char('Y')); }

  // The number template of the key with the element's own value positions
  // as "_", trailing "_" removed; empty for short data.
  QString Pattern() const;
  int PatternLen() const { return int(Pattern().size()); }
  // Position (from 1) of the first "_" or "." of the pattern; kNoWildcard without one.
  int PatternFirstWildcardPos() const;
  // Whether pComparePattern (a number, "-" ignored) fits the pattern: "_"
  // and "." of the pattern match anything, and without pHardCheck so do
  // those of the number; the element's own value positions are not compared.
  bool MatchesPattern(const QString& pComparePattern, bool pHardCheck) const;
  // The position (from 1) of the option name among codes of three
  // characters, run together or joined by "+"; 0 when absent or for a
  // completion. With pRemoveNameFromList the code is cut out of pOptionList.
  int FindOptionNameInOptionList(QString& pOptionList, bool pRemoveNameFromList) const;

  // The option article's master data, made on first use.
  tPartNoPMDRawData* RawData();
  const tPartNoPMDRawData* RawDataIfAny() const { return vRawData.get(); }
  // The option description: sales text "ZD01" in the language; empty when missing.
  virtual QString GetDescription(const QString& pLangISO) const;
  // The language-free entry of sales text "FTXT"; empty without record or text.
  QString Freetext() const;
  // Stores "name=value" as that entry with the current time; the value
  // loses a leading repetition of the name and its "=" or ":". Without a
  // record nothing happens.
  void SetFreetext(const QString& pValue);

 protected:
  // A new empty record of the option kind.
  virtual std::unique_ptr<tPartNoPMDRawData> CreateRawData() const;

 private:
  QString vZUKEY;
  int vPosition;
  QString vValue;
  QString vOptionName;
  QString vXDSAttrib;
  std::unique_ptr<tPartNoPMDRawData> vRawData;
};

// The catalogue's element: its record is a catalogue article record.
class tOptionKeyBaseDataElementLMR : public tOptionKeyBaseDataElement {
 public:
  using tOptionKeyBaseDataElement::tOptionKeyBaseDataElement;

 protected:
  std::unique_ptr<tPartNoPMDRawData> CreateRawData() const override;
};

// Elements by key, sorted without regard to case; not owning.
class tOptionKeyIndex {
 public:
  int Count() const { return int(vItems.size()); }
  // In key order; none outside 0..Count - 1.
  tOptionKeyBaseDataElement* At(int pIndex) const;
  const QString& KeyAt(int pIndex) const { return vItems[size_t(pIndex)].first; }
  tOptionKeyBaseDataElement* Find(const QString& pKey) const;
  // False, and nothing changes, when the key is present.
  bool Insert(const QString& pKey, tOptionKeyBaseDataElement* pEntry);
  // The entry of a present key becomes pEntry.
  void Replace(const QString& pKey, tOptionKeyBaseDataElement* pEntry);
  void Clear() { vItems.clear(); }

 private:
  // The first entry whose key does not sort before pKey.
  std::vector<std::pair<QString, tOptionKeyBaseDataElement*>>::const_iterator LowerBound(
      const QString& pKey) const;

  std::vector<std::pair<QString, tOptionKeyBaseDataElement*>> vItems;
};

class tOptionKeyPositionList {
 public:
  explicit tOptionKeyPositionList(int pPosition);
  ~tOptionKeyPositionList();
  tOptionKeyPositionList(const tOptionKeyPositionList&) = delete;
  tOptionKeyPositionList& operator=(const tOptionKeyPositionList&) = delete;

  // Takes the element and empties the mask; false when its key is present,
  // and then pKeyEntry keeps it.
  bool AddEntry(std::unique_ptr<tOptionKeyBaseDataElement>& pKeyEntry);
  // Mask, index and elements go; value width -1.
  void ClearList();
  void ClearMask();
  // The masked list for pMask (number without Z tag, hard check); true.
  bool SetMask(const tPartNoRec& pMask);
  // The masked element of the value key (trimmed); none without a mask.
  tOptionKeyBaseDataElement* GetOptionForValue(const QString& pValue, const QString& pOptionName) const;
  tOptionKeyBaseDataElement* GetOptionForValue(const QString& pValueKey) const;
  // The first masked element, in key order, with value pValue that is a
  // completion or whose name is in pOptionList (removed from it when asked).
  tOptionKeyBaseDataElement* SearchOptionForValueAndOptionList(const QString& pValue, QString& pOptionList,
                                                               bool pRemoveNameFromList) const;
  bool IsZOptionPosition() const { return vPosition == tOptionKeyBaseDataElement::kZOptionPosition; }
  void AddSpecialFilter(const QString& pKey) { vFilterList.append(pKey); }
  void ClearSpecialFilters() { vFilterList.clear(); }
  // No filter set, or the value key is one of them.
  bool MatchesSpecialFilters(const QString& pValueKey) const;

  int Position() const { return vPosition; }
  // Every element by option key.
  const tOptionKeyIndex& CompleteList() const { return vCompleteIndexList; }
  // The elements valid for UsedMask by value key.
  const tOptionKeyIndex& MaskedList() const { return vMaskedIndexList; }
  const tPartNoRec& UsedMask() const { return vUsedMask; }
  int ValueWidth() const { return vValueWidth; }
  void SetValueWidth(int pValue) { vValueWidth = pValue; }
  int UsedBaseCompareLength() const { return vUsedBaseCompareLength; }
  void SetUsedBaseCompareLength(int pValue) { vUsedBaseCompareLength = pValue; }
  int UsedBaseCompareLengthRecCount() const { return vUsedBaseCompareLengthRecCount; }
  void SetUsedBaseCompareLengthRecCount(int pValue) { vUsedBaseCompareLengthRecCount = pValue; }
  const QString& XDSAttrib() const { return vXDSAttrib; }
  void SetXDSAttrib(const QString& pValue) { vXDSAttrib = pValue; }

 private:
  int vPosition;
  std::vector<std::unique_ptr<tOptionKeyBaseDataElement>> vCompleteList;  // insertion order
  tOptionKeyIndex vCompleteIndexList;
  tOptionKeyIndex vMaskedIndexList;
  tPartNoRec vUsedMask;
  int vValueWidth = -1;
  int vUsedBaseCompareLength = 0;
  int vUsedBaseCompareLengthRecCount = 0;
  QString vXDSAttrib;
  QStringList vFilterList;
};

// The position lists of one base number, in the order they were made.
class tOptionKeyList {
 public:
  tOptionKeyList();
  ~tOptionKeyList();
  tOptionKeyList(const tOptionKeyList&) = delete;
  tOptionKeyList& operator=(const tOptionKeyList&) = delete;

  // The list of the position, made and appended when missing.
  tOptionKeyPositionList* AddEntry(int pPosition);
  tOptionKeyPositionList* GetPositionList(int pPosition) const;
  // None outside 0..ListCount - 1.
  tOptionKeyPositionList* GetList(int pIndex) const;
  int ListCount() const { return int(vList.size()); }
  // The position of the first list, in list order, above pStartAfter; -1 when none.
  int GetNextPosition(int pStartAfter) const;
  // Every list goes and the base number is emptied.
  void ClearList();

  // The readable base number the lists were loaded for.
  const tPartNoRec& BasePartNo() const { return vBasePartNo; }
  void SetBasePartNo(const tPartNoRec& pValue) { vBasePartNo = pValue; }

 private:
  std::vector<std::unique_ptr<tOptionKeyPositionList>> vList;
  tPartNoRec vBasePartNo;
};
