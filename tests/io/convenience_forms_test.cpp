/*
 * Calls the short forms of the message and interface file functions on the fixture's drive, then
 * checks what they leave behind: the exact bytes of the files, or the paths entered in the root
 * databank. The expected entries come from the fixture's helpers, which rely on its fixed clock
 * and local ID.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/messaging_fixture.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "zav/root.h"
#include "zav/status.h"

namespace {

// The named constants and the forms without in/out arguments do what the numbers and the
// in/out forms do, so a caller can pass literals.
using ConvenienceFormsTest = MessagingTest;

// The input file is emptied between the two sends, so that the second comparison sees one entry
// only.
TEST_F(ConvenienceFormsTest, LiteralSourcesAndNamedCommandsSendAsTheInOutForms) {
  IO::SendControlCommand("Wrenview", "", IO::kCommandEchoReply, "");
  EXPECT_EQ(ReadBytes(input), Message(localId, "DO Shell: Return, Wrenview: Echo reply"));
  WriteBytes(input, "");
  IO::SendIOMessage("10.0.0.5", "10.0.0.2", "hi");
  EXPECT_EQ(ReadBytes(input), Message("10.0.0.5", "SENDTO [10.0.0.2] hi"));
}

// Both receives return nothing, so the databank keys are what tells the two kinds apart.
TEST_F(ConvenienceFormsTest, ReceiveKindsNameTheInterfaceAndTheOutbox) {
  EXPECT_EQ(IO::ReceiveIOMessage("Wrenview", IO::kReceiveInterface), "");
  EXPECT_EQ(IO::ReceiveIOMessage("Wrenview", IO::kReceiveOutbox), "");
  EXPECT_EQ(Data::Query(ZAV::kRootDatabank, ZAV::InterfaceKey("Wrenview")),
            "C:\\Prog\\Wrenview.interface.POF");
  EXPECT_EQ(Data::Query(ZAV::kRootDatabank, ZAV::OutboxKey("Wrenview")),
            "C:\\Prog\\Wrenview.outbox.POF");
}

// Two entries go in, so the two calls that take the top one leave no bytes.
TEST_F(ConvenienceFormsTest, InterfaceFileCallsTakeAPathTheCallerDoesNotNeedBack) {
  File::WriteInterfaceEntry("C:\\Queue\\Box.POF", "first");
  File::WriteInterfaceEntry("C:\\Queue\\Box.POF", "second");
  EXPECT_EQ(File::ReadInterfaceFile("C:\\Queue\\Box.POF"), "first\r\n");
  EXPECT_TRUE(File::RemoveTopEntry("C:\\Queue\\Box.POF"));
  File::DeleteTopEntry("C:\\Queue\\Box.POF");
  EXPECT_EQ(ReadBytes("C:\\Queue\\Box.POF"), "");
  EXPECT_EQ(File::AddSourceLine("", "DO x", STATUS::GetLocalID),
            "SET SOURCE = " + localId + "\r\nDO x");
}

}  // namespace
