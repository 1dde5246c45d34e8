#pragma once
// The working part of the option selection dialog: the classified number
// with its option codes, one tab per option position, and the grid of the
// options valid for the current number. Ticks and edited free texts go to
// the option-key controller at once; options that no longer fit are
// removed with a message.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QWidget;
class TFraXDSOptionList;
class tOptionKeyBaseDataElement;
class tXDSDataController;

class TFraLMRXDSSelection : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOptionBoxCount = 32;
  static constexpr int kZOptionPosition = 99;

  explicit TFraLMRXDSSelection(QWidget* pParent = nullptr);
  ~TFraLMRXDSSelection() override;

  // The text hook must be set before.
  bool Init(tXDSDataController* pXDSController, const QString& pSelLangISO, bool pShowPrices,
            const QString& pUsedPriceTypeStr);
  // Disconnects the controller's selection callback.
  void DeInit();
  void SetLangStrings();
  bool FillEditData();
  void FillOptionList(int pPosition);
  void ShowClassifiedNumber();
  // Counted: on while any caller holds it; the frame is disabled meanwhile.
  void SetFillMode(bool pOn);
  bool FillMode() const { return vIsInFillMode > 0; }

  tXDSDataController* XDSController() const { return vXDSController; }
  const QString& SelLangISO() const { return vSelLangISO; }
  const QString& UsedPriceTypeStr() const { return vUsedPriceTypeStr; }
  void SetOnLangISOHook(TLangStringHookFunc pHook) { FONLangISOHook = std::move(pHook); }
  void SetOnXDSSelectionChanged(std::function<void()> pEvent) { FOnXDSSelectionChanged = std::move(pEvent); }
  // The message about adapted options; the system's message box at the
  // mouse position unless replaced.
  using TShowMessage = std::function<void(const QString& pMessage, const QString& pButtonCaption)>;
  void SetShowMessage(TShowMessage pShow) { vShowMessage = std::move(pShow); }

  QWidget* paBaseNumber;
  QLabel* LaBaseNumber;
  QLineEdit* edBaseNumber;
  QLabel* LaOptions;
  std::array<QLineEdit*, kOptionBoxCount> edOptions;
  QPlainTextEdit* cxmeArticleDescription;
  QLabel* LaPrice;
  QLineEdit* edPrice;
  QLabel* LaCurrency;
  QLineEdit* edCurrency;
  QLabel* LaSpecialPriceInfo;
  QLabel* LaWeight;
  QLineEdit* edWeight;
  QLabel* LaDeliveryTime;
  QLineEdit* edDeliveryTime;
  QTabBar* atsPositionTabSet;
  TFraXDSOptionList* FraXDSOptionList;

  // The frame's texts ask with an empty language code.
  QString LString(const char* pKey, const char* pDefault) const;
  // The on-request text in the data language.
  QString OnRequestText() const;

 private:
  int CurrentPosition() const;
  void atsPositionTabSetChange(int pIndex);
  void OptionListCheckboxClick(int pLine, bool pTicked);
  void OptionListDescriptionEdited(int pLine, const QString& pText);
  void OptionListDataChanged();
  void ControllerSelectionChanged();
  void FillLineData(int pLine, tOptionKeyBaseDataElement* pElement);
  void ReportBadSelection();

  tXDSDataController* vXDSController = nullptr;
  QString vSelLangISO;
  QString vUsedPriceTypeStr;
  int vIsInFillMode = 0;
  TLangStringHookFunc FONLangISOHook;
  std::function<void()> FOnXDSSelectionChanged;
  TShowMessage vShowMessage;
};
