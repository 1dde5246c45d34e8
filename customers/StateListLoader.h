#pragma once
// The states or regions an address may carry, each with a key (such as an
// abbreviation) and a display text; the usage decides which of the two is
// stored in an address.
#include <QString>
#include <memory>
#include <vector>

enum TAddressStateEntryUsage { aseUseKey = 0, aseUseText = 1 };

class TAdddressStateEntry {
 public:
  TAdddressStateEntry(const QString& pKey, const QString& pText, int pUsage);

  // The key, or the text when the key is empty.
  QString Key() const { return vKey.isEmpty() ? vText : vKey; }
  // The text, or the key when the text is empty.
  QString Text() const { return vText.isEmpty() ? vKey : vText; }
  // What an address stores: the key or the text by usage, else empty.
  QString UsedEntryText() const;
  int Usage() const { return vUsage; }

 private:
  QString vKey;
  QString vText;
  int vUsage;
};

class TAddressStateListLoader {
 public:
  virtual ~TAddressStateListLoader() = default;

  bool Add(const QString& pKey, const QString& pText, int pUsage);
  int Count() const { return int(vStatesList.size()); }
  // The entry at pIndex in the order of adding; none outside the list.
  const TAdddressStateEntry* Entry(int pIndex) const;

 protected:
  std::vector<std::unique_ptr<TAdddressStateEntry>> vStatesList;
};
