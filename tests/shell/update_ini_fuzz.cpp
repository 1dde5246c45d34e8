// libFuzzer entry for the update INI reader: the input is the bytes of a
// description as an archive would hold them. Whatever they are, the reader
// must not crash, and what it accepts must keep the reader's rules.
#include <cstdint>
#include <cstdlib>

#include "shell/UpdaterBaseClasses.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tUpdateInfo info;
  const bool loaded = info.LoadFromBytes(bytes);
  Require(loaded == info.Loaded());
  Require(!loaded || info.MakesSense());
  Require(info.IniFilePath().isEmpty());

  // Prerequisites make sense, are sorted and listed once each.
  for (int i = 0; i < info.PreRequisiteCount(); ++i) {
    const tUpdate* pre = info.Prerequisite(i);
    Require(pre->MakesSense() && pre->UpdateDST() == udNotGiven);
    Require(pre->UpdateRelease() == pre->UpdateRelease().toUpper());
    if (i > 0) {
      Require(CompareUpdates(info.Prerequisite(i - 1), pre) <= 0);
      Require(!info.Prerequisite(i - 1)->SameUpdate(*pre));
    }
  }

  // The key's version part reads back as the version (a negative one,
  // which never makes sense, gets the "0" of small versions before its sign).
  const QString key = info.GetKey(true);
  Require(info.UpdateVersion() < 0 ||
          UpdateVersionFromText(key.section(QLatin1Char('_'), -1)) == info.UpdateVersion());
  (void)info.GetText(QStringLiteral("DE"));
  (void)info.GetLink(QStringLiteral("EN"));

  // The copy keeps entry and prerequisites; a second read gives the same.
  const tUpdateInfo copy(info);
  Require(copy.SameUpdate(info) && copy.PreRequisiteCount() == info.PreRequisiteCount());
  tUpdateInfo again;
  Require(again.LoadFromBytes(bytes) == loaded && again.SameUpdate(info));
  return 0;
}
