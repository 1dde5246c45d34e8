#pragma once
// The windows an order send talks to the user through: the terms dialog,
// the login dialog and the message box, bound to the senders' hooks.
#include <QWidget>

#include "exchange/send/SCSenderEDIFACT.h"
#include "exchange/send/SCSenderPrinter.h"
#include "foundation/text/LangStringHook.h"

inline constexpr int kEDIFACTLoginHelpContext = 3036;

TEDIFACTDialogs EDIFACTWindowDialogs(QWidget* pParent, TLangStringHookFunc pOnGetLString);

// The terms dialog with the captions of the order channels; true when accepted.
bool AcceptOrderTerms(QWidget* pParent, const TLangStringHookFunc& pOnGetLString, const QString& pFile);
