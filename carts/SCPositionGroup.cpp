/*
 * Keeps the tree of a cart: each group owns its children, which are articles or further groups,
 * and the topmost group is the root whose hooks reach the document. Questions about language,
 * catalogue, changes and recalculation go up until a hook answers, while sums, searches, sorting
 * and numbering run down through the children. Children are kept in the order of their position
 * numbers, and a group's own number is derived from them. Each group caches a flat list of its
 * active articles, so a change to the structure has to drop these caches. Loading switches off the
 * numbering of new children and sorts once at the end.
 */
#include "carts/SCPositionGroup.h"

#include <QStringList>
#include <algorithm>

#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr qint32 kDefaultRootStep = 10;

QString Key(const char* pName) { return QString::fromLatin1(pName); }

bool IsTrue(const TAtomarBoolean& pValue) { return pValue.vAssigned && pValue.vValue; }

// Both ends belong to a range, and a minimum of -1 means no range, which overlaps nothing. 1000 to
// 1999 overlaps 1999 to 2500 but not 2000 to 2999.
bool RangesOverlap(qint32 pMinA, qint32 pMaxA, qint32 pMinB, qint32 pMaxB) {
  if (pMinA == -1 || pMinB == -1) return false;
  return !(pMaxA < pMinB || pMaxB < pMinA);
}

// The type code is checked before the static_cast, so a class that returns this code must derive
// from TSCPositionGroup. Null gives null.
TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return (pPosition && pPosition->GetPosType() == TSCPosition::kPosTypeGroup)
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

TSCPositionArticle* AsArticle(TSCPosition* pPosition) {
  return (pPosition && pPosition->GetPosType() == TSCPosition::kPosTypeArticle)
             ? static_cast<TSCPositionArticle*>(pPosition)
             : nullptr;
}

// A group's number from its children's in their order: the first above 0,
// else the last one's; -1 without children. Each child is asked once, so a
// chain of groups without numbers is walked once, not twice per level.
template <class TNumberAt>
qint32 GroupNumber(int pCount, TNumberAt pNumberAt) {
  qint32 lNumber = -1;
  // Numbers 0, -1, 30, 20 give 30, because the order of the children counts and not the smallest
  // number; 0, -1 gives -1.
  for (int i = 0; i < pCount; ++i)
    if ((lNumber = pNumberAt(i)) > 0) break;
  return lNumber;
}

}  // namespace

// The quantity starts at 1 because totals and weights are multiplied by it. The flat list exists
// from the start, since FlatList and the destructor use it without a check.
TSCPositionGroup::TSCPositionGroup() : vFlatList(std::make_unique<TSCPositionList>()) { vPosQty = 1; }

std::unique_ptr<TSCPositionGroup> TSCPositionGroup::CreateAsRoot(
    TGetDataLangISOHookFunc pOnGetDataLangISO, TLangStringHookFunc pOnGetLString,
    TRecalcDataHookFunc pOnRecalcData, TSCNotifyEvent pOnSetModified, TGetModifiedHookFunc pOnGetModified,
    TGetIsReadonlyHookFunc pOnGetIsReadonly, TGetCurrentCatIDFunc pOnGetCurrentCatID,
    TGetCurrentCatVersionFunc pOnGetCurrentCatVersion) {
  auto lRoot = std::make_unique<TSCPositionGroup>();
  // As root the group ignores SetName and SetParent and reports an empty name.
  lRoot->vIsRoot = true;
  // The document sets its own step; until then the usual one.
  lRoot->vPosNumberMin = 0;
  lRoot->vPosNumberMax = kMaxPosNumber;
  lRoot->vPosNumberStep = kDefaultRootStep;
  lRoot->FOnGetDataLangISO = std::move(pOnGetDataLangISO);
  lRoot->FOnGetLString = std::move(pOnGetLString);
  lRoot->FOnRecalcData = std::move(pOnRecalcData);
  lRoot->FOnSetModified = std::move(pOnSetModified);
  lRoot->FOnGetModified = std::move(pOnGetModified);
  lRoot->FOnGetIsReadonly = std::move(pOnGetIsReadonly);
  lRoot->FOnGetCurrentCatID = std::move(pOnGetCurrentCatID);
  lRoot->FOnGetCurrentCatVersion = std::move(pOnGetCurrentCatVersion);
  return lRoot;
}

// The hooks go first, so nothing done while the children are freed can call into the document. The
// flat list only borrows the children and is emptied before they disappear.
TSCPositionGroup::~TSCPositionGroup() {
  FOnGetDataLangISO = nullptr;
  FOnGetLString = nullptr;
  FOnRecalcData = nullptr;
  FOnSetModified = nullptr;
  FOnGetModified = nullptr;
  FOnGetIsReadonly = nullptr;
  FOnGetCurrentCatID = nullptr;
  FOnGetCurrentCatVersion = nullptr;
  vFlatList->Clear();
  // Each child is taken out before it is freed, so it does not ask this
  // half-destroyed group to let it go.
  while (vPosList.Count() > 0) {
    std::unique_ptr<TSCPosition> lChild = vPosList.Extract(vPosList.Items(0));
    lChild->vParent = nullptr;
  }
}

QString TSCPositionGroup::PieceUnit() {
  tQtyUnit lUnit;
  lUnit.SetQUnitAsNumber(0);
  return lUnit.QUnitCode();
}

// ---- structure ---------------------------------------------------------------------------

TSCPositionGroup* TSCPositionGroup::ParentGroup() const { return AsGroup(vParent); }

// A group without a parent group is its own root here, even when it was not made by CreateAsRoot;
// such a group has no hooks to answer questions.
TSCPositionGroup* TSCPositionGroup::RootGroup() {
  TSCPositionGroup* lGroup = this;
  while (TSCPositionGroup* lParent = lGroup->ParentGroup()) lGroup = lParent;
  return lGroup;
}

