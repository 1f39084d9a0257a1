// Lists the applications registered in the STATUS databank: every key that ends in
// " running" names one, and the registry tells the rest.

#include <zav/data.h>
#include <zav/status.h>
#include <zav/text.h>

#include <cstdio>
#include <string>

int main() {
  // Any STATUS call locates the STATUS databank first; the path is known afterwards.
  std::printf("Pulse %d ms, local ID [%s]\n", STATUS::GetPulse(), STATUS::GetLocalID().c_str());
  const std::string& status = STATUS::StatusDatabankPath();
  std::printf("STATUS databank %s\n", status.c_str());

  const std::string suffix = " running";
  const int32_t lines = Data::CountLines(status);
  int found = 0;
  for (int32_t line = 1; line <= lines; ++line) {
    const std::string key = Data::QueryByLineNumber(status, line).first;
    if (key.size() <= suffix.size() || !Text::EqualNoCase(key.substr(key.size() - suffix.size()), suffix)) {
      continue;
    }
    const std::string name = key.substr(0, key.size() - suffix.size());
    std::printf("%-20s %-8s last start %s %s  %s\n", name.c_str(),
                STATUS::IsRunning(name) ? "running" : "stopped", STATUS::GetRunDate(name).c_str(),
                STATUS::GetRunTime(name).c_str(), STATUS::GetRunPath(name).c_str());
    ++found;
  }
  std::printf("%d registered\n", found);
  return 0;
}
