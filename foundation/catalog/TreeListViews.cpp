/*
 * Turns XML layout files into views made of columns, fields and special-state mappings, and keeps
 * the views in a list searched by key. LoadFromPath hands the files one by one to Add, which
 * parses a file, lets tTreeListViewLoader fill a new view and takes it into the list only when
 * that succeeded and a key was found. Nested elements become new items that read themselves
 * through LoadFromXMLNode. Parents own their children through unique_ptr, so the copy constructors
 * clone the whole subtree. Unknown words and unreadable numbers fall back to defaults instead of
 * failing the load.
 */
#include "foundation/catalog/TreeListViews.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/text/XmlFile.h"

namespace {

// A missing attribute reads like an empty one, because pugixml answers with an empty attribute
// whose value is "".
QString attr(const pugi::xml_node& pNode, const char* pName) {
  return XMLText(pNode.attribute(pName).value());
}

bool attrIsOne(const pugi::xml_node& pNode, const char* pName) {
  return attr(pNode, pName) == QLatin1String("1");
}

int attrInt(const pugi::xml_node& pNode, const char* pName, int pDefault) {
  bool ok = false;
  const int v = attr(pNode, pName).toInt(&ok);
  // The default also covers text that is present but not a whole number: "12px" gives pDefault,
  // not 12.
  return ok ? v : pDefault;
}

// A colour in hexadecimal ("$" allowed); 0 for anything else.
tTreeListColor hexColor(const QString& pText) { return tTreeListColor(quint32(HexStrToIntDef(pText, 0))); }

// Position of pText among pWords (exact comparison); -1 when it is none of them.
int indexIn(const QString& pText, std::initializer_list<const char*> pWords) {
  int i = 0;
  for (const char* w : pWords) {
    if (pText == QLatin1String(w)) return i;
    ++i;
  }
  return -1;
}

// The order is binding: the position is the slot in the font colours and, plus one, the value of
// tTreeListDisplaySpecialState. "error" at position 2 fills slot 2 and gives tldsError, which is
// 3.
const std::initializer_list<const char*> cDisplayStates = {"normal", "warning", "error", "greyed"};

tTreeListDisplaySpecialState displayStateFromText(const QString& pText) {
  // An unknown or missing word gives -1, which qMax lifts to 0, so the result is tldsNormal.
  return tTreeListDisplaySpecialState(qMax(0, indexIn(pText, cDisplayStates)) + 1);
}

// Reads the children pChild of a colour section: attribute "id" picks the slot
// among pIds, pColourAttr holds the colour. Other ids are ignored.
void readColours(const pugi::xml_node& pNode, const char* pChild, const char* pColourAttr,
                 std::initializer_list<const char*> pIds, std::array<tTreeListColor, 4>& pColours) {
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling()) {
    if (!XMLNameIs(c, pChild)) continue;
    // The position is used unchecked as an index into four colours, so pIds must not hold more
    // than four words.
    const int i = indexIn(attr(c, "id"), pIds);
    if (i >= 0) pColours[size_t(i)] = hexColor(attr(c, pColourAttr));
  }
}

int specialStateFromId(const QString& pId) {
  bool ok = false;
  const int n = pId.toInt(&ok);
  // A positive number is taken as it stands. "0" and negative numbers go on to the name search,
  // match nothing there and end as 100.
  if (ok && n > 0) return n;
  const int i = indexIn(
      pId, {"unknownarticle", "customerarticle", "deliverydatefail", "minorderqtyfail", "priceoutdated"});
  // Names count from 101 in list order, so "deliverydatefail" at position 2 gives 103. Inserting a
  // name in the middle would shift the numbers after it.
  return i >= 0 ? 101 + i : cSpecialStateUnknownName;
}

int contentKey(const pugi::xml_node& pNode) {
  bool ok = false;
  const int v = XMLText(pNode.child_value()).toInt(&ok);
  // -1 marks a content element without a readable number; a field with no such element keeps the
  // member default 0.
  return ok ? v : -1;
}

