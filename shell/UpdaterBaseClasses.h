#pragma once
// The update vocabulary that Lumora, Tidewell and Menderby share: an update
// entry (type, kind, release, sub-release, version, base version, status),
// its description read from an update INI, a version filter, and one sorted
// list over any kind of entry with release queries and searches.
//
// Versions are fixed-point numbers held as counts of ten-thousandths; their
// text always has "." as decimal point, whatever the locale. Every decision
// is logged as a tab-separated line whose first field names the step; those
// lines are read by people and tools, so their texts stay as they are.
// Nothing here throws: a refused change answers false and logs why.
#include <QList>
#include <QPair>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

class TIniFile;

// A version as a count of ten-thousandths (2.5 is 25000).
using TUpdateVersion = qint64;
inline constexpr TUpdateVersion kUpdateVersionScale = 10000;

// Update types (vType).
inline constexpr quint8 utSoftware = 1;
inline constexpr quint8 utData = 2;
inline constexpr quint8 utConfigurator = 3;
inline constexpr quint8 utNone = 255;

// Update kinds (vDST).
inline constexpr quint8 udCopy = 1;
inline constexpr quint8 udReplace = 2;
inline constexpr quint8 udDiffDB = 3;
inline constexpr quint8 udNotGiven = 98;  // prerequisites, filter entries, the program's own version
inline constexpr quint8 udInstallation = 99;
inline constexpr quint8 udNone = 255;

enum tUpdateStatus { usUnknown, usOnline, usLocal, usInstalled, usUnused };

// A decimal number with "." as decimal point (blanks around it, a sign, and
// digits on either side of the point), taken to the nearest ten-thousandth
// with halves away from zero. Anything else, also "1,5", gives 0.
TUpdateVersion UpdateVersionFromText(const QString& pText);
// Four decimals, "." as decimal point, no digit grouping: "2.5000".
QString UpdateVersionToKeyText(TUpdateVersion pVersion);
// The version of a software entry made from a program's file version
// a.b.c.d: a + "." + b + c + d written one after the other ("3.2.0.12"
// gives 3.2012). False when a is no number. The form sorts wrongly once b,
// c or d exceed 9, which is why the build refuses such a version.
bool ProgramVersionToUpdateVersion(const QString& pFileVersion, TUpdateVersion& pVersion);
// "SOFTWARE", "DATA", "CONF" (exactly) give 1, 2, 3; anything else 255.
quint8 UpdateTypeFromText(const QString& pText);
// "DIFFDB", "REPLACE", "INSTALLATION" (exactly) give 3, 2, 99; anything
// else, also an empty text, copy (1).
quint8 UpdateKindFromText(const QString& pText);

// ---- update entry -----------------------------------------------------------

class tUpdate {
 public:
  // An empty entry as Clear leaves it.
  tUpdate();
  // The release and sub-release are stored upper-cased.
  tUpdate(quint8 pType, TUpdateVersion pBaseVersion, TUpdateVersion pVersion, const QString& pSubRelease,
          const QString& pRelease, quint8 pDST);
  tUpdate(quint8 pType, TUpdateVersion pVersion, const QString& pSubRelease, const QString& pRelease,
          quint8 pDST);
  // Copies everything, the status included.
  tUpdate(const tUpdate& pSource) = default;
  tUpdate& operator=(const tUpdate&) = delete;
  virtual ~tUpdate() = default;

  // Type and kind 255, release, sub-release and versions emptied.
  virtual void Clear();

  quint8 UpdateType() const { return vType; }
  quint8 UpdateDST() const { return vDST; }
  const QString& UpdateRelease() const { return vRelease; }
  const QString& UpdateSubRelease() const { return vSubRelease; }
  TUpdateVersion UpdateVersion() const { return vVersion; }
  TUpdateVersion UpdateBaseVersion() const { return vBaseVersion; }
  tUpdateStatus UpdateStatus() const { return vStatus; }
  QString UpdateStatusAsString() const;

  // Stored as given (no upper-casing).
  void SetUpdateRelease(const QString& pRelease) { vRelease = pRelease; }
  void SetUpdateSubRelease(const QString& pSubRelease) { vSubRelease = pSubRelease; }
  void SetUpdateVersion(TUpdateVersion pVersion) { vVersion = pVersion; }
  void SetUpdateBaseVersion(TUpdateVersion pVersion) { vBaseVersion = pVersion; }

