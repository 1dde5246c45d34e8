#pragma once
// Puts the texts of Qt's print preview, print and page set-up dialogs into the
// current interface language. Each text has a key in the language files
// (the printing system's "sdx..." vocabulary, "sdxQt..." for texts of Qt's
// dialogs that have no counterpart there) and a German default.
#include <QHash>
#include <QMutex>
#include <QTranslator>

#include "foundation/text/LangStringHook.h"

struct TPrintingSystemText {
  const char* Key;      // key in the language files
  const char* Context;  // Qt's translation context of the text
  const char* Source;   // Qt's own (English) text
  const char* German;   // default when the language files have no text
};

class tdxPrintingSystemLanguageChanger : public QTranslator {
 public:
  explicit tdxPrintingSystemLanguageChanger(TLangStringHookFunc pLangStringHook = nullptr);
  ~tdxPrintingSystemLanguageChanger() override;

  // Looks every text up (the English one in "EN", so that debug mode records
  // it when missing; then in the current language with the German default) and
  // installs the texts for every dialog opened afterwards.
  void SetLangTexts();

  // The text table (all rows).
  static const TPrintingSystemText* Texts(int& pCount);

  QString translate(const char* pContext, const char* pSourceText, const char* pDisambiguation = nullptr,
                    int pN = -1) const override;
  bool isEmpty() const override;

 private:
  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;

  TLangStringHookFunc FOnLString;
  mutable QMutex vLock;
  QHash<QString, QString> vTexts;  // "context\nsource" -> text
  bool vInstalled = false;
};