// Clones the items, since a vector of unique_ptr cannot be copied. Each clone comes from the copy
// constructor of T, which copies its own children the same way. The list must hold no null
// pointers.
template <class T>
std::vector<std::unique_ptr<T>> deepCopy(const std::vector<std::unique_ptr<T>>& pList) {
  std::vector<std::unique_ptr<T>> out;
  out.reserve(pList.size());
  for (const auto& e : pList) out.push_back(std::make_unique<T>(*e));
  return out;
}

// Reads one element into a new item and appends it; an item that fails is dropped.
template <class T>
void appendIfLoaded(std::vector<std::unique_ptr<T>>& pList, const pugi::xml_node& pNode) {
  auto item = std::make_unique<T>();
  if (item->LoadFromXMLNode(pNode)) pList.push_back(std::move(item));
}

}  // namespace

// --- tTreeListSpecialStateMapping

bool tTreeListSpecialStateMapping::LoadFromXMLNode(const pugi::xml_node& pNode) {
  if (!XMLNameIs(pNode, "specialstate")) return false;
  const QString type = attr(pNode, "type");
  // A missing or unknown type gives 0, not the member default 1, so such a mapping belongs to
  // neither article nor group rows.
  vType = type == QLatin1String("article") ? 1 : type == QLatin1String("group") ? 2 : 0;
  vPositionSpecialState = specialStateFromId(attr(pNode, "id"));
  vDisplaySpecialState = displayStateFromText(attr(pNode, "displaystate"));
  return true;
}

// --- tTreeListField

tTreeListField::tTreeListField() { CreateSpecialStateList(); }

// vAssignedColumn is left out on purpose of the list below and stays null, so a copy is not tied
// to the grid column of its source. Members are listed by hand: a new one must be added here or
// copies lose it.
tTreeListField::tTreeListField(const tTreeListField& pOther)
    : vID(pOther.vID),
      vHeaderCaption(pOther.vHeaderCaption),
      vHeaderIsLString(pOther.vHeaderIsLString),
      vColumnIndex(pOther.vColumnIndex),
      vLineIndex(pOther.vLineIndex),
      vLineCount(pOther.vLineCount),
      vWidth(pOther.vWidth),
      vReadOnly(pOther.vReadOnly),
      vFontState(pOther.vFontState),
      vSpecialStates(deepCopy(pOther.vSpecialStates)),
      vContentKeyArticle(pOther.vContentKeyArticle),
      vContentKeyGroup(pOther.vContentKeyGroup),
      vContentGroupShowExp(pOther.vContentGroupShowExp),
      vFormatStr(pOther.vFormatStr),
      vAlignment(pOther.vAlignment),
      vFieldType(pOther.vFieldType) {}

void tTreeListField::CreateSpecialStateList() { vSpecialStates.clear(); }

