#pragma once
// The option selection of one user object (article details, carts, search,
// grids, exports, the part-number controller): the base number of a
// configurable order number, its option lists, the options selected, the
// classified number they give, and the article record of that number, mixed
// from the base article and the selected options (PMDMixer.h).
//
// Selected completions and ATGA options are kept one per position (key
// "07", "09", …); Z options under "99 <name>", the same name more than
// once when the catalogue allows it. The selection holds copies of the
// loader's elements, each with its article record.
//
// Every user creates a controller of its own over a new option-list
// loader, the shared article loader and the shared analyser of the
// composition root (NewXDSDataControllerLMR).
//
// SetPartNo errors (LastError):
//   10501 the number cannot be normalised
//   10502 neither the number nor a base number derived from it has an ABX row
//   10510 loading the option lists of the base number failed
//   10520 + position  the number's characters at that position match no option
//   10599 option codes are left over after all Z options were taken
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "articles/PartNoNormalizer.h"
#include "articles/PartNoPMDDataLoaderTemplate.h"
#include "articles/PartNoRec.h"
#include "articles/XDSOptionKeyList.h"

class tDBBackend;
class tOptionListLoaderTemplate;
class tPMDMixer;
class tPartNoPMDDataLoaderLMR;
class tPartNoPMDRawData;
class tXDSAnalyzer;

class tXDSDataController {
 public:
  static constexpr qint32 kErrNone = 0;
  static constexpr qint32 kErrNormalize = 10501;
  static constexpr qint32 kErrNoABX = 10502;
  static constexpr qint32 kErrLoadOptions = 10510;
  static constexpr qint32 kErrPosition = 10520;
  static constexpr qint32 kErrOptionsLeft = 10599;

  using TNotifyEvent = std::function<void(tXDSDataController* Sender)>;
  using TZOptRepeatedSelectionOK = std::function<bool()>;
  using tElementList = std::vector<std::unique_ptr<tOptionKeyBaseDataElement>>;

  // Takes pXDSLoader over; the analyser stays shared.
  tXDSDataController(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader, tXDSAnalyzer* pXDSAnalyzer,
                     const QString& pDataLanguage, TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK);
  virtual ~tXDSDataController();
  tXDSDataController(const tXDSDataController&) = delete;
  tXDSDataController& operator=(const tXDSDataController&) = delete;

  // The analyser reads the loader's schema tables.
  bool Init();
  // A base or classified number; pPartNo without norm byte is read as a
  // complete number text ("8KV5212-0AB00-0BA0-Z A01"). True when LastError is 0.
  bool SetPartNo(const tPartNoRec& pPartNo);
  // pFreetext holds "name:text" or "name=text" lines for free-text options.
  bool SetPartNo(const tPartNoRec& pPartNo, const QString& pFreetext);

  // A copy of pEntry joins the selection (for a completion or ATGA option
  // in place of the one of its position); the copy, none on failure.
  tOptionKeyBaseDataElement* AddSelectedOption(tOptionKeyBaseDataElement* pEntry);
  // pEntry must be an element of the selection; it is freed.
  bool RemoveSelectedOption(const tOptionKeyBaseDataElement* pEntry);
  // 99: every Z option.
  bool RemoveSelectedOptionForPosition(int pPosition);
  void ClearSelectedOptions();
  void ClearSelectedZOptions();
  // None on a bad index.
  tOptionKeyBaseDataElement* GetSelectedCompletion(int pIndex) const;
  tOptionKeyBaseDataElement* GetSelectedZOptionData(int pIndex) const;
  tOptionKeyBaseDataElement* GetSelectedPositionData(int pPosition) const;
  int SelectedCompletionsCount() const { return int(vSelectedCompletions.size()); }
  int SelectedZOptionCount() const { return int(vSelectedZOptions.size()); }
  // Selected completions that carry an option name.
  int SelectedATGACount() const;