  // Allowed: from usUnknown to any status; usOnline to usOnline, usLocal or
  // usInstalled; usLocal to usLocal, usInstalled or usUnused; usInstalled
  // to usUnknown or usInstalled; usUnused to itself. Any other change keeps
  // the status, logs "cannot set new Status" and answers false.
  bool SetUpdateStatus(tUpdateStatus pStatus);

  // A type other than 255; software with an empty sub-release or a
  // release; a version above 0; not unused.
  bool MakesSense() const;

  // "DCR1_02.5000": type letter, kind letter, release, sub-release (when
  // asked and present), "_", the version with a "0" before it below 10.
  QString GetKey(bool pWithSubRelease) const;

  // Same type, kind, release and sub-release (with case) and version.
  bool SameUpdate(const tUpdate& pOther) const;

 protected:
  quint8 vType = utNone;
  quint8 vDST = udNone;
  QString vRelease;
  QString vSubRelease;
  TUpdateVersion vVersion = 0;
  TUpdateVersion vBaseVersion = 0;
  tUpdateStatus vStatus = usUnknown;
};

// The sort order of every update list: type as a signed byte (so 255
// comes first), release (ordinal, with case), sub-release upper-cased,
// version, kind. Negative, 0 or positive; a null entry compares equal.
int CompareUpdates(const tUpdate* pA, const tUpdate* pB);

// ---- version filter ---------------------------------------------------------

enum tUpdateFilterVersionBorderType { vbtNone, vbtLowBorder, vbtHighBorder };

class tUpdateFilterEntry : public tUpdate {
 public:
  tUpdateFilterEntry(quint8 pType, tUpdateFilterVersionBorderType pBorderType, TUpdateVersion pVersion,
                     const QString& pSubRelease, const QString& pRelease);

  tUpdateFilterVersionBorderType BorderType() const { return vBorderType; }

  // Same type; release and sub-release equal without regard to case.
  bool MatchesTypeAndRelease(const tUpdate& pUpdate) const;
  bool MatchesTypeAndRelease(quint8 pType, const QString& pRelease, const QString& pSubRelease) const;
  // vbtNone always; a low border passes newer versions, a high border older ones.
  bool MatchesVersion(const tUpdate& pUpdate) const;

 private:
  tUpdateFilterVersionBorderType vBorderType;
};

class tUpdateFilterList {
 public:
  // An existing entry of that type, release and sub-release is raised to a
  // greater version ("Change Filter" line) and keeps its border; otherwise
  // a new entry is added ("Add Filter" line).
  bool Add(quint8 pType, const QString& pRelease, tUpdateFilterVersionBorderType pBorderType,
           TUpdateVersion pVersion, const QString& pSubRelease);
  tUpdateFilterEntry* Find(quint8 pType, const QString& pRelease, const QString& pSubRelease) const;
  // An empty filter passes everything; otherwise every matching entry must
  // pass the version, and an update no entry matches is refused.
  bool FilterOK(const tUpdate& pUpdate) const;

  int Count() const { return int(vItems.size()); }
  tUpdateFilterEntry* Items(int pIndex) const { return vItems.at(size_t(pIndex)).get(); }
  void Clear() { vItems.clear(); }

 private:
  std::vector<std::unique_ptr<tUpdateFilterEntry>> vItems;
};

// ---- the list -----------------------------------------------------------------

// A sorted list of update entries with its own filter. An owning list frees
// its entries; a list with the owner flag off only points into others
// (install and download lists) and never frees them.
template <class T>
class tUpdateList {
 public:
  explicit tUpdateList(bool pOwnsObjects = true) : vOwnsObjects(pOwnsObjects) {}
  tUpdateList(const tUpdateList&) = delete;
  tUpdateList& operator=(const tUpdateList&) = delete;
  virtual ~tUpdateList() { Clear(); }

  bool OwnsObjects() const { return vOwnsObjects; }
  void SetOwnsObjects(bool pOwns) { vOwnsObjects = pOwns; }

