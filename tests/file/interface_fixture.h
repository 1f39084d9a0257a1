#pragma once

#include <string>

#include "support/fixture.h"

// A drive whose root databank names C:\Tmp as the temporary folder, with that folder and
// C:\Box for interface files in place.
class InterfaceTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    WriteBytes("C:\\FileLoc", "Temporary path = C:\\Tmp\r\n");
    MakeFolder("C:\\Tmp");
    MakeFolder("C:\\Box");
  }

  // An entry header as written at the fixture's clock reading, with its CR LF.
  static inline const std::string kHeader =
      "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n";
};
