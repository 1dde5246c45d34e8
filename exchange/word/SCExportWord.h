#pragma once
// The cart merged into a word-processor template: the user picks a .docx
// template (the last one's name is remembered), the merger fills it from the
// cart document and its positions, and the result is saved as .docx. The
// product page of a position comes from the root's node data export
// (TSCProductPages), or from a page source given in its place.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "exchange/cart/SCExport.h"
#include "exchange/word/WordMailMerger.h"

class TLMRBaseDataController;
class TSCProductPages;
class TSCTemplate;

// The template's open dialog and the initialisation notice.
class TSCExportWordUi {
 public:
  virtual ~TSCExportWordUi() = default;
  // An open dialog for an existing file; false when cancelled. pFilterIndex
  // in: the preselected filter (-1: none), out: the chosen one.
  virtual bool AskTemplateFile(const QString& pCaption, const std::vector<TCommonExportFileFilter>& pFilters,
                               const QString& pFolder, const QString& pFileName, int& pFilterIndex,
                               QString& pPath) = 0;
  // Shows pMessage under pCaption while pWork runs; its result.
  virtual bool RunInitialisation(const QString& pCaption, const QString& pMessage,
                                 const std::function<bool()>& pWork) = 0;
};

// The product page (an HTML file) of a catalogue master node; empty when
// the node is not in the product tree.
using TSCProductPageSource = std::function<QString(const QString& pMasterNode)>;

class TSCExportWord : public TSCExport {
 public:
  static constexpr const char* kTemplateSetting = "SCExport/Word/TemplateFile";

  TSCExportWord();
  ~TSCExportWord() override;

  // The cart document (not owned); its positions are the export's cart.
  void SetDocument(TSCTemplate* pDocument);
  void SetUi(TSCExportWordUi* pUi) { vUi = pUi; }
  // The catalogue's cart export template folder.
  void SetTemplateFolder(const QString& pFolder) { vTemplateFolder = pFolder; }
  const QString& TemplateFileName() const { return vTemplateFileName; }

  // Keeps the root whose product pages the export inserts; true when given.
  virtual bool Init(TLMRBaseDataController* pBaseDataController);
  // In place of the root's pages.
  TSCProductPageSource OnGetProductPage;
  // Pages into document content; the HTML converter unless set.
  TWordContentConverter OnConvertContent;

  TCommonExportTargetFileTypes GetValidFileTypes() const override;

 protected:
  TPrepareResult PrepareExport() override;
  bool RunExport() override;
  bool ExportData() override;
  int GetExportCount() override;

 private:
  int NumPositions() const;
  QString HeaderValue(const QString& pName) const;
  QString PositionValue(int pIndex, const QString& pName);

  bool StartPages();

  TSCTemplate* vDocument = nullptr;
  TLMRBaseDataController* vBDC = nullptr;
  std::unique_ptr<TSCProductPages> vPages;
  TSCExportWordUi* vUi = nullptr;
  QString vTemplateFolder;
  QString vTemplateFileName;
  std::unique_ptr<TWordMailMerger> vWordMerger;
  std::vector<TSCPositionArticle*> vPositions;
  int vLastPositionIndex = 0;
};
