#pragma once
// The program Crossfold as its main composes it: the process-wide hooks its
// dialog needs, the windows and the end of the message loop its start is
// given, and the start itself. Tests run the program through the same calls,
// so that what they reach is what a user reaches.
#include <QStringList>
#include <functional>

#include "migration/MigrationMainController.h"

class TFoLog;

// Help pages in the desktop's browser. Called by RunCrossfold.
void RegisterCrossfoldHooks();

// The migration dialog, the release list, the log window pLog, the end of
// the message loop once the dialog closes, and the data start's questions
// in the system's message box.
TMigrationMainHooks CrossfoldHooks(TFoLog& pLog);

// The program run: the hooks, the start over CrossfoldHooks (pSetUp adjusts
// them first), then pRun while the dialog is open (the program's: the
// message loop). 1 when the start failed, else pRun's result.
int RunCrossfold(TFoLog& pLog, const QStringList& pArguments,
                 const std::function<int(TMigrationMainController&)>& pRun,
                 const std::function<void(TMigrationMainHooks&)>& pSetUp = {});
