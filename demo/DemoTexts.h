#pragma once
// Interface text files (Languages*.XML under Common/Texts) of the program
// and of the release, German and English, and the release's validity-stage
// messages.
#include <QString>
#include <utility>
#include <vector>

#include "demo/DemoContent.h"

class TDemoContext;

inline constexpr char kDemoProgramTexts[] = "Common/Texts/Languages.XML";
inline constexpr char kDemoReleaseTexts[] = "Common/Texts/Languages_KV2501.XML";

// The entries of each file, key and texts (the supported-languages entry
// is written first and is not part of these lists).
std::vector<std::pair<QString, TDemoText>> DemoProgramTexts();
std::vector<std::pair<QString, TDemoText>> DemoReleaseTexts();

bool DemoWriteProgramTexts(TDemoContext& pCtx);
bool DemoWriteReleaseTexts(TDemoContext& pCtx);
