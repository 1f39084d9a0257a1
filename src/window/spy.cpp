// The right frame: the interface files that the root databank names, and once per pulse the
// selected file's size, time and, on request, its top entry. The spy only reads.

#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/status.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

// The timer keeps its interval when the pulse is one it cannot take.
void SetTimerToPulse(WindowView& view) {
  const int32_t pulse = STATUS::GetPulse();
  if (TimerCanTake(pulse)) view.SetTimerInterval(pulse);
}

}  // namespace

void RefreshInterfaceList(WindowView& view) {
  view.ClearInterfaces();
  const int32_t lines = Data::CountLines(kRootDatabank);
  for (int32_t line = 1; line <= lines; ++line) {
    const std::string key = Data::QueryByLineNumber(kRootDatabank, line).first;
    if (Text::ContainsNoCase(key, "interface")) view.AddInterface(key);
  }
}

void SpyTimer(WindowView& view) {
  SetTimerToPulse(view);
  const std::string selected = view.SelectedInterface();
  if (selected.empty()) return;  // no selection names no file
  const std::string path = Data::Query(kRootDatabank, selected);
  if (path.empty()) return;
  // Looked at where it is read (a name without a folder lies in the program folder), so that
  // size, time and entry come from the one file a receiver reads. With the contents shown, the
  // open that reads the entry tells size and time as well.
  const bool contents = view.ContentsChecked();
  Platform::FileInfo file;
  std::string entry;
  if (contents) {
    std::string read = path;
    entry = File::ReadInterfaceFile(read, file);
  } else {
    file = Platform::Stat(File::ResolveInterfacePath(path));
  }
  if (!file.exists) return;  // what was shown stays
  view.SetSizeText(Text::Number(file.length));
  view.SetModifiedText(Platform::GeneralDateTime(file.modified));
  // An empty file has no entry to read.
  if (contents) view.SetContents(file.length == 0 ? "[Empty]" : entry);
}

void InterfacesClick(WindowView& view) { SpyTimer(view); }

}  // namespace Wrenview
