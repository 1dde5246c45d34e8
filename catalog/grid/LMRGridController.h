#pragma once
// The rules of an article or document grid that do not depend on a widget:
// the view definition it shows, its key fields and the key text of a row
// (the key fields' values joined by CR LF), a selection of rows by key text
// kept apart from the view's own selection, which rows may be selected, the
// text and hint of each cell made from the definition's value parts, the
// row height and the column width list. The grid frame (catalog/ui) asks
// it for every cell; the rows come from the grid's model.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "catalog/grid/PartNoDataViewDefinition.h"
#include "foundation/text/LangStringHook.h"

// The rows of a grid, read by row index and field name; a missing field or
// row gives an invalid QVariant.
class TLMRGridRows {
 public:
  virtual ~TLMRGridRows() = default;
  virtual int RowCount() const = 0;
  virtual bool HasField(const QString& pFieldName) const = 0;
  virtual QVariant Value(int pRow, const QString& pFieldName) const = 0;
};

using tLMRGridGetCalcDataHookFunc = std::function<QVariant(const QString& pFieldName, int pRow)>;
using tLMRGridTextFormatterFunc =
    std::function<QString(const QString& pFieldName, const QString& pValue, const QString& pFormat)>;
using TLMRGridParserFunc = std::function<QString(const QString& pSourceText)>;
using TLMRGridNotify = std::function<void()>;

// Tags of the view's columns besides the definition's own (their index).
inline constexpr int kLMRGridFieldColumnTag = -1;
inline constexpr int kLMRGridOrderButtonTag = -99;

// A row height: automatic, or a height in pixels.
struct TLMRGridRowHeight {
  bool Automatic = false;
  int Pixels = 0;
  bool operator==(const TLMRGridRowHeight&) const = default;
};

class tLMRGridController {
 public:
  tLMRGridController() = default;

  // A copy of the definition; none gives false, one with the own id changes nothing.
  bool LoadGridDef(const tLMRViewDefinition* pDefinition);
  bool LoadGridDef(const QString& pPath);
  const tLMRViewDefinition& GridDef() const { return vGridDef; }
  // The user's column order and visibility ("index,position,visible." per
  // column) on the own definition; a text that leaves a position without a
  // column changes nothing and gives false.
  bool SetGridDefUserSettings(const QString& pValue);

  // The rows shown (not owned); none while no data set is open. Clears the selection.
  void SetRows(const TLMRGridRows* pRows);
  // The same rows read again: the selection stays.
  void ReplaceRows(const TLMRGridRows* pRows) { vRows = pRows; }
  const TLMRGridRows* Rows() const { return vRows; }
  bool GridIsActive() const { return vRows != nullptr; }
  int RecordCount() const { return vRows ? vRows->RowCount() : -1; }

  // Key field names joined by CR LF; empty pieces are dropped.
  void SetPKey(const QString& pValue);
  const QString& PKey() const { return vPKey; }
  int PKeyFieldCount() const { return int(vIPKeyList.size()); }
  QString GetPKeyFieldName(int pIndex) const;
  // The row's key text; empty for a row out of range.
  QString GetPKeyStrFromGridRow(int pRow) const;
  // The row whose key fields each hold the piece of the key text at their
  // place (compared as text); -1 when none or the grid is not active.
  int FindRow(const QString& pKeyText) const;

  // Selection by key text; the comparison ignores case.
  bool PKeyIsSelected(const QString& pKeyText) const;
  void SetPKeyIsSelected(const QString& pKeyText, bool pSelected);
  int SelectionCount() const { return GridIsActive() ? int(vSelList.size()) : 0; }
  QString GetSelectionPKey(int pIndex) const;
  const QStringList& Selection() const { return vSelList; }
  void ClearSelection();
  bool MultiSelectOK() const { return vMultiSelectOK; }
  void SetMultiSelectOK(bool pValue);
  // A row may be selected by key: the rows have a field PartNo, the row's
  // PartNo holds no "." and its CanOrder is 1.
  bool MultiSelectAllowed(int pRow) const;
  // Toggles the row's key text when multi-selection is on and the row may
  // be selected (mouse and keyboard alike); false when nothing changed.
  bool ToggleRowSelection(int pRow);

  // The header text of a definition column; its bound field (none for a
  // column of calculated values only).
  QString HeaderText(int pTag) const;
  QString BoundField(int pTag) const;
  // The text of a text column's cell; empty for a picture column or a tag
  // out of range.
  QString GetCellText(int pTag, int pRow) const;
  // The hint of a picture column's cell: its value parts after the first.
  QString GetCellHint(int pTag, int pRow) const;

  // Row height rule: below 0 automatic; 0 to 9 lines of the font (font
  // height as the negative pixel height at 72 points per inch); 10 and
  // above pixels.
  static TLMRGridRowHeight RowHeightFor(int pValue, int pFontHeight, int pPixelsPerInch);
  // "tag,width." for each column of tag 0 or more, in view order.
  static QString ColWidthListText(const std::vector<std::pair<int, int>>& pTagWidths);
  // Applies such a text: the first column of each tag gets its width.
  static void ApplyColWidthList(const QString& pText, std::vector<std::pair<int, int>>& pTagWidths);

  // The text of a caption: an interface text by key, or the value; then parsed.
  QString GetCaptionStringFromLMRCaption(const tLMRViewTextCaption& pCaption) const;

  TLangStringHookFunc ONLangISOHook;
  TLMRGridParserFunc ONTextParserHook;
  tLMRGridGetCalcDataHookFunc OnGetCalcDataHook;
  tLMRGridTextFormatterFunc OnGridTextFormatter;
  TLMRGridNotify OnGridChangeSelection;
  TLMRGridNotify OnSelectionTypeChange;

 private:
  QString ValuePartText(const tLMRViewTextDefinition& pPart, int pRow) const;
  QString JoinParts(const tLMRViewColumnDefinition& pColumn, int pFirst, int pRow) const;
  QString ReplaceVarStr(const QString& pText) const {
    return ONTextParserHook ? ONTextParserHook(pText) : pText;
  }

  tLMRViewDefinition vGridDef;
  const TLMRGridRows* vRows = nullptr;
  QString vPKey;
  QStringList vIPKeyList;
  QStringList vSelList;
  bool vMultiSelectOK = false;
};