bool tTreeListField::LoadFromXMLNode(const pugi::xml_node& pNode) {
  if (!XMLNameIs(pNode, "field")) return false;
  vSpecialStates.clear();
  vID = attr(pNode, "id");
  vColumnIndex = attrInt(pNode, "col", 0);
  vLineIndex = attrInt(pNode, "line", 0);
  vLineCount = attrInt(pNode, "linecount", 1);
  vWidth = attrInt(pNode, "width", 0);
  // A file without this attribute makes the field editable, although a field that was never loaded
  // starts as read-only.
  vReadOnly = attrIsOne(pNode, "readonly");
  vFormatStr.clear();

  const QString font = attr(pNode, "fontstate");
  vFontState = font == QLatin1String("bold")          ? tlfsBold
               : font == QLatin1String("superscript") ? tlfsSuperscript
                                                      : tlfsNormal;
  // The words stand in the order of tTreeListAlignment, which counts from 1: "center" at position
  // 4 becomes tlaCenter, 5. Unknown text becomes tlaTopLeft.
  const int align =
      indexIn(attr(pNode, "textalign"), {"topleft", "topcenter", "topright", "centerleft", "center",
                                         "centerright", "bottomleft", "bottomcenter", "bottomright"});
  vAlignment = tTreeListAlignment(qMax(0, align) + 1);
  const QString ftype = attr(pNode, "fieldtype");
  vFieldType = ftype == QLatin1String("textedit") ? tlftTextEdit
               : ftype == QLatin1String("memo")   ? tlftMemo
                                                  : tlftLabel;

  // A field can carry one content element for article rows and one for group rows. If a type
  // occurs twice, the later element wins.
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling()) {
    if (XMLNameIs(c, "header")) {
      vHeaderCaption = XMLText(c.child_value());
      vHeaderIsLString = attrIsOne(c, "type");
    } else if (XMLNameIs(c, "content")) {
      const QString type = attr(c, "type");
      if (type == QLatin1String("article")) {
        vContentKeyArticle = contentKey(c);
      } else if (type == QLatin1String("group")) {
        vContentKeyGroup = contentKey(c);
        // Only an explicit "0" turns this off; a missing attribute counts as expanded.
        vContentGroupShowExp = attr(c, "expanded") != QLatin1String("0");
      }
    } else if (XMLNameIs(c, "specialstate")) {
      appendIfLoaded(vSpecialStates, c);
    }
  }
  return true;
}

// --- tTreeListColumn

tTreeListColumn::tTreeListColumn() { CreateFieldList(); }

// As with fields, the link to the grid (vAssignedBand) is not copied and starts as null.
tTreeListColumn::tTreeListColumn(const tTreeListColumn& pOther)
    : vPosIndex(pOther.vPosIndex),
      vFixed(pOther.vFixed),
      vIsTreeCol(pOther.vIsTreeCol),
      vWidth(pOther.vWidth),
      vMinWidth(pOther.vMinWidth),
      vFixedWidth(pOther.vFixedWidth),
      vFields(deepCopy(pOther.vFields)) {}

void tTreeListColumn::CreateFieldList() { vFields.clear(); }

bool tTreeListColumn::LoadFromXMLNode(const pugi::xml_node& pNode) {
  if (!XMLNameIs(pNode, "column")) return false;
  vFields.clear();
  vPosIndex = attrInt(pNode, "pos", 0);
  const QString fixed = attr(pNode, "fixedcol");
  vFixed = fixed == QLatin1String("fixedleft")    ? tlbfLeft
           : fixed == QLatin1String("fixedright") ? tlbfRight
                                                  : tlbfNone;
  vIsTreeCol = attrIsOne(pNode, "istree");
  vWidth = attrInt(pNode, "width", 0);
  vMinWidth = attrInt(pNode, "minwidth", 0);
  vFixedWidth = attrIsOne(pNode, "fixedwidth");
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling()) {
    if (XMLNameIs(c, "field")) appendIfLoaded(vFields, c);
  }
  return true;
}

// --- tTreeListViewData

tTreeListViewData::tTreeListViewData(const tTreeListViewData& pOther)
    : vKey(pOther.vKey),
      vFitToWidth(pOther.vFitToWidth),
      vDisplayName(pOther.vDisplayName),
      vDNameIsLangString(pOther.vDNameIsLangString),
      vFontColors(pOther.vFontColors),
      vBackgroundColors(pOther.vBackgroundColors),
      vColumns(deepCopy(pOther.vColumns)) {}

tTreeListColumn* tTreeListViewData::TreeColumn() const {
  // "First" means the order in the file, not vPosIndex; the columns are not sorted after loading.
  for (const auto& c : vColumns)
    if (c->vIsTreeCol) return c.get();
  return nullptr;
}

// --- tTreeListViewLoader

