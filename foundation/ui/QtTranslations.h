#pragma once
// Qt's own dialogs (file, folder and print dialogs, standard buttons) in the
// program's interface language, so that they do not speak English beside
// German windows.
#include <QString>

// Installs Qt's translations of the language ("de", "DE", "de_DE" or a name
// like "Deutsch" are taken by their first two letters), replacing those of an
// earlier call; false when Qt has none for it (its texts stay English).
bool LoadQtTranslations(const QString& pLanguage);