  // The element at an index of a position's option keys, or of its masked
  // list; with loading on its record (option kind) is loaded first. None
  // on a bad index or a failed load.
  tOptionKeyBaseDataElement* GetXDSKeyEntryNrFromCompleteList(int pPosition, int pIndex);
  tOptionKeyBaseDataElement* GetXDSKeyEntryNrFromMaskedList(int pPosition, int pIndex);
  bool LoadRawData(tOptionKeyBaseDataElement* pElem, tPartNoLoaderParts pToLoad);

  // The base number completed by the selection, readable.
  tPartNoRec PartNoClassified();
  bool PartNoIsComplete();
  // The first pPosition characters of the normalised classified number, readable.
  QString GetReadableNumberUntilPosition(int pPosition);
  QString SearchShortDataKey(const QString& pPartNoComplete, const QString& pAKAKY);
  // A new record, loaded as short data when the number has some.
  std::unique_ptr<tPartNoPMDRawData> GetShortData(const QString& pPartNoComplete, const QString& pAKAKY);
  bool ZOptRepeatedSelectionOK() const;
  // Removes selected elements that no longer fit the classified number
  // (their copies go to pBadList when given) and replaces those that a
  // more specific option key now describes (pDynamicChanges).
  void CheckCurrentSelection(tElementList* pBadList, bool& pDynamicChanges);

  // The base number's record, loaded when it is of another number.
  tPartNoPMDRawData& BasePartNoData();
  // Mixes the classified number's record; false when the base article
  // does not load.
  virtual bool LoadClassifiedPartNoData();
  virtual tPartNoPMDRawData& GetClassifiedPartNoData() { return *vClassifiedPartNoData; }
  tPartNoPMDRawData& ClassifiedPartNoData() { return GetClassifiedPartNoData(); }

  tOptionKeyList& XDSKeys() { return vXDSKeys; }
  const tPartNoRec& PartNoBase() const { return vPartNoBase; }
  const tPartNoRec& PartNoBaseReadable() const { return vPartNoBaseRead; }
  tPartNoNormalizer& PartNoNormalizer() { return *vPartNoNormalizer; }
  tXDSAnalyzer* Analyzer() const { return vXDSAnalyzer; }
  tPartNoPMDDataLoaderTpl* RawDataLoader() const { return vRawDataLoader; }
  tOptionListLoaderTemplate* XDSLoader() const { return vXDSLoader.get(); }
  tPMDMixer& Mixer() { return *vMixer; }
  qint32 LastError() const { return vLastError; }
  bool DataLoadingActive() const { return vDataLoadingActive; }
  void SetDataLoadingActive(bool pValue) { vDataLoadingActive = pValue; }
  const QString& DataLanguage() const { return vDataLanguage; }
  virtual void SetDataLanguage(const QString& pValue) { vDataLanguage = pValue; }
  bool ABXFlatUsesReadableNumbers() const { return vABXFlatUsesReadableNumbers; }
  void SetOnXDSSelectionChanged(TNotifyEvent pEvent) { vOnXDSSelectionChanged = std::move(pEvent); }

  // Cuts the "key:" or "key=" line out of pFreetext (with pRemove) and
  // gives it whole; empty when the key has no line.
  static QString ExtractFreetext(const QString& pKey, QString& pFreetext, bool pRemove);

 protected:
  // The mixer over the loader's backend.
  using TMixerFactory = std::function<std::unique_ptr<tPMDMixer>(tDBBackend* pDBBackend)>;

  // The mixer and both records (of no kind yet) of a derived controller's classes.
  tXDSDataController(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader, tXDSAnalyzer* pXDSAnalyzer,
                     const QString& pDataLanguage, TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK,
                     const TMixerFactory& pMixerFactory, std::unique_ptr<tPartNoPMDRawData> pBaseData,
                     std::unique_ptr<tPartNoPMDRawData> pClassifiedData, bool pABXFlatUsesReadableNumbers);

