#pragma once
// The cart imports: a list file or a position list (CSV, text, workbook or
// Access table), the VSR sheet, a whole cart document (XML), one cart of an
// old customer database, and the configurator's transfer file. Each fills
// the cart of a given viewer or, without one, a new cart made through the
// cart controller's selection dialog, which is registered and saved only
// when the import succeeded.
#include <QString>
#include <functional>
#include <memory>

#include "exchange/olddata/MigrationCartFile.h"
#include "exchange/olddata/MigrationKDBLoader.h"
#include "exchange/table/CommonImport.h"
#include "exchange/table/ImportSourceFormatConverterADO.h"

class TSCController;
class TSCPositionArticle;
class TShoppingCartViewer;
class tPartNoNormalizerTemplate;
class tPartNoRec;

// The workbook reader of the cart imports: the sheet "Data", else
// "Auftragspositionen", else "Positions", else the first sheet.
class TImportSourceFormatConverterADOExcelSCIMP : public TImportSourceFormatConverterADOExcel {
 public:
  bool StartImport() override;
};

class TSCImport : public TCommonImport {
 public:
  TSCImport();
  ~TSCImport() override;

  TSCController* SCC() const { return vSCC; }
  void SetSCC(TSCController* pValue) { vSCC = pValue; }
  // The cart that receives the positions (not owned); none: a new cart.
  TShoppingCartViewer* ShoppingCart() const { return vSCV; }
  void SetShoppingCart(TShoppingCartViewer* pValue) { vSCV = pValue; }
  // The parent of the dialogs the import asks.
  QObject* ParentForm = nullptr;

  // The order number of an imported text: its readable normalised form,
  // or the text itself when the normaliser does not know it.
  tPartNoRec PartNoFromText(const QString& pText) const;
  tPartNoRec NormalizedPartNo(const tPartNoRec& pPartNo) const;

 protected:
  bool ImportData() override;
  std::unique_ptr<TImportSourceFormatConverter> CreateImportBuilder(
      TCommonImportSourceFileType pType) override;
  // Fills the cart of ShoppingCart().
  virtual bool ImportIntoCart() = 0;
  // The normaliser; tests put in one of their own.
  virtual std::unique_ptr<tPartNoNormalizerTemplate> CreateNormalizer() const;

  // A new cart of one of the types through the selection dialog, neither
  // registered nor saved; none without controller or when cancelled.
  std::unique_ptr<TShoppingCartViewer> NewCart(const std::vector<qint32>& pTypes);
  // Registers a new cart, saves it and shows its window; the registered
  // viewer becomes ShoppingCart().
  bool KeepNewCart(std::unique_ptr<TShoppingCartViewer> pViewer);

  // The row loop of the table readers: pRow turns a row into a position
  // (none: the row is skipped) and appends it (false ends the loop).
  using TRowFunc = std::function<bool(TImportSourceFormatConverter& pReader, bool& pSkipped)>;
  bool ReadRows(const TRowFunc& pRow, int pHeaderRows = 0);
  // An article position made by the cart's root group.
  std::unique_ptr<TSCPositionArticle> NewPosition() const;
  // PosNo when it is above 0 and free in the cart, else a new number.
  qint32 PositionNumber(const QVariant& pPosNo) const;
  // The whole number of a quantity cell; 1 when empty, not whole or not
  // above 0, since a cart position holds at least one piece.
  static qint32 Quantity(const QVariant& pQty);

 private:
  TSCController* vSCC = nullptr;
  TShoppingCartViewer* vSCV = nullptr;
  std::unique_ptr<tPartNoNormalizerTemplate> vPartNoNormalizer;
};

// Order number, quantity, free text and group by position.
class TSCImportListfile : public TSCImport {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;
  // Every line break of a free text as one CR LF.
  static QString WithCRLF(const QString& pText);

 protected:
  bool ImportIntoCart() override;
};

// Order number, quantity, free text, group info and position number.
class TSCImportPosList : public TSCImport {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;

 protected:
  bool ImportIntoCart() override;
};

// The VSR sheet: four head rows, then a position per row.
class TSCImportVSR : public TSCImport {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;

 protected:
  bool ImportIntoCart() override;
};

// A whole cart document into a new cart of the document's type.
class TSCImportComplete : public TSCImport {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;

 protected:
  bool ImportData() override;
  bool ImportIntoCart() override { return true; }
};

// The choice of one old cart: the chosen entry, none when cancelled.
using TSCSelectOldCartFunc =
    std::function<const TMigrationShoppingCartItem*(QObject* pParent, const TMigrationCartList& pCarts)>;

// One cart of an old customer database, saved into the carts' folder of
// its type and opened.
class TSCImportOldKDB : public TSCImport {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;

  TSCSelectOldCartFunc OnSelectCart;

 protected:
  bool ImportData() override;
  bool ImportIntoCart() override { return true; }
  // A loader set up for the controller's composition root; tests put in a
  // fake.
  virtual std::unique_ptr<TMigrationKDBLoader> CreateLoader();

 private:
  TMigrationSCWriter vWriter;
};

// The configurator's transfer file: a text file of tab-separated order
// number, quantity, free text and group, without header.
class TSCImportConfigurator : public TSCImportListfile {
 public:
  TCommonImportSourceFileTypes GetValidFileTypes() const override;
  // Taken as it stands (the transfer file has its own extension).
  void SetTransferFile(const QString& pFilename) { vTransferFile = pFilename; }

 protected:
  bool AskSourceFile() override;
  bool SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder,
                                TCommonImportSourceFileType pType) override;

 private:
  QString vTransferFile;
};
