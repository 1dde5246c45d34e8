#pragma once
// The inner node of a cart's position tree and, created as root, the tree
// itself: the document owns one root group holding the cart's article
// positions and named sub-groups to any depth. A group owns its children
// and keeps them ordered by number, gives new positions valid numbers and
// renumbers them, sums their prices and weights, answers the questions
// positions pass up (language, texts, recalculation, modification,
// read-only state, catalogue release) through the hooks of its document,
// caches the flat list of the article positions below it (rebuilt once
// after a change, not on every read), and writes and reads its part of the
// cart file.
//
// Numbering: the root numbers from 0 to 99999 with the document's step
// (10 unless configured); a group may own a range (minimum, maximum, step)
// inside its parent's. A group without a range of its own (minimum -1)
// takes its numbers from the nearest ancestor that has one, and every new
// number is free in the whole cart and outside the ranges of sub-groups.
#include <QString>
#include <memory>
#include <vector>

#include "articles/PartNoRec.h"
#include "carts/SCPosition.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionList.h"

class TSCPositionGroup : public TSCPosition {
 public:
  TSCPositionGroup();
  // The root of a document, with its hooks.
  static std::unique_ptr<TSCPositionGroup> CreateAsRoot(
      TGetDataLangISOHookFunc pOnGetDataLangISO, TLangStringHookFunc pOnGetLString,
      TRecalcDataHookFunc pOnRecalcData, TSCNotifyEvent pOnSetModified, TGetModifiedHookFunc pOnGetModified,
      TGetIsReadonlyHookFunc pOnGetIsReadonly, TGetCurrentCatIDFunc pOnGetCurrentCatID,
      TGetCurrentCatVersionFunc pOnGetCurrentCatVersion);
  // The hooks are cleared first, so freeing the children tells the
  // document nothing.
  ~TSCPositionGroup() override;

  int GetPosType() const override { return kPosTypeGroup; }
  // The first number above 0 among the children, else the last child's;
  // -1 for an empty group.
  qint32 GetPosNumber() const override;
  QString GetPosContentName() const override { return vName; }
  QString GetPosContentDescription(int pTarget) const override;
  QString GetPosContentInfotext() const override { return QString(); }
  QString GetPosQtyUnit() override { return PieceUnit(); }
  // The children's totals; for quantity kind 2 times the group quantity.
  TAtomarCurrency GetPrice(int pType, int pQtyType) override;
  qint32 GetPriceQty(int pType) override { return 1; }
  QString GetPriceQtyUnit(int pType) override { return PieceUnit(); }
  QString GetPriceCurrencyISO() override;
  // The root never gets a parent.
  [[nodiscard]] std::unique_ptr<TSCPosition> SetParent(TSCPosition* Value) override;
  bool InsertChild(std::unique_ptr<TSCPosition>& pPosition) override;
  std::unique_ptr<TSCPosition> RemoveChild(TSCPosition* pPosition) override;
  int IndexOfChild(const TSCPosition* pPosition) const override { return vPosList.IndexOf(pPosition); }
  QString GetLString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const override;
  QString GetDataLangISO() const override;
  bool RecalcData(TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) override;
  qint32 GetHighestPosNum() const override;
  qint32 GetOwnHighestPosNum() const override;
  bool GetModified() const override;
  void SetModified(bool Value) override;
  // The children's weights (those on request left out) times the group
  // quantity.
  const TWeight& GetWeight() override;
  TSCPosition* GetRoot() override;
  bool GetIsReadonly() const override;
  bool HasSpecialState(int pState) const override;
  bool HasSpecialStateType(TSCPosSpecialStateType pSType) const override;
  QString GetCurrentCatID() const override;
  double GetCurrentCatVersion() const override;
  // A deep copy; false when a child could not be copied (it is left out).
  bool LoadFromPosition(const TSCPosition* pData) override;
  bool LoadFromXMLNode(pugi::xml_node pNode) override;
  std::unique_ptr<TSCPosition> CreateNew() const override { return std::make_unique<TSCPositionGroup>(); }
  pugi::xml_node SaveToXML(pugi::xml_node pParent) override;
  // Asks the children in order until one answers false.
  bool RecalculateData() override;
  // "<number>.<name>": the direct article child of that number answers.
  QString GetValueFromName(const QString& pName) override;
  void SetValueToName(const QString& pName, const QString& pData) override;
  void DropFlatLists() override;

  // A new list owned by the caller, not owning its items.
  virtual std::unique_ptr<TSCPositionList> CreatePositionList() const;
  virtual bool CanHaveGroups() const { return true; }
  virtual std::unique_ptr<TSCPositionArticle> CreatePositionArticleObject() const;
  virtual std::unique_ptr<TSCPositionGroup> CreatePositionGroupObject() const;
  // A number for a new or clashing position; -1 when the range has none
  // left.
  virtual qint32 GetNewValidPosNum();

  // Takes the position over (it may get a new number) and marks the group
  // modified; the position's index.
  int Append(std::unique_ptr<TSCPosition> pPosition);
  // Frees every child, first to last; one change for the document.
  void Clear();
  void Delete(int pIndex);
  void Delete(TSCPosition* pPosition);
  // Hands a child back to the caller; none when it is no child.
  [[nodiscard]] std::unique_ptr<TSCPosition> Extract(TSCPosition* pPosition);

