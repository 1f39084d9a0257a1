// The ZAV library for C#, through its C interface (include/zav/zav_c.h) and P/Invoke: a few of
// its calls, each turned into a method that throws ZavException with the library's own reason
// when the call did not succeed.
//
// Texts cross as bytes in Windows-1252 (CodePage), never as CharSet.Ansi strings: "ANSI" is the
// machine's own code page on Windows and UTF-8 on mono under Linux, and neither is sure to be
// the files' code page.

using System;
using System.Runtime.InteropServices;

namespace ZavExample {

public class ZavException : Exception {
  public ZavException(int status, string reason)
      : base(reason + " (" + Zav.StatusText(status) + ")") {
    Status = status;
    Reason = reason;
  }

  public int Status { get; private set; }
  // The text of zav_last_error() for the call that failed.
  public string Reason { get; private set; }
}

public static class Zav {
  // zav.dll on Windows; on Linux the file Example.exe.config maps it to libzav.so.1.
  const string Dll = "zav";

  public const int Ok = 0;
  public const int InvalidArgument = 2;
  public const int BufferTooSmall = 3;
  public const int Failed = 4;
  const int ReceiveInterface = 0;

  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr zav_last_error();
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr zav_status_text(int status);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern IntPtr zav_version();

  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_set_value(byte[] name, byte[] key, byte[] value);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_query(byte[] name, byte[] key, [Out] byte[] output, UIntPtr size,
                              out UIntPtr needed);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_databank_temp_folder([Out] byte[] output, UIntPtr size,
                                             out UIntPtr needed);

  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_register_application(byte[] name);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_unregister_application(byte[] name);

  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_send_message(byte[] source, byte[] target, byte[] text);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_receive_message(byte[] app, int kind, [Out] byte[] output, UIntPtr size,
                                        out UIntPtr needed);
  [DllImport(Dll, CallingConvention = CallingConvention.Cdecl)]
  static extern int zav_last_sender([Out] byte[] output, UIntPtr size, out UIntPtr needed);

  delegate int TextCall(byte[] output, UIntPtr size, out UIntPtr needed);

  // A NUL-ended text of the library, which keeps it.
  static string FromC(IntPtr text) {
    int length = 0;
    while (Marshal.ReadByte(text, length) != 0) ++length;
    var bytes = new byte[length];
    Marshal.Copy(text, bytes, 0, length);
    return CodePage.GetString(bytes, length);
  }

  static byte[] C(string text) { return CodePage.GetCString(text); }

  // The library's reason names the call that failed.
  static void Check(int status) {
    if (status != Ok) throw new ZavException(status, FromC(zav_last_error()));
  }

  // A text out of the library: a second call with a buffer of the size the first one asked for.
  static byte[] BytesOut(TextCall text) {
    var buffer = new byte[64];
    UIntPtr needed;
    int status = text(buffer, (UIntPtr)buffer.Length, out needed);
    if (status == BufferTooSmall) {
      buffer = new byte[(int)needed];
      status = text(buffer, (UIntPtr)buffer.Length, out needed);
    }
    Check(status);
    Array.Resize(ref buffer, (int)needed - 1);
    return buffer;
  }

  static string TextOut(TextCall text) {
    byte[] bytes = BytesOut(text);
    return CodePage.GetString(bytes, bytes.Length);
  }

  public static string Version() { return FromC(zav_version()); }
  public static string StatusText(int status) { return FromC(zav_status_text(status)); }

  public static void SetValue(string name, string key, string value) {
    Check(zav_set_value(C(name), C(key), C(value)));
  }

  public static string Query(string name, string key) {
    byte[] bytes = QueryBytes(name, key);
    return CodePage.GetString(bytes, bytes.Length);
  }

  // The value as the bytes the databank holds.
  public static byte[] QueryBytes(string name, string key) {
    return BytesOut((byte[] o, UIntPtr s, out UIntPtr n) =>
                        zav_query(C(name), C(key), o, s, out n));
  }

  public static string DatabankTempFolder() { return TextOut(zav_databank_temp_folder); }

  public static void RegisterApplication(string name) {
    Check(zav_register_application(C(name)));
  }

  public static void UnregisterApplication(string name) {
    Check(zav_unregister_application(C(name)));
  }

  // An empty target sends to the local computer ("DO <text>").
  public static void SendMessage(string source, string target, string text) {
    Check(zav_send_message(C(source), C(target), C(text)));
  }

  // The top message of the application's interface file; empty when there is none.
  public static string ReceiveMessage(string app) {
    return TextOut((byte[] o, UIntPtr s, out UIntPtr n) =>
                       zav_receive_message(C(app), ReceiveInterface, o, s, out n));
  }

  public static string LastSender() { return TextOut(zav_last_sender); }
}

}  // namespace ZavExample
