#pragma once
// The old customer database reader's carts as real cart documents and cart
// files: TMigrationSCDocument fills a cart document of the program,
// TMigrationSCWriter writes its "Data.XML" through the cart file loader
// (lock, archive entry of the former data, whole file or none).
#include <functional>
#include <memory>

#include "carts/ShoppingCart.h"
#include "exchange/olddata/MigrationCartTarget.h"

class TMigrationSCDocument : public TMigrationCartDocument {
 public:
  // A document of pType (none for motNone); values are taken as read, so
  // the document stays in load mode and no change stamps the header.
  TMigrationSCDocument(TMigrationOrderType pType, std::function<QString()> pDataLanguage,
                       TLangStringHookFunc pLString = nullptr);

  TMigrationOrderType OrderType() const override;
  QString Name() const override;
  void SetName(const QString& pValue) override;
  void SetLocationPath(const QString& pValue) override;
  void SetMigratedHeader(const TMigrationCartHeader& pHeader) override;
  TSCPositionGroup& Positions() override;
  // Empty when the document could not be written whole.
  QString SaveToXML() override;

  TSCTemplate* Document() const { return vDocument.get(); }

  // The old state code (1 new … 5 done) as a cart state.
  static TSCCartStateType StateOfOldCode(qint32 pCode);

 private:
  std::unique_ptr<TSCTemplate> vDocument;
};

// Creates TMigrationSCDocument for the reader's environment.
TMigrationCreateCartFunc MigrationSCDocumentFactory(std::function<QString()> pDataLanguage,
                                                    TLangStringHookFunc pLString = nullptr);

class TMigrationSCWriter : public TMigrationCartWriter {
 public:
  void SetFilename(const QString& pFilename) override { vLoader.SetFilename(pFilename); }
  bool Active() const override { return vLoader.Active(); }
  // A text that is no XML document is refused before the file is touched.
  bool SaveDataXML(const QString& pXML) override;

  const QString& LastError() const { return vLoader.LastError(); }

 private:
  TSCLoader vLoader;
};
