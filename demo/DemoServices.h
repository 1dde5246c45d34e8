#pragma once
// What the demo's loopback services answer, kept beside the installation in
// FOLDER/Services/ so that tests (and a local server of one's own) can serve
// it: the metal day prices of the demo release, as the notation file of
// the metal price service (URL key RMAT_NOTIERUNGENURL) is written.
#include <QByteArray>

class TDemoContext;

// Below FOLDER/Services/.
inline constexpr char kDemoNotationsFile[] = "metals/notations.xml";

// Day prices of six metals (gold has none in the file), valid from the
// release date.
QByteArray DemoNotationsDocument();

bool DemoWriteServices(TDemoContext& pCtx);
