/*
 * Answers the grid's questions from three pieces of state: its own copy of the view definition, a
 * borrowed row source and a list of selected key texts. A cell goes from GetCellText or
 * GetCellHint through JoinParts to ValuePartText, which fetches a value, converts it by data type,
 * formats it and adds captions. Rows are identified by the key text of GetPKeyStrFromGridRow, so
 * SetPKey has to name the key fields before keys are built, searched or selected. Hooks are
 * optional, and each is tested before it is called.
 */
#include "catalog/grid/LMRGridController.h"

#include <QFileInfo>

#include "foundation/values/AtomarDataTypes.h"
#include "foundation/values/ValueConversion.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Invalid and null values both become the empty text, so a missing field compares equal to an
// empty key piece.
QString VariantText(const QVariant& pValue) {
  if (!pValue.isValid() || pValue.isNull()) return {};
  return TAtomarString::Create(pValue).vValue;
}

}  // namespace

bool tLMRGridController::LoadGridDef(const tLMRViewDefinition* pDefinition) {
  if (!pDefinition) return false;
  // The same id keeps the loaded definition along with user settings already applied to it. An
  // empty own id never counts as a match, so the first load always goes through.
  if (!vGridDef.ID().isEmpty() && pDefinition->ID().compare(vGridDef.ID(), Qt::CaseInsensitive) == 0)
    return true;
  // The former definition is cleared before loading and is not restored if Load returns false.
  vGridDef.Clear();
  return vGridDef.Load(*pDefinition);
}

// Unlike the other overload, this one loads every time, without comparing ids.
bool tLMRGridController::LoadGridDef(const QString& pPath) { return vGridDef.Load(pPath); }

bool tLMRGridController::SetGridDefUserSettings(const QString& pValue) {
  // The settings go into a copy first, so a rejected text leaves the definition in use untouched.
  // With three columns placed at 0, 0 and 2, nothing holds position 1 and the copy is dropped.
  tLMRViewDefinition lTrial = vGridDef;
  lTrial.SetUserSettings(pValue);
  // Every position held: with as many positions as columns, each by one column.
  for (qint32 lPos = 0; lPos < lTrial.ColCount(); ++lPos)
    if (lTrial.GetLMRViewColumnDefinitionFromVIndex(lPos).Position < 0) return false;
  vGridDef = lTrial;
  return true;
}

// The caller must keep the rows alive until others, or null, are set. The selection is emptied
// without a call to OnGridChangeSelection.
void tLMRGridController::SetRows(const TLMRGridRows* pRows) {
  vSelList.clear();
  vRows = pRows;
}

void tLMRGridController::SetPKey(const QString& pValue) {
  vPKey = pValue;
  vIPKeyList = pValue.split(kCRLF, Qt::SkipEmptyParts);
}

QString tLMRGridController::GetPKeyFieldName(int pIndex) const {
  return pIndex >= 0 && pIndex < vIPKeyList.size() ? vIPKeyList[pIndex] : QString();
}

// Empty values keep their place: "A1", an empty value and "de" give "A1", two line breaks and
// "de". FindRow relies on this to match pieces to fields by position.
QString tLMRGridController::GetPKeyStrFromGridRow(int pRow) const {
  if (!vRows || pRow < 0 || pRow >= vRows->RowCount()) return {};
  QStringList lParts;
  for (const QString& lField : vIPKeyList) lParts << VariantText(vRows->Value(pRow, lField));
  return lParts.join(kCRLF);
}

int tLMRGridController::FindRow(const QString& pKeyText) const {
  if (!vRows || vIPKeyList.isEmpty()) return -1;
  // Each key field against its own piece: a key of several fields is never
  // one field's value.
  const QStringList lPieces = pKeyText.split(kCRLF);
  // The split above keeps empty pieces, so the counts agree for a key built from the same fields.
  // The test also keeps the index into lPieces within range below.
  if (lPieces.size() != vIPKeyList.size()) return -1;
  // The first matching row wins. This comparison respects case, while the selection ignores it.
  for (int lRow = 0; lRow < vRows->RowCount(); ++lRow) {
    bool lMatch = true;
    for (int i = 0; i < vIPKeyList.size() && lMatch; ++i)
      lMatch = VariantText(vRows->Value(lRow, vIPKeyList[i])) == lPieces[i];
    if (lMatch) return lRow;
  }
  return -1;
}

bool tLMRGridController::PKeyIsSelected(const QString& pKeyText) const {
  return vSelList.contains(pKeyText, Qt::CaseInsensitive);
}

void tLMRGridController::SetPKeyIsSelected(const QString& pKeyText, bool pSelected) {
  const bool lSelected = PKeyIsSelected(pKeyText);
  if (pSelected && !lSelected) {
    vSelList << pKeyText;
  } else if (!pSelected && lSelected) {
    // Removes every entry that differs only in case. Stepping the index back after a removal keeps
    // the entry that moved up from being skipped.
    for (qsizetype i = 0; i < vSelList.size(); ++i)
      if (vSelList[i].compare(pKeyText, Qt::CaseInsensitive) == 0) vSelList.removeAt(i--);
  }
  // Called even when the key was already in the wanted state.
  if (OnGridChangeSelection) OnGridChangeSelection();
}

