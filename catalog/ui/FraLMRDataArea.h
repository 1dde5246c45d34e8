#pragma once
// The right-hand side of a catalogue window: the node's title with the world
// button, and the tabs order data, accessories, product page, configurators.
#include <QFrame>

#include "foundation/text/LangStringHook.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class QWebEngineView;
class TFraIPCConfigurators;
class TFraLMRGrid;
class TfraGridFilterLMRDefault;
class TfraGridFilterLMRTecData;

class TFraLMRDataArea : public QFrame {
  Q_OBJECT

 public:
  explicit TFraLMRDataArea(QWidget* pParent = nullptr);

  // Sets the tab captions; False only after an error.
  bool Init(TLangStringHookFunc pLangStringHook);
  void SetLangStrings();

  QFrame* paHeader;
  QLabel* imgLink;
  QLabel* LaTitle;
  QTabWidget* apcData;
  QWidget* atsOrderData;
  QWidget* atsOrderDataAccessoires;
  QWidget* atsProductInformation;
  QWidget* atsConfigurators;
  QFrame* paProductSelectors;
  TfraGridFilterLMRTecData* fraGridFilterLMRTecData;
  TFraLMRGrid* FraLMRGridOrderData;
  TfraGridFilterLMRDefault* fraGridFilterLMRDefaultOD;
  TFraLMRGrid* FraLMRGridOrderDataAccessoires;
  TfraGridFilterLMRDefault* fraGridFilterLMRDefaultODA;
  QFrame* paNodeImage;
  QLabel* imgNode;
  QFrame* paProductInfo;
  QComboBox* cxCoTabSelectionHTM;
  QWebEngineView* webLMData;
  QScrollArea* scrConfigurators;
  TFraIPCConfigurators* FraIPCConfigurators;
  bool vCurrentImageBig = false;

 signals:
  void TitleClicked();
  void NodeImageClicked();

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override;

 private:
  TLangStringHookFunc FLangStringHook;
};
