#pragma once
// The settings store as the windows' controllers are given it: a read hook
// over all levels and a write hook into one level. Controllers that hold no
// reference to the store (bookmarks, filters, carts) take these two.
#include <QString>
#include <functional>

#include "foundation/settings/SettingsHook.h"

class TLMRSettingsController;

using TGetSettingsHookFunc = std::function<QString(const QString& pKey, const QString& pDefault)>;
using TSetSettingsHookFunc =
    std::function<bool(const QString& pKey, const QString& pValue, TSettingsHookContent pToContent)>;

// Reads through the ordinary lookup of all levels.
TGetSettingsHookFunc GetSettingsHookOf(TLMRSettingsController* pSettings);
// Writes the value into the level and saves that level's file at once, so
// that a value another window reads next is the one on disk.
TSetSettingsHookFunc SaveSettingsHookOf(TLMRSettingsController* pSettings);