const TSCPositionGroup* TSCPositionGroup::RootGroup() const {
  // The cast only saves a second copy of the walk, which changes nothing.
  return const_cast<TSCPositionGroup*>(this)->RootGroup();
}

// The root and a detached group are level 0, a group in the root is 1 and a group inside that one
// is 2.
int TSCPositionGroup::GroupLevel() const {
  const TSCPositionGroup* lParent = ParentGroup();
  return (vIsRoot || !lParent) ? 0 : lParent->GroupLevel() + 1;
}

const QString& TSCPositionGroup::Name() const {
  // The result is a reference, so the root's empty name needs an object that outlives the call.
  static const QString kEmpty;
  return vIsRoot ? kEmpty : vName;
}

void TSCPositionGroup::SetName(const QString& pValue) {
  if (!vIsRoot) vName = pValue;
}

std::unique_ptr<TSCPosition> TSCPositionGroup::SetParent(TSCPosition* Value) {
  if (vIsRoot) return nullptr;
  return TSCPosition::SetParent(Value);
}

// Takes ownership only on success: after false the caller's pointer still holds the position. It
// drops the flat lists but reports no change to the document, which is left to the caller, as
// Append does.
bool TSCPositionGroup::InsertChild(std::unique_ptr<TSCPosition>& pPosition) {
  TSCPosition* lChild = pPosition.get();
  // A group must not be put into itself or into a group below it, since that would close a ring
  // and the walks up and down would not end.
  if (!lChild || lChild == this || IsNChildOf(lChild)) return false;
  // Only articles carry a number of their own. While loading, the stored numbers must stay, so
  // neither the clash test nor the renumbering runs.
  if (TSCPositionArticle* lArticle = AsArticle(lChild); lArticle && !vLoading) {
    const qint32 lNumber = lArticle->GetPosNumber();
    const bool lClash = GetPositionByPosNumber(lNumber) != nullptr || !PosNumberOKForGroup(lNumber);
    // An automatically numbered group with its own range gives every newcomer a fresh number, even
    // one that would fit. Otherwise only a number that is taken or out of range is replaced.
    if (lClash || (vPosAutoRenumber && HasOwnRange())) {
      const qint32 lNew = GetNewValidPosNum();
      // When the range is used up the result is -1 and the article joins with its old number.
      if (lNew > 0) lArticle->SetPosNumber(lNew);
    }
  }
  // Behind the last child whose number is not above its own.
  const qint32 lKey = lChild->GetPosNumber();
  // The search runs from the end, so equal numbers keep their order of arrival: a new 20 among 10,
  // 20, 20, 30 goes to index 3.
  int lIndex = vPosList.Count();
  while (lIndex > 0 && vPosList.Items(lIndex - 1)->GetPosNumber() > lKey) --lIndex;
  // The raw pointer stays valid after the move, because only the ownership changes hands.
  lChild->vParent = this;
  vPosList.Insert(lIndex, std::move(pPosition));
  DropFlatLists();
  return true;
}

// Hands the child's ownership back to the caller. A position that is not a direct child gives null
// and counts as no change. Clearing the parent matters, as Append refuses a position that still
// has one.
std::unique_ptr<TSCPosition> TSCPositionGroup::RemoveChild(TSCPosition* pPosition) {
  std::unique_ptr<TSCPosition> lChild = vPosList.Extract(pPosition);
  if (!lChild) return nullptr;
  lChild->vParent = nullptr;
  SetModified(true);
  return lChild;
}

// The position is passed by value, so one that is refused is freed on return and the caller's raw
// pointers to it are dead.
int TSCPositionGroup::Append(std::unique_ptr<TSCPosition> pPosition) {
  TSCPosition* lChild = pPosition.get();
  if (!lChild || lChild->vParent || !InsertChild(pPosition)) return -1;
  SetModified(true);
  // The index is looked up afterwards because InsertChild places the child by its number, not at
  // the end.
  return IndexOfChild(lChild);
}

void TSCPositionGroup::Clear() {
  // An empty group stays unchanged and reports nothing.
  if (vPosList.Count() == 0) return;
  // One change for the document, not one per child.
  while (vPosList.Count() > 0) {
    std::unique_ptr<TSCPosition> lChild = vPosList.Extract(vPosList.Items(0));
    lChild->vParent = nullptr;
  }
  SetModified(true);
}

void TSCPositionGroup::Delete(int pIndex) { Delete(vPosList.Items(pIndex)); }

// Frees the child, so flat lists and pointers held elsewhere must not be used for it afterwards.
// Null or a position of another group does nothing.
void TSCPositionGroup::Delete(TSCPosition* pPosition) {
  if (pPosition && vPosList.IndexOf(pPosition) >= 0) RemoveChild(pPosition).reset();
}

std::unique_ptr<TSCPosition> TSCPositionGroup::Extract(TSCPosition* pPosition) {
  return RemoveChild(pPosition);
}

// ---- questions passed up ----------------------------------------------------------------

QString TSCPositionGroup::GetLString(const QString& pKey, const QString& pLangISO,
                                     const QString& pDefault) const {
  // A hook set on this group answers directly; without one the base class takes the question. The
  // catalogue, language, change and read-only questions below follow the same pattern.
  return FOnGetLString ? FOnGetLString(pKey, pLangISO, pDefault)
                       : TSCPosition::GetLString(pKey, pLangISO, pDefault);
}

QString TSCPositionGroup::GetDataLangISO() const {
  return FOnGetDataLangISO ? FOnGetDataLangISO() : TSCPosition::GetDataLangISO();
}