QString tLMRGridController::GetSelectionPKey(int pIndex) const {
  return pIndex >= 0 && pIndex < vSelList.size() ? vSelList[pIndex] : QString();
}

void tLMRGridController::ClearSelection() { vSelList.clear(); }

void tLMRGridController::SetMultiSelectOK(bool pValue) {
  vMultiSelectOK = pValue;
  // Turning multi-selection off drops the selection before the listener is told, so it sees the
  // list already empty.
  if (!pValue) ClearSelection();
  if (OnSelectionTypeChange) OnSelectionTypeChange();
}

bool tLMRGridController::MultiSelectAllowed(int pRow) const {
  if (!vRows || !vRows->HasField(QStringLiteral("PartNo")) || pRow < 0 || pRow >= vRows->RowCount())
    return false;
  // A missing CanOrder field reads as empty text, which is not "1", so such a row cannot be
  // selected.
  const QString lPartNo = VariantText(vRows->Value(pRow, QStringLiteral("PartNo")));
  return !lPartNo.contains(QLatin1Char('.')) &&
         VariantText(vRows->Value(pRow, QStringLiteral("CanOrder"))) == QLatin1String("1");
}

bool tLMRGridController::ToggleRowSelection(int pRow) {
  // Both tests come before any change, so a refused row triggers no selection callback.
  if (!vMultiSelectOK || !MultiSelectAllowed(pRow)) return false;
  const QString lKey = GetPKeyStrFromGridRow(pRow);
  SetPKeyIsSelected(lKey, !PKeyIsSelected(lKey));
  return true;
}

QString tLMRGridController::GetCaptionStringFromLMRCaption(const tLMRViewTextCaption& pCaption) const {
  // For a link the value is the text key and also the fallback, so a missing hook shows the key.
  // Both kinds of caption then pass through the parser.
  const QString lText =
      pCaption.VType == tctLink
          ? (ONLangISOHook ? ONLangISOHook(pCaption.Value, QString(), pCaption.Value) : pCaption.Value)
          : pCaption.Value;
  return ReplaceVarStr(lText);
}

QString tLMRGridController::HeaderText(int pTag) const {
  if (pTag < 0 || pTag >= vGridDef.ColCount()) return {};
  const tLMRViewColumnDefinition lColumn = vGridDef.GetLMRViewColumnDefinition(pTag);
  if (lColumn.Text.empty()) return {};
  // A picture column takes its header from the first part alone; the later parts supply the cell's
  // hint.
  if (lColumn.CType == cctImage) return GetCaptionStringFromLMRCaption(lColumn.Text.front().HeaderCaption);
  QString lHeader;
  for (const tLMRViewTextDefinition& lPart : lColumn.Text) {
    lHeader += GetCaptionStringFromLMRCaption(lPart.HeaderCaption);
    if (lPart.UseCRLF) lHeader += kCRLF;
  }
  while (lHeader.endsWith(kCRLF)) lHeader.chop(2);
  return lHeader;
}

QString tLMRGridController::BoundField(int pTag) const {
  if (pTag < 0 || pTag >= vGridDef.ColCount()) return {};
  const tLMRViewColumnDefinition lColumn = vGridDef.GetLMRViewColumnDefinition(pTag);
  if (lColumn.Text.empty()) return {};
  // The first part names the picture's field whatever its field type, whereas a text column skips
  // calculated parts until it finds a data field.
  if (lColumn.CType == cctImage) return lColumn.Text.front().FieldName;
  for (const tLMRViewTextDefinition& lPart : lColumn.Text)
    if (lPart.FieldType == tftData) return lPart.FieldName;
  return {};
}

// The order matters: the value is converted, then formatted, and only then tested for emptiness,
// so text supplied by the formatter also brings its captions and line break.
QString tLMRGridController::ValuePartText(const tLMRViewTextDefinition& pPart, int pRow) const {
  QVariant lValue;
  if (pPart.FieldType == tftData) {
    // The field name may hold variables, so it is parsed first. Without rows the value stays
    // invalid.
    if (vRows) lValue = vRows->Value(pRow, ReplaceVarStr(pPart.FieldName));
  } else if (OnGetCalcDataHook) {
    lValue = OnGetCalcDataHook(pPart.FieldName, pRow);
  }
  QString lText;
  switch (pPart.DataType) {
    case tdtInteger:
      lText = TAtomarInteger::Create(lValue).GetAsString();
      break;
    case tdtFloat:
      lText = TAtomarFloat::Create(lValue).GetAsString();
      break;
    case tdtDate:
      lText = TAtomarDateTime::Create(lValue).GetAsString();
      break;
    case tdtCurrency:
      // A currency value that is already text is taken unchanged. An amount gets two decimals, and
      // an unassigned or on-request one gives an empty text.
      if (lValue.typeId() == QMetaType::QString) {
        lText = lValue.toString();
      } else {
        const TAtomarCurrency lAmount = TAtomarCurrency::Create(lValue);
        lText = lAmount.vAssigned && !lAmount.vOnRequest ? FormatCurrNumber(lAmount.vValue, 2) : QString();
      }
      break;
    default:
      lText = VariantText(lValue);
      break;
  }
  // An empty text is passed on too, which lets a mask supply words for a missing value.
  if (OnGridTextFormatter && !pPart.FormatStr.isEmpty())
    lText = OnGridTextFormatter(pPart.FieldName, lText, pPart.FormatStr);
  QString lResult;
  // Captions surround a value that has text: "5" between "Qty " and " pcs" gives "Qty 5 pcs". With
  // an empty value, only captions marked UseAlways remain.
  if (!lText.isEmpty() || pPart.ForeCaption.UseAlways)
    lResult += GetCaptionStringFromLMRCaption(pPart.ForeCaption);
  lResult += lText;
  if (!lText.isEmpty() || pPart.AftCaption.UseAlways)
    lResult += GetCaptionStringFromLMRCaption(pPart.AftCaption);
  if (pPart.UseCRLF && (!lText.isEmpty() || pPart.CRLFAlways)) lResult += kCRLF;
  return lResult;
}

