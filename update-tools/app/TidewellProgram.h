#pragma once
// The program Tidewell as its main composes it: the process-wide hooks its
// steps need, the shared lock on its own program file, the window over the
// controller and the message loop. Tests run the program through the same
// call, so that what they reach is what a user reaches.
#include <QStringList>
#include <functional>

class TFoTidewell;
class tTidewell;

// The proxy login in its dialog (a proxy that needs one, without the login
// handed over by Lumora) and help pages in the desktop's browser. Called by
// RunTidewellProgram.
void RegisterTidewellHooks();

// The program run: its own lock (refused: the message and 1), the hooks,
// the window over the controller. pSetUp adjusts the controller before
// Init; pRun runs with the window shown (the program's: the message loop).
// 1 when Init failed, else pRun's result.
int RunTidewellProgram(const QStringList& pArguments, const std::function<int(TFoTidewell&)>& pRun,
                       const std::function<void(tTidewell&)>& pSetUp = {});