bool TSCPositionGroup::RecalcData(TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
  // Without an article the hook is not called, so its owner does not have to expect null.
  if (FOnRecalcData && pPosition) return FOnRecalcData(pPosition, pFlags);
  return TSCPosition::RecalcData(pPosition, pFlags);
}

bool TSCPositionGroup::GetModified() const {
  return FOnGetModified ? FOnGetModified() : TSCPosition::GetModified();
}

void TSCPositionGroup::SetModified(bool Value) {
  // A group can report a change but not take one back: false is ignored.
  if (!Value) return;
  if (FOnSetModified)
    FOnSetModified(this);
  else
    TSCPosition::SetModified(true);
  // Dropped after the report, so a list rebuilt while the hook was running does not survive
  // either.
  vFlatListValid = false;
}

void TSCPositionGroup::DropFlatLists() {
  vFlatListValid = false;
  // The groups above hold these articles in their own lists, so the drop is handed on.
  TSCPosition::DropFlatLists();
}

bool TSCPositionGroup::GetIsReadonly() const {
  return FOnGetIsReadonly ? FOnGetIsReadonly() : TSCPosition::GetIsReadonly();
}

QString TSCPositionGroup::GetCurrentCatID() const {
  return FOnGetCurrentCatID ? FOnGetCurrentCatID() : TSCPosition::GetCurrentCatID();
}

double TSCPositionGroup::GetCurrentCatVersion() const {
  return FOnGetCurrentCatVersion ? FOnGetCurrentCatVersion() : TSCPosition::GetCurrentCatVersion();
}

TSCPosition* TSCPositionGroup::GetRoot() { return vIsRoot ? this : TSCPosition::GetRoot(); }

// ---- content, prices, weight ------------------------------------------------------------

qint32 TSCPositionGroup::GetPosNumber() const {
  // Nothing is stored for a group: the number follows the children, and a sub-group among them
  // works out its own in the same way.
  return GroupNumber(vPosList.Count(), [this](int pIndex) { return vPosList.Items(pIndex)->GetPosNumber(); });
}

// The group's own description comes first, then one line per direct child. An article shows its
// quantity, such as "3 x" and its number, while a sub-group shows only its name and is not opened.
QString TSCPositionGroup::GetPosContentDescription(int) const {
  QStringList lLines;
  for (TSCPosition* lChild : vPosList.AsVector()) {
    if (lChild->GetPosType() == kPosTypeArticle)
      lLines << QString::number(lChild->PosQty()) + QStringLiteral(" x ") + lChild->GetPosContentName();
    else
      lLines << lChild->GetPosContentName();
  }
  QString lResult = vDescription;
  if (!vDescription.isEmpty() && !lLines.isEmpty()) lResult += kCRLF;
  return lResult + lLines.join(kCRLF);
}

TAtomarCurrency TSCPositionGroup::GetPrice(int pType, int pQtyType) {
  TAtomarCurrency lSum = vPosList.GetPrice(pType, pQtyType);
  // Only totals are multiplied by the group's quantity: child totals of 20 and 30 in a group taken
  // 3 times give 150. Unit and listed prices stay plain sums, and a sum that is missing or on
  // request has no value to multiply.
  if (pQtyType == 2 && lSum.vAssigned && !lSum.vOnRequest) lSum.vValue = CurrMulDiv(lSum.vValue, vPosQty, 1);
  return lSum;
}

QString TSCPositionGroup::GetPriceCurrencyISO() {
  // Empty groups at the front have no currency of their own.
  for (TSCPosition* lChild : vPosList.AsVector()) {
    const QString lCurrency = lChild->GetPriceCurrencyISO();
    if (!lCurrency.isEmpty()) return lCurrency;
  }
  return QString();
}

// Works the weight out anew on each call and returns a reference to a member, so the next call
// overwrites what an earlier caller still refers to.
const TWeight& TSCPositionGroup::GetWeight() {
  vPosWeight.Clear();
  // The sum starts as an assigned zero that is not on request, so an empty group weighs 0 and is
  // not unknown.
  vPosWeight.SetValue(TAtomarFloat::Create(0.0));
  vPosWeight.SetWUnit(TAtomarString::Create(QString()));
  vPosWeight.SetOnRequest(TAtomarBoolean::Create(false));
  for (TSCPosition* lChild : vPosList.AsVector()) {
    const TWeight& lWeight = lChild->GetWeight();
    // A child without a weight or with one on request is left out, so the sum can be too small;
    // ContainsWeightOnRequest tells callers about the second case.
    if (lWeight.Assigned() && !IsTrue(lWeight.OnRequest())) vPosWeight.AddWeight(lWeight);
  }
  // Weights of 2.5 and 1.5 in the same unit, in a group taken twice, give 8.
  if (vPosWeight.Assigned() && !IsTrue(vPosWeight.OnRequest()))
    vPosWeight.SetValue(TAtomarFloat::Create(vPosWeight.Value().vValue * vPosQty));
  return vPosWeight;
}

bool TSCPositionGroup::ContainsWeightOnRequest() {
  return std::any_of(vPosList.AsVector().begin(), vPosList.AsVector().end(),
                     [](TSCPosition* p) { return IsTrue(p->GetWeight().OnRequest()); });
}

// Inactive children count here, whereas HasSpecialStateType and GetPosCountSpecial look only at
// active ones.
bool TSCPositionGroup::HasSpecialState(int pState) const {
  return std::any_of(vPosList.AsVector().begin(), vPosList.AsVector().end(),
                     [pState](const TSCPosition* p) { return p->HasSpecialState(pState); });
}

bool TSCPositionGroup::HasSpecialStateType(TSCPosSpecialStateType pSType) const {
  // A group answers this type itself, even when it is empty.
  if (pSType == pctOnlyGroups) return true;
  return std::any_of(vPosList.AsVector().begin(), vPosList.AsVector().end(), [pSType](const TSCPosition* p) {
    return p->GetActive() && p->HasSpecialStateType(pSType);
  });
}

