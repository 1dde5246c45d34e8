#pragma once
// The exports of one shopping cart: the base walks the cart's flat list of
// active article positions and writes a row per position through the
// writer the common export chose; the list file (order number, quantity,
// free text), the position list (32 columns of article data, prices and
// conditions) and the VSR sheet (a head block and a German column layout)
// are its three fixed-column exports.
//
// The cart document hands over its position tree and, in TSCExportCartHead,
// the header values the exports write.
#include <QString>
#include <functional>
#include <vector>

#include "exchange/table/CommonExport.h"
#include "foundation/values/AtomarDataTypes.h"

class TSCPositionArticle;
class TSCPositionGroup;

struct TSCExportCartHead {
  TAtomarDateTime CreationDate;
  QString CustomerNumber;
  QString CartName;
  // Only an order has a requested delivery date in its header.
  bool IsOrder = false;
  TAtomarDateTime RequestedDeliveryDate;
};

class TSCExport : public TCommonExport {
 public:
  TSCExport();

  TSCPositionGroup* Cart() const { return vCart; }
  // The cart's root group (not owned) and its header values.
  void SetCart(TSCPositionGroup* pCart, const TSCExportCartHead& pHead = {});
  const TSCExportCartHead& CartHead() const { return vCartHead; }
  const QString& DataLanguageISO() const { return vDataLanguageISO; }
  void SetDataLanguageISO(const QString& pValue) { vDataLanguageISO = pValue; }

  // The cart's active article positions, depth first in position order.
  std::vector<TSCPositionArticle*> Positions() const;

 protected:
  bool RunExport() override;
  int GetExportCount() override;

  // The common row loop: the columns, StartExport, pHeadRows (rows before
  // the positions that do not step the progress), a row per position,
  // EndExport.
  bool ExportRows(const std::function<void(TExportTargetFormatConverter&)>& pAddColumns,
                  const std::function<void(TExportTargetFormatConverter&, TSCPositionArticle&)>& pSetCells,
                  const std::function<bool(TExportTargetFormatConverter&)>& pHeadRows = {});

 private:
  TSCPositionGroup* vCart = nullptr;
  TSCExportCartHead vCartHead;
  QString vDataLanguageISO = QStringLiteral("DE");
};

class TSCExportListFile : public TSCExport {
 public:
  TCommonExportTargetFileTypes GetValidFileTypes() const override;

 protected:
  bool ExportData() override;
};

class TSCExportPosList : public TSCExport {
 public:
  TCommonExportTargetFileTypes GetValidFileTypes() const override;

 protected:
  bool ExportData() override;
};

class TSCExportVSR : public TSCExport {
 public:
  TCommonExportTargetFileTypes GetValidFileTypes() const override;

 protected:
  bool ExportData() override;
};
