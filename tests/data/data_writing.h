#pragma once

#include "zav/data.h"
#include "support/fixture.h"
#include "support/log_texts.h"

// The store started with its temporary folder C:\Tmp (named by the root databank), and a
// databank C:\Data\Bank to write.
class DataWritingTest : public ZavTest {
 protected:
  static constexpr const char* kBank = "C:\\Data\\Bank";
  static constexpr const char* kSwap = "C:\\Tmp\\MEB.Data.Bank.TMP";

  void SetUp() override {
    ZavTest::SetUp();
    MakeFolder("C:\\Tmp");
    MakeFolder("C:\\Data");
    WriteBytes("C:\\FileLoc", "Temporary path=C:\\Tmp\r\n");
    Data::InitDatabankAccess();
  }

  // The databank log from the first text that contains `from` on.
  static std::vector<std::string> LogFrom(const std::string& from) {
    auto texts = LogTexts("Database_IO.log");
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].find(from) != std::string::npos) {
        return std::vector<std::string>(texts.begin() + static_cast<long>(i), texts.end());
      }
    }
    return {};
  }
};