// Counts direct children: a sub-group with five matching articles adds 1, not 5.
int TSCPositionGroup::GetPosCountSpecial(TSCPosSpecialStateType pType) const {
  return int(std::count_if(
      vPosList.AsVector().begin(), vPosList.AsVector().end(),
      [pType](const TSCPosition* p) { return p->GetActive() && p->HasSpecialStateType(pType); }));
}

// Stops at the first child that fails. Those before it keep their new data, those after it their
// old data. An empty group succeeds.
bool TSCPositionGroup::RecalculateData() {
  for (TSCPosition* lChild : vPosList.AsVector())
    if (!lChild->RecalculateData()) return false;
  return true;
}

// ---- lists and lookups -------------------------------------------------------------------

const TSCPositionList& TSCPositionGroup::FlatList() {
  // The list is rebuilt only after SetModified or DropFlatLists has marked it stale. The reference
  // returned is to the cached list, so such a change followed by another call alters what the
  // caller is reading.
  if (!vFlatListValid) {
    vFlatList->Clear();
    for (TSCPosition* lChild : vPosList.AsVector()) {
      if (TSCPositionGroup* lGroup = AsGroup(lChild)) {
        // Each sub-group supplies its own cached list, so unchanged branches are not walked again.
        // Groups themselves never enter the list.
        for (TSCPosition* lItem : lGroup->FlatList().AsVector())
          if (lItem->GetActive()) vFlatList->Add(lItem);
      } else if (lChild->GetActive()) {
        vFlatList->Add(lChild);
      }
    }
    // The parts were joined child by child, so the whole has to be sorted once more.
    vFlatList->Sort();
    vFlatListValid = true;
  }
  return *vFlatList;
}

std::unique_ptr<TSCPositionList> TSCPositionGroup::CreatePositionList() const {
  return std::make_unique<TSCPositionList>();
}

std::unique_ptr<TSCPositionArticle> TSCPositionGroup::CreatePositionArticleObject() const {
  return std::make_unique<TSCPositionArticle>();
}

std::unique_ptr<TSCPositionGroup> TSCPositionGroup::CreatePositionGroupObject() const {
  return std::make_unique<TSCPositionGroup>();
}

// Lists direct children only. The caller owns the list but not the positions in it, which stay
// with this group and may be freed by a later Delete or Clear.
std::unique_ptr<TSCPositionList> TSCPositionGroup::GetGroups() const {
  std::unique_ptr<TSCPositionList> lList = CreatePositionList();
  for (TSCPosition* lChild : vPosList.AsVector())
    if (AsGroup(lChild)) lList->Add(lChild);
  return lList;
}

std::unique_ptr<TSCPositionList> TSCPositionGroup::GetUngroupedPositions() const {
  std::unique_ptr<TSCPositionList> lList = CreatePositionList();
  for (TSCPosition* lChild : vPosList.AsVector())
    if (AsArticle(lChild)) lList->Add(lChild);
  return lList;
}

std::unique_ptr<TSCPositionList> TSCPositionGroup::GetFilteredPositionFlatList(const QString& pFilterKey,
                                                                               const QString& pFilterValue) {
  // An empty key lets every active article through. Otherwise the value is compared in upper case
  // and in full, so "ab" finds an item whose value is "AB" but not "ABC".
  std::unique_ptr<TSCPositionList> lList = CreatePositionList();
  const QString lValue = pFilterValue.toUpper();
  // A copy: a value may ask the cart for a pricing type meanwhile.
  const std::vector<TSCPosition*> lItems = FlatList().AsVector();
  for (TSCPosition* lItem : lItems)
    if (pFilterKey.isEmpty() || lItem->GetValueFromName(pFilterKey) == lValue) lList->Add(lItem);
  return lList;
}

// Names are unique in the whole cart, so the search starts at the root. An empty name counts as
// taken there, because the root's own name is empty.
bool TSCPositionGroup::GroupNameExists(const QString& pName) const {
  return const_cast<TSCPositionGroup*>(RootGroup())->FindGroupFromName(pName) != nullptr;
}

TSCPositionGroup* TSCPositionGroup::CreatePositionGroup(const QString& pGroupName) {
  if (GroupNameExists(pGroupName)) return nullptr;
  std::unique_ptr<TSCPositionGroup> lGroup = CreatePositionGroupObject();
  lGroup->SetName(pGroupName);
  TSCPositionGroup* lResult = lGroup.get();
  // A new group has no children and so the number -1, which makes InsertChild place it before all
  // numbered children. The pointer returned is borrowed; the cart owns the group.
  if (Append(std::move(lGroup)) < 0) return nullptr;
  return lResult;
}

// Tests the group itself, then its sub-groups in depth, and ignores case. The first match in the
// order of the children wins.
TSCPositionGroup* TSCPositionGroup::FindGroupFromName(const QString& pName) {
  if (QString::compare(Name(), pName, Qt::CaseInsensitive) == 0) return this;
  for (TSCPosition* lChild : vPosList.AsVector())
    if (TSCPositionGroup* lGroup = AsGroup(lChild))
      if (TSCPositionGroup* lFound = lGroup->FindGroupFromName(pName)) return lFound;
  return nullptr;
}

