/*
 * Parses an XML field catalogue into a flat list of group and field entries. Init finds and reads
 * the file and passes its bytes to InitFromData, which checks the document, then collects the
 * groups through LoadGroups and after them the fields. The tree is kept only through names: an
 * entry's Parent holds the name of its group. A failure goes through Fail, which empties the
 * results, so a caller does not see a half-read catalogue. OnGetLString must be set before
 * loading, because captions are looked up while the entries are built.
 */
#include "exchange/cart/ConvertCustomFieldsLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <pugixml.hpp>

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"
#include "foundation/values/FileNameResolver.h"

namespace {

// The first element named pName (without case) below pNode, depth first;
// walked without recursion, so a deep file cannot exhaust the stack.
pugi::xml_node FirstBelow(pugi::xml_node pNode, const char* pName) {
  // With a holding b, and name as the sibling after a, the walk visits a, b, climbs back to a
  // because b has no sibling, and then reaches name. Climbing up to pNode itself means that
  // everything below it was seen.
  pugi::xml_node lNode = pNode.first_child();
  while (lNode && lNode != pNode) {
    if (lNode.type() == pugi::node_element && qstricmp(lNode.name(), pName) == 0) return lNode;
    if (lNode.first_child()) {
      lNode = lNode.first_child();
      continue;
    }
    while (lNode != pNode && !lNode.next_sibling()) lNode = lNode.parent();
    if (lNode != pNode) lNode = lNode.next_sibling();
  }
  return {};
}

// The text of an element: its text nodes and CDATA.
QString TextBelow(pugi::xml_node pNode, const char* pName) {
  // A missing element and an empty one both give an empty string, so callers apply their default
  // to either.
  const pugi::xml_node lNode = FirstBelow(pNode, pName);
  return lNode ? QString::fromUtf8(lNode.child_value()).trimmed() : QString();
}

// The whole text must be a number: "12" gives 12, while "12 mm" or an empty text gives pDefault.
qint32 IntBelow(pugi::xml_node pNode, const char* pName, qint32 pDefault) {
  bool lOk = false;
  const qint32 lValue = TextBelow(pNode, pName).toInt(&lOk);
  return lOk ? lValue : pDefault;
}

bool BoolBelow(pugi::xml_node pNode, const char* pName, bool pDefault) {
  return TConvertCustomFieldsLoader::TextToBool(TextBelow(pNode, pName), pDefault);
}

}  // namespace

bool TConvertCustomFieldsLoader::TextToBool(const QString& pText, bool pDefault) {
  const QString lText = pText.trimmed();
  if (lText.isEmpty()) return pDefault;
  // Only the first letter counts: "yes" and "True" give true, "no" gives false, and "1" gives
  // pDefault.
  switch (lText.at(0).toUpper().unicode()) {
    case 'T':
    case 'Y':
      return true;
    case 'F':
    case 'N':
      return false;
    default:
      return pDefault;
  }
}

// Returns false so that a caller can clean up, log and leave in one statement.
bool TConvertCustomFieldsLoader::Fail(const QString& pText) {
  vExportFields.clear();
  vTableName.clear();
  vLastError = pText;
  TLogInfo::AddLog(QStringLiteral("Field catalogue: ") + pText);
  return false;
}

bool TConvertCustomFieldsLoader::Init(const QString& pFileName) {
  const QFileInfo lInfo(pFileName);
  const QString lPath = ResolvePathNoCase(lInfo.absoluteFilePath());
  if (lPath.isEmpty() || !QFileInfo(lPath).isFile()) return Fail(pFileName + QStringLiteral(" not found"));
  QFile lFile(lPath);
  // Tested before opening, so an oversized file never reaches memory.
  if (lFile.size() > kMaxFileSize) return Fail(lPath + QStringLiteral(" is too large"));
  if (!lFile.open(QIODevice::ReadOnly)) return Fail(lPath + QStringLiteral(": ") + lFile.errorString());
  const QByteArray lData = lFile.readAll();
  // readAll returns what it got so far when reading breaks off; only the error state tells a
  // partial file from a whole one.
  if (lFile.error() != QFileDevice::NoError) return Fail(lPath + QStringLiteral(": ") + lFile.errorString());
  // InitFromData has already logged the reason without the path. This second call puts the path in
  // front, as in "fields.xml: no root element", and stores that as the last error.
  if (!InitFromData(lData)) return Fail(lPath + QStringLiteral(": ") + vLastError);
  return true;
}

