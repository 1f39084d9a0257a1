/*
 * Splits a log at its CRLFs and cuts each line's stamp; a line without "| " is kept whole.
 */
#include "support/log_texts.h"

#include "support/fixture.h"

std::vector<std::string> LogTexts(const std::string& fileName) {
  // Never instantiated: it only opens the protected static ReadBytes to this free function.
  class Reader : public ZavTest {
   public:
    using ZavTest::ReadBytes;
  };
  const std::string bytes = Reader::ReadBytes("C:\\Prog\\" + fileName);
  std::vector<std::string> texts;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    const size_t bar = line.find("| ");
    texts.push_back(bar == std::string::npos ? line : line.substr(bar + 2));
    start = end + 2;
  }
  return texts;
}
