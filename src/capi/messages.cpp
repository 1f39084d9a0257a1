// The messaging calls of the C interface: sending, receiving, control commands.

#include <string>

#include "capi/call.h"
#include "capi/kept.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "zav/root.h"

using CApi::Out;

namespace {

// A message not written names the message input file and why it could not take it.
void Sent(bool written) {
  if (written) return;
  const std::string box = Data::Query(ZAV::kRootDatabank, ZAV::kMessageInputKey);
  if (box.empty()) CApi::Require(false, "the root databank names no message input file");
  CApi::RequireWritten(false, File::ResolveInterfacePath(box),
                       "the message could not be written to the message input file");
}

// The top message of the application's file with its sender, or what a buffer too small for
// it kept: taken and its sender read in one step under the lock.
CApi::Taken TakeMessage(const std::string& slot, const std::string& app, zav_receive_kind kind) {
  if (auto kept = CApi::TakeKept(slot)) return *kept;
  CApi::Taken taken;
  taken.text = IO::ReceiveIOMessage(app, kind);
  if (taken.text.empty()) {
    CApi::RequireNoWaitFailure("the message could not be taken");
  } else {
    taken.sender = IO::LastSender();
  }
  return taken;
}

// The application's name and the kept message's slot, the kind checked.
std::string Slot(const std::string& app, zav_receive_kind kind) {
  if (kind != ZAV_RECEIVE_INTERFACE && kind != ZAV_RECEIVE_OUTBOX)
    CApi::Refuse(ZAV_E_INVALID_ARGUMENT, "kind " + std::to_string(kind) + " is unknown");
  return "message\n" + std::to_string(kind) + "\n" + app;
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
    message.Check();
    const std::string name = CApi::Key(app, "app");
    const std::string slot = Slot(name, kind);
    CApi::GiveOrKeep(slot, message, TakeMessage(slot, name, kind));
  });
}

zav_status zav_receive_message_from(const char* app, zav_receive_kind kind, char* text_out,
                                    size_t text_size, size_t* text_needed, char* sender_out,
                                    size_t sender_size, size_t* sender_needed) {
  return CApi::Run("zav_receive_message_from", [&] {
    const Out text{text_out, text_size, text_needed, "text_out"};
    const Out sender{sender_out, sender_size, sender_needed, "sender_out"};
    text.Check();
    sender.Check();
    const std::string name = CApi::Key(app, "app");
    const std::string slot = Slot(name, kind);
    CApi::GiveBothOrKeep(slot, text, sender, TakeMessage(slot, name, kind));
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
