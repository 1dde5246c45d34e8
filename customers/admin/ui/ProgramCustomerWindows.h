#pragma once
// The customer windows as the program's catalogue window reaches them: its
// customer target bound to the composition root, and the conditions editor
// shown modally over the window.
#include <QString>
#include <memory>

class QWidget;
class TLMRBaseDataController;
class TLMRCatalogCustomers;
class TLMRCatalogWindow;
struct TLMRConditionsEditorServices;
struct TLMRConditionsImportServices;

TLMRConditionsImportServices ProgramConditionsImportServices(TLMRBaseDataController& pRoot, QWidget* pParent);
TLMRConditionsEditorServices ProgramConditionsEditorServices(TLMRBaseDataController& pRoot, QWidget* pParent);
// Init, show, DeInit; False when the conditions table could not be opened.
bool ShowConditionsEditor(TLMRBaseDataController& pRoot, QWidget* pParent);
// Init, show, DeInit; False when customer part numbers are not allowed (the
// window then does not open).
bool ShowCustomerPartNoAdministration(TLMRBaseDataController& pRoot, QWidget* pParent);
// The edit dialog of the customer part number of an article of the
// catalogue, over pParent; True when an entry was stored.
bool EditArticleCustomerPartNo(TLMRBaseDataController& pRoot, QWidget* pParent, const QString& pPartNo);
// The customer article import for the catalogue window; True when it succeeded.
bool ImportCustomerArticles(TLMRBaseDataController& pRoot, QWidget* pParent);
// The window's customer target; the window outlives it.
std::unique_ptr<TLMRCatalogCustomers> CreateProgramCatalogCustomers(TLMRBaseDataController& pRoot,
                                                                    TLMRCatalogWindow& pWindow);