// Both the complete order number and the free text must match, since the same article with another
// text is a position of its own. A sub-group is searched in full before the children behind it.
TSCPositionArticle* TSCPositionGroup::FindFirstPositionWithArticle(const tPartNoRec& pPartNo,
                                                                   const TAtomarString& pFreeText) {
  const QString lNumber = pPartNo.GetCompleteNumber();
  for (TSCPosition* lChild : vPosList.AsVector()) {
    if (TSCPositionArticle* lArticle = AsArticle(lChild)) {
      if (lArticle->PartNo().GetCompleteNumber() == lNumber &&
          lArticle->FreeText().vValue == pFreeText.vValue)
        return lArticle;
    } else if (TSCPositionGroup* lGroup = AsGroup(lChild)) {
      if (TSCPositionArticle* lFound = lGroup->FindFirstPositionWithArticle(pPartNo, pFreeText))
        return lFound;
    }
  }
  return nullptr;
}

// Searches all levels below this group, unlike GetPositionByPosNumber, which looks at direct
// children only.
TSCPositionArticle* TSCPositionGroup::FindPositionFromPosNumber(qint32 pPosNumber) const {
  for (TSCPosition* lChild : vPosList.AsVector()) {
    if (TSCPositionArticle* lArticle = AsArticle(lChild)) {
      if (lArticle->GetPosNumber() == pPosNumber) return lArticle;
    } else if (TSCPositionGroup* lGroup = AsGroup(lChild)) {
      if (TSCPositionArticle* lFound = lGroup->FindPositionFromPosNumber(pPosNumber)) return lFound;
    }
  }
  return nullptr;
}

TSCPosition* TSCPositionGroup::GetPositionByPosNumber(qint32 pPosNumber) const {
  for (TSCPosition* lChild : vPosList.AsVector())
    if (AsArticle(lChild) && lChild->GetPosNumber() == pPosNumber) return lChild;
  return nullptr;
}

void TSCPositionGroup::CollectPosNumbers(QStringList& pLines) const {
  for (TSCPosition* lChild : vPosList.AsVector()) {
    // A sub-group adds its lines as one text already joined with the same line break, so the
    // result reads as one flat list.
    if (const TSCPositionGroup* lGroup = AsGroup(lChild))
      pLines << lGroup->GetPosNumberList();
    else
      pLines << QString::number(lChild->GetPosNumber());
  }
}

QString TSCPositionGroup::GetPosNumberList() const {
  QStringList lLines;
  CollectPosNumbers(lLines);
  return lLines.join(kCRLF);
}

// The part before the first dot must be a number: "20.x" finds the direct article 20 and leaves
// the rest in pRest for that article to answer. A name without a leading number finds nothing.
TSCPosition* TSCPositionGroup::ChildForValueName(const QString& pName, QString& pRest) const {
  pRest = NormalizedValueName(pName);
  bool lIsNumber = false;
  const qint32 lNumber = CutToken(pRest, QStringLiteral(".")).toInt(&lIsNumber);
  return lIsNumber ? GetPositionByPosNumber(lNumber) : nullptr;
}

QString TSCPositionGroup::GetValueFromName(const QString& pName) {
  QString lRest;
  TSCPosition* lChild = ChildForValueName(pName, lRest);
  return lChild ? lChild->GetValueFromName(lRest) : QString();
}

void TSCPositionGroup::SetValueToName(const QString& pName, const QString& pData) {
  QString lRest;
  // Without a matching article the value is dropped silently.
  if (TSCPosition* lChild = ChildForValueName(pName, lRest)) lChild->SetValueToName(lRest, pData);
}

// Appends the articles of all levels directly to pRoot, so groups leave no trace in the upload. On
// a failure it stops, and the items already appended remain in pRoot.
bool TSCPositionGroup::AddPositionsAsUploadXMLNodes(pugi::xml_node pRoot) const {
  for (TSCPosition* lChild : vPosList.AsVector()) {
    if (const TSCPositionArticle* lArticle = AsArticle(lChild)) {
      if (!lArticle->GetAsBazaarUploadXMLNode(pRoot)) return false;
    } else if (const TSCPositionGroup* lGroup = AsGroup(lChild)) {
      if (!lGroup->AddPositionsAsUploadXMLNodes(pRoot)) return false;
    }
  }
  return true;
}

qint32 TSCPositionGroup::SortTree() {
  // Bottom up: a sub-group sorted gives its number, so no level walks the
  // levels below it again.
  std::vector<qint32> lNumbers;
  lNumbers.reserve(size_t(vPosList.Count()));
  for (TSCPosition* lChild : vPosList.AsVector()) {
    TSCPositionGroup* lGroup = AsGroup(lChild);
    // A sub-group must be sorted before it is asked: with children 30, 10 it would count as 30,
    // but sorted it counts as 10.
    lNumbers.push_back(lGroup ? lGroup->SortTree() : lChild->GetPosNumber());
  }
  return SortChildren(lNumbers);
}

// pNumbers runs parallel to the children, one number for each in the same order. The group's
// number is then read from it in sorted order, without asking the children again.
qint32 TSCPositionGroup::SortChildren(std::vector<qint32>& pNumbers) {
  vPosList.Sort(pNumbers);
  return GroupNumber(int(pNumbers.size()), [&pNumbers](int pIndex) { return pNumbers[size_t(pIndex)]; });
}

bool TSCPositionGroup::Sort() {
  const auto lFirstNumber = [this]() {
    return vPosList.Count() > 0 ? vPosList.Items(0)->GetPosNumber() : -1;
  };
  // The first number before sorting is kept to see whether this group may now belong elsewhere in
  // its parent. When it changes from 50 to 10, say, the parent is sorted too, and so on upwards.
  const qint32 lBefore = lFirstNumber();
  SortTree();
  // The group's own number is that of its first numbered child.
  if (TSCPositionGroup* lParent = ParentGroup(); lParent && lFirstNumber() != lBefore) lParent->Sort();
  return true;
}

// ---- numbering --------------------------------------------------------------------------

