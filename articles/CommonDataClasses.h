#pragma once
// Value types the article layer shares: one text in one language and a
// text in several languages. Every value is a nullable record, so
// "assigned" always means the record's assigned flag.
#include <QString>
#include <memory>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"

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
// upper-cased ISO code, the first entry of a language wins.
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

 private:
  std::vector<std::unique_ptr<TLangText>> vItems;
};
