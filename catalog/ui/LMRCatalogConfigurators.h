#pragma once
// Starting the configurators of a catalogue window and turning their result
// into quick-order lines: IPC configurators online (embedded browser, result
// XML) or offline (installed program, transfer file), and generic
// configurator programs (their own transfer file). The lines go straight to
// the quick order's line reader, never through the clipboard.
#include <QString>
#include <functional>

class ILMRCatalogQuickorder;
class QWidget;
class TConfiguratorController;
class TIPCConfiguratorController;
class TPartNoControllerLMR;
class TURLData;

struct TLMRConfiguratorContext {
  QWidget* Form = nullptr;
  TIPCConfiguratorController* IPC = nullptr;
  TConfiguratorController* Generic = nullptr;
  const TURLData* URLs = nullptr;
  // Makes an order number readable; none keeps it as configured.
  TPartNoControllerLMR* PartNoController = nullptr;
  std::function<ILMRCatalogQuickorder*()> Quickorder;
  std::function<QString()> DataLanguage;
  std::function<QString()> Region;
  std::function<QString(const char* pKey, const char* pDefault)> Text;
  // The window's menu states after a start.
  std::function<void()> SetMenues;
};

class TLMRCatalogConfigurators {
 public:
  explicit TLMRCatalogConfigurators(TLMRConfiguratorContext pContext) : c(std::move(pContext)) {}

  // The data area's configurator tab and the menu items.
  bool StartConfigurator(const QString& pConfigID, bool pOnline);
  bool StartOfflineConfigurator(const QString& pConfigID);
  bool StartOnlineConfigurator(const QString& pConfigID);
  bool StartGenericConfigurator(const QString& pKey);

  // A transfer file's quick-order lines into the quick order, which is then
  // shown; False when it took none or was not confirmed.
  bool LinesIntoQuickorder(const QString& pText);

 private:
  bool TransferFileIntoQuickorder(const QString& pFile);

  TLMRConfiguratorContext c;
};
