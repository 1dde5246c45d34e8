#pragma once
// The complete cart export: a header table and a positions table whose
// columns come from two field catalogues of the release's settings folder
// ("Export/Cart.Complete.Header.xml", "Export/Cart.Complete.Positions.xml"),
// written as two sheets or tables of one workbook or database file; or the
// cart document's own XML, the content of "Data.XML" in a cart file.
//
// The export's result is that of the tables written: a cart without
// positions still writes its (empty) positions table and succeeds; with no
// catalogue at all a table target fails.
#include <QHash>
#include <QVariant>
#include <memory>
#include <vector>

#include "exchange/cart/ConvertCustomFieldsLoader.h"
#include "exchange/cart/SCExport.h"

class TSCTemplate;

class TSCExportComplete : public TSCExport {
 public:
  TSCExportComplete();
  ~TSCExportComplete() override;

  // The cart document (not owned); its positions are the export's cart.
  void SetDocument(TSCTemplate* pDocument);
  TSCTemplate* Document() const { return vDocument; }

  // Loads both catalogues from pSettingsPath's "Export" folder (names found
  // without case); true only when both were found and taken over.
  virtual bool Init(const QString& pSettingsPath);

  TCommonExportTargetFileTypes GetValidFileTypes() const override;

  const QString& TableNameHeader() const { return vTableNameHeader; }
  const QString& TableNamePositions() const { return vTableNamePositions; }
  const std::vector<TExportColumnDataShort*>& ColumnListHeader() const { return vColumnListHeader; }
  const std::vector<TExportColumnDataShort*>& ColumnListPositions() const { return vColumnListPositions; }

  // The typed cell of a fetched text for a column type.
  static QVariant TypedCell(const QString& pText, TExportDataType pType);

 protected:
  bool ExportData() override;
  int GetExportCount() override;

  // The fields of a catalogue (groups skipped); false when a name repeats.
  virtual bool SetHeaderColumns(const TExportColumnDataList& pList);
  virtual bool SetPositionColumns(const TExportColumnDataList& pList);
  virtual QVariant GetHeaderValue(const TExportColumnDefinitionEntry& pColumn) const;
  virtual QVariant GetPositionValue(TSCPositionArticle& pPosition,
                                    const TExportColumnDefinitionEntry& pColumn) const;
  // Relative to the settings folder; empty: no such table.
  virtual QString GetHeaderDefinitionFile() const;
  virtual QString GetPositionsDefinitionFile() const;

 private:
  using TColumnDict = QHash<QString, std::shared_ptr<TExportColumnDataShort>>;
  static bool SetColumns(const TExportColumnDataList& pList, std::vector<TExportColumnDataShort*>& pColumns,
                         TColumnDict& pDict);
  // Loads one catalogue; false when it is missing or damaged.
  bool LoadCatalogue(const QString& pFolder, const QString& pFile, QString& pTableName,
                     bool (TSCExportComplete::*pSet)(const TExportColumnDataList&));
  static void SetBuilderColumns(TExportTargetFormatConverter& pBuilder,
                                const std::vector<TExportColumnDataShort*>& pColumns);
  bool WriteXML();
  bool WriteHeaderTable(TExportTargetFormatConverter& pBuilder);
  bool WritePositionsTable(TExportTargetFormatConverter& pBuilder, bool pAdditional);

  TSCTemplate* vDocument = nullptr;
  QString vTableNameHeader;
  QString vTableNamePositions;
  std::vector<TExportColumnDataShort*> vColumnListHeader;
  std::vector<TExportColumnDataShort*> vColumnListPositions;
  TColumnDict vColumnDictHeader;
  TColumnDict vColumnDictPositions;
};
