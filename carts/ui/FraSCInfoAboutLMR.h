/*
 * Declares a frame that keeps no cart of its own: each use asks a hook handed over in Init for the
 * current document. The remaining hooks supply the load mode, the language texts and the cart
 * settings.
 */
#pragma once
// The information tab of a cart window: who created and last changed the
// cart and when, and an order's project information.
#include <QFrame>
#include <functional>

#include "carts/SCCartWindowRules.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TSCTemplate;

class TfraSCInfoAboutLMR : public QFrame {
  Q_OBJECT

 public:
  explicit TfraSCInfoAboutLMR(QWidget* pParent = nullptr);

  bool Init(std::function<bool()> pOnGetLoadMode, TLangStringHookFunc pOnGetLString,
            std::function<TSCTemplate*()> pOnGetSCData, TSCGetCartSettingsFunc pOnGetSettings);
  void UpdateAccessMode();
  void SetLangStrings();
  void FillInfoAboutData();
  void SCDataChange();
  void ProjectInfoChanged();

  QLineEdit* edCreatedAt;
  QLineEdit* edCreatedFrom;
  QLineEdit* edLastChangeAt;
  QLineEdit* edLastChangeFrom;
  QFrame* paCustomerDataInfoAbout;
  QPlainTextEdit* meProjectInfo;

 private:
  // Null while no hook is set, and also whenever the hook itself returns null, so test the result
  // before use.
  TSCTemplate* Data() const { return FOnGetSCData ? FOnGetSCData() : nullptr; }

  std::function<bool()> FOnGetLoadMode;
  TLangStringHookFunc FOnGetLString;
  std::function<TSCTemplate*()> FOnGetSCData;
  TSCGetCartSettingsFunc FOnGetSettings;
  // The text pointers are stored, not copied, so they must outlive the frame, as string literals
  // do.
  std::vector<std::pair<QLabel*, std::pair<const char*, const char*>>> vCaptions;
};
