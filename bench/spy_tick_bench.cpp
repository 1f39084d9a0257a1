// One tick of the interface spy on a selected 1 MB interface file with its contents shown,
// against the file-system work a tick cannot avoid: one stat of the file and a read of its
// top entry.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"
#include "window/wrenview.h"

namespace {

const std::string kRoot = "C:\\FileLoc";
const std::string kFile = "C:\\ZAV\\Bench.interface.POF";
constexpr int kFileBytes = 1 << 20;

// Entries of one header and two text lines, about 100 bytes each, up to 1 MB.
void WriteInterfaceFile() {
  std::filesystem::create_directories(std::filesystem::path(Bench::Host(kFile)).parent_path());
  std::ofstream out(Bench::Host(kFile), std::ios::binary | std::ios::trunc);
  for (int written = 0, n = 1; written < kFileBytes; ++n) {
    char entry[128];
    const int size = std::snprintf(entry, sizeof entry,
                                   "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n"
                                   "Message %06d\r\nfrom the benchmark\r\n",
                                   n);
    out.write(entry, size);
    written += size;
  }
}

// The window's controls as plain values; like the Qt view, it skips texts already shown.
class BenchView : public Wrenview::WindowView {
 public:
  void ShowWindow() override {}
  void SetCaption(const std::string&) override {}
  void EndProgram() override {}
  int32_t SliderValue() const override { return slider_; }
  void PlaceSliderValue(int32_t value) override { slider_ = value; }
  void SetSliderRange(const Wrenview::SliderRange&) override {}
  bool ExtremeChecked() const override { return false; }
  void SetExtremeChecked(bool) override {}
  void SetPulseText(const std::string&) override {}
  void SetRefreshPressed(int, bool) override {}
  void ClearInterfaces() override { interfaces_.clear(); }
  void AddInterface(const std::string& key) override { interfaces_.push_back(key); }
  std::string SelectedInterface() const override {
    return interfaces_.empty() ? std::string() : interfaces_.front();
  }
  void SetSizeText(const std::string& text) override { Show(size_, text); }
  void SetModifiedText(const std::string& text) override { Show(modified_, text); }
  bool ContentsChecked() const override { return true; }
  void SetContents(const std::string& text) override { Show(contents_, text); }
  void SetTimerInterval(int32_t milliseconds) override { interval_ = milliseconds; }

 private:
  static void Show(std::string& shown, const std::string& text) {
    if (shown != text) shown = text;
  }
  int32_t slider_ = 1;
  int32_t interval_ = 1000;
  std::vector<std::string> interfaces_;
  std::string size_, modified_, contents_;
};

void BM_SpyTickBaseline(benchmark::State& state) {
  WriteInterfaceFile();
  const std::string host = Bench::Host(kFile);
  char line[256];
  for (auto _ : state) {
    struct stat st;
    benchmark::DoNotOptimize(stat(host.c_str(), &st));
    std::string entry;
    FILE* file = std::fopen(host.c_str(), "rb");
    for (int separators = 0; std::fgets(line, sizeof line, file) != nullptr;) {
      if (std::strncmp(line, "---", 3) == 0) {
        if (++separators == 2) break;
        continue;
      }
      entry += line;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(BM_SpyTickBaseline);

void BM_SpyTick(benchmark::State& state) {
  WriteInterfaceFile();
  std::ofstream(Bench::Host(kRoot), std::ios::binary | std::ios::trunc)
      << "Temporary path = C:\\ZAV\r\nBench interface = " << kFile << "\r\n";
  // In use the files are written seconds apart, and each stamp has its own time of day.
  Bench::Touch(kRoot);
  Bench::Touch(kFile);
  Bench::Touch(kFile);
  BenchView view;
  Wrenview::WindowLoad(view);  // starts the modules and lists the file
  for (auto _ : state) Wrenview::SpyTimer(view);
}
BENCHMARK(BM_SpyTick);

const bool registered = [] {
  Bench::Ratio("BM_SpyTick", "BM_SpyTickBaseline", 1.3);
  return true;
}();

}  // namespace
