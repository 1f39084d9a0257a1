// Interface names to paths and the module's start-up.

#include "common/platform.h"
#include "zav/data.h"
#include "zav/file.h"
#include "file/interface_fixture.h"

namespace {

// Inherits a root databank that already names C:\Tmp, so a result under C:\Tmp shows that the
// temporary folder was used and one under C:\Prog that the program folder was.
class InterfacePathTest : public InterfaceTest {};

// A name without a colon goes behind the program folder and a backslash, one with a colon stays as
// it is, and one with both a colon and a leading backslash goes directly behind the temporary
// folder.
TEST_F(InterfacePathTest, NamesResolveByTheirColonAndLeadingBackslash) {
  struct Case {
    std::string name, path;
  } cases[] = {
      {"Wrenview.interface.POF", "C:\\Prog\\Wrenview.interface.POF"},
      {"D:\\Box\\in.POF", "D:\\Box\\in.POF"},
      {"\\in.POF", "C:\\Prog\\\\in.POF"},  // the program folder first, so never the temp folder
      {"\\Box:in.POF", "C:\\Tmp\\Box:in.POF"},
      {" in.POF ", "C:\\Prog\\ in.POF "},  // names are not trimmed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(File::ResolveInterfacePath(c.name), c.path);
  }
}

// The memo starts out pairing an empty name with an empty path. Once "a.POF" has replaced that
// pair, "" is resolved like any name without a colon, giving the bare program folder.
TEST_F(InterfacePathTest, EmptyNameHitsTheStartingMemoUntilAnotherNameIsResolved) {
  EXPECT_EQ(File::ResolveInterfacePath(""), "");
  File::ResolveInterfacePath("a.POF");
  EXPECT_EQ(File::ResolveInterfacePath(""), "C:\\Prog\\");
}

TEST_F(InterfacePathTest, RepeatedNameComesFromTheMemoEvenAfterTheFolderChanged) {
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), "C:\\Tmp\\x:a");
  WriteBytes("C:\\FileLoc", "Temporary path = C:\\Other\r\n");
  File::InitInterfaceFileAccess();
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), "C:\\Tmp\\x:a");
  // The memo holds just the last name, so resolving another one forces "\x:a" to be worked out
  // again with the new folder.
  File::ResolveInterfacePath("b.POF");
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), "C:\\Other\\x:a");
}

TEST_F(InterfacePathTest, FolderInTheRootDatabankWinsAndIsNotWrittenBack) {
  Platform::SetEnv("ZAV", "C:\\Zav");
  Platform::SetEnv("TEMP", "C:\\Temp");
  // Compared byte for byte later: a write-back in the form "Temporary path=" would already differ
  // by its spaces.
  const std::string root = ReadBytes("C:\\FileLoc");
  File::InitInterfaceFileAccess();
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), "C:\\Tmp\\x:a");
  EXPECT_EQ(ReadBytes("C:\\FileLoc"), root);
}

TEST_F(InterfacePathTest, StartUpLogsItsFolderWithoutStartingAgain) {
  File::ResetInterfaceLog(false);
  File::InitInterfaceFileAccess();
  EXPECT_EQ(ReadBytes("C:\\Prog\\VOK_use.log"),
            "07-05-2003 14:03:27.53125| Innitialized interface file access with tempdir "
            "[C:\\Tmp]\r\n"
            "07-05-2003 14:03:27.53125|    \r\n");
}

// Without "Temporary path" in the root databank the folder comes from the environment or the
// program folder, and is written back for the next start.
struct FolderSource {
  const char *zav, *temp, *tmp, *folder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FolderSource; without it a failure would print the struct's raw bytes.
void PrintTo(const FolderSource& source, std::ostream* out) { *out << source.folder; }

// Built on ZavTest because InterfaceTest would put a "Temporary path" into the root databank,
// which wins over every source tried here.
class TemporaryFolderSourceTest : public ZavTest,
                                  public ::testing::WithParamInterface<FolderSource> {};

TEST_P(TemporaryFolderSourceTest, FirstSourceThatHasAFolderIsWrittenBack) {
  const FolderSource& c = GetParam();
  WriteBytes("C:\\FileLoc", "STATUS = C:\\STATUS\r\n");
  Platform::SetEnv("ZAV", c.zav);
  Platform::SetEnv("TEMP", c.temp);
  Platform::SetEnv("TMP", c.tmp);
  File::InitInterfaceFileAccess();
  EXPECT_EQ(Data::Query("C:\\FileLoc", "Temporary path"), c.folder);
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), std::string(c.folder) + "\\x:a");
}

INSTANTIATE_TEST_SUITE_P(Sources, TemporaryFolderSourceTest,
                         ::testing::Values(FolderSource{"C:\\Zav", "C:\\Temp", "C:\\Tmp",
                                                        "C:\\Zav"},
                                           FolderSource{"", "C:\\Temp", "C:\\Tmp", "C:\\Temp"},
                                           FolderSource{"", "", "C:\\Tmp", "C:\\Tmp"},
                                           FolderSource{"", "", "", "C:\\Prog"}),
                         [](const auto& info) {
                           // Test names can't hold a colon or backslash, so "C:\Zav" becomes
                           // "Zav"; the folders must differ to keep the names unique.
                           return std::string(info.param.folder).substr(3);  // the folder's name
                         });

class InterfaceStartUpTest : public ZavTest {};

// No start-up call comes first: resolving a name has to trigger it.
TEST_F(InterfaceStartUpTest, FirstResolutionStartsTheModuleAndCreatesTheRootDatabank) {
  Platform::SetEnv("TEMP", "C:\\Temp");
  EXPECT_EQ(File::ResolveInterfacePath("\\x:a"), "C:\\Temp\\x:a");
  EXPECT_EQ(Data::Query("C:\\FileLoc", "Temporary path"), "C:\\Temp");
}

}  // namespace
