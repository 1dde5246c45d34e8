/*
 * Gives a tree node the behaviour that does not depend on its kind. Questions such as texts, price
 * recalculation or catalogue release climb vParent until a class that overrides them answers; a
 * node without a parent gives a neutral default. SetParent moves a node between groups by taking
 * it out of one and offering it to the other, holding ownership in between. Both LoadFrom
 * overloads raise vLoading around the virtual loaders, and Clone builds on them.
 */
#include "carts/SCPosition.h"

#include "customers/XmlNodeTools.h"

TSCPosition::TSCPosition() : vPQUConv(LStringHook()) {}

TSCPosition::~TSCPosition() {
  // Leave the group first, so that its list never keeps a freed position;
  // the group hands this position back, and it is being freed already.
  if (vParent) vParent->RemoveChild(this).release();
}

// Trimming comes before the dot test, so " .posno " becomes "POSNO", while "..posno" keeps one
// dot.
QString TSCPosition::NormalizedValueName(const QString& pName) {
  QString lName = pName.trimmed().toUpper();
  if (lName.startsWith(QLatin1Char('.'))) lName.remove(0, 1);
  return lName;
}

// The hook holds a bare pointer to this position, so whatever keeps it must not outlive the
// position.
TLangStringHookFunc TSCPosition::LStringHook() const {
  return [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    return GetLString(pKey, pLangISO, pDefault);
  };
}

std::unique_ptr<TSCPosition> TSCPosition::SetParent(TSCPosition* Value) {
  if (Value == vParent) return nullptr;
  // A position in no group is owned by whoever made it: Append takes it.
  // A group never moves into itself or below itself.
  if (!vParent || (Value && (Value == this || Value->IsNChildOf(this)))) return nullptr;
  // From here lSelf owns this very object; letting it go out of scope while filled would delete
  // the object in the middle of its own method.
  std::unique_ptr<TSCPosition> lSelf = vParent->RemoveChild(this);
  if (!lSelf) return nullptr;
  // InsertChild empties lSelf only when it takes the position. A target that is no group, or that
  // refuses, leaves the position in no group and hands it to the caller.
  if (Value && Value->GetPosType() == kPosTypeGroup && Value->InsertChild(lSelf)) return nullptr;
  return lSelf;
}

bool TSCPosition::InsertChild(std::unique_ptr<TSCPosition>&) { return false; }

std::unique_ptr<TSCPosition> TSCPosition::RemoveChild(TSCPosition*) { return nullptr; }

int TSCPosition::IndexOfChild(const TSCPosition*) const { return -1; }

QString TSCPosition::GetLString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const {
  return vParent ? vParent->GetLString(pKey, pLangISO, pDefault) : pDefault;
}

QString TSCPosition::GetDataLangISO() const { return vParent ? vParent->GetDataLangISO() : QString(); }

bool TSCPosition::RecalcData(TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
  return vParent ? vParent->RecalcData(pPosition, pFlags) : false;
}

qint32 TSCPosition::GetHighestPosNum() const { return vParent ? vParent->GetHighestPosNum() : -1; }

int TSCPosition::GetIndex() const {
  return (vParent && vParent->GetPosType() == kPosTypeGroup) ? vParent->IndexOfChild(this) : -1;
}

bool TSCPosition::GetModified() const { return vParent ? vParent->GetModified() : false; }

void TSCPosition::SetModified(bool Value) {
  if (Value && vParent) vParent->SetModified(true);
}

const TWeight& TSCPosition::GetWeight() { return vPosWeight; }

TSCPosition* TSCPosition::GetRoot() { return vParent ? vParent->GetRoot() : nullptr; }

bool TSCPosition::GetIsReadonly() const { return vParent ? vParent->GetIsReadonly() : false; }

QString TSCPosition::GetCurrentCatID() const { return vParent ? vParent->GetCurrentCatID() : QString(); }

double TSCPosition::GetCurrentCatVersion() const { return vParent ? vParent->GetCurrentCatVersion() : 0; }

bool TSCPosition::LoadFromPosition(const TSCPosition* pData) {
  if (!pData || pData->GetPosType() != GetPosType()) return false;
  vPosQty = pData->vPosQty;
  return true;
}

bool TSCPosition::LoadFromXMLNode(pugi::xml_node pNode) {
  if (!pNode || qstrcmp(pNode.name(), "position") != 0) return false;
  // An absent or unreadable quantity gives 0; the field is set directly, so
  // a load asks for no new price.
  vPosQty = pNode.attribute("quantity").as_int(0);
  return true;
}

// The position number is not carried over here; a class that has one adds it in its own Clone.
std::unique_ptr<TSCPosition> TSCPosition::Clone() const {
  std::unique_ptr<TSCPosition> lCopy = CreateNew();
  if (!lCopy || !lCopy->LoadFrom(this)) return nullptr;
  return lCopy;
}

pugi::xml_node TSCPosition::SaveToXML(pugi::xml_node pParent) {
  pugi::xml_node lNode = pParent.append_child("position");
  const qint32 lNumber = GetPosNumber();
  // A number below 1 means not numbered yet and is left out of the element.
  if (lNumber > 0) lNode.append_attribute("number").set_value(lNumber);
  lNode.append_attribute("quantity").set_value(vPosQty);
  return lNode;
}

void TSCPosition::DropFlatLists() {
  if (vParent) vParent->DropFlatLists();
}

// A failed load also clears vLoaded, even if an earlier load had succeeded.
bool TSCPosition::LoadFrom(const TSCPosition* pData) {
  TLoadingScope lLoading(*this);
  vLoaded = LoadFromPosition(pData);
  return vLoaded;
}

bool TSCPosition::LoadFrom(pugi::xml_node pRootNode) {
  TLoadingScope lLoading(*this);
  vLoaded = LoadFromXMLNode(pRootNode);
  return vLoaded;
}

bool TSCPosition::IsNChildOf(const TSCPosition* pGroup) const {
  if (!pGroup) return false;
  // The walk starts at the parent, so a position is not its own descendant; SetParent tests that
  // case separately.
  for (const TSCPosition* lNode = vParent; lNode; lNode = lNode->vParent)
    if (lNode == pGroup) return true;
  return false;
}