  int Count() const { return int(vItems.size()); }
  T* Items(int pIndex) const {
    return pIndex >= 0 && pIndex < Count() ? vItems[size_t(pIndex)].get() : nullptr;
  }
  T* operator[](int pIndex) const { return Items(pIndex); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  // Adds at the end; the index of the new item. A list that does not own
  // its items must be given ones that others own.
  int Add(std::unique_ptr<T> pItem) {
    vItems.push_back(std::move(pItem));
    return Count() - 1;
  }
  int Add(T* pItem) { return Add(std::unique_ptr<T>(pItem)); }
  // Removes the item; an owning list frees it.
  void Delete(int pIndex) {
    if (pIndex < 0 || pIndex >= Count()) return;
    Drop(vItems[size_t(pIndex)]);
    vItems.erase(vItems.begin() + pIndex);
  }
  int IndexOf(const T* pItem) const {
    for (int i = 0; i < Count(); ++i)
      if (vItems[size_t(i)].get() == pItem) return i;
    return -1;
  }
  void Remove(const T* pItem) { Delete(IndexOf(pItem)); }
  void Clear() {
    for (auto& tItem : vItems) Drop(tItem);
    vItems.clear();
  }
  void Sort() {
    std::stable_sort(vItems.begin(), vItems.end(),
                     [](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                       return CompareUpdates(a.get(), b.get()) < 0;
                     });
  }

  tUpdateFilterList& Filter() { return vFilterList; }
  const tUpdateFilterList& Filter() const { return vFilterList; }

  // Index of the first item with the same type, kind, release and
  // sub-release (with case) and version; -1 when none.
  int Exists(const tUpdate& pUpdate) const {
    return Exists(pUpdate.UpdateType(), pUpdate.UpdateDST(), pUpdate.UpdateVersion(),
                  pUpdate.UpdateSubRelease(), pUpdate.UpdateRelease());
  }
  int Exists(quint8 pType, quint8 pDST, TUpdateVersion pVersion, const QString& pSubRelease,
             const QString& pRelease) const {
    return IndexWhere([&](const T& u) {
      return u.UpdateType() == pType && u.UpdateDST() == pDST && u.UpdateRelease() == pRelease &&
             u.UpdateSubRelease() == pSubRelease && u.UpdateVersion() == pVersion;
    });
  }
  // Same type, release with case, sub-release without; any version.
  int Exists(quint8 pType, const QString& pRelease, const QString& pSubRelease) const {
    return IndexWhere([&](const T& u) {
      return u.UpdateType() == pType && u.UpdateRelease() == pRelease &&
             SameText(u.UpdateSubRelease(), pSubRelease);
    });
  }
  // Same type, release and sub-release without case, same version; any kind.
  int Exists(quint8 pType, const QString& pRelease, TUpdateVersion pVersion,
             const QString& pSubRelease) const {
    return IndexWhere([&](const T& u) {
      return u.UpdateType() == pType && SameText(u.UpdateRelease(), pRelease) &&
             SameText(u.UpdateSubRelease(), pSubRelease) && u.UpdateVersion() == pVersion;
    });
  }

  // The first item of that type and release (with case) and, when asked,
  // sub-release (without case); nullptr when none.
  T* FindFirst(quint8 pType, const QString& pRelease, bool pUseSubRelease, const QString& pSubRelease) const {
    for (int i = 0; i < Count(); ++i)
      if (Matches(*vItems[size_t(i)], pType, pRelease, pUseSubRelease, pSubRelease)) return Items(i);
    return nullptr;
  }
  // The next item after pUpd with its type, release and, when asked, sub-release.
  T* FindNext(const T* pUpd, bool pUseSubRelease) const {
    if (!pUpd) return nullptr;
    for (int i = IndexOf(pUpd) + 1; i > 0 && i < Count(); ++i)
      if (Matches(*vItems[size_t(i)], pUpd->UpdateType(), pUpd->UpdateRelease(), pUseSubRelease,
                  pUpd->UpdateSubRelease()))
        return Items(i);
    return nullptr;
  }
  // As FindFirst from the end: on a sorted list the highest version.
  T* FindLast(quint8 pType, const QString& pRelease, bool pUseSubRelease, const QString& pSubRelease) const {
    for (int i = Count() - 1; i >= 0; --i)
      if (Matches(*vItems[size_t(i)], pType, pRelease, pUseSubRelease, pSubRelease)) return Items(i);
    return nullptr;
  }
  int GetUpdateCount(quint8 pType, const QString& pRelease, bool pUseSubRelease,
                     const QString& pSubRelease) const {
    int tCount = 0;
    for (T* u = FindFirst(pType, pRelease, pUseSubRelease, pSubRelease); u; u = FindNext(u, pUseSubRelease))
      ++tCount;
    return tCount;
  }

  // Walks the list counting each item of the type whose release differs
  // from the one counted last: on a sorted list the number of releases.
  // Types outside 1 to 3 give 0.
  int GetReleaseCount(quint8 pType) const {
    int tCount = 0;
    WalkReleases(pType, [&](const QString&) {
      ++tCount;
      return false;
    });
    return tCount;
  }
  // The release at that place of the same walk; beyond the last, the last
  // one; an empty text for types outside 1 to 3.
  QString GetReleaseFromIndex(quint8 pType, int pIndex) const {
    QString tLast;
    int tAt = -1;
    WalkReleases(pType, [&](const QString& pRelease) {
      tLast = pRelease;
      return ++tAt == pIndex;
    });
    return tLast;
  }

 private:
  static bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
  static bool Matches(const T& u, quint8 pType, const QString& pRelease, bool pUseSubRelease,
                      const QString& pSubRelease) {
    return u.UpdateType() == pType && u.UpdateRelease() == pRelease &&
           (!pUseSubRelease || SameText(u.UpdateSubRelease(), pSubRelease));
  }
  template <class F>
  int IndexWhere(F pTest) const {
    for (int i = 0; i < Count(); ++i)
      if (vItems[size_t(i)] && pTest(*vItems[size_t(i)])) return i;
    return -1;
  }
  // Calls pVisit for each new release of the type until it answers true.
  template <class F>
  void WalkReleases(quint8 pType, F pVisit) const {
    if (pType < utSoftware || pType > utConfigurator) return;
    bool tAny = false;
    QString tLast;
    for (const auto& tItem : vItems) {
      if (!tItem || tItem->UpdateType() != pType) continue;
      if (tAny && tItem->UpdateRelease() == tLast) continue;
      tAny = true;
      tLast = tItem->UpdateRelease();
      if (pVisit(tLast)) return;
    }
  }
  void Drop(std::unique_ptr<T>& pItem) {
    if (!vOwnsObjects) (void)pItem.release();
    pItem.reset();
  }

  std::vector<std::unique_ptr<T>> vItems;
  bool vOwnsObjects;
  tUpdateFilterList vFilterList;
};

// ---- update description -------------------------------------------------------

// An update described by its INI file:
//   [VERSION]      TYPE, SUBTYPE, RELEASE, SUBRELEASE, NUMBER
//   [PREREQUISITE] NUMBER...=type,release[,sub-release],version
//   [INFO]         TEXTxx / LINKxx by language, "XX" for every language
class tUpdateInfo : public tUpdate {
 public:
  tUpdateInfo();
  // The release and sub-release are stored as given.
  tUpdateInfo(quint8 pType, TUpdateVersion pVersion, const QString& pSubRelease, const QString& pRelease,
              quint8 pDST);
  // Loads the file (see Loaded).
  explicit tUpdateInfo(const QString& pIniFile);
  // Entry fields, status and a deep copy of the prerequisites; texts,
  // links, path and size are not copied.
  tUpdateInfo(const tUpdateInfo& pSource);

