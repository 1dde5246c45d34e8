/*
 * Turns "griddef" XML documents into column descriptions for grids and keeps them in a list looked
 * up by id. Loading a folder parses each XML file into a fresh definition, which takes over the
 * place of an earlier one with the same id. Small readers in the anonymous namespace map attribute
 * and element texts to enums and flags, falling back to a default when a text is missing or
 * unknown. The order and visibility chosen by a user lie on top of the file order in UserPos and
 * UserVisible, and go out and come back as one short text whose indexes refer to the file order,
 * so that text fits only the definition it was made from.
 */
#include "catalog/grid/PartNoDataViewDefinition.h"

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>
#include <string_view>

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"
#include "foundation/values/ToolFunctions.h"

namespace {

constexpr qint32 kDefaultRowHeight = 20;

QString Attribute(const pugi::xml_node& pNode, const char* pName) {
  return XMLText(pNode.attribute(pName).value());
}

bool HasAttribute(const pugi::xml_node& pNode, const char* pName) {
  return !pNode.attribute(pName).empty();
}

QString ElementText(const pugi::xml_node& pNode) { return XMLText(pNode.text().get()); }

// pValue is written only on success, so a value the caller has preset survives an unreadable text.
bool ToInteger(const QString& pText, qint32& pValue) {
  bool lOK = false;
  const int lValue = pText.toInt(&lOK);
  if (lOK) pValue = lValue;
  return lOK;
}

// A caption element: its text, "type" 1 for an interface text key,
// "always" 0 to hide it beside an empty value.
tLMRViewTextCaption ReadCaption(const pugi::xml_node& pNode) {
  tLMRViewTextCaption lCaption;
  // A missing element gives the default caption: empty text, tctValue, shown always. Callers can
  // therefore pass the result of child() unchecked.
  if (!pNode) return lCaption;
  lCaption.Value = ElementText(pNode);
  lCaption.VType = Attribute(pNode, "type") == QLatin1String("1") ? tctLink : tctValue;
  lCaption.UseAlways = Attribute(pNode, "always") != QLatin1String("0");
  return lCaption;
}

// The comparison ignores case, so "Integer" and "INTEGER" both give tdtInteger. A word not listed
// here gives tdtUnknown, the same as a missing datatype element.
tLMRViewTextDataType ReadDataType(const QString& pText) {
  const QString lText = pText.toLower();
  if (lText == QLatin1String("text")) return tdtText;
  if (lText == QLatin1String("integer")) return tdtInteger;
  if (lText == QLatin1String("float")) return tdtFloat;
  if (lText == QLatin1String("currency")) return tdtCurrency;
  if (lText == QLatin1String("date")) return tdtDate;
  return tdtUnknown;
}

tLMRViewTextDefinition ReadText(const pugi::xml_node& pNode) {
  tLMRViewTextDefinition lText;
  lText.HeaderCaption = ReadCaption(pNode.child("headercaption"));
  lText.ForeCaption = ReadCaption(pNode.child("forecaption"));
  lText.AftCaption = ReadCaption(pNode.child("aftcaption"));
  // This and the optional elements below are read only when present; otherwise the struct's own
  // defaults stay.
  if (const pugi::xml_node lField = pNode.child("field")) {
    lText.FieldName = ElementText(lField);
    lText.FieldType = Attribute(lField, "type") == QLatin1String("1") ? tftCalculated : tftData;
  }
  if (const pugi::xml_node lType = pNode.child("datatype")) lText.DataType = ReadDataType(ElementText(lType));
  if (const pugi::xml_node lMask = pNode.child("formatmask")) lText.FormatStr = ElementText(lMask);
  if (const pugi::xml_node lCRLF = pNode.child("crlf")) {
    // Only the exact text "0" switches the line break off; an empty crlf element leaves it on. The
    // "always" attribute is read separately and follows the same rule.
    lText.UseCRLF = ElementText(lCRLF) != QLatin1String("0");
    lText.CRLFAlways = Attribute(lCRLF, "always") != QLatin1String("0");
  }
  return lText;
}

TAlignment ReadHAlign(const QString& pText) {
  const QString lText = pText.toLower();
  if (lText == QLatin1String("right")) return taRightJustify;
  if (lText == QLatin1String("center")) return taCenter;
  return taLeftJustify;
}

TVerticalAlignment ReadVAlign(const QString& pText) {
  const QString lText = pText.toLower();
  if (lText == QLatin1String("bottom")) return taAlignBottom;
  if (lText == QLatin1String("center")) return taVerticalCenter;
  return taAlignTop;
}

// The next piece of the user settings text up to the delimiter, trimmed.
QString CutPiece(QString& pText, const QString& pDelimiter) { return CutToken(pText, pDelimiter).trimmed(); }

qint32 IntegerOr(const QString& pText, qint32 pDefault) {
  qint32 lValue = pDefault;
  return ToInteger(pText, lValue) ? lValue : pDefault;
}

}  // namespace