bool tTreeListViewLoader::Load(const pugi::xml_document& pXML) {
  const pugi::xml_node root = pXML.document_element();
  // The root name is compared exactly, including case.
  if (!root || std::string_view(root.name()) != "treelist") return false;
  vTLD->vFitToWidth = attrIsOne(root, "fittowidth");
  bool result = true;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    // The key and the name are read even after a section has failed, while the remaining sections
    // are then skipped.
    if (XMLNameIs(c, "id")) {
      vTLD->vKey = XMLText(c.child_value());
    } else if (XMLNameIs(c, "name")) {
      vTLD->vDisplayName = XMLText(c.child_value());
      vTLD->vDNameIsLangString = attrIsOne(c, "type");
    } else if (result && XMLNameIs(c, "displaystates")) {
      result = LoadDisplayStates(c);
    } else if (result && XMLNameIs(c, "displaybackgrounds")) {
      result = LoadDisplayBackgrounds(c);
    } else if (result && XMLNameIs(c, "columns")) {
      result = LoadColumns(c);
    }
  }
  return result;
}

bool tTreeListViewLoader::LoadDisplayStates(const pugi::xml_node& pNode) {
  readColours(pNode, "state", "textcol", cDisplayStates, vTLD->vFontColors);
  return true;
}

bool tTreeListViewLoader::LoadDisplayBackgrounds(const pugi::xml_node& pNode) {
  // The words follow tTreeListBackgroundIndex, so "group" fills slot 2, tlbgGroup.
  readColours(pNode, "background", "color", {"even", "odd", "group", "selected"}, vTLD->vBackgroundColors);
  return true;
}

bool tTreeListViewLoader::LoadColumns(const pugi::xml_node& pNode) {
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling()) {
    // Columns are appended without clearing the list, so several columns sections add up.
    if (XMLNameIs(c, "column")) appendIfLoaded(vTLD->vColumns, c);
  }
  return true;
}

// --- tTreeListViews

tTreeListViews::tTreeListViews(TLangStringHookFunc pOnGetLString) : FOnGetLString(std::move(pOnGetLString)) {}

bool tTreeListViews::LoadFromPath(const QString& pDataPath) {
  QDir dir(pDataPath);
  // The test for an empty path matters because an empty QDir stands for the current directory,
  // whose XML files would otherwise be read.
  if (pDataPath.isEmpty() || !dir.exists()) return true;
  // Sorted by name so that every machine loads in the same order.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : files) {
    // Views added from earlier files stay in the list when a later file stops the loading.
    if (Add(fi.absoluteFilePath()) < 0) {
      TLogInfo::AddLog(QStringLiteral("Tree list view definition not loaded: ") + fi.absoluteFilePath());
      return false;
    }
  }
  return true;
}

int tTreeListViews::Add(const QString& pFilename) {
  if (!QFileInfo(pFilename).isFile()) return -1;
  pugi::xml_document doc;
  if (!LoadXMLFile(pFilename, doc)) return -1;
  auto view = std::make_unique<tTreeListViewData>();
  tTreeListViewLoader loader(view.get());
  // The view is built apart from the list, so a file that fails leaves an existing view with the
  // same key untouched.
  if (!loader.Load(doc) || view->vKey.isEmpty()) return -1;
  const auto old =
      std::find_if(vItems.begin(), vItems.end(), [&](const auto& v) { return v->vKey == view->vKey; });
  // Destroys the old view: pointers to it from Exists or Items become invalid and later indexes
  // move down by one. With keys A, B, C, loading A again gives B, C, A and returns 2.
  if (old != vItems.end()) vItems.erase(old);
  vItems.push_back(std::move(view));
  return int(vItems.size()) - 1;
}

tTreeListViewData* tTreeListViews::Exists(const QString& pKey) const {
  for (const auto& v : vItems)
    if (v->vKey == pKey) return v.get();
  return nullptr;
}

QString tTreeListViews::ShownDisplayName(const tTreeListViewData& pView) const {
  // Without a hook the text key itself is shown.
  if (pView.vDNameIsLangString && FOnGetLString)
    return FOnGetLString(pView.vDisplayName, QString(), pView.vDisplayName);
  return pView.vDisplayName;
}
