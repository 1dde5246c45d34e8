#pragma once
// Grid view definitions: which columns an article or document grid shows,
// each with header, width, alignment and the values its cells are made of
// (captions before and after each value, line breaks between them). They
// are read from "griddef" XML files; the list loads a whole folder, a file
// with the id of an earlier one replacing it, and finds a definition by id
// without regard to case. The user's column order and visibility travel as
// a short text ("index,position,visible." per column).
#include <QString>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

enum tLMRViewTextCaptionType { tctValue, tctLink };
enum tLMRViewTextFieldType { tftData, tftCalculated };
enum tLMRViewTextDataType { tdtUnknown, tdtText, tdtInteger, tdtFloat, tdtCurrency, tdtDate };
enum tLMRViewColContentType { cctData, cctImage };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

// A caption: shown as it stands (tctValue) or the key of an interface text
// (tctLink); UseAlways shows it also beside an empty value.
struct tLMRViewTextCaption {
  QString Value;
  tLMRViewTextCaptionType VType = tctValue;
  bool UseAlways = true;
  bool operator==(const tLMRViewTextCaption&) const = default;
};

// One value inside a cell.
struct tLMRViewTextDefinition {
  tLMRViewTextCaption HeaderCaption;
  tLMRViewTextCaption ForeCaption;
  tLMRViewTextCaption AftCaption;
  tLMRViewTextFieldType FieldType = tftData;
  QString FieldName;
  tLMRViewTextDataType DataType = tdtUnknown;
  QString FormatStr;
  bool UseCRLF = true;
  bool CRLFAlways = true;
  bool operator==(const tLMRViewTextDefinition&) const = default;
};

struct tLMRViewColumnDefinition {
  QString TAG;
  tLMRViewTextCaption Caption;
  tLMRViewColContentType CType = cctData;
  qint32 Position = -1;  // index in the file, from 0
  bool LockedPos = false;
  qint32 DefaultWidth = -1;
  QString WidthMask;  // a sample text whose painted width is the column's
  TAlignment HAlign = taLeftJustify;
  TVerticalAlignment VAlign = taAlignTop;
  std::vector<tLMRViewTextDefinition> Text;
  bool UserVisible = true;
  qint32 UserPos = -1;

  qint32 TextCount() const { return qint32(Text.size()); }
  bool operator==(const tLMRViewColumnDefinition&) const = default;
};

struct tLMRViewSpecialDefinition {
  QString FieldName;
  qint32 Index = -1;
};

class tLMRViewDefinition {
 public:
  tLMRViewDefinition() { Clear(); }

  // Back to the empty definition: no columns, BestFit on.
  void Clear();
  // False when the file cannot be read or parsed, or is no definition.
  bool Load(const QString& pPath);
  // Clears, then reads the document; false unless its root is "griddef".
  bool Load(const pugi::xml_document& pDoc);
  // A copy of another definition without its special definitions.
  bool Load(const tLMRViewDefinition& pSource);

  qint32 ColCount() const { return qint32(vColumns.size()); }
  // A copy; the empty column for an index out of range.
  tLMRViewColumnDefinition GetLMRViewColumnDefinition(qint32 pIndex) const;
  // The first column the user put at that position; else the empty column.
  tLMRViewColumnDefinition GetLMRViewColumnDefinitionFromVIndex(qint32 pPosition) const;
  qint32 SpecialCount() const { return qint32(vSpecials.size()); }
  tLMRViewSpecialDefinition GetLMRViewSpecialDefinition(qint32 pIndex) const;
  // An index out of range changes nothing.
  void SetUserSettingsForColumn(qint32 pIndex, bool pVisible, qint32 pPosition);
  QString UserSettings() const;
  void SetUserSettings(const QString& pValue);

  const tLMRViewTextCaption& Name() const { return vName; }
  void SetName(const tLMRViewTextCaption& pName) { vName = pName; }
  const QString& ID() const { return vID; }
  bool BestFit() const { return vBestFit; }
  qint32 DefaultRowHeight() const { return vDefaultRowHeight; }
  void SetDefaultRowHeight(qint32 pValue) { vDefaultRowHeight = pValue; }
  bool Customizable() const { return vCustomizable; }

 private:
  void ReadColumn(const pugi::xml_node& pNode);

  std::vector<tLMRViewColumnDefinition> vColumns;
  std::vector<tLMRViewSpecialDefinition> vSpecials;
  tLMRViewTextCaption vName;
  QString vID;
  bool vBestFit = true;
  qint32 vDefaultRowHeight = 0;
  bool vCustomizable = false;
};

class tLMRViewDefinitions {
 public:
  // Loads every "*.XML" file of the folder in name order; a definition
  // replaces an earlier one of the same id (compared without regard to
  // case); a file that does not load is skipped and logged. True when the
  // folder held at least one such file; false for an empty path, a missing
  // folder or none.
  bool Load(const QString& pPath);
  void Clear() { vItems.clear(); }
  int Count() const { return int(vItems.size()); }
  tLMRViewDefinition* Items(int pIndex) const;
  // The first definition of that id, compared without regard to case; none
  // when missing.
  tLMRViewDefinition* GetLMRViewDefinitionByName(const QString& pID) const;

 private:
  std::vector<std::unique_ptr<tLMRViewDefinition>> vItems;
};