bool TConvertCustomFieldsLoader::InitFromData(const QByteArray& pData) {
  // Cleared first, so a loader can be used again without entries of the previous catalogue.
  vExportFields.clear();
  vTableName.clear();
  vLastError.clear();
  pugi::xml_document lXml;
  const pugi::xml_parse_result lParsed = lXml.load_buffer(pData.constData(), size_t(pData.size()));
  if (!lParsed)
    return Fail(QStringLiteral("not readable XML (%1)").arg(QString::fromUtf8(lParsed.description())));
  // Must come before LoadGroups, which calls itself once for each nested level of groups.
  if (XMLDepth(lXml) > kMaxDepth) return Fail(QStringLiteral("nested too deeply"));
  const pugi::xml_node lRoot = lXml.document_element();
  if (!lRoot) return Fail(QStringLiteral("no root element"));

  if (const pugi::xml_node lSettings = FirstBelow(lRoot, "datasetSettings"))
    vTableName = TextBelow(lSettings, "defaultTableName");

  // Groups go in before the fields because TExportFieldsTreeModel looks up a parent among the rows
  // it has already added.
  if (const pugi::xml_node lGroups = FirstBelow(lRoot, "groups")) LoadGroups(lGroups, QString());

  QSet<QString> lNames;
  if (const pugi::xml_node lItems = FirstBelow(lRoot, "items")) {
    for (pugi::xml_node lItem : lItems.children("item")) {
      auto lEntry = std::make_unique<TExportColumnData>();
      lEntry->ElemType = etItem;
      lEntry->Parent = TextBelow(lItem, "group");
      lEntry->Name = TextBelow(lItem, "name");
      lEntry->DefaultChecked = BoolBelow(lItem, "defaultSelected", false);
      lEntry->SortOrder = IntBelow(lItem, "sortOrder", 0);
      lEntry->Editable = BoolBelow(lItem, "editable", true);
      lEntry->FieldName = TextBelow(lItem, "defaultFieldname");
      const QString lKey = TextBelow(lItem, "captionLocalized");
      // The field name stands in for the caption twice: when the entry has no text key, and when
      // the lookup returns an empty text.
      lEntry->Caption = lKey.isEmpty() ? lEntry->FieldName : HookText(OnGetLString, lKey, lEntry->FieldName);
      if (lEntry->Caption.isEmpty()) lEntry->Caption = lEntry->FieldName;
      lEntry->FieldSource = TextBelow(lItem, "fieldSource");
      lEntry->DataType = TextBelow(lItem, "datatype");
      lEntry->FormatMask = TextBelow(lItem, "formatmask");
      // Names are compared without case, so "Price" and "PRICE" clash, as do two fields without a
      // name. Stored target names are matched to fields without case too, which needs this
      // uniqueness.
      if (lNames.contains(lEntry->Name.toUpper()))
        return Fail(QStringLiteral("the field \"%1\" is listed twice").arg(lEntry->Name));
      lNames.insert(lEntry->Name.toUpper());
      vExportFields.push_back(std::move(lEntry));
    }
  }
  return true;
}

// The depth check before bounds this recursion.
void TConvertCustomFieldsLoader::LoadGroups(pugi::xml_node pGroups, const QString& pParent) {
  for (pugi::xml_node lGroup : pGroups.children("group")) {
    auto lEntry = std::make_unique<TExportColumnData>();
    lEntry->ElemType = etGroup;
    lEntry->Parent = pParent;
    lEntry->Name = TextBelow(lGroup, "name");
    const QString lKey = TextBelow(lGroup, "captionLocalized");
    lEntry->Caption = lKey.isEmpty() ? QString() : HookText(OnGetLString, lKey, QString());
    lEntry->SortOrder = IntBelow(lGroup, "sortOrder", 0);
    lEntry->DefaultExpanded = BoolBelow(lGroup, "defaultExpanded", false);
    // Copied because the move below leaves lEntry null, while the subgroups still need the name as
    // their Parent.
    const QString lName = lEntry->Name;
    vExportFields.push_back(std::move(lEntry));
    if (const pugi::xml_node lSub = lGroup.child("groups")) LoadGroups(lSub, lName);
  }
}
