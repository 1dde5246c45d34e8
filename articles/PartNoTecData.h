#pragma once
// The technical data of one article: entries of type (e.g. tree type and
// version), title and value, in the order loaded. The catalogue article
// record owns the list; the article loader adds each type and title once.
#include <QString>
#include <memory>
#include <vector>

class tPartNoTecData {
 public:
  tPartNoTecData() = default;
  tPartNoTecData(const QString& pTDType, const QString& pTitle, const QString& pValue)
      : vType(pTDType), vTitle(pTitle), vValue(pValue) {}

  bool LoadFrom(const QString& pTDType, const QString& pTitle, const QString& pValue);
  bool LoadFrom(const tPartNoTecData& pData);

  const QString& TDType() const { return vType; }
  const QString& Title() const { return vTitle; }
  const QString& Value() const { return vValue; }

 private:
  QString vType;
  QString vTitle;
  QString vValue;
};

class tPartNoTecDataList {
 public:
  tPartNoTecDataList() = default;
  tPartNoTecDataList(const tPartNoTecDataList& pSource);
  tPartNoTecDataList& operator=(const tPartNoTecDataList& pSource);

  // No entries, not loaded.
  void Clear();
  // Clear, then a copy of every entry and of LOADED.
  bool LoadFrom(const tPartNoTecDataList& pSource);
  // Appends the entry and owns it; without one nothing happens.
  tPartNoTecData* Add(std::unique_ptr<tPartNoTecData>&& pData);
  int Count() const { return int(vItems.size()); }
  // The entry at pIndex (0 … Count - 1), owned by the list; none outside.
  tPartNoTecData* Items(int pIndex) const;
  // The first entry whose type and title equal these exactly.
  tPartNoTecData* TecDataTitleExists(const QString& pTDType, const QString& pTDTitle) const;

  // The technical data were loaded.
  bool LOADED = false;

 private:
  std::vector<std::unique_ptr<tPartNoTecData>> vItems;
};
