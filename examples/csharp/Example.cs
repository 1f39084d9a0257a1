// The C# example: writes a value with accented letters and the bytes 0x80 to 0x9F and reads it
// back, sends a message to itself and receives it, and shows the reason of a refused call. It
// checks each result on the way and ends with status 1 at the first that is not as it must be.
//
// Run it with ZAV_DRIVE_C naming an empty folder to keep away from the real C:\FileLoc.

using System;
using System.Linq;

namespace ZavExample {

static class Example {
  const string App = "CSharpLoopback";

  static void Expect(bool holds, string what) {
    if (holds) return;
    Console.Error.WriteLine("not as expected: " + what);
    Environment.Exit(1);
  }

  // Every byte a character and back, the letters where Windows-1252 differs from Latin-1
  // included; a character with no place in the code page is refused.
  static void CheckCodePage() {
    var all = Enumerable.Range(0, 256).Select(b => (byte)b).ToArray();
    Expect(CodePage.GetBytes(CodePage.GetString(all, all.Length)).SequenceEqual(all),
           "all 256 bytes come back");
    Expect(CodePage.CharOf(0x80) == '\u20AC' && CodePage.CharOf(0x9F) == '\u0178' &&
           CodePage.CharOf(0x81) == '\u0081' && CodePage.CharOf(0xFC) == '\u00FC',
           "0x80 is the euro sign, 0x9F Y with diaeresis, 0x81 U+0081, 0xFC u with diaeresis");
    try {
      CodePage.GetBytes("\u03A9mega");
      Expect(false, "a Greek omega is refused");
    } catch (ArgumentException refused) {
      Console.WriteLine("refused: " + refused.Message);
    }
  }

  // "Zürich – Straße" and every character of 0x80 to 0x9F, as the databank must hold them.
  static void WriteAndReadBack() {
    string high = new string(Enumerable.Range(0x80, 32).Select(b => CodePage.CharOf((byte)b))
                                 .ToArray());
    string value = "Z\u00FCrich \u2013 Stra\u00DFe " + high + " \u00E9t\u00E9";
    Zav.SetValue("C:\\CSharp", "Town", value);
    byte[] stored = Zav.QueryBytes("C:\\CSharp", "Town");
    byte[] expected = new byte[] {0x5A, 0xFC, 0x72, 0x69, 0x63, 0x68, 0x20, 0x96, 0x20, 0x53,
                                  0x74, 0x72, 0x61, 0xDF, 0x65, 0x20}
                          .Concat(Enumerable.Range(0x80, 32).Select(b => (byte)b))
                          .Concat(new byte[] {0x20, 0xE9, 0x74, 0xE9})
                          .ToArray();
    Expect(stored.SequenceEqual(expected), "the databank holds the value in Windows-1252");
    Expect(Zav.Query("C:\\CSharp", "Town") == value, "the value reads back as written");
    Console.WriteLine("value: " + Zav.Query("C:\\CSharp", "Town").Substring(0, 15));
  }

  // Without the router, a sent message lands straight in the program's own interface file.
  static void SendAndReceive() {
    string box = Zav.DatabankTempFolder() + "\\CSharpLoopback.interface.POF";
    Zav.SetValue("C:\\FileLoc", "ZAVC PO Input", box);
    Zav.SetValue("C:\\FileLoc", App + " interface", box);
    Zav.SendMessage("", "", "Gr\u00FC\u00DFe aus C# \u20AC");
    string received = Zav.ReceiveMessage(App);
    Console.WriteLine("received: [" + received + "] from [" + Zav.LastSender() + "]");
    Expect(received == "DO Gr\u00FC\u00DFe aus C# \u20AC", "the message comes back");
    Expect(Zav.ReceiveMessage(App) == "", "it was taken");
  }

  // A key with "=" is refused, and zav_last_error() tells why.
  static void ShowAFailure() {
    try {
      Zav.SetValue("C:\\CSharp", "Gr\u00F6\u00DFe=1", "2");
      Expect(false, "a key with \"=\" is refused");
    } catch (ZavException failure) {
      Console.WriteLine("refused: " + failure.Message);
      Expect(failure.Status == Zav.InvalidArgument && failure.Reason.Length > 0,
             "the refusal carries its reason");
    }
  }

  // A write that fails names the file, where it lies on the host and the host's reason, as
  // zav, C and Python tell it.
  static void ShowAFailedWrite() {
    string drive = Environment.GetEnvironmentVariable("ZAV_DRIVE_C");
    try {
      Zav.SetValue("C:\\Nowhere\\Prices", "Apples", "1.20");
      Expect(false, "a databank in a missing folder is not written");
    } catch (ZavException failure) {
      Console.WriteLine("failed: " + failure.Message);
      Expect(failure.Status == Zav.Failed, "the write failed");
      Expect(drive == null || failure.Reason == "zav_set_value: C:\\Nowhere\\Prices (" + drive +
             "/Nowhere/Prices): No such file or directory", "the failure names the file");
    }
  }

  static void Main() {
    Console.OutputEncoding = new System.Text.UTF8Encoding(false);  // no byte-order mark
    Console.WriteLine("libzav " + Zav.Version() + " from C#");
    CheckCodePage();
    Zav.RegisterApplication(App);
    WriteAndReadBack();
    SendAndReceive();
    ShowAFailure();
    ShowAFailedWrite();
    Zav.UnregisterApplication(App);
  }
}

}  // namespace ZavExample