  void Clear() override;

  // False for a missing or unreadable file and for a description that
  // breaks a rule; LoadFromFile records the path, LoadFromString clears it.
  bool LoadFromFile(const QString& pIniFile);
  bool LoadFromString(const QString& pText);
  // Bytes as a file holds them (an INI read out of an archive); clears the path.
  bool LoadFromBytes(const QByteArray& pBytes);

  // The text of the language, else the "XX" text, else empty.
  QString GetText(const QString& pLangISO) const;
  QString GetLink(const QString& pLangISO) const;

  const tUpdateList<tUpdate>& PreRequisites() const { return vPreRequisites; }
  int PreRequisiteCount() const { return vPreRequisites.Count(); }
  tUpdate* Prerequisite(int pIndex) const { return vPreRequisites.Items(pIndex); }

  const QString& IniFilePath() const { return vIniPath; }
  bool Loaded() const { return vLoaded; }
  qint64 SizeInBytes() const { return vSize; }
  void SetSizeInBytes(qint64 pSize) { vSize = pSize; }
  bool IsInstalled() const { return vIsInstalled; }
  // True also sets the status usInstalled (false when that change is refused).
  bool SetIsInstalled(bool pInstalled);

 private:
  bool LoadFromIni(const TIniFile& pIni);
  bool LoadPreRequisites(const TIniFile& pIni);
  bool ReadPreRequisites(const TIniFile& pIni);
  bool LoadInfo(const TIniFile& pIni);
  static QString LookupLanguage(const QList<QPair<QString, QString>>& pList, const QString& pLangISO);

  tUpdateList<tUpdate> vPreRequisites;
  QString vIniPath;
  bool vLoaded = false;
  qint64 vSize = 0;
  QList<QPair<QString, QString>> vTexts;  // language code, text
  QList<QPair<QString, QString>> vLinks;
  bool vIsInstalled = false;
};
