/*
 * Keeps the configuration of one order number: its base number, the options offered at each
 * position and the options selected. SetPartNo normalises the number, finds its option data, loads
 * vXDSKeys and lets PreselectOptions select what the number already contains. Selected elements
 * are copies owned by two maps, one for completions and one for Z options; AddSelectedOption and
 * RemoveSelectedOption change them and notify the listener. PartNoClassified writes the selection
 * back over the base number, and LoadClassifiedPartNoData mixes the product data of base and
 * options for that number. The catalogue controller at the end adds its own data types and text
 * handling.
 */
#include "articles/XDSDataController.h"

#include <QDateTime>
#include <algorithm>
#include <exception>

#include "articles/PMDMixer.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSOptionKeyListLoader.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

const QString kFreetextKey = QStringLiteral("FTXT");
const QString kDescriptionKey = QStringLiteral("ZD01");
const QString kZTag = QStringLiteral("-Z");

// Gives null when the loader or its data loader is missing, so the constructor can run without
// either.
tDBBackend* BackendOf(const tOptionListLoaderTemplate* pLoader) {
  return pLoader && pLoader->DataLoader() ? pLoader->DataLoader()->DBBackend() : nullptr;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

tXDSDataController::tXDSDataController(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader,
                                       tXDSAnalyzer* pXDSAnalyzer, const QString& pDataLanguage,
                                       TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK)
    : tXDSDataController(
          std::move(pXDSLoader), pXDSAnalyzer, pDataLanguage, std::move(pOnZOptRepeatedSelectionOK),
          [](tDBBackend* pDBBackend) { return std::make_unique<tPMDMixer>(pDBBackend); },
          std::make_unique<tPartNoPMDRawData>(pmdtNone), std::make_unique<tPartNoPMDRawData>(pmdtNone),
          false) {}

// pXDSLoader is empty once it has been moved, so the mixer and the raw data loader are taken from
// vXDSLoader. Members are initialised in the order of their declaration, so vXDSLoader has to be
// declared before both.
tXDSDataController::tXDSDataController(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader,
                                       tXDSAnalyzer* pXDSAnalyzer, const QString& pDataLanguage,
                                       TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK,
                                       const TMixerFactory& pMixerFactory,
                                       std::unique_ptr<tPartNoPMDRawData> pBaseData,
                                       std::unique_ptr<tPartNoPMDRawData> pClassifiedData,
                                       bool pABXFlatUsesReadableNumbers)
    : vXDSLoader(std::move(pXDSLoader)),
      vPartNoNormalizer(std::make_unique<tPartNoNormalizer>()),
      vXDSAnalyzer(pXDSAnalyzer),
      vMixer(pMixerFactory(BackendOf(vXDSLoader.get()))),
      vDataLanguage(pDataLanguage),
      vRawDataLoader(vXDSLoader ? vXDSLoader->DataLoader() : nullptr),
      vBasePartNoData(std::move(pBaseData)),
      vClassifiedPartNoData(std::move(pClassifiedData)),
      vABXFlatUsesReadableNumbers(pABXFlatUsesReadableNumbers),
      FOnZOptRepeatedSelectionOK(std::move(pOnZOptRepeatedSelectionOK)) {}

// The listener is called from here for each element removed, so it must still exist. Parts of a
// derived controller are already destroyed by then, and the listener must not rely on them.
tXDSDataController::~tXDSDataController() {
  // The users hear of every element that leaves the selection.
  ClearSelectedOptions();
  ClearSelectedZOptions();
}

std::unique_ptr<tPartNoPMDRawData> tXDSDataController::CreateDataObject(tPartNoPMDType pPType) const {
  return std::make_unique<tPartNoPMDRawData>(pPType);
}

// Loads the analyser with the table names of this controller's loader. The analyser is not owned,
// and the new tables replace what it held for its other users too.
bool tXDSDataController::Init() {
  if (!vXDSAnalyzer || !vXDSLoader) return false;
  return vXDSAnalyzer->Init(vXDSLoader->GetXDSTableName(xdstETab), vXDSLoader->GetXDSTableName(xdstKTab));
}

// ---- numbers --------------------------------------------------------------------------

bool tXDSDataController::Normalize(const tPartNoRec& pPartNo, tPartNoRec* pNormalized,
                                   tPartNoRec* pReadable) {
  // On failure both outputs keep their values, which lets callers preset a fallback. A null output
  // is skipped.
  if (!vPartNoNormalizer->LoadNumber(pPartNo)) return false;
  if (pNormalized) *pNormalized = vPartNoNormalizer->NormalizedNumber();
  if (pReadable) *pReadable = vPartNoNormalizer->ReadableNumber();
  return true;
}

// The key for the option data is the readable form or the number as given, depending on the flag
// set at construction. A number that cannot be normalised is looked up as given.
QString tXDSDataController::ABXKey(const tPartNoRec& pPartNo) {
  if (!vABXFlatUsesReadableNumbers) return pPartNo.GetCompleteNumber();
  tPartNoRec lReadable;
  return Normalize(pPartNo, nullptr, &lReadable) ? lReadable.GetCompleteNumber()
                                                 : pPartNo.GetCompleteNumber();
}

bool tXDSDataController::SetPartNo(const tPartNoRec& pPartNo) { return SetPartNo(pPartNo, QString()); }

bool tXDSDataController::SetPartNo(const tPartNoRec& pPartNo, const QString& pFreetext) {
  // The maps are emptied directly, so the listener gets no notice of this reset, unlike with
  // ClearSelectedOptions.
  vXDSKeys.ClearList();
  vSelectedCompletions.clear();
  vSelectedZOptions.clear();
  vLastError = kErrNone;
  if (!vXDSLoader) {
    vLastError = kErrNoABX;
    return false;
  }

  tPartNoRec lGiven = pPartNo;
  // Kind 0 means the parts are not yet told apart: the complete text is split into number and
  // options before it is normalised.
  if (pPartNo.GetNormByteKind() == 0) {
    const QString lText = pPartNo.GetCompleteNumber();
    lGiven = tPartNoRec::Create(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(lText),
                                tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(lText), QString());
  }
  tPartNoRec N;
  if (!Normalize(lGiven, &N, nullptr)) {
    vLastError = kErrNormalize;
    return false;
  }

  // The number itself, without its Z tag, is tried as a base number first. The analyser's shape is
  // applied when no option data exist for it, so a number with data of its own keeps its
  // characters.
  tPartNoRec lBase = tPartNoRec::Create(N.NumberWithoutZOptionTag(), QStringLiteral("F"));
  std::unique_ptr<tDBDataset> lABX = vXDSLoader->GetABXDataset(ABXKey(lBase));
  if (!lABX) {
    lBase = vXDSAnalyzer ? vXDSAnalyzer->FindBasePartNo(N) : tPartNoRec();
    // The analyser answers with an empty number, of kind 0, when it has no base for this one.
    if (lBase.GetNormByteKind() == 0) {
      vLastError = kErrNoABX;
      return false;
    }
    lABX = vXDSLoader->GetABXDataset(ABXKey(lBase));
  }
  if (!lABX) {
    vLastError = kErrNoABX;
    return false;
  }
  const bool lLoaded = vXDSLoader->LoadOptionList(lABX.get(), lBase.Value(), vXDSKeys);
  lABX.reset();
  if (!lLoaded) {
    vLastError = kErrLoadOptions;
    return false;
  }
  if (!Normalize(lBase, &vPartNoBase, &vPartNoBaseRead)) {
    vLastError = kErrNormalize;
    return false;
  }

  // A number equal to its base has nothing to preselect. With base "7QX2.14", the number "7QX2214"
  // differs and its character at position 5 is looked up as an option.
  if (vPartNoBase.GetCompleteNumber() != N.GetCompleteNumber()) {
    // A copy, because PreselectOptions cuts the texts it uses out of it.
    QString lFreetext = pFreetext;
    PreselectOptions(N, lFreetext);
  }
  // False can also come from PreselectOptions. The base number, the option lists and the options
  // selected up to the error then stay in place.
  return vLastError == kErrNone;
}

// Selects, list by list, the option that matches the number's characters at that position. The
// searches take the option names they use out of lOptions, so what remains at the Z list belongs
// to no earlier position. The first error ends the walk over the lists, but options selected
// before it still get their free texts.
void tXDSDataController::PreselectOptions(const tPartNoRec& N, QString& pFreetext) {
  QString lOptions = N.GetOptionsWithPlus();
  const auto lLeft = [&lOptions]() {
    return !QString(lOptions).remove(QLatin1Char('+')).trimmed().isEmpty();
  };
  std::vector<tOptionKeyBaseDataElement*> lAdded;
  for (int i = 0; i < vXDSKeys.ListCount() && vLastError == kErrNone; ++i) {
    tOptionKeyPositionList* l = vXDSKeys.GetList(i);
    // The mask has to be set before the search, so that the list is narrowed to the options that
    // fit this number.
    l->SetMask(N);
    if (l->IsZOptionPosition()) {
      // Each hit takes its name out of the list, so the search ends.
      while (tOptionKeyBaseDataElement* e = l->SearchOptionForValueAndOptionList(QString(), lOptions, true)) {
        if (e->OptionType() != oktZOption) break;
        if (tOptionKeyBaseDataElement* lCopy = AddSelectedOption(e)) lAdded.push_back(lCopy);
      }
      // Names still left here are unknown to this number. The test relies on the Z list coming
      // after the positions that use option names; otherwise their names would still be in the
      // text and be reported as left over.
      if (lLeft()) vLastError = kErrOptionsLeft;
      continue;
    }
    // Positions count from 1 and string indexes from 0: position 5 with width 2 reads indexes 4
    // and 5.
    const QString lChars = N.Value().mid(l->Position() - 1, l->ValueWidth());
    // "." keeps the position open.
    if (lChars == QLatin1String(".")) continue;
    tOptionKeyBaseDataElement* e = l->SearchOptionForValueAndOptionList(lChars, lOptions, true);
    if (!e) {
      // The error code carries the place: subtracting kErrPosition gives the position that had no
      // matching option.
      vLastError = kErrPosition + l->Position();
      break;
    }
    if (tOptionKeyBaseDataElement* lCopy = AddSelectedOption(e)) lAdded.push_back(lCopy);
  }
  for (tOptionKeyBaseDataElement* e : lAdded) {
    if (!e->HasFreetext()) continue;
    // A Z option is looked up in the free text by its value key, another option by its name. Used
    // text is removed, so a second option with the same key gets the next piece; without a piece
    // the element keeps its own text.
    const QString lKey = e->OptionType() == oktZOption ? e->ValueKey() : e->OptionName();
    QString lText = ExtractFreetext(lKey, pFreetext, true);
    if (lText.isEmpty()) lText = e->Freetext();
    e->SetFreetext(lText);
  }
}

// Returns the piece from the key to the end of its line, key and separator included; ":" is tried
// before "=". For key "Y01" in "Y01:red\r\nY02:blue" the piece is "Y01:red", and pRemove takes out
// 7 + 2 = 9 characters, leaving "Y02:blue". An empty key finds nothing.
QString tXDSDataController::ExtractFreetext(const QString& pKey, QString& pFreetext, bool pRemove) {
  qsizetype p = pFreetext.indexOf(pKey + QLatin1Char(':'));
  if (p < 0) p = pFreetext.indexOf(pKey + QLatin1Char('='));
  if (p < 0 || pKey.isEmpty()) return QString();
  const qsizetype lEnd = pFreetext.indexOf(QStringLiteral("\r\n"), p);
  const QString lText = lEnd < 0 ? pFreetext.mid(p) : pFreetext.mid(p, lEnd - p);
  if (pRemove) pFreetext.remove(p, lEnd < 0 ? pFreetext.size() - p : lEnd - p + 2);
  return lText;
}

// Writes the selected values over the base number: "7QX2.14" with value "2" at position 5, width
// 1, gives "7QX2214". Positions without a selection keep the base number's character, so an open
// one still shows its dot. If the result cannot be normalised, it is returned as composed.
tPartNoRec tXDSDataController::PartNoClassified() {
  QString lValue = vPartNoBase.Value();
  QStringList lNames;
  for (const auto& [lKey, e] : vSelectedCompletions) {
    lValue.replace(e->Position() - 1, e->ValueWidth(), e->Value());
    if (e->OptionType() == oktATGA) lNames << e->OptionName();
  }
  for (const auto& [lKey, e] : vSelectedZOptions) lNames << e->OptionName();
  // Sorting without regard to case makes the text depend on which options are selected and not on
  // the order of the maps, so completions and Z options mix by name.
  std::stable_sort(lNames.begin(), lNames.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  // The tag is added once, for numbers with Z options whose norm byte begins with "F"; a value
  // that already ends in it is left alone.
  if (!vSelectedZOptions.empty() && !lValue.toUpper().endsWith(kZTag) &&
      vPartNoBase.NormByte().startsWith(QLatin1Char('F')))
    lValue += kZTag;
  const tPartNoRec lNumber = tPartNoRec::Create(lValue, lNames.join(QLatin1Char('+')), QString());
  tPartNoRec lReadable;
  return Normalize(lNumber, nullptr, &lReadable) ? lReadable : lNumber;
}

bool tXDSDataController::PartNoIsComplete() { return !PartNoClassified().ContainsDots(); }

// pPosition counts characters of the normalised number, so the number is normalised before the cut
// and only the cut part is made readable again. Failures and exceptions give an empty text.
QString tXDSDataController::GetReadableNumberUntilPosition(int pPosition) {
  try {
    tPartNoRec lNormalized;
    if (!Normalize(PartNoClassified(), &lNormalized, nullptr)) return QString();
    tPartNoRec lReadable;
    if (!Normalize(tPartNoRec::Create(lNormalized.Value().left(pPosition)), nullptr, &lReadable))
      return QString();
    return lReadable.Value();
  } catch (const std::exception&) {
    return QString();
  }
}

// ---- selection ------------------------------------------------------------------------

void tXDSDataController::SelectionChanged() {
  if (vOnXDSSelectionChanged) vOnXDSSelectionChanged(this);
}

// Stores a copy of a list element in the selection and returns a pointer to it; the map owns the
// copy, so the pointer ends with its removal. pChanged turns true once the copy is stored, and an
// exception while loading or copying leaves the selection as it was.
tOptionKeyBaseDataElement* tXDSDataController::GetOptionElement(tOptionKeyBaseDataElement* pElement,
                                                                bool& pChanged) {
  pChanged = false;
  if (!pElement || !vXDSLoader) return nullptr;
  try {
    // The data are loaded into the list's element before it is copied. The result of the load is
    // not tested, so an option without data can still be selected.
    if (vRawDataLoader && vDataLoadingActive)
      vRawDataLoader->Load(pElement->Key(), pmdtOption, pElement->RawData(), {pnlALL});
    std::unique_ptr<tOptionKeyBaseDataElement> lCopy =
        vXDSLoader->CreateBaseDataElem(QString(), -1, QString(), QString(), QString(), pElement);
    // Pointer and key are taken while lCopy still owns the element; after the move it is null. For
    // a completion, an element already stored under the key is replaced and freed.
    tOptionKeyBaseDataElement* lResult = lCopy.get();
    const QString lKey = lCopy->PositionKey();
    if (lCopy->OptionType() == oktZOption)
      vSelectedZOptions.emplace(lKey, std::move(lCopy));
    else
      vSelectedCompletions[lKey] = std::move(lCopy);
    pChanged = true;
    return lResult;
  } catch (const std::exception&) {
    return nullptr;
  }
}

tOptionKeyBaseDataElement* tXDSDataController::AddSelectedOption(tOptionKeyBaseDataElement* pEntry) {
  bool lChanged = false;
  tOptionKeyBaseDataElement* lResult = GetOptionElement(pEntry, lChanged);
  // The notice comes after the copy is stored and set up, so a listener that reads the selection
  // finds the new element in it.
  if (lChanged) SelectionChanged();
  return lResult;
}

// Finds the element by its address, so pEntry has to be one held by the selection; an equal
// element from the option lists gives false and no notice.
bool tXDSDataController::RemoveSelectedOption(const tOptionKeyBaseDataElement* pEntry) {
  if (!pEntry) return false;
  // Holds the element past the erase, so it still exists while the listener runs. It is freed on
  // return, and pEntry must not be used after a true result.
  std::unique_ptr<tOptionKeyBaseDataElement> lRemoved;
  if (pEntry->OptionType() == oktZOption) {
    const auto it = std::find_if(vSelectedZOptions.begin(), vSelectedZOptions.end(),
                                 [pEntry](const auto& p) { return p.second.get() == pEntry; });
    if (it == vSelectedZOptions.end()) return false;
    lRemoved = std::move(it->second);
    vSelectedZOptions.erase(it);
  } else {
    const auto it = std::find_if(vSelectedCompletions.begin(), vSelectedCompletions.end(),
                                 [pEntry](const auto& p) { return p.second.get() == pEntry; });
    if (it == vSelectedCompletions.end()) return false;
    lRemoved = std::move(it->second);
    vSelectedCompletions.erase(it);
  }
  SelectionChanged();
  return true;
}

bool tXDSDataController::RemoveSelectedOptionForPosition(int pPosition) {
  try {
    if (pPosition == tOptionKeyBaseDataElement::kZOptionPosition) {
      ClearSelectedZOptions();
      return true;
    }
    // A position with nothing selected also counts as success: the null pointer is turned away by
    // RemoveSelectedOption, whose result is not used here.
    RemoveSelectedOption(GetSelectedPositionData(pPosition));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Removes from the front until the map is empty, with one notice per element. The loop ends
// because elements are filed by OptionType, which RemoveSelectedOption uses to pick the map; an
// element in the wrong map would not be found and the loop would not stop.
void tXDSDataController::ClearSelectedOptions() {
  while (!vSelectedCompletions.empty()) RemoveSelectedOption(vSelectedCompletions.begin()->second.get());
}

void tXDSDataController::ClearSelectedZOptions() {
  while (!vSelectedZOptions.empty()) RemoveSelectedOption(vSelectedZOptions.begin()->second.get());
}

// The index follows the order of the map's keys, not the order of selection, and shifts when an
// element before it is added or removed.
tOptionKeyBaseDataElement* tXDSDataController::GetSelectedCompletion(int pIndex) const {
  if (pIndex < 0 || pIndex >= SelectedCompletionsCount()) return nullptr;
  return std::next(vSelectedCompletions.begin(), pIndex)->second.get();
}

tOptionKeyBaseDataElement* tXDSDataController::GetSelectedZOptionData(int pIndex) const {
  if (pIndex < 0 || pIndex >= SelectedZOptionCount()) return nullptr;
  return std::next(vSelectedZOptions.begin(), pIndex)->second.get();
}

tOptionKeyBaseDataElement* tXDSDataController::GetSelectedPositionData(int pPosition) const {
  // Finds the element when the key built from the position equals the PositionKey it was stored
  // under.
  const auto it =
      vSelectedCompletions.find(tOptionKeyBaseDataElement::GetPositionKeyFromPosition(pPosition, QString()));
  return it == vSelectedCompletions.end() ? nullptr : it->second.get();
}

// Counts completions by whether they have an option name, while PartNoClassified goes by the
// option type.
int tXDSDataController::SelectedATGACount() const {
  return int(std::count_if(vSelectedCompletions.begin(), vSelectedCompletions.end(),
                           [](const auto& p) { return !p.second->OptionName().isEmpty(); }));
}

bool tXDSDataController::ZOptRepeatedSelectionOK() const {
  return FOnZOptRepeatedSelectionOK ? FOnZOptRepeatedSelectionOK() : true;
}

// Tests the selection against the lists masked for the present number. An element no longer
// offered is removed and reported in pBadList; one whose value and name now lead to another key is
// exchanged, and only this sets pDynamicChanges; the others stay. The number is taken once at the
// start, so the changes made here do not affect the test.
void tXDSDataController::CheckCurrentSelection(tElementList* pBadList, bool& pDynamicChanges) {
  if (pBadList) pBadList->clear();
  pDynamicChanges = false;
  tPartNoRec lClassified;
  if (!Normalize(PartNoClassified(), &lClassified, nullptr)) lClassified = PartNoClassified();
  std::vector<const tOptionKeyBaseDataElement*> lRemove;
  std::vector<tOptionKeyBaseDataElement*> lAdd;
  const auto lCheck = [&](const tOptionKeyBaseDataElement* e) {
    tOptionKeyPositionList* l = vXDSKeys.GetPositionList(e->Position());
    tOptionKeyBaseDataElement* lFound = nullptr;
    if (l) {
      l->SetMask(lClassified);
      lFound = l->GetOptionForValue(e->Value(), e->OptionName());
    }
    if (!lFound) {
      // A copy goes into the list, because the selected element is freed when it is removed below.
      if (pBadList && vXDSLoader)
        pBadList->push_back(
            vXDSLoader->CreateBaseDataElem(QString(), -1, QString(), QString(), QString(), e));
      lRemove.push_back(e);
    } else if (lFound->Key() != e->Key()) {
      lRemove.push_back(e);
      lAdd.push_back(lFound);
      pDynamicChanges = true;
    }
  };
  for (const auto& [lKey, e] : vSelectedCompletions) lCheck(e.get());
  for (const auto& [lKey, e] : vSelectedZOptions) lCheck(e.get());
  // Changes wait until both loops are done, since removing would invalidate their iterators.
  // Removal comes before adding: a new completion under the same key would free the old one while
  // lRemove still points to it.
  for (const tOptionKeyBaseDataElement* e : lRemove) RemoveSelectedOption(e);
  for (tOptionKeyBaseDataElement* e : lAdd) AddSelectedOption(e);
}

// ---- option keys and records ----------------------------------------------------------

tOptionKeyBaseDataElement* tXDSDataController::ElementAt(const tOptionKeyIndex& pIndex, int pElementIndex) {
  try {
    tOptionKeyBaseDataElement* e = pIndex.At(pElementIndex);
    if (!e) return nullptr;
    // With data loading on, an element whose data cannot be loaded counts as missing. With it off,
    // the element is returned without a load, as LoadRawData would answer false.
    if (vDataLoadingActive && !LoadRawData(e, GetOptionLoadParts())) return nullptr;
    return e;
  } catch (const std::exception&) {
    return nullptr;
  }
}

tOptionKeyBaseDataElement* tXDSDataController::GetXDSKeyEntryNrFromCompleteList(int pPosition, int pIndex) {
  const tOptionKeyPositionList* l = vXDSKeys.GetPositionList(pPosition);
  return l ? ElementAt(l->CompleteList(), pIndex) : nullptr;
}

// The index counts within the entries left by the list's mask, so the same index can mean another
// element once the mask has changed.
tOptionKeyBaseDataElement* tXDSDataController::GetXDSKeyEntryNrFromMaskedList(int pPosition, int pIndex) {
  const tOptionKeyPositionList* l = vXDSKeys.GetPositionList(pPosition);
  return l ? ElementAt(l->MaskedList(), pIndex) : nullptr;
}

bool tXDSDataController::LoadRawData(tOptionKeyBaseDataElement* pElem, tPartNoLoaderParts pToLoad) {
  if (!pElem || !vRawDataLoader || !vDataLoadingActive) return false;
  try {
    return vRawDataLoader->Load(pElem->Key(), pmdtOption, pElem->RawData(), pToLoad);
  } catch (const std::exception&) {
    return false;
  }
}

QString tXDSDataController::SearchShortDataKey(const QString& pPartNoComplete, const QString& pAKAKY) {
  return vXDSLoader ? vXDSLoader->LoadShortdataKey(pPartNoComplete, pAKAKY) : QString();
}

// Returns an object even when there is no key or loading is off; its type pmdtNone is how
// LoadClassifiedPartNoData sees that there is nothing to mix in.
std::unique_ptr<tPartNoPMDRawData> tXDSDataController::GetShortData(const QString& pPartNoComplete,
                                                                    const QString& pAKAKY) {
  std::unique_ptr<tPartNoPMDRawData> lData = CreateDataObject(pmdtNone);
  const QString lKey = SearchShortDataKey(pPartNoComplete, pAKAKY);
  if (!lKey.isEmpty() && vDataLoadingActive && vRawDataLoader)
    vRawDataLoader->Load(lKey, pmdtShortData, lData.get(), {pnlALL});
  return lData;
}

tPartNoPMDRawData& tXDSDataController::BasePartNoData() {
  tPartNoRec lReadable;
  if (!Normalize(vPartNoBase, nullptr, &lReadable)) return *vBasePartNoData;
  const QString lNumber = lReadable.GetCompleteNumber();
  // The data are kept for as long as the base number stays the same. The reference returned is to
  // the controller's own object, whose content is replaced on the first call after the base number
  // has changed.
  if (lNumber == vBasePartNoData->PartNo.GetCompleteNumber()) return *vBasePartNoData;
  vBasePartNoData->Clear();
  if (vDataLoadingActive && vRawDataLoader)
    vRawDataLoader->Load(lNumber, pmdtPartNo, vBasePartNoData.get(), {pnlALL});
  return *vBasePartNoData;
}

// Builds the data of the configured number in steps: load the base number, mix in completions, Z
// options and short data, store the result, then give way to the catalogue's own article if there
// is one. False, with the old data cleared, when the base number cannot be normalised or loaded.
bool tXDSDataController::LoadClassifiedPartNoData() {
  const tPartNoRec lClassified = PartNoClassified();
  tPartNoPMDRawData& C = *vClassifiedPartNoData;
  // The comparison sees the number and not the free texts, so a number with free text is built
  // again on each call.
  if (C.LOADED && C.PartNo.GetCompleteNumber() == lClassified.GetCompleteNumber() &&
      !lClassified.HasFreetext())
    return true;
  C.Clear();
  // Work and short data are declared outside the try block, so they still exist when the mixer is
  // cleared at the end.
  std::unique_ptr<tPartNoPMDRawData> lWork = CreateDataObject(pmdtPartNo);
  std::unique_ptr<tPartNoPMDRawData> lShortData;
  bool lResult = false;
  try {
    tPartNoRec lBaseReadable;
    const bool lBaseOk = Normalize(vPartNoBase, nullptr, &lBaseReadable);
    const QString lBaseNumber = lBaseReadable.GetCompleteNumber();
    if (lBaseOk && vDataLoadingActive && vRawDataLoader &&
        vRawDataLoader->Load(lBaseNumber, pmdtPartNo, lWork.get(), {pnlALL})) {
      // Kept before mixing starts, because the short data are looked up later by this value
      // together with the classified number.
      const QString lAKAKY = lWork->ShortDataDotPositions.vValue;
      lWork->BasePartNo = lBaseReadable;
      vMixer->StartMixer(*lWork);
      for (const auto& [lKey, e] : vSelectedCompletions)
        vMixer->MixToPartNoData(e->Position(), e->ValueKey(), *e->RawData());
      for (const auto& [lKey, e] : vSelectedZOptions)
        vMixer->MixToPartNoData(tOptionKeyBaseDataElement::kZOptionPosition, e->ValueKey(), *e->RawData());
      tPartNoRec lClassifiedNormalized;
      // Preset for the case that normalising fails: the classified number is then used as it is
      // and the short data are left out.
      tPartNoRec lClassifiedReadable = lClassified;
      if (Normalize(lClassified, &lClassifiedNormalized, &lClassifiedReadable)) {
        lShortData = GetShortData(lClassifiedReadable.GetCompleteNumber(), lAKAKY);
        if (lShortData->PType() != pmdtNone) vMixer->MixToPartNoData(-1, QString(), *lShortData);
      }
      vMixer->EndMixer();
      C.LoadFromSource(vMixer->PartNoData());
      // The mixed data start from the base number, so key and numbers are overwritten with those
      // of the classified number.
      C.Key = lClassifiedReadable;
      C.PartNo = lClassifiedReadable;
      C.ProductNumberPrint = TAtomarString::Create(lClassifiedReadable.GetCompleteNumber());
      C.ProductNumberSort = TAtomarString::Create(lClassifiedNormalized.GetCompleteNumber());

      // A classified number that the catalogue holds as an article of its own is that article.
      const QString lOwnNumber = lClassifiedReadable.GetValueWithOptions();
      if (lClassifiedReadable.GetCompleteNumber() != lBaseNumber &&
          vRawDataLoader->PartNoExistsInBaseData(lOwnNumber)) {
        // The work object is used again here, which is possible because the mixed result is
        // already stored in C. If the article cannot be loaded, that mixed result stands.
        lWork->Clear();
        if (vRawDataLoader->Load(lOwnNumber, pmdtPartNo, lWork.get(), {pnlALL})) {
          lWork->PartNo = lClassifiedReadable;
          // The free text exists in the mixed data and has to be carried into the article's data
          // before these replace the content of C.
          if (const tPartNoSalesText* lText = C.Sales().Texts().GetPartNoSalesText(kFreetextKey)) {
            const TLangText* lPlain = lText->Text().GetAsLangText(QString());
            lWork->Sales().Texts().CreateText(kFreetextKey, QString(),
                                              lPlain ? lPlain->Text().vValue : QString(),
                                              QDateTimeToDateTime(QDateTime::currentDateTime()));
          }
          C.LoadFromSource(*lWork);
        }
      }
      lResult = true;
    }
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("XDS classified data: ") + QString::fromLocal8Bit(lError.what()));
    // Clears what was filled before the exception, so half-mixed data are not taken for the
    // number's data later.
    C.Clear();
    lResult = false;
  }
  vMixer->Clear();
  return lResult;
}

// ---- catalogue controller -------------------------------------------------------------

TXDSDataControllerLMR::TXDSDataControllerLMR(std::unique_ptr<tOptionListLoaderTemplate> pXDSLoader,
                                             tXDSAnalyzer* pXDSAnalyzer, const QString& pDataLanguage,
                                             TZOptRepeatedSelectionOK pOnZOptRepeatedSelectionOK,
                                             const QString& pCatalogID)
    : tXDSDataController(
          std::move(pXDSLoader), pXDSAnalyzer, pDataLanguage, std::move(pOnZOptRepeatedSelectionOK),
          [&pCatalogID](tDBBackend* pDBBackend) {
            // The catalogue id is captured by reference, which holds because the base constructor
            // calls the factory at once and does not keep it.
            return std::make_unique<tPMDMixerLMR>(pDBBackend, pCatalogID);
          },
          std::make_unique<tPartNoPMDRawDataLMR>(pmdtNone), std::make_unique<tPartNoPMDRawDataLMR>(pmdtNone),
          true) {}

std::unique_ptr<tPartNoPMDRawData> TXDSDataControllerLMR::CreateDataObject(tPartNoPMDType pPType) const {
  return std::make_unique<tPartNoPMDRawDataLMR>(pPType);
}

// For an option with free text, moves the description in the data language out of the copy's sales
// texts and makes it the free text, so it is not held in both places. If the text has no entry in
// that language, the free text becomes empty.
tOptionKeyBaseDataElement* TXDSDataControllerLMR::GetOptionElement(tOptionKeyBaseDataElement* pElement,
                                                                   bool& pChanged) {
  tOptionKeyBaseDataElement* lCopy = tXDSDataController::GetOptionElement(pElement, pChanged);
  if (!lCopy || !lCopy->HasFreetext()) return lCopy;
  tPartNoSalesTexts& lTexts = lCopy->RawData()->Sales().Texts();
  const tPartNoSalesText* lText = lTexts.GetPartNoSalesText(kDescriptionKey);
  if (!lText) return lCopy;
  const TLangText* lEntry = lText->Text().GetAsLangText(DataLanguage());
  // The text is copied out before Remove, since lEntry points into the texts being removed.
  const QString lDescription = lEntry ? lEntry->Text().vValue : QString();
  lTexts.Remove(kDescriptionKey);
  lCopy->SetFreetext(lDescription);
  pChanged = true;
  return lCopy;
}

bool TXDSDataControllerLMR::LoadClassifiedPartNoData() {
  if (!tXDSDataController::LoadClassifiedPartNoData()) return false;
  // Set after the general load, which can fill the object twice, the second time from the
  // article's own data. It is set as well when the data were still current and nothing was loaded.
  ClassifiedPartNoData().BasePartNo = PartNoBaseReadable();
  return true;
}

// The option loader is new and owned by the controller, while the analyser stays with pBaseData.
// The callback keeps a pointer to pBaseData as well, so pBaseData must outlive the controller.
std::unique_ptr<TXDSDataControllerLMR> NewXDSDataControllerLMR(TXDSBaseData& pBaseData) {
  return std::make_unique<TXDSDataControllerLMR>(
      std::make_unique<tXDSOptionKeyListLoaderXDSFlatLMR>(pBaseData.XDSArticleLoader()),
      pBaseData.XDSAnalyzer(), pBaseData.CurrentDataLanguage(),
      [lBaseData = &pBaseData]() { return lBaseData->ZOptRepeatedSelectionOK(); }, pBaseData.XDSCatalogID());
}
