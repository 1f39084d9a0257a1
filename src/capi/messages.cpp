// The messaging calls of the C interface: sending, receiving, control commands.

#include <string>

#include "capi/call.h"
#include "capi/kept.h"
#include "zav/io.h"

using CApi::Out;

namespace {

// The three sending calls end here, so that a failed write gives the same status and text
// whichever of them was used.
void Sent(bool written) {
  CApi::Require(written, "the message could not be written to the message input file");
}

// A message that would forge another is an argument refused, not a write that failed.
void CheckMessage(const std::string& problem) {
  // An empty problem means that the message may go out; any other text is itself the error that
  // the caller reads.
  if (!problem.empty()) CApi::Refuse(ZAV_E_INVALID_ARGUMENT, problem);
}

}  // namespace

extern "C" {

zav_status zav_send_message(const char* source, const char* target, const char* text) {
  return CApi::Run("zav_send_message", [&] {
    const std::string from = CApi::Text(source, "source");
    const std::string to = CApi::Text(target, "target");
    const std::string message = CApi::Text(text, "text");
    // The check gets the very strings that are then sent. It has to come first, since a message
    // that has been written is already there for others to read.
    CheckMessage(IO::MessageProblem(from, to, message));
    Sent(IO::SendIOMessage(from, to, message));
  });
}

zav_status zav_send_reply(const char* text) {
  return CApi::Run("zav_send_reply", [&] {
    const std::string message = CApi::Text(text, "text");
    // A reply has no target argument, so the check is made against the last sender. SendIOReply is
    // given the text alone, so both steps depend on the same remembered sender.
    CheckMessage(IO::MessageProblem("", IO::LastSender(), message));
    Sent(IO::SendIOReply(message));
  });
}

zav_status zav_receive_message(const char* app, zav_receive_kind kind, char* out, size_t size,
                               size_t* needed) {
  return CApi::Run("zav_receive_message", [&] {
    const Out message{out, size, needed, "out"};
    // Receiving takes the message out of its file, so the buffer is checked while nothing has been
    // taken yet.
    message.Check();
    const std::string name = CApi::Key(app, "app");
    // The kind is tested before it becomes part of a slot or reaches the receive call.
    if (kind != ZAV_RECEIVE_INTERFACE && kind != ZAV_RECEIVE_OUTBOX)
      CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "kind " + std::to_string(kind) + " is unknown");
    // Kind and application both go into the slot, so a text kept from the interface is not handed
    // out to a call that asks for the outbox of the same application.
    const std::string slot = "message\n" + std::to_string(kind) + "\n" + name;
    auto kept = CApi::TakeKept(slot);
    // A kept message has priority over the file. If 500 bytes meet a buffer of 200, they are kept
    // and the call refuses; the retry gets them from the slot, and the messages still in the file
    // wait their turn.
    const std::string text = kept ? *kept : IO::ReceiveIOMessage(name, kind);
    // GiveOrKeep stores no empty text, so an empty one here comes from the receive itself. Unless
    // a wait failed, it simply means that there was no message.
    if (text.empty()) CApi::RequireNoWaitFailure("the message could not be taken");
    CApi::GiveOrKeep(slot, message, text);
  });
}

zav_status zav_last_sender(char* out, size_t size, size_t* needed) {
  return CApi::RunGiving("zav_last_sender", {out, size, needed, "out"},
                         [&] { return IO::LastSender(); });
}

zav_status zav_send_control_command(const char* app, const char* source, zav_command command,
                                    const char* parameter) {
  return CApi::Run("zav_send_control_command", [&] {
    const std::string name = CApi::Text(app, "app");
    const std::string computer = CApi::Text(source, "source");
    const std::string text = CApi::Text(parameter, "parameter");
    // The test covers the whole range between the two constants and so relies on the commands
    // being numbered without gaps. A command added after the last one needs this bound moved, or
    // it is refused.
    if (command < ZAV_COMMAND_IP || command > ZAV_COMMAND_ZAV_PLUG)
      CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "command " + std::to_string(command) + " is unknown");
    // The control command has a check of its own, which also sees the command number, and it gets
    // the same four values that are then sent.
    CheckMessage(IO::ControlCommandProblem(name, computer, command, text));
    Sent(IO::SendControlCommand(name, computer, command, text));
  });
}

}  // extern "C"