qint32 TSCPositionGroup::GetOwnHighestPosNum() const {
  qint32 lHighest = 0;
  for (TSCPosition* lChild : vPosList.AsVector()) {
    const TSCPositionGroup* lGroup = AsGroup(lChild);
    // A sub-group with its own range counts separately. Children 10 and 20, a group without a
    // range holding 30 and a group with a range holding 1040 give 30.
    if (lGroup && lGroup->HasOwnRange()) continue;
    lHighest = std::max(lHighest, lChild->GetOwnHighestPosNum());
  }
  return lHighest;
}

qint32 TSCPositionGroup::GetHighestPosNum() const {
  return vIsRoot ? GetOwnHighestPosNum() : TSCPosition::GetHighestPosNum();
}

qint32 TSCPositionGroup::GetNewValidPosNum() {
  // A group without a range continues the sequence of the nearest
  // ancestor that has one.
  if (!HasOwnRange()) {
    TSCPositionGroup* lParent = ParentGroup();
    return lParent ? lParent->GetNewValidPosNum() : -1;
  }
  // A step below 1 would keep the search below from moving on.
  const qint32 lStep = std::max(PosNumberStep(), qint32(1));
  const qint32 lHighest = GetOwnHighestPosNum();
  // Continues behind the highest number and does not fill gaps: 10 and 30 with step 10 give 40.
  // Without numbers it starts at the minimum, or at the step when the minimum is 0. The 64-bit sum
  // cannot overflow near the upper limit.
  qint64 lNumber = lHighest != 0 ? qint64(lHighest) + lStep : (PosNumberMin() != 0 ? PosNumberMin() : lStep);
  const TSCPositionGroup* lRoot = RootGroup();
  // Free in the whole cart, and not in the range of a sub-group.
  while (lNumber <= PosNumberMax() && (lNumber < kMinPosNumber || !PosNumberOKForGroup(qint32(lNumber)) ||
                                       lRoot->PosNumberExists(qint32(lNumber))))
    lNumber += lStep;
  // -1 means the range is used up; callers must test for it before setting a number.
  return lNumber <= PosNumberMax() ? qint32(lNumber) : -1;
}

bool TSCPositionGroup::PosNumberOKForGroup(qint32 pPosNumber) const {
  bool lResult = false;
  if (!HasOwnRange()) {
    // Without a range the parent decides; a detached group accepts what its own sub-groups do not
    // claim.
    const TSCPositionGroup* lParent = ParentGroup();
    lResult = lParent ? lParent->PosNumberOKForGroup(pPosNumber) : true;
  } else {
    lResult =
        pPosNumber >= PosNumberMin() && pPosNumber <= PosNumberMax() && !GetPositionByPosNumber(pPosNumber);
  }
  // A number in the range of a sub-group belongs to that group, also when
  // the sub-group has it already.
  for (TSCPosition* lChild : vPosList.AsVector()) {
    // With a sub-group on 1000 to 1999, the number 1500 is refused here even when nobody uses it,
    // while that sub-group itself accepts it.
    const TSCPositionGroup* lGroup = AsGroup(lChild);
    if (lGroup && lGroup->HasOwnRange() && pPosNumber >= lGroup->PosNumberMin() &&
        pPosNumber <= lGroup->PosNumberMax())
      return false;
  }
  return lResult;
}

// Only stores the settings: nothing is checked and existing articles keep their numbers until a
// renumbering.
void TSCPositionGroup::SetPosNumberingSettings(qint32 pPosNumberMin, qint32 pPosNumberMax,
                                               qint32 pPosNumberStep, bool pPosNumberAutorenumber) {
  vPosNumberMin = pPosNumberMin;
  vPosNumberMax = pPosNumberMax;
  vPosNumberStep = pPosNumberStep;
  vPosAutoRenumber = pPosNumberAutorenumber;
  // SaveToXML does not write the root's settings, so setting them is no change to the cart.
  if (!vIsRoot) SetModified(true);
}

QString TSCPositionGroup::PosNumberSettingsAsString() const {
  // A group from 1000 to 1999 in steps of 10 with automatic numbering gives "1000|1999|10|1".
  return QStringLiteral("%1|%2|%3|%4")
      .arg(vPosNumberMin)
      .arg(vPosNumberMax)
      .arg(vPosNumberStep)
      .arg(vPosAutoRenumber ? QLatin1Char('1') : QLatin1Char('0'));
}

// Proposes a free range for this group next to its siblings and sets nothing. Without a parent
// that has a range the two output values stay as they were; without room both become -1. Both
// cases return false.
bool TSCPositionGroup::GetDefaultGroupPosNumberSettings(qint32& pPosNumberMin, qint32& pPosNumberMax) const {
  const TSCPositionGroup* lParent = ParentGroup();
  if (!lParent || !lParent->HasOwnRange()) return false;
  const qint32 lParentMin = lParent->PosNumberMin();
  const qint32 lParentMax = lParent->PosNumberMax();
  // A block of 1000 when the parent's range is wider, else its width.
  const auto lMaxFor = [&](qint32 pMin) {
    const qint32 lWidth = lParentMax - lParentMin;
    return lWidth > 1000 ? pMin + 999 : lWidth;
  };
  // Below a parent starting at 0 the proposal begins at 1000, which leaves the low numbers to the
  // parent's own articles. In a wide parent without other ranges this gives 1000 to 1999.
  qint32 lMin = lParentMin == 0 ? 1000 : lParentMin;
  qint32 lMax = lMaxFor(lMin);
  for (TSCPosition* lChild : lParent->vPosList.AsVector()) {
    const TSCPositionGroup* lOther = AsGroup(lChild);
    if (!lOther || lOther == this || !lOther->HasOwnRange()) continue;
    // A sibling starting inside the proposal cuts it short: with one at 1500, 1000 to 1999 shrinks
    // to 1000 to 1499.
    if (lMin < lOther->PosNumberMin() && lMax >= lOther->PosNumberMin()) {
      lMax = lOther->PosNumberMin() - 1;
    } else if (lOther->PosNumberMax() >= lMin) {
      // The proposal moves behind the sibling: after one on 1000 to 1999 it becomes 2000 to 2999,
      // capped at the highest number allowed.
      lMin = lOther->PosNumberMax() + 1;
      lMax = std::min(lMaxFor(lMin), kMaxPosNumber);
    }
  }
  if (lMin >= lMax) lMin = lMax = -1;
  pPosNumberMin = lMin;
  pPosNumberMax = lMax;
  return lMin >= 0;
}

