#pragma once
// Small fixtures for the data-file tests: archives with given entries and
// the log lines written while a test runs.
#include <QCoreApplication>
#include <QStringList>

#include "LogCapture.h"
#include "TestSupport.h"
#include "ZipArchiveSupport.h"
#include "foundation/log/LogInfo.h"

namespace datafiles {

using TEntries = testsupport::TZipEntries;
using testsupport::MakeArchive;

}  // namespace datafiles