  std::unique_ptr<TSCPositionList> GetGroups() const;
  std::unique_ptr<TSCPositionList> GetUngroupedPositions() const;
  // The flat list in its order; with a key only the positions whose value
  // of that name equals pFilterValue in upper case.
  std::unique_ptr<TSCPositionList> GetFilteredPositionFlatList(const QString& pFilterKey,
                                                               const QString& pFilterValue);
  // None when a group of that name (any case; the root's name is empty)
  // exists anywhere in the cart.
  TSCPositionGroup* CreatePositionGroup(const QString& pGroupName);
  TSCPositionGroup* FindGroupFromName(const QString& pName);
  TSCPositionArticle* FindFirstPositionWithArticle(const tPartNoRec& pPartNo, const TAtomarString& pFreeText);
  TSCPositionArticle* FindPositionFromPosNumber(qint32 pPosNumber) const;
  TSCPosition* GetPositionByPosNumber(qint32 pPosNumber) const;
  TSCPosition* GetPositionByIndex(int pIndex) const { return vPosList.Items(pIndex); }
  bool PosNumberExists(qint32 pPosNumber) const { return FindPositionFromPosNumber(pPosNumber) != nullptr; }
  QString GetPosNumberList() const;
  int GetPosCountSpecial(TSCPosSpecialStateType pType) const;
  bool ContainsWeightOnRequest();
  bool Sort();

  // Renumbers the whole cart from the root's start and sorts it.
  bool RenumberAll(qint32 pStart, const TProgressInfoHookProcedure& pProgressHook = nullptr);
  // Renumbers this group from pStart (a group without a range) or from its
  // minimum, and sorts it.
  bool RenumberGroup(qint32 pStart = 0, const TProgressInfoHookProcedure& pProgressHook = nullptr);
  // Only a group with a range of its own; false otherwise.
  bool RenumberGroup(const TProgressInfoHookProcedure& pProgressHook);

  void SetPosNumberingSettings(qint32 pPosNumberMin, qint32 pPosNumberMax, qint32 pPosNumberStep,
                               bool pPosNumberAutorenumber);
  // A free range for this group inside its parent's, in blocks of 1000.
  bool GetDefaultGroupPosNumberSettings(qint32& pPosNumberMin, qint32& pPosNumberMax) const;
  bool PosNumberSettingsOK(qint32 pPosNumberMin, qint32 pPosNumberMax) const;
  bool PosNumberSettingsOKFor(const TSCPositionGroup* Sender, qint32 pPosNumberMin,
                              qint32 pPosNumberMax) const;
  bool PosNumberOKForGroup(qint32 pPosNumber) const;
  // "min|max|step|1" (or 0 without automatic renumbering).
  QString PosNumberSettingsAsString() const;
  // The shop upload items of the article positions, in tree order.
  bool AddPositionsAsUploadXMLNodes(pugi::xml_node pRoot) const;

  const QString& Name() const;
  void SetName(const QString& pValue);
  const QString& Description() const { return vDescription; }
  void SetDescription(const QString& pValue) { vDescription = pValue; }
  bool IsRoot() const { return vIsRoot; }
  const TSCPositionList& PosList() const { return vPosList; }
  int PosCount() const { return vPosList.Count(); }
  // Every article position below the group, by number.
  const TSCPositionList& FlatList();
  TSCPositionGroup* ParentGroup() const;
  qint32 PosNumberMin() const { return vIsRoot ? 0 : vPosNumberMin; }
  qint32 PosNumberMax() const { return vIsRoot ? kMaxPosNumber : vPosNumberMax; }
  qint32 PosNumberStep() const { return vPosNumberStep == 0 ? 1 : vPosNumberStep; }
  bool PosNumberAutoRenumber() const { return vIsRoot || vPosAutoRenumber; }
  // The group has a numbering range of its own.
  bool HasOwnRange() const { return PosNumberMin() >= 0; }
  int GroupLevel() const;

 private:
  static QString PieceUnit();
  TSCPositionGroup* RootGroup();
  const TSCPositionGroup* RootGroup() const;
  // The direct article child a "<number>.<name>" addresses, and the name.
  TSCPosition* ChildForValueName(const QString& pName, QString& pRest) const;
  // Sorts the subtree without telling the parent; the group's number.
  qint32 SortTree();
  // Sorts the children by pNumbers, their numbers in the present order
  // (sorted along); the group's number after.
  qint32 SortChildren(std::vector<qint32>& pNumbers);
  bool RenumberPass(qint32& pNext, qint32 pStep, const TProgressInfoHookProcedure& pProgressHook);
  void CollectPosNumbers(QStringList& pLines) const;
  bool GroupNameExists(const QString& pName) const;

  TSCPositionList vPosList{true};
  QString vName;
  QString vDescription;
  bool vIsRoot = false;
  std::unique_ptr<TSCPositionList> vFlatList;
  bool vFlatListValid = false;
  qint32 vPosNumberMin = -1;
  qint32 vPosNumberMax = -1;
  qint32 vPosNumberStep = -1;
  bool vPosAutoRenumber = false;
  // The group's number when its load from XML ended, for the group loading
  // it; not kept up to date after that.
  qint32 vNumberAtLoad = -1;
  TGetDataLangISOHookFunc FOnGetDataLangISO;
  TLangStringHookFunc FOnGetLString;
  TRecalcDataHookFunc FOnRecalcData;
  TSCNotifyEvent FOnSetModified;
  TGetModifiedHookFunc FOnGetModified;
  TGetIsReadonlyHookFunc FOnGetIsReadonly;
  TGetCurrentCatIDFunc FOnGetCurrentCatID;
  TGetCurrentCatVersionFunc FOnGetCurrentCatVersion;
};