  virtual std::unique_ptr<tPartNoPMDRawData> CreateDataObject(tPartNoPMDType pPType) const;
  // The parts an option's record loads with when it is listed.
  virtual tPartNoLoaderParts GetOptionLoadParts() const { return {pnlSalesTexts}; }
  // Puts a copy of pElement into the selection; pChanged when it changed.
  virtual tOptionKeyBaseDataElement* GetOptionElement(tOptionKeyBaseDataElement* pElement, bool& pChanged);
  void SelectionChanged();

 private:
  tOptionKeyBaseDataElement* ElementAt(tOptionKeyIndex const& pIndex, int pElementIndex);
  // The number of the ABX lookup: readable when the ABX rows are keyed so.
  QString ABXKey(const tPartNoRec& pPartNo);
  bool Normalize(const tPartNoRec& pPartNo, tPartNoRec* pNormalized, tPartNoRec* pReadable);
  void PreselectOptions(const tPartNoRec& pNumber, QString& pFreetext);

  tOptionKeyList vXDSKeys;
  std::unique_ptr<tOptionListLoaderTemplate> vXDSLoader;
  // Position key -> element; one per position.
  std::map<QString, std::unique_ptr<tOptionKeyBaseDataElement>> vSelectedCompletions;
  // "99 <name>" -> element; a name may occur more than once.
  std::multimap<QString, std::unique_ptr<tOptionKeyBaseDataElement>> vSelectedZOptions;
  tPartNoRec vPartNoBase;
  tPartNoRec vPartNoBaseRead;
  std::unique_ptr<tPartNoNormalizer> vPartNoNormalizer;
  tXDSAnalyzer* vXDSAnalyzer;
  std::unique_ptr<tPMDMixer> vMixer;
  qint32 vLastError = kErrNone;
  bool vDataLoadingActive = true;
  QString vDataLanguage;
  tPartNoPMDDataLoaderTpl* vRawDataLoader;
  std::unique_ptr<tPartNoPMDRawData> vBasePartNoData;
  std::unique_ptr<tPartNoPMDRawData> vClassifiedPartNoData;
  bool vABXFlatUsesReadableNumbers;
  TNotifyEvent vOnXDSSelectionChanged;
  TZOptRepeatedSelectionOK FOnZOptRepeatedSelectionOK;
};

// The catalogue's controller: catalogue records, ABX rows keyed by readable
// numbers, option records listed with their prices, the description of a
// free-text option as its text, and the mixer of the catalogue id.
class TXDSDataControllerLMR : public tXDSDataController {
 public:
  TXDSDataControllerLMR(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader, tXDSAnalyzer* pXDSAnalyzer,
                        const QString& pDataLanguage, TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK,
                        const QString& pCatalogID);

  bool LoadClassifiedPartNoData() override;

 protected:
  std::unique_ptr<tPartNoPMDRawData> CreateDataObject(tPartNoPMDType pPType) const override;
  tPartNoLoaderParts GetOptionLoadParts() const override { return {pnlSalesTexts, pnlSalesPrices}; }
  tOptionKeyBaseDataElement* GetOptionElement(tOptionKeyBaseDataElement* pElement, bool& pChanged) override;
};

// What an option-key controller takes from the composition root.
class TXDSBaseData {
 public:
  virtual ~TXDSBaseData() = default;
  virtual tPartNoPMDDataLoaderLMR* XDSArticleLoader() const = 0;
  virtual tXDSAnalyzer* XDSAnalyzer() const = 0;
  virtual QString CurrentDataLanguage() = 0;
  // Setting "Catalog/RepeatedZOptSelection".
  virtual bool ZOptRepeatedSelectionOK() = 0;
  // The catalogue id of the release ("CatalogID" of table "Header").
  virtual QString XDSCatalogID() = 0;
};

// A controller over a new catalogue option-list loader of the root's
// article loader and its shared analyser.
std::unique_ptr<TXDSDataControllerLMR> NewXDSDataControllerLMR(TXDSBaseData& pBaseData);
