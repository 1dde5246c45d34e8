#pragma once
// Tree-list view definitions: the layouts of the cart position lists, read
// from the XML files of the folders Settings\ShoppingCartViewDef\ of the
// program and of the catalogue release. One view per file.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "foundation/text/LangStringHook.h"

class QObject;

// How a position is shown (also the index into the font colours).
enum tTreeListDisplaySpecialState { tldsNormal = 1, tldsWarning = 2, tldsError = 3, tldsGreyed = 4 };
enum tTreeListFontState { tlfsNormal = 1, tlfsBold = 2, tlfsSuperscript = 3 };
enum tTreeListAlignment {
  tlaTopLeft = 1,
  tlaTopCenter,
  tlaTopRight,
  tlaCenterLeft,
  tlaCenter,
  tlaCenterRight,
  tlaBottomLeft,
  tlaBottomCenter,
  tlaBottomRight
};
enum tTreeListFieldType { tlftLabel = 1, tlftTextEdit = 2, tlftMemo = 3 };
enum tTreeListBandFixed { tlbfNone, tlbfLeft, tlbfRight };

// Colour values as the platform stores them: red in the low byte, then green, then blue.
using tTreeListColor = int32_t;
// By display state: normal, warning, error, greyed.
using tTreeListDisplaySpecialStateColors = std::array<tTreeListColor, 4>;
// Even rows, odd rows, group rows, the selected row.
using tTreeListDisplayBackgroundStateColors = std::array<tTreeListColor, 4>;
enum tTreeListBackgroundIndex { tlbgEven = 0, tlbgOdd = 1, tlbgGroup = 2, tlbgSelected = 3 };

// Named special states of a position; any other name gives 100.
constexpr int cSpecialStateUnknownName = 100;

class tTreeListSpecialStateMapping {
 public:
  tTreeListSpecialStateMapping() = default;
  tTreeListSpecialStateMapping(const tTreeListSpecialStateMapping&) = default;

  bool LoadFromXMLNode(const pugi::xml_node& pNode);

  int vType = 1;  // 1 article rows, 2 group rows, 0 none
  int vPositionSpecialState = 0;
  tTreeListDisplaySpecialState vDisplaySpecialState = tldsNormal;

  int SType() const { return vType; }
  int PositionSpecialState() const { return vPositionSpecialState; }
};

class tTreeListField {
 public:
  tTreeListField();
  tTreeListField(const tTreeListField& pOther);
  tTreeListField& operator=(const tTreeListField&) = delete;
  virtual ~tTreeListField() = default;

  bool LoadFromXMLNode(const pugi::xml_node& pNode);

  QString vID;
  QString vHeaderCaption;
  bool vHeaderIsLString = false;
  int vColumnIndex = 0;
  int vLineIndex = 0;
  int vLineCount = 0;  // 1 when read from a file
  int vWidth = 0;
  bool vReadOnly = true;
  tTreeListFontState vFontState = tlfsNormal;
  std::vector<std::unique_ptr<tTreeListSpecialStateMapping>> vSpecialStates;
  int vContentKeyArticle = 0;
  int vContentKeyGroup = 0;
  bool vContentGroupShowExp = false;
  QString vFormatStr;
  tTreeListAlignment vAlignment = tlaTopLeft;
  tTreeListFieldType vFieldType = tlftLabel;
  QObject* vAssignedColumn = nullptr;  // the grid column of the cart window, not owned

  const QString& HeaderCaption() const { return vHeaderCaption; }
  bool HeaderIsLString() const { return vHeaderIsLString; }
  bool IsReadOnly() const { return vReadOnly; }
  const std::vector<std::unique_ptr<tTreeListSpecialStateMapping>>& SpecialStates() const {
    return vSpecialStates;
  }

 protected:
  virtual void CreateSpecialStateList();
};

class tTreeListColumn {
 public:
  tTreeListColumn();
  tTreeListColumn(const tTreeListColumn& pOther);
  tTreeListColumn& operator=(const tTreeListColumn&) = delete;
  virtual ~tTreeListColumn() = default;

  bool LoadFromXMLNode(const pugi::xml_node& pNode);

  int vPosIndex = 0;
  tTreeListBandFixed vFixed = tlbfNone;
  bool vIsTreeCol = false;
  int vWidth = 0;
  int vMinWidth = 0;
  bool vFixedWidth = false;
  QObject* vAssignedBand = nullptr;  // the grid band of the cart window, not owned
  std::vector<std::unique_ptr<tTreeListField>> vFields;

  const std::vector<std::unique_ptr<tTreeListField>>& Fields() const { return vFields; }

 protected:
  virtual void CreateFieldList();
};

class tTreeListViewData {
 public:
  tTreeListViewData() = default;
  tTreeListViewData(const tTreeListViewData& pOther);
  tTreeListViewData& operator=(const tTreeListViewData&) = delete;

  QString vKey;
  bool vFitToWidth = false;
  QString vDisplayName;
  bool vDNameIsLangString = false;
  tTreeListDisplaySpecialStateColors vFontColors{};
  tTreeListDisplayBackgroundStateColors vBackgroundColors{};
  std::vector<std::unique_ptr<tTreeListColumn>> vColumns;

  const QString& Key() const { return vKey; }
  const QString& DisplayName() const { return vDisplayName; }
  const std::vector<std::unique_ptr<tTreeListColumn>>& Columns() const { return vColumns; }
  // The first band that shows the tree lines; none when there is none.
  tTreeListColumn* TreeColumn() const;
};

class tTreeListViewLoader {
 public:
  explicit tTreeListViewLoader(tTreeListViewData* pTLD) : vTLD(pTLD) {}
  // Fills the view from a parsed document.
  bool Load(const pugi::xml_document& pXML);

 private:
  bool LoadDisplayStates(const pugi::xml_node& pNode);
  bool LoadDisplayBackgrounds(const pugi::xml_node& pNode);
  bool LoadColumns(const pugi::xml_node& pNode);

  tTreeListViewData* vTLD;
};

class tTreeListViews {
 public:
  explicit tTreeListViews(TLangStringHookFunc pOnGetLString = nullptr);

  // Reads every *.XML file of the folder (no hidden files); stops at the first
  // file that fails and returns false. True when all loaded or none exist.
  bool LoadFromPath(const QString& pDataPath);
  // Index of the added view or -1. A view with the same key is replaced and
  // the new one appended.
  int Add(const QString& pFilename);
  // The first view with exactly that key, or none.
  tTreeListViewData* Exists(const QString& pKey) const;

  // The display name as shown: translated when it is a text key.
  QString ShownDisplayName(const tTreeListViewData& pView) const;

  int Count() const { return int(vItems.size()); }
  tTreeListViewData* Items(int pIndex) const { return vItems.at(size_t(pIndex)).get(); }
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

 private:
  TLangStringHookFunc FOnGetLString;
  std::vector<std::unique_ptr<tTreeListViewData>> vItems;
};