// ---------------------------------------------------------------- definition

void tLMRViewDefinition::Clear() {
  vColumns.clear();
  vSpecials.clear();
  vName = tLMRViewTextCaption();
  vID.clear();
  vBestFit = true;
  vDefaultRowHeight = 0;
  vCustomizable = false;
}

bool tLMRViewDefinition::Load(const QString& pPath) {
  pugi::xml_document lDoc;
  // These checks come before anything is cleared, so an unreadable file leaves the present content
  // alone. A readable document with a wrong root, by contrast, leaves the definition empty.
  if (pPath.isEmpty() || !QFileInfo(pPath).isFile() || !LoadXMLFile(pPath, lDoc)) return false;
  return Load(lDoc);
}

bool tLMRViewDefinition::Load(const pugi::xml_document& pDoc) {
  Clear();
  const pugi::xml_node lRoot = pDoc.document_element();
  // An empty document has a null root whose name is an empty string, so it is refused here as
  // well.
  if (std::string_view(lRoot.name()) != "griddef") return false;
  // After a successful load BestFit is on only if the file says "1"; a missing attribute switches
  // off the default set by Clear.
  vBestFit = Attribute(lRoot, "fittogrid") == QLatin1String("1");
  vDefaultRowHeight = kDefaultRowHeight;
  // An unreadable height such as "abc" falls back to 20, just as a missing attribute does.
  if (HasAttribute(lRoot, "rowheight")) vDefaultRowHeight = IntegerOr(Attribute(lRoot, "rowheight"), kDefaultRowHeight);
  vCustomizable = Attribute(lRoot, "customizable") == QLatin1String("1");

  // Elements with other names are ignored, so a file may carry extra ones. If "id" or "name"
  // occurs twice, the last one counts.
  for (pugi::xml_node lNode = lRoot.first_child(); lNode; lNode = lNode.next_sibling()) {
    if (lNode.type() != pugi::node_element) continue;
    const std::string_view lName = lNode.name();
    if (lName == "id") {
      vID = ElementText(lNode);
    } else if (lName == "name") {
      vName.Value = ElementText(lNode);
      vName.VType = Attribute(lNode, "type") == QLatin1String("1") ? tctLink : tctValue;
    } else if (lName == "direct") {
      // The size is taken before the entry is added, so the first "direct" element gets index 0,
      // the second 1.
      vSpecials.push_back({Attribute(lNode, "fieldname"), qint32(vSpecials.size())});
    } else if (lName == "column") {
      ReadColumn(lNode);
    }
  }
  return true;
}

void tLMRViewDefinition::ReadColumn(const pugi::xml_node& pNode) {
  tLMRViewColumnDefinition lColumn;
  // The column is appended at the end of this method, so the current size is its future index.
  // UserPos starts out equal to it, which makes the file order the initial display order.
  lColumn.Position = qint32(vColumns.size());
  lColumn.UserPos = lColumn.Position;
  lColumn.UserVisible = true;
  lColumn.TAG = Attribute(pNode, "tag");
  lColumn.CType = Attribute(pNode, "type") == QLatin1String("image") ? cctImage : cctData;
  lColumn.LockedPos = Attribute(pNode, "lockedpos") == QLatin1String("1");
  if (HasAttribute(pNode, "width")) {
    // A width in pixels, or a sample text to measure (also the text -1).
    const QString lWidth = Attribute(pNode, "width");
    qint32 lPixels = -1;
    // Width "120" gives DefaultWidth 120 and an empty mask; "MMMM" leaves DefaultWidth at -1 and
    // becomes the mask.
    if (ToInteger(lWidth, lPixels) && lPixels != -1)
      lColumn.DefaultWidth = lPixels;
    else
      lColumn.WidthMask = lWidth;
  }
  lColumn.HAlign = ReadHAlign(Attribute(pNode, "halign"));
  lColumn.VAlign = ReadVAlign(Attribute(pNode, "valign"));
  lColumn.Caption = ReadCaption(pNode.child("caption"));
  for (pugi::xml_node lText = pNode.child("text"); lText; lText = lText.next_sibling("text"))
    lColumn.Text.push_back(ReadText(lText));
  vColumns.push_back(std::move(lColumn));
}

// vSpecials is left untouched, so the target keeps the entries it had before the call.
bool tLMRViewDefinition::Load(const tLMRViewDefinition& pSource) {
  if (&pSource == this) return true;
  vID = pSource.vID;
  vName = pSource.vName;
  vBestFit = pSource.vBestFit;
  vDefaultRowHeight = pSource.vDefaultRowHeight;
  vCustomizable = pSource.vCustomizable;
  vColumns = pSource.vColumns;
  return true;
}

tLMRViewColumnDefinition tLMRViewDefinition::GetLMRViewColumnDefinition(qint32 pIndex) const {
  return pIndex >= 0 && pIndex < ColCount() ? vColumns[size_t(pIndex)] : tLMRViewColumnDefinition();
}