// The parent judges, as it knows the siblings. The root and a detached group have no parent and
// get false.
bool TSCPositionGroup::PosNumberSettingsOK(qint32 pPosNumberMin, qint32 pPosNumberMax) const {
  const TSCPositionGroup* lParent = ParentGroup();
  return lParent && lParent->PosNumberSettingsOKFor(this, pPosNumberMin, pPosNumberMax);
}

bool TSCPositionGroup::PosNumberSettingsOKFor(const TSCPositionGroup* Sender, qint32 pPosNumberMin,
                                              qint32 pPosNumberMax) const {
  const bool lInside =
      pPosNumberMin == -1 || (PosNumberMin() < pPosNumberMax && pPosNumberMin < PosNumberMax());
  if (!lInside) return false;
  for (TSCPosition* lChild : vPosList.AsVector()) {
    const TSCPositionGroup* lOther = AsGroup(lChild);
    // The asking group is skipped, because its present range is the one to be replaced and would
    // otherwise block the new one.
    if (!lOther || lOther == Sender) continue;
    if (RangesOverlap(pPosNumberMin, pPosNumberMax, lOther->PosNumberMin(), lOther->PosNumberMax()))
      return false;
  }
  return true;
}

// Numbers the children in their present order. pNext carries the running number from group to
// group: with step 10, a group without a range entered at 20 that holds two articles uses 20 and
// 30, and the parent goes on with 40.
bool TSCPositionGroup::RenumberPass(qint32& pNext, qint32 pStep,
                                    const TProgressInfoHookProcedure& pProgressHook) {
  qint32 lNext = pNext;
  qint32 lStep = pStep;
  qint32 lLimit = kMaxPosNumber;
  // A group with its own range ignores the number and step passed in and counts from its own
  // minimum.
  if (HasOwnRange()) {
    lNext = PosNumberMin();
    lStep = PosNumberStep();
    lLimit = PosNumberMax();
  }
  if (lStep < 1) lStep = 1;
  // A start of 0 means one step: with step 10 the first number is 10.
  if (lNext < 1) lNext = lStep;
  bool lResult = true;
  // The order of the children does not change while they are numbered.
  const std::vector<TSCPosition*> lChildren = vPosList.AsVector();
  for (TSCPosition* lChild : lChildren) {
    // The pass stops when the numbers run out. Nothing is taken back: articles already reached
    // have new numbers and the rest keep their old ones.
    if (lNext > lLimit || lNext < kMinPosNumber) {
      lResult = false;
      break;
    }
    if (TSCPositionArticle* lArticle = AsArticle(lChild)) {
      const qint32 lOld = lArticle->GetPosNumber();
      lArticle->SetPosNumber(lNext);
      // Progress is reported per article as old and new number, such as "30 -> 20".
      if (pProgressHook)
        pProgressHook(QString(), QStringLiteral("%1 -> %2").arg(lOld).arg(lNext) + kCRLF, false, true, true);
      lNext += lStep;
    } else if (TSCPositionGroup* lGroup = AsGroup(lChild)) {
      if (!lGroup->RenumberPass(lNext, lStep, pProgressHook)) {
        lResult = false;
        break;
      }
    }
  }
  // After a group with its own range the parent continues where it was, as if the group had not
  // been there.
  if (!HasOwnRange()) pNext = lNext;
  // Reported after a failed pass too, since some numbers may have changed by then.
  SetModified(true);
  return lResult;
}

// Renumbers the whole cart whichever group is asked. pStart has an effect only when the root has
// no range of its own. Sorting follows even after a failure, because a partial pass may have upset
// the order.
bool TSCPositionGroup::RenumberAll(qint32 pStart, const TProgressInfoHookProcedure& pProgressHook) {
  TSCPositionGroup* lRoot = RootGroup();
  qint32 lNext = pStart;
  const bool lResult = lRoot->RenumberPass(lNext, lRoot->PosNumberStep(), pProgressHook);
  lRoot->Sort();
  return lResult;
}

bool TSCPositionGroup::RenumberGroup(qint32 pStart, const TProgressInfoHookProcedure& pProgressHook) {
  qint32 lNext = pStart;
  const bool lResult = RenumberPass(lNext, PosNumberStep(), pProgressHook);
  // New numbers can change the group's first number, and Sort then moves the group within its
  // parent as well.
  Sort();
  return lResult;
}

bool TSCPositionGroup::RenumberGroup(const TProgressInfoHookProcedure& pProgressHook) {
  // The 0 is never used as a number, as the group's own minimum replaces it.
  return HasOwnRange() && RenumberGroup(0, pProgressHook);
}

// ---- copies and the cart file ---------------------------------------------------------------

