// Sends a message and receives it again, on one machine and without the system's message
// router: the root databank names one file both as the message input file ("ZAVC PO Input")
// and as this program's interface file ("Loopback interface"), so what is sent arrives in the
// program's own interface file.
//
// Run it with ZAV_DRIVE_C naming an empty folder to keep away from the real C:\FileLoc.

#include <zav/data.h>
#include <zav/host.h>
#include <zav/io.h>
#include <zav/root.h>
#include <zav/status.h>
#include <zav/version.h>

#include <cstdio>
#include <string>

int main() {
  std::printf("libzav %s (headers %s)\n", ZAV::Version(), ZAV_VERSION);

  const std::string kName = "Loopback";
  STATUS::RegisterApplication(kName);

  // Where the messages go: one file in the temporary folder that start-up found.
  const std::string box = Data::DatabankTempFolder() + "\\Loopback.interface.POF";
  Data::SetValue(ZAV::kRootDatabank, ZAV::kMessageInputKey, box);
  Data::SetValue(ZAV::kRootDatabank, ZAV::InterfaceKey(kName), box);

  IO::SendIOMessage("", "", "Hello from " + kName);
  const std::string received = IO::ReceiveIOMessage(kName, IO::kReceiveInterface);

  std::printf("message file: %s\n", Platform::HostPath(box).c_str());
  std::printf("received:     [%s] from [%s]\n", received.c_str(), IO::LastSender().c_str());

  STATUS::UnregisterApplication(kName);
  return received == "DO Hello from " + kName ? 0 : 1;
}
