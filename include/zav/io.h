#pragma once

// Messaging between ZAV applications through interface files.
//
// Sending: every message goes into one file, the message input file, whose path the root
// databank C:\FileLoc holds under "ZAVC PO Input". A message is an interface-file entry whose
// text is the source line "SET SOURCE = <computer>" and a line "DO <text>" (for this
// computer) or "SENDTO [<computer>] <text>". The application that reads the message input
// file passes the messages on; this library only appends to it.
//
// Receiving: each application reads its own file, whose path C:\FileLoc holds under the
// application's name + " interface" (or + " outbox"). The first receive of an application
// that has no such key records the default there: the program folder + "\" + the name +
// ".interface.POF" (or ".outbox.POF").
//
// Computers are named by identifiers like the local ID; "0.0.0.0" names none in particular. No
// call throws. With logging on (ResetConsoleLog) every call records what it did in
// "Console_use.log" in the program folder.

#include "zav/version.h"

#include <cstdint>
#include <string>

namespace IO {

// ---- Logging ("Console_use.log") -------------------------------------------------------------

// Whether the messaging calls write their log; off until ResetConsoleLog.
bool ConsoleLogging();
// Clears "Console_use.log" in the program folder (keepOld: it becomes "Console_use.log.x",
// replacing the old copy; otherwise it is deleted) and turns the messaging log on for the
// rest of the run.
void ResetConsoleLog(bool keepOld);

// ---- Sending ---------------------------------------------------------------------------------

// Appends a message from `source` to `target` to the message input file: "DO " and the text
// when the target is empty or "0.0.0.0", otherwise "SENDTO [target] " and the text. A source
// that is blank or "0.0.0.0" goes out as the local ID, which the caller's variable then
// holds. Reads C:\FileLoc and the STATUS databank; writes the message input file. True when
// the message was written whole; false when MessageProblem refuses it, C:\FileLoc holds no
// "ZAVC PO Input" or the file could not be written (kept by other programs for seconds, a full
// disk, no access).
bool SendIOMessage(std::string& source, const std::string& target,
                   const std::string& text);  // source: in and out
// The same for a source the caller does not need back ("" sends as this computer).
inline bool SendIOMessage(const std::string& source, const std::string& target,
                          const std::string& text) {
  std::string completed = source;
  return SendIOMessage(completed, target, text);
}
// Why the message cannot be sent, empty when it can: a line of it that begins with "---" (it
// would forge another entry, EntryTextProblem in zav/file.h), or a line break in the source or
// the target (the rest would pose as the message's own lines). The send calls refuse such a
// message and write nothing. Texts of several lines are welcome otherwise. Touches no file.
std::string MessageProblem(const std::string& source, const std::string& target,
                           const std::string& text);

// Sends the text from this computer to the sender of the last message received (LastSender);
// before any message was received it goes out as "DO " and the text. True when it was written.
bool SendIOReply(const std::string& text);

// ---- Receiving -------------------------------------------------------------------------------

// Which of an application's files ReceiveIOMessage reads.
inline constexpr int32_t kReceiveInterface = 0;  // key N + " interface", file N.interface.POF
inline constexpr int32_t kReceiveOutbox = 1;     // key N + " outbox", file N.outbox.POF

// Takes the top entry of the application's file (kReceiveInterface or kReceiveOutbox) and
// returns its text: the text after the source line, whose computer becomes the last sender;
// an entry without a source line is returned whole, and the last sender is "0.0.0.0". The
// entry is handed out only once it has left the file. Empty (and the last sender unchanged)
// when nothing was taken: no location recorded yet (the default is recorded then), a missing
// or empty file, or an entry that could not be removed. Reads C:\FileLoc (and may write it);
// reads and rewrites the application's file.
std::string ReceiveIOMessage(const std::string& appName, int32_t receiveType);
// The sender of the last message taken by ReceiveIOMessage.
std::string LastSender();

// ---- Control commands ------------------------------------------------------------------------

// The control commands: each becomes a text "Shell: ..." sent as a "DO" message.
inline constexpr int32_t kCommandIP = 1;          // "Shell: IP," + parameter
inline constexpr int32_t kCommandSynchronize = 2; // "Shell: Please synchronize"
inline constexpr int32_t kCommandSendID = 3;      // "Shell: Send ID"
inline constexpr int32_t kCommandSendIDList = 4;  // "Shell: Send ID List"
inline constexpr int32_t kCommandID = 5;          // "Shell: ID," + parameter
inline constexpr int32_t kCommandRemove = 6;      // "Shell: Remove," + parameter
inline constexpr int32_t kCommandStatus = 7;      // "Shell: Status," + parameter
inline constexpr int32_t kCommandEchoReply = 8;   // "Shell: Return, " + appName + ": Echo reply"
inline constexpr int32_t kCommandZAVPlug = 9;     // "Shell: ZAV Plug," + parameter

// Sends the command's text with SendIOMessage to "0.0.0.0" (a "DO" message in the message
// input file); any other command number sends an empty text ("DO " alone). The source
// computer is in and out as SendIOMessage's source. True when the message was written.
bool SendControlCommand(const std::string& appName, std::string& sourceComputer, int32_t command,
                        const std::string& parameter);  // sourceComputer: in and out
// The same for a source the caller does not need back ("" sends as this computer).
inline bool SendControlCommand(const std::string& appName, const std::string& sourceComputer,
                               int32_t command, const std::string& parameter) {
  std::string completed = sourceComputer;
  return SendControlCommand(appName, completed, command, parameter);
}
// Why SendControlCommand would refuse the command's message (MessageProblem), empty when it
// would send it.
std::string ControlCommandProblem(const std::string& appName, const std::string& sourceComputer,
                                  int32_t command, const std::string& parameter);

}  // namespace IO
