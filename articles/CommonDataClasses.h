#pragma once
// Value types the article layer shares: an article's weight and its
// dimensions, each with a unit and the conversions between the units the
// catalogue uses, one text in one language and a text in several
// languages. Every value is a nullable record, so "assigned" always means
// the record's assigned flag.
#include <QString>
#include <memory>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"

// A weight in "G", "KG" or "T" (other unit codes are kept but not
// converted), or a weight that is only available on request.
class TWeight {
 public:
  // Value, unit and on-request flag unassigned.
  TWeight() { Clear(); }

  void Clear();
  // Copies value and unit; the on-request flag becomes assigned, true when
  // the value or the unit is unassigned.
  bool LoadFromSource(const TAtomarFloat& pValue, const TAtomarString& pWUnit);
  bool LoadFromSource(const TAtomarFloat& pValue, const TAtomarString& pWUnit,
                      const TAtomarBoolean& pOnRequest);
  bool LoadFromSource(const TWeight& pSource);

  // Adds another weight for totals (carts, mixed articles). A total starts
  // from an assigned weight, e.g. 0 with an assigned empty unit; an addend
  // on request makes the total on request with value 0. The addend is
  // converted to this weight's unit; an addend without unit counts in it.
  void AddWeight(const TWeight& pAdd);
  // The weight in pUnit (empty: its own unit); units compare in upper
  // case. Unassigned for a pair of units without conversion.
  TAtomarFloat GetAsUnit(const QString& pUnit) const;
  // Value with 3 decimals for "KG", 2 or none for "G" (as the value has
  // decimals), 2 otherwise, and a blank and the unit with pWithUnit. Empty
  // when not Assigned, on request, or a zero "OZ" weight.
  QString GetAsText(bool pWithUnit = true) const;

  const TAtomarFloat& Value() const { return vValue; }
  void SetValue(const TAtomarFloat& pValue) { vValue = pValue; }
  const TAtomarString& WUnit() const { return vWUnit; }
  void SetWUnit(const TAtomarString& pWUnit) { vWUnit = pWUnit; }
  const TAtomarBoolean& OnRequest() const { return vOnRequest; }
  void SetOnRequest(const TAtomarBoolean& pOnRequest) { vOnRequest = pOnRequest; }
  // Value and unit assigned, or on request.
  bool Assigned() const;

 private:
  TAtomarFloat vValue;
  TAtomarString vWUnit;
  TAtomarBoolean vOnRequest;
};

// Length, width and height in "MM", "CM" or "M".
class TDimensions {
 public:
  TDimensions() { Clear(); }

  void Clear();
  bool LoadFromSource(const TDimensions& pSource);

  // One value in pUnit (empty: the stored unit), units compared in upper
  // case; a pair of units without conversion leaves the stored value.
  TAtomarFloat GetLengthAs(const QString& pUnit) const;
  TAtomarFloat GetWidthAs(const QString& pUnit) const;
  TAtomarFloat GetHeightAs(const QString& pUnit) const;
  // "W U x L U x H U" with two decimals each, width first; empty when not
  // Assigned.
  QString GetAsText() const;

  const TAtomarFloat& Length() const { return vLength; }
  void SetLength(const TAtomarFloat& pValue) { vLength = pValue; }
  const TAtomarFloat& Width() const { return vWidth; }
  void SetWidth(const TAtomarFloat& pValue) { vWidth = pValue; }
  const TAtomarFloat& Height() const { return vHeight; }
  void SetHeight(const TAtomarFloat& pValue) { vHeight = pValue; }
  const TAtomarString& MUnit() const { return vMUnit; }
  void SetMUnit(const TAtomarString& pValue) { vMUnit = pValue; }
  // All three values and the unit assigned.
  bool Assigned() const;

 private:
  TAtomarFloat ConvertedTo(const TAtomarFloat& pValue, const QString& pUnit) const;

  TAtomarFloat vLength;
  TAtomarFloat vWidth;
  TAtomarFloat vHeight;
  TAtomarString vMUnit;
};

class TLangText {
 public:
  // Text assigned and empty, change date unassigned.
  explicit TLangText(const QString& pLangISO);
  TLangText(const QString& pLangISO, const TAtomarString& pVal);
  TLangText(const QString& pLangISO, const TAtomarString& pVal, const TAtomarDateTime& pDate);
  TLangText(const TLangText& pSource) = default;
  TLangText& operator=(const TLangText& pSource) = default;

  bool LoadFromSource(const TLangText& pSource);
  // Empty ISO code, text and date unassigned.
  void Clear();

  const QString& LangISO() const { return vLangISO; }
  const TAtomarString& Text() const { return vText; }
  void SetText(const TAtomarString& pText) { vText = pText; }
  const TAtomarDateTime& Changed() const { return vChanged; }
  void SetChanged(const TAtomarDateTime& pChanged) { vChanged = pChanged; }

 private:
  QString vLangISO;
  TAtomarString vText;
  TAtomarDateTime vChanged;
};

// The texts of one item in the order added; a language is found by its
// upper-cased ISO code, the first entry of a language wins, and there is no
// fallback to another language. New entries keep the ISO code as passed.
class TMultiLangText {
 public:
  TMultiLangText() = default;
  TMultiLangText(const TMultiLangText& pSource);
  TMultiLangText& operator=(const TMultiLangText& pSource);

  void Clear() { vItems.clear(); }
  int Count() const { return int(vItems.size()); }
  // The entry at pIndex (0 … Count - 1), owned by the list.
  TLangText* Items(int pIndex) const;

  // Appends a copy of every entry of the source; the list is not emptied.
  bool LoadFromSource(const TMultiLangText& pSource);
  bool LangISOExists(const QString& pLangISO) const;
  // The entry of the language, owned by the list; none when missing.
  TLangText* GetAsLangText(const QString& pLangISO) const;

  // Finds the entry of the language or appends a new one, then sets its
  // text and change date (unassigned unless given).
  void SetLangText(const QString& pLangISO, const QString& pData);
  void SetLangText(const QString& pLangISO, const TAtomarString& pData);
  void SetLangText(const QString& pLangISO, const TAtomarString& pData, const TAtomarDateTime& pChanged);
  void SetLangText(const TLangText& pData);

  // Appends the texts of pMLText language by language, with a line break
  // (CR LF) between two non-empty texts when pWithCRLF; an entry takes the
  // later change day of the two.
  void AddMultiLangText(const TMultiLangText& pMLText, bool pWithCRLF);

 private:
  TLangText& EntryFor(const QString& pLangISO);

  std::vector<std::unique_ptr<TLangText>> vItems;
};