// Starts at part pFirst, 0 for a cell and 1 for a hint; breaks between parts stay.
QString tLMRGridController::JoinParts(const tLMRViewColumnDefinition& pColumn, int pFirst, int pRow) const {
  QString lText;
  for (int i = pFirst; i < pColumn.TextCount(); ++i) lText += ValuePartText(pColumn.Text[size_t(i)], pRow);
  // Trailing white space cut, line breaks included.
  qsizetype lEnd = lText.size();
  while (lEnd > 0 && lText[lEnd - 1].isSpace()) --lEnd;
  lText.truncate(lEnd);
  return lText;
}

QString tLMRGridController::GetCellText(int pTag, int pRow) const {
  if (pTag < 0 || pTag >= vGridDef.ColCount()) return {};
  const tLMRViewColumnDefinition lColumn = vGridDef.GetLMRViewColumnDefinition(pTag);
  if (lColumn.CType == cctImage) return {};
  return JoinParts(lColumn, 0, pRow);
}

QString tLMRGridController::GetCellHint(int pTag, int pRow) const {
  if (pTag < 0 || pTag >= vGridDef.ColCount()) return {};
  const tLMRViewColumnDefinition lColumn = vGridDef.GetLMRViewColumnDefinition(pTag);
  // With fewer than two parts nothing follows the picture's own part, so there is no hint.
  if (lColumn.CType != cctImage || lColumn.TextCount() < 2) return {};
  return JoinParts(lColumn, 1, pRow);
}

// Value 2 with font height -11 at 96 pixels per inch: -1056 / 72 truncates to -14, a line is 3 +
// 14 = 17 pixels, and the row is 34. Value 0 gives a fixed height of 0, not an automatic one.
TLMRGridRowHeight tLMRGridController::RowHeightFor(int pValue, int pFontHeight, int pPixelsPerInch) {
  if (pValue < 0) return {true, 0};
  if (pValue >= 10) return {false, pValue};
  // Integer division truncates towards zero, as the rule asks.
  return {false, pValue * (3 - (pFontHeight * pPixelsPerInch) / 72)};
}

// Tags 0, -99 and 2 with widths 80, 24 and 120 give "0,80.2,120."; the negative tag is left out.
QString tLMRGridController::ColWidthListText(const std::vector<std::pair<int, int>>& pTagWidths) {
  QString lText;
  for (const auto& [lTag, lWidth] : pTagWidths)
    if (lTag >= 0)
      lText += QString::number(lTag) + QLatin1Char(',') + QString::number(lWidth) + QLatin1Char('.');
  return lText;
}

void tLMRGridController::ApplyColWidthList(const QString& pText,
                                           std::vector<std::pair<int, int>>& pTagWidths) {
  QString lRest = pText;
  // Each pass cuts off one tag up to the comma and one width up to the dot, so the rest shrinks
  // and the loop ends even on malformed text.
  while (!lRest.isEmpty()) {
    const qsizetype lComma = lRest.indexOf(QLatin1Char(','));
    const QString lTagText = lComma < 0 ? lRest : lRest.left(lComma);
    lRest = lComma < 0 ? QString() : lRest.mid(lComma + 1);
    const qsizetype lDot = lRest.indexOf(QLatin1Char('.'));
    const QString lWidthText = lDot < 0 ? lRest : lRest.left(lDot);
    lRest = lDot < 0 ? QString() : lRest.mid(lDot + 1);
    bool lOK = false;
    const int lTag = lTagText.toInt(&lOK);
    // The width was already cut off with its tag, so skipping a bad pair leaves the next one
    // intact.
    if (!lOK || lTag < 0) continue;
    bool lWidthOK = false;
    const int lWidth = lWidthText.toInt(&lWidthOK);
    // A tag without a column is ignored, and an unreadable or missing width sets 0. If the text
    // repeats a tag, the last width stays.
    for (auto& lColumn : pTagWidths) {
      if (lColumn.first != lTag) continue;
      lColumn.second = lWidthOK ? lWidth : 0;
      break;
    }
  }
}