bool TSCPositionGroup::LoadFromPosition(const TSCPosition* pData) {
  // Null or an article as the source is refused before anything is changed.
  const auto* lSource = dynamic_cast<const TSCPositionGroup*>(pData);
  if (!lSource || !TSCPosition::LoadFromPosition(pData)) return false;
  // Keeps InsertChild from renumbering, so the copied articles retain the numbers of the source.
  TLoadingScope lLoading(*this);
  SetName(lSource->Name());
  vDescription = lSource->vDescription;
  vPosNumberMin = lSource->PosNumberMin();
  vPosNumberMax = lSource->PosNumberMax();
  vPosNumberStep = lSource->PosNumberStep();
  vPosAutoRenumber = lSource->PosNumberAutoRenumber();
  vLoaded = lSource->vLoaded;
  SetModified(true);
  // A child that cannot be copied is left out, and the copy does not count.
  bool lResult = true;
  for (TSCPosition* lChild : lSource->vPosList.AsVector()) {
    // Clone goes through the whole branch, so the copy shares no child with the source.
    std::unique_ptr<TSCPosition> lCopy = lChild->Clone();
    if (!lCopy || Append(std::move(lCopy)) < 0) lResult = false;
  }
  Sort();
  return lResult;
}

// Writes the group with everything below it, or nothing: an empty node returned tells the level
// above that it failed.
pugi::xml_node TSCPositionGroup::SaveToXML(pugi::xml_node pParent) {
  pugi::xml_node lNode = TSCPosition::SaveToXML(pParent);
  if (!lNode) return lNode;
  lNode.append_attribute("type").set_value("group");
  if (!Name().isEmpty()) TADTConvert::AStringToXML(lNode, TAtomarString::Create(Name()), Key("groupname"));
  if (!vDescription.isEmpty())
    TADTConvert::AStringToXML(lNode, TAtomarString::Create(vDescription), Key("description"));
  // The range is written only when there is one. A missing entry is read back as -1, so a group
  // without a range comes back without one.
  if (!vIsRoot && vPosNumberMin >= 0) {
    TADTConvert::AIntegerToXML(lNode, TAtomarInteger::Create(vPosNumberMin), Key("grpposnummin"));
    TADTConvert::AIntegerToXML(lNode, TAtomarInteger::Create(vPosNumberMax), Key("grpposnummax"));
    TADTConvert::AIntegerToXML(lNode, TAtomarInteger::Create(vPosNumberStep), Key("grpposnumstep"));
    TADTConvert::ABooleanToXML(lNode, TAtomarBoolean::Create(vPosAutoRenumber), Key("grpposautorenum"));
  }
  pugi::xml_node lPositions = lNode.append_child("positions");
  for (TSCPosition* lChild : vPosList.AsVector()) {
    if (!lChild->SaveToXML(lPositions)) {
      // One child that cannot be written removes the whole node. The level above sees the empty
      // node and does the same, so no partial cart is left.
      pParent.remove_child(lNode);
      return pugi::xml_node();
    }
  }
  return lNode;
}

bool TSCPositionGroup::LoadFromXMLNode(pugi::xml_node pNode) {
  TLoadingScope lLoading(*this);
  // The base class reads its data before the type is tested, so after false the object may be
  // partly filled and should be discarded.
  if (!TSCPosition::LoadFromXMLNode(pNode) || qstrcmp(pNode.attribute("type").value(), "group") != 0)
    return false;
  const TSCNamedChildren lChildren(pNode);
  SetName(TADTConvert::XMLToAString(lChildren.Find("groupname"), Key("groupname")).vValue);
  vDescription = TADTConvert::XMLToAString(lChildren.Find("description"), Key("description")).vValue;
  // The root's numbering is left alone, as it is not stored in these nodes.
  if (!vIsRoot) {
    const auto lNumber = [&](const char* pName) {
      const TAtomarInteger lValue = TADTConvert::XMLToAInteger(lChildren.Find(pName), Key(pName));
      return lValue.vAssigned ? lValue.vValue : -1;
    };
    vPosNumberMin = lNumber("grpposnummin");
    vPosNumberMax = lNumber("grpposnummax");
    vPosNumberStep = lNumber("grpposnumstep");
    vPosAutoRenumber =
        IsTrue(TADTConvert::XMLToABoolean(lChildren.Find("grpposautorenum"), Key("grpposautorenum")));
  }
  // Each child is loaded whole before it joins, so its number is known once
  // (a sub-group's from its own load): the children are sorted once by
  // these, and no level walks the levels below it again.
  std::vector<qint32> lNumbers;
  // SortChildren needs one number for each child in list order, so children already present are
  // entered first.
  for (TSCPosition* lChild : vPosList.AsVector()) lNumbers.push_back(lChild->GetPosNumber());
  bool lAdded = false;
  for (pugi::xml_node lChild : pNode.child("positions").children("position")) {
    const char* lType = lChild.attribute("type").value();
    std::unique_ptr<TSCPosition> lPosition;
    if (qstrcmp(lType, "group") == 0)
      lPosition = CreatePositionGroupObject();
    else if (qstrcmp(lType, "article") == 0)
      lPosition = CreatePositionArticleObject();
    else
      continue;
    // A child that cannot be read is left out and the rest still load, as do the children after
    // one of an unknown type; the result stays true.
    if (!lPosition->LoadFrom(lChild)) continue;
    // Added as loaded: the stored numbers stay.
    const TSCPositionGroup* lGroup = AsGroup(lPosition.get());
    lNumbers.push_back(lGroup ? lGroup->vNumberAtLoad : lPosition->GetPosNumber());
    // The child is added directly at the end and not through Append, which would search for its
    // place and report a change for each child. The sort below puts it in order.
    lPosition->vParent = this;
    vPosList.Insert(vPosList.Count(), std::move(lPosition));
    lAdded = true;
  }
  // Kept for the level above, which reads it right after this load. Later changes do not update
  // it, so GetPosNumber must be used from then on.
  vNumberAtLoad = SortChildren(lNumbers);
  // One change is reported for all children together, and none when nothing was added.
  if (lAdded) {
    DropFlatLists();
    SetModified(true);
  }
  return true;
}