tLMRViewColumnDefinition tLMRViewDefinition::GetLMRViewColumnDefinitionFromVIndex(qint32 pPosition) const {
  // Positions are not kept unique, so the search goes in file order and the first match wins.
  // Hidden columns are found too; callers check UserVisible themselves.
  for (const tLMRViewColumnDefinition& lColumn : vColumns)
    if (lColumn.UserPos == pPosition) return lColumn;
  return tLMRViewColumnDefinition();
}

tLMRViewSpecialDefinition tLMRViewDefinition::GetLMRViewSpecialDefinition(qint32 pIndex) const {
  return pIndex >= 0 && pIndex < SpecialCount() ? vSpecials[size_t(pIndex)] : tLMRViewSpecialDefinition();
}

// Only this column changes; the others are not shifted to make room, so a caller that moves a
// column sets the positions of the rest as well.
void tLMRViewDefinition::SetUserSettingsForColumn(qint32 pIndex, bool pVisible, qint32 pPosition) {
  if (pIndex < 0 || pIndex >= ColCount()) return;
  vColumns[size_t(pIndex)].UserVisible = pVisible;
  vColumns[size_t(pIndex)].UserPos = pPosition;
}

// Two columns, the first visible at position 2 and the second hidden at position 0, give
// "0,2,1.1,0,0.".
QString tLMRViewDefinition::UserSettings() const {
  QString lText;
  for (qint32 i = 0; i < ColCount(); ++i) {
    const tLMRViewColumnDefinition& lColumn = vColumns[size_t(i)];
    lText += QString::number(i) + QLatin1Char(',') + QString::number(lColumn.UserPos) + QLatin1Char(',') +
             (lColumn.UserVisible ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('.');
  }
  return lText;
}

void tLMRViewDefinition::SetUserSettings(const QString& pValue) {
  QString lRest = pValue;
  while (!lRest.isEmpty()) {
    lRest = lRest.trimmed();
    // All three pieces are cut before the index is checked, so skipping a bad entry still moves on
    // to the next one. From "0,2,1.1,0,0." the first round takes index 0, position 2 and visible.
    // Columns the text doesn't mention keep their settings.
    const qint32 lIndex = IntegerOr(CutPiece(lRest, QStringLiteral(",")), -1);
    qint32 lPosition = IntegerOr(CutPiece(lRest, QStringLiteral(",")), -1);
    const bool lVisible = CutPiece(lRest, QStringLiteral(".")) == QLatin1String("1");
    if (lIndex < 0 || lIndex >= ColCount()) continue;
    // An unreadable position, or a literal -1, puts the column back at its place in the file.
    if (lPosition == -1) lPosition = vColumns[size_t(lIndex)].Position;
    SetUserSettingsForColumn(lIndex, lVisible, lPosition);
  }
}

// ---------------------------------------------------------------- list

bool tLMRViewDefinitions::Load(const QString& pPath) {
  if (pPath.isEmpty()) return false;
  const QDir lFolder(pPath);
  if (!lFolder.exists()) return false;
  // "*.XML" in any letter case, in name order.
  const QFileInfoList lFiles = lFolder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  bool lAny = false;
  for (const QFileInfo& lFile : lFiles) {
    if (!lFile.fileName().endsWith(QLatin1String(".XML"), Qt::CaseInsensitive)) continue;
    // Set before the file is parsed, so the result tells that XML files were found, not that one
    // of them loaded.
    lAny = true;
    auto lDefinition = std::make_unique<tLMRViewDefinition>();
    if (!lDefinition->Load(lFile.absoluteFilePath())) {
      TLogInfo::AddLog(QStringLiteral("Grid view definition not loaded: ") + lFile.absoluteFilePath());
      continue;
    }
    // The old definition is destroyed and the new one goes to the end of the list, so pointers
    // handed out for the old one become invalid, and indexes may shift. Pointers to other
    // definitions stay good because the list holds them by unique_ptr. Files without an id share
    // the empty id and replace one another.
    std::erase_if(vItems, [&](const std::unique_ptr<tLMRViewDefinition>& pItem) {
      return pItem->ID().compare(lDefinition->ID(), Qt::CaseInsensitive) == 0;
    });
    vItems.push_back(std::move(lDefinition));
  }
  return lAny;
}

// The list keeps ownership; the pointer is valid until that definition is replaced or the list is
// cleared.
tLMRViewDefinition* tLMRViewDefinitions::Items(int pIndex) const {
  return pIndex >= 0 && pIndex < Count() ? vItems[size_t(pIndex)].get() : nullptr;
}

tLMRViewDefinition* tLMRViewDefinitions::GetLMRViewDefinitionByName(const QString& pID) const {
  for (const auto& lItem : vItems)
    if (lItem->ID().compare(pID, Qt::CaseInsensitive) == 0) return lItem.get();
  return nullptr;
}
