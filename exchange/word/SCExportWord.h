#pragma once
// The cart merged into a word-processor template: the user picks a .docx
// template (the last one's name is remembered), the merger fills it from the
// cart document and its positions, and the result is saved as .docx. The
// product page of a position comes from a page source the window gives
// (TSCProductPages over the node data export).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "exchange/cart/SCExport.h"
#include "exchange/word/WordMailMerger.h"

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

  // Made during the preparation; false refuses the export.
  std::function<bool()> OnInitPages;
  TSCProductPageSource OnGetProductPage;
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

  TSCTemplate* vDocument = nullptr;
  TSCExportWordUi* vUi = nullptr;
  QString vTemplateFolder;
  QString vTemplateFileName;
  std::unique_ptr<TWordMailMerger> vWordMerger;
  std::vector<TSCPositionArticle*> vPositions;
  int vLastPositionIndex = 0;
};
